// RentalCalendarSource ("rentals"): for each day of the window, the rentals that occupy a resource on it,
// from the backend's rental schedule (one call per window) through the strict projection. A person without
// "calendar.view" and "rentals.view", or without both modules, gets nothing; an organization without a
// calendar time zone gets CalendarSourceTimeZoneRequired.
//
//   auto source = std::make_shared<RentalCalendarSource>(reader);
#pragma once

#include <string>
#include <vector>

#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar_sources/logic/calendar_reader.h"

namespace talvaris::calendar_sources {

class RentalCalendarSource final : public calendar::CalendarEntrySource {
 public:
  explicit RentalCalendarSource(CalendarReader reader) : reader_(std::move(reader)) {}
  const std::string& key() const override { return key_; }
  // The stale-context exception when the scope is or goes stale, also when the rights went during the
  // call; kit::FormatError "Invalid calendar range" and the projection's refusals; the call's failures
  // unchanged.
  kit::Future<std::vector<CalendarDayEntry>> list(const CalendarWindow& window) override;

 private:
  CalendarReader reader_;
  std::string key_ = "rentals";
};

}  // namespace talvaris::calendar_sources
