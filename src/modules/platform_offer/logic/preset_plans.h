// The preset plans list without screens: the base plans arranged under the module presets they belong to
// (one group per preset, its versions newest first), the plans of each offerable version and the history
// of plans no offerable version holds, and a plan's limit chips.
//
//   PresetPlansLayout layout = arrangePresetPlans(plans, entries);
//   for (const PresetPlanGroup& group : layout.groups) ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/commerce/commercial_configuration_rows.h"
#include "src/modules/module_presets/data/module_presets.h"

namespace talvaris::platform_offer {

struct PresetPlanVersion {
  module_presets::DurablePresetCatalogEntry entry;
  bool offerable = false;                   // ready, published, neither it nor its preset archived
  std::vector<CommercialBasePlan> plans{};  // offerable versions only, not archived, by display order
  bool anyPlan = false;                     // a plan that is not archived points to it (whatever its state)
};

struct PresetPlanGroup {
  module_presets::DurablePresetId presetId;
  std::string displayName;
  std::vector<PresetPlanVersion> versions{};  // highest version first
};

struct PresetPlansLayout {
  std::vector<PresetPlanGroup> groups{};      // by the newest version's display name
  std::vector<CommercialBasePlan> history{};  // archived, or on no offerable version; by display order
};

PresetPlansLayout arrangePresetPlans(const std::vector<CommercialBasePlan>& plans,
                                     const std::vector<module_presets::DurablePresetCatalogEntry>& entries);

// One chip of a plan's limits: the label's text key (or, for resources, "resources") and the value.
struct PlanLimitChip {
  std::string labelKey;
  std::int64_t value = 0;
};
// In order: accounts, customers, employees, devices, projects, resources; only the limits that are set.
std::vector<PlanLimitChip> planLimitChips(const CommercialBasePlan& plan);

// The label of a plan's version in the history: the first entry (archived ones too) of that version,
// "name · <versionWord> <n>", or `unavailable`.
std::string planPresetLabel(const CommercialBasePlan& plan,
                            const std::vector<module_presets::DurablePresetCatalogEntry>& entries,
                            std::string_view versionWord, std::string_view unavailable);

}  // namespace talvaris::platform_offer
