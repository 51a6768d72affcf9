// Device analytics' figures: the recorded repairs tile of the organization dashboard, and the pages of a
// customer's devices with their repairs and what they cost. Both for owners only.
//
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
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/device_analytics/data/customer_analytics_page.h"
#include "src/modules/device_analytics/data/customer_analytics_source.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris {
class DashboardContribution;
}  // namespace talvaris

namespace talvaris::device_analytics {

// "device_analytics.recorded_repairs", owners only, refreshed by devices and work-order changes.
std::shared_ptr<const DashboardContribution> deviceAnalyticsDashboardContribution();

// Which page of which customer, read in which context. The cursor is the last device of the page before.
struct CustomerAnalyticsPageKey {
  std::optional<DeviceId> afterId{};
  CustomerId customerId;
  std::int64_t epoch = 0;
  OrganizationId organizationId;
  ActiveOrganizationContextSnapshot snapshot{};
  friend bool operator==(const CustomerAnalyticsPageKey&, const CustomerAnalyticsPageKey&) = default;
};

struct CustomerAnalyticsPageKeyHash {
  std::size_t operator()(const CustomerAnalyticsPageKey& key) const;
};

// The page of `reply` for `key`, read by readCustomerAnalyticsPage (data/customer_analytics_page.h).
CustomerAnalyticsPage parseCustomerAnalyticsPage(const kit::Json& reply, const CustomerAnalyticsPageKey& key);

// The page for the key while its context is current and the caller is an owner with both modules
// allowed; StaleActiveOrganizationContextException otherwise. Denials are reported against the key.
extern const kit::FutureProvider<CustomerAnalyticsPage>::Family<CustomerAnalyticsPageKey,
                                                                CustomerAnalyticsPageKeyHash>
    customerAnalyticsPageProvider;

}  // namespace talvaris::device_analytics
