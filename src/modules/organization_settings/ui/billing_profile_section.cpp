// The billing details card and its form.
#include "src/modules/organization_settings/ui/billing_profile_section.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/organization_settings/texts/organization_settings_keyed_texts.h"
#include "src/modules/organization_settings/ui/billing_profile_controller.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/address/postal_address_draft.h"
#include "src/shared/address/postal_address_fields.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::organization_settings {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Shows the billing details and lets them be edited: three field rules, a form that owns the typed
// text, and a section that picks a message or the form. The section watches the context resolution
// and the controller's state and passes profile and saving flag down to the form. The form fills
// its text controllers from the profile, checks them with the rules, and sends trimmed input to
// the controller. The new state then comes back through the section's watch, while the form itself
// reports the outcome in a snack bar. The rules return Polish text, which the form uses as a
// lookup key for the current language.
std::optional<std::string> billingLegalNameProblem(const std::string& text) {
  if (kit::text::trim(text).empty()) return "Nazwa prawna firmy jest wymagana.";
  return std::nullopt;
}

std::optional<std::string> billingEmailProblem(const std::string& text) {
  const std::string value(kit::text::trim(text));
  if (value.empty()) return std::nullopt;
  auto blankOrAt = [](char c) { return c == '@' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  // ^[^\s@]+@[^\s@]+\.[^\s@]+$
  const std::size_t at = value.find('@');
  if (at == std::string::npos || at == 0) return "Podaj poprawny adres e-mail.";
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (i != at && blankOrAt(value[i])) return "Podaj poprawny adres e-mail.";
  }
  // When the @ is the last character this starts exactly at the end, which substr allows; the
  // domain is then empty, has no dot and is refused.
  const std::string domain = value.substr(at + 1);
  // One dot at an edge does not decide the matter, so the search goes on: in ".b.pl" the dot at 0
  // fails, but the one at 2 has text on both sides.
  for (std::size_t dot = domain.find('.'); dot != std::string::npos; dot = domain.find('.', dot + 1)) {
    if (dot > 0 && dot + 1 < domain.size()) return std::nullopt;
  }
  return "Podaj poprawny adres e-mail.";
}

// Only the length after trimming is checked. " pl " passes, since save() trims and upper-cases it
// to "PL"; "POL" and an empty value are refused.
std::optional<std::string> billingCountryProblem(const std::string& text) {
  if (kit::text::trim(text).size() != 2)
    return polishText(organizationSettingsKeyedTextTable(), "countryCodeMustContain");
  return std::nullopt;
}

namespace {

// The settings for one build: a rebuild brings a new instance, while the typed text stays in the
// State. An empty profile means a blank form, an empty onSaved means nobody is told, and an empty
// saveLabel selects the standard label.
class BillingProfileForm final : public kit::ui::ConsumerStatefulWidget {
 public:
  BillingProfileForm(std::optional<ServiceCompanyBillingProfile> profile, bool saving,
                     std::function<void()> onSaved, std::optional<std::string> saveLabel)
      : profile(std::move(profile)),
        saving(saving),
        onSaved(std::move(onSaved)),
        saveLabel(std::move(saveLabel)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<ServiceCompanyBillingProfile> profile;
  const bool saving;
  const std::function<void()> onSaved;
  const std::optional<std::string> saveLabel;
};

class BillingProfileFormState final : public kit::ui::ConsumerState<BillingProfileForm> {
 public:
  void initState() override {
    // The controllers must exist before fill(), which writes through them without a null check.
    for (auto* field : fields()) *field = std::make_shared<kit::ui::TextEditingController>("");
    fill();
  }

  void dispose() override { draft_->dispose(); }

  // Refilling overwrites what the user has typed, so it happens only when a profile appears,
  // disappears or has another legal name. A rebuild that merely flips the saving flag leaves the
  // fields alone.
  void didUpdateWidget(const BillingProfileForm& old) override {
    // The names are compared only when both profiles are present, as reading either one through an
    // empty optional would be undefined.
    const bool changed =
        old.profile.has_value() != widget().profile.has_value() ||
        (old.profile && widget().profile && old.profile->legalName != widget().profile->legalName);
    if (changed) fill();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const OrganizationSettingsTexts strings = OrganizationSettingsTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    const bool saving = widget().saving;
    // Builds one text field. The key doubles as the semantics identifier, so "email" gives
    // "billing-email" for both. Fields are read-only during a save, so the text on screen stays
    // what was sent. The lambda captures by reference and must not be kept beyond this build.
    auto field = [&](const char* key, std::shared_ptr<kit::ui::TextEditingController> controller,
                     std::string_view label, kit::ui::material::Validator validator = {},
                     kit::ui::TextInputType keyboard = kit::ui::TextInputType::text,
                     std::function<void(const std::string&)> onChanged = {},
                     std::function<void(const std::string&)> onSubmitted = {}) {
      return kit::ui::keyed<controls::AppTextField>(
          kit::ui::Key(std::string("billing-") + key),
          controls::AppTextFieldOptions{.controller = std::move(controller),
                                        .label = text(label),
                                        .validator = std::move(validator),
                                        .keyboardType = keyboard,
                                        .readOnly = saving,
                                        .onChanged = std::move(onChanged),
                                        .onSubmitted = std::move(onSubmitted),
                                        .semanticsIdentifier = std::string("billing-") + key});
    };
    // Adapts a rule to the validator type and translates its answer. The strings are captured by
    // value because validators run later, from save(), when the local variable of this build is
    // gone.
    auto translated = [strings](std::optional<std::string> (*rule)(const std::string&)) {
      return [strings, rule](const std::string& value) -> std::optional<std::string> {
        auto problem = rule(value);
        if (!problem) return std::nullopt;
        return std::string(strings.textOrKey(*problem));
      };
    };
    // The address widget shows only the four parts named here; postal code, city and country have
    // text controllers of their own. Cancel closes nothing: it calls fill() and so puts the stored
    // profile back. During a save both buttons get an empty handler.
    WidgetList column{
        make<kit::ui::Text>(text("theseDetailsUsedInvoices")),
        kit::ui::SizedBox::ofHeight(12),
        field("legal-name", legalName_, "Nazwa prawna firmy", translated(billingLegalNameProblem)),
        kit::ui::SizedBox::ofHeight(8),
        field("tax-number", taxNumber_, "NIP (opcjonalnie)"),
        kit::ui::SizedBox::ofHeight(8),
        field("email", email_, "E-mail rozliczeniowy (opcjonalnie)", translated(billingEmailProblem),
              kit::ui::TextInputType::emailAddress),
        kit::ui::SizedBox::ofHeight(8),
        field("phone", phone_, "Telefon rozliczeniowy (opcjonalnie)", {}, kit::ui::TextInputType::phone),
        kit::ui::SizedBox::ofHeight(8),
        field("contact", contact_, "Osoba kontaktowa (opcjonalnie)"),
        kit::ui::SizedBox::ofHeight(8),
        make<PostalAddressFields>(PostalAddressFieldsOptions{
            .draft = draft_,
            .fields = std::vector<std::string>{"street", "buildingNumber", "unitNumber", "region"},
            .enabled = !saving}),
        kit::ui::SizedBox::ofHeight(8),
        field("address-line-2", addressLine2_, "Dodatkowa linia adresu (opcjonalnie)"),
        kit::ui::SizedBox::ofHeight(8),
        field("postal-code", postalCode_, "Kod pocztowy (opcjonalnie)"),
        kit::ui::SizedBox::ofHeight(8),
        field("city", city_, "Miasto (opcjonalnie)"),
        kit::ui::SizedBox::ofHeight(8),
        field(
            "country", country_, "Kraj", translated(billingCountryProblem), kit::ui::TextInputType::text,
            [this](const std::string& value) {
              const std::string upper = kit::text::toUpper(value);
              // Writes back only when the text differs: "p" becomes "P", and text already in
              // capitals is left alone, so the correction cannot keep triggering itself.
              if (upper != value) country_->setText(upper);
            },
            [this](const std::string&) { save(); }),
        kit::ui::SizedBox::ofHeight(16),
        make<kit::ui::Row>(
            WidgetList{
                make<controls::AppButton>(
                    text("cancel"), controls::AppButtonOptions{.onPressed = saving ? std::function<void()>()
                                                                                   : [this] { fill(); },
                                                               .variant = controls::AppButtonVariant::ghost,
                                                               .semanticsIdentifier = "billing-cancel"}),
                kit::ui::SizedBox::ofWidth(8),
                make<controls::AppButton>(
                    saving ? text("saving") : widget().saveLabel.value_or(text("saveBillingDetails")),
                    controls::AppButtonOptions{
                        .onPressed = saving ? std::function<void()>() : [this] { save(); },
                        .icon = "save",
                        .semanticsIdentifier = "billing-save"})},
            kit::ui::FlexOptions{.mainAxisAlignment = kit::ui::MainAxisAlignment::end})};
    // form_ ties the fields to the other methods: save() validates through it and fill() resets
    // it.
    return make<material::Form>(
        make<kit::ui::Column>(std::move(column),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::FormOptions{.controller = form_});
  }

 private:
  // Returns the addresses of the members, not copies of the pointers, so that initState() can
  // assign to them. A new text field must be listed here, or its controller is still null when
  // fill() writes to it. The address draft is absent because it is created with the State.
  std::vector<std::shared_ptr<kit::ui::TextEditingController>*> fields() {
    return {&legalName_,    &taxNumber_,  &email_, &phone_,  &contact_,
            &addressLine2_, &postalCode_, &city_,  &country_};
  }

  // Copies the widget's profile into the fields and drops unsaved typing. Missing optional values
  // become empty text. Without a profile everything is blank except the country, which starts as
  // "PL".
  void fill() {
    const auto& p = widget().profile;
    legalName_->setText(p ? p->legalName : "");
    taxNumber_->setText(p ? p->taxNumber.value_or("") : "");
    email_->setText(p ? p->billingEmail.value_or("") : "");
    phone_->setText(p ? p->billingPhone.value_or("") : "");
    contact_->setText(p ? p->contactName.value_or("") : "");
    // Both the separate components and the single address line are handed over, since a stored
    // profile may lack either.
    draft_->reset(p ? p->addressComponents : std::nullopt, p ? p->addressLine1 : std::nullopt);
    addressLine2_->setText(p ? p->addressLine2.value_or("") : "");
    postalCode_->setText(p ? p->postalCode.value_or("") : "");
    city_->setText(p ? p->city.value_or("") : "");
    country_->setText(p ? p->countryCode : "PL");
    // Comes last, when the fields already hold their new texts.
    form_->reset();
  }

  // Reached from the save button and from submitting the country field. That field's callback does
  // not look at the saving flag, so the check here is what stops a second save from starting
  // during the first.
  void save() {
    if (widget().saving || !form_->validate()) return;
    auto trimmed = [](const std::shared_ptr<kit::ui::TextEditingController>& c) {
      return std::string(kit::text::trim(c->text()));
    };
    // Blank optional fields are sent as empty strings. The street goes out twice, as one line and
    // as components, both taken from the same draft.
    BillingProfileInput input{.legalName = trimmed(legalName_),
                              .taxNumber = trimmed(taxNumber_),
                              .billingEmail = trimmed(email_),
                              .billingPhone = trimmed(phone_),
                              .addressLine1 = draft_->streetLine().value_or(""),
                              .addressComponents = draft_->components(),
                              .addressLine2 = trimmed(addressLine2_),
                              .postalCode = trimmed(postalCode_),
                              .city = trimmed(city_),
                              .countryCode = kit::text::toUpper(trimmed(country_)),
                              .contactName = trimmed(contact_)};
    // The input is moved into the coroutine's own parameter, so it stays valid after this method
    // has returned.
    kit::spawn(run(std::move(input)));
  }

  // Waits for the save and turns its end into one of three outcomes, which are handled together
  // below. The form may be removed during the wait, so after it the code works through the checked
  // state pointer and not through its own members.
  kit::Future<void> run(BillingProfileInput input) {
    // Must be taken before the wait, while this object certainly exists.
    kit::WeakRef<BillingProfileFormState> self = weak_.get();
    // Also fetched before the wait. The local pointer keeps the controller alive until the save
    // has ended, even if the form is gone by then.
    auto controller = ref().read(billingProfileControllerProvider.notifier());
    enum class Outcome { saved, stale, failed } outcome = Outcome::saved;
    try {
      co_await controller->save(std::move(input));
    } catch (const StaleActiveOrganizationContextException&) {
      // The context changed during the save, so a message would speak of an organization that is
      // no longer shown; this outcome ends silently. Its handler must stand before the general one
      // to be reached.
      outcome = Outcome::stale;
    } catch (...) {
      outcome = Outcome::failed;
    }
    BillingProfileFormState* state = self.get();
    // The null check comes first because a destroyed form cannot be asked whether it is mounted.
    if (state == nullptr || !state->mounted() || outcome == Outcome::stale) co_return;
    const OrganizationSettingsTexts strings = OrganizationSettingsTexts::ofScope(state->context());
    material::ScaffoldMessenger::of(state->context())
        .showSnackBar(
            {.content = std::string(strings.textOrKey(
                 outcome == Outcome::saved ? "billingDetailsSaved" : "couldNotSaveBillingDetails"))});
    // Called last and only after success, so nothing here touches the form after a callback that
    // may take it off the screen.
    if (outcome == Outcome::saved && state->widget().onSaved) state->widget().onSaved();
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  // Null until initState() fills them.
  std::shared_ptr<kit::ui::TextEditingController> legalName_, taxNumber_, email_, phone_, contact_,
      addressLine2_, postalCode_, city_, country_;
  std::shared_ptr<PostalAddressDraft> draft_ = std::make_shared<PostalAddressDraft>();
  // Declared last and therefore destroyed first, so weak references stop resolving before the
  // other members go away.
  kit::WeakFactory<BillingProfileFormState> weak_{this};
};

std::unique_ptr<kit::ui::StateBase> BillingProfileForm::createState() const {
  return std::make_unique<BillingProfileFormState>();
}

}  // namespace

WidgetPtr BillingProfileSection::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const OrganizationSettingsTexts strings = OrganizationSettingsTexts::ofScope(context);
  auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
  // The retry handlers run after this build has ended, so they capture this pointer by value and
  // not the context or ref of the build.
  kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
  auto retry = [&](std::function<void()> onPressed) {
    return make<controls::AppButton>(
        text("retry"), controls::AppButtonOptions{.onPressed = std::move(onPressed),
                                                  .icon = "refresh",
                                                  .variant = controls::AppButtonVariant::secondary});
  };
  WidgetPtr body;
  // Both providers are watched before any branch, so a change in either one rebuilds the card
  // whichever message it is showing.
  const ResolvedPlatformContextState resolution = ref.watch(platformContextResolutionStateProvider);
  const BillingProfileState state = ref.watch(billingProfileControllerProvider);
  // The resolution of the context goes first: while it is loading or has failed, the billing state
  // is not shown, whatever it holds.
  if (std::holds_alternative<PlatformContextLoading>(resolution)) {
    body = shared::controls::stateMessage(text("resolvingActiveOrganization"), true);
  } else if (std::holds_alternative<PlatformContextFailure>(resolution)) {
    // This retry resolves the context anew; the one in the failure case below repeats only the
    // billing read.
    body = shared::controls::stateMessage(text("couldNotDetermineActive"), false, retry([container] {
                                            container->invalidate(resolvedPlatformContextProvider);
                                          }));
  } else {
    // There is no default case, so a new status needs its own case here, or the card is built with
    // an empty body.
    switch (state.status) {
      case BillingProfileStatus::noActiveOrganization:
        body = shared::controls::stateMessage(text("selectActiveOrganization"), false);
        break;
      case BillingProfileStatus::forbidden:
        body = shared::controls::stateMessage(text("youDoNotHaveOwner"), false);
        break;
      case BillingProfileStatus::loading:
        body = shared::controls::stateMessage(text("loadingBillingDetails"), true);
        break;
      case BillingProfileStatus::failure:
        body = shared::controls::stateMessage(
            text("couldNotLoadBillingDetails"), false,
            retry([container] { container->read(billingProfileControllerProvider.notifier())->refresh(); }));
        break;
      case BillingProfileStatus::loaded:
      case BillingProfileStatus::saving:
        // loaded and saving build the form under the same key, so passing between them keeps its
        // State and the typed text. An organization without a profile also arrives here and gets
        // the blank form.
        body = kit::ui::keyed<BillingProfileForm>(kit::ui::Key("billing-form-" + std::to_string(state.epoch)),
                                                  state.profile, state.status == BillingProfileStatus::saving,
                                                  onSaved, saveLabel);
        break;
    }
  }
  return make<controls::SectionCard>(text("organizationBillingDetails"), "receipt", std::move(body));
}

}  // namespace talvaris::organization_settings
