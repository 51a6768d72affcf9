// The module preset editor's rules: the stable key made from the typed key or the name, the draft of the
// page's controls (a category or visibility choice clears what it no longer allows), the recipe it saves
// and the save itself: local checks and the preset policy before any call, then a new draft or the update
// of the edited one; the result names the text to show.
//
//   PresetEditorDraft draft = PresetEditorDraft::of(entry, ready, {});
//   draft.name = "Serwis maszyn";
//   PresetSaveResult result = co_await savePresetDraft(draft, entry, registry, *repository);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

#include "kit/async/future.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace talvaris {
class ModuleRegistry;
}

namespace talvaris::module_presets {
class DurablePresetCatalogRepository;
}

namespace talvaris::platform_offer {

// Trimmed and lower case; runs of anything but a-z, 0-9 and "_" become one "_", runs of "_" one "_", one
// leading and one trailing "_" go. Letters outside a-z are not transliterated ("Mój" gives "m_j").
std::string normalizePresetKey(std::string_view text);

struct PresetEditorDraft {
  std::string keyText{};
  std::string name{};
  std::string description{};
  module_presets::PresetCatalogCategory category = module_presets::PresetCatalogCategory::ready;
  module_presets::PresetCatalogVisibility visibility = module_presets::PresetCatalogVisibility::ownerOnly;
  OrderedKeySet<ModuleKey> modules{};
  std::vector<OrganizationId> organizations{};

  // From the edited entry's recipe (none: empty texts, `category`, owner only), with `initialModules`
  // ticked as well.
  static PresetEditorDraft of(const std::optional<module_presets::DurablePresetCatalogEntry>& entry,
                              module_presets::PresetCatalogCategory category,
                              const OrderedKeySet<ModuleKey>& initialModules);

  // Individual forces owner only and empties the targets.
  void chooseCategory(module_presets::PresetCatalogCategory chosen);
  // Anything but selected organizations empties the targets.
  void chooseVisibility(module_presets::PresetCatalogVisibility chosen);
  void toggleModule(const ModuleKey& key);
  void toggleOrganization(const OrganizationId& id);
};

// Ok, or the text key to show under the module list ("presetNameKeyRequired", "presetIssue_<issue>",
// "presetSaveUnconfirmed").
struct PresetSaveResult {
  bool saved = false;
  std::string errorKey{};
};

// The recipe of a save, or the key "presetNameKeyRequired" when the name or the normalized key is empty.
// An edited entry keeps its key, version, category, source and questionnaire.
std::variant<module_presets::PresetCatalogDefinition, std::string> presetDefinitionOf(
    const PresetEditorDraft& draft, const std::optional<module_presets::DurablePresetCatalogEntry>& entry);

// The checks, then createDraft (no entry) or updateDraft. `beforeCall` runs once the checks passed.
kit::Future<PresetSaveResult> savePresetDraft(
    PresetEditorDraft draft, std::optional<module_presets::DurablePresetCatalogEntry> entry,
    std::shared_ptr<const ModuleRegistry> registry,
    std::shared_ptr<module_presets::DurablePresetCatalogRepository> repository,
    std::function<void()> beforeCall = {});

}  // namespace talvaris::platform_offer
