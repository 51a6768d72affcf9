// Date formatting over ICU's DateTimePatternGenerator and SimpleDateFormat, with cached formatters.
#include "kit/intl/date_format.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <unordered_map>

#include "kit/core/errors.h"
#include "kit/intl/formatter_cache.h"
#include "kit/intl/language.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "kit/time/time_zone.h"

namespace kit::intl {
namespace {

// Formats dates and times by turning the input into a count of UTC milliseconds and passing it,
// with a format, language and zone, to one shared routine that keeps built ICU formatters. A
// format is either a literal pattern or a skeleton, for which ICU picks the best pattern in the
// language. Calendar dates are formatted in UTC; times use a named ICU zone, or a fixed offset
// where ICU does not know the name. Invalid input is reported by exceptions.
constexpr double millisPerDay = 86'400'000.0;

icu::UnicodeString fromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::Locale localeFor(std::string_view language) {
  const std::string tag = checkedLanguageTag(language);
  UErrorCode status = U_ZERO_ERROR;
  return icu::Locale::forLanguageTag(tag, status);
}

// One generator per language text, shared by later calls.
icu::DateTimePatternGenerator& generatorFor(std::string_view language) {
  static FormatterCache<icu::DateTimePatternGenerator> generators;
  return generators.get(std::string(language), [&] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(localeFor(language), status));
    if (U_FAILURE(status) || !generator) {
      throw StateError("no date pattern generator for language " + std::string(language));
    }
    return generator;
  });
}

icu::UnicodeString patternFor(std::string_view format, std::string_view language, DateFormatKind kind) {
  if (format.empty()) throw ArgumentError("date format must not be empty");
  // A literal pattern skips the generator, so the language does not alter its field order.
  if (kind == DateFormatKind::pattern) return fromUtf8(format);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString best = generatorFor(language).getBestPattern(fromUtf8(format), status);
  if (U_FAILURE(status) || best.isEmpty()) {
    throw ArgumentError("date skeleton is not valid: \"" + std::string(format) + "\"");
  }
  return best;
}

// ICU's createTimeZone does not fail on an unknown id but returns a zone that behaves as GMT, so
// without this check times would come out shifted with no error.
bool icuKnowsZone(const std::string& id) {
  static std::unordered_map<std::string, bool> known;
  if (auto found = known.find(id); found != known.end()) return found->second;
  icu::UnicodeString canonical;
  UBool isSystemId = false;
  UErrorCode status = U_ZERO_ERROR;
  icu::TimeZone::getCanonicalID(fromUtf8(id), canonical, isSystemId, status);
  // Clearing comes before the insert, so the map holds at most 65 answers; a cleared one is simply
  // asked for again.
  if (known.size() > 64) known.clear();
  return known[id] = U_SUCCESS(status) && isSystemId;
}

template <class MakeZone>
std::string formatAt(UDate instant, std::string_view format, std::string_view language, DateFormatKind kind,
                     const std::string& zoneKey, MakeZone&& makeZone) {
  // A static in a template exists once per MakeZone type, and each calling lambda has its own
  // type, so each call site keeps its own cache.
  static FormatterCache<icu::SimpleDateFormat> formatters;
  std::string key;
  // The 3 extra characters are the two separators and the kind letter.
  key.reserve(language.size() + format.size() + zoneKey.size() + 3);
  // The kind letter keeps one text used as a pattern apart from the same text used as a skeleton,
  // and the separators keep neighbouring parts from running together.
  key.append(language).append(1, '\x1f').append(1, kind == DateFormatKind::pattern ? 'p' : 's');
  key.append(format).append(1, '\x1f').append(zoneKey);
  icu::SimpleDateFormat& formatter = formatters.get(key, [&] {
    UErrorCode status = U_ZERO_ERROR;
    auto made = std::make_unique<icu::SimpleDateFormat>(patternFor(format, language, kind),
                                                        localeFor(language), status);
    if (U_FAILURE(status)) throw ArgumentError("date pattern is not valid: \"" + std::string(format) + "\"");
    // The formatter takes ownership of the zone, hence release().
    made->adoptTimeZone(makeZone().release());
    return made;
  });
  icu::UnicodeString out;
  formatter.format(instant, out);
  return toUtf8(out);
}

UDate toUDate(const DateTime& time) {
  const std::int64_t micros = time.microsecondsSinceEpoch();
  std::int64_t millis = micros / 1000;
  // Division rounds toward zero, so times before the epoch need one more step down: -1500
  // microseconds gives -1 with remainder -500, and becomes -2. An exact -2000 stays -2.
  if (micros % 1000 < 0) --millis;
  return static_cast<UDate>(millis);
}

}  // namespace

std::string formatDate(const Date& date, std::string_view format, std::string_view language,
                       DateFormatKind kind) {
  // UTC midnight formatted in UTC gives back the same calendar day; in a zone behind UTC it would
  // show the day before.
  const UDate midnight = static_cast<double>(date.daysSinceEpoch()) * millisPerDay;
  return formatAt(midnight, format, language, kind, "UTC",
                  [] { return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone("UTC")); });
}

std::string formatDateTime(const DateTime& time, std::string_view format, std::string_view language,
                           DateFormatKind kind) {
  return formatDateTime(time, format, language, TimeZone::local(), kind);
}

std::string formatDateTime(const DateTime& time, std::string_view format, std::string_view language,
                           const TimeZone& zone, DateFormatKind kind) {
  const UDate instant = toUDate(time);
  if (icuKnowsZone(zone.id())) {
    return formatAt(instant, format, language, kind, zone.id(), [&] {
      return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(fromUtf8(zone.id())));
    });
  }
  // A host zone ICU has no id for (a POSIX rule in TZ): format at the offset kit reads for the instant.
  const auto offset =
      std::chrono::duration_cast<std::chrono::milliseconds>(zone.offsetAt(time.microsecondsSinceEpoch()));
  // The offset is part of the key, so an instant in summer time and one in winter time get
  // different formatters.
  return formatAt(instant, format, language, kind, "offset " + std::to_string(offset.count()), [&] {
    return std::unique_ptr<icu::TimeZone>(
        std::make_unique<icu::SimpleTimeZone>(static_cast<int32_t>(offset.count()), fromUtf8(zone.id())));
  });
}

// Counts on from a known Monday: 1 gives January 1 and 7 gives Sunday, January 7. Without the
// range check, 8 would quietly come out as Monday again.
std::string weekdayName(int isoWeekday, std::string_view language) {
  if (isoWeekday < 1 || isoWeekday > 7) {
    throw ArgumentError("ISO weekday must be 1..7: " + std::to_string(isoWeekday));
  }
  // 2024-01-01 was a Monday.
  return formatDate(Date(2024, 1, 1).addDays(isoWeekday - 1), "EEEE", language);
}

// Takes the same route as formatting with a skeleton, so an empty or invalid one throws
// ArgumentError here too.
std::string bestPattern(std::string_view skeleton, std::string_view language) {
  return toUtf8(patternFor(skeleton, language, DateFormatKind::skeleton));
}

}  // namespace kit::intl
