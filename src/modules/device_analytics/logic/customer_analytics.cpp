// Device analytics: the recorded repairs tile, the strict page reader and the page provider that checks
// the context before and after each wait.
#include "src/modules/device_analytics/logic/customer_analytics.h"

#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/device_analytics/model/device_analytics_definitions.h"

#include <array>
#include <cmath>
#include <set>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/platform/dashboard_contribution.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::device_analytics {

namespace {

constexpr std::size_t kPageLimit = 50;
constexpr const char* kInvalidPage = "Invalid customer analytics page";
constexpr const char* kInvalidRow = "Invalid customer analytics row";
constexpr const char* kInvalidCursor = "Invalid analytics cursor";

[[noreturn]] void refuse(const char* message) {
  throw kit::FormatError(message);
}

const kit::Json* member(const kit::Json& object, const char* key) {
  return object.find(key);
}

bool isText(const kit::Json* value) {
  return value != nullptr && value->isString();
}

bool isDateTimeText(const kit::Json* value) {
  return isText(value) && kit::tryParseIso8601(value->asString()).has_value();
}

CustomerAnalyticsRow parseRow(const kit::Json& row, std::set<std::string>& seen) {
  if (!row.isObject()) refuse(kInvalidRow);
  const kit::Json* id = member(row, "device_id");
  const kit::Json* name = member(row, "device_name");
  const kit::Json* count = member(row, "repair_count");
  const kit::Json* cost = member(row, "total_repair_cost");
  if (!isText(id) || !isText(name)) refuse(kInvalidRow);
  if (count == nullptr || !count->isInteger() || count->kind() == kit::Json::Kind::unsignedInteger ||
      count->asInt() < 0)
    refuse(kInvalidRow);
  if (cost == nullptr || !cost->isNumber()) refuse(kInvalidRow);
  kit::Decimal total;
  try {
    total = kit::json::decimalValue(*cost, "total_repair_cost");
  } catch (const kit::FormatError&) {
    refuse(kInvalidRow);
  }
  std::optional<DeviceId> deviceId = DeviceId::from(id->asString());
  if (!deviceId || !seen.insert(deviceId->value()).second) refuse(kInvalidRow);
  CustomerAnalyticsRow parsed{.deviceId = std::move(*deviceId),
                              .deviceName = std::string(name->asString()),
                              .repairCount = count->asInt(),
                              .totalRepairCost = total};
  const kit::Json* last = member(row, "last_repair_at");
  if (last != nullptr && !last->isNull()) {
    if (!isDateTimeText(last)) refuse(kInvalidRow);
    parsed.lastRepairAt = kit::parseIso8601(last->asString());
  }
  return parsed;
}

bool isCurrentFor(const kit::Ref& ref, const CustomerAnalyticsPageKey& key) {
  return ref.mounted() && ref.read(activeOrganizationContextSnapshotProvider) == key.snapshot &&
         sessionEpochIsCurrent(ref, key.epoch);
}

kit::Future<CustomerAnalyticsPage> loadPage(kit::Ref ref, CustomerAnalyticsPageKey key) {
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  if (snapshot != key.snapshot || epoch != key.epoch || !snapshot.fingerprint ||
      snapshot.fingerprint->organizationId != key.organizationId ||
      snapshot.fingerprint->membershipRole != MembershipRole::owner) {
    throw StaleActiveOrganizationContextException();
  }
  const std::array<const ModuleKey*, 2> modules{&deviceAnalyticsModuleKey, &customers::devicesModuleKey};
  for (const ModuleKey* module : modules) {
    kit::Future<ModuleAccessDecision> deciding = ref.watch(currentModuleAccessProvider(*module).future());
    const ModuleAccessDecision decision = co_await deciding;
    if (!isCurrentFor(ref, key) || !decision.isAllowed()) throw StaleActiveOrganizationContextException();
  }
  CustomerAnalyticsSource source = ref.watch(customerAnalyticsSourceProvider);
  std::exception_ptr failure;
  try {
    kit::Json reply = co_await source(key.organizationId, key.customerId, key.afterId);
    if (!isCurrentFor(ref, key)) throw StaleActiveOrganizationContextException();
    co_return parseCustomerAnalyticsPage(reply, key);
  } catch (...) {
    failure = std::current_exception();
  }
  if (isCurrentFor(ref, key)) {
    const ScopeRecord denial{.epoch = static_cast<int>(key.epoch), .snapshot = key.snapshot};
    reportThrownOrganizationOperationAuthorizationDenied(ref, failure, denial);
  }
  std::rethrow_exception(failure);
}

}  // namespace

std::shared_ptr<const DashboardContribution> deviceAnalyticsDashboardContribution() {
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
  return kit::hashValues(key.afterId ? key.afterId->value() : std::string("\x01"), key.customerId.value(),
                         key.epoch, key.organizationId.value(), key.snapshot.epoch);
}

CustomerAnalyticsPage parseCustomerAnalyticsPage(const kit::Json& reply,
                                                 const CustomerAnalyticsPageKey& key) {
  if (!reply.isObject()) refuse(kInvalidPage);
  const kit::Json* version = member(reply, "schemaVersion");
  const kit::Json* source = member(reply, "sourceModule");
  const kit::Json* organization = member(reply, "organizationId");
  const kit::Json* customer = member(reply, "customerId");
  const kit::Json* rows = member(reply, "rows");
  const kit::Json* hasMore = member(reply, "hasMore");
  const bool versionOne = version != nullptr && version->isNumber() && version->asDouble() == 1.0;
  if (!versionOne || !isText(source) || source->asString() != "device_analytics" || !isText(organization) ||
      organization->asString() != key.organizationId.value() || !isText(customer) ||
      customer->asString() != key.customerId.value() || rows == nullptr || !rows->isArray() ||
      hasMore == nullptr || !hasMore->isBool() || !isDateTimeText(member(reply, "observedAt")) ||
      rows->size() > kPageLimit) {
    refuse(kInvalidPage);
  }
  CustomerAnalyticsPage page;
  std::set<std::string> seen;
  for (const kit::Json& row : rows->elements()) page.rows.push_back(parseRow(row, seen));
  const kit::Json* nextId = member(reply, "nextId");
  if (nextId != nullptr && !nextId->isNull() && !nextId->isString()) refuse(kInvalidPage);
  page.hasMore = hasMore->asBool();
  if (page.hasMore) {
    if (page.rows.empty() || nextId == nullptr || *nextId != kit::Json(page.rows.back().deviceId.value()))
      refuse(kInvalidCursor);
    page.nextId = page.rows.back().deviceId;
  }
  return page;
}

const kit::FutureProvider<CustomerAnalyticsPage>::Family<CustomerAnalyticsPageKey,
                                                         CustomerAnalyticsPageKeyHash>
    customerAnalyticsPageProvider =
        kit::FutureProvider<CustomerAnalyticsPage>::family<CustomerAnalyticsPageKey,
                                                           CustomerAnalyticsPageKeyHash>(
            [](kit::Ref& ref, const CustomerAnalyticsPageKey& key) { return loadPage(ref, key); })
            .named("customerAnalyticsPageProvider")
            .autoDispose();

}  // namespace talvaris::device_analytics
