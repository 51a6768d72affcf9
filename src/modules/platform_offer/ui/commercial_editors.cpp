// The plan and programme editors.
#include "src/modules/platform_offer/ui/commercial_editors.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_offer {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;
using Controller = std::shared_ptr<kit::ui::TextEditingController>;

// Shared ownership: the editor's state keeps the controller across rebuilds, and each newly built
// field receives it again, so typed text is not lost when the dialog is rebuilt.
Controller controllerOf(const std::string& text) {
  return std::make_shared<kit::ui::TextEditingController>(text);
}

// A labelled input; its check, when given, answers a text key or sentence shown in `language`.
WidgetPtr textInput(const std::string& language, const std::string& key, Controller controller,
                    std::string label, std::function<std::optional<std::string>(const std::string&)> check,
                    bool enabled, std::string helper = {}, int lines = 1,
                    material::AutovalidateMode mode = material::AutovalidateMode::onUserInteraction) {
  // Stays empty when no check is given, and the field then never blocks the form.
  material::Validator validator;
  if (check) {
    // Captures the language and the check by value, as the validator runs long after this function
    // has returned.
    validator = [language, check](const std::string& text) -> std::optional<std::string> {
      const std::optional<std::string> problem = check(text);
      if (!problem) return std::nullopt;
      return offerText(language, *problem);
    };
  }
  // The same string serves as widget key and semantics identifier. It does not change between
  // builds, so the field keeps its element, and with it its cursor and error, when the dialog
  // rebuilds.
  return kit::ui::keyed<material::TextFormField>(
      Key(key),
      material::TextFormFieldOptions{
          .field = material::TextFieldOptions{.controller = std::move(controller),
                                              .decoration =
                                                  material::InputDecoration{.labelText = std::move(label),
                                                                            .helperText = std::move(helper)},
                                              .keyboardType = lines > 1 ? kit::ui::TextInputType::multiline
                                                                        : kit::ui::TextInputType::text,
                                              .enabled = enabled,
                                              .maxLines = lines,
                                              .semanticsIdentifier = key},
          .validator = std::move(validator),
          .autovalidateMode = mode});
}

// A null `onChanged` leaves the dropdown without a handler, which is how the editors switch it off
// while saving.
WidgetPtr dropdown(const std::string& key, std::string label, const std::string& value,
                   std::vector<std::pair<std::string, std::string>> items,
                   std::function<void(const std::string&)> onChanged) {
  material::DropdownOptions<std::string> options{
      .value = value,
      .decoration = material::InputDecoration{.labelText = std::move(label)},
      .semanticsIdentifier = key};
  if (onChanged) options.onChanged = std::move(onChanged);
  for (auto& [v, text] : items) options.items.push_back({v, std::move(text)});
  // The value is part of the key, for instance "plan-publication-status:draft". Another value
  // therefore makes a new widget that starts from that value, and no selection of the old one is
  // carried over. The semantics identifier stays the plain key.
  return kit::ui::keyed<material::DropdownButton<std::string>>(Key(key + ":" + value), std::move(options));
}

// Runs `save` with `values` while the dialog holds `saving`; closes it on true.
template <class State, class Values>
kit::Future<void> submitWith(State* state, kit::WeakRef<State> alive,
                             const std::function<kit::Future<bool>(Values)>& save, Values values) {
  // Locks the dialog before the save starts, so the rebuild that follows disables the inputs and
  // both buttons.
  state->setState([&] { state->saving = true; });
  // `save` may throw before it returns a future. Catching that here turns it into a failed future,
  // so both kinds of failure take the one path below and the dialog is unlocked either way.
  kit::Future<bool> saving = [&] {
    try {
      return save(std::move(values));
    } catch (...) {
      return kit::Future<bool>::failed(std::current_exception());
    }
  }();
  // Stays false when the wait below throws, so a failure is handled like a refusal as far as the
  // dialog is concerned.
  bool saved = false;
  // The exception is kept and not rethrown at once, because the dialog has to be unlocked first.
  std::exception_ptr failure;
  try {
    saved = co_await std::move(saving);
  } catch (...) {
    failure = std::current_exception();
  }
  // The dialog may have been closed during the wait. From here on only the weak reference is used,
  // not `state`, which could point to a destroyed object; it gives null after `dispose` has
  // invalidated it.
  State* shown = alive.get();
  if (shown && shown->mounted()) {
    if (saved) {
      // `saving` is still true at this point. `pop` closes the dialog regardless, whereas
      // `maybePop` would be refused by the programme editor's `PopScope`.
      material::Navigator::of(shown->context()).pop();
      co_return;
    }
    // A refusal or a failure lands here: the inputs come back with their text, and the user can
    // try again.
    shown->setState([&] { shown->saving = false; });
  }
  // Done last and also when the dialog is gone, so that the error still reaches whoever runs the
  // submission.
  if (failure) std::rethrow_exception(failure);
}

// Keeps the form's values in two places. The dropdowns and switches write straight into `input_`,
// while typed text stays in the controllers and is copied into `input_` only by `submit`. Until
// then the text members of `input_` hold the values the dialog opened with, so code that needs
// current text must read the controllers.
class PlanEditorState final : public kit::ui::State<PlanEditorDialog> {
 public:
  // Makes the controllers once per dialog from the plan being edited, or from the initial preset
  // version for a new one. Doing it in `build` would throw the typed text away on each rebuild.
  void initState() override {
    const PlanEditorOptions& o = widget().options;
    input_ = planEditorInput(o.plan, o.initialPresetVersionId);
    name_ = controllerOf(input_.name);
    description_ = controllerOf(input_.description);
    audience_ = controllerOf(input_.audience);
    maxUsers_ = controllerOf(input_.maxUsers);
    includedUsers_ = controllerOf(input_.includedUsers);
    maxEmployees_ = controllerOf(input_.maxEmployees);
    maxCustomers_ = controllerOf(input_.maxCustomers);
    maxDevices_ = controllerOf(input_.maxDevices);
    maxProjects_ = controllerOf(input_.maxProjects);
    maxResources_ = controllerOf(input_.maxResources);
    cta_ = controllerOf(input_.cta);
    order_ = controllerOf(input_.order);
    effective_ = controllerOf(input_.effective);
  }
  // Lets a `submitWith` that is still waiting find out that the dialog has gone.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlanEditorOptions& o = widget().options;
    const std::string language = offerLanguage(context);
    const auto t = [&language](std::string_view key) { return offerText(language, key); };
    // The one flag behind every control below: each input, dropdown, switch and button takes its
    // enabled state from it.
    const bool editable = !saving;
    WidgetList rows;
    const std::vector<PlanVersionOption> options = planVersionOptions(
        o.presets, o.plan ? o.plan->presetVersionId : std::nullopt, t("version"), t("archived"));
    material::DropdownOptions<std::string> version{
        .decoration = material::InputDecoration{.labelText = t("exactPresetVersion")},
        .semanticsIdentifier = "plan-preset-version"};
    // The value is set only when an offered option matches the chosen version. If none does, the
    // dropdown shows no selection and `modulesLine` tells that the version is unavailable.
    for (const PlanVersionOption& option : options) {
      version.items.push_back({option.versionId.value(), option.label});
      if (input_.presetVersionId == option.versionId) version.value = option.versionId.value();
    }
    // Without a handler the dropdown is disabled, so the version cannot change while a save that
    // already took its values is running.
    if (editable)
      version.onChanged = [this](const std::string& id) {
        setState([&] { input_.presetVersionId = PresetVersionId::require(id); });
      };
    rows.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(Key("plan-preset-version"),
                                                                         std::move(version)));
    // This test also guards `modulesLine`, which dereferences the version without checking it.
    if (input_.presetVersionId) {
      rows.push_back(kit::ui::keyed<kit::ui::Text>(Key("plan-preset-modules"), modulesLine(language)));
    } else {
      rows.push_back(kit::ui::keyed<kit::ui::Text>(Key("plan-without-version"), t("historicalPlanWithout")));
    }
    rows.push_back(textInput(language, "plan-name", name_, t("fieldName"), planRequiredCheck, editable));
    rows.push_back(
        textInput(language, "plan-description", description_, t("fieldDescription"), {}, editable));
    rows.push_back(textInput(language, "plan-audience", audience_, t("targetAudience"), {}, editable));
    rows.push_back(dropdown("plan-publication-status", t("publicationStatus"), input_.publicationStatus,
                            {{"draft", t("offerPresetDraft")},
                             {"published", t("offerPresetPublished")},
                             {"archived", t("archivedLabel")}},
                            editable ? std::function<void(const std::string&)>([this](const std::string& s) {
                              setState([&] { input_.publicationStatus = s; });
                            })
                                     : nullptr));
    rows.push_back(textInput(language, "plan-max-users", maxUsers_, t("offerAccessSeatLimit"),
                             planIntegerCheck, editable));
    // This check depends on two other inputs. It takes the user limit from its controller, as
    // `input_.maxUsers` is out of date until `submit`, and it is told whether a preset version is
    // chosen, which `input_` does hold at once.
    rows.push_back(textInput(
        language, "plan-included-users", includedUsers_, t("includedUsers"),
        [this](const std::string& text) {
          return planIncludedUsersCheck(text, maxUsers_->text(), input_.presetVersionId.has_value());
        },
        editable));
    rows.push_back(textInput(language, "plan-max-employees", maxEmployees_, t("priceEmployeeLimit"),
                             planIntegerCheck, editable, t("priceEmployeeLimitHint")));
    rows.push_back(textInput(language, "plan-max-customers", maxCustomers_, t("planCustomerLimit"),
                             planIntegerCheck, editable));
    rows.push_back(textInput(language, "plan-max-devices", maxDevices_, t("offerResourceLimit"),
                             planIntegerCheck, editable, t("offerResourceLimitHint")));
    rows.push_back(textInput(language, "plan-max-projects", maxProjects_, t("priceActiveProjectLimit"),
                             planIntegerCheck, editable, t("priceActiveProjectLimitHint")));
    // Switching this rebuilds the dialog, and the resource limit below appears or goes with it.
    rows.push_back(kit::ui::keyed<material::SwitchListTile>(
        Key("plan-resource-capacity"), t("planResourceSwitch"),
        material::SwitchOptions{.value = input_.resourceCapacityConfigured,
                                .onChanged = editable ? std::function<void(bool)>([this](bool on) {
                                  setState([&] { input_.resourceCapacityConfigured = on; });
                                })
                                                      : std::function<void(bool)>()}));
    // While the switch is off the field is not part of the form, so its text is not validated. The
    // controller keeps that text, and it is back when the switch is turned on again. This field
    // shows its error only when the form is validated on saving, not while typing.
    if (input_.resourceCapacityConfigured)
      rows.push_back(textInput(language, "plan-max-resources", maxResources_, t("planResources"),
                               planIntegerCheck, editable, t("planResourcesHint"), 1,
                               material::AutovalidateMode::disabled));
    // `maintainState` keeps the dropdown built while the tile is closed. The chosen level is in
    // `input_` in any case, so it is sent whether or not the tile was opened.
    rows.push_back(kit::ui::keyed<material::ExpansionTile>(
        Key("plan-legacy-terms"), t("offerLegacyCommercialConditions"),
        WidgetList{dropdown("plan-reporting-level", t("reportingLevel"), input_.reportingLevel,
                            {{"basic", t("basic")}, {"advanced", t("advanced")}, {"custom", t("custom")}},
                            editable
                                ? std::function<void(const std::string&)>([this](const std::string& level) {
                                    setState([&] { input_.reportingLevel = level; });
                                  })
                                : nullptr)},
        material::ExpansionTileOptions{.maintainState = true}));
    rows.push_back(textInput(language, "plan-cta", cta_, t("cta"), {}, editable));
    rows.push_back(textInput(language, "plan-order", order_, t("displayOrder"), planIntegerCheck, editable));
    rows.push_back(
        textInput(language, "plan-effective", effective_, t("effective"), planEffectiveCheck, editable));

    // The cancel handler keeps the address of the dialog's own context, from which the navigator
    // that shows the dialog is found.
    kit::ui::BuildContext* ctx = &context;
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = o.plan ? t("editPlan") + " " + o.plan->name : t("addCommercialPlan"),
        .content = make<material::Form>(controls::spacedColumn(std::move(rows), 12),
                                        material::FormOptions{.controller = form_}),
        .actions = {kit::ui::keyed<material::TextButton>(
                        Key("plan-cancel"), t("catalogCancel"),
                        material::ButtonOptions{.onPressed = editable ? std::function<void()>([ctx] {
                                                  // Closes the dialog without a result and drops the
                                                  // typed text. The button has no handler during a
                                                  // save.
                                                  material::Navigator::of(*ctx).pop();
                                                })
                                                                      : std::function<void()>()}),
                    kit::ui::keyed<material::FilledButton>(
                        Key("plan-save"),
                        o.continueToPrice ? t("offerSavedPlanContinuePrice") : t("dialogSave"),
                        material::ButtonOptions{
                            .onPressed = editable ? std::function<void()>([this] { kit::spawn(submit()); })
                                                  : std::function<void()>(),
                            .loading = saving})},
        .maxWidth = 580});
  }

  // Public because `submitWith`, a free template shared by both editors, reads and sets it; both
  // state classes must keep a member of this name.
  bool saving = false;

 private:
  // Names the modules of the chosen version in the order of its definition, separated by commas. A
  // version must be chosen before this is called.
  std::string modulesLine(const std::string& language) {
    for (const auto& entry : widget().options.presets) {
      if (entry.versionId != *input_.presetVersionId) continue;
      std::string line;
      for (const ModuleKey& key : entry.definition.moduleKeys) {
        if (!line.empty()) line += ", ";
        const auto name = widget().options.moduleNames.find(key.value());
        // A module without a known name still takes its place in the line with a general text, so
        // the number of modules shown stays right.
        line += name != widget().options.moduleNames.end()
                    ? name->second
                    : offerText(language, "offerNamedProductUnavailable");
      }
      // Returns at the first matching entry, even if its module list is empty and the line is
      // therefore empty too.
      return line;
    }
    // Reached when the plan points to a version that is not among the given presets, as may happen
    // with an older plan.
    return offerText(language, "presetVersionUnavailable");
  }

  // The steps build on each other: the form is validated first, then the text is copied into
  // `input_`, and only then can the preset version be judged and the values be built. Each early
  // return comes before `saving` is set, so the dialog stays usable.
  kit::Future<void> submit() {
    // The button is disabled only by the next rebuild, so a second press before that is stopped
    // here.
    if (saving) co_return;
    if (!form_->validate()) co_return;
    // Brings the text members of `input_` up to date; a new text field needs its line here as
    // well, or its typed value is not sent.
    input_.name = name_->text();
    input_.description = description_->text();
    input_.audience = audience_->text();
    input_.maxUsers = maxUsers_->text();
    input_.includedUsers = includedUsers_->text();
    input_.maxEmployees = maxEmployees_->text();
    input_.maxCustomers = maxCustomers_->text();
    input_.maxDevices = maxDevices_->text();
    input_.maxProjects = maxProjects_->text();
    input_.maxResources = maxResources_->text();
    input_.cta = cta_->text();
    input_.order = order_->text();
    input_.effective = effective_->text();
    const PlanEditorOptions& o = widget().options;
    // The version dropdown has no validator, so `validate` cannot catch a missing choice. The
    // first argument tells whether the plan is new: an existing plan and a new one are not judged
    // alike.
    if (planNeedsPresetVersion(!o.plan, input_)) {
      material::ScaffoldMessenger::of(context()).showSnackBar(
          {.content = offerText(offerLanguage(context()), "chooseExactPresetVersion")});
      co_return;
    }
    // A new plan's code is made once per dialog, so a repeated attempt sends the same one.
    if (o.plan) {
      // An edited plan keeps the code it has; none is made for it.
      code_ = o.plan->code;
    } else if (code_.empty()) {
      code_ = newPlanCode();
    }
    kit::Future<void> submitting =
        submitWith<PlanEditorState, kit::Json>(this, alive_.get(), o.save, planValues(o.plan, input_, code_));
    co_await std::move(submitting);
  }

  PlanEditorInput input_;
  // Empty until a submission of a new plan first passes all checks, so opening and cancelling the
  // dialog makes no code.
  std::string code_;
  Controller name_, description_, audience_, maxUsers_, includedUsers_, maxEmployees_, maxCustomers_,
      maxDevices_, maxProjects_, maxResources_, cta_, order_, effective_;
  // Reaches the fields that are in the form at the moment of `validate`; that excludes the
  // resource limit while its switch is off.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  // Declared last, so it is destroyed first, before the controllers and the input that a late
  // caller would use.
  kit::WeakFactory<PlanEditorState> alive_{this};
};

// The smaller sibling of the plan editor: all its inputs are text, so it keeps no input struct and
// reads the controllers on saving. For the beta programme it locks everything but the description.
class ProgramEditorState final : public kit::ui::State<ProgramEditorDialog> {
 public:
  // The fields start from the programme's current values, the beta's included, which are then
  // shown but cannot be edited.
  void initState() override {
    const ProgramEditorInput input = programEditorInput(widget().program);
    price_ = controllerOf(input.price);
    currency_ = controllerOf(input.currency);
    duration_ = controllerOf(input.duration);
    description_ = controllerOf(input.description);
  }
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language = offerLanguage(context);
    const auto t = [&language](std::string_view key) { return offerText(language, key); };
    // The programme's key decides, not its name or status.
    const bool beta = widget().program.programKey == "beta";
    const bool editable = !saving;
    // No field complains while the user types; the messages appear when saving validates the form.
    // Price and currency are checked against each other, so a message after the first of them
    // would come too early.
    const auto disabled = material::AutovalidateMode::disabled;
    WidgetList rows;
    if (beta)
      rows.push_back(kit::ui::keyed<kit::ui::Text>(Key("program-beta-terms"), t("betaRetains10Places36")));
    // The check sees both texts and takes the currency from its controller, so it judges what is
    // on screen now. The beta gets no check, as an error in a locked field could not be corrected
    // and would block saving.
    rows.push_back(textInput(
        language, "program-price", price_, t("defaultPrice"),
        beta ? std::function<std::optional<std::string>(const std::string&)>()
             : [this](const std::string& text) { return programPriceCheck(text, currency_->text()); },
        editable && !beta, {}, 1, disabled));
    // The counterpart of the price check, with the arguments in the same order: price first, then
    // currency.
    rows.push_back(textInput(
        language, "program-currency", currency_, t("currency"),
        beta ? std::function<std::optional<std::string>(const std::string&)>()
             : [this](const std::string& text) { return programCurrencyCheck(price_->text(), text); },
        editable && !beta, {}, 1, disabled));
    rows.push_back(
        textInput(language, "program-duration", duration_, t("durationMonthsLabel"),
                  beta ? std::function<std::optional<std::string>(const std::string&)>()
                       : std::function<std::optional<std::string>(const std::string&)>(programDurationCheck),
                  editable && !beta, {}, 1, disabled));
    // The only input the beta leaves open; it follows `editable` alone.
    rows.push_back(textInput(language, "program-description", description_, t("publicDescription"), {},
                             editable, {}, 3, disabled));
    kit::ui::BuildContext* ctx = &context;
    // While saving, back and Escape leave the dialog open.
    return make<material::PopScope>(
        make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
            .title = t("editProgram") + " " + widget().program.name,
            .content = make<material::Form>(controls::spacedColumn(std::move(rows), 12),
                                            material::FormOptions{.controller = form_}),
            .actions = {kit::ui::keyed<material::TextButton>(
                            Key("program-cancel"), t("catalogCancel"),
                            material::ButtonOptions{.onPressed = editable ? std::function<void()>([ctx] {
                                                      material::Navigator::of(*ctx).pop();
                                                    })
                                                                          : std::function<void()>()}),
                        kit::ui::keyed<material::FilledButton>(
                            Key("program-save"), t("dialogSave"),
                            material::ButtonOptions{.onPressed = editable ? std::function<void()>([this] {
                                                      kit::spawn(submit());
                                                    })
                                                                          : std::function<void()>(),
                                                    .loading = saving})},
            .maxWidth = 520}),
        material::PopScope::Options{.canPop = !saving});
  }

  // Read by `build` for the inputs and for `canPop`, and set by `submitWith`, which needs it to be
  // public.
  bool saving = false;

 private:
  kit::Future<void> submit() {
    // `saving` is tested first, so a repeated press does not even run the validation.
    if (saving || !form_->validate()) co_return;
    // Built anew for each attempt from what the fields hold, so a retry after a refusal sends the
    // corrected text. The beta's locked texts go along too; `programValues` also gets the
    // programme itself and so can tell the two cases apart.
    const ProgramEditorInput input{.price = price_->text(),
                                   .currency = currency_->text(),
                                   .duration = duration_->text(),
                                   .description = description_->text()};
    kit::Future<void> submitting = submitWith<ProgramEditorState, ProgramValues>(
        this, alive_.get(), widget().save, programValues(widget().program, input));
    co_await std::move(submitting);
  }

  // Made in `initState` and kept for the life of the dialog, so a rebuild on saving or after a
  // refusal keeps the text.
  Controller price_, currency_, duration_, description_;
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  // Last member for the same reason as in the plan editor: its references end before the other
  // members go.
  kit::WeakFactory<ProgramEditorState> alive_{this};
};

}  // namespace

// The state classes are local to this translation unit, so the dialogs' `createState` methods are
// the only way to them from outside.
std::unique_ptr<kit::ui::StateBase> PlanEditorDialog::createState() const {
  return std::make_unique<PlanEditorState>();
}

std::unique_ptr<kit::ui::StateBase> ProgramEditorDialog::createState() const {
  return std::make_unique<ProgramEditorState>();
}

}  // namespace talvaris::platform_offer
