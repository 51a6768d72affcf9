// The work-order sections' area of the local stand-in backend: a completion report of the completed demo
// order, part usages of two demo orders (stock parts of the inventory area), the organization's part usage
// read, and the service schedule of a window: in the organization's calendar time zone when it has one
// (days, working hours 08:00-18:00 and the orders' wall-clock times), else the older form without days.
// Every call checks that the caller is an active member of the organization. A report written completes its
// order in the same call.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "kit/time/time_zone.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

// Seeds demo reports and part usages, and answers three read calls and one insert hook of a fake
// backend from that backend's own tables. A read call first passes the membership check, then has
// its parameters validated, and then reaches work orders through the organization's customers.
// Both schedule forms share the overlap filter and the entry builder; the zoned form adds days and
// wall-clock times. The hook links two tables: a stored report changes the work order it names.
// Handlers look the tables up when called, so they see rows written after installation.
std::string demoWorkOrderId(int number);

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

std::string sectionsPartId(int n) {
  char text[48];
  std::snprintf(text, sizeof text, "b1000000-4a1b-8c2d-%012d", n);
  return text;
}

// Zero-padding to 12 digits keeps the last group at a fixed width: 3 becomes
// a9c1e3f5-7b9d-4e1f-8a2c-000000000003, 36 characters, which fits the buffer with its terminator.
std::string sectionsUsageId(int n) {
  char text[48];
  std::snprintf(text, sizeof text, "a9c1e3f5-7b9d-4e1f-8a2c-%012d", n);
  return text;
}

// The name and unit cost are stored in the usage itself, so reading usages needs no lookup of the
// part. A null notes pointer becomes JSON null, not an empty text.
Json sectionsUsage(int n, int order, int part, const char* name, int quantity, double unitCost,
                   const char* notes) {
  return Json{{"id", sectionsUsageId(n)},
              {"work_order_id", demoWorkOrderId(order)},
              {"part_id", sectionsPartId(part)},
              {"part_name", name},
              {"quantity", quantity},
              {"unit_cost", unitCost},
              {"notes", notes ? Json(notes) : Json()},
              {"created_at", "2026-01-09T12:00:00.000000+00:00"}};
}

void seedWorkOrderSections(FakeBackend& backend) {
  // The area's test expects these 330 labor minutes. The id ends in 001, apart from the ids the
  // test world gives to inserted rows, which start at 101.
  backend.setTable(
      "work_order_reports",
      Json::array({Json{{"id", "d7e9f1a3-5b7c-4d9e-8f1a-000000000001"},
                        {"work_order_id", demo::kWorkOrderCompletedId},
                        {"summary", "Agregat oczyszczony, ciśnienia w normie"},
                        {"actions_performed", "Czyszczenie skraplacza, uzupełnienie czynnika R410A, pomiary"},
                        {"recommendations", "Kontrola szczelności za 6 miesięcy"},
                        {"labor_minutes", 330},
                        {"labor_cost", 825},
                        {"manual_material_cost", 140},
                        {"additional_cost", 90},
                        {"created_at", "2026-01-09T12:45:00.000000+00:00"}}}));
  // Two usages belong to order 5 and one to order 1. Both orders must be of the demo
  // organization's customers, or partUsages would drop their rows and the test would not count
  // three.
  backend.setTable(
      "work_order_part_usages",
      Json::array({sectionsUsage(1, 5, 10, "Filtr powietrza C 25 710", 2, 54.0, "Wymiana okresowa"),
                   sectionsUsage(2, 5, 14, "Przekaźnik 24V DC", 1, 14.9, nullptr),
                   sectionsUsage(3, 1, 9, "Filtr oleju HF-35", 3, 22.0, nullptr)}));
}

// The organization's work orders: those of its customers.
std::vector<Json> organizationWorkOrders(const FakeBackend& backend, const std::string& organization) {
  // The link takes two steps: customers are matched by service_company_id, then orders by
  // customer_id. An organization without customers leaves this set empty and so gets no orders.
  std::set<std::string> customers;
  for (const Json& row : selectRows(backend, "customers", [&](const Json& r) {
         return textOf(r, "service_company_id") == organization;
       })) {
    customers.insert(textOf(row, "id"));
  }
  return selectRows(backend, "work_orders",
                    [&](const Json& r) { return customers.count(textOf(r, "customer_id")) != 0; });
}

// Keeps a usage when its order belongs to the organization and, if a list was given, is also named
// in it. The result follows the order of the usage table.
Json partUsages(const FakeBackend& backend, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  std::set<std::string> orders;
  for (const Json& row : organizationWorkOrders(backend, organization)) orders.insert(textOf(row, "id"));
  const Json& wanted = params["work_order_ids_input"];
  // Null and an empty list differ: null means no filter, while an empty list leaves this set empty
  // and the reply holds no usages. An id given twice counts once.
  std::set<std::string> only;
  if (!wanted.isNull()) {
    // The reads of elements and texts below rely on refuse not returning.
    if (!wanted.isArray()) refuse("22023", "work_order_ids_input must be a list");
    for (const Json& id : wanted.elements()) {
      if (!id.isString()) refuse("22023", "work_order_ids_input must hold texts");
      only.insert(std::string(id.asString()));
    }
  }
  kit::JsonArrayBuilder usages;
  for (const Json& row : backend.rows("work_order_part_usages").elements()) {
    const std::string order = textOf(row, "work_order_id");
    // The organization's own orders are tested first, so an id of another organization's order
    // yields no rows and no error, just like an unknown id.
    if (orders.count(order) == 0 || (!wanted.isNull() && only.count(order) == 0)) continue;
    usages.push(row);
  }
  return std::move(usages).build();
}

// The text carries no offset and drops fractions of a second: 2026-01-19T07:00:00Z in
// Europe/Warsaw becomes 2026-01-19T08:00:00. A reader needs the schedule's timeZone to turn it
// back into an instant.
std::string wallTime(const kit::DateTime& at, const kit::TimeZone& zone) {
  const kit::CivilTime f = at.fieldsIn(zone);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                f.second);
  return text;
}

// Builds one entry for both schedule forms; a null zone means the older form, without the civil
// fields. If no customer or device row matches, the texts taken from it stay empty and the entry
// is still returned.
Json scheduleEntry(const FakeBackend& backend, const Json& order, const kit::TimeZone* zone) {
  std::string customer;
  for (const Json& row : selectRows(backend, "customers", [&](const Json& r) {
         return textOf(r, "id") == textOf(order, "customer_id");
       })) {
    customer = textOf(row, "name");
  }
  std::string device;
  std::string serial;
  for (const Json& row : selectRows(backend, "devices", [&](const Json& r) {
         return textOf(r, "id") == textOf(order, "device_id");
       })) {
    device = textOf(row, "manufacturer") + " " + textOf(row, "model");
    serial = textOf(row, "serial_number");
  }
  kit::JsonObjectBuilder entry(Json{{"work_order_id", textOf(order, "id")},
                                    {"title", textOf(order, "title")},
                                    {"planned_start", textOf(order, "planned_start")},
                                    {"planned_end", textOf(order, "planned_end")},
                                    {"customer_name", customer},
                                    {"device_name", device},
                                    {"serial_number", serial},
                                    {"status", textOf(order, "status")}});
  // Both planned times must parse here. Orders coming from plannedIn meet this, because it has
  // already parsed them.
  if (zone != nullptr) {
    entry.set("civilStart", wallTime(kit::parseIso8601(textOf(order, "planned_start")), *zone));
    entry.set("civilEnd", wallTime(kit::parseIso8601(textOf(order, "planned_end")), *zone));
  }
  return entry.build();
}

// Planned orders overlapping [from, until).
std::vector<Json> plannedIn(const FakeBackend& backend, const std::string& organization,
                            const kit::DateTime& from, const kit::DateTime& until) {
  std::vector<Json> found;
  for (const Json& order : organizationWorkOrders(backend, organization)) {
    // Orders without both planned times are unscheduled and must be skipped before the parsing
    // below.
    if (!order["planned_start"].isString() || !order["planned_end"].isString()) continue;
    const kit::DateTime start = kit::parseIso8601(textOf(order, "planned_start"));
    const kit::DateTime end = kit::parseIso8601(textOf(order, "planned_end"));
    if (start < until && end > from) found.push_back(order);
  }
  // Compares the stored texts, which matches time order as long as the planned starts share one
  // ISO format and offset. Orders with equal starts come in no particular order.
  std::sort(found.begin(), found.end(), [](const Json& a, const Json& b) {
    return textOf(a, "planned_start") < textOf(b, "planned_start");
  });
  return found;
}

// Turns a date that cannot be read into the same 22023 refusal as other bad parameters. Nothing is
// returned after the catch, so refuse must not return.
kit::Date dateParam(const Json& params, const char* name) {
  try {
    return kit::parseIsoDate(requiredTextParam(params, name));
  } catch (const kit::FormatError&) {
    refuse("22023", std::string(name) + " must be a date");
  }
}

// Takes calendar dates, not instants, because the zone that gives them meaning is known only after
// the settings are read. The until date is exclusive.
Json serviceSchedule(const FakeBackend& backend, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const kit::Date from = dateParam(params, "from_input");
  const kit::Date until = dateParam(params, "until_input");
  const std::int64_t span = kit::daysBetween(from, until);
  // 19 to 26 January spans 7 days. Equal dates give 0 and are refused, as are 1 January to 2
  // February with 32. This comes before the zone lookup, so a bad window is refused with or
  // without a zone.
  if (span <= 0 || span > 31) refuse("22023", "the window must span 1 to 31 days");
  std::optional<std::string> zoneName;
  for (const Json& row : selectRows(backend, "organization_calendar_settings", [&](const Json& r) {
         return textOf(r, "service_company_id") == organization;
       })) {
    zoneName = textOf(row, "time_zone");
  }
  // A null timeZone is a regular answer, not an error: it tells the client that there is no zoned
  // schedule, and the older call can then be used.
  if (!zoneName) return Json{{"timeZone", nullptr}};
  const kit::TimeZone zone = kit::TimeZone::fromId(*zoneName);
  kit::JsonArrayBuilder days;
  // Steps by calendar day instead of adding 24 hours, and each boundary is worked out in the zone.
  // In Europe/Warsaw 29 March 2026 therefore lasts 23 hours, and one day's end still equals the
  // next day's start.
  for (kit::Date d = from; d < until; d = d.addDays(1)) {
    const kit::Date next = d.addDays(1);
    days.push(Json{{"day", d.toIsoString()},
                   {"start", kit::DateTime::inZone(zone, d.year(), d.month(), d.day()).toIso8601()},
                   {"end", kit::DateTime::inZone(zone, next.year(), next.month(), next.day()).toIso8601()},
                   {"workStart", kit::DateTime::inZone(zone, d.year(), d.month(), d.day(), 8).toIso8601()},
                   {"workEnd", kit::DateTime::inZone(zone, d.year(), d.month(), d.day(), 18).toIso8601()}});
  }
  // These are the same midnights as the first day's start and the last day's end, so the entries
  // and the days cover one window.
  const kit::DateTime start = kit::DateTime::inZone(zone, from.year(), from.month(), from.day());
  const kit::DateTime end = kit::DateTime::inZone(zone, until.year(), until.month(), until.day());
  // Entries are neither cut at the window's edges nor split by day; an order running over two days
  // appears once with its full times.
  kit::JsonArrayBuilder entries;
  for (const Json& order : plannedIn(backend, organization, start, end))
    entries.push(scheduleEntry(backend, order, &zone));
  return Json{
      {"timeZone", *zoneName}, {"days", std::move(days).build()}, {"entries", std::move(entries).build()}};
}

// Takes instants instead of dates, sets no upper limit on the span, and returns a bare list of
// entries instead of an object.
Json olderServiceSchedule(const FakeBackend& backend, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::optional<kit::DateTime> from = kit::tryParseIso8601(requiredTextParam(params, "range_start"));
  const std::optional<kit::DateTime> until = kit::tryParseIso8601(requiredTextParam(params, "range_end"));
  // One refusal covers a time that cannot be parsed, an empty range and a reversed one. The parse
  // results are tested first because the comparison dereferences them.
  if (!from || !until || !(*from < *until)) refuse("22023", "range_start must be before range_end");
  kit::JsonArrayBuilder entries;
  for (const Json& order : plannedIn(backend, organization, *from, *until)) {
    entries.push(scheduleEntry(backend, order, nullptr));
  }
  return std::move(entries).build();
}

// As the hosted table's trigger does: a stored report completes its order, finished when the report was
// written (a finish time already set stays). A cancelled or completed order is left as it is.
void completeReportedOrder(FakeBackend& backend, const Json& report) {
  const std::string order = textOf(report, "work_order_id");
  // The report's own creation time is preferred, so the order's finish matches the stored report;
  // the current time is the fallback when the row has none.
  const std::string at = report["created_at"].isString() ? textOf(report, "created_at") : nowIso();
  updateRows(
      backend, "work_orders",
      [&](const Json& row) {
        // If no row passes, nothing is written. Leaving completed orders out also keeps their
        // updated_at unchanged when another report arrives.
        const std::string status = textOf(row, "status");
        return textOf(row, "id") == order && status != "completed" && status != "cancelled";
      },
      [&](Json row) {
        row = withColumn(std::move(row), "status", Json("completed"));
        // This pointer looks into row, so it has to be read before row is replaced below. A
        // missing column and a null one both count as not finished.
        const Json* finished = row.find("finished_at");
        if (finished == nullptr || finished->isNull())
          row = withColumn(std::move(row), "finished_at", Json(at));
        // Changes the column where it exists but does not add it to rows without one.
        if (row.contains("updated_at")) row = withColumn(std::move(row), "updated_at", Json(at));
        return row;
      });
}

void installWorkOrderSections(FakeBackend& backend) {
  // The handlers are stored in the backend and keep this pointer, so they must not be called after
  // it is destroyed.
  FakeBackend* b = &backend;
  backend.onInsert("work_order_reports", [b](const Json& report) { completeReportedOrder(*b, report); });
  // In all three calls membership is checked before the handler reads the remaining parameters, so
  // an outsider gets 42501 whether or not those are valid. The organization id has to be read
  // first, since the check needs it.
  backend.onRpc("get_work_order_part_usages_for_organization",
                [b](const Json& params, const CallContext& call) {
                  requireMember(*b, call, requiredTextParam(params, "organization_id_input"));
                  return partUsages(*b, params);
                });
  backend.onRpc("get_my_calendar_service_schedule_v1", [b](const Json& params, const CallContext& call) {
    requireMember(*b, call, requiredTextParam(params, "organization_id_input"));
    return serviceSchedule(*b, params);
  });
  backend.onRpc("get_organization_machine_service_work_order_schedule",
                [b](const Json& params, const CallContext& call) {
                  requireMember(*b, call, requiredTextParam(params, "organization_id_input"));
                  return olderServiceSchedule(*b, params);
                });
}

}  // namespace

// The name is the key by which a caller such as the test world picks this area in
// installLocalAreas.
LocalArea workOrderSectionsArea() {
  return {.name = "work_order_sections", .seed = seedWorkOrderSections, .install = installWorkOrderSections};
}

}  // namespace talvaris::localbackend
