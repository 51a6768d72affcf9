// Device analytics: the recorded repairs tile and the page provider that checks
// the context before and after each wait.
#include "src/modules/device_analytics/logic/customer_analytics.h"

#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/device_analytics/model/device_analytics_definitions.h"

#include <array>

#include "kit/core/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/platform/dashboard_contribution.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::device_analytics {

namespace {

// Provides the dashboard tile and loads analytics pages, with each load tied to the organization
// snapshot and session epoch in its key. loadPage compares the key with the current state, asks
// for both module decisions, calls the source and parses the reply. isCurrentFor is repeated after
// every wait, because the organization or session may change while the coroutine is suspended. It
// tests mounted() first, so an unmounted ref is not read.
bool isCurrentFor(const kit::Ref& ref, const CustomerAnalyticsPageKey& key) {
  return ref.mounted() && ref.read(activeOrganizationContextSnapshotProvider) == key.snapshot &&
         sessionEpochIsCurrent(ref, key.epoch);
}

// Takes ref and key by value so that the coroutine frame owns them across the waits.
kit::Future<CustomerAnalyticsPage> loadPage(kit::Ref ref, CustomerAnalyticsPageKey key) {
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  // The fingerprint must be tested before it is dereferenced. A role other than owner ends in the
  // same exception as an outdated key.
  if (snapshot != key.snapshot || epoch != key.epoch || !snapshot.fingerprint ||
      snapshot.fingerprint->organizationId != key.organizationId ||
      snapshot.fingerprint->membershipRole != MembershipRole::owner) {
    throw StaleActiveOrganizationContextException();
  }
  const std::array<const ModuleKey*, 2> modules{&deviceAnalyticsModuleKey, &customers::devicesModuleKey};
  // The decisions are awaited one after the other; if the first module is refused, the second is
  // not asked for.
  for (const ModuleKey* module : modules) {
    kit::Future<ModuleAccessDecision> deciding = ref.watch(currentModuleAccessProvider(*module).future());
    const ModuleAccessDecision decision = co_await deciding;
    if (!isCurrentFor(ref, key) || !decision.isAllowed()) throw StaleActiveOrganizationContextException();
  }
  CustomerAnalyticsSource source = ref.watch(customerAnalyticsSourceProvider);
  // Holds the exception beyond the handler, so it can be reported below and then rethrown
  // unchanged. Parse errors pass through here as well as failed calls.
  std::exception_ptr failure;
  try {
    kit::Json reply = co_await source(key.organizationId, key.customerId, key.afterId);
    if (!isCurrentFor(ref, key)) throw StaleActiveOrganizationContextException();
    co_return parseCustomerAnalyticsPage(reply, key);
  } catch (...) {
    failure = std::current_exception();
  }
  // A failure that arrives after the context has changed is rethrown but not reported, so it is
  // not held against the new context.
  if (isCurrentFor(ref, key)) {
    // The cast loses nothing: key.epoch was found equal to an int epoch at the start.
    const ScopeRecord denial{.epoch = static_cast<int>(key.epoch), .snapshot = key.snapshot};
    reportThrownOrganizationOperationAuthorizationDenied(ref, failure, denial);
  }
  std::rethrow_exception(failure);
}

}  // namespace

std::shared_ptr<const DashboardContribution> deviceAnalyticsDashboardContribution() {
  // Built on the first call; later calls share the same object.
  static const auto contribution =
      std::make_shared<const DashboardContribution>(DashboardContribution::Fields{
          .metricId = "device_analytics.recorded_repairs",
          .moduleKey = module_keys::deviceAnalytics(),
          .capabilityKey = std::string(devices::kViewCapability),
          .titleKey = "dashboardRepairs",
          .allowedRoleKeys = {MembershipRole::owner},
          .sortOrder = 300,
          .icon = DashboardMetricIcon::activity,
          .refreshOnModuleKeys = {module_keys::devices(), module_keys::machineServiceWorkOrders()},
          .rpcReader = [](const DashboardMetricRpc& rpc, const DashboardMetricRequest& request) {
            return readDashboardMetricRpc(rpc, "get_device_analytics_dashboard_metric_v1", request);
          }});
  return contribution;
}

std::size_t CustomerAnalyticsPageKeyHash::operator()(const CustomerAnalyticsPageKey& key) const {
  // An absent cursor is hashed as "\x01". Of the snapshot only the epoch counts, so keys that
  // differ elsewhere in it share a hash and are told apart by operator==.
  return kit::hashValues(key.afterId ? key.afterId->value() : std::string("\x01"), key.customerId.value(),
                         key.epoch, key.organizationId.value(), key.snapshot.epoch);
}

CustomerAnalyticsPage parseCustomerAnalyticsPage(const kit::Json& reply,
                                                 const CustomerAnalyticsPageKey& key) {
  // Passing the key's ids makes the reader refuse a reply for another organization or customer.
  return readCustomerAnalyticsPage(reply, key.organizationId, key.customerId);
}

// The cursor is part of the family key, so the first page and the page after d2 are separate
// entries.
const kit::FutureProvider<CustomerAnalyticsPage>::Family<CustomerAnalyticsPageKey,
                                                         CustomerAnalyticsPageKeyHash>
    customerAnalyticsPageProvider =
        kit::FutureProvider<CustomerAnalyticsPage>::family<CustomerAnalyticsPageKey,
                                                           CustomerAnalyticsPageKeyHash>(
            [](kit::Ref& ref, const CustomerAnalyticsPageKey& key) { return loadPage(ref, key); })
            .named("customerAnalyticsPageProvider")
            .autoDispose();

}  // namespace talvaris::device_analytics
