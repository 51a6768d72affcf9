// Plural categories of a count in a language (ICU PluralRules, CLDR data).
//
//   kit::intl::pluralCategory(22, "pl");  // PluralCategory::few ("22 dni")
//
// Rules are cached per language (single-threaded, see formatter_cache.h).
#pragma once

#include <string_view>

namespace kit::intl {

enum class PluralCategory { zero, one, two, few, many, other };

// The category of the count: in Polish 1 is one, 2..4 and 22..24 few, 0, 5..21 and 25 many, 1.5 other.
// A whole double counts as an integer. Throws ArgumentError for a non-finite count or a bad language.
PluralCategory pluralCategory(double count, std::string_view language);

// "zero", "one", "two", "few", "many" or "other".
std::string_view pluralCategoryName(PluralCategory category);

}  // namespace kit::intl
