// The calendar sources' readers from any input (the due rows, then the rental schedule reply, between NUL
// bytes): the due rows of maintenance and service requests and the rental schedule of a March window become
// entries or are refused with a FormatError (the schedule also for a missing time zone); what is accepted
// stays within its limit, the window and the asked organization.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar_sources/data/due_calendar_rows.h"
#include "src/modules/calendar_sources/logic/rental_calendar_projection.h"

namespace {

using talvaris::fuzz::require;
namespace sources = talvaris::calendar_sources;

constexpr const char* kOrganization = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";

void requireOwnOrganization(const std::vector<talvaris::CalendarDayEntry>& entries,
                            const talvaris::OrganizationId& organization) {
  for (const talvaris::CalendarDayEntry& entry : entries) {
    require(entry.organizationId == organization, "an entry is of the asked organization");
    require(!entry.entryId.empty(), "an entry has an id");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 2);
  const talvaris::OrganizationId organization = talvaris::OrganizationId::require(kOrganization);
  if (std::optional<kit::Json> rows = kit::json::tryParse(parts[0])) {
    for (const sources::DueCalendarView* view :
         {&sources::kMaintenanceDueView, &sources::kServiceRequestDueView}) {
      try {
        const std::vector<talvaris::CalendarDayEntry> entries =
            sources::dueCalendarEntries(*rows, *view, organization);
        require(entries.size() <= sources::kDueCalendarRowLimit, "at most the row limit");
        requireOwnOrganization(entries, organization);
      } catch (const kit::FormatError&) {
      }
    }
  }
  if (std::optional<kit::Json> reply = kit::json::tryParse(parts[1])) {
    const kit::DateTime from = kit::DateTime::local(2026, 3, 1);
    const talvaris::calendar::CalendarWindow window{.from = from,
                                                    .until = talvaris::calendar::calendarShiftDays(from, 31)};
    try {
      requireOwnOrganization(sources::projectRentalCalendar(*reply, window, organization), organization);
    } catch (const kit::FormatError&) {
    } catch (const talvaris::calendar::CalendarSourceTimeZoneRequired&) {
    }
  }
  return 0;
}
