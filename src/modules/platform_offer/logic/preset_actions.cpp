// The preset catalogue's version actions and card lines.
#include "src/modules/platform_offer/logic/preset_actions.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/platform/module_keys.h"
#include "src/platform/module_registry.h"

namespace talvaris::platform_offer {

using module_presets::PresetCatalogCategory;
using module_presets::PresetCatalogLifecycle;

// Works out from one catalogue entry which version actions it offers, names them and the entry's
// properties by text key, and carries out the one chosen. The menu and its enabled state are
// derived from the entry alone, so they are only as fresh as the list it came from. Running an
// action takes the busy flag, asks the host for a choice or confirmation where one is needed,
// writes through the repository and then has the host read the list again. The remaining functions
// build the joined card lines and check the shape of the price reply.
std::string_view enumName(PresetAction action) {
  switch (action) {
    case PresetAction::edit:
      return "edit";
    case PresetAction::publish:
      return "publish";
    case PresetAction::nextVersion:
      return "nextVersion";
    case PresetAction::archiveVersion:
      return "archiveVersion";
    case PresetAction::archivePreset:
      return "archivePreset";
    case PresetAction::deleteUnusedVersion:
      return "deleteUnusedVersion";
  }
  // The switch has no default label, so a compiler can warn when a new enumerator is not handled.
  // This return serves only a value outside the enumeration.
  return "edit";
}

std::string textForm(PresetAction action) {
  return "PresetAction." + std::string(enumName(action));
}

std::string_view presetActionTextKey(PresetAction action) {
  switch (action) {
    case PresetAction::edit:
      return "offerPresetEdit";
    case PresetAction::publish:
      return "offerPresetPublish";
    case PresetAction::nextVersion:
      return "offerPresetNext";
    case PresetAction::archiveVersion:
      return "offerPresetArchiveVersion";
    case PresetAction::archivePreset:
      return "offerPresetArchive";
    case PresetAction::deleteUnusedVersion:
      return "offerDeletePermanently";
  }
  return "offerPresetEdit";
}

namespace {
bool presetArchived(const DurablePresetCatalogEntry& entry) {
  return entry.presetArchivedAt.has_value();
}
// A version that was once published fails this test even after it is archived, which keeps
// permanent deletion away from it.
bool neverPublishedDraftOrArchived(const DurablePresetCatalogEntry& entry) {
  const PresetCatalogLifecycle lifecycle = entry.definition.lifecycle;
  return !entry.publishedAt &&
         (lifecycle == PresetCatalogLifecycle::draft || lifecycle == PresetCatalogLifecycle::archived);
}
}  // namespace

// The conditions are independent and the order of the pushes is the order shown. A current
// published version of a preset that is not archived gets next version, then archive preset.
std::vector<PresetAction> presetActionMenu(const DurablePresetCatalogEntry& entry) {
  std::vector<PresetAction> menu;
  const bool current = entry.isCurrentVersion;
  const PresetCatalogLifecycle lifecycle = entry.definition.lifecycle;
  if (entry.isEditableDraft()) menu.push_back(PresetAction::edit);
  // An editable draft of another category can be edited but gets no publish entry.
  if (entry.isEditableDraft() && entry.definition.category == PresetCatalogCategory::ready)
    menu.push_back(PresetAction::publish);
  if (current && lifecycle == PresetCatalogLifecycle::published) menu.push_back(PresetAction::nextVersion);
  // The current version is never archived by itself: for it the last condition offers archiving
  // the whole preset instead, so the two archive actions never appear together.
  if (!presetArchived(entry) && !current && lifecycle != PresetCatalogLifecycle::archived)
    menu.push_back(PresetAction::archiveVersion);
  if (neverPublishedDraftOrArchived(entry)) menu.push_back(PresetAction::deleteUnusedVersion);
  if (!presetArchived(entry) && current) menu.push_back(PresetAction::archivePreset);
  return menu;
}

bool hasPresetActions(const DurablePresetCatalogEntry& entry) {
  // Must come before the archived-preset test, because an unpublished draft inside an archived
  // preset can still be deleted.
  if (neverPublishedDraftOrArchived(entry)) return true;
  if (presetArchived(entry)) return false;
  return entry.isCurrentVersion || entry.definition.lifecycle != PresetCatalogLifecycle::archived;
}

// Owner only is added unconditionally, so the list is never empty. A ready entry with targets gets
// all three choices, and one of another category without targets gets just the first.
std::vector<PresetCatalogVisibility> publishVisibilityChoices(const DurablePresetCatalogEntry& entry) {
  std::vector<PresetCatalogVisibility> choices{PresetCatalogVisibility::ownerOnly};
  if (!entry.definition.targetOrganizationIds.empty())
    choices.push_back(PresetCatalogVisibility::selectedOrganizations);
  if (entry.definition.category == PresetCatalogCategory::ready)
    choices.push_back(PresetCatalogVisibility::publicCatalog);
  return choices;
}

std::string_view visibilityLabelKey(PresetCatalogVisibility visibility) {
  switch (visibility) {
    case PresetCatalogVisibility::ownerOnly:
      return "offerPresetOwnerOnly";
    case PresetCatalogVisibility::selectedOrganizations:
      return "offerPresetSelected";
    case PresetCatalogVisibility::publicCatalog:
      return "offerPresetPublic";
  }
  return "offerPresetOwnerOnly";
}

std::string_view lifecycleLabelKey(PresetCatalogLifecycle lifecycle) {
  switch (lifecycle) {
    case PresetCatalogLifecycle::draft:
      return "offerPresetDraft";
    case PresetCatalogLifecycle::published:
      return "offerPresetPublished";
    case PresetCatalogLifecycle::archived:
      return "offerPresetArchived";
  }
  return "offerPresetDraft";
}

std::string_view categoryLabelKey(PresetCatalogCategory category) {
  return category == PresetCatalogCategory::ready ? "offerPresetReady" : "offerPresetIndividual";
}

std::string targetOrganizationLabels(const std::vector<OrganizationId>& ids,
                                     const std::map<std::string, std::string>& namesById,
                                     std::string_view unavailable) {
  std::vector<std::string> sorted;
  for (const OrganizationId& id : ids) sorted.push_back(id.value());
  // Sorted by id, not by name, so the line stays the same however the targets are stored. Ids "b"
  // and "a" with only "a" named " Zeta " give "Zeta" followed by the unavailable text.
  std::sort(sorted.begin(), sorted.end());
  std::string out;
  for (const std::string& id : sorted) {
    const auto found = namesById.find(id);
    // An id without a name and one whose name is only spaces both end up empty here, so a single
    // test below covers them.
    std::string name = found == namesById.end() ? std::string() : std::string(kit::text::trim(found->second));
    out += (out.empty() ? "" : ", ") + (name.empty() ? std::string(unavailable) : name);
  }
  return out;
}

std::string presetModuleNames(const OrderedKeySet<ModuleKey>& keys, const ModuleRegistry& registry,
                              const std::function<std::string(const std::string&)>& nameOf,
                              std::string_view unavailable) {
  std::string out;
  for (const ModuleKey& key : keys) {
    const auto module = registry.find(key);
    // An unknown key keeps its place in the line as the unavailable text instead of being dropped.
    out += (out.empty() ? "" : ", ") + (module ? nameOf(module->displayNameKey()) : std::string(unavailable));
  }
  return out;
}

kit::Json requireOrganizationPriceCatalog(kit::Json reply) {
  // The object test comes first, so the member is looked up only on an object. An empty list is
  // accepted.
  if (!reply.isObject() || !reply["organizationPriceFamilies"].isArray())
    throw kit::StateError("Invalid organization price catalog");
  return reply;
}

kit::Future<kit::Json> readOrganizationPrices(const std::function<kit::Future<kit::Json>()>& loader) {
  // Only the call itself is guarded here. A throw before the loader returns its future becomes a
  // failed future, so the await below meets both kinds of failure in the same way.
  kit::Future<kit::Json> reply = [&] {
    try {
      return loader();
    } catch (...) {
      return kit::Future<kit::Json>::failed(std::current_exception());
    }
  }();
  co_return requireOrganizationPriceCatalog(co_await std::move(reply));
}

// The parameters are taken by value so that the coroutine keeps the host, the repository and the
// entry alive across its suspensions.
kit::Future<void> runPresetAction(std::shared_ptr<PresetActionHost> host,
                                  std::shared_ptr<module_presets::DurablePresetCatalogRepository> repository,
                                  DurablePresetCatalogEntry entry, PresetAction action) {
  if (action == PresetAction::edit) {
    co_await host->openEditor(entry);
    co_return;
  }
  // Nothing is awaited between this test and setting the flag, so a second action started on the
  // same thread finds the flag already set.
  if (host->busy()) co_return;
  host->setBusy(true);
  try {
    // Set only after a write that still needs the closing re-read. A dismissed choice or a
    // declined deletion leaves it false and ends without a message.
    bool wrote = false;
    switch (action) {
      case PresetAction::publish: {
        const std::optional<PresetCatalogVisibility> visibility = co_await host->chooseVisibility(entry);
        if (!visibility) break;
        std::vector<OrganizationId> targets;
        // Targets go along only with the selected-organizations choice; for the others an empty
        // list is sent even if the entry has targets.
        if (*visibility == PresetCatalogVisibility::selectedOrganizations)
          targets = entry.definition.targetOrganizationIds;
        co_await repository->publishVersion(entry, *visibility, std::move(targets));
        wrote = true;
        break;
      }
      case PresetAction::nextVersion: {
        const PresetVersionId created = co_await repository->createNextVersion(entry);
        // This case reads the list itself because the created version has to be found in it before
        // the editor can open. It leaves the write flag false so that the list is not read a
        // second time below.
        if (!co_await host->refresh()) {
          host->showMessage("offerPresetSavedReadFailed");
          break;
        }
        std::optional<DurablePresetCatalogEntry> next = host->findVersion(created);
        // The screen may have gone while the list was being read, hence the test before opening.
        if (next && host->shown()) co_await host->openEditor(std::move(next));
        break;
      }
      case PresetAction::archiveVersion:
        co_await repository->archiveVersion(entry);
        wrote = true;
        break;
      case PresetAction::archivePreset:
        co_await repository->archivePreset(entry);
        wrote = true;
        break;
      case PresetAction::deleteUnusedVersion:
        if (!co_await host->confirmDeletion(entry)) break;
        co_await repository->deleteUnusedVersion(entry);
        wrote = true;
        break;
      case PresetAction::edit:
        break;
    }
    if (wrote && !co_await host->refresh()) host->showMessage("offerPresetSavedReadFailed");
  } catch (...) {
    // Reached by a failure at any awaited step, including one after the write went through, so the
    // outcome is reported as unconfirmed and not as failed.
    host->showMessage("offerPresetUnconfirmed");
  }
  // Every branch leaves the switch with break so that it arrives here; a co_return inside the try
  // would leave the catalogue busy.
  host->setBusy(false);
}

}  // namespace talvaris::platform_offer
