// DashboardContribution: one dashboard tile a module contributes: the metric, the module, who may see
// it, its position and its navigation target. The composition checks its bindings and sorts them.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "kit/async/future.h"
#include "src/platform/dashboard_metric.h"
#include "src/platform/module_keys.h"
#include "src/platform/talvaris_module.h"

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
    std::vector<ModuleKey> refreshOnModuleKeys{};
    std::function<kit::Future<DashboardMetricResult>(const DashboardMetricRequest&)> reader{};
  };
  // A KernelArgumentError "Invalid dashboard metric definition" or "Invalid dashboard contribution".
  explicit DashboardContribution(Fields fields);

  const DashboardMetricDefinition& definition() const { return definition_; }
  const std::string& metricId() const { return fields_.metricId; }
  const ModuleKey& moduleKey() const { return fields_.moduleKey; }
  const std::string& capabilityKey() const { return fields_.capabilityKey; }
  const std::string& titleKey() const { return fields_.titleKey; }
  const std::string& unitKey() const { return fields_.unitKey; }
  const std::set<std::string>& allowedRoleKeys() const { return fields_.allowedRoleKeys; }
  int sortOrder() const { return fields_.sortOrder; }
  DashboardMetricIcon icon() const { return fields_.icon; }
  const std::optional<std::string>& targetKey() const { return fields_.targetKey; }
  // The contributing module first, then the given keys.
  const OrderedKeySet<ModuleKey>& refreshOnModuleKeys() const { return refreshOn_; }
  // Reads the value for the organization and checks that the answer belongs to the request.
  kit::Future<DashboardMetricResult> read(const std::string& organizationId,
                                          std::optional<DashboardMetricPeriod> period = std::nullopt) const;

 private:
  Fields fields_;
  DashboardMetricDefinition definition_;
  OrderedKeySet<ModuleKey> refreshOn_;
};

}  // namespace talvaris
