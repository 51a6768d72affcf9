// The rental calendar's projection.
#include "src/modules/calendar_sources/logic/rental_calendar_projection.h"

#include <optional>
#include <unordered_set>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/time/date.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar_sources/data/rental_calendar_schedule.h"

namespace talvaris::calendar_sources {
namespace {

constexpr const char* kInvalidDay = "Invalid rental calendar day";
constexpr const char* kInvalidEntry = "Invalid rental calendar entry";

struct ScheduleDay {
  kit::DateTime day;  // local midnight of the civil date
  kit::DateTime start;
  kit::DateTime end;
  std::string civil;
};

const kit::Json& listOfObjects(const kit::Json& reply, const char* key) {
  const kit::Json& list = reply[key];
  if (!list.isArray()) throw kit::FormatError("Invalid rental calendar reply");
  for (const kit::Json& item : list.elements()) {
    if (!item.isObject()) throw kit::FormatError("Invalid rental calendar reply");
  }
  return list;
}

std::string_view textOf(const kit::Json& object, const char* key, const char* refusal) {
  const kit::Json& value = object[key];
  if (!value.isString()) throw kit::FormatError(refusal);
  return value.asString();
}

kit::DateTime instantOf(const kit::Json& object, const char* key, const char* refusal) {
  const std::optional<kit::DateTime> parsed = kit::tryParseIso8601(textOf(object, key, refusal));
  if (!parsed) throw kit::FormatError(refusal);
  return *parsed;
}

std::vector<ScheduleDay> scheduleDays(const kit::Json& days, const CalendarWindow& window) {
  std::vector<ScheduleDay> out;
  out.reserve(days.size());
  std::int64_t expected = calendarDateOrdinal(window.from);
  for (const kit::Json& item : days.elements()) {
    const std::string_view text = textOf(item, "day", kInvalidDay);
    kit::Date date;
    try {
      date = kit::parseIsoDate(text);
    } catch (const kit::FormatError&) {
      throw kit::FormatError(kInvalidDay);
    }
    ScheduleDay day{.day = kit::DateTime::local(date.year(), date.month(), date.day()),
                    .start = instantOf(item, "start", kInvalidDay),
                    .end = instantOf(item, "end", kInvalidDay),
                    .civil = std::string(text)};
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

std::vector<CalendarDayEntry> projectRentalCalendar(const kit::Json& reply, const CalendarWindow& window,
                                                    const std::string& organizationId) {
  if (!reply.isObject()) throw kit::FormatError("Invalid rental calendar reply");
  const kit::Json& rentals = listOfObjects(reply, "entries");
  const kit::Json& days = listOfObjects(reply, "days");
  const kit::Json& organization = reply["organizationId"];
  if (!organization.isString() || organization.asString() != organizationId ||
      rentals.size() > kRentalCalendarRentalLimit) {
    throw kit::FormatError("Invalid rental calendar scope");
  }
  const kit::Json& zone = reply["timeZone"];
  if (zone.isNull() && rentals.empty() && days.empty()) throw calendar::CalendarSourceTimeZoneRequired();
  const std::int64_t dayCount = calendarDateOrdinal(window.until) - calendarDateOrdinal(window.from);
  if (!zone.isString() || static_cast<std::int64_t>(days.size()) != dayCount) {
    throw kit::FormatError("Incomplete rental calendar window");
  }
  const std::vector<ScheduleDay> schedule = scheduleDays(days, window);

  std::vector<CalendarDayEntry> entries;
  std::unordered_set<std::string_view> seen;
  seen.reserve(rentals.size());
  for (const kit::Json& rental : rentals.elements()) {
    const std::string_view id = textOf(rental, "id", kInvalidEntry);
    const kit::DateTime startsAt = instantOf(rental, "startsAt", kInvalidEntry);
    const kit::DateTime endsAt = instantOf(rental, "endsAt", kInvalidEntry);
    const std::string_view status = textOf(rental, "status", kInvalidEntry);
    const kit::Json& resource = rental["resourceName"];
    if (!resource.isNull() && !resource.isString()) throw kit::FormatError(kInvalidEntry);
    const std::string_view number = textOf(rental, "number", kInvalidEntry);
    if (id.empty() || !seen.insert(id).second || !(startsAt < endsAt) ||
        (status != "reserved" && status != "issued")) {
      throw kit::FormatError(kInvalidEntry);
    }
    const bool named = resource.isString() && !kit::text::isBlank(resource.asString());
    for (const ScheduleDay& day : schedule) {
      if (!(startsAt < day.end && day.start < endsAt)) continue;
      if (entries.size() >= kRentalCalendarEntryLimit) {
        throw kit::FormatError("Rental calendar projection limit exceeded");
      }
      CalendarDayEntry& entry = entries.emplace_back();
      entry.sourceKey = "rentals";
      entry.entryId.reserve(id.size() + 1 + day.civil.size());
      entry.entryId.append(id).append(":").append(day.civil);
      entry.organizationId = organizationId;
      entry.title = named ? std::string(resource.asString()) : std::string(number);
      if (named) entry.detail = std::string(number);
      entry.presentationKey = std::string(status);
      entry.targetId = std::string(id);
      entry.day = day.day;
      entry.exportable = false;
    }
  }
  return entries;
}

}  // namespace talvaris::calendar_sources
