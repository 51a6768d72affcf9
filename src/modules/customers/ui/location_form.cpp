// The location form: the draft of one site, its validation and the one running save.
#include "src/modules/customers/ui/location_form.h"

#include <chrono>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/customers/logic/customer_location_controller.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/shared/address/postal_address_draft.h"
#include "src/shared/address/postal_address_fields.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::customers {

namespace {

using namespace kit::ui::widget_names;

// Edits one customer site in a modal dialog and passes the result to the callback the dialog was
// given. The state seeds its text controllers and address draft once, and build() shows either the
// form or the fixed notice, depending on the watched context and right. Saving validates, locks
// the inputs, assembles a location from the controllers and awaits the callback; afterwards the
// dialog closes or shows an error. The fingerprint is compared again around the save, because the
// active organization can change while the dialog is open.
const char* const kNotice = polishText(customersKeyedTextTable(), "theseLocationsNoLonger");
const char* const kSaveFailed = polishText(customersKeyedTextTable(), "locationCouldNotSaved");

// Narrows the person's rights to the one capability this form needs, so a widget watching it
// depends on a single bool.
const kit::Provider<bool> locationsManageProvider =
    kit::Provider<bool>([](kit::Ref& ref) {
      return ref.watch(currentPersonCanPerformProvider(customers::kLocationsManageCapability));
    }).named("locationsManageProvider");

// With watch set, the caller is rebuilt when the context changes, which suits build(). Callbacks
// and the save pass false and get only the current value. An empty result never equals a
// fingerprint, so it counts as a mismatch.
std::optional<ActiveOrganizationContextFingerprint> locationFormFingerprint(kit::ui::WidgetRef& ref,
                                                                            bool watch) {
  const std::optional<PlatformContext>& context = watch ? ref.watch(activeOrganizationPlatformContextProvider)
                                                        : ref.read(activeOrganizationPlatformContextProvider);
  return ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
}

// The entries live in the controllers and the address draft rather than in the built widgets, so
// they survive rebuilds and a failed save.
class LocationFormState final : public kit::ui::ConsumerState<CustomerLocationFormDialog> {
 public:
  // Runs once, so later rebuilds do not overwrite what was typed. Absent optional values become
  // empty text here, and draft() turns blank text back into none.
  void initState() override {
    const std::optional<CustomerLocation>& location = widget().location;
    name_ = std::make_shared<kit::ui::TextEditingController>(location ? location->name : std::string());
    contactPerson_ = std::make_shared<kit::ui::TextEditingController>(
        location ? location->contactPerson.value_or("") : std::string());
    contactPhone_ = std::make_shared<kit::ui::TextEditingController>(
        location ? location->contactPhone.value_or("") : std::string());
    notes_ = std::make_shared<kit::ui::TextEditingController>(location ? location->notes.value_or("")
                                                                       : std::string());
    // Takes both the structured components and the formatted address of an edited site; a new site
    // starts with neither.
    address_ = std::make_shared<PostalAddressDraft>(location ? location->addressComponents : std::nullopt,
                                                    location ? location->address : std::nullopt);
  }

  void dispose() override {
    address_->dispose();
    kit::ui::ConsumerState<CustomerLocationFormDialog>::dispose();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const CustomersTexts strings = CustomersTexts::of(context);
    const std::string title = widget().location ? std::string(strings.text("editLocation"))
                                                : std::string(strings.text("addLocation"));
    // Stands before any field is built: once the context or the right is gone, the dialog has no
    // save button left. It also registers the dependencies that bring about this rebuild.
    if (!watchLocationsContext(ref(), widget().fingerprint)) return customerLocationsNotice(context, title);
    const material::ThemeData& theme = material::Theme::of(context);
    // Captures the texts by value because the validator is called after build() has returned. Text
    // of blanks only, such as "   ", counts as empty. Of the fields built here, the name alone
    // uses it.
    material::Validator required = [strings](const std::string& text) -> std::optional<std::string> {
      if (kit::text::trim(text).empty()) return std::string(strings.text("requiredField"));
      return std::nullopt;
    };
    WidgetList fields;
    // The error is stored as a key and turned into text on each build, above the fields.
    if (errorKey_) {
      fields.push_back(keyed<kit::ui::Text>(
          Key("location-form-error"), std::string(strings.text(*errorKey_)),
          kit::ui::TextOptions{.style = withColor(theme.textTheme.bodyMedium, theme.colorScheme.error)}));
      fields.push_back(kit::ui::SizedBox::ofHeight(12));
    }
    fields.push_back(make<shared::controls::AppTextField>(
        shared::controls::AppTextFieldOptions{.controller = name_,
                                              .label = std::string(strings.text("customerName")),
                                              .validator = required,
                                              .readOnly = saving_,
                                              .semanticsIdentifier = "location-form-name"}));
    fields.push_back(kit::ui::SizedBox::ofHeight(12));
    fields.push_back(
        make<PostalAddressFields>(PostalAddressFieldsOptions{.draft = address_, .enabled = !saving_}));
    fields.push_back(kit::ui::SizedBox::ofHeight(12));
    fields.push_back(make<shared::controls::AppTextField>(
        shared::controls::AppTextFieldOptions{.controller = contactPerson_,
                                              .label = std::string(strings.text("contactName")),
                                              .readOnly = saving_,
                                              .semanticsIdentifier = "location-form-contact"}));
    fields.push_back(kit::ui::SizedBox::ofHeight(12));
    fields.push_back(make<shared::controls::AppTextField>(
        shared::controls::AppTextFieldOptions{.controller = contactPhone_,
                                              .label = std::string(strings.text("customerPhone")),
                                              .keyboardType = kit::ui::TextInputType::phone,
                                              .readOnly = saving_,
                                              .semanticsIdentifier = "location-form-phone"}));
    fields.push_back(kit::ui::SizedBox::ofHeight(12));
    fields.push_back(make<shared::controls::AppTextField>(
        shared::controls::AppTextFieldOptions{.controller = notes_,
                                              .label = std::string(strings.text("stockMovementNotes")),
                                              .keyboardType = kit::ui::TextInputType::multiline,
                                              .maxLines = 4,
                                              .readOnly = saving_,
                                              .semanticsIdentifier = "location-form-notes"}));
    WidgetPtr section = make<kit::ui::Column>(
        WidgetList{
            make<kit::ui::Row>(WidgetList{
                make<kit::ui::Icon>("place", kit::ui::IconOptions{.size = 20}), kit::ui::SizedBox::ofWidth(8),
                make<kit::ui::Text>(std::string(strings.text("locationDetails")),
                                    kit::ui::TextOptions{.style = theme.textTheme.titleSmall})}),
            kit::ui::SizedBox::ofHeight(12), make<kit::ui::Column>(std::move(fields), column())},
        column());
    // Both callbacks stay empty while a save runs, so the buttons can neither start a second save
    // nor close the dialog under the first.
    std::function<void()> onCancel;
    std::function<void()> onSave;
    if (!saving_) {
      onCancel = [this] { material::Navigator::of(this->context()).pop(); };
      // The button expects a plain function, so the coroutine is spawned and not awaited here;
      // save() catches what the callback throws.
      onSave = [this] { kit::spawn(save()); };
    }
    return keyed<shared::dialogs::AppDialog>(
        Key("location-form"),
        shared::dialogs::AppDialogOptions{
            .title = title,
            .content = make<material::Form>(std::move(section), material::FormOptions{.controller = form_}),
            .actions = {keyed<material::TextButton>(Key("location-form-cancel"),
                                                    std::string(strings.text("cancel")),
                                                    material::ButtonOptions{.onPressed = onCancel}),
                        keyed<material::FilledButton>(
                            Key("location-form-save"), std::string(strings.text("customerSave")),
                            material::ButtonOptions{
                                .onPressed = onSave,
                                .icon = make<kit::ui::Icon>("save", kit::ui::IconOptions{.size = 18})})},
            .icon = "place",
            .maxWidth = 480});
  }

 private:
  static kit::ui::FlexOptions column() {
    return {.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
            .mainAxisSize = kit::ui::MainAxisSize::min};
  }
  // Takes the style by value, so the theme's own style keeps its colour.
  static kit::ui::TextStyle withColor(kit::ui::TextStyle style, kit::ui::Color color) {
    style.color = color;
    return style;
  }

  // mounted() is tested first, so neither ref() nor widget() is used once the state has left the
  // tree. Reads without watching, since it is called outside build().
  bool fingerprintMatchesNow() {
    return mounted() && locationFormFingerprint(ref(), false) == widget().fingerprint;
  }

  // Assembles the location from the current entries without changing the form. An edited site
  // keeps its own id and customer; a new one takes the customer the dialog was opened for.
  CustomerLocation draft() const {
    const std::optional<CustomerLocation>& edited = widget().location;
    // One clock reading serves the placeholder id and both timestamps. The id is that time in
    // whole milliseconds: 1700000000123456 microseconds become "1700000000123".
    const kit::DateTime now =
        kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), false);
    // A new site's id is a placeholder the backend replaces; it is never sent.
    CustomerLocation location{.id = edited ? edited->id
                                           : CustomerLocationId::require(std::to_string(
                                                 std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::microseconds(now.microsecondsSinceEpoch()))
                                                     .count())),
                              .customerId = edited ? edited->customerId : widget().customerId};
    // Cannot end up empty during a save, because validation has already refused a name made of
    // blanks.
    location.name = std::string(kit::text::trim(name_->text()));
    location.address = address_->formatted();
    location.addressComponents = address_->components();
    location.contactPerson = kit::text::trimmedOrNone(contactPerson_->text());
    location.contactPhone = kit::text::trimmedOrNone(contactPhone_->text());
    location.notes = kit::text::trimmedOrNone(notes_->text());
    // An edit carries both timestamps over unchanged; a new site gets the same instant for both.
    location.createdAt = edited ? edited->createdAt : now;
    location.updatedAt = edited ? edited->updatedAt : now;
    return location;
  }

  // Ends in one of three ways: closed after a success, open with the error after a failure, or
  // merely unlocked when the context no longer matches.
  kit::Future<void> save() {
    // Holds on to the state for the whole coroutine, because members are used again after the
    // await.
    auto self = retain();
    // The saving flag comes first, so a second press during a save does nothing, not even
    // validate.
    if (saving_ || !fingerprintMatchesNow() || !form_->validate()) co_return;
    // Locks the form and clears the previous error in one rebuild, so a retry does not run under
    // an old message.
    setState([this] {
      saving_ = true;
      errorKey_.reset();
    });
    CustomerLocation location = draft();
    // Checked once more right before sending, now that the state has changed. On a mismatch the
    // lock must be released, otherwise the buttons would stay without callbacks.
    if (!fingerprintMatchesNow()) {
      setState([this] { saving_ = false; });
      co_return;
    }
    // Records the outcome so that success and failure go through the same unlocking below.
    bool failed = false;
    try {
      // A local copy keeps the callback and its captures alive through the await, even if the
      // widget is replaced meanwhile.
      CustomerLocationSave onSave = widget().onSave;
      co_await onSave(std::move(location));
    } catch (...) {
      failed = true;
    }
    // The dialog may have gone during the await; setState and context() must not be used after
    // that.
    if (!mounted()) co_return;
    // Evaluated once after the await, so the error and the closing below are decided on the same
    // answer.
    const bool current = fingerprintMatchesNow();
    setState([this, failed, current] {
      saving_ = false;
      // A failure is shown only in the context it belongs to. With failed true and current false
      // the form is just unlocked.
      if (failed && current) errorKey_ = kSaveFailed;
    });
    // After a context change even a successful save leaves the dialog open, so the person sees the
    // notice and closes it.
    if (!failed && current) material::Navigator::of(context()).pop();
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> name_;
  std::shared_ptr<kit::ui::TextEditingController> contactPerson_;
  std::shared_ptr<kit::ui::TextEditingController> contactPhone_;
  std::shared_ptr<kit::ui::TextEditingController> notes_;
  std::shared_ptr<PostalAddressDraft> address_;
  // True from the accepted press until the callback has finished; build() derives the locked
  // fields and the empty button callbacks from it.
  bool saving_ = false;
  // Key of the message to show; empty means no error.
  std::optional<std::string> errorKey_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CustomerLocationFormDialog::createState() const {
  return std::make_unique<LocationFormState>();
}

// The right is read into a variable first. Placed directly behind &&, its watch would be skipped
// whenever the fingerprint differs, and a later change of the right would not rebuild the caller.
bool watchLocationsContext(kit::ui::WidgetRef& ref, const ActiveOrganizationContextFingerprint& fingerprint) {
  const bool manage = ref.watch(locationsManageProvider);
  return locationFormFingerprint(ref, true) == fingerprint && manage;
}

WidgetPtr customerLocationsNotice(kit::ui::BuildContext& context, std::string title) {
  const CustomersTexts strings = CustomersTexts::of(context);
  // The close callback keeps this pointer, so the context has to outlive the notice built from it.
  kit::ui::BuildContext* at = &context;
  return keyed<shared::dialogs::AppDialog>(
      Key("customer-locations-notice"),
      shared::dialogs::AppDialogOptions{
          .title = std::move(title),
          .content = make<kit::ui::Text>(std::string(strings.text(kNotice))),
          .actions = {keyed<material::TextButton>(
              Key("customer-locations-notice-close"), std::string(strings.text("close")),
              material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }})},
          .icon = "place",
          .maxWidth = 480});
}

kit::Future<void> showCustomerLocationForm(kit::ui::BuildContext& context, CustomerId customerId,
                                           std::optional<CustomerLocation> location,
                                           ActiveOrganizationContextFingerprint fingerprint,
                                           CustomerLocationSave onSave) {
  WidgetPtr dialog = make<CustomerLocationFormDialog>(std::move(customerId), std::move(location),
                                                      std::move(fingerprint), std::move(onSave));
  // A tap outside does not close the dialog, so it cannot discard what was typed.
  material::DialogOptions options{.barrierDismissible = false};
  // The dialog's result is dropped: the caller learns that the form closed, not whether anything
  // was saved.
  co_await material::showDialog<bool>(context, dialog, std::move(options));
}

}  // namespace talvaris::customers
