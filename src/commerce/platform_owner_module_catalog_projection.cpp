// The operator catalogue's join, filter and labels.
#include "src/commerce/platform_owner_module_catalog_projection.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/commerce/texts/commerce_keyed_texts.h"
#include "src/organizations/service_company.h"
#include "src/platform/module_keys.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"

namespace talvaris {

namespace {

using Group = PlatformOwnerCatalogGroup;

// Exact, case-sensitive match. Planned, internal, archived and unknown states are not offers.
bool isOwnerOfferLifecycle(const std::string& status) {
  return status == "beta" || status == "active";
}

// The key names a registered module or preset; a text that is no valid key is neither, without an error.
bool registeredModule(const ModuleRegistry& modules, const std::string& key) {
  // The shape check has to come first: keys from definitions and the mirror are plain texts, and
  // building a ModuleKey from a malformed one throws.
  return isLowerSnakeKey(key) && modules.find(ModuleKey(key)) != nullptr;
}
bool registeredPreset(const ModulePresetRegistry& presets, const std::string& key) {
  return isLowerSnakeKey(key) && presets.find(ModulePresetKey(key)) != nullptr;
}

}  // namespace

// An archive date rules the item out even when its lifecycle still says active. Readiness comes
// from the registries and the mirror, so a sound commercial definition alone is not enough.
bool PlatformOwnerModuleCatalogItem::isWorkingOffer() const {
  return hasCommercialDefinition && definition && isOwnerOfferLifecycle(definition->lifecycleStatus) &&
         !definition->archivedAt && isTechnicallyReady && !commercialTypeMismatch;
}

// Groups appear in the order their module is first met, and targets keep their input order within
// a group. Targets for modules A, B, A give A with the first and third target, then B with the
// second.
std::vector<std::pair<CatalogModuleId, std::vector<PlatformModuleDistributionTarget>>>
groupPlatformModuleDistributionTargets(const std::vector<PlatformModuleDistributionTarget>& targets) {
  std::vector<std::pair<CatalogModuleId, std::vector<PlatformModuleDistributionTarget>>> groups;
  // Holds positions instead of pointers, because groups may reallocate as it grows.
  std::unordered_map<CatalogModuleId, std::size_t> at;
  for (const PlatformModuleDistributionTarget& target : targets) {
    // For a module already met, emplace inserts nothing and returns the stored position, so
    // groups.size() matters just for a new one.
    auto [it, added] = at.emplace(target.moduleId, groups.size());
    if (added) groups.emplace_back(target.moduleId, std::vector<PlatformModuleDistributionTarget>{});
    groups[it->second].second.push_back(target);
  }
  return groups;
}

PlatformOwnerModuleCatalogSnapshot PlatformOwnerModuleCatalogProjection::project(
    const std::vector<ServiceCompany>& organizations,
    const std::vector<CommercialModuleDefinition>& definitions, const ModuleRegistry& modules,
    const ModulePresetRegistry& presets, const std::vector<PlatformModuleDistributionTarget>& targets,
    const std::vector<PlatformTechnicalCatalogRegistryEntry>& mirror) const {
  // The lookup maps point into the caller's vectors, which must stay unchanged during the call.
  // Nothing in the result refers to them, since the items take copies.
  std::unordered_map<OrganizationId, const std::string*> organizationNames;
  for (const ServiceCompany& organization : organizations)
    organizationNames[organization.id] = &organization.name;
  std::unordered_map<std::string, const PlatformTechnicalCatalogRegistryEntry*> mirrorByKey;
  // Assignment lets the last mirror entry win when a technical key repeats, whereas the emplace
  // for definitions below keeps the first one.
  for (const PlatformTechnicalCatalogRegistryEntry& entry : mirror) mirrorByKey[entry.technicalKey] = &entry;
  std::unordered_map<std::string, const CommercialModuleDefinition*> definitionByKey;
  for (const CommercialModuleDefinition& definition : definitions)
    definitionByKey.emplace(definition.moduleKey, &definition);
  std::unordered_map<CatalogModuleId, std::vector<OrganizationId>> targetIds;
  for (const PlatformModuleDistributionTarget& target : targets) {
    targetIds[target.moduleId].push_back(target.organizationId);
  }

  std::vector<std::string> keys;
  std::unordered_set<std::string> seen;
  // Makes one row per key, however many sources name it. Later code relies on this uniqueness for
  // a stable final order.
  auto collect = [&](const std::string& key) {
    if (seen.insert(key).second) keys.push_back(key);
  };
  for (const auto& module : modules.modules()) collect(module->key().value());
  for (const ModulePreset& preset : presets.presets()) collect(preset.key.value());
  // Keys known just to a definition or to the mirror get a row too, so the operator also sees
  // entries with no code behind them.
  for (const CommercialModuleDefinition& definition : definitions) collect(definition.moduleKey);
  for (const PlatformTechnicalCatalogRegistryEntry& entry : mirror) collect(entry.technicalKey);

  std::vector<PlatformOwnerModuleCatalogItem> items;
  items.reserve(keys.size());
  for (const std::string& key : keys) {
    PlatformOwnerModuleCatalogItem item;
    item.key = key;
    const bool module = registeredModule(modules, key);
    const bool preset = registeredPreset(presets, key);
    auto foundDefinition = definitionByKey.find(key);
    const CommercialModuleDefinition* d =
        foundDefinition == definitionByKey.end() ? nullptr : foundDefinition->second;
    auto foundMirror = mirrorByKey.find(key);
    const PlatformTechnicalCatalogRegistryEntry* e =
        foundMirror == mirrorByKey.end() ? nullptr : foundMirror->second;

    // Preset wins when both registries know the key, so isPreset and isModule are not both true.
    item.isPreset = preset;
    item.isModule = module && !preset;
    item.isImplemented = module || preset;
    item.hasCommercialDefinition = d != nullptr;
    if (item.isImplemented) item.technicalModuleType = "standard";
    // Null when the key is not implemented. The mirror comparisons below must keep testing
    // isImplemented first, otherwise they would compare a text with a null pointer.
    const char* expectedKind = item.isPreset ? "preset" : item.isModule ? "module" : nullptr;
    // The commercial type takes precedence over the technical one. A key with neither, such as one
    // found just in the mirror, falls back to "standard".
    item.moduleType = d ? d->moduleType : item.technicalModuleType.value_or("standard");
    item.commercialTypeMismatch = d && item.isImplemented && d->moduleType != "standard";
    item.mirrorMissing = item.isImplemented && !e;
    item.mirrorRetired = e && e->retiredAt.has_value();
    // Kind and type mismatches exclude each other: the type is judged once the kind agrees. A
    // module mirrored as "preset" with a wrong type reports just the kind mismatch.
    item.mirrorKindMismatch = item.isImplemented && e && e->itemKind != expectedKind;
    item.mirrorTypeMismatch =
        item.isImplemented && e && e->itemKind == expectedKind && e->technicalModuleType != "standard";
    // Needs registered code and a mirror entry that is not retired and agrees in both kind and
    // type. A missing mirror entry therefore blocks readiness just as a mismatch does.
    item.isTechnicallyReady = item.isImplemented && e && !item.mirrorRetired && !item.mirrorKindMismatch &&
                              !item.mirrorTypeMismatch;
    item.isCompliant = item.isTechnicallyReady;
    if (d) item.lifecycleStatus = d->lifecycleStatus;
    // A definition without code is a draft whatever its lifecycle says, so an "active" entry with
    // an unregistered key counts as one.
    item.isDraft =
        d && (!item.isImplemented || d->lifecycleStatus == "planned" || d->lifecycleStatus == "internal");
    item.codeWithoutDefinition = item.isImplemented && !d;
    // The first matching branch wins. A preset stays with the presets even when its definition is
    // planned, and a key found just in the mirror lands among the drafts although isDraft is
    // false. An implemented standard module with an archived definition reaches the last branch.
    if (item.isPreset) {
      item.group = Group::technicalPresets;
    } else if (!d && item.isImplemented) {
      item.group = Group::technicalWithoutCommercial;
    } else if (item.isDraft || !item.isImplemented) {
      item.group = Group::draftsWithoutImplementation;
    } else if (item.moduleType == "custom") {
      item.group = Group::individualModules;
    } else {
      item.group = Group::readyGeneralModules;
    }
    const std::string_view name = d ? kit::text::trim(d->name) : std::string_view();
    // A missing definition and a blank name both lead to the fallback name, so a row is not left
    // without a label for want of a commercial name.
    item.displayName = name.empty() ? platformOwnerCatalogFallbackName(key) : std::string(name);
    if (d) {
      item.visibility = d->visibility;
      item.isFree = d->isFree;
      item.displayOrder = d->displayOrder;
      item.definition = *d;
      if (auto ids = targetIds.find(d->id); ids != targetIds.end()) item.targetOrganizationIds = ids->second;
      // Adds one name per id, so both lists stay aligned by index. An id without a known
      // organization contributes its own value in place of the name.
      for (const OrganizationId& id : item.targetOrganizationIds) {
        auto found = organizationNames.find(id);
        item.targetOrganizationNames.push_back(found == organizationNames.end() ? id.value()
                                                                                : *found->second);
      }
      if (d->originServiceCompanyId) {
        // Unlike the targets, an unknown origin gets no substitute: the origin name stays unset.
        if (auto found = organizationNames.find(*d->originServiceCompanyId);
            found != organizationNames.end()) {
          item.originOrganizationName = *found->second;
        }
      }
    }
    items.push_back(std::move(item));
  }
  // Keys are unique, so the tie-break makes the order fully determined although std::sort is not
  // stable. Items with display orders 0, 0 and 5 and keys "reports", "costs" and "devices" come
  // out as costs, reports, devices.
  std::sort(items.begin(), items.end(),
            [](const PlatformOwnerModuleCatalogItem& a, const PlatformOwnerModuleCatalogItem& b) {
              if (a.displayOrder != b.displayOrder) return a.displayOrder < b.displayOrder;
              return a.key < b.key;
            });
  return PlatformOwnerModuleCatalogSnapshot(std::move(items));
}

// An item must pass the search, kind, distribution and lifecycle conditions together. The result
// holds copies in the snapshot's order, and shownName may be an empty function.
std::vector<PlatformOwnerModuleCatalogItem> PlatformOwnerModuleCatalogSnapshot::filter(
    const std::function<std::string(const PlatformOwnerModuleCatalogItem&)>& shownName,
    PlatformOwnerCatalogDistributionFilter distribution, PlatformOwnerCatalogKindFilter kind,
    const std::optional<std::string>& lifecycleStatus, std::string_view search) const {
  // A search of blanks trims to an empty needle, which switches the text condition off.
  const std::string needle = kit::text::toLower(kit::text::trim(search));
  auto kindPasses = [kind](const PlatformOwnerModuleCatalogItem& item) {
    // Matches on the commercial or the technical type, so an item is found when either of them
    // names the requested kind.
    const auto either = [&item](const char* type) {
      return item.moduleType == type || item.technicalModuleType == type;
    };
    switch (kind) {
      case PlatformOwnerCatalogKindFilter::all:
        return true;
      case PlatformOwnerCatalogKindFilter::modules:
        // Presets stay out here even though their technical type is standard, because isModule is
        // false for them.
        return item.isModule && item.moduleType == "standard";
      case PlatformOwnerCatalogKindFilter::integrations:
        return either("integration");
      case PlatformOwnerCatalogKindFilter::custom:
        return either("custom");
      case PlatformOwnerCatalogKindFilter::drafts:
        // Follows the group and not isDraft, so a preset with a planned definition is not listed,
        // while a key known just to the mirror is.
        return item.group == PlatformOwnerCatalogGroup::draftsWithoutImplementation;
    }
    return true;
  };
  auto distributionPasses = [distribution](const PlatformOwnerModuleCatalogItem& item) {
    switch (distribution) {
      case PlatformOwnerCatalogDistributionFilter::all:
        return true;
      case PlatformOwnerCatalogDistributionFilter::originOnly:
        return item.visibility == "origin_only";
      case PlatformOwnerCatalogDistributionFilter::selectedOrganizations:
        return item.visibility == "selected_organizations";
      case PlatformOwnerCatalogDistributionFilter::publicCatalog:
        return item.visibility == "public";
    }
    return true;
  };
  std::vector<PlatformOwnerModuleCatalogItem> passed;
  for (const PlatformOwnerModuleCatalogItem& item : items_) {
    if (!needle.empty()) {
      // Both sides are lower-cased and the three texts are joined with spaces, so an item can be
      // found by its stored name, its key or the name shown on screen.
      const std::string haystack = kit::text::toLower(item.displayName + " " + item.key + " " +
                                                      (shownName ? shownName(item) : std::string()));
      if (haystack.find(needle) == std::string::npos) continue;
    }
    if (!kindPasses(item) || !distributionPasses(item)) continue;
    // An empty status means no condition, like none. With a status given, items without a
    // definition drop out, because they carry no lifecycle.
    if (lifecycleStatus && !lifecycleStatus->empty() && item.lifecycleStatus != *lifecycleStatus) continue;
    passed.push_back(item);
  }
  return passed;
}

std::string platformOwnerCatalogFallbackName(std::string_view key) {
  // The catalogue key and the key of its name in CommerceTexts.
  static const std::pair<std::string_view, std::string_view> kNames[] = {
      {"customers", "customers"},
      {"locations", "fallbackNameLocations"},
      {"devices", "devices"},
      {"service_history", "serviceHistory"},
      {"maintenance", "maintenance"},
      {"technicians", "fallbackNameTechnicians"},
      {"service_requests", "serviceRequests"},
      {"machine_service_work_orders", "fallbackNameMachineServiceWorkOrders"},
      {"inventory", "fallbackNameInventory"},
      {"reports", "fallbackNameReports"},
      {"costs", "fallbackNameCosts"},
      {"calendar", "fallbackNameCalendar"},
      {"customer_portal", "fallbackNameCustomerPortal"},
      {"device_analytics", "deviceAnalyticsLabel"},
      {"service_cmms", "serviceCmmsPreset"},
  };
  // Exact match on the key. One that is not in the table gets the catalogDraftKey text with the
  // key filled in, so two unlisted keys still get different names.
  for (const auto& [k, name] : kNames) {
    if (k == key) return polishText(commerceKeyedTextTable(), name);
  }
  return fillPlaceholder(polishText(commerceKeyedTextTable(), "catalogDraftKey"), "key", key);
}

std::string platformOwnerCatalogLifecycleLabel(const std::optional<std::string>& status) {
  const auto label = [](std::string_view key) {
    return std::string(polishText(commerceKeyedTextTable(), key));
  };
  // No status and an unrecognised one get different labels. An empty text counts as a status that
  // is present, so it ends at unknownLifecycle.
  if (!status) return label("noLifecycle");
  if (*status == "planned") return label("planned");
  if (*status == "internal") return label("internal");
  if (*status == "beta") return label("betaTesting");
  if (*status == "active") return label("active");
  if (*status == "archived") return label("archivedLabel");
  return label("unknownLifecycle");
}

}  // namespace talvaris
