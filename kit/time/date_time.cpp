// DateTime fields, ISO-8601 parsing and formatting.
#include "kit/time/date_time.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "kit/core/errors.h"
#include "kit/time/time_zone.h"

namespace kit {
namespace {

// Turns calendar fields and ISO-8601 text into a count of microseconds since 1970 and back. An
// instant is held as UTC microseconds plus a flag, so a zone's offset is added only while fields
// are read out, and removed when an instant is built from wall-clock fields. There are two ways
// in: the factories throw ArgumentError for impossible fields, while the parser hands back an
// empty optional that parseIso8601 turns into FormatError. Both end in civilMicrosOfValid, which
// relies on its callers having checked the fields first.
constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t microsPerDay = 86'400 * microsPerSecond;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  // Division truncates toward zero, so a negative remainder means the quotient is one too high: -1
  // over a day gives 0 remainder -1, corrected to day -1. This holds for a positive b only.
  return a / b - (a % b < 0 ? 1 : 0);
}

CivilTime civilOf(std::int64_t civilMicros) {
  const std::int64_t days = floorDiv(civilMicros, microsPerDay);
  // Because days was floored, rest lies within 0 and one day, and no field below can turn
  // negative. For -1 it is 86,399,999,999, which reads as 23:59:59.999999.
  std::int64_t rest = civilMicros - days * microsPerDay;
  const Date date = Date::fromDaysSinceEpoch(days);
  CivilTime t;
  t.year = date.year();
  t.month = date.month();
  t.day = date.day();
  t.microsecond = static_cast<int>(rest % microsPerSecond);
  rest /= microsPerSecond;
  t.second = static_cast<int>(rest % 60);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.hour = static_cast<int>(rest / 3600);
  return t;
}

bool timeValid(int hour, int minute, int second, int microsecond) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
         microsecond >= 0 && microsecond <= 999'999;
}

// Civil microseconds (the fields counted as if in UTC) of fields already checked.
std::int64_t civilMicrosOfValid(int year, int month, int day, int hour, int minute, int second,
                                int microsecond) {
  const std::int64_t seconds = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
  return Date::daysSinceEpochOfValid(year, month, day) * microsPerDay + seconds * microsPerSecond +
         microsecond;
}

// Civil microseconds (the fields counted as if in UTC); throws ArgumentError for impossible fields.
std::int64_t civilMicros(int year, int month, int day, int hour, int minute, int second, int microsecond) {
  if (!Date::isValid(year, month, day) || !timeValid(hour, minute, second, microsecond)) {
    // Seven ints of extreme size can need more than 64 bytes; snprintf then cuts the message
    // instead of running past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d.%d", year, month, day, hour, minute, second,
                  microsecond);
    throw ArgumentError(std::string("date-time fields out of range: ") + text);
  }
  return civilMicrosOfValid(year, month, day, hour, minute, second, microsecond);
}

std::string formatCivil(const CivilTime& t, IsoFraction fraction) {
  char text[40];
  // With a four-digit year this writes 19 characters, and the fraction is then appended over the
  // terminator, starting at length.
  const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                                   t.hour, t.minute, t.second);
  const bool micros = fraction == IsoFraction::microseconds ||
                      (fraction == IsoFraction::adaptive && t.microsecond % 1000 != 0);
  if (micros) {
    std::snprintf(text + length, sizeof text - length, ".%06d", t.microsecond);
  } else {
    // Digits are cut, not rounded, so 999,999 microseconds gives ".999" and never carries into the
    // seconds. In adaptive mode this branch sees only multiples of 1000 and loses nothing.
    std::snprintf(text + length, sizeof text - length, ".%03d", t.microsecond / 1000);
  }
  return text;
}

std::string formatOffset(std::int64_t minutes) {
  // The sign is kept apart from the hours because an offset such as -30 minutes has hour 0, which
  // could not show it: the result is "-00:30".
  const char sign = minutes < 0 ? '-' : '+';
  const std::int64_t magnitude = std::llabs(minutes);
  // Six characters and the terminator fit as long as the offset is under 24 hours, which
  // toIso8601WithOffset checks before calling.
  char text[8];
  std::snprintf(text, sizeof text, "%c%02d:%02d", sign, static_cast<int>(magnitude / 60),
                static_cast<int>(magnitude % 60));
  return text;
}

struct Parsed {
  int year, month, day, hour, minute, second, microsecond;
  bool hasOffset;
  int offsetMinutes;
};

// The digit at `at` as 0..9, or a value above 9 for any other byte.
unsigned digitAt(std::string_view text, std::size_t at) {
  // Bytes below '0' wrap round to a huge unsigned value, so the single test against 9 refuses
  // bytes on both sides of the digits. Going through unsigned char keeps bytes above 127 from
  // being sign-extended.
  return static_cast<unsigned>(static_cast<unsigned char>(text[at])) - static_cast<unsigned>('0');
}

bool isDigitAt(std::string_view text, std::size_t at) {
  return at < text.size() && digitAt(text, at) <= 9;
}

// "YYYY-MM-DDTHH:MM:SS" (or a space for the T) read by position, every digit checked.
bool readFixedPrefix(std::string_view text, Parsed& p) {
  // The length test has to come first: it makes each index up to 18 valid here and in the digit
  // reads below.
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
      text[13] != ':' || text[16] != ':') {
    return false;
  }
  const unsigned d0 = digitAt(text, 0), d1 = digitAt(text, 1), d2 = digitAt(text, 2), d3 = digitAt(text, 3);
  const unsigned d5 = digitAt(text, 5), d6 = digitAt(text, 6), d8 = digitAt(text, 8), d9 = digitAt(text, 9);
  const unsigned d11 = digitAt(text, 11), d12 = digitAt(text, 12), d14 = digitAt(text, 14);
  const unsigned d15 = digitAt(text, 15), d17 = digitAt(text, 17), d18 = digitAt(text, 18);
  const bool allDigits = (d0 <= 9) & (d1 <= 9) & (d2 <= 9) & (d3 <= 9) & (d5 <= 9) & (d6 <= 9) & (d8 <= 9) &
                         (d9 <= 9) & (d11 <= 9) & (d12 <= 9) & (d14 <= 9) & (d15 <= 9) & (d17 <= 9) &
                         (d18 <= 9);
  if (!allDigits) return false;
  p.year = static_cast<int>(d0 * 1000 + d1 * 100 + d2 * 10 + d3);
  p.month = static_cast<int>(d5 * 10 + d6);
  p.day = static_cast<int>(d8 * 10 + d9);
  p.hour = static_cast<int>(d11 * 10 + d12);
  p.minute = static_cast<int>(d14 * 10 + d15);
  p.second = static_cast<int>(d17 * 10 + d18);
  return true;
}

// "YYYY-MM-DDTHH:MM:SS", then ".f" (one to nine digits, microseconds kept), then "Z", "+HH:MM", "+HHMM"
// or "+HH" (or none: a local time), and nothing after.
std::optional<Parsed> parseFields(std::string_view text) {
  // Value-initialised, so a text without a fraction or zone leaves microsecond at 0 and hasOffset
  // false.
  Parsed p{};
  if (!readFixedPrefix(text, p)) return std::nullopt;
  std::size_t at = 19;
  const std::size_t size = text.size();
  if (at < size && text[at] == '.') {
    const std::size_t first = ++at;
    while (isDigitAt(text, at)) {
      const std::size_t count = at - first;
      // count is the number of digits before this one, so 9 here means a tenth digit.
      if (count >= 9) return std::nullopt;
      // Digits seven to nine are checked and stepped over but not added: ".123456789" stays at
      // 123456.
      if (count < 6) p.microsecond = p.microsecond * 10 + static_cast<int>(digitAt(text, at));
      ++at;
    }
    const std::size_t count = at - first;
    if (count == 0) return std::nullopt;
    // Scales a short fraction up to microseconds: ".25" is read as 25 and multiplied by ten four
    // times, giving 250000.
    for (std::size_t i = count; i < 6; ++i) p.microsecond *= 10;
  }
  if (at < size && text[at] == 'Z') {
    p.hasOffset = true;
    ++at;
  } else if (at < size && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at] == '-' ? -1 : 1;
    ++at;
    if (!isDigitAt(text, at) || !isDigitAt(text, at + 1)) return std::nullopt;
    const int hours = static_cast<int>(digitAt(text, at) * 10 + digitAt(text, at + 1));
    at += 2;
    int minutes = 0;
    const bool colon = at < size && text[at] == ':';
    // A colon or a digit commits the text to two minute digits, so "+02" means 02:00 but "+02:"
    // and "+020" are refused.
    if (colon || isDigitAt(text, at)) {
      if (colon) ++at;
      if (!isDigitAt(text, at) || !isDigitAt(text, at + 1)) return std::nullopt;
      minutes = static_cast<int>(digitAt(text, at) * 10 + digitAt(text, at + 1));
      at += 2;
    }
    if (hours > 23 || minutes > 59) return std::nullopt;
    p.hasOffset = true;
    // The sign covers hours and minutes together: "-09:30" is -570, not -9 hours plus 30 minutes.
    p.offsetMinutes = sign * (hours * 60 + minutes);
  }
  if (at != size) return std::nullopt;
  // The digit checks alone still let through values such as month 13 or hour 99, so ranges are
  // tested here, before any caller uses civilMicrosOfValid.
  if (!Date::isValid(p.year, p.month, p.day) || !timeValid(p.hour, p.minute, p.second, p.microsecond)) {
    return std::nullopt;
  }
  return p;
}

}  // namespace

DateTime DateTime::fromMicrosecondsSinceEpoch(std::int64_t micros, bool isUtc) {
  DateTime t;
  t.micros_ = micros;
  t.utc_ = isUtc;
  return t;
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int microsecond) {
  return fromMicrosecondsSinceEpoch(civilMicros(year, month, day, hour, minute, second, microsecond), true);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int microsecond) {
  // inZone flags its result UTC; toLocal changes only the flag, not the instant.
  return inZone(TimeZone::local(), year, month, day, hour, minute, second, microsecond).toLocal();
}

DateTime DateTime::inZone(const TimeZone& zone, int year, int month, int day, int hour, int minute,
                          int second, int microsecond) {
  const std::int64_t civil = civilMicros(year, month, day, hour, minute, second, microsecond);
  return fromMicrosecondsSinceEpoch(zone.utcFromLocal(civil), true);
}

Duration DateTime::offset() const {
  // The local zone is looked up on each call and not stored in the value, so TimeZone::setLocal
  // also changes how existing local values read.
  return utc_ ? Duration(0) : TimeZone::local().offsetAt(micros_);
}

CivilTime DateTime::fields() const {
  return civilOf(micros_ + offset().count());
}

CivilTime DateTime::fieldsIn(const TimeZone& zone) const {
  return civilOf(micros_ + zone.offsetAt(micros_).count());
}

Date DateTime::date() const {
  const CivilTime t = fields();
  return Date(t.year, t.month, t.day);
}

std::string DateTime::toIso8601(IsoFraction fraction) const {
  if (utc_) return formatCivil(civilOf(micros_), fraction) + "Z";
  // Offsets with seconds (old local mean times) are cut to whole minutes; the text still names the instant.
  return toIso8601WithOffset(std::chrono::duration_cast<std::chrono::minutes>(offset()), fraction);
}

std::string DateTime::toIso8601WithOffset(std::chrono::minutes offset, IsoFraction fraction) const {
  // The limits are exclusive, leaving -1439 to 1439 minutes, the same range that the parser
  // accepts.
  if (offset.count() <= -24 * 60 || offset.count() >= 24 * 60) {
    throw ArgumentError("offset must be under 24 hours: " + std::to_string(offset.count()) + " min");
  }
  // The fields are moved by the very minutes that are printed, not by the zone's exact offset,
  // which is what lets the text parse back to the same instant.
  const Duration shift = offset;
  return formatCivil(civilOf(micros_ + shift.count()), fraction) + formatOffset(offset.count());
}

std::string DateTime::toIso8601WallTime(IsoFraction fraction) const {
  return formatCivil(fields(), fraction);
}

std::ostream& operator<<(std::ostream& out, const DateTime& time) {
  return out << time.toIso8601() << (time.isUtc() ? "" : " (local)");
}

namespace {

// Whether an instant lies within years 1..9999 in UTC, where the field readers and writers can read it
// ("0001-01-01T00:00:00+01:00" is a valid text of an instant in year 0).
bool withinWritableYears(std::int64_t utcMicros) {
  static const std::int64_t first = Date(1, 1, 1).daysSinceEpoch() * microsPerDay;
  // Exclusive bound, the midnight after the last day, so 9999-12-31T23:59:59.999999 still passes.
  static const std::int64_t end = (Date(9999, 12, 31).daysSinceEpoch() + 1) * microsPerDay;
  return utcMicros >= first && utcMicros < end;
}

}  // namespace

std::optional<DateTime> tryParseIso8601(std::string_view text) {
  const std::optional<Parsed> p = parseFields(text);
  if (!p) return std::nullopt;
  const std::int64_t civil =
      civilMicrosOfValid(p->year, p->month, p->day, p->hour, p->minute, p->second, p->microsecond);
  // A written offset is subtracted to reach UTC: 10:15:30+02:00 becomes 08:15:30. Without one, the
  // local zone decides.
  const std::int64_t utc = p->hasOffset
                               ? civil - static_cast<std::int64_t>(p->offsetMinutes) * 60 * microsPerSecond
                               : TimeZone::local().utcFromLocal(civil);
  // Valid fields are not enough, since removing the offset can carry the instant past either end
  // of the range.
  if (!withinWritableYears(utc)) return std::nullopt;
  // Any written offset gives a UTC value; the offset itself is not remembered.
  return DateTime::fromMicrosecondsSinceEpoch(utc, p->hasOffset);
}

DateTime parseIso8601(std::string_view text) {
  std::optional<DateTime> parsed = tryParseIso8601(text);
  // At most 64 bytes of the input are quoted, which bounds the message for long input.
  if (!parsed) throw FormatError("not an ISO-8601 date-time: \"" + std::string(text.substr(0, 64)) + "\"");
  return *parsed;
}

}  // namespace kit
