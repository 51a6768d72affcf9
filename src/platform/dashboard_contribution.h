// DashboardContribution: one dashboard tile a module contributes: the metric, the module, who may see
// it, its position and its navigation target. The composition checks its bindings and sorts them.
#pragma once
#include <optional>
#include <set>
#include <string>

#include "src/platform/module_keys.h"

namespace talvaris {

enum class DashboardMetricIcon { people, equipment, activity };

class DashboardContribution {
 public:
  struct Fields {
    std::string metricId;
    ModuleKey moduleKey;
    std::string capabilityKey;
    std::string titleKey;
    std::string unitKey = "dashboardRecords";
    std::set<std::string> allowedRoleKeys{"owner", "member"};
    int sortOrder = 0;
    DashboardMetricIcon icon = DashboardMetricIcon::activity;
    std::optional<std::string> targetKey{};
  };
  explicit DashboardContribution(Fields fields) : fields_(std::move(fields)) {}

  const std::string& metricId() const { return fields_.metricId; }
  const ModuleKey& moduleKey() const { return fields_.moduleKey; }
  const std::string& capabilityKey() const { return fields_.capabilityKey; }
  const std::string& titleKey() const { return fields_.titleKey; }
  const std::string& unitKey() const { return fields_.unitKey; }
  const std::set<std::string>& allowedRoleKeys() const { return fields_.allowedRoleKeys; }
  int sortOrder() const { return fields_.sortOrder; }
  DashboardMetricIcon icon() const { return fields_.icon; }
  const std::optional<std::string>& targetKey() const { return fields_.targetKey; }

 private:
  Fields fields_;
};

}  // namespace talvaris
