// The rental schedule's call.
#include "src/modules/calendar_sources/data/rental_calendar_schedule.h"

#include "kit/backend/client.h"

namespace talvaris::calendar_sources {

// Sends the organization and two day texts to the RPC. Each text is the first ten characters of an
// ISO date-time rebuilt as UTC from the date's own fields, so local midnight of 2 March 2026 goes
// out as "2026-03-02" in whichever time zone it was made.
std::string rentalCivilDate(const kit::DateTime& date) {
  const kit::CivilTime fields = date.fields();
  return kit::DateTime::utc(fields.year, fields.month, fields.day).toIso8601().substr(0, 10);
}

kit::Future<kit::Json> fetchRentalCalendarSchedule(std::shared_ptr<kit::backend::Client> client,
                                                   OrganizationId organizationId, kit::DateTime from,
                                                   kit::DateTime until) {
  kit::Json params{{"organization_id_input", organizationId.value()},
                   {"from_input", rentalCivilDate(from)},
                   {"until_input", rentalCivilDate(until)}};
  co_return co_await client->rpc("get_my_rental_calendar_schedule_v1", std::move(params));
}

}  // namespace talvaris::calendar_sources
