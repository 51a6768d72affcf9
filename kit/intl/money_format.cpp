// Currency formatting over ICU's LocalizedNumberFormatter and currency data.
#include "kit/intl/money_format.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "kit/core/errors.h"
#include "kit/intl/formatter_cache.h"
#include "kit/intl/language.h"
#include "kit/intl/number_format.h"
#include "kit/money/big_integer.h"
#include "kit/money/money.h"

namespace kit::intl {
namespace {

using icu::number::LocalizedNumberFormatter;

// Quotes at most 16 characters of the rejected text, so that a long input does not fill the
// message.
void checkCurrency(std::string_view code) {
  if (!isCurrencyCode(code))
    throw ArgumentError("not a currency code: \"" + std::string(code.substr(0, 16)) + "\"");
}

// `digits` < 0: ICU's digits for a code it knows (else ArgumentError).
const LocalizedNumberFormatter& moneyFormatter(std::string_view code, std::string_view language,
                                               MoneyStyle style, int digits = -1) {
  // The returned reference lives only until a later miss finds the cache full and clears it.
  // Callers therefore format in the same expression and do not keep it.
  static FormatterCache<LocalizedNumberFormatter> formatters;
  std::string key(language);
  // The separator keeps language and code from running together. The key takes `digits` as passed,
  // before the lambda changes it, so "PLN" with -1 and "PLN" with 2 are two entries even though
  // they may format alike.
  key.append(1, '\x1f').append(code).append(1, style == MoneyStyle::code ? 'c' : 's');
  key.append(std::to_string(digits));
  return formatters.get(key, [&] {
    // Runs only on a miss. A code that fails the check throws before anything is stored, so it is
    // checked again on the next call. Given digits of 0 or more skip the check, which lets a
    // Currency whose code ICU does not know be shown.
    if (digits < 0) {
      checkCurrency(code);
      digits = currencyFractionDigits(code);
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(checkedLanguageTag(language), status);
    // Reads three characters without looking at the length, so a caller that passes its own digits
    // must pass a code of at least three.
    const UChar isoCode[4] = {static_cast<UChar>(code[0]), static_cast<UChar>(code[1]),
                              static_cast<UChar>(code[2]), 0};
    // ICU calls do nothing once `status` holds a failure, so the single test below covers both the
    // locale and the unit.
    icu::CurrencyUnit unit(isoCode, status);
    if (U_FAILURE(status)) throw ArgumentError("not a currency code: \"" + std::string(code) + "\"");
    // The rounding mode is set because ICU's default is half to even: at two digits 0.125 would
    // show as 0.12, while half up gives 0.13, and -0.125 gives -0.13.
    return std::make_unique<LocalizedNumberFormatter>(
        icu::number::NumberFormatter::withLocale(locale)
            .unit(unit)
            .unitWidth(style == MoneyStyle::code ? UNUM_UNIT_WIDTH_ISO_CODE : UNUM_UNIT_WIDTH_SHORT)
            .precision(icu::number::Precision::fixedFraction(digits))
            .roundingMode(UNUM_ROUND_HALFUP));
  });
}

// Callers leave their own status unread: a FormattedNumber carries the error of a failed format,
// and toString reports it here, where it becomes a StateError.
std::string moneyToUtf8(const icu::number::FormattedNumber& formatted) {
  UErrorCode status = U_ZERO_ERROR;
  std::string out;
  formatted.toString(status).toUTF8String(out);
  if (U_FAILURE(status)) throw StateError("money formatting failed: " + std::string(u_errorName(status)));
  return out;
}

// Held as UTF-8 strings and not as single chars, since a separator can take several bytes, as
// U+00A0 does.
struct Separators {
  std::string decimal;
  std::string group;
};

// The language's decimal and group separators (ICU's number symbols), cached per language.
const Separators& separatorsOf(std::string_view language) {
  // std::less<> allows a lookup by string_view without building a string. Entries are never
  // removed and map nodes do not move, so returned references stay valid, unlike those of
  // FormatterCache.
  static std::map<std::string, Separators, std::less<>> cache;
  if (const auto found = cache.find(language); found != cache.end()) return found->second;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(checkedLanguageTag(language), status);
  const icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) throw StateError("number symbols unavailable: " + std::string(u_errorName(status)));
  Separators separators;
  symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol).toUTF8String(separators.decimal);
  symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).toUTF8String(separators.group);
  return cache.emplace(std::string(language), std::move(separators)).first->second;
}

// `units` the magnitude's digits with '.' before its `digits` fraction digits (as amountText writes them);
// `code` written after it for AmountCurrency::codeAfter.
std::string plainAmount(bool negative, const std::string& units, int digits, std::string_view code,
                        std::string_view language, const AmountFormat& format) {
  // Equal minimum and maximum make the pattern write exactly `digits` fraction digits, so
  // "1234.50" keeps its last zero.
  if (format.languagePattern) {
    std::string text = formatDecimal((negative ? "-" : "") + units, language,
                                     {.minFractionDigits = digits, .maxFractionDigits = digits});
    if (format.currency == AmountCurrency::codeAfter) text.append(" ").append(code);
    return text;
  }
  // Index of the '.', or the end of the text when there is no fraction: "1234.50" has 7 characters
  // and 2 digits, so 7 - 2 - 1 = 4.
  const std::size_t point = digits > 0 ? units.size() - static_cast<std::size_t>(digits) - 1 : units.size();
  const bool local = format.languageDecimal || format.grouping;
  // Looked up only when a separator is needed. This is why an empty language works for the plain
  // edit form: separatorsOf would reject it.
  const Separators* separators = local ? &separatorsOf(language) : nullptr;
  std::string text;
  if (negative) text = format.minusSign ? "\u2212" : "-";
  for (std::size_t i = 0; i < point; ++i) {
    // Counts from the decimal point: with seven whole digits a separator goes before indexes 1 and
    // 4, "1 234 567". The i > 0 test stops "123" from starting with one, as (3 - 0) % 3 is 0 as
    // well.
    if (format.grouping && i > 0 && (point - i) % 3 == 0) text += separators->group;
    text += units[i];
  }
  // Appends from just after the '.' to the end, so only the point is replaced and the fraction
  // digits are never grouped.
  if (digits > 0) text.append(local ? separators->decimal : ".").append(units, point + 1);
  if (format.currency == AmountCurrency::codeAfter) text.append(" ").append(code);
  return text;
}

std::string plainAmount(bool negative, const std::string& units, const Currency& currency,
                        std::string_view language, const AmountFormat& format) {
  return plainAmount(negative, units, currency.digits(), currency.code(), language, format);
}

// Passes the currency's own digits, so the formatter neither asks ICU for them nor requires ICU to
// know the code. `placement` is symbol or code here, because callers test byPattern first.
std::string patternAmount(const std::string& decimalText, const Currency& currency, std::string_view language,
                          AmountCurrency placement) {
  const MoneyStyle style = placement == AmountCurrency::code ? MoneyStyle::code : MoneyStyle::symbol;
  UErrorCode status = U_ZERO_ERROR;
  return moneyToUtf8(
      moneyFormatter(currency.code(), language, style, currency.digits())
          .formatDecimal(icu::StringPiece(decimalText.data(), static_cast<int32_t>(decimalText.size())),
                         status));
}

// Separates the two ways of writing an amount: true leaves the whole text to ICU's currency
// pattern through patternAmount, false leads to plainAmount.
bool byPattern(const AmountFormat& format) {
  return format.currency == AmountCurrency::symbol || format.currency == AmountCurrency::code;
}

}  // namespace

bool isCurrencyCode(std::string_view code) {
  if (code.size() != 3) return false;
  UChar isoCode[4] = {};
  // Checks the letters before ICU sees them, so lower case is refused here and not folded.
  for (std::size_t i = 0; i < 3; ++i) {
    if (code[i] < 'A' || code[i] > 'Z') return false;
    isoCode[i] = static_cast<UChar>(code[i]);
  }
  UErrorCode status = U_ZERO_ERROR;
  // The date range is wider than any real one, so a currency counts if it was in use at any time,
  // including those since withdrawn.
  const bool known = ucurr_isAvailable(isoCode, -1.0e300, 1.0e300, &status);
  return U_SUCCESS(status) && known;
}

int currencyFractionDigits(std::string_view currencyCode) {
  checkCurrency(currencyCode);
  const UChar isoCode[4] = {static_cast<UChar>(currencyCode[0]), static_cast<UChar>(currencyCode[1]),
                            static_cast<UChar>(currencyCode[2]), 0};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t digits = ucurr_getDefaultFractionDigits(isoCode, &status);
  if (U_FAILURE(status)) throw ArgumentError("not a currency code: \"" + std::string(currencyCode) + "\"");
  return digits;
}

// Turns failure into an empty optional: an ArgumentError from the digits lookup or from
// Currency::of does not reach the caller.
std::optional<Currency> knownCurrency(std::string_view code) {
  if (!isCurrencyCode(code)) return std::nullopt;
  try {
    return Currency::of(code, currencyFractionDigits(code));
  } catch (const ArgumentError&) {
    return std::nullopt;
  }
}

std::string formatMoneyMinor(std::int64_t minorUnits, std::string_view currencyCode,
                             std::string_view language, MoneyStyle style) {
  const int digits = currencyFractionDigits(currencyCode);
  // Magnitude as unsigned, so the most negative value is exact too.
  const std::uint64_t magnitude =
      minorUnits < 0 ? ~static_cast<std::uint64_t>(minorUnits) + 1 : static_cast<std::uint64_t>(minorUnits);
  std::string text = std::to_string(magnitude);
  // Pads with zeros until one digit stands before the point: 5 minor units at 2 digits become
  // "005", then "0.05". With 0 digits the text stays as it is.
  if (digits > 0) {
    if (text.size() <= static_cast<std::size_t>(digits)) text.insert(0, digits + 1 - text.size(), '0');
    text.insert(text.size() - digits, 1, '.');
  }
  // The sign goes on last, so that the padding and the place of the point count digits only: -5
  // ends as "-0.05".
  if (minorUnits < 0) text.insert(0, 1, '-');
  return formatMoney(std::string_view(text), currencyCode, language, style);
}

std::string formatMoney(std::string_view decimalText, std::string_view currencyCode,
                        std::string_view language, MoneyStyle style) {
  // Checked before the cache is touched, so a malformed amount is reported ahead of a bad currency
  // or language. The message quotes at most 64 characters.
  if (!isDecimalText(decimalText)) {
    throw ArgumentError("not a decimal text: \"" + std::string(decimalText.substr(0, 64)) + "\"");
  }
  UErrorCode status = U_ZERO_ERROR;
  return moneyToUtf8(
      moneyFormatter(currencyCode, language, style)
          .formatDecimal(icu::StringPiece(decimalText.data(), static_cast<int32_t>(decimalText.size())),
                         status));
}

// Uses the digits of the amount's own Currency rather than ICU's, so what is shown agrees with how
// the Money counts its minor units.
std::string formatMoney(const Money& amount, std::string_view language, MoneyStyle style) {
  const Currency& currency = amount.currency();
  const std::string text = amount.amount().toString();
  UErrorCode status = U_ZERO_ERROR;
  return moneyToUtf8(
      moneyFormatter(currency.code(), language, style, currency.digits())
          .formatDecimal(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status));
}

std::string formatMoney(const Decimal& amount, const Currency& currency, std::string_view language,
                        MoneyStyle style) {
  // Rounds exactly in Decimal first, so ICU receives a value that already fits the currency's
  // digits and has nothing left to round.
  const std::string text = amount.rounded(currency.digits(), RoundingMode::halfUp).toString();
  UErrorCode status = U_ZERO_ERROR;
  return moneyToUtf8(
      moneyFormatter(currency.code(), language, style, currency.digits())
          .formatDecimal(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status));
}

std::string formatMoney(double amount, std::string_view currencyCode, std::string_view language,
                        MoneyStyle style) {
  // ICU would write NaN and infinity as text, so they are refused before formatting.
  if (!std::isfinite(amount)) throw ArgumentError("amount must be finite: " + std::to_string(amount));
  UErrorCode status = U_ZERO_ERROR;
  return moneyToUtf8(moneyFormatter(currencyCode, language, style).formatDouble(amount, status));
}

}  // namespace kit::intl

namespace kit::intl {

// plainAmount writes the sign itself, as '-' or U+2212, so a negative amount's leading '-' is cut
// off first and passed on as a flag.
std::string formatAmount(const Money& amount, std::string_view language, const AmountFormat& format) {
  const std::string text = amount.amountText();
  if (byPattern(format)) return patternAmount(text, amount.currency(), language, format.currency);
  return plainAmount(amount.isNegative(), amount.isNegative() ? text.substr(1) : text, amount.currency(),
                     language, format);
}

std::string formatAmount(const Decimal& amount, const Currency& currency, std::string_view language,
                         const AmountFormat& format) {
  // The pattern rounds the exact amount itself (half up), keeping the sign of one it rounds to zero.
  if (byPattern(format)) return patternAmount(amount.toString(), currency, language, format.currency);
  // Rounds into Money and lets that overload write it, so the sign comes from the rounded amount
  // and not from the original.
  return formatAmount(Money::rounded(amount, currency, RoundingMode::halfUp), language, format);
}

std::string formatAmount(const Decimal& number, std::string_view language, const AmountFormat& format) {
  // Starts from the number's own scale and applies the bounds, the minimum winning when they
  // conflict: 12 with a minimum of 1 gets 1 digit, 1.234 with a maximum of 2 gets 2, and a minimum
  // of 3 with a maximum of 2 gives 3.
  int digits = std::max(number.scale(), format.minFractionDigits);
  if (format.maxFractionDigits >= 0)
    digits = std::min(digits, std::max(format.maxFractionDigits, format.minFractionDigits));
  // Tests the exact number, not the rounded one: 12.00 becomes "12", but 12.001 with a maximum of
  // 2 still shows as "12.00".
  if (format.wholeWithoutFraction && number.isWhole()) digits = 0;
  // With no upper limit and no special case for whole numbers, the language's pattern can take the
  // number directly and `digits` is not used.
  if (format.languagePattern && format.maxFractionDigits < 0 && !format.wholeWithoutFraction)
    return formatDecimalAllDigits(number, language, {.minFractionDigits = format.minFractionDigits});
  const std::string text = number.fixedText(digits, RoundingMode::halfUp);
  // The sign is read from the rounded text, so it agrees with the digits that follow it.
  const bool negative = text.front() == '-';
  AmountFormat plain = format;
  // There is no code to write here; codeAfter would otherwise leave a trailing space after the
  // number.
  plain.currency = AmountCurrency::none;
  return plainAmount(negative, negative ? text.substr(1) : text, digits, "", language, plain);
}

std::string formatAmount(const BigInteger& minor, const Currency& currency, std::string_view language,
                         const AmountFormat& format) {
  const std::size_t digits = static_cast<std::size_t>(currency.digits());
  std::string units = minor.abs().toString();
  // Works on the digit string, so the size of the sum has no limit from a machine integer. At 3
  // fraction digits, 5 becomes "0005" and then "0.005"; at 0 digits neither insert runs.
  if (units.size() <= digits) units.insert(0, digits + 1 - units.size(), '0');
  if (digits > 0) units.insert(units.size() - digits, 1, '.');
  if (byPattern(format))
    return patternAmount((minor.isNegative() ? "-" : "") + units, currency, language, format.currency);
  return plainAmount(minor.isNegative(), units, currency, language, format);
}

}  // namespace kit::intl
