// One source's checked entries for one window.
#include "src/modules/calendar/logic/calendar_source_entries.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/calendar/logic/calendar_scope.h"

namespace talvaris::calendar {

// Loads one source's entries for one window and lets them through only as a complete, checked
// answer. The provider at the end watches everything that should restart a load, then hands over
// to a coroutine that checks the scope, calls the source under a time limit, checks the scope
// again and validates the answer. The window and the source together form the key, so this hash
// must draw on the same fields as the key's equality.
std::size_t CalendarSourceLoadKeyHash::operator()(const CalendarSourceLoadKey& key) const {
  return kit::hashValues(CalendarWindowHash()(key.range), key.source.get());
}

namespace {
constexpr std::size_t kSeenDays = 64;
}  // namespace

void checkCalendarSourceAnswer(const std::vector<CalendarDayEntry>& entries, const std::string& sourceKey,
                               const OrganizationId& organizationId, const CalendarWindow& window) {
  const char* const refusal = "Invalid calendar projection scope";
  if (entries.size() > kCalendarSourceEntryLimit) throw kit::FormatError(refusal);
  const std::int64_t first = calendarDateOrdinal(window.from);
  const std::int64_t end = calendarDateOrdinal(window.until);
  // The views point into the caller's entries, which must stay unchanged while this check runs.
  std::unordered_set<std::string_view> ids;
  ids.reserve(entries.size());
  // A window holds at most 31 days, so the entries share few distinct day values: each value's fields (a
  // time-zone look-up for a local value) are read once.
  struct SeenDay {
    std::int64_t micros;
    bool utc;
    std::int64_t ordinal;  // -1 when not a midnight
  };
  std::vector<SeenDay> seen;
  seen.reserve(kSeenDays);
  auto ordinalOf = [&seen](const kit::DateTime& day) {
    const std::int64_t micros = day.microsecondsSinceEpoch();
    for (const SeenDay& s : seen) {
      // The UTC flag has to match too: one instant can be midnight in UTC and 01:00 in local time,
      // giving a date in one case and -1 in the other.
      if (s.micros == micros && s.utc == day.isUtc()) return s.ordinal;
    }
    const std::int64_t ordinal = isCalendarDate(day) ? calendarDateOrdinal(day) : -1;
    // Once 64 values are remembered, further ones are still computed but not stored, which bounds
    // the scan above.
    if (seen.size() < kSeenDays) seen.push_back({micros, day.isUtc(), ordinal});
    return ordinal;
  };
  for (const CalendarDayEntry& entry : entries) {
    if (entry.organizationId != organizationId || entry.sourceKey != sourceKey || entry.entryId.empty()) {
      throw kit::FormatError(refusal);
    }
    const std::int64_t day = ordinalOf(entry.day);
    // For 4 to 11 March, the 4th equals first and passes, while the 11th equals end and is
    // refused. insert reports false for an id already seen, on whatever day.
    if (day < 0 || day < first || day >= end || !ids.insert(entry.entryId).second)
      throw kit::FormatError(refusal);
  }
}

namespace {

// Compares pointers, so another object with the same key does not count as this source.
bool stillRegistered(const CalendarSources& sources, const std::shared_ptr<CalendarEntrySource>& source) {
  return std::find(sources.begin(), sources.end(), source) != sources.end();
}

// The Ref is held by value: once the build is over (rebuilt or disposed) it reports not mounted.
kit::Future<std::vector<CalendarDayEntry>> loadSourceEntries(kit::Ref ref, CalendarSourceLoadKey key) {
  // mounted() comes first, so a finished build is not asked for anything else. The captured
  // references stay valid across the await because ref and key are by-value parameters kept in the
  // coroutine frame.
  auto requireCurrent = [&] {
    if (!ref.mounted() || !scopeRecordIsCurrent(ref, key.range.scope) ||
        !stillRegistered(ref.read(calendarEntrySourcesProvider), key.source)) {
      throw StaleActiveOrganizationContextException();
    }
  };
  requireCurrent();
  const OrganizationId* organizationId = key.range.scope.organization();
  if (!organizationId || !isValidCalendarDateRange(key.range.from, key.range.until)) {
    throw kit::FormatError("Invalid calendar range");
  }
  kit::Future<std::vector<CalendarDayEntry>> listing =
      kit::timeout(key.source->list(key.range), kCalendarSourceTimeout);
  std::vector<CalendarDayEntry> entries = co_await std::move(listing);
  // The scope may have changed during the wait. Testing it before the content makes an outdated
  // answer fail as stale, not as malformed.
  requireCurrent();
  checkCalendarSourceAnswer(entries, key.source->key(), *organizationId, key.range);
  co_return entries;
}

}  // namespace

const kit::FutureProvider<std::vector<CalendarDayEntry>>::Family<CalendarSourceLoadKey,
                                                                 CalendarSourceLoadKeyHash>
    calendarSourceEntriesProvider =
        kit::FutureProvider<std::vector<CalendarDayEntry>>::family<CalendarSourceLoadKey,
                                                                   CalendarSourceLoadKeyHash>(
            [](kit::Ref& ref, const CalendarSourceLoadKey& key) {
              (void)ref.watch(activeOrganizationContextSnapshotProvider);
              (void)ref.watch(sessionAuthEpochProvider);
              // Watching the list here restarts the load when it changes, so the coroutine only
              // needs to read it. An invalid registry throws before any source is called.
              requireUniqueCalendarSources(ref.watch(calendarEntrySourcesProvider));
              return loadSourceEntries(ref, key);
            })
            .named("calendarSourceEntriesProvider")
            .autoDispose();

}  // namespace talvaris::calendar
