// The programme offer dialog: the editor, the summary and the approval.
#include "src/modules/platform_admin/ui/program_offer_dialog.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/app/acting_context_coordinator.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/logic/program_offer.h"
#include "src/modules/platform_admin/texts/platform_service_strings.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/platform/module_offer_dependency_validator.h"
#include "src/platform/platform_composition_providers.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;

using Field = std::string ProgramOfferForm::*;

// Ties one text field to the form. The key serves as controller key, edited marker and semantics
// identifier, the label is a text key, and the member pointer lets one loop read and write any of
// the form's string members.
struct FieldSpec {
  const char* key;
  const char* label;
  Field field;
};

// The order here is the order on screen. A new entry gets its controller in initState, but
// fieldRefusal treats any member it does not name as a limit, so an entry of another kind also
// needs a branch there.
constexpr FieldSpec kFields[] = {
    {"program-offer-final-price", "offerFinalPrice", &ProgramOfferForm::finalPrice},
    {"program-offer-currency", "offerCurrency", &ProgramOfferForm::currency},
    {"program-offer-billing-period", "offerBillingPeriod", &ProgramOfferForm::billingPeriod},
    {"program-offer-months", "offerMonths", &ProgramOfferForm::durationMonths},
    {"program-offer-max-users", "offerUserLimit", &ProgramOfferForm::maxUsers},
    {"program-offer-max-customers", "offerCustomerLimit", &ProgramOfferForm::maxCustomers},
    {"program-offer-max-devices", "offerDeviceLimit", &ProgramOfferForm::maxDevices},
};

// Returns the text key of the refusal, or nothing when the value is accepted. The price check also
// receives the currency, so both belong together. Everything not named falls through to the limit
// check: maxUsers, maxCustomers and maxDevices end there.
std::optional<std::string> fieldRefusal(const ProgramOfferForm& form, Field field) {
  const std::string& text = form.*field;
  if (field == &ProgramOfferForm::finalPrice) return offerPriceRefusal(text, form.currency);
  if (field == &ProgramOfferForm::currency || field == &ProgramOfferForm::billingPeriod)
    return offerRequiredRefusal(text);
  if (field == &ProgramOfferForm::durationMonths) return offerMonthsRefusal(text);
  return offerLimitRefusal(text);
}

// Holds the offer while the dialog moves between two steps. The editor writes into offer_,
// prepareSummary checks it and sets summary_, and approve sends it after the step-up. Both steps
// draw from the same offer_, so going back loses no input. Every change goes through setState,
// except the note and the seeded module prices, which need no redraw.
class ProgramOfferDialogState final : public kit::ui::ConsumerState<ProgramOfferDialog> {
 public:
  void initState() override {
    const ProgramOfferInput& input = widget().input;
    offer_ = ProgramOfferState::opened(input.programs, input.plans, input.modules, input.applicationId,
                                       input.companyId);
    // Read once rather than watched: approve compares these two values with the current ones to
    // notice that the session or acting context changed while the dialog was open.
    epoch_ = ref().read(sessionAuthEpochProvider);
    revision_ = ref().read(actingContextCoordinatorProvider)->revision();
    // Needs offer_ to be opened already, since the controllers start with its values. showForm and
    // editor later dereference these controllers without a null check, so every entry of kFields
    // must get one here.
    for (const FieldSpec& spec : kFields) controllerOf(spec.key, offer_.form.*spec.field);
    note_ = std::make_shared<kit::ui::TextEditingController>();
  }
  // Makes the weak references taken by approve turn false. That is needed because a running
  // approve retains this object, so its mere existence does not show that the dialog is still in
  // use.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformOperationsTexts texts = PlatformOperationsTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const kit::AsyncValue<std::vector<DurablePresetCatalogEntry>>& catalogue =
        ref().watch(module_presets::durablePresetCatalogProvider);
    // Borrowed from the provider's value and refreshed on every build. A catalogue that is loading
    // or has failed counts as absent, even if an error comes with an earlier value, and the
    // helpers then receive null.
    catalogue_ = catalogue.hasValue() && !catalogue.hasError() ? &catalogue.requireValue() : nullptr;
    registry_ = ref().watch(talvarisModuleRegistryProvider);
    WidgetPtr body;
    // Stays true when there is no active programme or no plan. The dialog then shows only a text,
    // and the main button gets no handler.
    bool blocked = true;
    if (offer_.activePrograms.empty()) {
      body = make<kit::ui::Text>(t("offerNoActiveProgram"));
    } else if (offer_.availablePlans.empty()) {
      body = make<kit::ui::Text>(t("offerNoPlan"));
    } else {
      blocked = false;
      body = summary_ ? summary(texts) : editor(texts);
    }
    std::function<void()> main;
    // An empty function leaves the main button without an action. With summary_ and approving_
    // both true nothing is assigned, so a second approval cannot be started while the request is
    // running.
    if (!blocked && !(summary_ && approving_)) {
      main = summary_ ? std::function<void()>([this] { kit::spawn(approve()); })
                      : std::function<void()>([this] { prepareSummary(); });
    }
    // In the summary this only clears summary_, and the editor returns with the form as it was. In
    // the editor it closes the dialog without a result, unlike approve, which closes it with true.
    WidgetPtr back =
        summary_
            ? kit::ui::keyed<material::TextButton>(
                  Key("program-offer-back"), t("offerBack"),
                  material::ButtonOptions{.onPressed = [this] { setState([this] { summary_ = false; }); },
                                          .semanticsIdentifier = "program-offer-back"})
            : kit::ui::keyed<material::TextButton>(
                  Key("program-offer-cancel"), t("recruitCancel"),
                  material::ButtonOptions{
                      .onPressed = [this] { material::Navigator::of(this->context()).pop(); },
                      .semanticsIdentifier = "program-offer-cancel"});
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = t(summary_ ? "offerSummaryTitle" : "offerEditorTitle"),
        .content = kit::ui::SizedBox::ofWidth(
            680, make<kit::ui::ConstrainedBox>(kit::ui::BoxConstraints{.maxHeight = 560},
                                               make<kit::ui::SingleChildScrollView>(std::move(body)))),
        .actions = {std::move(back),
                    kit::ui::keyed<material::FilledButton>(
                        Key("program-offer-step-up-required"),
                        t(summary_ ? "offerApprove" : "offerShowSummary"),
                        material::ButtonOptions{.onPressed = std::move(main),
                                                .semanticsIdentifier = "program-offer-step-up-required"})},
        .icon = "workspace_premium",
        .maxWidth = 720});
  }

 private:
  // The text counts only when the key is first seen; later calls return the existing controller
  // unchanged. Rebuilding on each keystroke therefore does not reset what the user is typing, and
  // a module that is unticked and ticked again gets its old price field back.
  std::shared_ptr<kit::ui::TextEditingController> controllerOf(const std::string& key,
                                                               const std::string& text) {
    std::shared_ptr<kit::ui::TextEditingController>& controller = controllers_[key];
    if (!controller) controller = std::make_shared<kit::ui::TextEditingController>(text);
    return controller;
  }

  // Writes the form's values into the fields after a default changed them.
  void showForm() {
    // Fields that already show the right value are left untouched, so only those the new programme
    // or plan really changed are rewritten.
    for (const FieldSpec& spec : kFields) {
      const std::string& value = offer_.form.*spec.field;
      if (controllers_[spec.key]->text() != value) controllers_[spec.key]->setText(value);
    }
  }

  WidgetPtr field(const std::string& key, const std::string& label,
                  std::function<void(const std::string&)> changed, std::optional<std::string> refusal,
                  const PlatformOperationsTexts& texts,
                  const std::shared_ptr<kit::ui::TextEditingController>& controller) {
    // A refusal is worked out on every build but shown only once the user has edited this field or
    // a summary attempt has failed. A freshly opened form thus shows no errors for fields nobody
    // has touched.
    const bool shown = showErrors_ || edited_.count(key);
    return make<material::TextField>(material::TextFieldOptions{
        .controller = controller,
        .decoration = {.labelText = label,
                       .errorText = shown && refusal
                                        ? std::optional<std::string>(std::string(texts.text(*refusal)))
                                        : std::nullopt},
        .onChanged =
            [this, key, changed = std::move(changed)](const std::string& text) {
              // Marking the field and storing the text inside setState causes the rebuild that
              // evaluates the refusal again. The captures by reference are fine because the inner
              // function runs within this call.
              setState([&] {
                edited_.insert(key);
                changed(text);
              });
            },
        .semanticsIdentifier = key});
  }

  WidgetPtr editor(const PlatformOperationsTexts& texts) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    std::vector<material::DropdownMenuItem<std::string>> programs;
    for (const CommercialAccessProgram& program : offer_.activePrograms)
      programs.push_back({.value = program.programKey, .label = program.name});
    std::vector<material::DropdownMenuItem<std::string>> plans;
    for (const CommercialBasePlan& plan : offer_.availablePlans)
      plans.push_back({.value = plan.id.value(), .label = plan.name});
    // The key contains the chosen programme, so a new choice gives the dropdown a new identity.
    // The value is passed only if the selection resolves to a programme; a key that matches none
    // shows as no choice. The plan dropdown follows the same pattern.
    WidgetList children{kit::ui::keyed<material::DropdownButton<std::string>>(
                            Key("program:" + offer_.programKey.value_or("")),
                            material::DropdownOptions<std::string>{
                                .items = std::move(programs),
                                .value = offer_.selectedProgram() ? offer_.programKey : std::nullopt,
                                .onChanged =
                                    [this](const std::string& key) {
                                      setState([this, &key] {
                                        // Selecting a programme may change form values, so
                                        // showForm has to run afterwards to copy them into the
                                        // controllers; the other way round the fields would show
                                        // the previous programme's values.
                                        offer_.selectProgram(key);
                                        summary_ = false;
                                        showForm();
                                      });
                                    },
                                .decoration = material::InputDecoration{.labelText = t("offerProgram")},
                                .semanticsIdentifier = "program-offer-program"}),
                        kit::ui::keyed<material::DropdownButton<std::string>>(
                            Key("plan:" + offer_.planId.value_or("")),
                            material::DropdownOptions<std::string>{
                                .items = std::move(plans),
                                .value = offer_.selectedPlan() ? offer_.planId : std::nullopt,
                                .onChanged =
                                    [this](const std::string& id) {
                                      setState([this, &id] {
                                        offer_.selectPlan(id);
                                        showForm();
                                      });
                                    },
                                .decoration = material::InputDecoration{.labelText = t("offerBasePreset")},
                                .semanticsIdentifier = "program-offer-plan"})};
    // A beta offer has no price, limit or module fields. prepareSummary skips the form validation
    // for it to match, and the summary prints fixed terms instead.
    if (offer_.isBeta()) {
      children.push_back(make<kit::ui::Text>(t("offerBetaText")));
    } else {
      for (const FieldSpec& spec : kFields) {
        const Field member = spec.field;
        children.push_back(field(
            spec.key, t(spec.label), [this, member](const std::string& text) { offer_.form.*member = text; },
            fieldRefusal(offer_.form, member), texts, controllers_[spec.key]));
      }
      kit::ui::TextStyle heading = material::Theme::of(context()).textTheme.titleSmall;
      children.push_back(
          make<kit::ui::Text>(t("offerModulesHeading"), kit::ui::TextOptions{.style = heading}));
      // The preset may be null while the catalogue is absent; it is passed on as it is to find the
      // required modules.
      const DurablePresetCatalogEntry* preset = offerPlanPreset(offer_, catalogue_);
      const std::set<std::string> required = offerRequiredModuleIds(offer_, preset);
      for (const CommercialModuleDefinition& module : offer_.availableModules()) {
        const std::string id = module.id.value();
        // Seeds a price once per module, "0" for a free one and empty for the rest. The count
        // check protects a typed price from being overwritten at the next build. It has to run
        // before the price field below, whose controller takes its first text from this entry.
        if (!offer_.form.modulePrices.count(id)) offer_.form.modulePrices[id] = module.isFree ? "0" : "";
        const bool isRequired = required.count(id) != 0;
        // A required module counts as ticked without being added to selectedModuleIds. If a module
        // is required and not in that set, it still shows as ticked with a price field, but gets
        // no toggle, so the user cannot remove it.
        const bool ticked = isRequired || offer_.form.selectedModuleIds.count(id);
        std::function<void(std::optional<bool>)> toggle;
        if (!isRequired) {
          toggle = [this, id](std::optional<bool> on) {
            setState([&] {
              // The value is optional: only an explicit true selects the module, while false and
              // no value both remove it. The price stays in modulePrices either way.
              if (on == true) {
                offer_.form.selectedModuleIds.insert(id);
              } else {
                offer_.form.selectedModuleIds.erase(id);
              }
            });
          };
        }
        children.push_back(kit::ui::keyed<material::CheckboxListTile>(
            Key("program-offer-module-" + module.moduleKey), module.name,
            material::CheckboxOptions{.value = ticked,
                                      .onChanged = std::move(toggle),
                                      .semanticsIdentifier = "program-offer-module-" + module.moduleKey}));
        // Only ticked modules get a price field. Its controller is made on demand through
        // controllerOf, because the modules on offer are not known to initState the way kFields
        // is.
        if (ticked) {
          const std::string key = "program-offer-module-price-" + module.moduleKey;
          children.push_back(field(
              key, t("offerModulePrice"),
              [this, id](const std::string& text) { offer_.form.modulePrices[id] = text; },
              offerModulePriceRefusal(offer_, module), texts,
              controllerOf(key, offer_.form.modulePrices[id])));
        }
      }
    }
    // Built apart from field() because the note has no refusal to show. Its handler stores the
    // text without setState: nothing else in the editor depends on it, and the summary reads it
    // when it is built.
    children.push_back(make<material::TextField>(material::TextFieldOptions{
        .controller = note_,
        .decoration = {.labelText = t("offerOwnerNote")},
        .keyboardType = kit::ui::TextInputType::multiline,
        .maxLines = 4,
        .minLines = 2,
        .onChanged = [this](const std::string& text) { offer_.form.ownerNote = text; },
        .semanticsIdentifier = "program-offer-note"}));
    return make<kit::ui::Column>(
        kit::ui::withVerticalGaps(std::move(children), 12),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  // Draws the lines straight from the form and changes nothing. A selection that does not resolve
  // prints a dash instead of being dereferenced.
  WidgetPtr summary(const PlatformOperationsTexts& texts) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const ProgramOfferForm& f = offer_.form;
    const CommercialAccessProgram* program = offer_.selectedProgram();
    const CommercialBasePlan* plan = offer_.selectedPlan();
    // Only the display is in capitals: a typed "eur" prints as "EUR", while the form keeps what
    // was typed.
    const std::string currency = kit::text::toUpper(f.currency);
    WidgetList lines{
        kit::ui::keyed<kit::ui::Text>(Key("program-offer-step-up-unavailable"), t("offerStepUpUnavailable")),
        make<kit::ui::Text>(t("offerProgram") + ": " + (program ? program->name : "—")),
        make<kit::ui::Text>(t("offerPreset") + ": " + (plan ? plan->name : "—"))};
    if (offer_.isBeta()) {
      lines.push_back(make<kit::ui::Text>(t("offerBetaTerms")));
    } else {
      lines.push_back(make<kit::ui::Text>(t("offerFinalPrice") + ": " + f.finalPrice + " " + currency +
                                          " / " + f.billingPeriod));
      lines.push_back(make<kit::ui::Text>(t("offerDurationMonths") + ": " + f.durationMonths));
      lines.push_back(make<kit::ui::Text>(t("offerLimits") + ": " + t("offerUsers") + " " + f.maxUsers +
                                          ", " + t("offerCustomers") + " " + f.maxCustomers + ", " +
                                          t("offerDevices") + " " + f.maxDevices));
      lines.push_back(make<kit::ui::Text>(t("offerModules")));
      // Lists modules through the same preset lookup that approve uses for the request, so both
      // work from the same offer and catalogue.
      for (const CommercialModuleDefinition& module :
           offerSelectedModules(offer_, offerPlanPreset(offer_, catalogue_))) {
        // Looked up with find because the form is const here and must not gain entries. A missing
        // entry counts as empty text. When no price results, the unset text is printed; a price of
        // 12.5 is printed with two decimals, as 12.50.
        const auto typed = f.modulePrices.find(module.id.value());
        const std::optional<kit::Decimal> price =
            offerModulePrice(module, typed == f.modulePrices.end() ? std::string() : typed->second);
        lines.push_back(make<kit::ui::Text>("• " + module.name + ": " +
                                            (price ? price->fixedText(2) : t("offerPriceUnset")) + " " +
                                            currency + " / " + f.billingPeriod));
      }
    }
    // A note of nothing but white space gives no line. Trimming affects this copy only, not the
    // note in the form.
    const std::string note(kit::text::trim(f.ownerNote));
    if (!note.empty()) lines.push_back(make<kit::ui::Text>(t("offerNote") + ": " + note));
    return make<kit::ui::Column>(
        kit::ui::withVerticalGaps(std::move(lines), 8),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

  void message(const std::string& text) {
    material::ScaffoldMessenger::of(context()).showSnackBar({.content = text});
  }

  // Goes from the cheapest check to the widest: something to offer, valid fields, then the rules
  // across modules. Only when all three pass does summary_ become true, which is what makes
  // approve reachable from the main button.
  void prepareSummary() {
    if (offer_.activePrograms.empty() || offer_.availablePlans.empty()) return;
    if (!offer_.isBeta() && !offerFormValid(offer_)) {
      // From here on every field shows its refusal, including those never edited, so the user can
      // see what stopped the summary. The flag is not cleared again.
      setState([this] { showErrors_ = true; });
      return;
    }
    // Built anew on each attempt from the registry that the last build stored, so build must have
    // run first.
    const ModuleOfferDependencyValidator validator{ModuleDependencyContract(registry_)};
    const std::optional<std::string> refusal =
        offerSummaryRefusal(offer_, catalogue_, validator, PlatformOperationsTexts::of(context()));
    if (refusal) {
      // This refusal is shown as it stands, because the check was given the texts; the refusals of
      // single fields are text keys that field() still has to look up.
      message(*refusal);
      return;
    }
    setState([this] { summary_ = true; });
  }

  // Runs in four stages: compare session and context with those at opening, ask for the step-up,
  // send the request, then close or report. Each wait can outlast the dialog or the session, so
  // the state is checked again after each one before it is used.
  kit::Future<void> approve() {
    // Keeps this object alive for as long as the coroutine is suspended; without it, members could
    // be gone on resumption, even before the checks could run.
    auto self = retain();
    // If the dialog opened at revision 5 and the acting context is now at 6, this ends without
    // asking for the step-up. The offer was filled in for the earlier context.
    if (!sessionEpochIsCurrent(ref(), epoch_) ||
        ref().read(actingContextCoordinatorProvider)->revision() != revision_)
      co_return;
    const int epoch = ref().read(sessionAuthEpochProvider);
    const kit::WeakRef<ProgramOfferDialogState> alive = alive_.get();
    const PlatformCommerceStepUp stepUp = ref().read(platformCommerceStepUpProvider);
    if (!stepUp) co_return;
    kit::Future<bool> verifying = stepUp(context());
    const bool verified = co_await std::move(verifying);
    // The user may have declined, or the dialog may have closed during the verification. The weak
    // reference and mounted() must be tested before ref(), context() or setState is used again.
    if (!verified || !alive || !mounted()) co_return;
    if (!sessionEpochIsCurrent(ref(), epoch)) co_return;
    // Set only after a successful step-up, so a declined one leaves the button usable without
    // anything to undo.
    setState([this] { approving_ = true; });
    // Built from offer_ before the next wait and then moved into the call, so later changes to the
    // form cannot alter what is sent.
    CommercialProgramOfferRequest request = offerRequest(offer_, offerPlanPreset(offer_, catalogue_));
    auto repository =
        std::make_shared<const CommercialConfigurationRepository>(ref().read(backendClientProvider));
    bool approved = false;
    // Every failure is reduced to approved staying false; the user then gets one general message,
    // whatever the cause.
    try {
      co_await repository->configureAndApproveProgramOffer(std::move(request));
      approved = true;
    } catch (...) {
    }
    if (!alive || !mounted()) co_return;
    // True tells whoever opened the dialog that the offer was approved. If the session changed
    // during the request, the dialog does not close with that result.
    if (approved && sessionEpochIsCurrent(ref(), epoch)) {
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    if (!approved) message(std::string(PlatformOperationsTexts::of(context()).text("offerOperationFailed")));
    // Reached on failure so that the button gets its handler back and the user can try again with
    // the same form.
    setState([this] { approving_ = false; });
  }

  ProgramOfferState offer_;
  int epoch_ = 0;
  std::int64_t revision_ = 0;
  // Holds the fixed fields under their FieldSpec key and the module prices under a key made from
  // moduleKey. Entries are not removed while the dialog lives, which is what preserves typed text.
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> controllers_;
  std::shared_ptr<kit::ui::TextEditingController> note_;
  // Keys of fields the user has typed in. Values written by showForm do not add to it.
  std::set<std::string> edited_;
  bool showErrors_ = false;
  bool summary_ = false;
  bool approving_ = false;
  // Not owned: it points into the provider's value and is null when no usable catalogue was there
  // at the last build.
  const std::vector<DurablePresetCatalogEntry>* catalogue_ = nullptr;
  std::shared_ptr<const ModuleRegistry> registry_;
  kit::WeakFactory<ProgramOfferDialogState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProgramOfferDialog::createState() const {
  return std::make_unique<ProgramOfferDialogState>();
}

}  // namespace talvaris::platform_admin
