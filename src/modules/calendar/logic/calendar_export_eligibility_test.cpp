// Which entries the outside calendars (Google, Outlook) may receive.
#include "src/modules/calendar/logic/calendar_export_eligibility.h"

#include <gtest/gtest.h>

#include "src/modules/calendar/testing/calendar_fakes.h"

namespace talvaris::calendar {
namespace {

using kit::DateTime;
using testing::calendarEntry;
using testing::kCalendarOrg;
using testing::kOtherCalendarOrg;

// Runs calendarEntryExportable over a table of entries and compares each answer with the row's
// expected one. weekOf builds the window for a row: 4 March 2024 up to, but not including, 11
// March, with a scope fingerprint taken from a fake owner context. An empty organization leaves
// that fingerprint unset, which is how the row without an organization is made.
CalendarWindow weekOf(const std::string& organizationId) {
  ScopeRecord scope;
  if (!organizationId.empty()) {
    const PlatformContext context = testing::calendarContext("owner", organizationId);
    scope.snapshot.fingerprint = ActiveOrganizationContextFingerprint::tryFrom(&context);
  }
  return CalendarWindow{DateTime::utc(2024, 3, 4), DateTime::utc(2024, 3, 11), scope};
}

TEST(CalendarExportEligibility, OffersExportableEntriesOfTheWindowsOrganizationOnly) {
  const DateTime wednesday = DateTime::utc(2024, 3, 6);
  auto entry = [&](const std::string& source, const std::string& id) {
    return calendarEntry(source, id, wednesday);
  };
  // Has the same source, id and day as the accepted first row, so only the cleared flag can turn
  // the answer to false.
  CalendarDayEntry notExportable = entry("projects", "d-1");
  notExportable.exportable = false;
  struct Case {
    const char* name;
    CalendarDayEntry entry;
    std::string organization;
    bool offered;
  };
  // The id rows sit on both sides of the length limit: 190 letters plus the 10 characters of
  // "_.:/-09AZz" make 200 and pass, while 201 plain letters fail on length alone. The day rows
  // show a half-open window: 4 March is offered, 11 March is not. 6 March at 08:00 lies inside it
  // but is refused for not being a midnight.
  const std::vector<Case> cases = {
      {"a project deadline", entry("projects", "d-1"), kCalendarOrg, true},
      {"each exporting source: workforce", entry("workforce", "a-1"), kCalendarOrg, true},
      {"each exporting source: work orders", entry("machine_service_work_orders", "w-1"), kCalendarOrg, true},
      {"each exporting source: maintenance", entry("maintenance", "m-1"), kCalendarOrg, true},
      {"each exporting source: service requests", entry("service_requests", "s-1"), kCalendarOrg, true},
      {"a rental", entry("rentals", "r-1"), kCalendarOrg, false},
      {"an unknown source", entry("costs", "c-1"), kCalendarOrg, false},
      {"not exportable", notExportable, kCalendarOrg, false},
      {"an id of 200 allowed characters", entry("projects", std::string(190, 'a') + "_.:/-09AZz"),
       kCalendarOrg, true},
      {"an id of 201 characters", entry("projects", std::string(201, 'a')), kCalendarOrg, false},
      {"an id with a space", entry("projects", "d 1"), kCalendarOrg, false},
      {"an empty id", entry("projects", ""), kCalendarOrg, false},
      {"another organization", calendarEntry("projects", "d-1", wednesday, kOtherCalendarOrg), kCalendarOrg,
       false},
      {"a window without organization", entry("projects", "d-1"), "", false},
      {"the window's first day", calendarEntry("projects", "d-1", DateTime::utc(2024, 3, 4)), kCalendarOrg,
       true},
      {"a day on until", calendarEntry("projects", "d-1", DateTime::utc(2024, 3, 11)), kCalendarOrg, false},
      {"a day before the window", calendarEntry("projects", "d-1", DateTime::utc(2024, 3, 3)), kCalendarOrg,
       false},
      {"a time of day", calendarEntry("projects", "d-1", DateTime::utc(2024, 3, 6, 8)), kCalendarOrg, false},
  };
  for (const Case& c : cases) {
    // Puts the row's name into a failure message; EXPECT_EQ does not stop the loop, so later rows
    // still run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(calendarEntryExportable(weekOf(c.organization), c.entry), c.offered);
  }
}

}  // namespace
}  // namespace talvaris::calendar
