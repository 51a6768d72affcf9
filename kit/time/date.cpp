// Civil-day arithmetic (days from civil and back, after H. Hinnant's public-domain algorithms).
#include "kit/time/date.h"

#include <cstdio>
#include <ostream>

#include "kit/core/errors.h"

namespace kit {
namespace {

// Turns civil dates into day numbers counted from 1970-01-01 and back; adding days, weekdays and
// differences all work on that number. The public constructor, the day-number conversion and the
// parser refuse anything outside the calendar or years 1 to 9999. This is why daysSinceEpoch can
// convert a Date's fields without checking them again.
constexpr std::int64_t minDays = -719162;  // 0001-01-01
constexpr std::int64_t maxDays = 2932896;  // 9999-12-31

// Counts years from March, so a leap day falls at the year's end and January and February belong
// to the year before. An era is 400 years, or 146097 days. For 1970-01-01: y = 1969, era = 4, yoe
// = 369, doy = 306, doe = 135080, and 584388 + 135080 - 719468 = 0.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // March to July have 153 days, a pattern that repeats, so (153 * n + 2) / 5 gives the days
  // before the nth month after March: 31 for April (n = 1).
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the look-up, which would leave the table for month 0 or 13.
  if (month < 1 || month > 12) throw ArgumentError("month out of range: " + std::to_string(month));
  return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool Date::isValid(int year, int month, int day) {
  // The month is tested before daysInMonth is called, because that throws for a bad month and this
  // function must answer false.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month);
}

Date::Date(int year, int month, int day) : year_(year), month_(month), day_(day) {
  if (!isValid(year, month, day)) {
    throw ArgumentError("date does not exist: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                        std::to_string(day));
  }
}

Date Date::fromDaysSinceEpoch(std::int64_t days) {
  // Also keeps the addition below from overflowing and the 32-bit results in range.
  if (days < minDays || days > maxDays) {
    throw ArgumentError("day outside years 1..9999: " + std::to_string(days));
  }
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. On an era's last day, doe = 146096, this gives
  // 145999 / 365 = 399; without it the year would come out as 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
  // civil year; hence the + 1 on y below.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
  Date date;
  date.year_ = static_cast<int>(y);
  date.month_ = static_cast<int>(m);
  date.day_ = static_cast<int>(d);
  return date;
}

// Does not throw: for a day that does not exist the result is simply a wrong number.
std::int64_t Date::daysSinceEpochOfValid(int year, int month, int day) {
  return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

std::int64_t Date::daysSinceEpoch() const {
  return daysSinceEpochOfValid(year_, month_, day_);
}

Date Date::addDays(std::int64_t days) const {
  const std::int64_t from = daysSinceEpoch();
  // Compares with the room left on each side instead of adding first, since from + days could
  // overflow for a huge argument.
  if (days > maxDays - from || days < minDays - from) {
    throw ArgumentError("date arithmetic leaves years 1..9999: " + toIsoString() + " + " +
                        std::to_string(days));
  }
  return fromDaysSinceEpoch(from + days);
}

int Date::weekday() const {
  // 1970-01-01 was a Thursday (4).
  const std::int64_t days = daysSinceEpoch();
  // % keeps the sign of a negative number, so 7 is added and the remainder taken again. 1969-12-28
  // is day -4: -1 becomes 6, which makes it Sunday, 7.
  const std::int64_t fromMonday = ((days + 3) % 7 + 7) % 7;
  return static_cast<int>(fromMonday) + 1;
}

std::string Date::toIsoString() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year_, month_, day_);
  return text;
}

std::ostream& operator<<(std::ostream& out, const Date& date) {
  return out << date.toIsoString();
}

std::int64_t daysBetween(const Date& from, const Date& to) {
  return to.daysSinceEpoch() - from.daysSinceEpoch();
}

Date parseIsoDate(std::string_view text) {
  // Always throws; the Date return type only lets callers write "return fail()". The message
  // quotes at most 64 bytes of the input.
  const auto fail = [&]() -> Date {
    throw FormatError("not an ISO date (YYYY-MM-DD): \"" + std::string(text.substr(0, 64)) + "\"");
  };
  // The length comes first, so the fixed positions read here and below exist.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return fail();
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isDigit(text[i])) return fail();
  }
  const auto number = [&](std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const int year = number(0, 4);
  const int month = number(5, 2);
  const int day = number(8, 2);
  // Checked here so that a well-formed text for a missing day gives FormatError and not the
  // constructor's ArgumentError.
  if (!Date::isValid(year, month, day)) return fail();
  return Date(year, month, day);
}

}  // namespace kit
