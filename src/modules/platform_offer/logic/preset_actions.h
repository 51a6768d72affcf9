// The preset catalogue's version actions: which a version offers (in menu order), whether its menu is
// enabled at all, the visibilities a publication may choose, and the run of one action against the
// durable catalogue with the catalogue's own steps (the visibility choice, the deletion question with
// its second factor, the re-read, the editor) behind PresetActionHost. Also the card's target and module
// lines and the check of the organization price catalogue read in pricing mode.
//
//   for (PresetAction action : presetActionMenu(entry)) menu.push_back(presetActionTextKey(action));
//   co_await runPresetAction(host, repository, entry, PresetAction::publish);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace talvaris {
class ModuleRegistry;
}

namespace talvaris::module_presets {
class DurablePresetCatalogRepository;
}

namespace talvaris::platform_offer {

using module_presets::DurablePresetCatalogEntry;
using module_presets::PresetCatalogVisibility;

// Declared in this order (archivePreset is 4, deleteUnusedVersion 5); the menu lists delete first.
enum class PresetAction { edit, publish, nextVersion, archiveVersion, archivePreset, deleteUnusedVersion };

std::string_view enumName(PresetAction action);
std::string textForm(PresetAction action);  // "PresetAction.edit"
// "offerPresetEdit", "offerPresetPublish", "offerPresetNext", "offerPresetArchiveVersion",
// "offerPresetArchive", "offerDeletePermanently".
std::string_view presetActionTextKey(PresetAction action);

// The actions whose condition holds, in menu order: edit, publish, next version, archive version, delete
// unused version, archive preset.
std::vector<PresetAction> presetActionMenu(const DurablePresetCatalogEntry& entry);
// Whether the menu is enabled: a version never published (draft or archived) always; otherwise not for
// an archived preset, nor for an archived version that is not the current one.
bool hasPresetActions(const DurablePresetCatalogEntry& entry);
// Owner only always; selected organizations when the recipe has targets; the public catalogue for ready.
std::vector<PresetCatalogVisibility> publishVisibilityChoices(const DurablePresetCatalogEntry& entry);

// "offerPresetOwnerOnly", "offerPresetSelected", "offerPresetPublic"; "offerPresetDraft", ...;
// "offerPresetReady", "offerPresetIndividual".
std::string_view visibilityLabelKey(PresetCatalogVisibility visibility);
std::string_view lifecycleLabelKey(module_presets::PresetCatalogLifecycle lifecycle);
std::string_view categoryLabelKey(module_presets::PresetCatalogCategory category);

// The ids in ascending order, each as its trimmed name, `unavailable` for one without a name; ", ".
std::string targetOrganizationLabels(const std::vector<OrganizationId>& ids,
                                     const std::map<std::string, std::string>& namesById,
                                     std::string_view unavailable);
// Each key in the recipe's order as `nameOf` of its display-name key when the registry knows the key,
// else `unavailable`; ", ".
std::string presetModuleNames(const OrderedKeySet<ModuleKey>& keys, const ModuleRegistry& registry,
                              const std::function<std::string(const std::string&)>& nameOf,
                              std::string_view unavailable);

// The reply of the organization price catalogue: itself when it holds a list under
// "organizationPriceFamilies", else kit::StateError "Invalid organization price catalog".
kit::Json requireOrganizationPriceCatalog(kit::Json reply);
// Calls `loader` so that a synchronous throw arrives as a failed future, then checks the reply.
kit::Future<kit::Json> readOrganizationPrices(const std::function<kit::Future<kit::Json>()>& loader);

// What an action asks of the catalogue that runs it.
class PresetActionHost {
 public:
  virtual ~PresetActionHost() = default;
  // The catalogue is still shown.
  virtual bool shown() const = 0;
  virtual kit::Future<std::optional<PresetCatalogVisibility>> chooseVisibility(
      const DurablePresetCatalogEntry& entry) = 0;
  // True only after the question, the second factor and an unchanged session and acting context.
  virtual kit::Future<bool> confirmDeletion(const DurablePresetCatalogEntry& entry) = 0;
  // Invalidates the catalogue and awaits the new list; false when the read failed.
  virtual kit::Future<bool> refresh() = 0;
  // The entry of `versionId` in the list just read.
  virtual std::optional<DurablePresetCatalogEntry> findVersion(const PresetVersionId& versionId) = 0;
  // Pushes the editor on the entry (none: a new preset) and awaits it (a true result refreshes).
  virtual kit::Future<void> openEditor(std::optional<DurablePresetCatalogEntry> entry) = 0;
  // Sets the busy flag (rebuilding while shown).
  virtual void setBusy(bool busy) = 0;
  virtual bool busy() const = 0;
  // "offerPresetSavedReadFailed", "offerPresetUnconfirmed" (only while shown).
  virtual void showMessage(std::string_view key) = 0;
};

// Runs one action: edit opens the editor without the busy flag; any other action only while not busy,
// holding the flag to its end (during the editor a next version opens). A write is followed by a re-read
// (its failure told as saved but not re-read); any failure is told as unconfirmed.
// The host outlives its screen (its `shown` answers false once the screen is gone).
kit::Future<void> runPresetAction(std::shared_ptr<PresetActionHost> host,
                                  std::shared_ptr<module_presets::DurablePresetCatalogRepository> repository,
                                  DurablePresetCatalogEntry entry, PresetAction action);

}  // namespace talvaris::platform_offer
