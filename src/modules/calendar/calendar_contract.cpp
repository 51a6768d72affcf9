// Calendar dates, windows and the contribution providers.
#include "src/modules/calendar/calendar_contract.h"

#include <set>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/identity/session_state_providers.h"

namespace talvaris {

// Works on dates by their fields: year, month and day become a day number, so ranges are measured
// and shifted in whole days, and a day of 23 or 25 hours still counts as one. The scope check
// compares a captured scope with the live session values, and the window hash mixes that scope
// with both ends. The two providers start as empty lists until they are bound, and the key check
// throws on a list with a blank or repeated key.
std::int64_t calendarDateOrdinal(const kit::DateTime& date) {
  const kit::CivilTime f = date.fields();
  return kit::Date(f.year, f.month, f.day).daysSinceEpoch();
}

bool isCalendarDate(const kit::DateTime& date) {
  const kit::CivilTime f = date.fields();
  return f.hour == 0 && f.minute == 0 && f.second == 0 && f.microsecond == 0;
}

bool isValidCalendarDateRange(const kit::DateTime& from, const kit::DateTime& until) {
  if (!isCalendarDate(from) || !isCalendarDate(until)) return false;
  const std::int64_t start = calendarDateOrdinal(from);
  const std::int64_t end = calendarDateOrdinal(until);
  // 1 March to 1 April gives 31 and passes, 2 April gives 32 and fails; equal or reversed dates
  // fail the first test.
  return start < end && end - start <= 31;
}

kit::DateTime calendarShiftDays(const kit::DateTime& date, int days) {
  const kit::CivilTime f = date.fields();
  const kit::Date shifted = kit::Date(f.year, f.month, f.day).addDays(days);
  return kit::DateTime::local(shifted.year(), shifted.month(), shifted.day());
}

bool calendarScopeIsCurrent(const kit::Ref& ref, const CalendarScope& scope) {
  return ref.read(activeOrganizationContextSnapshotProvider) == scope.snapshot &&
         ref.read(sessionAuthEpochProvider) == scope.authEpoch;
}

std::size_t CalendarWindowHash::operator()(const CalendarWindow& window) const {
  return kit::hashValues(window.from.microsecondsSinceEpoch(), window.until.microsecondsSinceEpoch(),
                         CalendarScopeHash()(window.scope));
}

void requireUniqueCalendarWeekContributions(const std::vector<CalendarWeekContribution>& contributions) {
  std::set<std::string> seen;
  for (const CalendarWeekContribution& contribution : contributions) {
    // The blank test trims, but the set stores the key as written, so "a" and "a " count as two
    // keys. The insert reports false for a repeat.
    if (kit::text::trim(contribution.key).empty() || !seen.insert(contribution.key).second) {
      throw kit::StateError("Invalid calendar week contributions");
    }
  }
}

const kit::Provider<std::vector<CalendarWeekContribution>> calendarWeekContributionsProvider =
    kit::Provider<std::vector<CalendarWeekContribution>>([](kit::Ref&) {
      return std::vector<CalendarWeekContribution>{};
    }).named("calendarWeekContributionsProvider");

const kit::Provider<std::vector<CalendarEntryActionBuilder>> calendarEntryActionBuildersProvider =
    kit::Provider<std::vector<CalendarEntryActionBuilder>>([](kit::Ref&) {
      return std::vector<CalendarEntryActionBuilder>{};
    }).named("calendarEntryActionBuildersProvider");

}  // namespace talvaris
