// The module preset editor page.
#include "src/modules/platform_offer/ui/module_preset_editor_page.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_offer/logic/preset_editor.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/organizations/service_company_repository.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_offer {
namespace {

using namespace kit::ui::widget_names;
using module_presets::PresetCatalogCategory;
using module_presets::PresetCatalogVisibility;

// States of the organization list behind the target block: loading also covers the time before any
// read, and ready includes a list that came back empty.
enum class TargetsLoad { loading, failed, ready };

// Holds the working copy of one preset while it is edited. initState() fills draft_ from the
// widget, choices on screen change draft_ at once, and typed text stays in the controllers until
// save() copies it back. savePresetDraft() does the checking and writing, and its result either
// closes the page or comes back as a text key that build() shows.
class ModulePresetEditorPageState final : public kit::ui::ConsumerState<ModulePresetEditorPage> {
 public:
  void initState() override {
    // One draft covers both uses: with an entry it starts from that entry, without one from the
    // given category and modules. The controllers below are seeded from it, so it has to be filled
    // first.
    draft_ = PresetEditorDraft::of(widget().entry, widget().category, widget().initialModules);
    key_ = std::make_shared<kit::ui::TextEditingController>(draft_.keyText);
    name_ = std::make_shared<kit::ui::TextEditingController>(draft_.name);
    description_ = std::make_shared<kit::ui::TextEditingController>(draft_.description);
  }
  void dispose() override {
    // Cuts off the coroutines still waiting in save() and loadTargets(); both test their weak
    // reference before they touch this state again.
    alive_.invalidate();
    key_.reset();
    name_.reset();
    description_.reset();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const std::string language = offerLanguage(context);
    // t refers to the local language string, so it may be used while build() runs but must not be
    // captured by a handler that is called later.
    const auto t = [&language](std::string_view key) { return offerText(language, key); };
    const bool editing = widget().entry.has_value();
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList rows;
    rows.push_back(textField("module-preset-key", key_, t("stablePresetKey"), t("eGMachineService"),
                             !editing && !saving_, 1));
    rows.push_back(textField("module-preset-name", name_, t("presetName"), "", !saving_, 1));
    rows.push_back(
        textField("module-preset-description", description_, t("fieldDescription"), "", !saving_, 3));

    material::DropdownOptions<std::string> category{
        .items = {{"ready", t("readyPreset")}, {"individual", t("customRecipe")}},
        .value = std::string(module_presets::presetCatalogCode(draft_.category)),
        .decoration = material::InputDecoration{.labelText = t("recipeType")},
        .semanticsIdentifier = "module-preset-category"};
    // Without a handler the category cannot change, so an existing preset keeps the recipe type it
    // was created with, just as its key field is disabled above.
    if (!editing && !saving_) {
      category.onChanged = [this](const std::string& code) {
        setState([&] {
          // Choosing individual also puts the visibility back to owner only. The visibility list
          // below depends on that, because it no longer offers the selected organizations entry
          // for such a preset.
          draft_.chooseCategory(code == "individual" ? PresetCatalogCategory::individual
                                                     : PresetCatalogCategory::ready);
        });
      };
    }
    rows.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(Key("module-preset-category"),
                                                                         std::move(category)));

    material::DropdownOptions<std::string> visibility{
        .items = {{"owner_only", t("offerPresetOwnerOnly")}},
        .value = std::string(module_presets::presetCatalogCode(draft_.visibility)),
        .decoration = material::InputDecoration{.labelText = t("visibility")},
        .semanticsIdentifier = "module-preset-visibility"};
    // A ready preset gets two visibility entries, an individual one just owner_only.
    if (draft_.category == PresetCatalogCategory::ready)
      visibility.items.push_back({"selected_organizations", t("offerPresetSelected")});
    if (!saving_) {
      visibility.onChanged = [this](const std::string& code) {
        setState([&] {
          draft_.chooseVisibility(code == "selected_organizations"
                                      ? PresetCatalogVisibility::selectedOrganizations
                                      : PresetCatalogVisibility::ownerOnly);
        });
      };
    }
    rows.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(Key("module-preset-visibility"),
                                                                         std::move(visibility)));
    // The organization list is first read when this block is built, so a preset that stays owner
    // only causes no read.
    if (draft_.visibility == PresetCatalogVisibility::selectedOrganizations) rows.push_back(targets(t));

    rows.push_back(
        make<kit::ui::Text>(t("modulesPreset"), kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
    const auto composition = ref().watch(talvarisPlatformCompositionProvider);
    auto l10n = lookupAppLocalizations(language);
    WidgetList modules;
    for (const auto& module : composition->moduleRegistry()->modules()) {
      const ModuleKey key = module->key();
      material::CheckboxOptions box{.value = draft_.modules.contains(key)};
      if (!saving_) {
        // The reported tick is ignored and the key is toggled in draft_, which alone decides what
        // the box shows. The key is captured by value because the handler outlives this loop.
        box.onChanged = [this, key](std::optional<bool>) { setState([&] { draft_.toggleModule(key); }); };
      }
      modules.push_back(kit::ui::keyed<material::CheckboxListTile>(
          Key("module-preset-module-" + key.value()),
          resolveModuleDisplayName(*l10n, module->displayNameKey()), std::move(box), key.value()));
    }
    // The fixed height gives the inner list its own scrolling, so many modules do not push the
    // save button far down the page.
    rows.push_back(kit::ui::SizedBox::ofHeight(
        280, make<kit::ui::SingleChildScrollView>(make<kit::ui::Column>(std::move(modules)))));
    if (error_) rows.push_back(shared::controls::errorLine(context, t(*error_), "module-preset-save-error"));
    // While saving, onPressed is an empty function, so the button shows the saving label and
    // cannot start a second save.
    rows.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::FilledButton>(
            Key("module-preset-save"), saving_ ? t("dialogSaving") : t("saveDraft"),
            material::ButtonOptions{.onPressed =
                                        saving_ ? std::function<void()>()
                                                : std::function<void()>([this] { kit::spawn(save()); })}),
        kit::ui::Alignment::centerLeft()));

    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(
            material::AppBarOptions{.title = editing ? t("offerPresetEdit") : t("newPreset")}),
        .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
            kit::ui::EdgeInsets::all(24), shared::controls::spacedColumn(std::move(rows), 12)))});
  }

 private:
  // The key string doubles as the semantics identifier. The line count also picks the keyboard: 3
  // lines give multiline input, 1 line gives plain text.
  WidgetPtr textField(const std::string& key, std::shared_ptr<kit::ui::TextEditingController> controller,
                      std::string label, std::string hint, bool enabled, int lines) {
    return kit::ui::keyed<material::TextField>(
        Key(key),
        material::TextFieldOptions{
            .controller = std::move(controller),
            .decoration =
                material::InputDecoration{.labelText = std::move(label), .hintText = std::move(hint)},
            .keyboardType = lines > 1 ? kit::ui::TextInputType::multiline : kit::ui::TextInputType::text,
            .enabled = enabled,
            .maxLines = lines,
            .semanticsIdentifier = key});
  }

  template <class T>
  WidgetPtr targets(const T& t) {
    // Starts the read from inside build(). loadTargets() sets targets_ directly, without setState,
    // and the check that follows already sees loading.
    if (!targetsLoaded_) loadTargets();
    if (targets_ == TargetsLoad::loading)
      return kit::ui::keyed<material::LinearProgressIndicator>(Key("module-preset-targets-loading"));
    if (targets_ == TargetsLoad::failed)
      return kit::ui::keyed<kit::ui::Text>(Key("module-preset-targets-failed"),
                                           t("targetOrganizationsCould"));
    WidgetList rows{make<kit::ui::Text>(t("offerPresetTargets"))};
    for (const ServiceCompany& company : organizations_) {
      const OrganizationId id = company.id;
      // Ticks come from draft_, not from the list, so an organization chosen earlier is shown
      // ticked as soon as the list arrives.
      const bool ticked = std::find(draft_.organizations.begin(), draft_.organizations.end(), id) !=
                          draft_.organizations.end();
      material::CheckboxOptions box{.value = ticked};
      if (!saving_) {
        box.onChanged = [this, id](std::optional<bool>) { setState([&] { draft_.toggleOrganization(id); }); };
      }
      rows.push_back(kit::ui::keyed<material::CheckboxListTile>(Key("module-preset-target-" + id.value()),
                                                                company.name, std::move(box)));
    }
    return make<kit::ui::Column>(std::move(rows));
  }

  // The organization list is read once per page, also after a failure.
  void loadTargets() {
    // Set before the read starts, so rebuilds during the wait, or after a failure, do not start
    // another one.
    targetsLoaded_ = true;
    targets_ = TargetsLoad::loading;
    kit::Future<std::vector<ServiceCompany>> reading =
        ref().read(serviceCompanyRepositoryProvider)->getCompanies(false);
    // The lambda captures nothing and takes both values as parameters. Parameters are kept in the
    // coroutine frame, whereas captures would die with the temporary lambda at the first
    // suspension.
    kit::spawn([](kit::Future<std::vector<ServiceCompany>> reading,
                  kit::WeakRef<ModulePresetEditorPageState> alive) -> kit::Future<void> {
      // Stays empty when the read throws, which keeps a failure apart from a successful read of
      // zero organizations.
      std::optional<std::vector<ServiceCompany>> read;
      try {
        read = co_await std::move(reading);
      } catch (...) {
      }
      ModulePresetEditorPageState* state = alive.get();
      // The page may have closed during the wait; the result is then dropped.
      if (!state || !state->mounted()) co_return;
      state->setState([&] {
        state->targets_ = read ? TargetsLoad::ready : TargetsLoad::failed;
        if (read) state->organizations_ = std::move(*read);
      });
    }(std::move(reading), alive_.get()));
  }

  kit::Future<void> save() {
    // Stops a second tap that arrives before the rebuild has disabled the button.
    if (saving_) co_return;
    // Typed text reaches draft_ here and nowhere else after initState(), so these copies must come
    // before savePresetDraft() reads the draft.
    draft_.keyText = key_->text();
    draft_.name = name_->text();
    draft_.description = description_->text();
    const kit::WeakRef<ModulePresetEditorPageState> alive = alive_.get();
    // saving_ is raised by the callback and not before the call, so a draft refused by the local
    // checks never locks the inputs. The old error also stays visible until that callback runs or
    // a new result replaces it.
    kit::Future<PresetSaveResult> saving = savePresetDraft(
        draft_, widget().entry, ref().read(talvarisPlatformCompositionProvider)->moduleRegistry(),
        ref().read(module_presets::durablePresetCatalogRepositoryProvider), [this] {
          setState([&] {
            saving_ = true;
            error_.reset();
          });
        });
    const PresetSaveResult result = co_await std::move(saving);
    // The weak reference is tested first because mounted() itself needs a living object. It sits
    // in the coroutine frame, so it can still be read after the state is gone.
    if (!alive || !mounted()) co_return;
    if (result.saved) {
      // saving_ is left true on success, so the inputs stay locked until the page has gone.
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    // The controllers and draft_ are untouched, so the operator can correct the input and save
    // again.
    setState([&] {
      saving_ = false;
      error_ = result.errorKey;
    });
  }

  // Current for category, visibility, modules and organizations; its three text fields lag behind
  // the controllers until save().
  PresetEditorDraft draft_;
  std::shared_ptr<kit::ui::TextEditingController> key_, name_, description_;
  bool saving_ = false;
  // A text key, translated in build(), so the message follows a change of language.
  std::optional<std::string> error_;
  bool targetsLoaded_ = false;
  TargetsLoad targets_ = TargetsLoad::loading;
  std::vector<ServiceCompany> organizations_;
  // Declared last and therefore destroyed first, so weak references end before the other members
  // do.
  kit::WeakFactory<ModulePresetEditorPageState> alive_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ModulePresetEditorPage::createState() const {
  return std::make_unique<ModulePresetEditorPageState>();
}

}  // namespace talvaris::platform_offer
