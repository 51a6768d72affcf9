// A customer's analytics page read strictly from get_customer_device_analytics_page's reply: the devices
// with their repairs and what they cost.
//
//   CustomerAnalyticsPage page = talvaris::device_analytics::readCustomerAnalyticsPage(reply, org, customer);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris::device_analytics {

struct CustomerAnalyticsRow {
  DeviceId deviceId;
  std::string deviceName{};
  std::int64_t repairCount = 0;
  kit::Decimal totalRepairCost{};
  std::optional<kit::DateTime> lastRepairAt{};
};

struct CustomerAnalyticsPage {
  std::vector<CustomerAnalyticsRow> rows{};  // at most 50, no device twice
  bool hasMore = false;
  std::optional<DeviceId> nextId{};  // the last row's device id when hasMore
};

// The page of `reply` for the organization's customer; a kit::FormatError "Invalid customer analytics
// page", "Invalid customer analytics row" (also for a blank device id) or "Invalid analytics cursor"
// rejects it whole.
CustomerAnalyticsPage readCustomerAnalyticsPage(const kit::Json& reply, const OrganizationId& organizationId,
                                                const CustomerId& customerId);

}  // namespace talvaris::device_analytics
