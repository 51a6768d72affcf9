// kit::Date: a civil day of the proleptic Gregorian calendar, years 1 to 9999, with ISO text form.
//
//   kit::Date due = kit::parseIsoDate("2026-03-01").addDays(14);
//   due.weekday();  // 7 (Sunday)
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kit {

bool isLeapYear(int year);

// Days of `month` (1..12) in `year`.
int daysInMonth(int year, int month);

class Date {
 public:
  // 1970-01-01.
  Date() = default;
  // Throws ArgumentError for a day that does not exist (2026-02-30, month 13, year 0).
  Date(int year, int month, int day);

  static bool isValid(int year, int month, int day);
  // The day `days` after 1970-01-01 (negative: before). Throws ArgumentError outside years 1..9999.
  static Date fromDaysSinceEpoch(std::int64_t days);

  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }

  std::int64_t daysSinceEpoch() const;
  // The same for a day isValid accepts, without the check (for readers that checked already).
  static std::int64_t daysSinceEpochOfValid(int year, int month, int day);
  // Throws ArgumentError when the result leaves years 1..9999.
  Date addDays(std::int64_t days) const;
  // ISO weekday: Monday 1 ... Sunday 7.
  int weekday() const;
  // "2026-03-01".
  std::string toIsoString() const;

  friend auto operator<=>(const Date&, const Date&) = default;

 private:
  int year_ = 1970;
  int month_ = 1;
  int day_ = 1;
};

// For logs and test output: toIsoString().
std::ostream& operator<<(std::ostream& out, const Date& date);

// Days from `from` to `to`: positive when `to` is later.
std::int64_t daysBetween(const Date& from, const Date& to);

// Reads exactly "YYYY-MM-DD"; throws FormatError for any other form or a day that does not exist.
Date parseIsoDate(std::string_view text);

}  // namespace kit
