// DashboardContribution: one dashboard tile a module contributes: the metric, the module, who may see
// it, its position and its navigation target. The composition checks its bindings and sorts them.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "kit/async/future.h"
#include "src/platform/dashboard_metric.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_keys.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {

// Calls one backend function with named parameters and answers its reply; the dashboard hands it to the
// readers that read through the backend.
using DashboardMetricRpc =
    std::function<kit::Future<kit::Json>(const std::string& function, kit::Json params)>;

enum class DashboardMetricIcon { people, equipment, activity };

class DashboardContribution {
 public:
  struct Fields {
    std::string metricId;
    ModuleKey moduleKey;
    std::string capabilityKey;
    std::string titleKey;
    std::string unitKey = "dashboardRecords";
    std::set<MembershipRole> allowedRoleKeys{MembershipRole::owner, MembershipRole::member};
    int sortOrder = 0;
    DashboardMetricIcon icon = DashboardMetricIcon::activity;
    std::optional<std::string> targetKey{};
    std::vector<ModuleKey> refreshOnModuleKeys{};
    std::function<kit::Future<DashboardMetricResult>(const DashboardMetricRequest&)> reader{};
    // A reader that calls the backend through the dashboard's function; used when `reader` is empty.
    std::function<kit::Future<DashboardMetricResult>(const DashboardMetricRpc&,
                                                     const DashboardMetricRequest&)>
        rpcReader{};
  };
  // A KernelArgumentError "Invalid dashboard metric definition" or "Invalid dashboard contribution".
  explicit DashboardContribution(Fields fields);

  const DashboardMetricDefinition& definition() const { return definition_; }
  const std::string& metricId() const { return fields_.metricId; }
  const ModuleKey& moduleKey() const { return fields_.moduleKey; }
  const std::string& capabilityKey() const { return fields_.capabilityKey; }
  const std::string& titleKey() const { return fields_.titleKey; }
  const std::string& unitKey() const { return fields_.unitKey; }
  const std::set<MembershipRole>& allowedRoleKeys() const { return fields_.allowedRoleKeys; }
  int sortOrder() const { return fields_.sortOrder; }
  DashboardMetricIcon icon() const { return fields_.icon; }
  const std::optional<std::string>& targetKey() const { return fields_.targetKey; }
  // The contributing module first, then the given keys.
  const OrderedKeySet<ModuleKey>& refreshOnModuleKeys() const { return refreshOn_; }
  // Reads the value for the organization and checks that the answer belongs to the request.
  kit::Future<DashboardMetricResult> read(const OrganizationId& organizationId,
                                          std::optional<DashboardMetricPeriod> period = std::nullopt) const;
  // The same through `rpc` for a contribution with an rpcReader.
  kit::Future<DashboardMetricResult> read(const OrganizationId& organizationId,
                                          std::optional<DashboardMetricPeriod> period,
                                          DashboardMetricRpc rpc) const;

 private:
  Fields fields_;
  DashboardMetricDefinition definition_;
  OrderedKeySet<ModuleKey> refreshOn_;
};

// The reader of a snapshot metric RPC: `function` with the one parameter organization_id_input, its reply
// checked against the request (DashboardMetricResult::fromJson).
kit::Future<DashboardMetricResult> readDashboardMetricRpc(const DashboardMetricRpc& rpc, std::string function,
                                                          const DashboardMetricRequest& request);

}  // namespace talvaris
