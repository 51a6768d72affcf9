// The module catalogue management section and its view.
#include "src/modules/platform_offer/ui/module_catalog_management_section.h"

#include <limits>
#include <variant>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/number_format.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/lazy_list.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/commerce/platform_module_catalog_write_policy.h"
#include "src/core/backend_client_provider.h"
#include "src/core/text_table.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/logic/service_company_controller.h"
#include "src/modules/platform_offer/logic/module_catalog_view.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/modules/platform_offer/ui/module_preset_editor_page.h"
#include "src/modules/platform_offer/ui/platform_module_catalog_item_dialog.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/workspace/workspace_route_page.h"

namespace talvaris::platform_offer {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// A transient message whose text is looked up when it shows.
void catalogMessage(kit::ui::BuildContext& context, std::string_view key) {
  material::ScaffoldMessenger::of(context).showSnackBar(
      {.content = offerTextOrKey(offerLanguage(context), key)});
}

// Gives the loading, failed and ready states the same titled section, so only the body changes
// while a load runs.
WidgetPtr catalogFrame(const std::string& language, WidgetPtr body) {
  return make<controls::AppSection>(
      controls::AppSectionOptions{.title = offerText(language, "moduleCatalogDistribution"),
                                  .subtitle = offerText(language, "panelManagesCatalogDistribution"),
                                  .icon = "extension"},
      std::move(body));
}

// The organizations the section offers as targets: the register's active ones while it shows the current
// organizations, loaded.
std::vector<ServiceCompany> offeredOrganizations(const platform_admin::ServiceCompanyRegister& register_) {
  // Keeps the register's own order, which matters because sameOrganizations compares position by
  // position.
  std::vector<ServiceCompany> active;
  // An unfinished or failed register gives an empty list, just as one without active companies
  // does. While the archived companies are shown the list is empty too, so archived ones never
  // become targets.
  if (register_.phase != platform_admin::ServiceCompanyLoadPhase::ready || register_.showingArchived)
    return active;
  for (const ServiceCompany& company : register_.companies)
    if (company.status == ServiceCompanyStatus::active) active.push_back(company);
  return active;
}

// Tells build whether the catalogue must be read again. Order counts: [A, B] against [B, A]
// differs at index 0 and causes a reload. Changes in other company fields are ignored, because
// only id, name and status are compared.
bool sameOrganizations(const std::vector<ServiceCompany>& a, const std::vector<ServiceCompany>& b) {
  // The size test comes first because the loop indexes both vectors by the length of a; a shorter
  // b would be read past its end.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].status != b[i].status) return false;
  return true;
}

// Every load begins at loading and ends at ready or failed, unless a newer load or the end of the
// widget makes its answer irrelevant.
enum class LoadPhase { loading, failed, ready };

}  // namespace

// Builds the repository with a write policy taken from the current module and preset registries.
// The providers are read, not watched, so a repository already handed out does not follow later
// changes to them.
std::shared_ptr<const CommercialConfigurationRepository> operatorCommercialRepository(
    kit::ui::WidgetRef& ref) {
  const auto composition = ref.read(talvarisPlatformCompositionProvider);
  return std::make_shared<const CommercialConfigurationRepository>(
      ref.read(backendClientProvider), nullptr,
      std::make_shared<const PlatformModuleCatalogWritePolicy>(composition->moduleRegistry(),
                                                               composition->modulePresetRegistry()));
}

namespace {

// Owns the loaded catalogue and every write to it, while ModuleCatalogManagementView gets a
// snapshot and callbacks. Edits and archiving run as coroutines that may outlive the widget, so
// each one checks alive_ and mounted() after an await before it touches this state.
class SectionState final : public kit::ui::ConsumerState<ModuleCatalogManagementSection> {
 public:
  // The repository is made once and kept for the life of this state; saves and loads share it.
  void initState() override { repository_ = operatorCommercialRepository(ref()); }
  // Invalidating here is what lets a coroutine still waiting on a read, a save or a dialog notice
  // that this object is gone.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language = offerLanguage(context);
    // Watching the register makes build run again when the companies load, change or switch to the
    // archived ones, and the comparison below then decides whether that calls for a new read.
    std::vector<ServiceCompany> organizations =
        offeredOrganizations(ref().watch(platform_admin::serviceCompanyControllerProvider));
    // started_ forces the first load. Without it, a register that is still loading gives an empty
    // list equal to the empty organizations_, and nothing would be read. If the register then
    // delivers two active companies, the lists differ and a second load starts.
    if (!started_ || !sameOrganizations(organizations, organizations_)) {
      // The new list must be stored before startLoad, which passes organizations_ to the read. It
      // is also what the next build compares with, so leaving it unset would start a load on every
      // build.
      organizations_ = std::move(organizations);
      started_ = true;
      // startLoad is an ordinary function that sets phase_ before it returns, so the phase tests
      // below already see loading and this same build shows the spinner.
      startLoad();
    }
    const auto& presets = ref().watch(module_presets::durablePresetCatalogProvider);
    if (phase_ == LoadPhase::loading)
      return catalogFrame(language,
                          kit::ui::keyed<kit::ui::Center>(Key("module-catalog-loading"),
                                                          make<material::CircularProgressIndicator>()));
    // The snapshot test also protects the dereferences further down: past this point snapshot_ is
    // not null.
    if (phase_ == LoadPhase::failed || !snapshot_) {
      return catalogFrame(
          language, make<kit::ui::Align>(kit::ui::keyed<controls::AppButton>(
                                             Key("module-catalog-retry"), offerText(language, "catalogRetry"),
                                             controls::AppButtonOptions{.onPressed = [this] { startLoad(); },
                                                                        .icon = "refresh"}),
                                         kit::ui::Alignment::centerLeft()));
    }
    // The callbacks read snapshot_ when pressed, so the existing keys they pass come from the
    // catalogue held at that moment. Until the preset provider has a value, the view gets an empty
    // list; addToPreset asks the provider itself whether that means loading or failed.
    ModuleCatalogViewOptions view{
        .snapshot = snapshot_,
        .onCreate =
            [this] {
              openEditor(PlatformModuleCatalogItemFormValue::blank(existingCatalogKeys(*snapshot_)));
            },
        .onCreateFromTechnical =
            [this](const PlatformOwnerModuleCatalogItem& item) {
              openEditor(technicalFormValue(item, existingCatalogKeys(*snapshot_)));
            },
        .onEdit =
            [this](const PlatformOwnerModuleCatalogItem& item) {
              // When no form value can be made from the item, the press does nothing.
              if (auto value = existingFormValue(item, existingCatalogKeys(*snapshot_)))
                openEditor(std::move(*value));
            },
        .onArchive =
            [this](const PlatformOwnerModuleCatalogItem& item) {
              // An item without a stored definition has no id to archive, so it is skipped.
              if (item.definition) kit::spawn(archive(item.definition->id));
            },
        .onOpenPricing = [this](const PlatformOwnerModuleCatalogItem& item) { openPricing(item); },
        .presets = presets.hasValue() ? presets.requireValue()
                                      : std::vector<module_presets::DurablePresetCatalogEntry>{},
        .busy = busy_};
    return make<ModuleCatalogManagementView>(std::move(view));
  }

 private:
  // The three reads again; the view shows the loading state until the new catalogue arrives.
  kit::Future<bool> startLoad() {
    // Set outside setState so that it takes effect even when the widget is not mounted; the empty
    // setState after it only asks for a rebuild.
    phase_ = LoadPhase::loading;
    if (mounted()) setState([] {});
    // Numbers this load. finishLoad compares the number with loads_ and drops its answer if
    // another load has started since, so a slow old read cannot overwrite a newer one.
    const std::int64_t load = ++loads_;
    const auto composition = ref().read(talvarisPlatformCompositionProvider);
    kit::Future<PlatformOwnerModuleCatalogSnapshot> loading = loadModuleCatalog(
        repository_, organizations_, composition->moduleRegistry(), composition->modulePresetRegistry());
    return finishLoad(std::move(loading), alive_.get(), load);
  }

  // Static, with a weak reference, so that the coroutine holds no pointer to the state while it
  // waits. The result is true only if this load's catalogue was put in place; a failed, superseded
  // or orphaned load gives false.
  static kit::Future<bool> finishLoad(kit::Future<PlatformOwnerModuleCatalogSnapshot> loading,
                                      kit::WeakRef<SectionState> alive, std::int64_t load) {
    // Stays null if the read throws, and that null is the only sign of failure used below; the
    // exception itself is not kept.
    std::shared_ptr<const PlatformOwnerModuleCatalogSnapshot> snapshot;
    try {
      snapshot = std::make_shared<const PlatformOwnerModuleCatalogSnapshot>(co_await std::move(loading));
    } catch (...) {
    }
    SectionState* state = alive.get();
    // The weak reference is tested before mounted(), because the call needs a living object.
    // Example: load 1 starts without organizations, load 2 starts once they arrive, and then load
    // 1 answers late. loads_ is 2, not 1, so its answer is ignored.
    if (!state || !state->mounted() || state->loads_ != load) co_return false;
    // Snapshot and phase change in one step, so no build sees ready with the old catalogue. A
    // failure also clears the previous snapshot, and the retry button takes its place.
    state->setState([&] {
      state->snapshot_ = snapshot;
      state->phase_ = snapshot ? LoadPhase::ready : LoadPhase::failed;
    });
    co_return snapshot != nullptr;
  }

  // busy_ is raised only by archive, so this keeps an editor from opening while an archive and its
  // reload are under way.
  void openEditor(PlatformModuleCatalogItemFormValue value) {
    if (busy_) return;
    kit::spawn(editThenRefresh(std::move(value)));
  }

  kit::Future<void> editThenRefresh(PlatformModuleCatalogItemFormValue value) {
    // Taken before the first await, while this is certainly alive; afterwards it is the only means
    // of finding out.
    const kit::WeakRef<SectionState> alive = alive_.get();
    std::shared_ptr<const CommercialConfigurationRepository> repository = repository_;
    // The lambda is a plain function that hands its repository copy to a static coroutine. Were
    // the lambda itself a coroutine, its captures would live in the lambda object and could be
    // gone when it resumes. The save therefore depends on neither this state nor the lambda.
    CatalogItemSave save = [repository](PlatformModuleCatalogItemFormValue chosen) -> kit::Future<void> {
      return saveCatalogItem(repository, std::move(chosen));
    };
    // The dialog receives the organizations as they are now, and a tap outside does not close it,
    // so typed input is not lost that way.
    kit::Future<std::optional<bool>> editing = material::showDialog<bool>(
        context(), make<PlatformModuleCatalogItemDialog>(std::move(value), organizations_, std::move(save)),
        material::DialogOptions{.barrierDismissible = false});
    const std::optional<bool> saved = co_await std::move(editing);
    // An empty optional (closed without an answer) and false both differ from true, so only a
    // confirmed save goes on to reload.
    if (saved != true || !alive || !mounted()) co_return;
    const bool reloaded = co_await startLoad();
    // The success message waits for the new catalogue. If the reload fails, the retry state
    // appears without it.
    if (reloaded && alive && mounted()) catalogMessage(context(), "catalogDefinitionSaved");
  }

  // The parameters are taken by value, so the coroutine frame keeps the repository and the form
  // value until the write ends.
  static kit::Future<void> saveCatalogItem(
      std::shared_ptr<const CommercialConfigurationRepository> repository,
      PlatformModuleCatalogItemFormValue value) {
    // The id decides the write: a value that carries one updates that module, a value without one
    // creates a new module. Both send the same catalogue values and effective targets.
    if (value.id) {
      co_await repository->updateModule(*value.id, value.toCatalogValues(),
                                        value.effectiveTargetOrganizationIds());
    } else {
      co_await repository->createModule(value.toCatalogValues(), value.effectiveTargetOrganizationIds());
    }
  }

  // Archives, reads the catalogue again, then reports once. busy_ covers the whole sequence, so a
  // second press returns at once and the view offers no handlers in the meantime.
  kit::Future<void> archive(CatalogModuleId id) {
    if (busy_) co_return;
    const kit::WeakRef<SectionState> alive = alive_.get();
    setState([&] { busy_ = true; });
    // Holds the failure of either step, so that one place below can report it once both are over.
    std::exception_ptr failure;
    try {
      co_await repository_->archiveModule(id);
    } catch (...) {
      failure = std::current_exception();
    }
    // A failed archive skips the reload and leaves the catalogue shown as it is. alive comes
    // before mounted() because the latter is a call on this object, which may be gone after the
    // await.
    if (!failure && alive && mounted()) {
      kit::Future<bool> reloading = startLoad();
      if (!co_await std::move(reloading))
        failure = std::make_exception_ptr(kit::StateError("the catalogue could not be read again"));
    }
    // Checked again because the reload was another await. On this path busy_ is left as it is,
    // since there is no mounted widget to show it.
    if (!alive || !mounted()) co_return;
    // A reload that fails after a successful archive also counts as a failure here and gives an
    // error message.
    catalogMessage(context(), failure ? platformModuleCatalogSaveErrorKey(failure)
                                      : std::string("definitionHasBeenArchived"));
    setState([&] { busy_ = false; });
  }

  // A handler supplied by the owner of the section takes precedence and gets the item's key plus
  // whether it is an integration, with no further test. The conditions after it apply only to the
  // fallback.
  void openPricing(const PlatformOwnerModuleCatalogItem& item) {
    if (widget().onOpenModulePricing) {
      widget().onOpenModulePricing(item.key, item.moduleType == "integration");
      return;
    }
    // Without a handler, presets and items lacking a commercial definition have no pricing page to
    // stand for, so nothing opens.
    if (!item.hasCommercialDefinition || item.isPreset) return;
    const std::string title =
        offerText(offerLanguage(context()),
                  item.moduleType == "integration" ? "offerCategoryExtensions" : "offerCategoryModules");
    kit::spawn(material::showDialog<bool>(context(), make<WorkspacePageNotInBuild>(title)));
  }

  std::shared_ptr<const CommercialConfigurationRepository> repository_;
  // Both the targets of the last load and the list that build compares the register with.
  std::vector<ServiceCompany> organizations_;
  bool started_ = false;
  // Only grows; its current value names the one load whose answer still counts.
  std::int64_t loads_ = 0;
  LoadPhase phase_ = LoadPhase::loading;
  // Null before the first successful load and after a failed one. During a reload the old value
  // stays, hidden by the loading phase.
  std::shared_ptr<const PlatformOwnerModuleCatalogSnapshot> snapshot_;
  // True from the start of an archive until its message has been shown.
  bool busy_ = false;
  kit::WeakFactory<SectionState> alive_{this};
};

// polish-wire: the lifecycle codes of the catalogue's wire
constexpr std::pair<const char*, const char*> kLifecycleChoices[] = {{"planned", "planned"},
                                                                     {"internal", "internal"},
                                                                     {"beta", "betaTesting"},
                                                                     {"active", "active"},
                                                                     {"archived", "archivedLabel"}};

// "Dodaj moduł do presetu": one dropdown of the drafts, the first chosen; "Dalej" answers the chosen
// version's id, cancel and a tap outside nothing.
class AddToPresetDialog final : public kit::ui::StatefulWidget {
 public:
  explicit AddToPresetDialog(std::vector<module_presets::DurablePresetCatalogEntry> drafts)
      : drafts(std::move(drafts)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::vector<module_presets::DurablePresetCatalogEntry> drafts;
};

class AddToPresetDialogState final : public kit::ui::State<AddToPresetDialog> {
 public:
  // The list must not be empty, since front() on an empty vector is undefined. addToPreset opens
  // this dialog only when addToPresetChoices has answered with drafts and not with a message.
  void initState() override { chosen_ = widget().drafts.front().versionId.value(); }
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language = offerLanguage(context);
    material::DropdownOptions<std::string> picker{
        .value = chosen_,
        .onChanged = [this](const std::string& id) { setState([&] { chosen_ = id; }); },
        .decoration = material::InputDecoration{.labelText = offerText(language, "presetLabel")},
        .semanticsIdentifier = "add-to-preset-choice"};
    // The version id is the value and the display name only the label, so two drafts with the same
    // name stay separate choices.
    for (const auto& draft : widget().drafts)
      picker.items.push_back({draft.versionId.value(), draft.definition.displayName});
    kit::ui::BuildContext* ctx = &context;
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = offerText(language, "addModulePreset"),
        .content = kit::ui::keyed<material::DropdownButton<std::string>>(Key("add-to-preset-choice"),
                                                                         std::move(picker)),
        .actions = {kit::ui::keyed<material::TextButton>(
                        Key("add-to-preset-cancel"), offerText(language, "catalogCancel"),
                        material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }}),
                    kit::ui::keyed<material::FilledButton>(Key("add-to-preset-next"),
                                                           offerText(language, "catalogNext"),
                                                           material::ButtonOptions{.onPressed = [this, ctx] {
                                                             // The id goes back as the dialog's result; cancel
                                                             // pops without one, which addToPreset receives as an
                                                             // empty optional.
                                                             material::Navigator::of(*ctx).pop(chosen_);
                                                           }})}});
  }

 private:
  std::string chosen_;
};

std::unique_ptr<kit::ui::StateBase> AddToPresetDialog::createState() const {
  return std::make_unique<AddToPresetDialogState>();
}

// Takes the style by value, so the theme's own style is not altered.
kit::ui::TextStyle boldOf(kit::ui::TextStyle style) {
  style.fontWeight = 700;
  return style;
}

// The catalogue's cards scroll in a list of their own, at most this high, built this far around what shows.
constexpr double kCatalogListHeight = 760;
// Used only to size the list, not to lay out its rows; headers count as rows too.
constexpr double kCatalogRowEstimate = 260;
constexpr double kCatalogCacheExtent = 400;

// Keeps the filters and works out the visible rows from the snapshot on each build. Writes to the
// catalogue go through the callbacks in the options; only adding a module to a preset is handled
// here, from dialog to editor to a new read of the presets.
class ViewState final : public kit::ui::ConsumerState<ModuleCatalogManagementView> {
 public:
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ModuleCatalogViewOptions& options = widget().options;
    const std::string language = offerLanguage(context);
    // Shared, because the list's row builder keeps using the texts after this build has returned.
    auto texts = std::make_shared<const OfferTexts>(language);
    const auto t = [texts](std::string_view key) { return texts->textOrKey(key); };
    // Captures language by reference, so it may be used only during this build and not inside a
    // callback that runs later.
    const auto n = [&language](std::size_t count) {
      return kit::intl::formatInteger(static_cast<std::int64_t>(count), language);
    };
    const CatalogNameOf nameOf = [t](const PlatformOwnerModuleCatalogItem& item) {
      return catalogDisplayName(item, t);
    };
    // The snapshot pointer must not be null. The section ensures this by building the view only
    // after its own check.
    const PlatformOwnerModuleCatalogSnapshot& snapshot = *options.snapshot;
    // Names are part of the filter input, so the search works on the display names in the current
    // language.
    const std::vector<PlatformOwnerModuleCatalogItem> shown = visibleCatalogItems(snapshot, filters_, nameOf);

    WidgetList top{kit::ui::keyed<controls::AppButton>(
        Key("add-catalog-definition"), t("newDefinition"),
        controls::AppButtonOptions{.onPressed = options.busy ? std::function<void()>() : options.onCreate,
                                   .icon = "add"})};
    // Each chip's number is computed from the whole snapshot, so it does not shrink as the
    // operator types a search or picks a dropdown value.
    for (CatalogQuickFilter quick : kCatalogQuickFilters) {
      top.push_back(kit::ui::keyed<material::FilterChip>(
          Key("catalog-quick-" + std::string(enumName(quick))),
          t(quickFilterLabel(quick)) + ": " + n(quickFilterCount(snapshot, quick)),
          material::ChipOptions{.selected = filters_.quick == quick, .onSelected = [this, quick](bool) {
                                  // One quick filter is active at a time. The chip's flag is
                                  // ignored, so pressing the chosen chip again leaves it chosen.
                                  setState([&] { filters_.quick = quick; });
                                }}));
    }
    WidgetList body{make<kit::ui::Wrap>(std::move(top), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8})};
    body.push_back(kit::ui::keyed<material::TextField>(
        Key("module-catalog-search"),
        material::TextFieldOptions{
            .decoration = material::InputDecoration{.labelText = t("searchName")},
            .onChanged = [this](const std::string& text) { setState([&] { filters_.query = text; }); },
            .semanticsIdentifier = "module-catalog-search"}));
    body.push_back(dropdown<PlatformOwnerCatalogKindFilter>(
        "module-catalog-kind-filter", t("catalogKind"), filters_.kind,
        {{PlatformOwnerCatalogKindFilter::all, t("catalogAll")},
         {PlatformOwnerCatalogKindFilter::modules, t("catalogKindModules")},
         {PlatformOwnerCatalogKindFilter::integrations, t("integrations")},
         {PlatformOwnerCatalogKindFilter::custom, t("customLabel")},
         {PlatformOwnerCatalogKindFilter::drafts, t("drafts")}},
        [this](PlatformOwnerCatalogKindFilter v) { filters_.kind = v; }));
    body.push_back(dropdown<PlatformOwnerCatalogDistributionFilter>(
        "module-catalog-distribution-filter", t("distribution"), filters_.distribution,
        {{PlatformOwnerCatalogDistributionFilter::all, t("catalogAll")},
         {PlatformOwnerCatalogDistributionFilter::originOnly, t("originOnly")},
         {PlatformOwnerCatalogDistributionFilter::selectedOrganizations, t("selectedOrganizations")},
         {PlatformOwnerCatalogDistributionFilter::publicCatalog, t("public")}},
        [this](PlatformOwnerCatalogDistributionFilter v) { filters_.distribution = v; }));
    // The empty string stands for no lifecycle filter, because the dropdown needs a plain string
    // for its first entry; the callback turns it back into an empty optional.
    std::vector<std::pair<std::string, std::string>> lifecycles{{"", t("catalogAll")}};
    for (const auto& [code, key] : kLifecycleChoices) lifecycles.emplace_back(code, t(key));
    body.push_back(dropdown<std::string>("module-catalog-lifecycle-filter", t("lifecycle"),
                                         filters_.lifecycle.value_or(""), lifecycles, [this](std::string v) {
                                           filters_.lifecycle =
                                               v.empty() ? std::nullopt : std::optional<std::string>(v);
                                         }));
    // Counts the items left after all the filters, without the group headers.
    body.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("catalog-visible-count"), fillPlaceholder(t("catalogVisibleCount"), "count", n(shown.size()))));
    // The groups' headers and cards, built only near the visible part of their own scrolling list.
    auto rows = std::make_shared<std::vector<std::variant<std::string, PlatformOwnerModuleCatalogItem>>>();
    // Items are counted before they are added because the header, which carries the number, has to
    // come first. Example: items in groups A, B, A, with A listed first, give the header A (2),
    // two cards, the header B (1) and one card, five rows in all. Empty groups get no header.
    for (PlatformOwnerCatalogGroup group : kShownCatalogGroups) {
      std::size_t inGroup = 0;
      for (const PlatformOwnerModuleCatalogItem& item : shown)
        if (item.group == group) ++inGroup;
      if (inGroup == 0) continue;
      rows->emplace_back(t(catalogGroupTitle(group)) + " (" + n(inGroup) + ")");
      for (const PlatformOwnerModuleCatalogItem& item : shown)
        if (item.group == group) rows->emplace_back(item);
    }
    if (!rows->empty()) {
      // A short list takes less room: one header and one card give 2 x 260 = 520. With three rows
      // the estimate is 780, so the cap of 760 applies and the rest scrolls.
      const double height =
          std::min(kCatalogListHeight, kCatalogRowEstimate * static_cast<double>(rows->size()));
      body.push_back(kit::ui::keyed<kit::ui::SizedBox>(
          Key("catalog-groups"), std::numeric_limits<double>::infinity(), height,
          make<kit::ui::ListView>(
              static_cast<int>(rows->size()),
              [this, rows, language, texts](kit::ui::BuildContext& itemContext, int index) -> WidgetPtr {
                // The builder holds rows by shared pointer and language by copy, since it runs
                // while scrolling, long after the locals of build are gone.
                const auto& row = (*rows)[static_cast<std::size_t>(index)];
                if (const std::string* header = std::get_if<std::string>(&row)) {
                  return kit::ui::keyed<kit::ui::Padding>(
                      Key("catalog-group-" + std::to_string(index)), kit::ui::EdgeInsets{0, 12, 0, 6},
                      make<kit::ui::Text>(
                          *header, kit::ui::TextOptions{
                                       .style = material::Theme::of(itemContext).textTheme.titleSmall}));
                }
                return make<kit::ui::Padding>(
                    kit::ui::EdgeInsets{0, 0, 0, 8},
                    card(itemContext, language, *texts, std::get<PlatformOwnerModuleCatalogItem>(row)));
              },
              kit::ui::ListViewOptions{.cacheExtent = kCatalogCacheExtent})));
    }
    return catalogFrame(language, controls::spacedColumn(std::move(body), 12));
  }

 private:
  // The caller's apply only assigns the filter field; wrapping it in setState here is what makes
  // the list follow the choice. The key also serves as the semantics identifier.
  template <class T>
  WidgetPtr dropdown(const std::string& key, std::string label, const T& value,
                     std::vector<std::pair<T, std::string>> items, std::function<void(T)> apply) {
    material::DropdownOptions<T> options{
        .value = value,
        .onChanged = [this, apply](const T& chosen) { setState([&] { apply(chosen); }); },
        .decoration = material::InputDecoration{.labelText = std::move(label)},
        .semanticsIdentifier = key};
    for (auto& [v, text] : items) options.items.push_back({v, std::move(text)});
    return kit::ui::keyed<material::DropdownButton<T>>(Key(key), std::move(options));
  }

  // Runs when the list builds the row, so it reads the options then in force, including busy.
  WidgetPtr card(kit::ui::BuildContext& context, const std::string& language, const OfferTexts& texts,
                 const PlatformOwnerModuleCatalogItem& item) {
    const auto t = [&texts](std::string_view key) { return texts.textOrKey(key); };
    const ModuleCatalogViewOptions& options = widget().options;
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList lines{make<kit::ui::Text>(catalogDisplayName(item, t),
                                         kit::ui::TextOptions{.style = boldOf(theme.textTheme.titleSmall)}),
                     make<kit::ui::Text>(item.key, kit::ui::TextOptions{.style = theme.textTheme.bodySmall})};
    WidgetList chips;
    // The running index keeps the keys distinct even if an item yields the same chip text twice.
    int index = 0;
    for (const std::string& chip : catalogCardChips(item)) {
      chips.push_back(kit::ui::keyed<material::Chip>(
          Key("catalog-chip-" + item.key + "-" + std::to_string(index++)), t(chip), material::ChipOptions{}));
    }
    lines.push_back(
        make<kit::ui::Wrap>(std::move(chips), kit::ui::WrapOptions{.spacing = 6, .runSpacing = 6}));
    lines.push_back(kit::ui::keyed<kit::ui::Text>(
        Key("catalog-origin-" + item.key),
        fillPlaceholder(t("catalogSourceName"), "name",
                        item.originOrganizationName.value_or(t("catalogNone")))));
    // The count comes from the ids and the text from the names, joined as "A, B". The names are
    // filled in last, so the search for the count placeholder never runs over an organization's
    // name.
    if (!item.targetOrganizationIds.empty()) {
      std::string names;
      for (const std::string& name : item.targetOrganizationNames)
        names += (names.empty() ? "" : ", ") + name;
      lines.push_back(kit::ui::keyed<kit::ui::Text>(
          Key("catalog-targets-" + item.key),
          fillPlaceholder(
              fillPlaceholder(t("catalogTargetNames"), "count",
                              kit::intl::formatInteger(
                                  static_cast<std::int64_t>(item.targetOrganizationIds.size()), language)),
              "names", names)));
    } else {
      // Uses the same key as the line with targets, so an item has one targets line under one key
      // either way.
      lines.push_back(
          kit::ui::keyed<kit::ui::Text>(Key("catalog-targets-" + item.key), t("targetOrganizationsNone")));
    }
    if (item.isModule && item.hasCommercialDefinition) {
      lines.push_back(kit::ui::keyed<kit::ui::Text>(Key("catalog-pricing-authority-" + item.key),
                                                    t("pricingSeparateVersioned")));
    }
    lines.push_back(
        kit::ui::keyed<kit::ui::Text>(Key("catalog-compliance-" + item.key), t(catalogComplianceLine(item))));
    WidgetList buttons;
    // Turns an item action into a button handler, or into an empty function when the section is
    // busy or no action was given. The handler copies the action and the item, because it is
    // called after card and its references are gone.
    const auto press =
        [&](std::function<void(const PlatformOwnerModuleCatalogItem&)> action) -> std::function<void()> {
      if (options.busy || !action) return {};
      return [action, item] { action(item); };
    };
    // catalogCardButtons decides which buttons an item gets and in what order; the switch only
    // gives each its label, icon and action.
    for (CatalogCardButton button : catalogCardButtons(item)) {
      switch (button) {
        case CatalogCardButton::createDefinition:
          buttons.push_back(cardButton("create-commercial-" + item.key, t("createDefinition"), "add_box",
                                       controls::AppButtonVariant::primary,
                                       press(options.onCreateFromTechnical)));
          break;
        case CatalogCardButton::edit:
          buttons.push_back(cardButton("edit-commercial-" + item.key, t("catalogEdit"), "edit",
                                       controls::AppButtonVariant::secondary, press(options.onEdit)));
          break;
        case CatalogCardButton::setPrice:
          buttons.push_back(cardButton("module-pricing-" + item.key, t("setCurrentPrice"), "price_change",
                                       controls::AppButtonVariant::secondary, press(options.onOpenPricing)));
          break;
        case CatalogCardButton::archive:
          buttons.push_back(cardButton("archive-commercial-" + item.key, t("catalogArchive"), "archive",
                                       controls::AppButtonVariant::ghost, press(options.onArchive)));
          break;
        // This action belongs to the view and not to the options, so it does not go through press
        // and tests busy itself.
        case CatalogCardButton::addToPreset:
          buttons.push_back(cardButton(
              "add-to-preset-" + item.key, t("addPreset"), "playlist_add",
              controls::AppButtonVariant::secondary,
              options.busy ? std::function<void()>()
                           : std::function<void()>([this, item] { kit::spawn(addToPreset(item)); })));
          break;
      }
    }
    if (!buttons.empty())
      lines.push_back(
          make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    return kit::ui::keyed<kit::ui::DecoratedBox>(
        Key("catalog-card-" + item.key),
        kit::ui::BoxDecoration{
            .border = kit::ui::BorderSide{.color = theme.colorScheme.outlineVariant, .width = 1},
            .borderRadius = kit::ui::BorderRadius::circular(12)},
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), controls::spacedColumn(std::move(lines), 6)));
  }

  static WidgetPtr cardButton(const std::string& key, std::string label, std::string icon,
                              controls::AppButtonVariant variant, std::function<void()> onPressed) {
    return kit::ui::keyed<controls::AppButton>(
        Key(key), std::move(label),
        controls::AppButtonOptions{.onPressed = std::move(onPressed),
                                   .icon = std::move(icon),
                                   .variant = variant,
                                   .size = controls::AppButtonSize::small});
  }

  // The item is taken by value so that the coroutine owns it across the dialog and the editor,
  // even if the row it came from is rebuilt or scrolled away.
  kit::Future<void> addToPreset(PlatformOwnerModuleCatalogItem item) {
    const kit::WeakRef<ViewState> alive = alive_.get();
    // Looked up before the first await and kept, so the later steps need no new lookup through the
    // context.
    kit::ProviderContainer* container = &kit::ui::providerContainerOf(context());
    const auto& list = container->read(module_presets::durablePresetCatalogProvider);
    // A read that failed and is not already running again is invalidated, so that pressing the
    // button also serves as a retry.
    if (list.hasError() && !list.isLoading())
      container->invalidate(module_presets::durablePresetCatalogProvider);
    // Loading and failure come from the provider, the entries from the options. Together they tell
    // an empty list that is still loading from one that is really empty.
    const CatalogPresetList state{.loading = list.isLoading(),
                                  .failed = list.hasError() && !list.isLoading(),
                                  .entries = widget().options.presets};
    // Answers either a message key, which is shown and ends the action, or the drafts to choose
    // from.
    auto choices = addToPresetChoices(state);
    if (const std::string* message = std::get_if<std::string>(&choices)) {
      catalogMessage(context(), *message);
      co_return;
    }
    // Kept here as well as passed to the dialog, because the dialog answers with an id that must
    // be matched to its entry afterwards.
    const std::vector<module_presets::DurablePresetCatalogEntry> drafts =
        std::get<std::vector<module_presets::DurablePresetCatalogEntry>>(std::move(choices));
    kit::Future<std::optional<std::string>> choosing =
        material::showDialog<std::string>(context(), make<AddToPresetDialog>(drafts));
    const std::optional<std::string> chosenId = co_await std::move(choosing);
    if (!chosenId || !alive || !mounted()) co_return;
    std::optional<module_presets::DurablePresetCatalogEntry> chosen;
    for (const auto& draft : drafts)
      if (draft.versionId.value() == *chosenId) chosen = draft;
    // An id that matches no draft ends the action, so the editor is not opened with an empty
    // choice.
    if (!chosen) co_return;
    // The route's builder captures the entry and the key by value, since it may run after this
    // statement. The editor gets the chosen draft plus a set holding just this item's key.
    kit::Future<std::optional<bool>> editing = material::Navigator::of(context()).push<bool>(
        material::pageRoute([chosen, key = item.key](kit::ui::BuildContext&) -> WidgetPtr {
          return make<ModulePresetEditorPage>(chosen, module_presets::PresetCatalogCategory::ready,
                                              OrderedKeySet<ModuleKey>{ModuleKey(key)});
        }));
    const std::optional<bool> saved = co_await std::move(editing);
    // Leaving the editor without a confirmed save changes nothing, so the presets are not read
    // again.
    if (saved != true || !alive || !mounted()) co_return;
    // Invalidation must come before the read; otherwise the read could answer with the list from
    // before the save.
    container->invalidate(module_presets::durablePresetCatalogProvider);
    kit::Future<std::vector<module_presets::DurablePresetCatalogEntry>> reading =
        container->read(module_presets::durablePresetCatalogProvider.future());
    bool reread = true;
    try {
      co_await std::move(reading);
    } catch (...) {
      reread = false;
    }
    // Reports only the failed read. The preset has already been saved by then, and a successful
    // read is left without a message.
    if (!reread && alive && mounted()) catalogMessage(context(), "presetSavedButCatalog");
  }

  // Local to this state and changed only inside setState, so each change filters the same snapshot
  // again without a new load.
  CatalogFilters filters_;
  // Lets addToPreset see, after each of its awaits, whether this view still exists.
  kit::WeakFactory<ViewState> alive_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ModuleCatalogManagementSection::createState() const {
  return std::make_unique<SectionState>();
}

std::unique_ptr<kit::ui::StateBase> ModuleCatalogManagementView::createState() const {
  return std::make_unique<ViewState>();
}

}  // namespace talvaris::platform_offer
