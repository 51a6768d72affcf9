// The rental calendar's projection.
#include "src/modules/calendar_sources/logic/rental_calendar_projection.h"

#include <optional>
#include <unordered_set>

#include "kit/core/errors.h"
#include "kit/json/shared_text.h"
#include "kit/text/trim.h"
#include "kit/time/date.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar_sources/data/rental_calendar_schedule.h"

namespace talvaris::calendar_sources {
namespace {

// Turns a schedule reply into calendar entries in stages: the reply's shape and scope, then its
// days, then its rentals, and last the entries. Any broken rule throws, so a caller gets the whole
// list or nothing. Rentals are first reduced to runs of day indexes, which gives the exact number
// of entries and id bytes before either is built. The id pass and the entry pass must walk rentals
// and days in the same order, because an entry finds its id by position.
constexpr const char* kInvalidDay = "Invalid rental calendar day";
constexpr const char* kInvalidEntry = "Invalid rental calendar entry";

// Rentals are compared with start and end, which come from the reply; day and civil only name the
// date in the entry. For 10 March 2026 in Warsaw, start is 23:00 UTC on the 9th, whatever zone
// this machine runs in.
struct ScheduleDay {
  kit::DateTime day;  // local midnight of the civil date
  kit::DateTime start;
  kit::DateTime end;
  std::string civil;
};

// Returns a reference into the reply, so the reply must outlive it. An empty list passes, which
// the time-zone-required state depends on.
const kit::Json& listOfObjects(const kit::Json& reply, const char* key) {
  const kit::Json& list = reply[key];
  if (!list.isArray()) throw kit::FormatError("Invalid rental calendar reply");
  for (const kit::Json& item : list.elements()) {
    if (!item.isObject()) throw kit::FormatError("Invalid rental calendar reply");
  }
  return list;
}

// The member, which must be a text.
const kit::Json& textValue(const kit::Json& object, const char* key, const char* refusal) {
  // Hands back the JSON value and not its characters, because the shared texts are made from the
  // value.
  const kit::Json& value = object[key];
  if (!value.isString()) throw kit::FormatError(refusal);
  return value;
}

std::string_view textOf(const kit::Json& object, const char* key, const char* refusal) {
  return textValue(object, key, refusal).asString();
}

// A member that is no text and a text that is no instant end in the same refusal, chosen by the
// caller for a day or an entry.
kit::DateTime instantOf(const kit::Json& object, const char* key, const char* refusal) {
  const std::optional<kit::DateTime> parsed = kit::tryParseIso8601(textOf(object, key, refusal));
  if (!parsed) throw kit::FormatError(refusal);
  return *parsed;
}

std::vector<ScheduleDay> scheduleDays(const kit::Json& days, const CalendarWindow& window) {
  std::vector<ScheduleDay> out;
  out.reserve(days.size());
  // The date number the next day must have. For a window from 9 March the days must be 9, 10, 11
  // in turn, so a repeated, skipped or swapped day fails even when the count is right.
  std::int64_t expected = calendarDateOrdinal(window.from);
  for (const kit::Json& item : days.elements()) {
    const std::string_view text = textOf(item, "day", kInvalidDay);
    kit::Date date;
    try {
      date = kit::parseIsoDate(text);
    } catch (const kit::FormatError&) {
      // Replaces the parser's own message, so a bad date reads like any other bad day.
      throw kit::FormatError(kInvalidDay);
    }
    ScheduleDay day{.day = kit::DateTime::local(date.year(), date.month(), date.day()),
                    .start = instantOf(item, "start", kInvalidDay),
                    .end = instantOf(item, "end", kInvalidDay),
                    .civil = std::string(text)};
    // Writing the date back must give the very same text, since that text becomes part of the
    // entry id and needs one spelling. The first day has no predecessor, so the contiguity check
    // below starts with the second.
    if (rentalCivilDate(day.day) != text || calendarDateOrdinal(day.day) != expected ||
        !(day.start < day.end))
      throw kit::FormatError(kInvalidDay);
    // The same instant, and both written with a zone or both without one.
    if (!out.empty() && !(day.start == out.back().end)) throw kit::FormatError(kInvalidDay);
    out.push_back(std::move(day));
    ++expected;
  }
  return out;
}

}  // namespace

// The first broken rule names the failure, from the coarse ones to the fine: a reply with 501
// rentals and a bad day is refused for its scope.
std::vector<CalendarDayEntry> projectRentalCalendar(const kit::Json& reply, const CalendarWindow& window,
                                                    const OrganizationId& organizationId) {
  if (!reply.isObject()) throw kit::FormatError("Invalid rental calendar reply");
  const kit::Json& rentals = listOfObjects(reply, "entries");
  const kit::Json& days = listOfObjects(reply, "days");
  const kit::Json& organization = reply["organizationId"];
  // The type is tested before the text is read. Exactly 500 rentals pass, and a longer list is
  // refused before any rental is parsed.
  if (!organization.isString() || organizationId != organization.asString() ||
      rentals.size() > kRentalCalendarRentalLimit) {
    throw kit::FormatError("Invalid rental calendar scope");
  }
  const kit::Json& zone = reply["timeZone"];
  // Must come before the window check, which would report the missing zone as an incomplete
  // window. A reply without a zone that still has days or rentals falls through to that check.
  if (zone.isNull() && rentals.empty() && days.empty()) throw calendar::CalendarSourceTimeZoneRequired();
  // Date numbers are subtracted, not hours, so a 23-hour day still counts as one. From 9 March
  // until 12 March gives 3.
  const std::int64_t dayCount = calendarDateOrdinal(window.until) - calendarDateOrdinal(window.from);
  if (!zone.isString() || static_cast<std::int64_t>(days.size()) != dayCount) {
    throw kit::FormatError("Incomplete rental calendar window");
  }
  const std::vector<ScheduleDay> schedule = scheduleDays(days, window);

  // First every rental read and checked with the days it occupies, then the entries made at once.
  // The texts share the reply's bytes.
  struct Occupation {
    kit::SharedText id;
    kit::SharedText title;
    kit::SharedText detail;
    kit::SharedText status;
    // Indexes into schedule, the end exclusive. They are equal for a rental that touches no day of
    // the window, which then yields no entry.
    std::size_t firstDay;
    std::size_t endDay;
  };
  std::vector<Occupation> occupations;
  occupations.reserve(rentals.size());
  // Holds views of the ids inside the reply, which outlives the set.
  std::unordered_set<std::string_view> seen;
  seen.reserve(rentals.size());
  std::size_t total = 0;
  for (const kit::Json& rental : rentals.elements()) {
    const kit::Json& idValue = textValue(rental, "id", kInvalidEntry);
    const std::string_view id = idValue.asString();
    const kit::DateTime startsAt = instantOf(rental, "startsAt", kInvalidEntry);
    const kit::DateTime endsAt = instantOf(rental, "endsAt", kInvalidEntry);
    const kit::Json& statusValue = textValue(rental, "status", kInvalidEntry);
    const std::string_view status = statusValue.asString();
    const kit::Json& resource = rental["resourceName"];
    if (!resource.isNull() && !resource.isString()) throw kit::FormatError(kInvalidEntry);
    const kit::Json& number = textValue(rental, "number", kInvalidEntry);
    // The insert both records the id and detects a repeat. Rentals outside the window are checked
    // as strictly as the rest.
    if (id.empty() || !seen.insert(id).second || !(startsAt < endsAt) ||
        (status != "reserved" && status != "issued")) {
      throw kit::FormatError(kInvalidEntry);
    }
    // A blank name counts as none, so the number moves up to the title and the detail stays empty.
    const bool named = resource.isString() && !kit::text::isBlank(resource.asString());
    // The days are contiguous, so those a rental overlaps are one run.
    std::size_t first = 0;
    while (first < schedule.size() && !(startsAt < schedule[first].end)) ++first;
    // Both comparisons are strict, so a rental ending exactly at midnight is not on the day that
    // begins there. With days from 9 March, a rental from 14:00 on the 10th to 10:00 on the 12th
    // gets first = 1 and end = 4: the 10th, 11th and 12th.
    std::size_t end = first;
    while (end < schedule.size() && schedule[end].start < endsAt) ++end;
    // Tested before adding, so total stays within the limit: at 4995, a run of five passes and a
    // run of six throws.
    if (total + (end - first) > kRentalCalendarEntryLimit) {
      throw kit::FormatError("Rental calendar projection limit exceeded");
    }
    total += end - first;
    occupations.push_back(Occupation{.id = kit::SharedText::of(idValue),
                                     .title = kit::SharedText::of(named ? resource : number),
                                     .detail = named ? kit::SharedText::of(number) : kit::SharedText(),
                                     .status = kit::SharedText::of(statusValue),
                                     .firstDay = first,
                                     .endDay = end});
  }
  // Each text is shared by the entries that repeat it; only the entry ids are new.
  const kit::SharedText source("rentals");
  // The reply's organization, checked equal to the window's above.
  const OrganizationSharedId sharedOrganization = organizationId;
  // The entry ids are new: one buffer holds them all, and each entry takes its part.
  std::size_t idBytes = 0;
  for (const Occupation& occupation : occupations) {
    for (std::size_t d = occupation.firstDay; d < occupation.endDay; ++d) {
      // Id, colon and date: "r-2" on 2026-03-13 takes 3 + 1 + 10 = 14 bytes. The sum lets the
      // buffer be filled without growing.
      idBytes += occupation.id.size() + 1 + schedule[d].civil.size();
    }
  }
  std::string idBuffer;
  idBuffer.reserve(idBytes);
  for (const Occupation& occupation : occupations) {
    for (std::size_t d = occupation.firstDay; d < occupation.endDay; ++d) {
      idBuffer.append(occupation.id.view()).append(":").append(schedule[d].civil);
    }
  }
  const kit::SharedText ids{std::string_view(idBuffer)};
  std::vector<CalendarDayEntry> entries;
  entries.reserve(total);
  // Where the next entry's id begins. It moves by the same length the sizing pass counted, so a
  // change to the id's form has to be made in all three loops.
  std::size_t offset = 0;
  for (const Occupation& occupation : occupations) {
    for (std::size_t d = occupation.firstDay; d < occupation.endDay; ++d) {
      const ScheduleDay& day = schedule[d];
      const std::size_t length = occupation.id.size() + 1 + day.civil.size();
      // The day is the date's local midnight, not the hour the rental starts. The target is the
      // bare rental id, so all days of one rental lead to the same place.
      entries.push_back(CalendarDayEntry{.sourceKey = source,
                                         .entryId = ids.slice(offset, length),
                                         .organizationId = sharedOrganization,
                                         .title = occupation.title,
                                         .detail = occupation.detail,
                                         .presentationKey = occupation.status,
                                         .targetId = occupation.id,
                                         .day = day.day});
      offset += length;
    }
  }
  return entries;
}

}  // namespace talvaris::calendar_sources
