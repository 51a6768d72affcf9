// WorkOrderScheduleRepository over the two schedule RPCs.
#include "src/modules/work_orders/data/work_order_schedule_repository.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/work_orders/data/work_order_rows.h"

namespace talvaris::work_orders {
namespace {

// Fetches the planned work orders of a date range through one RPC and, when that reply carries an
// explicit null time zone, asks an older RPC instead. The current form gives a zone, calendar days
// and entries; the older form gives entries only. Both forms share one entry reader, so an entry
// means the same whichever call produced it. The reply is checked in the order zone, days,
// entries, and the first fault ends the call.
constexpr const char* kScheduleRpc = "get_my_calendar_service_schedule_v1";
constexpr const char* kOlderScheduleRpc = "get_organization_machine_service_work_order_schedule";

// Civil times are wall-clock readings without a zone. Adding "Z" stores the digits unshifted in a
// UTC value: "2026-03-02T09:00:00" gives hour 9. Use its fields as they are, since converting it
// to local time would move the clock reading.
std::optional<kit::DateTime> civilFromRow(const kit::Json& row, std::string_view key,
                                          std::string_view context) {
  std::optional<std::string> text = rowOptionalText(row, key, context);
  if (!text) return std::nullopt;
  return dateTimeFromText(*text + "Z", key, context);
}

ScheduledWorkOrder scheduledWorkOrderFromRow(const kit::Json& row, std::string_view context) {
  ScheduledWorkOrder entry{.workOrderId = rowId<WorkOrderId>(row, "work_order_id", context)};
  entry.title = rowText(row, "title", context);
  // The planned times are real instants and are converted to the device's zone, unlike the civil
  // times below.
  entry.plannedStart = rowDateTime(row, "planned_start", context).toLocal();
  entry.plannedEnd = rowDateTime(row, "planned_end", context).toLocal();
  entry.customerName = rowText(row, "customer_name", context);
  entry.deviceName = rowText(row, "device_name", context);
  entry.serialNumber = rowText(row, "serial_number", context);
  entry.status = workOrderStatusFromRow(row, "status", context);
  entry.civilStart = civilFromRow(row, "civilStart", context);
  entry.civilEnd = civilFromRow(row, "civilEnd", context);
  return entry;
}

// The member, or JSON null when it is absent, so that the readers name it.
const kit::Json* rowValueOrNull(const kit::Json& object, std::string_view key) {
  // Static, because the caller dereferences the returned pointer after this function has ended.
  static const kit::Json null = nullptr;
  const kit::Json* value = rowValue(object, key, kScheduleRpc);
  return value == nullptr ? &null : value;
}

std::vector<ScheduledWorkOrder> entriesOf(const kit::Json& rows, std::string_view context) {
  return rowsOf(rows, context, [](const kit::Json& row, const std::string& rowContext) {
    return scheduledWorkOrderFromRow(row, rowContext);
  });
}

}  // namespace

kit::Future<WorkOrderCalendarSchedule> WorkOrderScheduleRepository::getForRange(
    OrganizationId organizationId, kit::DateTime rangeStart, kit::DateTime rangeEnd) const {
  // The coroutine holds its own reference, so the client outlives the awaits even if the
  // repository is destroyed meanwhile.
  auto client = client_;
  const std::string id = organizationId.value();
  // Equal ends are refused too. As this is a coroutine, the error reaches the caller through the
  // future.
  if (!(rangeEnd > rangeStart)) throw kit::ArgumentError("rangeEnd must be later than rangeStart");
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", id);
  // Only the calendar date of each bound is sent, as the value itself shows it, without conversion
  // to UTC. The time of day is dropped here, while the older call below sends full instants.
  params.set("from_input", rangeStart.date().toIsoString());
  params.set("until_input", rangeEnd.date().toIsoString());
  const kit::Json reply = co_await client->rpc(kScheduleRpc, params.build());
  kit::json::asObject(reply, kScheduleRpc);

  WorkOrderCalendarSchedule schedule;
  const kit::Json* timeZone = rowValue(reply, "timeZone", kScheduleRpc);
  // A null pointer covers both an absent and a null member, so contains tells them apart: null
  // means the older form, absent is an error.
  if (timeZone == nullptr && reply.contains("timeZone")) {
    kit::JsonObjectBuilder older;
    older.set("organization_id_input", id);
    older.set("range_start", timestampForWrite(rangeStart));
    older.set("range_end", timestampForWrite(rangeEnd));
    const kit::Json rows = co_await client->rpc(kOlderScheduleRpc, older.build());
    schedule.entries = entriesOf(rows, kOlderScheduleRpc);
    co_return schedule;
  }
  if (timeZone == nullptr || !timeZone->isString()) throw kit::FormatError("Invalid Calendar time zone");
  schedule.timeZone = rowText(reply, "timeZone", kScheduleRpc);

  const std::string daysContext = kit::json::memberContext(kScheduleRpc, "days");
  const kit::Json& days = kit::json::asArray(*rowValueOrNull(reply, "days"), daysContext);
  for (std::size_t i = 0; i < days.size(); ++i) {
    const std::string context = daysContext + "[" + std::to_string(i) + "]";
    const kit::Json& row = kit::json::asObject(days[i], context);
    std::string key = rowText(row, "day", context);
    // Checked before the day is added, so each key stays unique for lookups by schedule.day.
    if (schedule.day(key) != nullptr) throw kit::FormatError("Duplicate Calendar day");
    WorkOrderCalendarDay day;
    day.start = rowDateTime(row, "start", context);
    day.end = rowDateTime(row, "end", context);
    day.workStart = rowDateTime(row, "workStart", context);
    day.workEnd = rowDateTime(row, "workEnd", context);
    schedule.days.emplace_back(std::move(key), day);
  }
  // Read after the days, so a fault in a day is reported ahead of one in an entry.
  schedule.entries = kit::json::requiredArray(reply, "entries", kScheduleRpc,
                                              [](const kit::Json& row, const std::string& context) {
                                                kit::json::asObject(row, context);
                                                return scheduledWorkOrderFromRow(row, context);
                                              });
  co_return schedule;
}

}  // namespace talvaris::work_orders
