// The calendar settings area: each organization's calendar time zone with its revision. Staff read it; only
// the owner sets it, against the revision read (40001 when it moved); a name the time-zone database does not
// know is refused with 22023.
#include <string>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "kit/time/time_zone.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// Keeps one row per organization in a table and answers two RPCs over it. Both calls check the
// caller's membership first and find the row through the same lookup, so a missing row reads as a
// null zone at revision 0 and becomes an insert on the first write. The setter finishes all its
// checks before it touches the table, so a refused call leaves the stored row as it was. The area
// record at the end hands out the seeding and installing functions.
constexpr const char* kCalendarSettings = "organization_calendar_settings";

// The organization's row; none until its zone is first set.
std::optional<Json> settingsOf(const FakeBackend& backend, const std::string& organization) {
  const auto rows = selectRows(backend, kCalendarSettings, [&](const Json& row) {
    return textOf(row, "service_company_id") == organization;
  });
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

bool knownZone(const std::string& name) {
  // Short names such as "CET" stop here even if the database holds them; "UTC" is the one name
  // without a slash that goes on to the lookup.
  if (name.find('/') == std::string::npos && name != "UTC") return false;  // a full IANA name
  // The zone itself is dropped: what counts is whether fromId throws ArgumentError. Other
  // exceptions pass through to the caller.
  try {
    (void)kit::TimeZone::fromId(name);
    return true;
  } catch (const kit::ArgumentError&) {
    return false;
  }
}

void seedCalendarSettings(FakeBackend& backend) {
  // Both demo organizations keep Warsaw's zone, so that their schedules do not follow the machine's.
  backend.setTable(kCalendarSettings, Json::array({Json{{"id", "c1000000-0000-4000-8000-000000000001"},
                                                        {"service_company_id", demo::kOrganizationId},
                                                        {"time_zone", "Europe/Warsaw"},
                                                        {"revision", 1}},
                                                   Json{{"id", "c1000000-0000-4000-8000-000000000002"},
                                                        {"service_company_id", demo::kSecondOrganizationId},
                                                        {"time_zone", "Europe/Warsaw"},
                                                        {"revision", 1}}}));
}

void installCalendarSettings(FakeBackend& backend) {
  backend.onRpc("get_my_calendar_time_zone_v1", [&backend](const Json& params, const CallContext& context) {
    const std::string organization = requiredTextParam(params, "organization_id_input");
    requireMember(backend, context, organization);
    const std::optional<Json> row = settingsOf(backend, organization);
    // Revision 0 stands for "no row yet". Sent back as expected_revision_input, it lets the first
    // write through.
    if (!row) return Json{{"timeZone", nullptr}, {"revision", 0}};
    return Json{{"timeZone", (*row)["time_zone"]}, {"revision", (*row)["revision"]}};
  });
  backend.onRpc("set_my_calendar_time_zone_v1", [&backend](const Json& params, const CallContext& context) {
    const std::string organization = requiredTextParam(params, "organization_id_input");
    requireMember(backend, context, organization, {"owner"});
    const std::string zone = requiredTextParam(params, "time_zone_input");
    // A missing value, or one beyond 64 signed bits such as 18446744073709551615, leaves this
    // empty and is refused, not wrapped into some other revision.
    const std::optional<std::int64_t> expected = kit::json::intIfWithin(params["expected_revision_input"]);
    if (!expected) refuse("22023", "expected_revision_input required");
    // The length is tested first, so an overlong name never reaches the zone lookup.
    if (zone.size() > 100 || !knownZone(zone)) refuse("22023", "unknown time zone");
    const std::optional<Json> row = settingsOf(backend, organization);
    const std::int64_t revision = row ? (*row)["revision"].asInt() : 0;
    // Compared for equality, not order: expecting 3 while no row exists is refused just like an
    // outdated number.
    if (*expected != revision) refuse("40001", "calendar time zone revision changed");
    if (!row) {
      appendRow(backend, kCalendarSettings,
                Json{{"id", "c1-" + organization},
                     {"service_company_id", organization},
                     {"time_zone", zone},
                     {"revision", 1}});
    } else {
      updateRows(
          backend, kCalendarSettings,
          [&](const Json& r) { return textOf(r, "service_company_id") == organization; },
          [&](Json r) {
            // Each withColumn result is taken over by the next, so both changes land in one row:
            // stored revision 1 becomes 2 together with the new zone.
            r = withColumn(std::move(r), "time_zone", Json(zone));
            return withColumn(std::move(r), "revision", Json(revision + 1));
          });
    }
    return Json(nullptr);
  });
}

}  // namespace

LocalArea calendarSettingsArea() {
  return {.name = "calendar_settings", .seed = seedCalendarSettings, .install = installCalendarSettings};
}

}  // namespace talvaris::localbackend
