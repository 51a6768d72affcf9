// The port of a customer's analytics pages and its adapter over get_customer_device_analytics_page: the raw
// reply for (organization, customer, cursor); data/customer_analytics_page.h reads it strictly.
//
//   kit::Json reply = co_await ref.watch(talvaris::device_analytics::customerAnalyticsSourceProvider)(
//       organizationId, customerId, std::nullopt);
#pragma once

#include <functional>
#include <optional>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace talvaris::device_analytics {

// The raw reply of get_customer_device_analytics_page for (organization, customer, cursor).
using CustomerAnalyticsSource = std::function<kit::Future<kit::Json>(
    const OrganizationId& organizationId, const CustomerId& customerId, std::optional<DeviceId> afterId)>;
// Calls the backend client of the application; needs no binding.
extern const kit::Provider<CustomerAnalyticsSource> customerAnalyticsSourceProvider;

}  // namespace talvaris::device_analytics
