// Decimal formatting over ICU's LocalizedNumberFormatter, with cached formatters.
#include "kit/intl/number_format.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <cmath>

#include "kit/core/errors.h"
#include "kit/intl/formatter_cache.h"
#include "kit/intl/language.h"
#include "kit/money/decimal.h"

namespace kit::intl {
namespace {

using icu::number::LocalizedNumberFormatter;

// Callers hand a status to the format call but do not look at it. A failed FormattedNumber keeps
// its error and toString reports it, so the check here covers both formatting and conversion. It
// has to come after toString, and every result must pass through this function for failures to be
// noticed.
std::string numberToUtf8(const icu::number::FormattedNumber& formatted) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out;
  formatted.toString(status).toUTF8String(out);
  if (U_FAILURE(status)) throw StateError("number formatting failed: " + std::string(u_errorName(status)));
  return out;
}

// The maximum needs no test of its own for negative values, since it may not be below a minimum
// that is at least 0. A minimum of 4 with the default maximum of 3 throws.
void checkOptions(const DecimalOptions& options, int mostFractionDigits = 15) {
  if (options.minFractionDigits < 0 || options.maxFractionDigits > mostFractionDigits ||
      options.minFractionDigits > options.maxFractionDigits) {
    throw ArgumentError(
        "fraction digits must satisfy 0 <= min <= max <= " + std::to_string(mostFractionDigits) + ": " +
        std::to_string(options.minFractionDigits) + ", " + std::to_string(options.maxFractionDigits));
  }
}

// Options are checked before the cache is touched, so bad ones never reach ICU or become a key.
// The returned reference points into the static cache, which owns the formatter.
const LocalizedNumberFormatter& decimalFormatter(std::string_view language, const DecimalOptions& options,
                                                 int mostFractionDigits = 15) {
  static FormatterCache<LocalizedNumberFormatter> formatters;
  checkOptions(options, mostFractionDigits);
  std::string key(language);
  // The key must carry each option that shapes the formatter, or two option sets would share one.
  // The default options for "pl" give the tag, the 0x1F separator and "0:3g".
  key += '\x1f' + std::to_string(options.minFractionDigits) + ':' +
         std::to_string(options.maxFractionDigits) +
         (!options.grouping             ? 'n'
          : options.groupFromFourDigits ? '4'
                                        : 'g');
  return formatters.get(key, [&] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(checkedLanguageTag(language), status);
    // The rounding mode has to be set because ICU defaults to half-even, which would turn 2.5 into
    // 2. ICU's HALFUP works on the magnitude, so -2.5 becomes -3. ON_ALIGNED ignores the locale's
    // minimum for grouping where AUTO respects it, and grouping = false wins over
    // groupFromFourDigits.
    return std::make_unique<LocalizedNumberFormatter>(
        icu::number::NumberFormatter::withLocale(locale)
            .precision(
                icu::number::Precision::minMaxFraction(options.minFractionDigits, options.maxFractionDigits))
            .roundingMode(UNUM_ROUND_HALFUP)
            .grouping(!options.grouping             ? UNUM_GROUPING_OFF
                      : options.groupFromFourDigits ? UNUM_GROUPING_ON_ALIGNED
                                                    : UNUM_GROUPING_AUTO));
  });
}

// ICU would print NaN and infinity as symbols instead of failing, so they are stopped before
// formatting.
void checkFinite(double value) {
  if (!std::isfinite(value)) throw ArgumentError("number must be finite: " + std::to_string(value));
}

}  // namespace

bool isDecimalText(std::string_view text) {
  if (text.size() > 100) return false;
  std::size_t pos = 0;
  if (pos < text.size() && text[pos] == '-') ++pos;
  // Moves the shared pos past a run of digits and tells whether there was at least one. That is
  // what rejects "-.5" and "1.", where one side of the point is empty.
  const auto digits = [&] {
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    return pos > start;
  };
  if (!digits()) return false;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    if (!digits()) return false;
  }
  // Anything left over makes the text invalid: "1e3" stops at the e and "1.2.3" at the second
  // point.
  return pos == text.size();
}

// Going through text keeps digits a double would lose. The temporary string lives until the full
// expression ends, so the view stays valid during the call.
std::string formatDecimal(const Decimal& value, std::string_view language, const DecimalOptions& options) {
  return formatDecimal(std::string_view(value.toString()), language, options);
}

std::string formatDecimal(double value, std::string_view language, const DecimalOptions& options) {
  checkFinite(value);
  UErrorCode status = U_ZERO_ERROR;
  return numberToUtf8(decimalFormatter(language, options).formatDouble(value, status));
}

std::string formatDecimal(std::string_view decimalText, std::string_view language,
                          const DecimalOptions& options) {
  if (!isDecimalText(decimalText)) {
    throw ArgumentError("not a decimal text: \"" + std::string(decimalText.substr(0, 64)) + "\"");
  }
  UErrorCode status = U_ZERO_ERROR;
  // The length is passed along, so the view needs no terminating zero. The cast to int32_t cannot
  // overflow because isDecimalText has limited the text to 100 characters.
  return numberToUtf8(
      decimalFormatter(language, options)
          .formatDecimal(icu::StringPiece(decimalText.data(), static_cast<int32_t>(decimalText.size())),
                         status));
}

std::string formatDecimalAllDigits(const Decimal& value, std::string_view language,
                                   const DecimalOptions& options) {
  DecimalOptions all = options;
  // Taking the larger of the two keeps min <= max, which checkOptions demands. For 2.5 with a
  // minimum of 2 the scale is 1, so the maximum becomes 2 and the result is 2.50.
  all.maxFractionDigits = std::max(options.minFractionDigits, value.scale());
  const std::string text = value.toString();
  UErrorCode status = U_ZERO_ERROR;
  // The usual limit of 15 fraction digits is raised here, since a Decimal can have a longer scale,
  // such as 23 digits.
  return numberToUtf8(
      decimalFormatter(language, all, Decimal::kMaxDigits)
          .formatDecimal(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status));
}

std::string formatInteger(std::int64_t value, std::string_view language, bool grouping) {
  UErrorCode status = U_ZERO_ERROR;
  // formatInt takes the 64-bit value directly, so large integers lose no digits to a double.
  return numberToUtf8(decimalFormatter(language, {0, 0, grouping}).formatInt(value, status));
}

std::string formatPercent(double fraction, std::string_view language, int maxFractionDigits) {
  static FormatterCache<LocalizedNumberFormatter> formatters;
  checkFinite(fraction);
  // With a minimum of 0, a negative maxFractionDigits fails the min <= max test, so this one call
  // covers both ends of the range.
  checkOptions({0, maxFractionDigits, true});
  const std::string key = std::string(language) + '\x1f' + std::to_string(maxFractionDigits);
  const LocalizedNumberFormatter& formatter = formatters.get(key, [&] {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(checkedLanguageTag(language), status);
    // The percent unit adds only the sign, so the scale must multiply by 100, or 0.25 would print
    // as 0.25%. Scaling comes before rounding: -0.005 becomes -0.5 and then -1%.
    return std::make_unique<LocalizedNumberFormatter>(
        icu::number::NumberFormatter::withLocale(locale)
            .unit(icu::NoUnit::percent())
            .scale(icu::number::Scale::powerOfTen(2))
            .precision(icu::number::Precision::maxFraction(maxFractionDigits))
            .roundingMode(UNUM_ROUND_HALFUP));
  });
  UErrorCode status = U_ZERO_ERROR;
  return numberToUtf8(formatter.formatDouble(fraction, status));
}

}  // namespace kit::intl
