// DateTime fields, ISO-8601 parsing and formatting.
#include "kit/time/date_time.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "kit/core/errors.h"
#include "kit/time/time_zone.h"

namespace kit {
namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;
constexpr std::int64_t microsPerDay = 86'400 * microsPerSecond;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b < 0 ? 1 : 0);
}

CivilTime civilOf(std::int64_t civilMicros) {
  const std::int64_t days = floorDiv(civilMicros, microsPerDay);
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

// Civil microseconds (the fields counted as if in UTC); throws ArgumentError for impossible fields.
std::int64_t civilMicros(int year, int month, int day, int hour, int minute, int second, int microsecond) {
  if (!Date::isValid(year, month, day) || !timeValid(hour, minute, second, microsecond)) {
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d.%d", year, month, day, hour, minute, second,
                  microsecond);
    throw ArgumentError(std::string("date-time fields out of range: ") + text);
  }
  const std::int64_t seconds = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
  return Date(year, month, day).daysSinceEpoch() * microsPerDay + seconds * microsPerSecond + microsecond;
}

std::string formatCivil(const CivilTime& t, IsoFraction fraction) {
  char text[40];
  const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                                   t.hour, t.minute, t.second);
  const bool micros = fraction == IsoFraction::microseconds ||
                      (fraction == IsoFraction::adaptive && t.microsecond % 1000 != 0);
  if (micros) {
    std::snprintf(text + length, sizeof text - length, ".%06d", t.microsecond);
  } else {
    std::snprintf(text + length, sizeof text - length, ".%03d", t.microsecond / 1000);
  }
  return text;
}

std::string formatOffset(std::int64_t minutes) {
  const char sign = minutes < 0 ? '-' : '+';
  const std::int64_t magnitude = std::llabs(minutes);
  char text[8];
  std::snprintf(text, sizeof text, "%c%02d:%02d", sign, static_cast<int>(magnitude / 60),
                static_cast<int>(magnitude % 60));
  return text;
}

// A strict left-to-right reader of the ISO text.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool atEnd() const { return pos_ == text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }
  // Exactly `count` digits; false when they are not there.
  bool digits(std::size_t count, int& value) {
    if (text_.size() - pos_ < count) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[pos_ + i];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    pos_ += count;
    return true;
  }
  bool isDigitNext() const { return peek() >= '0' && peek() <= '9'; }
  // The next character, taken (only after a check that there is one).
  char next() { return text_[pos_++]; }
  void skip(std::size_t count) { pos_ += count; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

struct Parsed {
  int year, month, day, hour, minute, second, microsecond;
  bool hasOffset;
  int offsetMinutes;
};

// "YYYY-MM-DDTHH:MM:SS" (or a space for the T) read by position: the same fields the reader takes from
// such a text, in one pass without calls. False for any other shape, which the reader then reads.
bool readFixedPrefix(std::string_view text, Parsed& p) {
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
      text[13] != ':' || text[16] != ':') {
    return false;
  }
  auto digit = [text](std::size_t at) { return static_cast<unsigned>(text[at] - '0'); };
  for (std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18}) {
    if (digit(at) > 9) return false;
  }
  auto two = [&](std::size_t at) { return static_cast<int>(digit(at) * 10 + digit(at + 1)); };
  p.year = two(0) * 100 + two(2);
  p.month = two(5);
  p.day = two(8);
  p.hour = two(11);
  p.minute = two(14);
  p.second = two(17);
  return true;
}

std::optional<Parsed> parseFields(std::string_view text) {
  Reader r(text);
  Parsed p{};
  if (readFixedPrefix(text, p)) {
    r.skip(19);
  } else {
    if (!r.digits(4, p.year) || !r.take('-') || !r.digits(2, p.month) || !r.take('-') ||
        !r.digits(2, p.day)) {
      return std::nullopt;
    }
    if (!r.take('T') && !r.take(' ')) return std::nullopt;
    if (!r.digits(2, p.hour) || !r.take(':') || !r.digits(2, p.minute) || !r.take(':') ||
        !r.digits(2, p.second)) {
      return std::nullopt;
    }
  }
  if (r.take('.')) {
    int count = 0;
    while (r.isDigitNext()) {
      const int digit = r.next() - '0';
      if (++count > 9) return std::nullopt;
      if (count <= 6) p.microsecond = p.microsecond * 10 + digit;
    }
    if (count == 0) return std::nullopt;
    for (int i = count; i < 6; ++i) p.microsecond *= 10;
  }
  if (r.take('Z')) {
    p.hasOffset = true;
  } else if (r.peek() == '+' || r.peek() == '-') {
    const int sign = r.peek() == '-' ? -1 : 1;
    r.take(r.peek());
    int hours = 0;
    int minutes = 0;
    if (!r.digits(2, hours)) return std::nullopt;
    if (r.take(':')) {
      if (!r.digits(2, minutes)) return std::nullopt;
    } else if (r.isDigitNext() && !r.digits(2, minutes)) {
      return std::nullopt;
    }
    if (hours > 23 || minutes > 59) return std::nullopt;
    p.hasOffset = true;
    p.offsetMinutes = sign * (hours * 60 + minutes);
  }
  if (!r.atEnd()) return std::nullopt;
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
  return inZone(TimeZone::local(), year, month, day, hour, minute, second, microsecond).toLocal();
}

DateTime DateTime::inZone(const TimeZone& zone, int year, int month, int day, int hour, int minute,
                          int second, int microsecond) {
  const std::int64_t civil = civilMicros(year, month, day, hour, minute, second, microsecond);
  return fromMicrosecondsSinceEpoch(zone.utcFromLocal(civil), true);
}

Duration DateTime::offset() const {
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
  if (offset.count() <= -24 * 60 || offset.count() >= 24 * 60) {
    throw ArgumentError("offset must be under 24 hours: " + std::to_string(offset.count()) + " min");
  }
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
  static const std::int64_t end = (Date(9999, 12, 31).daysSinceEpoch() + 1) * microsPerDay;
  return utcMicros >= first && utcMicros < end;
}

}  // namespace

std::optional<DateTime> tryParseIso8601(std::string_view text) {
  const std::optional<Parsed> p = parseFields(text);
  if (!p) return std::nullopt;
  const std::int64_t civil =
      civilMicros(p->year, p->month, p->day, p->hour, p->minute, p->second, p->microsecond);
  const std::int64_t utc = p->hasOffset
                               ? civil - static_cast<std::int64_t>(p->offsetMinutes) * 60 * microsPerSecond
                               : TimeZone::local().utcFromLocal(civil);
  if (!withinWritableYears(utc)) return std::nullopt;
  return DateTime::fromMicrosecondsSinceEpoch(utc, p->hasOffset);
}

DateTime parseIso8601(std::string_view text) {
  std::optional<DateTime> parsed = tryParseIso8601(text);
  if (!parsed) throw FormatError("not an ISO-8601 date-time: \"" + std::string(text.substr(0, 64)) + "\"");
  return *parsed;
}

}  // namespace kit
