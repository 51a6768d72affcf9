// The load of one source's entries for one calendar window: checked against the window's scope before
// and after the source's one call (15 s at most), and accepted only whole: at most 5000 entries, each of
// the window's organization and this source, with a non-empty id unique in the answer and a calendar
// date inside the window. A failure concerns that source alone.
//
//   const auto& entries = ref.watch(talvaris::calendar::calendarSourceEntriesProvider({window, source}));
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "src/modules/calendar/logic/calendar_contributions.h"

namespace talvaris::calendar {

inline constexpr std::size_t kCalendarSourceEntryLimit = 5000;
inline constexpr kit::Duration kCalendarSourceTimeout = std::chrono::seconds(15);

struct CalendarSourceLoadKey {
  CalendarWindow range;
  std::shared_ptr<CalendarEntrySource> source;

  friend bool operator==(const CalendarSourceLoadKey&, const CalendarSourceLoadKey&) = default;
};

struct CalendarSourceLoadKeyHash {
  std::size_t operator()(const CalendarSourceLoadKey& key) const;
};

// kit::FormatError "Invalid calendar projection scope" unless the answer passes the rules above.
void checkCalendarSourceAnswer(const std::vector<CalendarDayEntry>& entries, const std::string& sourceKey,
                               const OrganizationId& organizationId, const CalendarWindow& window);

// Restarts when the snapshot, the auth epoch or the source list changes; disposed when unwatched.
// Fails with StaleActiveOrganizationContextException when the scope went stale or the source left the
// list, kit::FormatError "Invalid calendar range" without an organization or with an invalid window, and
// passes the source's own failures (and the time-out) on unchanged.
extern const kit::FutureProvider<std::vector<CalendarDayEntry>>::Family<CalendarSourceLoadKey,
                                                                        CalendarSourceLoadKeyHash>
    calendarSourceEntriesProvider;

}  // namespace talvaris::calendar
