// The internal module set section.
#include "src/modules/platform_admin/ui/internal_module_set_section.h"

#include <algorithm>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/logic/internal_module_sets.h"
#include "src/modules/platform_admin/logic/internal_set_access_refresh.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/platform_owner_organization_modules_section.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/configuration/organization_configuration_editor.h"
#include "src/organizations/configuration/organization_configuration_providers.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/texts/module_display_names.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;
using EditorStatus = OrganizationConfigurationEditorStatus;

// Draws what editor_ holds and passes clicks on to it. The organization, the draft, the preview
// and the status live in the editor; this class keeps just the picked preset version, so it calls
// setState after an editor call to redraw. A change goes in steps: choose an organization, fill
// the draft by preset or checkbox, preview it, then save through saveAndRefresh(). The coroutines
// hold a weak reference to this state and test it after their wait.
class InternalModuleSetSectionState final : public kit::ui::ConsumerState<InternalModuleSetSection> {
 public:
  void initState() override { editor_ = internalSetEditor(ref()); }
  // Clears the weak references held by running actions, so a coroutine that wakes up later finds
  // no state and leaves it alone.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    WidgetList body{moduleSetLine(t("adminSetNoPaid"))};
    const auto& options = ref().watch(currentActiveOrganizationSelectorOptionsProvider);
    // The indicator is for the first load alone. While a later load runs with a value or an error
    // already there, the branch below is taken, so the picker does not vanish on each refresh.
    if (options.isLoading() && !options.hasValue() && !options.hasError()) {
      body.push_back(make<material::CircularProgressIndicator>());
    } else {
      // An error counts as an empty list even if an older value exists, which leads to the
      // no-owned-organization line below and leaves nothing to edit.
      const std::vector<ActiveOrganizationSelectorOption> owned = internalSetOwnedOrganizations(
          ref().watch(platformContextResolutionStateProvider),
          options.hasValue() && !options.hasError() ? options.requireValue()
                                                    : std::vector<ActiveOrganizationSelectorOption>{});
      if (owned.empty()) {
        body.push_back(moduleSetLine(t("adminSetNoOwned"), std::nullopt, "internal-set-no-owned-org"));
      } else {
        body.push_back(organizationPicker(owned, t));
        body.push_back(organizationBody(context, texts));
      }
    }
    return make<controls::AppSection>(
        controls::AppSectionOptions{
            .title = t("adminSetTitle"), .subtitle = t("adminSetSubtitle"), .icon = "tune"},
        controls::spacedColumn(std::move(body), 12));
  }

 private:
  template <class T>
  WidgetPtr organizationPicker(const std::vector<ActiveOrganizationSelectorOption>& owned, const T& t) {
    material::DropdownOptions<std::string> picker{
        .hint = t("adminSetChooseOrganization"),
        .decoration = material::InputDecoration{.labelText = t("adminSetOrganization")}};
    const std::optional<OrganizationId> chosen = editor_->organizationId();
    for (const ActiveOrganizationSelectorOption& option : owned) {
      picker.items.push_back(
          {option.organization.organizationId.value(), option.organization.organizationName});
      // The value is set only when the editor's organization is among the owned ones. Otherwise it
      // stays unset, so it does not name an entry that the items lack.
      if (chosen && *chosen == option.organization.organizationId) picker.value = chosen->value();
    }
    // Without a handler the organization cannot be switched here while a save for it is running.
    if (editor_->status() != EditorStatus::applying) {
      picker.onChanged = [this](const std::string& id) {
        // The picked preset belonged to the draft of the previous organization, so the picker must
        // not go on showing it for the next one.
        selectedVersion_.reset();
        runAction(editor_->selectOrganization(OrganizationId::require(id)));
      };
    }
    return kit::ui::keyed<material::DropdownButton<std::string>>(Key("internal-set-organization"),
                                                                 std::move(picker));
  }

  // Returns early with a single line or an indicator until there is an organization, its loading
  // is over and its assignment is not commercial. The code below the three tests can therefore
  // rely on a loaded, editable kind of assignment, though canEdit may still be false.
  WidgetPtr organizationBody(kit::ui::BuildContext& context, const PlatformAdminTexts& texts) {
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    if (!editor_->organizationId())
      return moduleSetLine(t("adminSetSelectOrganization"), std::nullopt, "internal-set-select-org");
    if (editor_->status() == EditorStatus::loading)
      return kit::ui::keyed<kit::ui::Center>(Key("internal-set-loading"),
                                             make<material::CircularProgressIndicator>());
    if (editor_->assignmentKind() == OrganizationModuleAssignmentKind::commercial)
      return moduleSetLine(t("adminSetCommercialBlocked"), std::nullopt, "internal-set-commercial-blocked");

    const material::ThemeData& theme = material::Theme::of(context);
    auto l10n = lookupAppLocalizations(AppLocalizations::of(context).localeName());
    const auto displayName = [l10n](const std::string& key) { return resolveModuleDisplayName(*l10n, key); };
    const std::shared_ptr<const ModuleRegistry> registry = ref().watch(talvarisModuleRegistryProvider);
    const bool canEdit = editor_->canEditConfiguredModules();
    // Turns a key into a display name and falls back to the key itself. The spelling is tested
    // before a ModuleKey is made from it, so a malformed or unregistered key still appears in its
    // row as plain text.
    const auto nameOf = [&](const std::string& key) {
      const auto module = isLowerSnakeKey(key) ? registry->find(ModuleKey(key)) : nullptr;
      return module ? displayName(module->displayNameKey()) : key;
    };

    WidgetList rows;
    rows.push_back(moduleSetLine(t("adminSetOrganizationPrefix") + " " + editor_->organizationName(),
                                 std::nullopt, "internal-set-target-name"));
    rows.push_back(moduleSetLine(t("adminSetSelected"), theme.textTheme.titleSmall));
    std::string summary;
    // Goes through the registry and not the draft, so names appear in registry order. With modules
    // A, B and C registered and C and A in the draft, the summary reads "A, C". A draft key that
    // is not registered is left out of this line.
    for (const auto& module : registry->modules()) {
      if (!editor_->configuredModulesDraft().contains(module->key().value())) continue;
      summary += (summary.empty() ? "" : ", ") + displayName(module->displayNameKey());
    }
    rows.push_back(moduleSetLine(summary.empty() ? t("adminSetEmpty") : summary, std::nullopt,
                                 "internal-set-selected-summary"));

    rows.push_back(moduleSetLine(t("adminSetQuickStart"), theme.textTheme.titleSmall));
    rows.push_back(moduleSetLine(t("adminSetQuickStartHint"), theme.textTheme.bodySmall));
    // The preset catalogue is watched apart from the editor. Its error or loading state affects
    // this block alone, and the checkboxes further down remain usable.
    const auto& catalogue = ref().watch(module_presets::durablePresetCatalogProvider);
    // Tested before hasValue(), so an error shows the reload button even when an older value is
    // still present.
    if (catalogue.hasError()) {
      // The callback holds the container and not this state, because invalidating the provider is
      // all it has to do.
      kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
      rows.push_back(make<kit::ui::Align>(
          kit::ui::keyed<controls::AppButton>(
              Key("internal-set-presets-retry"), t("adminSetReload"),
              controls::AppButtonOptions{
                  .onPressed =
                      [container] { container->invalidate(module_presets::durablePresetCatalogProvider); },
                  .icon = "refresh",
                  .variant = controls::AppButtonVariant::secondary}),
          kit::ui::Alignment::centerLeft()));
    } else if (!catalogue.hasValue()) {
      rows.push_back(kit::ui::keyed<material::LinearProgressIndicator>(Key("internal-set-presets-loading")));
    } else {
      const std::vector<module_presets::DurablePresetCatalogEntry> versions =
          internalSetQuickStartVersions(catalogue.requireValue());
      material::DropdownOptions<std::string> picker{
          .hint = t("adminSetQuickStartHint"),
          .decoration = material::InputDecoration{.labelText = t("adminSetQuickStart"), .hintMaxLines = 1}};
      for (const module_presets::DurablePresetCatalogEntry& version : versions) {
        const std::string id = version.versionId.value();
        // Several versions of one preset can be listed, so the label carries name, key and number:
        // name "Starter" with key "starter" in version 3 reads "Starter (starter) - v3". The
        // version id is what the picker compares.
        picker.items.push_back({id, version.definition.displayName + " (" + version.definition.key.value() +
                                        ") - v" + std::to_string(version.definition.versionNumber)});
        // An id that is no longer listed leaves the picker without a value.
        if (selectedVersion_ == id) picker.value = id;
      }
      if (canEdit && !versions.empty()) {
        // The list is captured by value, since the callback is called after this build has
        // returned and its local vector is gone.
        picker.onChanged = [this, versions](const std::string& id) {
          for (const module_presets::DurablePresetCatalogEntry& version : versions) {
            if (version.versionId.value() != id) continue;
            std::vector<std::string> keys;
            for (const ModuleKey& key : version.definition.moduleKeys) keys.push_back(key.value());
            // A preset replaces the whole draft, including modules ticked by hand before. Draft
            // and picked version change in the same setState, so they are drawn together.
            setState([&] {
              editor_->replaceConfiguredModules(keys);
              selectedVersion_ = id;
            });
          }
        };
      }
      rows.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(Key("internal-set-preset-version"),
                                                                           std::move(picker)));
    }

    rows.push_back(make<material::Divider>());
    rows.push_back(moduleSetLine(t("adminSetIndividual"), theme.textTheme.titleSmall));
    rows.push_back(moduleSetLine(t("adminSetIndividualHint"), theme.textTheme.bodySmall));
    const std::vector<std::string> preferenceOff = editor_->preferenceOffModuleKeys();
    for (const auto& module : registry->modules()) {
      const std::string key = module->key().value();
      material::CheckboxOptions box{.value = editor_->configuredModulesDraft().contains(key)};
      // Without edit rights the box gets no handler and just displays the draft.
      if (canEdit)
        box.onChanged = [this, key](std::optional<bool>) {
          setState([&] { editor_->toggleConfiguredModule(key); });
        };
      std::string subtitle = resolveModuleDescription(*l10n, key);
      const bool off = std::find(preferenceOff.begin(), preferenceOff.end(), key) != preferenceOff.end();
      // Adds a second line to the description of modules in the editor's preference-off list. The
      // box itself still shows whether the module is in the draft.
      if (off) subtitle += "\n" + t("adminSetPreferenceOff");
      WidgetPtr tile = kit::ui::keyed<material::CheckboxListTile>(Key("internal-set-module-" + key),
                                                                  displayName(module->displayNameKey()),
                                                                  std::move(box), std::move(subtitle));
      if (off) {
        // Padding of zero moves nothing. The wrapper is there to carry a second key that marks the
        // row as preference-off, next to the tile's own key.
        tile = kit::ui::keyed<kit::ui::Padding>(Key("internal-set-preference-off-" + key),
                                                kit::ui::EdgeInsets::all(0), std::move(tile));
      }
      rows.push_back(std::move(tile));
    }

    const std::optional<OrganizationConfigurationPreview>& preview = editor_->preview();
    // The draft is validated only while there is no preview, since a preview already lists its
    // missing dependencies.
    const std::optional<OrganizationConfigurationPreview> draft =
        preview ? std::nullopt : editor_->configuredModulesDraftValidation();
    // Points into the editor's preview or into the local draft above. That local must therefore
    // stay in scope until the loop below is done, and both may be absent, which gives null and no
    // rows.
    const OrganizationConfigurationPreview* missingOf = preview ? &*preview : (draft ? &*draft : nullptr);
    if (missingOf != nullptr) {
      // Makes one row for each pair of module and missing dependency. If A and B both lack C, two
      // rows appear, keyed with "A-C" and "B-C" at the end, and adding C from either row changes
      // the same draft.
      for (const auto& [module, dependencies] : missingOf->missingMandatoryDependenciesByModule) {
        for (const ModuleKey& dependency : dependencies) {
          const std::string key = dependency.value();
          std::function<void()> add;
          // Stays empty without edit rights: the row still explains what is missing, but its
          // button has no action.
          if (canEdit) add = [this, key] { setState([&] { editor_->addConfiguredModule(key); }); };
          rows.push_back(kit::ui::keyed<kit::ui::Row>(
              Key("internal-set-missing-" + module.value() + "-" + key),
              WidgetList{make<kit::ui::Expanded>(moduleSetLine(nameOf(module.value()) + " " +
                                                               t("adminSetRequired") + " " + nameOf(key))),
                         kit::ui::keyed<material::TextButton>(Key("internal-set-add-" + key),
                                                              t("adminSetAddRequired"),
                                                              material::ButtonOptions{.onPressed = add})}));
        }
      }
    }
    if (const auto& failure = editor_->failure())
      rows.push_back(
          controls::errorLine(context, t(moduleSetFailureTextKey(failure->kind)), "internal-set-error"));
    if (editor_->status() == EditorStatus::success)
      rows.push_back(moduleSetLine(t("adminSetSaved"), std::nullopt, "internal-set-success"));
    // The differences are listed once a preview exists, so the operator sees what would be added
    // and removed before the button below saves. An empty set is handed the empty text to show.
    if (preview) {
      const auto names = [&](const OrderedKeySet<std::string>& keys) {
        return moduleSetNames(*registry, displayName, keys, t("adminSetEmpty"));
      };
      rows.push_back(moduleSetLine(t("adminSetAdded") + " " + names(preview->addedModuleKeys)));
      rows.push_back(moduleSetLine(t("adminSetRemoved") + " " + names(preview->removedModuleKeys)));
    }

    // One button serves three stages. While applying it shows the saving text and has no action or
    // icon. With a preview it saves, provided canApply() agrees. Otherwise it makes the preview,
    // if the draft allows one. When a stage is not allowed, press stays empty.
    const bool applying = editor_->status() == EditorStatus::applying;
    std::function<void()> press;
    std::string label = t("adminSetPreview");
    std::string icon = "preview";
    if (applying) {
      label = t("adminSetSaving");
    } else if (preview) {
      label = t("adminSetSave");
      icon = "save";
      if (editor_->canApply()) press = [this] { kit::spawn(saveAndRefresh()); };
    } else if (editor_->canPreviewConfiguredModules()) {
      press = [this] { setState([&] { editor_->previewConfiguredModules(); }); };
    }
    WidgetList buttons{kit::ui::keyed<controls::AppButton>(
        Key("internal-set-save"), label,
        controls::AppButtonOptions{.onPressed = press, .icon = applying ? "" : icon})};
    // Offered on a version conflict alone. reload() goes through runAction(), so the section
    // redraws when the editor has finished.
    if (editor_->status() == EditorStatus::versionConflict) {
      buttons.push_back(kit::ui::keyed<controls::AppButton>(
          Key("internal-set-reload"), t("adminSetReload"),
          controls::AppButtonOptions{.onPressed = [this] { runAction(editor_->reload()); },
                                     .icon = "refresh",
                                     .variant = controls::AppButtonVariant::secondary}));
    }
    rows.push_back(
        make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    return controls::spacedColumn(std::move(rows));
  }

  // Awaits an editor action and rebuilds while the section is shown.
  void runAction(kit::Future<void> action) {
    // The editor was already called when the argument was made, so this first rebuild can show a
    // status that the call has set, such as loading.
    setState([] {});
    // The lambda has parameters and no captures. Captures would live in the temporary lambda
    // object, which is gone after this statement, whereas parameters are kept in the coroutine's
    // own frame across the wait. The catch drops the error, and the rebuild shows whatever status
    // and failure the editor holds.
    kit::spawn([](kit::Future<void> running,
                  kit::WeakRef<InternalModuleSetSectionState> alive) -> kit::Future<void> {
      try {
        co_await std::move(running);
      } catch (...) {
      }
      // The reference is null after dispose(), so the pointer must be tested before mounted() is
      // called on it.
      if (auto* state = alive.get(); state && state->mounted()) state->setState([] {});
    }(std::move(action), alive_.get()));
  }

  kit::Future<void> saveAndRefresh() {
    // Taken before the wait, because this coroutine does not keep the state alive. The copy of
    // editor_ below does keep the editor alive until the save has answered.
    const kit::WeakRef<InternalModuleSetSectionState> alive = alive_.get();
    std::shared_ptr<OrganizationConfigurationEditor> editor = editor_;
    // Noted before the wait, so the access refresh names the organization that was saved, whatever
    // the editor has selected by then.
    const std::optional<OrganizationId> noted = editor->organizationId();
    kit::Future<OrganizationConfigurationEditorApplyResult> applying = editor->applyPreview();
    // Comes after applyPreview() has been called, so that the rebuild can pick up the applying
    // status and lock the picker and the button.
    setState([] {});
    const OrganizationConfigurationEditorApplyResult result = co_await std::move(applying);
    // The weak reference is tested first, since mounted() is itself a call on this and must not
    // happen once the state is gone.
    if (!alive || !mounted()) co_return;
    // Passes on the noted organization and whether the save was committed, and leaves it to the
    // called function to decide what to refresh.
    refreshModuleAccessAfterInternalSetSave(ref().read(activeOrganizationContextSnapshotProvider),
                                            ref().read(invalidateTalvarisModuleAccessSourcesProvider),
                                            noted ? std::optional<std::string>(noted->value()) : std::nullopt,
                                            result.committed);
    setState([&] {
      // The picked preset is forgotten only when the editor adopted the result. After a failed
      // save the choice remains visible together with the draft. The setState runs in both cases,
      // to show the new status.
      if (result.adopted) selectedVersion_.reset();
    });
  }

  std::shared_ptr<OrganizationConfigurationEditor> editor_;
  // Id of the preset version picked last. Ticking single modules does not clear it, so it tells
  // where the draft started and not that the draft still equals that preset.
  std::optional<std::string> selectedVersion_;
  // Declared last and so destroyed first, which means no weak reference can reach a state whose
  // other fields are already gone.
  kit::WeakFactory<InternalModuleSetSectionState> alive_{this};
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> InternalModuleSetSection::createState() const {
  return std::make_unique<InternalModuleSetSectionState>();
}

}  // namespace talvaris::platform_admin
