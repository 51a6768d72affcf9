// kit::DateTime: an instant at microsecond precision that knows whether it is read in UTC or in the
// local zone (TimeZone::local()), with the ISO-8601 text forms the backend reads and writes.
//
//   kit::DateTime due = kit::parseIso8601("2026-03-01T10:15:30.123456+00:00");  // UTC
//   due.toIso8601WithOffset();  // "2026-03-01T10:15:30.123456+00:00" again
//   due.toLocal().hour();       // 11 in Europe/Warsaw
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "kit/time/date.h"
#include "kit/time/duration.h"

namespace kit {

class TimeZone;

// The wall-clock reading of an instant in some zone.
struct CivilTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Fraction digits of the ISO-8601 text: microseconds always six ("30.123000"); milliseconds three,
// cutting off the microseconds ("30.123"); adaptive three, or six when the microseconds are not zero
// ("30.123", "30.123456"), the form common to many clients. Only milliseconds loses precision.
enum class IsoFraction { microseconds, milliseconds, adaptive };

class DateTime {
 public:
  // 1970-01-01T00:00:00Z.
  DateTime() = default;

  static DateTime fromMicrosecondsSinceEpoch(std::int64_t micros, bool isUtc);
  // From UTC fields; throws ArgumentError for fields out of range (Feb 30, hour 24, second 60 ...).
  static DateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int microsecond = 0);
  // From wall-clock fields of the local zone (see TimeZone::utcFromLocal for gaps and repeats).
  static DateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int microsecond = 0);
  // The instant at which `zone` shows the fields, flagged UTC.
  static DateTime inZone(const TimeZone& zone, int year, int month, int day, int hour = 0, int minute = 0,
                         int second = 0, int microsecond = 0);

  std::int64_t microsecondsSinceEpoch() const { return micros_; }
  bool isUtc() const { return utc_; }
  DateTime toUtc() const { return fromMicrosecondsSinceEpoch(micros_, true); }
  DateTime toLocal() const { return fromMicrosecondsSinceEpoch(micros_, false); }

  // The offset its fields are read with: zero for UTC, the local zone's offset at this instant otherwise.
  Duration offset() const;
  // Fields in UTC or in the local zone, as the flag says; fieldsIn reads them in any zone. The field
  // readers throw ArgumentError for instants outside years 1..9999.
  CivilTime fields() const;
  CivilTime fieldsIn(const TimeZone& zone) const;
  int year() const { return fields().year; }
  int month() const { return fields().month; }
  int day() const { return fields().day; }
  int hour() const { return fields().hour; }
  int minute() const { return fields().minute; }
  int second() const { return fields().second; }
  int microsecond() const { return fields().microsecond; }
  // ISO weekday of the civil day: Monday 1 ... Sunday 7.
  int weekday() const { return date().weekday(); }
  Date date() const;

  // ISO-8601, by default with six fraction digits. UTC: "2026-03-01T10:15:30.123456Z". Local: the local
  // wall time with its offset, "2026-03-01T11:15:30.123456+01:00", never a bare local time that a server
  // would read in its own zone. Parsing either gives the same instant (flagged UTC).
  std::string toIso8601(IsoFraction fraction = IsoFraction::microseconds) const;
  // The wall time at a fixed offset from UTC (whole minutes, under 24 h): with the defaults
  // "2026-03-01T10:15:30.123456+00:00", the backend's canonical form.
  std::string toIso8601WithOffset(std::chrono::minutes offset = std::chrono::minutes(0),
                                  IsoFraction fraction = IsoFraction::microseconds) const;
  // The wall time of the flag's zone (UTC or local) without a zone designator, "2026-03-01T11:15:30.123",
  // for the few parameters declared as a time without zone; anything else should carry an offset.
  std::string toIso8601WallTime(IsoFraction fraction = IsoFraction::microseconds) const;

  DateTime operator+(Duration d) const { return fromMicrosecondsSinceEpoch(micros_ + d.count(), utc_); }
  DateTime operator-(Duration d) const { return fromMicrosecondsSinceEpoch(micros_ - d.count(), utc_); }
  DateTime& operator+=(Duration d) { return *this = *this + d; }
  DateTime& operator-=(Duration d) { return *this = *this - d; }
  Duration operator-(const DateTime& other) const { return Duration(micros_ - other.micros_); }

  // Equal: the same instant and the same flag. Ordering looks at the instant only, so a UTC and a local
  // reading of one instant are equivalent but not equal; isAtSameMomentAs ignores the flag.
  friend bool operator==(const DateTime&, const DateTime&) = default;
  friend std::weak_ordering operator<=>(const DateTime& a, const DateTime& b) {
    return a.micros_ <=> b.micros_;
  }
  bool isAtSameMomentAs(const DateTime& other) const { return micros_ == other.micros_; }

 private:
  std::int64_t micros_ = 0;
  bool utc_ = true;
};

// For logs and test output: toIso8601(), with " (local)" for a local value.
std::ostream& operator<<(std::ostream& out, const DateTime& time);

// Reads the backend's ISO-8601 forms: "YYYY-MM-DD" then 'T' or a blank, "hh:mm:ss", optionally '.' and
// 1 to 9 fraction digits (digits past the sixth are cut off), then "Z", "+hh:mm", "+hhmm", "+hh" (or
// '-') for a UTC result, or nothing for a local time. Throws FormatError for any other form, for
// fields that do not exist (2026-02-30, hour 24, minute 60, month 13) and for an instant outside years
// 1..9999 in UTC ("0001-01-01T00:00:00+01:00"), which the field readers could not read.
DateTime parseIso8601(std::string_view text);
std::optional<DateTime> tryParseIso8601(std::string_view text);

}  // namespace kit
