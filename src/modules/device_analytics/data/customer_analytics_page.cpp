// The strict reader of a customer's analytics page.
#include "src/modules/device_analytics/data/customer_analytics_page.h"

#include <set>

#include "kit/core/errors.h"
#include "kit/json/readers.h"

namespace talvaris::device_analytics {

namespace {

// Turns the backend's reply into a CustomerAnalyticsPage or throws a kit::FormatError, so a caller
// gets no partly read page. readCustomerAnalyticsPage checks the envelope first, then hands the
// rows one by one to parseRow with a shared set of ids that exposes repeated devices. The cursor
// comes last because it is compared with the last parsed row.
constexpr std::size_t kPageLimit = 50;
constexpr const char* kInvalidPage = "Invalid customer analytics page";
constexpr const char* kInvalidRow = "Invalid customer analytics row";
constexpr const char* kInvalidCursor = "Invalid analytics cursor";

[[noreturn]] void refuse(const char* message) {
  throw kit::FormatError(message);
}

bool isText(const kit::Json* value) {
  return value != nullptr && value->isString();
}

bool isDateTimeText(const kit::Json* value) {
  return isText(value) && kit::tryParseIso8601(value->asString()).has_value();
}

CustomerAnalyticsRow parseRow(const kit::Json& row, std::set<std::string>& seen) {
  if (!row.isObject()) refuse(kInvalidRow);
  const kit::Json* id = row.find("device_id");
  const kit::Json* name = row.find("device_name");
  const kit::Json* count = row.find("repair_count");
  const kit::Json* cost = row.find("total_repair_cost");
  if (!isText(id) || !isText(name)) refuse(kInvalidRow);
  // A missing count becomes nullopt, so it meets the same refusal as a value that intIfWithin
  // turns down.
  const std::optional<std::int64_t> repairs = count ? kit::json::intIfWithin(*count, 0) : std::nullopt;
  if (!repairs) refuse(kInvalidRow);
  if (cost == nullptr || !cost->isNumber()) refuse(kInvalidRow);
  kit::Decimal total;
  // Replaces decimalValue's own message, so a bad cost is reported like the row's other faults.
  try {
    total = kit::json::decimalValue(*cost, "total_repair_cost");
  } catch (const kit::FormatError&) {
    refuse(kInvalidRow);
  }
  std::optional<DeviceId> deviceId = DeviceId::from(id->asString());
  // insert().second is false for an id already seen: with d1, d2, d1 the third row is refused, and
  // the page with it. The id must be read here, before the move below empties it.
  if (!deviceId || !seen.insert(deviceId->value()).second) refuse(kInvalidRow);
  CustomerAnalyticsRow parsed{.deviceId = std::move(*deviceId),
                              .deviceName = std::string(name->asString()),
                              .repairCount = *repairs,
                              .totalRepairCost = total};
  const kit::Json* last = row.find("last_repair_at");
  // A missing or null date leaves lastRepairAt empty; other values must be ISO 8601 text.
  if (last != nullptr && !last->isNull()) {
    if (!isDateTimeText(last)) refuse(kInvalidRow);
    parsed.lastRepairAt = kit::parseIso8601(last->asString());
  }
  return parsed;
}

}  // namespace

CustomerAnalyticsPage readCustomerAnalyticsPage(const kit::Json& reply, const OrganizationId& organizationId,
                                                const CustomerId& customerId) {
  if (!reply.isObject()) refuse(kInvalidPage);
  const kit::Json* version = reply.find("schemaVersion");
  const kit::Json* source = reply.find("sourceModule");
  const kit::Json* organization = reply.find("organizationId");
  const kit::Json* customer = reply.find("customerId");
  const kit::Json* rows = reply.find("rows");
  const kit::Json* hasMore = reply.find("hasMore");
  const bool versionOne = version != nullptr && version->isNumber() && version->asDouble() == 1.0;
  // The order matters, as the null and type tests guard the reads after them. The reply must echo
  // the organization and customer asked for. Fifty rows pass, 51 are refused; observedAt is
  // checked but not kept.
  if (!versionOne || !isText(source) || source->asString() != "device_analytics" || !isText(organization) ||
      organization->asString() != organizationId.value() || !isText(customer) ||
      customer->asString() != customerId.value() || rows == nullptr || !rows->isArray() ||
      hasMore == nullptr || !hasMore->isBool() || !isDateTimeText(reply.find("observedAt")) ||
      rows->size() > kPageLimit) {
    refuse(kInvalidPage);
  }
  CustomerAnalyticsPage page;
  std::set<std::string> seen;
  for (const kit::Json& row : rows->elements()) page.rows.push_back(parseRow(row, seen));
  const kit::Json* nextId = reply.find("nextId");
  if (nextId != nullptr && !nextId->isNull() && !nextId->isString()) refuse(kInvalidPage);
  page.hasMore = hasMore->asBool();
  if (page.hasMore) {
    // After rows d1 and d2 only nextId "d2" passes. The empty test must come first, since back()
    // needs a row.
    if (page.rows.empty() || nextId == nullptr || *nextId != kit::Json(page.rows.back().deviceId.value()))
      refuse(kInvalidCursor);
    page.nextId = page.rows.back().deviceId;
  }
  return page;
}

}  // namespace talvaris::device_analytics
