// WorkforceCalendarSource ("workforce"): the organization's assignments of the window, page by page from the
// workforce operations store (archived ones left out), one entry per assignment on its work date, titled by
// the worker (or the brief), labelled by its status and opened by its worker. A person without
// "technicians.view" or "technicians.self_service", or without the workforce module, gets nothing.
//
//   auto source = std::make_shared<WorkforceCalendarSource>(reader);
//   std::vector<CalendarDayEntry> entries = co_await source->list(window);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar_sources/logic/calendar_reader.h"
#include "src/modules/workforce/model/workforce_operations.h"

namespace talvaris::calendar_sources {

inline constexpr std::size_t kWorkforceCalendarEntryLimit = 5000;

// The entry of one assignment (see the source above for the title and subtitle rules).
CalendarDayEntry workforceCalendarEntry(const workforce::WorkforceAssignment& assignment);

class WorkforceCalendarSource final : public calendar::CalendarEntrySource {
 public:
  explicit WorkforceCalendarSource(CalendarReader reader) : reader_(std::move(reader)) {}
  const std::string& key() const override { return key_; }
  // StaleActiveOrganizationContextException when the scope is or goes stale; kit::FormatError "Duplicate
  // assignment page" for an assignment seen on an earlier page, "Calendar assignment range too large"
  // beyond 5000 entries; the store's failures unchanged.
  kit::Future<std::vector<CalendarDayEntry>> list(const CalendarWindow& window) override;

 private:
  CalendarReader reader_;
  std::string key_ = "workforce";
};

}  // namespace talvaris::calendar_sources
