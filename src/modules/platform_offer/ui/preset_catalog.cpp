// The preset catalogue of the offer tab.
#include "src/modules/platform_offer/ui/preset_catalog.h"

#include <algorithm>
#include <map>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/number_format.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/platform_surface_selection.h"
#include "src/core/text_table.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/logic/service_company_controller.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/modules/platform_offer/data/offer_price_catalog_source.h"
#include "src/modules/platform_offer/logic/preset_actions.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/modules/platform_offer/ui/commercial_configuration_section.h"
#include "src/modules/platform_offer/ui/module_preset_editor_page.h"
#include "src/modules/platform_offer/ui/offer_pricing_slot.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/workspace/workspace_route_page.h"

namespace talvaris::platform_offer {
namespace {

using namespace kit::ui::widget_names;
using module_presets::DurablePresetCatalogEntry;
using module_presets::PresetCatalogCategory;
namespace controls = shared::controls;

// Shows the preset catalogue in one of two modes, as compositions with their action menus or as
// plans with price areas, and supplies the dialogs and the editor that the actions need.
// PresetCatalogState redraws from the providers it watches and owns the busy flag and the phase of
// the price read. Actions talk to a CatalogHost, which reaches the state through a weak reference
// and gives neutral answers once the catalogue is gone. Reloading goes through the provider
// container, so the fresh catalogue comes back to build() as a watched value. Price reads are
// numbered, and one that was overtaken is dropped.
class PresetCatalogState;

// The catalogue's side of an action; it outlives the catalogue and then answers as a catalogue gone.
class CatalogHost final : public PresetActionHost {
 public:
  // The container is held as a plain pointer and not owned, so it has to outlive the host.
  // refresh() and findVersion() use it alone and need no living catalogue.
  CatalogHost(kit::WeakRef<PresetCatalogState> state, kit::ProviderContainer* container)
      : state_(std::move(state)), container_(container) {}
  bool shown() const override;
  kit::Future<std::optional<PresetCatalogVisibility>> chooseVisibility(
      const DurablePresetCatalogEntry& entry) override;
  kit::Future<bool> confirmDeletion(const DurablePresetCatalogEntry& entry) override;
  kit::Future<bool> refresh() override;
  std::optional<DurablePresetCatalogEntry> findVersion(const PresetVersionId& versionId) override;
  kit::Future<void> openEditor(std::optional<DurablePresetCatalogEntry> entry) override;
  void setBusy(bool busy) override;
  bool busy() const override;
  void showMessage(std::string_view key) override;

 private:
  // May turn null between two uses, above all across a co_await. Test shown() before each access
  // instead of keeping the pointer.
  kit::WeakRef<PresetCatalogState> state_;
  kit::ProviderContainer* container_;
};

// Reloads the catalogue and reports a failed read as false instead of throwing, so callers can
// await it without a try block.
kit::Future<bool> refreshPresetCatalog(kit::ProviderContainer* container) {
  // Must come before the read, which would otherwise be answered from the value already held.
  container->invalidate(module_presets::durablePresetCatalogProvider);
  kit::Future<std::vector<DurablePresetCatalogEntry>> reading =
      container->read(module_presets::durablePresetCatalogProvider.future());
  try {
    // The entries are dropped on purpose: the wait is for completion, and widgets watching the
    // provider receive the list from there.
    co_await std::move(reading);
  } catch (...) {
    co_return false;
  }
  co_return true;
}

class PresetCatalogState final : public kit::ui::ConsumerState<PresetCatalog> {
 public:
  void initState() override {
    // One host serves the state for its whole life. It is shared because running actions hold it
    // as well.
    host_ = std::make_shared<CatalogHost>(alive_.get(), &kit::ui::providerContainerOf(context()));
  }
  // From here on weak references to this state give null, which makes shown() false and lets a
  // pending price read end without touching the state.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PresetCatalogOptions& options = widget().options;
    const std::string language = offerLanguage(context);
    const auto t = [&language](std::string_view key) { return offerText(language, key); };
    const auto composition = ref().watch(talvarisPlatformCompositionProvider);
    const platform_admin::ServiceCompanyRegister& register_ =
        ref().watch(platform_admin::serviceCompanyControllerProvider);
    const platform_admin::ServiceCompanyLoadPhase phase =
        ref().watch(platform_admin::serviceCompanyLoadPhaseProvider);
    const auto& catalogue = ref().watch(module_presets::durablePresetCatalogProvider);
    // Has to run before list(), which copies pricesPhase_: in the first build and after a change
    // of context the price areas then show loading at once.
    if (options.pricing) followPrices();

    WidgetList body;
    const platform_admin::PlatformAdminTexts adminTexts(language);
    // The register's phase adds a notice above the catalogue but does not hold the list back,
    // since the register contributes nothing but organization names to it.
    if (phase == platform_admin::ServiceCompanyLoadPhase::loading) {
      body.push_back(kit::ui::keyed<kit::ui::Text>(Key("preset-register-loading"),
                                                   std::string(adminTexts.text("adminOrgRegistryLoading"))));
    } else if (phase == platform_admin::ServiceCompanyLoadPhase::failure) {
      kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
      body.push_back(make<kit::ui::Text>(std::string(adminTexts.text("adminOrgRegistryReadFailed"))));
      body.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              Key("preset-register-reload"), std::string(adminTexts.text("registerRefresh")),
              material::ButtonOptions{
                  .onPressed =
                      [container] {
                        // Goes through the captured container, so the reload does not depend on
                        // this state object.
                        kit::spawn(
                            container->read(platform_admin::serviceCompanyControllerProvider.notifier())
                                ->loadCompanies());
                      },
                  .icon = make<kit::ui::Icon>("refresh")}),
          kit::ui::Alignment::centerLeft()));
    }
    if (!options.pricing) {
      body.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::FilledButton>(
              Key("preset-add"), t("offerPresetAdd"),
              material::ButtonOptions{
                  .onPressed = busy_ ? std::function<void()>() : std::function<void()>([this] {
                    kit::spawn(host_->openEditor(std::nullopt));
                  }),
                  .icon = make<kit::ui::Icon>("add")}),
          kit::ui::Alignment::centerLeft()));
    }
    // An error counts once no read is under way, and it then replaces the list even if an older
    // value is still held. During a retry the code falls through: to the spinner when there is no
    // value, or to the previous list when there is one.
    if (catalogue.hasError() && !catalogue.isLoading()) {
      body.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              Key("preset-read-failed"), t("offerPresetReadFailed"),
              material::ButtonOptions{.onPressed = [host = host_] { kit::spawn(host->refresh()); },
                                      .icon = make<kit::ui::Icon>("refresh")}),
          kit::ui::Alignment::centerLeft()));
    } else if (!catalogue.hasValue()) {
      body.push_back(kit::ui::keyed<kit::ui::Center>(Key("preset-catalog-loading"),
                                                     make<material::CircularProgressIndicator>()));
    } else {
      body.push_back(list(language, *composition, register_, catalogue.requireValue()));
    }

    // Pricing mode decides the title first, whatever the category. The category matters in
    // composition mode.
    controls::AppSectionOptions section{
        .title = options.pricing                                         ? t("offerCategoryPresets")
                 : options.category == PresetCatalogCategory::individual ? t("offerConfigurationIndividual")
                                                                         : t("offerPresetsTitle"),
        .subtitle = options.pricing ? t("offerPresetPricingHint") : t("offerCompositionOnlyHint")};
    if (options.pricing) {
      // Reads the prices again and leaves the catalogue of presets as it is.
      section.actions.push_back(kit::ui::keyed<material::IconButton>(
          Key("preset-prices-refresh"), "refresh",
          material::IconButtonOptions{.onPressed = [this] { setState([&] { startPrices(); }); },
                                      .tooltip = t("retry")}));
    }
    return make<controls::AppSection>(std::move(section), controls::spacedColumn(std::move(body), 12));
  }

  bool busy() const { return busy_; }
  void setBusy(bool busy) {
    // Ignored after unmounting, so an action that ends late can clear the flag without a check of
    // its own.
    if (mounted()) setState([&] { busy_ = busy; });
  }

 private:
  friend class CatalogHost;

  // Pricing mode: the price catalogue is read at the start and again for a new session or acting context.
  void followPrices() {
    // The value is not needed. Watching it causes a build when the selection changes, and that
    // build compares the acting context's revision, which is read below without being watched.
    ref().watch(platformSurfaceSelectionProvider);
    // Session epoch and context revision form one key: going from "3:7" to "3:8" starts a new
    // read. The colon keeps 1 and 23 apart from 12 and 3. As the stored key starts empty and this
    // one contains a colon, the first build always reads.
    const std::string context = std::to_string(ref().watch(sessionAuthEpochProvider)) + ":" +
                                std::to_string(ref().read(actingContextCoordinatorProvider)->revision());
    if (pricesContext_ != context) {
      // Stored before the read starts. The rebuild that a finished read causes then finds the same
      // key and does not start another.
      pricesContext_ = context;
      startPrices();
    }
  }

  // Starts a read and makes an earlier one outdated without cancelling it. It sets the phase
  // directly, so a caller outside build() wraps it in setState, as the refresh button does.
  void startPrices() {
    pricesPhase_ = PresetPricesPhase::loading;
    // Each read remembers its number. If read 1 is pending when a refresh starts read 2, read 1
    // later finds pricesRead_ at 2 and is dropped, so a slow old answer cannot overwrite the newer
    // phase.
    const std::int64_t read = ++pricesRead_;
    ToolCommerceAdministrationLoader loader;
    // A loader that cannot be read stays empty here. The callback passed to readOrganizationPrices
    // turns that into a StateError when it is called.
    try {
      loader = ref().read(toolCommerceAdministrationLoaderProvider);
    } catch (...) {
    }
    // The lambda captures nothing and takes what it needs as parameters. Parameters are copied
    // into the coroutine's frame, while captures would live in a temporary lambda that is gone
    // once this statement ends.
    kit::spawn([](kit::Future<kit::Json> prices, kit::WeakRef<PresetCatalogState> alive,
                  std::int64_t read) -> kit::Future<void> {
      bool ok = true;
      try {
        // The prices themselves are discarded; what counts here is whether the read succeeded.
        co_await std::move(prices);
      } catch (...) {
        ok = false;
      }
      // Fetched after the wait, since the state may have gone in the meantime. The result is
      // dropped if the state is gone, is unmounted or has started a newer read.
      PresetCatalogState* state = alive.get();
      if (!state || !state->mounted() || state->pricesRead_ != read) co_return;
      state->setState(
          [&] { state->pricesPhase_ = ok ? PresetPricesPhase::ready : PresetPricesPhase::failed; });
    }(readOrganizationPrices([loader] {
                 if (!loader)
                   throw kit::StateError(
                       "ToolCommerceAdministrationLoader requires a product composition override.");
                 return loader();
               }),
                                     alive_.get(), read));
  }

  // Builds the loaded catalogue's body. Pricing mode returns early with the plans; otherwise there
  // is one card per entry of the chosen category, followed by the compiled presets for the ready
  // category.
  WidgetPtr list(const std::string& language, const PlatformComposition& composition,
                 const platform_admin::ServiceCompanyRegister& register_,
                 const std::vector<DurablePresetCatalogEntry>& entries) {
    const auto t = [&language](std::string_view key) { return offerText(language, key); };
    const PresetCatalogOptions& options = widget().options;
    std::vector<DurablePresetCatalogEntry> shown;
    for (const DurablePresetCatalogEntry& entry : entries)
      if (entry.definition.category == options.category) shown.push_back(entry);
    // Pricing hands on the full `entries` rather than the filtered list. They are copied into a
    // shared constant list, because `entries` refers to the provider's value and the plans section
    // keeps using the list after this call.
    if (options.pricing) {
      // The plans of these presets, each with its price area, are the commercial configuration's.
      if (!pricedEntries_ || !sameEntries(*pricedEntries_, entries))
        pricedEntries_ = std::make_shared<const std::vector<DurablePresetCatalogEntry>>(entries);
      // Copied, like the language, into the builder below, which may run after this function has
      // returned. A new phase reaches the plans through the rebuild that setState triggers.
      const PresetPricesPhase phase = pricesPhase_;
      return kit::ui::keyed<CommercialConfigurationSection>(
          Key("preset-price-plans"),
          CommercialConfigurationOptions{.showCommercial = true,
                                         .showPlans = true,
                                         .onPlanPrice = options.onPlanPrice,
                                         .presetEntries = pricedEntries_,
                                         .presetBasePriceBuilder =
                                             [this, language](const DurablePresetCatalogEntry& entry) {
                                               // The preset version's module-set price, edited where it is
                                               // shown.
                                               const std::string versionId = entry.versionId.value();
                                               return offerPricingSurface(
                                                   ref(),
                                                   {.surface = "presetBasePrice",
                                                    .title = entry.definition.displayName,
                                                    .presetVersionId = versionId},
                                                   Key("preset-base-price-" + versionId),
                                                   offerText(language, "presetBasePriceTitle"));
                                             },
                                         .planPriceBuilder =
                                             [language, phase](const CommercialBasePlan& plan) {
                                               return presetPlanPriceArea(language, phase, plan.id.value());
                                             }});
    }
    WidgetList rows;
    // An empty category adds a notice but does not end the list, as compiled presets may still
    // follow.
    if (shown.empty())
      rows.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("preset-composition-empty"), t("offerCompositionEmpty")));
    // Maps organization id to name once for all cards. If an id occurred twice, the later
    // company's name would win.
    std::map<std::string, std::string> names;
    for (const ServiceCompany& company : register_.companies) names[company.id.value()] = company.name;
    auto l10n = lookupAppLocalizations(language);
    for (const DurablePresetCatalogEntry& entry : shown) {
      // Version 3 gives the version label followed by " 3". An archived preset stays in the list
      // and is marked by an added " · " and the archive label.
      std::string subtitle = t("version") + " " + std::to_string(entry.definition.versionNumber);
      if (entry.presetArchivedAt) subtitle += " · " + t("offerPresetArchived");
      rows.push_back(make<material::Card>(kit::ui::keyed<material::ExpansionTile>(
          Key("preset-composition-" + entry.versionId.value()), entry.definition.displayName,
          WidgetList{configuration(language, *composition.moduleRegistry(), names, entry)},
          material::ExpansionTileOptions{.subtitle = std::move(subtitle)})));
    }
    if (options.category == PresetCatalogCategory::ready) {
      // Compares with all entries, not the filtered ones, so a stored preset of another category
      // is taken into account when the fallbacks are chosen.
      const std::vector<ModulePreset> fallbacks =
          module_presets::compiledPresetFallbacks(composition.modulePresetRegistry()->presets(), entries);
      if (!fallbacks.empty()) {
        WidgetList compiled;
        for (const ModulePreset& preset : fallbacks) {
          // A plain tile without a menu, as these presets come from the composition's registry and
          // have no stored version to act on. Four module keys put a formatted 4 into the count
          // placeholder.
          compiled.push_back(kit::ui::keyed<material::ListTile>(
              Key("preset-compiled-" + preset.key.value()),
              material::ListTileOptions{
                  .title = resolveModuleDisplayName(*l10n, preset.displayNameKey),
                  .subtitle = fillPlaceholder(t("offerPresetReadOnlyCount"), "count",
                                              formatCount(language, preset.moduleKeys.size()))}));
        }
        rows.push_back(kit::ui::keyed<material::ExpansionTile>(
            Key("preset-compiled"), t("offerPresetCompiled"), std::move(compiled)));
      }
    }
    return controls::spacedColumn(std::move(rows), 8);
  }

  static std::string formatCount(const std::string& language, std::size_t count);
  // The same versions at the same revisions, in the same order.
  static bool sameEntries(const std::vector<DurablePresetCatalogEntry>& a,
                          const std::vector<DurablePresetCatalogEntry>& b) {
    // Passing both ends makes lists of different length unequal without reading past the shorter
    // one. A version whose revision goes from 2 to 3 counts as a change, but altered content under
    // unchanged revisions would go unnoticed and the plans would keep the old copy.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
      return x.versionId == y.versionId && x.versionRevision == y.versionRevision &&
             x.presetRevision == y.presetRevision;
    });
  }

  // Fills an opened card: description, labels, module names, targets where they apply, and the
  // action menu. The keys carry the version id, so several versions of one preset can be open side
  // by side.
  WidgetPtr configuration(const std::string& language, const ModuleRegistry& registry,
                          const std::map<std::string, std::string>& names,
                          const DurablePresetCatalogEntry& entry) {
    const auto t = [&language](std::string_view key) { return offerText(language, key); };
    const module_presets::PresetCatalogDefinition& recipe = entry.definition;
    WidgetList lines;
    // Blank descriptions are skipped, but the text is shown untrimmed when it has content.
    if (recipe.description && !kit::text::trim(*recipe.description).empty())
      lines.push_back(make<kit::ui::Text>(*recipe.description));
    lines.push_back(kit::ui::keyed<kit::ui::Text>(Key("preset-labels-" + entry.versionId.value()),
                                                  t(categoryLabelKey(recipe.category)) + " · " +
                                                      t(lifecycleLabelKey(recipe.lifecycle)) + " · " +
                                                      t(visibilityLabelKey(recipe.visibility))));
    auto l10n = lookupAppLocalizations(language);
    lines.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("preset-modules-" + entry.versionId.value()),
        presetModuleNames(
            recipe.moduleKeys, registry,
            [&](const std::string& key) { return resolveModuleDisplayName(*l10n, key); },
            t("offerNamedProductUnavailable"))));
    // Targets have a meaning for this visibility alone. For the others the line is left out, even
    // if ids are stored.
    if (recipe.visibility == PresetCatalogVisibility::selectedOrganizations) {
      lines.push_back(make<kit::ui::Text>(t("offerPresetTargets") + ": " +
                                          targetOrganizationLabels(recipe.targetOrganizationIds, names,
                                                                   t("adminOrgTargetUnavailableLabel"))));
    }
    // The menu starts without items and stays that way while an action runs or when the entry has
    // no actions. The button itself is still drawn.
    material::PopupMenuOptions<int> menu{.tooltip = t("offerPresetVersion")};
    if (!busy_ && hasPresetActions(entry)) {
      // An item carries the action's enum value, not its position in the menu, and the cast in
      // onSelected turns it back. Reordering the menu is therefore harmless.
      for (PresetAction action : presetActionMenu(entry))
        menu.items.push_back({static_cast<int>(action), t(presetActionTextKey(action))});
      // Captures the entry by value, because the parameter refers to a list that may be replaced
      // while the menu is open. The action thus starts from the revisions the operator saw. The
      // repository is read at the moment of choosing, not during the build.
      menu.onSelected = [this, entry](const int& chosen) {
        kit::spawn(runPresetAction(host_, ref().read(module_presets::durablePresetCatalogRepositoryProvider),
                                   entry, static_cast<PresetAction>(chosen)));
      };
    }
    lines.push_back(
        make<kit::ui::Align>(kit::ui::keyed<material::PopupMenuButton<int>>(
                                 Key("preset-actions-" + entry.versionId.value()), std::move(menu)),
                             kit::ui::Alignment::centerRight()));
    return make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), controls::spacedColumn(std::move(lines), 6));
  }

  std::shared_ptr<CatalogHost> host_;
  // The entries handed to the plans: the same list object until the catalogue changes.
  std::shared_ptr<const std::vector<DurablePresetCatalogEntry>> pricedEntries_;
  // Set by running actions through the host; it disables the add button and empties the menus of
  // all cards, not just the one acted on.
  bool busy_ = false;
  // Key of the session and acting context that the latest automatic read was started for; empty
  // until the first build in pricing mode.
  std::string pricesContext_;
  std::int64_t pricesRead_ = 0;
  PresetPricesPhase pricesPhase_ = PresetPricesPhase::loading;
  // Declared last and therefore destroyed first, so weak references are cut before the other
  // members go.
  kit::WeakFactory<PresetCatalogState> alive_{this};
};

std::string PresetCatalogState::formatCount(const std::string& language, std::size_t count) {
  return kit::intl::formatInteger(static_cast<std::int64_t>(count), language);
}

bool CatalogHost::shown() const {
  // Existing is not enough: a state object can still be there after its widget has been taken off
  // the screen.
  const PresetCatalogState* state = state_.get();
  return state && state->mounted();
}

bool CatalogHost::busy() const {
  // A catalogue that is gone counts as not busy, and the short circuit keeps the null pointer from
  // being used.
  return shown() && state_.get()->busy();
}

void CatalogHost::setBusy(bool busy) {
  if (shown()) state_.get()->setBusy(busy);
}

void CatalogHost::showMessage(std::string_view key) {
  // Without a catalogue there is no context to show a snack bar in, so the message is dropped.
  // Otherwise its language is looked up now, not when the action began.
  if (!shown()) return;
  kit::ui::BuildContext& context = state_.get()->context();
  material::ScaffoldMessenger::of(context).showSnackBar({.content = offerText(offerLanguage(context), key)});
}

kit::Future<bool> CatalogHost::refresh() {
  // Needs no shown() test: the reload also serves other watchers of the provider, even after this
  // catalogue has closed.
  return refreshPresetCatalog(container_);
}

// Looks in the catalogue as it is held now and starts no reload, so await refresh() first when the
// current revisions matter. A catalogue without a value and a missing version both give an empty
// result, which the caller cannot tell apart.
std::optional<DurablePresetCatalogEntry> CatalogHost::findVersion(const PresetVersionId& versionId) {
  const auto& catalogue = container_->read(module_presets::durablePresetCatalogProvider);
  if (!catalogue.hasValue()) return std::nullopt;
  for (const DurablePresetCatalogEntry& entry : catalogue.requireValue())
    if (entry.versionId == versionId) return entry;
  return std::nullopt;
}

kit::Future<std::optional<PresetCatalogVisibility>> CatalogHost::chooseVisibility(
    const DurablePresetCatalogEntry& entry) {
  if (!shown()) co_return std::nullopt;
  kit::ui::BuildContext& context = state_.get()->context();
  const std::string language = offerLanguage(context);
  WidgetList choices;
  // One button per visibility allowed for this entry. Pressing it closes the dialog with the enum
  // value as an int, which is cast back at the end.
  for (PresetCatalogVisibility visibility : publishVisibilityChoices(entry)) {
    const std::string code = module_presets::presetCatalogCode(visibility);
    choices.push_back(kit::ui::keyed<material::TextButton>(
        Key("preset-publish-" + code), offerText(language, visibilityLabelKey(visibility)),
        material::ButtonOptions{.onPressed = [ctx = &context, visibility] {
          material::Navigator::of(*ctx).pop(static_cast<int>(visibility));
        }}));
  }
  kit::Future<std::optional<int>> choosing =
      material::showDialog<int>(context, make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
                                             .title = offerText(language, "offerPresetPublishVisibility"),
                                             .content = controls::spacedColumn(std::move(choices), 4)}));
  const std::optional<int> chosen = co_await std::move(choosing);
  // Closing the dialog without a choice gives the same empty answer as a catalogue that is gone;
  // for the caller both mean not to publish.
  if (!chosen) co_return std::nullopt;
  co_return static_cast<PresetCatalogVisibility>(*chosen);
}

// Answers true after three gates in order: the operator confirms, the same operator is still
// current, and the step-up succeeds. Each wait is followed by a fresh check, since the session or
// the catalogue may have changed meanwhile.
kit::Future<bool> CatalogHost::confirmDeletion(const DurablePresetCatalogEntry& entry) {
  if (!shown()) co_return false;
  PresetCatalogState* state = state_.get();
  kit::ui::BuildContext& context = state->context();
  const std::string language = offerLanguage(context);
  // Taken before the dialog opens, so that a change of operator while it is open is noticed
  // afterwards.
  const std::optional<platform_admin::OperatorCapture> opened = platform_admin::captureOperator(state->ref());
  if (!opened) co_return false;
  const std::string message = fillPlaceholder(
      fillPlaceholder(offerText(language, "offerDeletePresetMessage"), "name", entry.definition.displayName),
      "version", std::to_string(entry.definition.versionNumber));
  kit::Future<std::optional<bool>> asking = material::showDialog<bool>(
      context, make<shared::dialogs::AppConfirmDialog>(shared::dialogs::AppConfirmDialogOptions{
                   .title = offerText(language, "offerDeletePermanently"),
                   .message = message,
                   .confirmLabel = offerText(language, "offerDeletePermanently")}));
  const std::optional<bool> confirmed = co_await std::move(asking);
  // shown() has to come first, as it guards the state_.get() behind it. The lambda fetches the
  // state anew on each call instead of using the pointer from before the wait.
  const auto current = [&] { return shown() && opened->isCurrent(state_.get()->ref()); };
  // A dismissed dialog gives an empty optional, which differs from true and so refuses just like
  // an explicit no.
  if (confirmed != true || !current()) co_return false;
  const platform_admin::PlatformCommerceStepUp stepUp =
      state_.get()->ref().read(platform_admin::platformCommerceStepUpProvider);
  // Without a step-up function the deletion is refused rather than let through on the confirmation
  // alone.
  if (!stepUp) co_return false;
  kit::Future<bool> verifying = stepUp(state_.get()->context());
  const bool verified = co_await std::move(verifying);
  // The step-up may take a while, so the operator is compared once more. A successful check does
  // not count if the operator changed during it.
  co_return verified&& current();
}

// An empty entry opens the editor for a new preset in the catalogue's category; otherwise it opens
// with the given entry.
kit::Future<void> CatalogHost::openEditor(std::optional<DurablePresetCatalogEntry> entry) {
  if (!shown()) co_return;
  PresetCatalogState* state = state_.get();
  // Copied now, because the page builder runs later and should not reach back into the state.
  const PresetCatalogCategory category = state->widget().options.category;
  kit::Future<std::optional<bool>> editing =
      material::Navigator::of(state->context())
          .push<bool>(material::pageRoute([entry, category](kit::ui::BuildContext&) -> WidgetPtr {
            return make<ModulePresetEditorPage>(entry, category, OrderedKeySet<ModuleKey>{});
          }));
  const std::optional<bool> saved = co_await std::move(editing);
  // Leaving the editor without a saved result skips the reload. The outcome of refresh() needs no
  // handling here: a failed read appears in build() as the catalogue's error with its retry
  // button.
  if (saved == true && shown()) co_await refresh();
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> PresetCatalog::createState() const {
  return std::make_unique<PresetCatalogState>();
}

WidgetPtr presetPlanPriceArea(kit::ui::BuildContext& context, PresetPricesPhase phase,
                              const std::string& basePlanId) {
  // For callers that have a context. The builder in list() holds just a language, which is why the
  // work is done in the other overload.
  return presetPlanPriceArea(offerLanguage(context), phase, basePlanId);
}

WidgetPtr presetPlanPriceArea(const std::string& language, PresetPricesPhase phase,
                              const std::string& basePlanId) {
  // Keeps the keys of several plans apart: plan "p1" gives "preset-plan-price-ready-p1", while an
  // empty id gives "preset-plan-price-ready" without a trailing dash.
  const std::string suffix = basePlanId.empty() ? std::string() : "-" + basePlanId;
  switch (phase) {
    case PresetPricesPhase::loading:
      return kit::ui::keyed<material::LinearProgressIndicator>(Key("preset-plan-price-loading" + suffix));
    case PresetPricesPhase::failed:
      return kit::ui::keyed<kit::ui::Text>(Key("preset-plan-price-failed" + suffix),
                                           offerText(language, "commerceLoadFailure"));
    case PresetPricesPhase::ready:
      break;
  }
  // A ready read shows an empty box of size zero. It takes no room, but its key still tells this
  // phase from the other two.
  return kit::ui::keyed<kit::ui::SizedBox>(Key("preset-plan-price-ready" + suffix), 0, 0);
}

}  // namespace talvaris::platform_offer
