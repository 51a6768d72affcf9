// The customer analytics page from any JSON: device_analytics::parseCustomerAnalyticsPage accepts it or
// refuses it with a FormatError; an accepted page keeps the page rules (at most 50 rows, no device twice,
// counts of 0 or more, finite costs, the cursor on the last row when there is more).
#include <cmath>
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/modules/device_analytics/logic/customer_analytics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::optional<kit::Json> reply = kit::json::tryParse(talvaris::fuzz::asText(data, size));
  if (!reply) return 0;
  static const talvaris::device_analytics::CustomerAnalyticsPageKey key{
      .customerId = talvaris::CustomerId::require("c-1"),
      .organizationId = talvaris::OrganizationId::require("org-1")};
  std::optional<talvaris::device_analytics::CustomerAnalyticsPage> page;
  try {
    page = talvaris::device_analytics::parseCustomerAnalyticsPage(*reply, key);
  } catch (const kit::FormatError&) {
    return 0;
  }
  require(page->rows.size() <= 50, "at most 50 rows");
  std::set<std::string> seen;
  for (const talvaris::device_analytics::CustomerAnalyticsRow& row : page->rows) {
    require(seen.insert(row.deviceId.value()).second, "no device twice");
    require(row.repairCount >= 0, "counts of 0 or more");
    require(kit::Decimal::parse(row.totalRepairCost.toString()) == row.totalRepairCost,
            "costs keep their digits");
  }
  if (page->hasMore) {
    require(!page->rows.empty() && page->nextId == page->rows.back().deviceId, "the cursor is the last row");
  }
  return 0;
}
