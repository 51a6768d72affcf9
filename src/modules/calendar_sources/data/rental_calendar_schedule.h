// The rental schedule of one calendar window: the RPC get_my_rental_calendar_schedule_v1 answers the
// organization's calendar days as instants (cut in its calendar time zone) and the rentals that touch the
// window (projectRentalCalendar reads the reply). Civil dates go out written from their own fields, never
// shifted by an offset.
//
//   const kit::Json reply = co_await fetchRentalCalendarSchedule(client, organizationId, from, until);
#pragma once

#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris::calendar_sources {

// "YYYY-MM-DD" of the date's year, month and day, written through a UTC date-time.
std::string rentalCivilDate(const kit::DateTime& date);

// The RPC for the organization and [from, until) as civil dates; failures pass unchanged.
kit::Future<kit::Json> fetchRentalCalendarSchedule(std::shared_ptr<kit::backend::Client> client,
                                                   OrganizationId organizationId, kit::DateTime from,
                                                   kit::DateTime until);

}  // namespace talvaris::calendar_sources
