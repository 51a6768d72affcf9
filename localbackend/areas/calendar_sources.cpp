// The calendar sources' area: the two due-date views the calendar reads over REST (the active maintenance
// plans' next due dates of the organization's devices, the open service requests' due dates) and the
// rental schedule of a window with the days cut in the organization's calendar time zone. The views give
// a caller only the rows of organizations where they may read the calendar and that source (owners, and
// members granted "calendar.view" with the source's rights); the schedule needs "calendar.view" and
// "rentals.view". The rows come from the devices, service-request and rentals areas' demo data.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "kit/time/time_zone.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Computes two views and one RPC from tables that other areas fill, and keeps no rows of its own.
// An absent table counts as an empty one, so the area also answers when its sources are not
// installed. The views judge access row by row and silently leave out what the caller may not see,
// whereas the schedule refuses the whole call. The schedule checks access, then the window, then
// the zone, and only after that turns days into instants and collects the rentals that overlap
// them.
constexpr std::size_t kScheduleRentalLimit = 500;
// Inclusive: 31 days pass and 32 are refused. The refusal text in rentalSchedule spells the number
// out, so the two change together.
constexpr int kScheduleDayLimit = 31;

// Empty for an unknown device, an archived one or a missing table. The maintenance view skips
// plans with an empty result, so archiving a device also takes its plans off the calendar.
std::string organizationOfDevice(const FakeBackend& backend, const std::string& deviceId) {
  if (!backend.hasTable("devices")) return {};
  for (const Json& device : backend.rows("devices").elements()) {
    if (textOf(device, "id") == deviceId && device["archived_at"].isNull())
      return textOf(device, "service_company_id");
  }
  return {};
}

Json maintenanceDates(const FakeBackend& backend, const CallContext& context) {
  kit::JsonArrayBuilder rows;
  if (!backend.hasTable("maintenance_plans")) return std::move(rows).build();
  for (const Json& plan : backend.rows("maintenance_plans").elements()) {
    // Only a literal true counts as active; a missing or null flag drops the plan, as does a due
    // date that is not text.
    if (plan["is_active"] != Json(true) || !plan["next_due_date"].isString()) continue;
    const std::string organization = organizationOfDevice(backend, textOf(plan, "device_id"));
    // The empty test comes first, so no rights are asked for an organization that was not found.
    // Both listed rights are needed, since a row shows a plan and its device.
    if (organization.empty() ||
        !mayReadInCalendar(backend, context, organization, {"maintenance.view", "devices.view"}))
      continue;
    // The organization comes from the device and is added to the row, so that readers can filter
    // both views by organization_id.
    rows.push(Json{{"id", plan["id"]},
                   {"device_id", plan["device_id"]},
                   {"title", plan["title"]},
                   {"day", plan["next_due_date"]},
                   {"organization_id", organization}});
  }
  return std::move(rows).build();
}

Json serviceRequestDates(const FakeBackend& backend, const CallContext& context) {
  kit::JsonArrayBuilder rows;
  if (!backend.hasTable("service_requests")) return std::move(rows).build();
  for (const Json& request : backend.rows("service_requests").elements()) {
    const std::string status = textOf(request, "status");
    // Open means any status but these two, so a new or empty status shows up on the calendar until
    // it is excluded here.
    if (!request["due_date"].isString() || status == "completed" || status == "cancelled") continue;
    const std::string organization = textOf(request, "organization_id");
    if (!mayReadInCalendar(backend, context, organization, {"service_requests.view"})) continue;
    rows.push(Json{{"id", request["id"]},
                   {"organization_id", organization},
                   {"title", request["title"]},
                   {"day", request["due_date"]}});
  }
  return std::move(rows).build();
}

// An impossible day such as 2026-02-30 fails to parse and becomes a 22023 naming the parameter.
// The function relies on refuse not returning, as no value follows it.
kit::Date dateParam(const Json& params, const char* name) {
  try {
    return kit::parseIsoDate(requiredTextParam(params, name));
  } catch (const kit::FormatError&) {
    refuse("22023", std::string("invalid ") + name);
  }
}

// No table, no row and a row whose zone is not text all give the same empty result.
std::optional<std::string> calendarZoneOf(const FakeBackend& backend, const std::string& organization) {
  if (!backend.hasTable("organization_calendar_settings")) return std::nullopt;
  for (const Json& row : backend.rows("organization_calendar_settings").elements()) {
    if (textOf(row, "service_company_id") == organization && row["time_zone"].isString())
      return textOf(row, "time_zone");
  }
  return std::nullopt;
}

// The day's local midnight written in UTC: 2026-03-28 in Warsaw, one hour ahead at that date,
// gives 2026-03-27T23:00:00.000Z.
std::string instantText(const kit::TimeZone& zone, const kit::Date& day) {
  return kit::DateTime::inZone(zone, day.year(), day.month(), day.day())
      .toUtc()
      .toIso8601(kit::IsoFraction::milliseconds);
}

Json rentalSchedule(const FakeBackend& backend, const Json& params, const CallContext& context) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireMember(backend, context, organization);
  if (!mayReadInCalendar(backend, context, organization, {"rentals.view"}))
    refuse("42501", "calendar.view and rentals.view required");
  const kit::Date from = dateParam(params, "from_input");
  const kit::Date until = dateParam(params, "until_input");
  const std::int64_t days = kit::daysBetween(from, until);
  // The end day is not part of the window: 2026-12-14 to 2026-12-21 is 7 days. Equal days give 0
  // and reversed ones a negative count, and both are refused.
  if (days < 1 || days > kScheduleDayLimit) refuse("22023", "a window of 1 to 31 days");
  const std::optional<std::string> zoneId = calendarZoneOf(backend, organization);
  // Still a successful reply with the usual keys, so a caller can tell a zone that was never set
  // from a refusal. Rentals are not looked at, as no window can be cut for them.
  if (!zoneId) {
    return Json{{"organizationId", organization},
                {"timeZone", nullptr},
                {"days", Json::array()},
                {"entries", Json::array()}};
  }
  const kit::TimeZone zone = kit::TimeZone::fromId(*zoneId);
  kit::JsonArrayBuilder dayRows;
  // A day ends at the next local midnight, not 24 hours after its start. Neighbouring days
  // therefore share their boundary even when a clock change makes one of them 23 or 25 hours long.
  for (kit::Date day = from; day < until; day = day.addDays(1)) {
    dayRows.push(Json{{"day", day.toIsoString()},
                      {"start", instantText(zone, day)},
                      {"end", instantText(zone, day.addDays(1))}});
  }
  // Built from the same text as the day rows, so the window begins exactly where the first day
  // starts and ends where the last one does.
  const kit::DateTime windowStart = kit::parseIso8601(instantText(zone, from));
  const kit::DateTime windowEnd = kit::parseIso8601(instantText(zone, until));
  std::vector<Json> rentals;
  if (backend.hasTable("rentals")) {
    for (const Json& rental : backend.rows("rentals").elements()) {
      const std::string status = textOf(rental, "status");
      // This table's keys are written organizationId and startsAt, not with underscores as in the
      // other tables read here.
      if (textOf(rental, "organizationId") != organization || (status != "reserved" && status != "issued"))
        continue;
      const kit::DateTime starts = kit::parseIso8601(textOf(rental, "startsAt"));
      const kit::DateTime ends = kit::parseIso8601(textOf(rental, "endsAt"));
      // Both comparisons are strict: a rental that ends exactly at the window's start, or starts
      // exactly at its end, stays out. One that began earlier and is still running comes in.
      if (starts < windowEnd && windowStart < ends) rentals.push_back(rental);
    }
  }
  // The calendar takes no more at once, and a silent cut would hide rentals.
  if (rentals.size() > kScheduleRentalLimit) refuse("54000", "too many rentals in the window");
  // Starts are compared as text, which follows time only while the stored instants share one
  // format and offset. The id settles equal starts, so the order is the same on each call.
  std::sort(rentals.begin(), rentals.end(), [](const Json& a, const Json& b) {
    return std::make_pair(textOf(a, "startsAt"), textOf(a, "id")) <
           std::make_pair(textOf(b, "startsAt"), textOf(b, "id"));
  });
  kit::JsonArrayBuilder entries;
  for (const Json& rental : rentals) {
    // Only these fields leave the area; whatever else a rental row holds is not passed on.
    entries.push(Json{{"id", rental["id"]},
                      {"startsAt", rental["startsAt"]},
                      {"endsAt", rental["endsAt"]},
                      {"status", rental["status"]},
                      {"resourceName", rental["resourceName"]},
                      {"number", rental["number"]}});
  }
  return Json{{"organizationId", organization},
              {"timeZone", *zoneId},
              {"days", std::move(dayRows).build()},
              {"entries", std::move(entries).build()}};
}

void installCalendarSources(FakeBackend& backend) {
  // The handlers keep a reference to the backend they are registered with and read its tables when
  // called, so changes made after installation are seen.
  backend.setView("calendar_maintenance_dates_v1",
                  [&backend](const CallContext& context) { return maintenanceDates(backend, context); });
  backend.setView("calendar_service_request_dates_v1",
                  [&backend](const CallContext& context) { return serviceRequestDates(backend, context); });
  backend.onRpc("get_my_rental_calendar_schedule_v1",
                [&backend](const Json& params, const CallContext& context) {
                  return rentalSchedule(backend, params, context);
                });
}

}  // namespace

LocalArea calendarSourcesArea() {
  return {.name = "calendar_sources", .seed = [](FakeBackend&) {}, .install = installCalendarSources};
}

}  // namespace talvaris::localbackend
