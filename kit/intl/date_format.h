// Locale-aware date and time formatting (ICU): by skeleton ("yMMMd", "jm", "EEEE" ... any skeleton of
// ICU's DateTimePatternGenerator) or by a fixed pattern ("dd.MM.yyyy, HH:mm"), for a language tag.
//
//   kit::intl::formatDate(kit::Date(2026, 3, 1), "yMMMd", "pl");           // "1 mar 2026"
//   kit::intl::formatDateTime(createdAt, "dd.MM.yyyy, HH:mm", "de", kit::intl::pattern);
//
// Formatters are cached per language, pattern and zone (see formatter_cache.h; single-threaded).
// Invalid language tags, empty skeletons and patterns ICU refuses throw ArgumentError.
#pragma once

#include <string>
#include <string_view>

namespace kit {
class Date;
class DateTime;
class TimeZone;
}  // namespace kit

namespace kit::intl {

// How the format text is read: a skeleton (fields wanted; the locale picks order and punctuation) or a
// pattern used as written.
enum class DateFormatKind { skeleton, pattern };
inline constexpr DateFormatKind skeleton = DateFormatKind::skeleton;
inline constexpr DateFormatKind pattern = DateFormatKind::pattern;

// A civil day; time fields in the format show midnight. No time zone is involved.
std::string formatDate(const Date& date, std::string_view format, std::string_view language,
                       DateFormatKind kind = skeleton);

// An instant in the local zone (TimeZone::local()), whatever its UTC flag, or in the given zone.
std::string formatDateTime(const DateTime& time, std::string_view format, std::string_view language,
                           DateFormatKind kind = skeleton);
std::string formatDateTime(const DateTime& time, std::string_view format, std::string_view language,
                           const TimeZone& zone, DateFormatKind kind = skeleton);

// The full weekday name ("poniedziałek", "Monday", "Montag") of an ISO weekday 1..7; ArgumentError
// outside that range.
std::string weekdayName(int isoWeekday, std::string_view language);

// The pattern ICU chooses for a skeleton in a language ("yMMMd" in "de": "d. MMM y").
std::string bestPattern(std::string_view skeleton, std::string_view language);

}  // namespace kit::intl
