// The commercial configuration section and its preset plans list.
#include "src/modules/platform_offer/ui/commercial_configuration_section.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/money_format.h"
#include "kit/intl/number_format.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/app/acting_context_coordinator.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/commerce/platform_module_catalog_write_policy.h"
#include "src/core/backend_client_provider.h"
#include "src/core/text_table.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/modules/platform_offer/logic/commercial_configuration.h"
#include "src/modules/platform_offer/logic/preset_plans.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/modules/platform_offer/ui/commercial_editors.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/talvaris_module.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_offer {
namespace {

using namespace kit::ui::widget_names;
using module_presets::DurablePresetCatalogEntry;
namespace controls = shared::controls;

std::string planName(const std::string& language, const CommercialBasePlan& plan) {
  return kit::text::trim(plan.name).empty() ? offerText(language, "offerNamedProductUnavailable") : plan.name;
}

// A status outside the three known ones is shown as it came, so a new one stays visible instead of
// turning into an empty line.
std::string publicationLabel(const std::string& language, const std::string& status) {
  if (status == "draft") return offerText(language, "offerPresetDraft");
  if (status == "published") return offerText(language, "offerPresetPublished");
  if (status == "archived") return offerText(language, "archivedLabel");
  return status;
}

// Without a currency only the amount is shown; with one, such as "PLN", it follows after a space.
std::string priceText(const std::string& language, const kit::Decimal& amount,
                      const std::optional<std::string>& currency) {
  std::string text = kit::intl::formatAmount(amount, language, kPlanPriceShown);
  if (currency) text += " " + *currency;
  return text;
}

// Shared by the current plan tiles and the history tiles, which both add it only when
// canDeleteUnused() holds. While the list is disabled or has no delete handler, the button gets an
// empty callback. The options and the plan are captured by value because the press comes long
// after this call has returned.
WidgetPtr deleteButton(const std::string& language, const PresetCommercialPlansOptions& o,
                       const CommercialBasePlan& plan) {
  return kit::ui::keyed<material::TextButton>(
      Key("delete-unused-plan-" + plan.id.value()), offerText(language, "offerDeletePermanently"),
      material::ButtonOptions{.onPressed = o.enabled && o.onDelete
                                               ? std::function<void()>([o, plan] { o.onDelete(plan); })
                                               : std::function<void()>()});
}

WidgetPtr planTile(const std::string& language, const PresetCommercialPlansOptions& o,
                   const CommercialBasePlan& plan) {
  const auto t = [&language](std::string_view key) { return offerText(language, key); };
  WidgetList lines{make<kit::ui::Text>(planName(language, plan))};
  // A description of nothing but spaces is treated like none, so it leaves no blank line in the
  // card.
  if (plan.publicDescription && !kit::text::trim(*plan.publicDescription).empty())
    lines.push_back(make<kit::ui::Text>(*plan.publicDescription));
  lines.push_back(make<kit::ui::Text>(publicationLabel(language, plan.publicationStatus)));
  WidgetList chips;
  for (const PlanLimitChip& chip : planLimitChips(plan)) {
    // Chip label keys double as text keys, except "resources", whose text is stored under
    // planResources.
    const std::string label = chip.labelKey == "resources" ? t("planResources") : t(chip.labelKey);
    chips.push_back(make<material::Chip>(label + ": " + std::to_string(chip.value)));
  }
  if (!chips.empty())
    lines.push_back(
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6}));
  if (o.planPriceBuilder) lines.push_back(o.planPriceBuilder(plan));
  // Turns a handler for plans into a button callback, or into an empty one while the list is
  // disabled or the handler is missing. The handler and the plan are copied into the result, so it
  // does not depend on the options reference once the tile is built.
  const auto action = [&o](const std::function<void(const CommercialBasePlan&)>& run,
                           const CommercialBasePlan& p) {
    return o.enabled && run ? std::function<void()>([run, p] { run(p); }) : std::function<void()>();
  };
  WidgetList buttons;
  // This button is left out, not just disabled, when nobody handles prices or the plan has no
  // preset version, because a price is opened by version and plan together. The edit and archive
  // buttons are always there and at most lose their action.
  if (o.onSetPrice && plan.presetVersionId)
    buttons.push_back(kit::ui::keyed<material::FilledButton>(
        Key("set-price-for-" + plan.id.value()), t("offerSetPrice"),
        material::ButtonOptions{.onPressed = action(o.onSetPrice, plan)}));
  buttons.push_back(
      kit::ui::keyed<material::TextButton>(Key("edit-plan-" + plan.id.value()), t("editPlan"),
                                           material::ButtonOptions{.onPressed = action(o.onEdit, plan)}));
  buttons.push_back(
      kit::ui::keyed<material::TextButton>(Key("archive-plan-" + plan.id.value()), t("offerArchivePlan"),
                                           material::ButtonOptions{.onPressed = action(o.onArchive, plan)}));
  if (plan.canDeleteUnused()) buttons.push_back(deleteButton(language, o, plan));
  lines.push_back(
      make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
  return kit::ui::keyed<material::Card>(
      Key("commercial-plan-" + plan.id.value()),
      make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), controls::spacedColumn(std::move(lines), 6)));
}

// A plan from the history offers no editing, archiving or pricing; deleting is its one possible
// action. Its preset is written out as text because the tile does not sit under a preset card.
WidgetPtr historyTile(const std::string& language, const PresetCommercialPlansOptions& o,
                      const CommercialBasePlan& plan) {
  WidgetList lines;
  if (plan.publicDescription && !kit::text::trim(*plan.publicDescription).empty())
    lines.push_back(make<kit::ui::Text>(*plan.publicDescription));
  lines.push_back(make<kit::ui::Text>(publicationLabel(language, plan.publicationStatus)));
  lines.push_back(make<kit::ui::Text>(planPresetLabel(plan, o.presetEntries, offerText(language, "version"),
                                                      offerText(language, "offerNamedProductUnavailable"))));
  // The price comes from the plan itself here, while planTile leaves it to planPriceBuilder.
  if (plan.basePrice)
    lines.push_back(make<kit::ui::Text>(priceText(language, *plan.basePrice, plan.currency)));
  return kit::ui::keyed<material::ListTile>(
      Key("historical-commercial-plan-" + plan.id.value()),
      material::ListTileOptions{
          .title = planName(language, plan),
          .trailing = plan.canDeleteUnused() ? deleteButton(language, o, plan) : nullptr,
          .subtitleWidget = controls::spacedColumn(std::move(lines), 2)});
}

// Shows three ways to run a preset version, of which only the hosted one holds plans; the other
// two are disabled tiles with a hint. The version id in each key keeps the tiles of several
// versions apart.
WidgetPtr infrastructureOptions(const std::string& language, const std::string& versionId, WidgetPtr plans) {
  const auto t = [&language](std::string_view key) { return offerText(language, key); };
  return controls::spacedColumn(
      {make<kit::ui::Text>(t("presetInfrastructure")),
       make<material::Card>(kit::ui::keyed<material::ExpansionTile>(
           Key("preset-hosted-" + versionId), t("presetHostedSubscription"),
           WidgetList{make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), std::move(plans))},
           material::ExpansionTileOptions{.initiallyExpanded = true,
                                          .subtitle = t("presetHostedSubscriptionHint"),
                                          .leading = make<kit::ui::Icon>("cloud")})),
       kit::ui::keyed<material::ListTile>(
           Key("preset-own-data-" + versionId),
           material::ListTileOptions{.leading = make<kit::ui::Icon>("storage"),
                                     .title = t("presetOwnDataSubscription"),
                                     .subtitle = t("presetOwnDataSubscriptionHint"),
                                     .enabled = false}),
       kit::ui::keyed<material::ListTile>(
           Key("preset-standalone-" + versionId),
           material::ListTileOptions{.leading = make<kit::ui::Icon>("computer"),
                                     .title = t("presetOwnInfrastructureLicense"),
                                     .subtitle = t("presetOwnInfrastructureLicenseHint"),
                                     .enabled = false})},
      8);
}

// Decides what build() draws: a progress circle, the retry button or the data. startLoad() sets
// loading, and finishLoad() moves on to one of the other two.
enum class CommercialPhase { loading, failed, ready };

// Declared ahead because the write host keeps a weak reference to it. The host's methods are
// defined after the state class, where its members are known.
class CommercialSectionState;

// The section's side of the guarded write; it outlives the section and then answers as a section gone.
class SectionWriteHost final : public CommercialWriteHost {
 public:
  // Holds the state weakly, so a write that is still running does not keep a closed section alive.
  explicit SectionWriteHost(kit::WeakRef<CommercialSectionState> state) : state_(std::move(state)) {}
  bool shown() const override;
  std::string stamp() const override;
  bool saving() const override;
  void setSavingKey(std::optional<std::string> key) override;
  kit::Future<bool> verify() override;
  kit::Future<void> refresh() override;
  void showMessage(std::string_view sentence) override;

 private:
  kit::WeakRef<CommercialSectionState> state_;
};

// Keeps the loaded data, the number of the latest load and the key of the running write. Work that
// waits takes a weak reference and the current stamp() first and checks both afterwards, since the
// section, the session or the acting context may have changed meanwhile.
class CommercialSectionState final : public kit::ui::ConsumerState<CommercialConfigurationSection> {
 public:
  void initState() override {
    // Read once and kept for the life of the state. Actions copy this shared pointer, so a write
    // can finish with its repository even after the section has closed.
    repository_ = operatorCommercialRepository(ref());
    host_ = std::make_shared<SectionWriteHost>(alive_.get());
    startLoad();
  }
  // From here on the weak references are empty: the host answers as a section gone, a load still
  // running drops its result, and an editor's save answers false.
  void dispose() override { alive_.invalidate(); }

  // Only the switches and the given preset entries decide what is loaded. A changed handler or
  // price builder needs no new load, because it is read from the widget when it is used.
  void didUpdateWidget(const CommercialConfigurationSection& old) override {
    if (switches(old.options) != switches(widget().options) ||
        old.options.presetEntries != widget().options.presetEntries)
      startLoad();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language = offerLanguage(context);
    const CommercialConfigurationOptions& o = widget().options;
    if (phase_ == CommercialPhase::loading)
      return kit::ui::keyed<kit::ui::Center>(Key("commercial-loading"),
                                             make<material::CircularProgressIndicator>());
    if (phase_ == CommercialPhase::failed) {
      // The outcome of this detached refresh reaches the screen through phase_, which goes to
      // loading at once and then to ready or failed.
      return make<kit::ui::Center>(kit::ui::keyed<controls::AppButton>(
          Key("commercial-retry"), offerText(language, "commercialRetry"),
          controls::AppButtonOptions{.onPressed = [this] { kit::spawn(refresh()); }, .icon = "refresh"}));
    }
    WidgetList body;
    // showCommercial rules over both the plans and the programs: with it off, showPlans and
    // showPrograms have no effect and only the module catalog can appear.
    if (o.showCommercial && o.showPlans) body.push_back(plans());
    if (o.showModuleCatalog)
      body.push_back(
          kit::ui::keyed<ModuleCatalogManagementSection>(Key("offer-module-catalog"), o.onOpenModulePricing));
    if (o.showCommercial && o.showPrograms) body.push_back(programs(context, language));
    return controls::spacedColumn(std::move(body), 16);
  }

  bool saving() const { return savingKey_.has_value(); }
  // Rebuilds the section, because plans() and programs() turn their actions off while a key is
  // set. The mounted() check matters when a write ends after the section has left the screen.
  void setSavingKey(std::optional<std::string> key) {
    if (mounted()) setState([&] { savingKey_ = std::move(key); });
  }
  // Joins the session epoch and the acting context revision into one text, such as "4:7". The
  // colon keeps different pairs apart: 1 and 23 give "1:23", 12 and 3 give "12:3". A change in
  // either number makes a noted stamp outdated.
  std::string stamp() {
    return std::to_string(ref().read(sessionAuthEpochProvider)) + ":" +
           std::to_string(ref().read(actingContextCoordinatorProvider)->revision());
  }

  // A new load; fails when it fails.
  kit::Future<void> refresh() {
    const kit::WeakRef<CommercialSectionState> alive = alive_.get();
    kit::Future<bool> loading = startLoad();
    const bool loaded = co_await std::move(loading);
    // startLoad() gives false for a failed load and also for one overtaken by a newer load, and
    // both throw while the section lives. When the section is gone, nobody needs the data and the
    // refresh ends quietly.
    if (!loaded && alive) throw kit::StateError("the commercial configuration did not load");
  }

 private:
  // Copies just the four flags that steer loading, so didUpdateWidget() can compare old and new
  // without looking at the handlers.
  static CommercialSwitches switches(const CommercialConfigurationOptions& o) {
    return {.showCommercial = o.showCommercial,
            .showPlans = o.showPlans,
            .showPrograms = o.showPrograms,
            .showModuleCatalog = o.showModuleCatalog};
  }

  // Starts a load and returns whether its result was taken over. Starting another one does not
  // stop the first; it only makes the first one's result unwanted.
  kit::Future<bool> startLoad() {
    // Set before the empty setState(), so the rebuild it asks for already shows the progress
    // circle.
    phase_ = CommercialPhase::loading;
    if (mounted()) setState([] {});
    // Each load gets its own number. If load 1 is slow and new preset entries start load 2, loads_
    // is 2 when load 1 returns, and finishLoad() throws its result away.
    const std::int64_t load = ++loads_;
    const CommercialConfigurationOptions& o = widget().options;
    // Copied, because the widget and its options can be replaced while the load is running.
    std::optional<std::vector<DurablePresetCatalogEntry>> given;
    if (o.presetEntries) given = *o.presetEntries;
    kit::ProviderContainer* container = &kit::ui::providerContainerOf(context());
    // Captures the provider container and not the state, so the catalog can still be read when the
    // state has gone. The container has to outlive the load.
    PresetEntriesReader reader = [container] {
      return container->read(module_presets::durablePresetCatalogProvider.future());
    };
    return finishLoad(loadCommercialData(switches(o), repository_, std::move(given), std::move(reader)),
                      alive_.get(), load);
  }

  // Static, with only a weak reference: after the wait there may be no state to come back to, so
  // it is looked up again before use.
  static kit::Future<bool> finishLoad(kit::Future<CommercialData> loading,
                                      kit::WeakRef<CommercialSectionState> alive, std::int64_t load) {
    std::optional<CommercialData> data;
    try {
      // Whatever this throws is caught and leaves `data` empty, which becomes the failed phase
      // with its retry button.
      data = co_await std::move(loading);
    } catch (...) {
    }
    CommercialSectionState* state = alive.get();
    // A section gone, one off the screen or a newer load all lead out here without touching phase_
    // or data_, so an old answer can't overwrite a newer one.
    if (!state || !state->mounted() || state->loads_ != load) co_return false;
    // Phase and data change in one step, so the ready phase is never drawn with the data of an
    // earlier load. After a failure the old data stays in place, but build() does not show it.
    state->setState([&] {
      state->phase_ = data ? CommercialPhase::ready : CommercialPhase::failed;
      if (data) state->data_ = std::move(*data);
    });
    // Moving the content out above does not empty the optional, so has_value() still tells whether
    // the load succeeded.
    co_return data.has_value();
  }

  // The current stamp still the noted one, and the section shown.
  bool holds(const std::string& noted) { return mounted() && stamp() == noted; }

  // Builds the options of the preset list from the loaded data. One running write, whatever its
  // key, disables the actions of all plans.
  WidgetPtr plans() {
    const CommercialConfigurationOptions& o = widget().options;
    PresetCommercialPlansOptions plans{
        .plans = data_.plans,
        .presetEntries = data_.presets,
        .enabled = !savingKey_,
        .onAddPlan = [this](const PresetVersionId& version) { openPlan(std::nullopt, version); },
        .onEdit = [this](const CommercialBasePlan& plan) { openPlan(plan, std::nullopt); },
        .onArchive =
            [this](const CommercialBasePlan& plan) {
              // Archiving goes straight to the guarded write without a question, unlike
              // deletePlan(). Repository and plan are captured by value, since the write may run
              // after this handler has returned.
              auto repository = repository_;
              kit::spawn(discard(runCommercialWrite(host_, "plan:" + plan.id.value(), [repository, plan] {
                return repository->archiveBasePlan(plan);
              })));
            },
        .onDelete = [this](const CommercialBasePlan& plan) { kit::spawn(deletePlan(plan)); },
        .planPriceBuilder = o.planPriceBuilder,
        .presetBasePriceBuilder = o.presetBasePriceBuilder};
    // Set only when the section can open prices. The list takes an empty onSetPrice as a sign to
    // leave out the price buttons and the hint and to use the plain add label.
    if (o.onPlanPrice) {
      plans.onSetPrice = [onPlanPrice = o.onPlanPrice](const CommercialBasePlan& plan) {
        // planTile() checks only that a version id exists; an empty one is stopped here, so the
        // price view is not opened without a version.
        if (plan.presetVersionId && !plan.presetVersionId->value().empty())
          onPlanPrice(plan.presetVersionId->value(), plan.id.value());
      };
    }
    return make<PresetCommercialPlans>(std::move(plans));
  }

  // Turns a write's Future<bool> into the Future<void> given to spawn(), for callers that do
  // nothing with the answer.
  static kit::Future<void> discard(kit::Future<bool> run) { co_await std::move(run); }

  // Maps module keys to names for the plan editor, in the language current when it opens.
  std::map<std::string, std::string> moduleNames(const std::string& language) {
    std::map<std::string, std::string> names;
    auto l10n = lookupAppLocalizations(language);
    const auto composition = ref().read(talvarisPlatformCompositionProvider);
    for (const auto& module : composition->moduleRegistry()->modules()) {
      std::string name = resolveModuleDisplayName(*l10n, module->displayNameKey());
      // A name equal to the text key or to the module key means that no real name was found. The
      // general sentence replaces it, so the editor does not show technical keys.
      if (name == module->displayNameKey() || name == module->key().value())
        name = offerText(language, "offerNamedProductUnavailable");
      names[module->key().value()] = std::move(name);
    }
    return names;
  }

  // `plan` none: a new plan on `initialVersion`.
  void openPlan(std::optional<CommercialBasePlan> plan, std::optional<PresetVersionId> initialVersion) {
    kit::spawn(editPlan(std::move(plan), std::move(initialVersion)));
  }

  // Opens the editor and, after a new plan has been stored, leads on to its price. The writing
  // happens in the `save` callback while the dialog is open; the code after the wait only deals
  // with the next step.
  kit::Future<void> editPlan(std::optional<CommercialBasePlan> plan,
                             std::optional<PresetVersionId> initialVersion) {
    // Noted before the dialog opens. If the session or the acting context changes while it is
    // open, `save` answers false without writing and the price view is not opened.
    const std::string noted = stamp();
    const kit::WeakRef<CommercialSectionState> alive = alive_.get();
    const bool isNew = !plan;
    // A new plan has no id yet, so its write key is just "plan:", while an existing plan p1 uses
    // "plan:p1".
    const std::string key = "plan:" + (plan ? plan->id.value() : std::string());
    // Shared, because the save callback fills it while the dialog is open and this coroutine reads
    // it once the dialog has closed.
    auto saved = std::make_shared<std::pair<std::string, std::string>>();  // plan id, preset version id
    auto repository = repository_;
    auto host = host_;
    PlanEditorOptions editor{
        .plan = plan,
        .presets = data_.presets,
        .moduleNames = moduleNames(offerLanguage(context())),
        .initialPresetVersionId = initialVersion,
        .continueToPrice = isNew && static_cast<bool>(widget().options.onPlanPrice),
        .save = [alive, noted, plan, key, repository, host, saved](kit::Json values) -> kit::Future<bool> {
          CommercialSectionState* state = alive.get();
          if (!state || !state->holds(noted)) return kit::Future<bool>::ready(false);
          // A fresh holder for each attempt: storePlan() puts the stored id in it, and
          // afterWrite() passes it on only when the whole write succeeded.
          auto id = std::make_shared<std::string>();
          return afterWrite(runCommercialWrite(host, key,
                                               [repository, plan, values, id]() -> kit::Future<void> {
                                                 return storePlan(repository, plan, values, id);
                                               }),
                            id, values, saved);
        }};
    // A tap beside the dialog does not close it, so typed values are not lost that way. The
    // dialog's own answer is not used; `saved` tells whether a plan was stored.
    kit::Future<std::optional<bool>> editing =
        material::showDialog<bool>(context(), make<PlanEditorDialog>(std::move(editor)),
                                   material::DialogOptions{.barrierDismissible = false});
    co_await std::move(editing);
    CommercialSectionState* state = alive.get();
    // Editing an existing plan ends here, and so does closing without a save, a plan without a
    // preset version, and a section or stamp that has changed.
    if (!isNew || saved->first.empty() || saved->second.empty() || !state || !state->holds(noted)) co_return;
    // The handler is read from the current widget, which may have been replaced while the dialog
    // was open. It takes the version first and the plan second, the reverse of the order in
    // `saved`.
    if (state->widget().options.onPlanPrice) state->widget().options.onPlanPrice(saved->second, saved->first);
  }

  // Creates a plan or saves an existing one, depending on whether `plan` is given, and hands the
  // id back through `id`, since the guarded write itself reports only success. Parameters are
  // taken by value so they live in the coroutine while it waits.
  static kit::Future<void> storePlan(std::shared_ptr<const CommercialConfigurationRepository> repository,
                                     std::optional<CommercialBasePlan> plan, kit::Json values,
                                     std::shared_ptr<std::string> id) {
    kit::Future<CommercialBasePlanId> saving =
        plan ? repository->saveBasePlan(std::move(*plan), std::move(values))
             : repository->createBasePlan(std::move(values));
    const CommercialBasePlanId stored = co_await std::move(saving);
    *id = stored.value();
  }

  // Waits for the write before reading `id`, which is filled only while the write runs. After a
  // refused or failed write `saved` stays as it was.
  static kit::Future<bool> afterWrite(kit::Future<bool> write, std::shared_ptr<std::string> id,
                                      kit::Json values,
                                      std::shared_ptr<std::pair<std::string, std::string>> saved) {
    const bool ok = co_await std::move(write);
    if (ok) {
      saved->first = *id;
      // A missing or null version becomes an empty text, which editPlan() takes as a reason not to
      // go on to the price.
      saved->second =
          values["preset_version_id"].isString() ? std::string(values["preset_version_id"].asString()) : "";
    }
    co_return ok;
  }

  // Asks first, then writes. The plan is a copy, because a reload during the question replaces the
  // list it came from.
  kit::Future<void> deletePlan(CommercialBasePlan plan) {
    const std::string noted = stamp();
    const kit::WeakRef<CommercialSectionState> alive = alive_.get();
    const std::string language = offerLanguage(context());
    kit::Future<std::optional<bool>> asking = shared::dialogs::showAppConfirmDialog(
        context(),
        {.title = offerText(language, "offerDeletePermanently"),
         .message = fillPlaceholder(offerText(language, "offerDeletePlanMessage"), "name", plan.name),
         .confirmLabel = offerText(language, "offerDeletePermanently")});
    const std::optional<bool> confirmed = co_await std::move(asking);
    CommercialSectionState* state = alive.get();
    // Only an explicit yes goes on: a dialog closed without an answer gives an empty value, which
    // differs from true just as false does. The stamp is checked too, so a yes given under an
    // earlier session deletes nothing.
    if (confirmed != true || !state || !state->holds(noted)) co_return;
    auto repository = repository_;
    std::function<kit::Future<void>()> action = [repository, plan] {
      return repository->deleteUnusedBasePlan(plan);
    };
    kit::Future<bool> deleting = runCommercialWrite(host_, "plan:" + plan.id.value(), std::move(action));
    co_await std::move(deleting);
  }

  // Works like editPlan() with its noted stamp, but has no follow-up step. The program as it was
  // when the editor opened goes along with the new values, so the repository gets both.
  kit::Future<void> editProgram(CommercialAccessProgram program) {
    const std::string noted = stamp();
    const kit::WeakRef<CommercialSectionState> alive = alive_.get();
    auto repository = repository_;
    auto host = host_;
    std::function<kit::Future<bool>(ProgramValues)> save = [alive, noted, program, repository,
                                                            host](ProgramValues values) -> kit::Future<bool> {
      // Checked at each press of save and not only at opening, since the dialog can stay open
      // across a change of session.
      CommercialSectionState* state = alive.get();
      if (!state || !state->holds(noted)) return kit::Future<bool>::ready(false);
      return runCommercialWrite(host, "program:" + program.id.value(), [repository, program, values] {
        return repository->updateAccessProgram(values.currency, values.durationMonths, values.price, program,
                                               values.description);
      });
    };
    material::DialogOptions options{.barrierDismissible = false};
    kit::Future<std::optional<bool>> editing = material::showDialog<bool>(
        context(), make<ProgramEditorDialog>(program, std::move(save)), std::move(options));
    co_await std::move(editing);
  }

  WidgetPtr programs(kit::ui::BuildContext& context, const std::string& language) {
    const auto t = [&language](std::string_view key) { return offerText(language, key); };
    // These callbacks refer to the local `t` and `language`, so the texts may be used only within
    // this call, as programSummary() does below. A status other than active or draft is shown as
    // it came.
    const ProgramSummaryTexts texts{.status = [&t](std::string_view status) -> std::string {
                                      if (status == "active") return t("commercialProgramActive");
                                      if (status == "draft") return t("commercialProgramDraft");
                                      return std::string(status);
                                    },
                                    .summary = t("commercialProgramSummary"),
                                    .months = t("commercialMonths"),
                                    .customPeriod = t("customPeriod"),
                                    .fullAccess = t("fullAccess"),
                                    .selectedModules = t("selectedModules"),
                                    .customPrice = t("customPrice"),
                                    .number =
                                        [&language](const kit::Decimal& value) {
                                          return kit::intl::formatDecimalAllDigits(value, language);
                                        }};
    WidgetList lines;
    for (const CommercialAccessProgram& program : data_.programs) {
      // A write on any plan or program switches off the editing and the switches of all programs
      // until it ends.
      const bool enabled = !savingKey_;
      auto repository = repository_;
      // The switch takes its position from the loaded status and not from the tap, so it moves
      // only once a reload brings the new status. Any status other than "active" shows as off.
      lines.push_back(kit::ui::keyed<material::ListTile>(
          Key("commercial-program-" + program.id.value()),
          material::ListTileOptions{
              .title = program.name,
              .subtitle = programSummary(program, data_.availability, texts),
              .trailing = make<kit::ui::Row>(
                  WidgetList{kit::ui::keyed<material::IconButton>(
                                 Key("edit-program-" + program.id.value()), "edit",
                                 material::IconButtonOptions{
                                     .onPressed = enabled ? std::function<void()>([this, program] {
                                       kit::spawn(editProgram(program));
                                     })
                                                          : std::function<void()>(),
                                     .tooltip = t("editProgram")}),
                             kit::ui::keyed<material::Switch>(
                                 Key("program-switch-" + program.id.value()),
                                 material::SwitchOptions{
                                     .value = program.status == "active",
                                     .onChanged = enabled ? std::function<void(bool)>([this, repository,
                                                                                       program](bool on) {
                                       kit::spawn(discard(runCommercialWrite(
                                           host_, "program:" + program.id.value(), [repository, program, on] {
                                             // Switching off writes "draft". The program as listed
                                             // goes along, so the repository also knows the state
                                             // the change started from.
                                             return repository->setAccessProgramStatus(
                                                 program.id, on ? "active" : "draft", program);
                                           })));
                                     })
                                                          : std::function<void(bool)>()})},
                  kit::ui::FlexOptions{.mainAxisSize = kit::ui::MainAxisSize::min}),
              .isThreeLine = true}));
    }
    (void)context;
    return kit::ui::keyed<controls::AppSection>(
        Key("commercial-programs"),
        controls::AppSectionOptions{.title = t("accessPrograms"), .icon = "workspace_premium"},
        controls::spacedColumn(std::move(lines), 4));
  }

  friend class SectionWriteHost;
  std::shared_ptr<const CommercialConfigurationRepository> repository_;
  // Shared with running writes and open editors, which may hold it longer than this state lives.
  std::shared_ptr<SectionWriteHost> host_;
  CommercialPhase phase_ = CommercialPhase::loading;
  // Filled by finishLoad() and drawn only in the ready phase.
  CommercialData data_;
  // The number of the latest load; a result with a lower number is dropped.
  std::int64_t loads_ = 0;
  // Empty while no write runs; otherwise the key of the one running, such as "plan:p1" or
  // "program:x1".
  std::optional<std::string> savingKey_;
  // Source of the weak references given to the host, loads and dialogs; dispose() empties them all
  // at once.
  kit::WeakFactory<CommercialSectionState> alive_{this};
};

bool SectionWriteHost::shown() const {
  // Both tests are needed: the reference may be empty after dispose(), and a living state may be
  // off the screen. The other methods of the host ask this before they touch the state.
  const CommercialSectionState* state = state_.get();
  return state && state->mounted();
}

std::string SectionWriteHost::stamp() const {
  // The empty text matches no noted stamp, because a real one has at least the colon. A section
  // that has gone therefore counts as changed.
  return shown() ? state_.get()->stamp() : std::string();
}

bool SectionWriteHost::saving() const {
  return shown() && state_.get()->saving();
}

void SectionWriteHost::setSavingKey(std::optional<std::string> key) {
  if (shown()) state_.get()->setSavingKey(std::move(key));
}

kit::Future<bool> SectionWriteHost::verify() {
  // Without a section there is no context to ask the second factor in, so the answer is no.
  if (!shown()) return kit::Future<bool>::ready(false);
  CommercialSectionState* state = state_.get();
  const platform_admin::PlatformCommerceStepUp stepUp =
      state->ref().read(platform_admin::platformCommerceStepUpProvider);
  // The provider may hold an empty function; calling that would throw std::bad_function_call, so
  // it counts as a refusal.
  if (!stepUp) return kit::Future<bool>::ready(false);
  return stepUp(state->context());
}

kit::Future<void> SectionWriteHost::refresh() {
  // A section gone has nothing to reload. Completing normally keeps this from looking like a
  // failed reload after a write.
  if (!shown()) return kit::Future<void>::ready();
  return state_.get()->refresh();
}

void SectionWriteHost::showMessage(std::string_view sentence) {
  if (!shown()) return;
  kit::ui::BuildContext& context = state_.get()->context();
  // `sentence` is a text key, looked up here in the language in use when the message appears.
  material::ScaffoldMessenger::of(context).showSnackBar(
      {.content = offerText(offerLanguage(context), sentence)});
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> CommercialConfigurationSection::createState() const {
  return std::make_unique<CommercialSectionState>();
}

WidgetPtr PresetCommercialPlans::build(kit::ui::BuildContext& context) const {
  const std::string language = offerLanguage(context);
  const auto t = [&language](std::string_view key) { return offerText(language, key); };
  const PresetCommercialPlansOptions& o = options;
  // Splits the plans into preset groups with their versions and a history of the rest; the code
  // below only draws that layout.
  const PresetPlansLayout layout = arrangePresetPlans(o.plans, o.presetEntries);
  WidgetList column;
  column.push_back(
      kit::ui::keyed<kit::ui::Text>(Key("commercial-plan-step-up-required"), t("changingCommercialPlans")));
  // Looks at the groups alone, so this note can stand above a filled history card.
  if (layout.groups.empty())
    column.push_back(
        kit::ui::keyed<kit::ui::Text>(Key("preset-commercial-empty"), t("presetCommercialEmpty")));
  if (o.onSetPrice) column.push_back(make<kit::ui::Text>(t("pricePlanVariantHint")));
  for (const PresetPlanGroup& group : layout.groups) {
    WidgetList versions;
    for (const PresetPlanVersion& version : group.versions) {
      const std::string versionId = version.entry.versionId.value();
      versions.push_back(make<kit::ui::Text>(
          t("version") + " " + std::to_string(version.entry.definition.versionNumber),
          kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}));
      // The preset's own price comes once per version, above its plans, while planPriceBuilder
      // adds a price inside each plan's card.
      if (o.presetBasePriceBuilder) versions.push_back(o.presetBasePriceBuilder(version.entry));
      WidgetList plans;
      for (const CommercialBasePlan& plan : version.plans) plans.push_back(planTile(language, o, plan));
      // Goes by the layout's anyPlan flag and not by the list just drawn, so arrangePresetPlans()
      // decides when a version counts as having no plans.
      if (!version.anyPlan)
        plans.push_back(
            kit::ui::keyed<kit::ui::Text>(Key("preset-plans-empty-" + versionId), t("presetPlansEmpty")));
      // A version that can't be offered gets no add button, but the plans it already has are still
      // listed with their actions.
      if (version.offerable) {
        // Copied for the button's callback, because `version` belongs to the local layout, which
        // is gone once build() returns.
        const PresetVersionId id = version.entry.versionId;
        plans.push_back(make<kit::ui::Align>(
            kit::ui::keyed<material::FilledButton>(
                Key("add-plan-to-" + versionId), o.onSetPrice ? t("priceAddPlanVariant") : t("addPlan"),
                material::ButtonOptions{.onPressed = o.enabled && o.onAddPlan
                                                         ? std::function<void()>([o, id] { o.onAddPlan(id); })
                                                         : std::function<void()>(),
                                        .icon = make<kit::ui::Icon>("add")}),
            kit::ui::Alignment::centerLeft()));
      }
      // The plan cards and the add button go together into the hosted tile; the two other tiles of
      // the version stay without plans.
      versions.push_back(
          infrastructureOptions(language, versionId, controls::spacedColumn(std::move(plans), 8)));
    }
    column.push_back(make<material::Card>(kit::ui::keyed<material::ExpansionTile>(
        Key("commercial-preset-" + group.presetId.value()), group.displayName,
        WidgetList{make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12),
                                          controls::spacedColumn(std::move(versions), 10))},
        material::ExpansionTileOptions{.subtitle = t("presetCommercialExpand")})));
  }
  // The history card is left out altogether when it would be empty.
  if (!layout.history.empty()) {
    WidgetList history;
    for (const CommercialBasePlan& plan : layout.history) history.push_back(historyTile(language, o, plan));
    column.push_back(make<material::Card>(kit::ui::keyed<material::ExpansionTile>(
        Key("commercial-unattached-plans"), t("offerLegacyPlanHistory"), std::move(history),
        material::ExpansionTileOptions{.subtitle = t("offerLegacyPlanHistoryHint"),
                                       .leading = make<kit::ui::Icon>("history")})));
  }
  return make<controls::AppSection>(
      controls::AppSectionOptions{
          .title = t("presetCommercialTitle"), .subtitle = t("presetCommercialHint"), .icon = "dashboard"},
      controls::spacedColumn(std::move(column), 12));
}

}  // namespace talvaris::platform_offer
