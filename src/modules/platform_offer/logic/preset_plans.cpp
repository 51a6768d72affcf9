// The preset plans' arrangement.
#include "src/modules/platform_offer/logic/preset_plans.h"

#include <algorithm>
#include <set>

namespace talvaris::platform_offer {

using module_presets::CommercialPlanVersionSelection;
using module_presets::DurablePresetCatalogEntry;

// Sorts the plans into live preset groups and a history. The first pass groups the entries that
// are not archived and collects the ids of offerable versions; the next orders the versions, names
// the groups and attaches plans; the last uses the collected ids to pick the history. The layout
// holds copies of entries and plans, and the sorts are stable, so equal keys keep their input
// order. The two functions at the end each describe a single plan and do not need the layout.
PresetPlansLayout arrangePresetPlans(const std::vector<CommercialBasePlan>& plans,
                                     const std::vector<DurablePresetCatalogEntry>& entries) {
  PresetPlansLayout layout;
  std::set<std::string> offerable;
  for (const DurablePresetCatalogEntry& entry : entries) {
    // Either date drops the entry, so plans on it find no offerable version and land in the
    // history.
    if (entry.versionArchivedAt || entry.presetArchivedAt) continue;
    auto group = std::find_if(layout.groups.begin(), layout.groups.end(),
                              [&](const PresetPlanGroup& g) { return g.presetId == entry.presetId; });
    if (group == layout.groups.end()) {
      layout.groups.push_back({.presetId = entry.presetId, .displayName = {}});
      // push_back may move the elements, so the iterator is taken again instead of reusing the old
      // end.
      group = std::prev(layout.groups.end());
    }
    const bool target = CommercialPlanVersionSelection::isNewTarget(entry);
    if (target) offerable.insert(entry.versionId.value());
    group->versions.push_back({.entry = entry, .offerable = target});
  }
  const auto byOrder = [](const CommercialBasePlan& a, const CommercialBasePlan& b) {
    return a.displayOrder < b.displayOrder;
  };
  for (PresetPlanGroup& group : layout.groups) {
    std::stable_sort(group.versions.begin(), group.versions.end(), [](const auto& a, const auto& b) {
      return a.entry.definition.versionNumber > b.entry.definition.versionNumber;
    });
    // Has to follow the sort: with versions 1, 3 and 2 the group takes the name of version 3. The
    // front exists because a group is created only when a version is about to be added.
    group.displayName = group.versions.front().entry.definition.displayName;
    for (PresetPlanVersion& version : group.versions) {
      for (const CommercialBasePlan& plan : plans) {
        // An empty presetVersionId compares unequal to every id, so a plan without a version is
        // skipped here.
        if (plan.publicationStatus == "archived" || plan.presetVersionId != version.entry.versionId) continue;
        // Set before the offerable test, so a plan on a draft version marks the version but is
        // listed only in the history.
        version.anyPlan = true;
        if (version.offerable) version.plans.push_back(plan);
      }
      std::stable_sort(version.plans.begin(), version.plans.end(), byOrder);
    }
  }
  // Needs the display names filled in by the loop above.
  std::stable_sort(
      layout.groups.begin(), layout.groups.end(),
      [](const PresetPlanGroup& a, const PresetPlanGroup& b) { return a.displayName < b.displayName; });
  for (const CommercialBasePlan& plan : plans) {
    // An archived plan goes to the history even when its version is offerable.
    if (plan.publicationStatus == "archived" || !plan.presetVersionId ||
        !offerable.contains(plan.presetVersionId->value()))
      layout.history.push_back(plan);
  }
  std::stable_sort(layout.history.begin(), layout.history.end(), byOrder);
  return layout;
}

std::vector<PlanLimitChip> planLimitChips(const CommercialBasePlan& plan) {
  std::vector<PlanLimitChip> chips;
  const std::pair<const char*, const std::optional<std::int64_t>*> limits[] = {
      {"priceAccessAccounts", &plan.maxActiveOrganizationUsers},
      {"maxCustomers", &plan.maxActiveCustomers},
      {"priceWorkerCards", &plan.maxActiveEmployees},
      {"maxDevices", &plan.maxActiveDevices},
      {"priceActiveProjectLimit", &plan.maxActiveProjects},
      {"resources", &plan.maxActiveResources}};
  // The test asks whether the limit is set, not whether it is nonzero, so a limit of 0 still gets
  // a chip.
  for (const auto& [key, value] : limits)
    if (*value) chips.push_back({key, **value});
  return chips;
}

std::string planPresetLabel(const CommercialBasePlan& plan,
                            const std::vector<DurablePresetCatalogEntry>& entries,
                            std::string_view versionWord, std::string_view unavailable) {
  for (const DurablePresetCatalogEntry& entry : entries) {
    // The presence test comes first because reading an empty optional is undefined. A plan without
    // a version matches no entry and gets the unavailable text.
    if (plan.presetVersionId && entry.versionId == *plan.presetVersionId)
      return entry.definition.displayName + " · " + std::string(versionWord) + " " +
             std::to_string(entry.definition.versionNumber);
  }
  return std::string(unavailable);
}

}  // namespace talvaris::platform_offer
