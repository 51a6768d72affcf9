// The operator's modules section of one organization and its internal set editor.
#include "src/modules/platform_admin/ui/platform_owner_organization_modules_section.h"

#include <algorithm>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/organization_settings/ui/organization_module_list_options.h"
#include "src/modules/platform_admin/logic/internal_set_access_refresh.h"
#include "src/modules/platform_admin/logic/platform_owner_organization_module_states_provider.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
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
#include "src/workspace/platform_owner_home_page.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;
using EditorStatus = OrganizationConfigurationEditorStatus;
using FailureKind = OrganizationConfigurationEditorFailureKind;

// Keeps one editor for the panel's lifetime. The editor owns the draft, its preview, the status
// and the failure, while this class holds just what the screen adds: whether the preview box is
// open and which preset was picked. A read fills the draft through hydrate(), the handlers change
// it inside setState, and build() derives the controls from the editor each time. A committed save
// does not patch the panel by hand: it invalidates the provider, and the new read comes back
// through didUpdateWidget().
class ModuleSetEditorPanelState final : public kit::ui::ConsumerState<OrganizationModuleSetEditorPanel> {
 public:
  void initState() override {
    // The editor must exist before hydrate(), which hands it the first read. Later reads go into
    // this same editor.
    editor_ = internalSetEditor(ref());
    hydrate();
  }
  void didUpdateWidget(const OrganizationModuleSetEditorPanel& old) override {
    // Reads are compared by address, not by content. A parent rebuild that passes the same read
    // keeps the draft, while a fresh read with identical modules still counts as new and replaces
    // it.
    if (old.organizationId != widget().organizationId || old.read.get() != widget().read.get()) hydrate();
  }
  // Ends the weak references handed out, so an apply() that resumes after the panel is gone stops
  // before it touches the state.
  void dispose() override { alive_.invalidate(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    auto l10n = lookupAppLocalizations(AppLocalizations::of(context).localeName());
    const auto displayName = [l10n](const std::string& key) { return resolveModuleDisplayName(*l10n, key); };
    const std::shared_ptr<const ModuleRegistry> registry = ref().watch(talvarisModuleRegistryProvider);
    const std::shared_ptr<const ModulePresetRegistry> presets =
        ref().watch(talvarisPlatformCompositionProvider)->modulePresetRegistry();
    // The kind comes from the command read, not from the snapshot. It decides on the blocked
    // notice, the preview button and the preview box; the checkboxes and the picker follow the
    // editor's own permission in canEdit.
    const bool commercial = widget().read->assignmentKind() == OrganizationModuleAssignmentKind::commercial;
    // Controls are disabled by leaving their callback empty, so each handler below is attached
    // only when this holds.
    const bool canEdit = editor_->canEditConfiguredModules();
    const auto names = [&](const OrderedKeySet<std::string>& keys) {
      return moduleSetNames(*registry, displayName, keys, t("adminSetEmpty"));
    };

    WidgetList rows{moduleSetLine(t("adminSetTitle"), theme.textTheme.titleSmall)};
    if (commercial) {
      rows.push_back(
          moduleSetLine(t("adminSetCommercialBlocked"), std::nullopt, "po-module-set-commercial-blocked"));
      const OrganizationModuleConfigurationSnapshot& snapshot = widget().snapshot;
      // The label needs both the key and the version. With either one absent, the commercial
      // notice stands without the preset box.
      if (snapshot.presetKey && snapshot.presetVersion) {
        rows.push_back(kit::ui::keyed<kit::ui::Container>(
            Key("po-module-set-commercial-provenance"),
            kit::ui::ContainerOptions{
                .padding = kit::ui::EdgeInsets::all(12),
                .decoration = kit::ui::BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest,
                                                     .borderRadius = kit::ui::BorderRadius::circular(8)}},
            moduleSetLine(commercialPresetLabel(presets.get(), displayName, *snapshot.presetKey,
                                                *snapshot.presetVersion),
                          std::nullopt, "po-module-set-commercial-preset")));
      }
    }

    // An unset selectedPreset_ leaves the picker without a value, which is its state after
    // hydrate() and after a toggle.
    material::DropdownOptions<std::string> picker{
        .value = selectedPreset_,
        .hint = t("adminSetQuickStartHint"),
        .decoration = material::InputDecoration{.labelText = t("adminSetQuickStart"), .hintMaxLines = 1}};
    // Without a preset registry the picker still shows, with no items; the checkboxes do not
    // depend on it.
    if (presets) {
      for (const ModulePreset& preset : presets->presets())
        picker.items.push_back({preset.key.value(), displayName(preset.displayNameKey)});
    }
    if (canEdit) picker.onChanged = [this](const std::string& key) { choosePreset(key); };
    rows.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(Key("po-module-set-preset"),
                                                                         std::move(picker)));

    // The rows follow the registry, not the draft. A configured key that is not registered gets no
    // checkbox, yet the preview lines still list it under its raw key.
    for (const auto& module : registry->modules()) {
      const std::string key = module->key().value();
      material::CheckboxOptions box{.value = editor_->configuredModulesDraft().contains(key)};
      // The value passed by the checkbox is ignored, because toggle() flips whatever the editor's
      // draft holds. The key is captured by value since the loop variable is gone by the time of
      // the tap.
      if (canEdit) box.onChanged = [this, key](std::optional<bool>) { toggle(key); };
      rows.push_back(kit::ui::keyed<material::CheckboxListTile>(
          Key("po-module-set-module-" + key), displayName(module->displayNameKey()), std::move(box), key));
    }

    const std::optional<OrganizationConfigurationPreview>& preview = editor_->preview();
    // These rows depend on the editor's preview and not on previewShown_, so they appear outside
    // the preview box and go away once the editor has no preview.
    if (preview) {
      for (const ModuleKey& dependency : preview->missingMandatoryDependencies) {
        const std::string key = dependency.value();
        // A dependency may name a module that is not registered; its row then shows the plain key.
        const auto known = registry->find(dependency);
        const std::string name = known ? displayName(known->displayNameKey()) : key;
        std::function<void()> add;
        if (canEdit) add = [this, key] { addDependency(key); };
        rows.push_back(kit::ui::keyed<kit::ui::Row>(
            Key("po-module-set-missing-" + key),
            WidgetList{make<kit::ui::Expanded>(
                           moduleSetLine(t("adminSetTitle") + " " + t("adminSetRequired") + " " + name)),
                       kit::ui::keyed<material::TextButton>(Key("po-module-set-add-" + key),
                                                            t("adminSetAddRequired"),
                                                            material::ButtonOptions{.onPressed = add})}));
      }
    }
    if (const auto& failure = editor_->failure()) {
      rows.push_back(
          controls::errorLine(context, t(moduleSetFailureTextKey(failure->kind)), "po-module-set-error"));
    }
    WidgetList buttons;
    // Reload is offered for a version conflict alone, since it drops the draft. After other
    // failures the draft stays and no such button appears.
    if (editor_->status() == EditorStatus::versionConflict) {
      buttons.push_back(kit::ui::keyed<controls::AppButton>(
          Key("po-module-set-reload"), t("adminSetReload"),
          controls::AppButtonOptions{.onPressed = [this] { reload(); },
                                     .icon = "refresh",
                                     .variant = controls::AppButtonVariant::secondary}));
    }
    // A commercial configuration gets no preview button, and as the save button lives inside the
    // preview box, it gets no save either.
    if (!commercial) {
      std::function<void()> showPreview;
      if (canEdit) showPreview = [this] { previewChange(); };
      buttons.push_back(kit::ui::keyed<controls::AppButton>(
          Key("po-module-set-preview-button"), t("adminSetPreview"),
          controls::AppButtonOptions{.onPressed = showPreview, .icon = "preview"}));
    }
    if (!buttons.empty())
      rows.push_back(
          make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));

    // The save button exists only in this box, and the handlers that change the draft close it, so
    // a changed draft has to be previewed again before it can be saved. "Current" is taken from
    // the read and "after" from the draft, while added and removed come from the editor's preview.
    if (previewShown_ && !commercial) {
      // Stands in when the editor holds no preview, so the added and removed lines show the text
      // for an empty set.
      const OrderedKeySet<std::string> none;
      const bool applying = editor_->status() == EditorStatus::applying;
      std::function<void()> save;
      // Whether a save is possible is the editor's decision: with missing dependencies the box is
      // open but the button stays disabled. spawn() starts the coroutine, as a button callback
      // cannot await it.
      if (editor_->canApply()) save = [this] { kit::spawn(apply()); };
      rows.push_back(kit::ui::keyed<kit::ui::Container>(
          Key("po-module-set-preview"),
          kit::ui::ContainerOptions{
              .padding = kit::ui::EdgeInsets::all(12),
              .decoration = kit::ui::BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest,
                                                   .borderRadius = kit::ui::BorderRadius::circular(8)}},
          controls::spacedColumn(WidgetList{
              moduleSetLine(t("adminSetPreview"), theme.textTheme.titleSmall),
              moduleSetLine(t("adminSetCurrent") + " " + names(widget().read->configuredModuleKeys()),
                            std::nullopt, "po-module-set-preview-current"),
              moduleSetLine(t("adminSetAfter") + " " + names(editor_->configuredModulesDraft()), std::nullopt,
                            "po-module-set-preview-after"),
              moduleSetLine(t("adminSetAdded") + " " + names(preview ? preview->addedModuleKeys : none),
                            std::nullopt, "po-module-set-preview-added"),
              moduleSetLine(t("adminSetRemoved") + " " + names(preview ? preview->removedModuleKeys : none),
                            std::nullopt, "po-module-set-preview-removed"),
              make<kit::ui::Align>(
                  kit::ui::keyed<controls::AppButton>(
                      Key("po-module-set-apply"), t(applying ? "adminSetSaving" : "adminSetSave"),
                      controls::AppButtonOptions{.onPressed = save, .icon = "save"}),
                  kit::ui::Alignment::centerLeft())})));
    }

    return kit::ui::keyed<kit::ui::Container>(
        Key("po-module-set-editor"),
        kit::ui::ContainerOptions{
            .padding = kit::ui::EdgeInsets::all(12),
            .decoration =
                kit::ui::BoxDecoration{
                    .border = kit::ui::BorderSide{.color = theme.colorScheme.outlineVariant},
                    .borderRadius = kit::ui::BorderRadius::circular(8)}},
        controls::spacedColumn(std::move(rows)));
  }

 private:
  // Makes the given read the editor's starting point and clears the two panel fields, which
  // described the previous draft. It changes them without setState because it is called from
  // initState() and didUpdateWidget(), not from a tap.
  void hydrate() {
    editor_->selectOrganizationFromRead(widget().organizationId, widget().read);
    previewShown_ = false;
    selectedPreset_.reset();
  }
  // After a single change the draft is no longer the picked preset, so the picker is cleared:
  // "service_cmms" followed by a tap on "rentals" leaves the preset's modules ticked and the
  // picker empty.
  void toggle(const std::string& key) {
    setState([&] {
      editor_->toggleConfiguredModule(key);
      selectedPreset_.reset();
      previewShown_ = false;
    });
  }
  // Hands the preset's whole key list to the editor in one call. The composition is fetched with
  // read(), not watch(), because this runs from a callback and not during build().
  void choosePreset(const std::string& key) {
    const std::shared_ptr<const ModulePresetRegistry> presets =
        ref().read(talvarisPlatformCompositionProvider)->modulePresetRegistry();
    // The key's form is checked before a ModulePresetKey is built from it. A missing registry, a
    // malformed key or an unknown preset leaves the draft and the picker as they were.
    if (!presets || !isLowerSnakeKey(key)) return;
    const ModulePreset* preset = presets->find(ModulePresetKey(key));
    if (preset == nullptr) return;
    std::vector<std::string> keys;
    for (const ModuleKey& module : preset->moduleKeys) keys.push_back(module.value());
    setState([&] {
      editor_->replaceConfiguredModules(keys);
      selectedPreset_ = key;
      previewShown_ = false;
    });
  }
  // The box opens whatever the preview finds. If a ticked module lacks a required one, the user
  // sees the change together with the rows that add what is missing, and cannot save yet.
  void previewChange() {
    setState([&] {
      editor_->previewConfiguredModules();
      previewShown_ = true;
    });
  }
  // Closes the preview because the result it showed is outdated. The added module may have
  // requirements of its own: with "maintenance" ticked, adding "devices" still leaves "customers"
  // to be reported by the next preview.
  void addDependency(const std::string& key) {
    setState([&] {
      editor_->addConfiguredModule(key);
      previewShown_ = false;
    });
  }
  // Nothing is reset here. The section watches this provider, so invalidating it fetches a new
  // read, and the rebuilt panel receives that read in didUpdateWidget(), which drops the draft and
  // the conflict.
  void reload() {
    ref().invalidate(platformOwnerOrganizationModuleConfigurationProvider(widget().organizationId.value()));
  }

  // Saves the previewed change. What is needed after the wait is copied into locals first: the
  // shared pointer keeps the editor alive if the panel goes away meanwhile, and the noted id stays
  // that of the organization the save was started for, even if the editor is given another one.
  kit::Future<void> apply() {
    const kit::WeakRef<ModuleSetEditorPanelState> alive = alive_.get();
    std::shared_ptr<OrganizationConfigurationEditor> editor = editor_;
    const std::optional<OrganizationId> noted = editor->organizationId();
    // The save is started before the rebuild, so build() already finds the applying status and
    // shows the saving label. Awaiting first would leave the old buttons on screen during the
    // request.
    kit::Future<OrganizationConfigurationEditorApplyResult> applying = editor->applyPreview();
    setState([] {});  // the saving label; everything disabled
    const OrganizationConfigurationEditorApplyResult result = co_await std::move(applying);
    // The panel may have been destroyed during the wait. The weak reference lives in the coroutine
    // and must be tested first, because mounted() already reads the panel itself.
    if (!alive || !mounted()) co_return;
    // Runs even when nothing was adopted, since the rebuild is what brings a failure or a conflict
    // on screen. In that case the open preview and the picked preset stay.
    setState([&] {
      if (result.adopted) {
        previewShown_ = false;
        selectedPreset_.reset();
      }
    });
    // Stops here without a commit: reloading now would bring a new read and throw away the draft
    // the user may want to retry. Commit and adoption are separate answers, so the reload and the
    // access refresh depend on the commit alone.
    if (!result.committed) co_return;
    ref().invalidate(platformOwnerOrganizationModuleConfigurationProvider(widget().organizationId.value()));
    // The refresh receives the id noted at the start and the active organization's snapshot, so it
    // can limit itself to a save that concerns the active organization.
    refreshModuleAccessAfterInternalSetSave(ref().read(activeOrganizationContextSnapshotProvider),
                                            ref().read(invalidateTalvarisModuleAccessSourcesProvider),
                                            noted ? std::optional<std::string>(noted->value()) : std::nullopt,
                                            true);
  }

  // Shared and not unique, because a running apply() holds it as well.
  std::shared_ptr<OrganizationConfigurationEditor> editor_;
  // Set by previewChange() even if the preview has issues; it records that the box is open, not
  // that the draft can be saved.
  bool previewShown_ = false;
  std::optional<std::string> selectedPreset_;
  // Declared last, so it is destroyed before the other members.
  kit::WeakFactory<ModuleSetEditorPanelState> alive_{this};
};

}  // namespace

// The key is put on a padding of zero around the text, which gives the line a key without changing
// its layout. An empty key returns the bare text.
kit::ui::WidgetPtr moduleSetLine(std::string text, std::optional<kit::ui::TextStyle> style,
                                 const std::string& key) {
  WidgetPtr shown = make<kit::ui::Text>(std::move(text), kit::ui::TextOptions{.style = style});
  if (key.empty()) return shown;
  return kit::ui::keyed<kit::ui::Padding>(Key(key), kit::ui::EdgeInsets::all(0), std::move(shown));
}

// The command provider is read once and not watched, as the editor is created outside build() and
// kept.
std::shared_ptr<OrganizationConfigurationEditor> internalSetEditor(kit::ui::WidgetRef& ref) {
  return OrganizationConfigurationEditor::create(
      ref.read(organizationConfigurationCommandProvider),
      {.platformInternalFullAccess = true, .mayEditConfiguredModules = true});
}

// There is no default branch, so a compiler that checks enum switches can point out a newly added
// kind. Until it has a case of its own, such a kind falls through to the "unavailable" text.
std::string moduleSetFailureTextKey(OrganizationConfigurationEditorFailureKind kind) {
  switch (kind) {
    case FailureKind::commercialConfigurationIsImmutable:
      return "adminSetCommercialBlocked";
    case FailureKind::versionConflict:
      return "adminSetConflict";
    case FailureKind::invalidDraft:
      return "adminSetInvalid";
    case FailureKind::unavailable:
      break;
  }
  return "adminSetUnavailable";
}

std::string moduleSetNames(const ModuleRegistry& registry,
                           const std::function<std::string(const std::string&)>& displayName,
                           const OrderedKeySet<std::string>& keys, const std::string& emptyText) {
  std::vector<std::string> names;
  for (const std::string& key : keys) {
    // The form is checked before a ModuleKey is built, so a malformed key is treated like an
    // unknown one and shown as it stands.
    std::shared_ptr<const TalvarisModule> module =
        isLowerSnakeKey(key) ? registry.find(ModuleKey(key)) : nullptr;
    names.push_back(module ? displayName(module->displayNameKey()) : key);
  }
  if (names.empty()) return emptyText;
  // Sorting comes after the translation, so the order follows the names on screen and may differ
  // between languages. The comparison is by byte: "Rentals" comes before an untranslated
  // "old_module", because capitals precede small letters.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

std::string commercialPresetLabel(const ModulePresetRegistry* presets,
                                  const std::function<std::string(const std::string&)>& displayName,
                                  const std::string& presetKey, int presetVersion) {
  const std::string version = " • v" + std::to_string(presetVersion);
  // The null test and the form test come first, so the lookup runs only with a registry and a
  // well-formed key. Otherwise the label falls back to the key.
  const ModulePreset* preset =
      presets != nullptr && isLowerSnakeKey(presetKey) ? presets->find(ModulePresetKey(presetKey)) : nullptr;
  if (preset != nullptr) {
    const std::string name = displayName(preset->displayNameKey);
    // A display name equal to the key adds nothing, so "service_cmms" at version 2 gives
    // "service_cmms • v2" and not the key twice.
    if (name != presetKey) return name + " (" + presetKey + ")" + version;
  }
  return presetKey + version;
}

std::unique_ptr<kit::ui::StateBase> OrganizationModuleSetEditorPanel::createState() const {
  return std::make_unique<ModuleSetEditorPanelState>();
}

WidgetPtr PlatformOwnerOrganizationModulesSection::build(kit::ui::BuildContext& context,
                                                         kit::ui::WidgetRef& ref) const {
  // This must stay ahead of the configuration provider's watch below, since watching it is what
  // starts the read. Because the role state is watched too, the section appears or disappears when
  // that state changes.
  if (!platformOwnerHomeAccessAllowed(ref.watch(platformContextResolutionStateProvider)))
    return make<kit::ui::SizedBox>(0, 0);
  const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
  const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
  const std::string id = organizationId.value();
  const auto& answer = ref.watch(platformOwnerOrganizationModuleConfigurationProvider(id));
  kit::ProviderContainer* container = &kit::ui::providerContainerOf(context);
  // Used for a failed read and for an answer that does not fit; both show the same text and differ
  // in their key. The button captures the container and a copy of the id, not the `ref` of this
  // build, because it is pressed later.
  auto failure = [&](const std::string& key) {
    return controls::stateMessage(
        t("adminModulesFailure"), false,
        make<controls::AppButton>(
            t("adminModulesRetry"),
            controls::AppButtonOptions{.onPressed =
                                           [container, id] {
                                             container->invalidate(
                                                 platformOwnerOrganizationModuleConfigurationProvider(id));
                                           },
                                       .icon = "refresh",
                                       .variant = controls::AppButtonVariant::secondary}),
        key);
  };
  WidgetPtr body;
  // Errors are tested before values, so an answer that has an error shows the failure whether or
  // not it holds a value too.
  if (answer.hasError()) {
    body = failure("po-organization-modules-failure");
  } else if (!answer.hasValue()) {
    body = controls::stateMessage(t("adminModulesLoading"), true, nullptr, "po-organization-modules-loading");
  } else if (const PlatformOwnerOrganizationModuleConfigurationRead& read = answer.requireValue();
             read.snapshot.organizationId != organizationId || !read.read) {
    // An answer for another organization must not be shown under this one, and a missing command
    // read would be dereferenced below. Both end in the retry message.
    body = failure("po-organization-modules-mismatch");
  } else {
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList column{make<kit::ui::Text>(t("adminModulesExplanation"),
                                          kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
                      make<controls::OrganizationModuleConfigurationList>(
                          organization_settings::organizationModuleListOptions(
                              read.snapshot, std::string(AppLocalizations::of(context).localeName())))};
    // The panel gets the very pointer held by the provider's answer. That identity is how it tells
    // a plain rebuild from a new read.
    if (!read.read->ownerAccessActive())
      column.push_back(make<OrganizationModuleSetEditorPanel>(organizationId, read.snapshot, read.read));
    // The id is part of the key, so the content of one organization is distinct from that of the
    // next.
    body = kit::ui::keyed<kit::ui::Padding>(Key("po-organization-modules-" + id), kit::ui::EdgeInsets::all(0),
                                            controls::spacedColumn(std::move(column), 12));
  }
  return kit::ui::keyed<controls::SectionCard>(Key("po-organization-modules"), t("adminModulesTitle"),
                                               "extension", std::move(body));
}

}  // namespace talvaris::platform_admin
