// The module catalogue management without screens.
#include "src/modules/platform_offer/logic/module_catalog_view.h"

#include "kit/async/helpers.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/core/text_table.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"

namespace talvaris::platform_offer {

namespace {

// Joins three repository reads into one future under a single time limit and projects the result
// into a snapshot of catalogue items. The remaining functions are synchronous, keep no state
// between calls and work from that snapshot, one of its items or a preset list. The list and the
// counts share one quick filter rule and both leave technical presets out, so they agree when no
// other filter is set. Texts mostly leave here as keys for the caller to translate. The form
// builders expect the caller to pass in the set of keys already defined, which is gathered from
// the same snapshot.
struct CatalogReads {
  std::vector<CommercialModuleDefinition> definitions;
  std::vector<PlatformTechnicalCatalogRegistryEntry> mirror;
  std::vector<PlatformModuleDistributionTarget> targets;
};

// The futures come in by value, so the coroutine frame owns them while it is suspended. The
// requests behind them were made when the arguments were evaluated, so awaiting them one after
// another costs about as long as the slowest read, not the sum of the three.
kit::Future<CatalogReads> awaitReads(kit::Future<std::vector<CommercialModuleDefinition>> definitions,
                                     kit::Future<std::vector<PlatformTechnicalCatalogRegistryEntry>> mirror,
                                     kit::Future<std::vector<PlatformModuleDistributionTarget>> targets) {
  CatalogReads reads;
  // An error in one read is thrown from its co_await and leaves the coroutine, so a partly filled
  // CatalogReads is never returned. If several reads fail, the first in this order is the one
  // reported.
  reads.definitions = co_await std::move(definitions);
  reads.mirror = co_await std::move(mirror);
  reads.targets = co_await std::move(targets);
  co_return reads;
}

}  // namespace

// The shared pointers and the organizations are taken by value because the coroutine outlives the
// call: its frame keeps them alive until the projection has run.
kit::Future<PlatformOwnerModuleCatalogSnapshot> loadModuleCatalog(
    std::shared_ptr<const CommercialConfigurationRepository> repository,
    std::vector<ServiceCompany> organizations, std::shared_ptr<const ModuleRegistry> modules,
    std::shared_ptr<const ModulePresetRegistry> presets) {
  kit::Future<CatalogReads> all =
      awaitReads(repository->getModulesForPlatformOwner(), repository->getTechnicalCatalogRegistryForOwner(),
                 repository->getDistributionTargetsForOwner(std::nullopt));
  // The limit wraps the joined future, not the single reads: reads ending after 5, 12 and 19
  // seconds pass, while one still open at 20 seconds fails the load with kit::TimeoutError.
  const CatalogReads reads = co_await kit::timeout(all, kModuleCatalogLoadLimit);
  // Runs only once the three reads have succeeded. The targets go in before the mirror here, the
  // reverse of their order in CatalogReads.
  co_return PlatformOwnerModuleCatalogProjection{}.project(organizations, reads.definitions, *modules,
                                                           *presets, reads.targets, reads.mirror);
}

// The enumerator's value is the index into the table, so the names must stay in the order of the
// enum, and a new enumerator needs an entry at the same position. The views refer to string
// literals and stay valid after the return.
std::string_view enumName(CatalogQuickFilter filter) {
  constexpr std::string_view names[] = {"all", "general", "individual", "drafts"};
  return names[static_cast<int>(filter)];
}

std::string textForm(CatalogQuickFilter filter) {
  return "CatalogQuickFilter." + std::string(enumName(filter));
}

// Indexed by position like enumName, but it yields text keys: individual has the value 2 and gives
// "customLabel".
std::string_view quickFilterLabel(CatalogQuickFilter filter) {
  constexpr std::string_view labels[] = {"catalogAll", "general", "customLabel", "drafts"};
  return labels[static_cast<int>(filter)];
}

// Looks at the group alone. With all it accepts technical presets too, so callers have to exclude
// those themselves; items in technicalWithoutCommercial pass under all and under no other filter.
bool matchesQuickFilter(const PlatformOwnerModuleCatalogItem& item, CatalogQuickFilter filter) {
  switch (filter) {
    case CatalogQuickFilter::all:
      return true;
    case CatalogQuickFilter::general:
      return item.group == PlatformOwnerCatalogGroup::readyGeneralModules;
    case CatalogQuickFilter::individual:
      return item.group == PlatformOwnerCatalogGroup::individualModules;
    case CatalogQuickFilter::drafts:
      return item.group == PlatformOwnerCatalogGroup::draftsWithoutImplementation;
  }
  // Reached only by a value outside the enumerators. Having no default label lets the compiler
  // warn when a new enumerator is not handled.
  return false;
}

std::vector<PlatformOwnerModuleCatalogItem> visibleCatalogItems(
    const PlatformOwnerModuleCatalogSnapshot& snapshot, const CatalogFilters& filters,
    const CatalogNameOf& nameOf) {
  std::vector<PlatformOwnerModuleCatalogItem> shown;
  // The snapshot applies the search text and the dropdown filters first; the loop then narrows by
  // group and keeps the order it receives. The reference is mutable so that a kept item can be
  // moved into the result instead of copied.
  for (PlatformOwnerModuleCatalogItem& item :
       snapshot.filter(nameOf, filters.distribution, filters.kind, filters.lifecycle, filters.query)) {
    // Needed even with the quick filter set to all, because matchesQuickFilter would let presets
    // through.
    if (item.group == PlatformOwnerCatalogGroup::technicalPresets) continue;
    if (!matchesQuickFilter(item, filters.quick)) continue;
    shown.push_back(std::move(item));
  }
  return shown;
}

std::size_t quickFilterCount(const PlatformOwnerModuleCatalogSnapshot& snapshot, CatalogQuickFilter filter) {
  std::size_t count = 0;
  // Walks the complete item list rather than the filtered one, so typing a search changes the
  // visible cards but not the numbers beside the quick filters. The exclusion of presets must
  // match the one in visibleCatalogItems, or the count for all would differ from the unfiltered
  // list.
  for (const PlatformOwnerModuleCatalogItem& item : snapshot.items()) {
    if (item.group != PlatformOwnerCatalogGroup::technicalPresets && matchesQuickFilter(item, filter))
      ++count;
  }
  return count;
}

// Maps a group to the text key of its heading. The key is not always the enumerator's name:
// individualModules gives "customModules".
std::string_view catalogGroupTitle(PlatformOwnerCatalogGroup group) {
  switch (group) {
    case PlatformOwnerCatalogGroup::readyGeneralModules:
      return "readyGeneralModules";
    case PlatformOwnerCatalogGroup::individualModules:
      return "customModules";
    case PlatformOwnerCatalogGroup::draftsWithoutImplementation:
      return "draftsWithoutImplementation";
    case PlatformOwnerCatalogGroup::technicalWithoutCommercial:
      return "technicalItemsWithout";
    case PlatformOwnerCatalogGroup::technicalPresets:
      return "technicalPresets";
  }
  return "technicalPresets";
}

std::string catalogDisplayName(const PlatformOwnerModuleCatalogItem& item,
                               const std::function<std::string(std::string_view)>& lookup) {
  // Tests the flag, not the name: a definition stored with an empty name already carries the
  // fallback text in displayName, and that text is returned without going through lookup.
  if (item.hasCommercialDefinition) return item.displayName;
  const std::string fallback = platformOwnerCatalogFallbackName(item.key);
  // The fallback name doubles as a signal: this prefix marks a key that has no readable name of
  // its own, and the sentence is then rebuilt from a translatable template. If the wording
  // produced by platformOwnerCatalogFallbackName changes, this test has to change with it.
  if (fallback.starts_with("Szkic ")) {
    std::string draft = lookup("catalogDraftKey");
    // Fills every {key}, resuming after the inserted text so that a key containing "{key}" cannot
    // loop forever. With "Entwurf {key}" and legacy_fleet the match is at 8, the next search
    // starts at 8 + 12 = 20, the end of the string, and stops. A template without the placeholder
    // is returned unchanged.
    for (std::size_t at = draft.find("{key}"); at != std::string::npos;
         at = draft.find("{key}", at + item.key.size()))
      draft.replace(at, 5, item.key);
    return draft;
  }
  return lookup(fallback);
}

std::vector<std::string> catalogCardChips(const PlatformOwnerModuleCatalogItem& item) {
  std::vector<std::string> chips;
  // isPreset is tested first, so an item flagged as both shows as a preset; an item that is
  // neither has no code behind it.
  chips.emplace_back(item.isPreset   ? "technicalPreset"
                     : item.isModule ? "technicalModule"
                                     : "draftWithoutCode");
  const std::string& type = item.moduleType;
  chips.emplace_back(type == "standard"      ? "generalLabel"
                     : type == "integration" ? "integration"
                     : type == "custom"      ? "custom"
                                             : "unknownKind");
  // This chip comes from the shared lifecycle helper, which gives a finished label such as
  // "Aktywny", unlike the literal keys around it.
  chips.push_back(platformOwnerCatalogLifecycleLabel(item.lifecycleStatus));
  const std::optional<std::string>& visibility = item.visibility;
  // The empty case must stay first, because the later branches dereference the optional. An
  // unrecognised value becomes "unknownMode" instead of being dropped, so the chip count stays at
  // four.
  chips.emplace_back(!visibility                               ? "noDistribution"
                     : *visibility == "origin_only"            ? "internalOnly"
                     : *visibility == "selected_organizations" ? "selectedOrganizations"
                     : *visibility == "public"                 ? "publicLabel"
                                                               : "unknownMode");
  return chips;
}

// The order of the tests is the priority, since one line is shown however many findings apply.
// Registry problems come first: code with neither a registry entry nor a definition reports the
// missing entry, not the missing definition.
std::string catalogComplianceLine(const PlatformOwnerModuleCatalogItem& item) {
  if (item.mirrorMissing) return "missingServerMirrorEntry";
  if (item.mirrorRetired) return "technicalMirrorEntry";
  if (item.mirrorKindMismatch) return "serverMirrorHasWrong";
  if (item.mirrorTypeMismatch) return "catalogMirrorTypeMismatch";
  if (item.commercialTypeMismatch) return "commercialKindDoesNot";
  if (item.codeWithoutDefinition) return "codeExistsCommercial";
  // Leaves out only drafts without code, which fall to the last return. Of the rest, a ready item
  // matches; one that is not ready is "technicalVerification" if it is no draft and "workingDraft"
  // if it is an implemented draft.
  if (!item.isDraft || item.isImplemented) {
    if (item.isTechnicallyReady) return "matchingImplementation";
    return !item.isDraft ? "technicalVerification" : "workingDraft";
  }
  return "draftWithoutImplementation";
}

std::vector<CatalogCardButton> catalogCardButtons(const PlatformOwnerModuleCatalogItem& item) {
  std::vector<CatalogCardButton> buttons;
  // Requires the definition object as well as the flag, which is what allows the archive test
  // below to dereference it.
  const bool defined = item.hasCommercialDefinition && item.definition.has_value();
  // Excludes edit, since the two conditions are opposites. The push order here is the order of the
  // returned buttons.
  if (item.isImplemented && !defined) buttons.push_back(CatalogCardButton::createDefinition);
  if (defined) buttons.push_back(CatalogCardButton::edit);
  if (item.isModule && defined) buttons.push_back(CatalogCardButton::setPrice);
  // An archived definition keeps its edit button but is not offered for archiving again.
  if (defined && !item.definition->archivedAt) buttons.push_back(CatalogCardButton::archive);
  // Does not depend on a definition, so a module known only from code can still be put into a
  // preset.
  if (item.isModule) buttons.push_back(CatalogCardButton::addToPreset);
  return buttons;
}

std::set<std::string> existingCatalogKeys(const PlatformOwnerModuleCatalogSnapshot& snapshot) {
  std::set<std::string> keys;
  for (const PlatformOwnerModuleCatalogItem& item : snapshot.items())
    if (item.hasCommercialDefinition) keys.insert(item.key);
  return keys;
}

PlatformModuleCatalogItemFormValue technicalFormValue(const PlatformOwnerModuleCatalogItem& item,
                                                      std::set<std::string> existingKeys) {
  // The type taken from the technical side wins, and the item's own type stands in only when there
  // is none.
  return PlatformModuleCatalogItemFormValue::fromTechnical(
      item.key, item.displayName, item.technicalModuleType.value_or(item.moduleType), std::move(existingKeys),
      item.isPreset, item.isTechnicallyReady);
}

std::optional<PlatformModuleCatalogItemFormValue> existingFormValue(
    const PlatformOwnerModuleCatalogItem& item, std::set<std::string> existingKeys) {
  // Checks the optional itself rather than hasCommercialDefinition, because it is dereferenced on
  // the next line.
  if (!item.definition) return std::nullopt;
  const CommercialModuleDefinition& d = *item.definition;
  // Designated initialisers have to follow the declaration order of the struct, so a new field
  // must be inserted at its matching place. The definition's archivedAt is not passed on to the
  // form.
  const PlatformModuleCatalogItemExisting existing{.id = d.id,
                                                   .moduleKey = d.moduleKey,
                                                   .name = d.name,
                                                   .description = d.description,
                                                   .moduleType = d.moduleType,
                                                   .lifecycleStatus = d.lifecycleStatus,
                                                   .visibility = d.visibility,
                                                   .commercialModel = d.commercialModel,
                                                   .reusePolicy = d.reusePolicy,
                                                   .originServiceCompanyId = d.originServiceCompanyId,
                                                   .generalPrice = d.generalPrice,
                                                   .implementationCost = d.implementationCost,
                                                   .currency = d.currency,
                                                   .billingPeriod = d.billingPeriod,
                                                   .isFree = d.isFree,
                                                   .displayOrder = d.displayOrder};
  // The target organizations come from the item, not the definition, since they arrive through a
  // separate read and are joined by the projection.
  return PlatformModuleCatalogItemFormValue::fromExisting(
      existing, item.targetOrganizationIds, std::move(existingKeys), item.isPreset, item.isTechnicallyReady);
}

// The first alternative is a message key that ends the flow, the second a list that is never
// empty. Loading is tested before failure and failure before emptiness, so an unfinished or failed
// load is not mistaken for having no presets.
std::variant<std::string, std::vector<module_presets::DurablePresetCatalogEntry>> addToPresetChoices(
    const CatalogPresetList& list) {
  if (list.loading) return std::string("presetsStillLoading");
  if (list.failed) return std::string("couldNotLoadPresetsTry");
  if (list.entries.empty()) return std::string("createPresetFirst");
  std::vector<module_presets::DurablePresetCatalogEntry> drafts;
  // Entries are copied because the list is const, so the choices stay valid if the caller's list
  // changes.
  for (const auto& entry : list.entries)
    if (entry.isEditableDraft()) drafts.push_back(entry);
  if (drafts.empty()) return std::string("createDraftPresetFirst");
  return drafts;
}

}  // namespace talvaris::platform_offer
