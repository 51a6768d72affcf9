// Device analytics: the module that counts the repairs of devices and what they cost. The figures come
// from the backend; this module asks for them on the organization dashboard (the recorded repairs tile)
// and on the customer card (a paged table of the customer's devices). Both for owners only.
//
//   auto extension = talvaris::deviceAnalyticsExtension()->withDashboardContributions(
//       {talvaris::deviceAnalyticsDashboardContribution()});
//   CustomerAnalyticsPage page = talvaris::parseCustomerAnalyticsPage(reply, key);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/money/decimal.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/module_keys.h"

namespace talvaris {

class CustomerModuleAction;
class DashboardContribution;
class TalvarisExtension;
class TalvarisModuleDefinition;

extern const ModuleKey deviceAnalyticsModuleKey;        // "device_analytics"
extern const ExtensionKey deviceAnalyticsExtensionKey;  // "device_analytics"

std::shared_ptr<const TalvarisModuleDefinition> deviceAnalyticsModule();
// Without its dashboard tile; the composition root appends it.
std::shared_ptr<const TalvarisExtension> deviceAnalyticsExtension();
// "device_analytics.recorded_repairs", owners only, refreshed by devices and work-order changes.
std::shared_ptr<const DashboardContribution> deviceAnalyticsDashboardContribution();
// "customer_device_analytics": the customer card's section of the customer's devices, owners only.
std::shared_ptr<const CustomerModuleAction> deviceAnalyticsCustomerContribution();

// Which page of which customer, read in which context.
struct CustomerAnalyticsPageKey {
  std::optional<std::string> afterId{};
  std::string customerId{};
  std::int64_t epoch = 0;
  std::string organizationId{};
  ActiveOrganizationContextSnapshot snapshot{};
  friend bool operator==(const CustomerAnalyticsPageKey&, const CustomerAnalyticsPageKey&) = default;
};

struct CustomerAnalyticsPageKeyHash {
  std::size_t operator()(const CustomerAnalyticsPageKey& key) const;
};

struct CustomerAnalyticsRow {
  std::string deviceId{};
  std::string deviceName{};
  std::int64_t repairCount = 0;
  kit::Decimal totalRepairCost{};
  std::optional<kit::DateTime> lastRepairAt{};
};

struct CustomerAnalyticsPage {
  std::vector<CustomerAnalyticsRow> rows{};  // at most 50, no device twice
  bool hasMore = false;
  std::optional<std::string> nextId{};  // the last row's device id when hasMore
};

// The page of `reply` for `key`; a kit::FormatError "Invalid customer analytics page", "Invalid customer
// analytics row" or "Invalid analytics cursor" rejects it whole.
CustomerAnalyticsPage parseCustomerAnalyticsPage(const kit::Json& reply, const CustomerAnalyticsPageKey& key);

// The raw reply of get_customer_device_analytics_page for (organization, customer, cursor).
using CustomerAnalyticsSource = std::function<kit::Future<kit::Json>(
    const std::string& organizationId, const std::string& customerId, std::optional<std::string> afterId)>;
// Calls the backend client of the application; needs no binding.
extern const kit::Provider<CustomerAnalyticsSource> customerAnalyticsSourceProvider;

// The page for the key while its context is current and the caller is an owner with both modules
// allowed; StaleActiveOrganizationContextException otherwise. Denials are reported against the key.
extern const kit::FutureProvider<CustomerAnalyticsPage>::Family<CustomerAnalyticsPageKey,
                                                                CustomerAnalyticsPageKeyHash>
    customerAnalyticsPageProvider;

}  // namespace talvaris
