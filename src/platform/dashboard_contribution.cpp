// Dashboard contribution checks and the checked read of its metric.
#include "src/platform/dashboard_contribution.h"

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// Checks a dashboard tile when it is built and reads its metric on demand. A read makes a request
// from the definition, awaits a reader, and validates the result against that request before
// returning it.
DashboardContribution::DashboardContribution(Fields fields)
    : fields_(std::move(fields)), definition_(fields_.metricId) {
  bool valid = !kit::text::trim(fields_.capabilityKey).empty() &&
               !kit::text::trim(fields_.titleKey).empty() && !fields_.allowedRoleKeys.empty();
  // One role that is not a staff role makes the whole contribution invalid; the empty set was
  // already refused above.
  for (const MembershipRole role : fields_.allowedRoleKeys) valid = valid && isOrganizationStaffRole(role);
  if (!valid) throw KernelArgumentError("", fields_.metricId, "Invalid dashboard contribution");
  std::vector<ModuleKey> refresh{fields_.moduleKey};
  refresh.insert(refresh.end(), fields_.refreshOnModuleKeys.begin(), fields_.refreshOnModuleKeys.end());
  refreshOn_ = OrderedKeySet<ModuleKey>(refresh);
}

kit::Future<DashboardMetricResult> DashboardContribution::read(
    const OrganizationId& organizationId, std::optional<DashboardMetricPeriod> period) const {
  DashboardMetricRequest request(definition_, organizationId, std::move(period));
  if (!fields_.reader) throw kit::StateError("Dashboard contribution " + fields_.metricId + " has no reader");
  // The copy lives in the coroutine frame, so the reader stays alive across the await.
  auto reader = fields_.reader;
  DashboardMetricResult result = co_await reader(request);
  result.validateFor(request);
  co_return result;
}

kit::Future<DashboardMetricResult> DashboardContribution::read(const OrganizationId& organizationId,
                                                               std::optional<DashboardMetricPeriod> period,
                                                               DashboardMetricRpc rpc) const {
  // A direct reader wins even when an rpc is given.
  if (fields_.reader) co_return co_await read(organizationId, std::move(period));
  DashboardMetricRequest request(definition_, organizationId, std::move(period));
  // An rpcReader without a callable rpc fails just like having no reader.
  if (!fields_.rpcReader || !rpc)
    throw kit::StateError("Dashboard contribution " + fields_.metricId + " has no reader");
  auto reader = fields_.rpcReader;
  DashboardMetricResult result = co_await reader(rpc, request);
  result.validateFor(request);
  co_return result;
}

kit::Future<DashboardMetricResult> readDashboardMetricRpc(const DashboardMetricRpc& rpc, std::string function,
                                                          const DashboardMetricRequest& request) {
  // Copied because the reply is checked after the await, when the caller's request may be gone.
  const DashboardMetricRequest asked = request;
  kit::Json params = kit::Json::object({{"organization_id_input", asked.organizationId().value()}});
  kit::Json reply = co_await rpc(function, std::move(params));
  co_return DashboardMetricResult::fromJson(reply, asked);
}

}  // namespace talvaris
