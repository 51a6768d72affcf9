// Plural categories over ICU's PluralRules.
#include "kit/intl/plural_rules.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <cmath>
#include <string>

#include "kit/core/errors.h"
#include "kit/intl/formatter_cache.h"
#include "kit/intl/language.h"

namespace kit::intl {

PluralCategory pluralCategory(double count, std::string_view language) {
  static FormatterCache<icu::PluralRules> rules;
  if (!std::isfinite(count)) throw ArgumentError("count must be finite: " + std::to_string(count));
  const icu::PluralRules& forLanguage = rules.get(std::string(language), [&] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(checkedLanguageTag(language), status);
    // forLocale returns an object the caller must delete, so it is wrapped at once and is freed if
    // the next line throws.
    std::unique_ptr<icu::PluralRules> made(icu::PluralRules::forLocale(locale, status));
    if (U_FAILURE(status) || !made) throw StateError("no plural rules for language " + std::string(language));
    return made;
  });
  const icu::UnicodeString keyword = forLanguage.select(count);
  if (keyword == u"zero") return PluralCategory::zero;
  if (keyword == u"one") return PluralCategory::one;
  if (keyword == u"two") return PluralCategory::two;
  if (keyword == u"few") return PluralCategory::few;
  if (keyword == u"many") return PluralCategory::many;
  return PluralCategory::other;
}

std::string_view pluralCategoryName(PluralCategory category) {
  switch (category) {
    case PluralCategory::zero:
      return "zero";
    case PluralCategory::one:
      return "one";
    case PluralCategory::two:
      return "two";
    case PluralCategory::few:
      return "few";
    case PluralCategory::many:
      return "many";
    case PluralCategory::other:
      return "other";
  }
  // Reached only when the value matches no enumerator, for example after a cast from an integer.
  return "other";
}

}  // namespace kit::intl
