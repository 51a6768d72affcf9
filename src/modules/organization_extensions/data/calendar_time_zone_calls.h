// The organization's calendar time zone over the backend: an IANA name kept with a revision, read per
// scope and saved against the revision read.
//
//   CalendarTimeZoneRecord zone = co_await readCalendarTimeZone(client, organizationId);
//   std::optional<std::string> failure = co_await saveCalendarTimeZone(client, organizationId,
//   "Europe/Warsaw",
//                                                                      zone.revision);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/async_provider.h"
#include "src/core/ids.h"
#include "src/organizations/scope_record.h"

namespace kit {
class Json;
}
namespace kit::backend {
class Client;
}

namespace talvaris::organization_extensions {

struct CalendarTimeZoneRecord {
  std::int64_t revision = 0;
  std::optional<std::string> timeZone{};

  friend bool operator==(const CalendarTimeZoneRecord&, const CalendarTimeZoneRecord&) = default;
};

// The reply of get_my_calendar_time_zone_v1: `timeZone` text or null, `revision` a whole number; anything
// else is a kit::FormatError.
CalendarTimeZoneRecord readCalendarTimeZoneReply(const kit::Json& reply);

// The organization's stored zone from get_my_calendar_time_zone_v1.
kit::Future<CalendarTimeZoneRecord> readCalendarTimeZone(std::shared_ptr<kit::backend::Client> client,
                                                         OrganizationId organizationId);
// Sets the zone against the revision read; none when stored, else the text key of the failure: "zoneInvalid"
// for a refused name (22023), "zoneError" for any other failure. Never fails.
kit::Future<std::optional<std::string>> saveCalendarTimeZone(std::shared_ptr<kit::backend::Client> client,
                                                             OrganizationId organizationId, std::string zone,
                                                             std::int64_t expectedRevision);

// The stored zone of a scope's organization; disposed when no longer watched.
extern const kit::FutureProvider<CalendarTimeZoneRecord>::Family<ScopeRecord, ScopeRecordHash>
    calendarTimeZoneProvider;

}  // namespace talvaris::organization_extensions
