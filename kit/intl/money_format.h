// Money amounts for display (ICU): the currency's own fraction digits (PLN 2, JPY 0, KWD 3) and the
// language's currency pattern, with the symbol or with the ISO code.
//
//   kit::intl::formatMoneyMinor(123450, "PLN", "pl");  // "1234,50 zł" (U+00A0 before "zł")
//   kit::intl::formatMoney("1234.5", "PLN", "en");     // "PLN 1,234.50" (U+00A0 after "PLN")
//
//   kit::intl::formatMoney(kit::Money::ofMinor(1250, kit::Currency::of("EUR")), "de");  // "12,50 €"
//
//   kit::intl::formatAmount(kit::Money::ofMinor(-123450, pln), "pl",
//                           {.currency = kit::intl::AmountCurrency::codeAfter, .grouping = true,
//                            .minusSign = true});                   // "−1 234,50 PLN" (U+00A0 group)
//   kit::intl::formatAmount(kit::Money::ofMinor(-5, pln), "");     // "-0.05", as a person edits it
//   kit::intl::formatAmount(kit::Money::ofMinor(123450, pln), "pl",
//                           {.currency = kit::intl::AmountCurrency::codeAfter,
//                            .languagePattern = true});            // "1234,50 PLN" (Polish groups from 5)
//   kit::intl::formatAmount(kit::Decimal::parse("12"), "", {.minFractionDigits = 1});  // "12.0"
//
// Pass kit::Money or kit::Decimal amounts, which are exact; they show the fraction digits of
// kit::Currency's table, and any code of three capitals shows (one ICU does not know as its code). The
// older overloads take minor units or decimal text with ICU's digits (invalid codes and texts throw
// ArgumentError) and a double for values that are already binary. More digits than the currency has are
// rounded half away from zero. Formatters are cached per language, currency, digits and style
// (single-threaded, see formatter_cache.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {
class BigInteger;
class Currency;
class Decimal;
class Money;
}  // namespace kit

namespace kit::intl {

// symbol: the language's short symbol ("zł", "€"; some languages show a code, as English does for
// PLN). code: the ISO code in its place, the compact form for tables ("1234,50 PLN").
enum class MoneyStyle { symbol, code };

// Where formatAmount puts the currency. none and codeAfter write the number themselves under the
// AmountFormat's separators and sign; symbol and code are the language's currency pattern (formatMoney:
// its own separators, grouping and sign).
enum class AmountCurrency { none, codeAfter, symbol, code };

// How formatAmount writes an amount; the defaults write it as a person edits it ("-1234.50", "1000" JPY):
// always the currency's fraction digits.
struct AmountFormat {
  AmountCurrency currency = AmountCurrency::none;
  // The language's decimal separator (',' for pl and de) instead of '.'.
  bool languageDecimal = false;
  // Every three whole digits the language's group separator (U+00A0 in pl, '.' in de, ',' in en), from
  // four digits on; implies the language's decimal separator.
  bool grouping = false;
  // U+2212 instead of '-' before a negative amount.
  bool minusSign = false;
  // The language's decimal pattern writes the number: its separators, its own grouping ("1234,50" and
  // "12 345,00" in Polish, "1,234.50" in English) and its minus sign; languageDecimal, grouping and
  // minusSign are not read.
  bool languagePattern = false;
  // Only for an amount without a currency (the number overload): at least this many fraction digits ...
  int minFractionDigits = 0;
  // ... and at most this many, rounded half up (below 0: every digit the number has) ...
  int maxFractionDigits = -1;
  // ... and a whole number without any ("12", then "12.50").
  bool wholeWithoutFraction = false;
};

// The amount under `format` in `language` (a language tag; only read for the language's separators and
// patterns, "" is fine for the edit form). The one way modules show and prefill amounts.
std::string formatAmount(const Money& amount, std::string_view language, const AmountFormat& format = {});
// An amount in the currency's units, rounded half up to its digits; under the language's currency pattern
// (symbol, code) a negative amount that rounds to zero keeps its sign ("-¥0"), as ICU writes it.
std::string formatAmount(const Decimal& amount, const Currency& currency, std::string_view language,
                         const AmountFormat& format = {});
// An amount whose currency is shown apart or not at all (a price typed into a form, a term's figure):
// the number's own fraction digits under the format's bounds; `currency` is not read.
std::string formatAmount(const Decimal& number, std::string_view language, const AmountFormat& format);
// Minor units of any size (a sum of many amounts).
std::string formatAmount(const BigInteger& minor, const Currency& currency, std::string_view language,
                         const AmountFormat& format = {});

// True for three upper-case ASCII letters that ICU knows as a currency ("PLN"; not "pln", "ZZZ").
bool isCurrencyCode(std::string_view code);
// The currency's number of fraction digits; ArgumentError for an invalid code.
int currencyFractionDigits(std::string_view currencyCode);
// The currency of a code ICU knows, with ICU's fraction digits ("JPY" 0, "HUF" 2, "KWD" 3); none for any
// other text (each caller keeps its own fallback).
std::optional<Currency> knownCurrency(std::string_view code);

std::string formatMoneyMinor(std::int64_t minorUnits, std::string_view currencyCode,
                             std::string_view language, MoneyStyle style = MoneyStyle::symbol);
std::string formatMoney(std::string_view decimalText, std::string_view currencyCode,
                        std::string_view language, MoneyStyle style = MoneyStyle::symbol);
std::string formatMoney(double amount, std::string_view currencyCode, std::string_view language,
                        MoneyStyle style = MoneyStyle::symbol);
std::string formatMoney(const Money& amount, std::string_view language,
                        MoneyStyle style = MoneyStyle::symbol);
// An amount in the currency's units, rounded half up to its digits: 12.555 PLN shows as 12.56.
std::string formatMoney(const Decimal& amount, const Currency& currency, std::string_view language,
                        MoneyStyle style = MoneyStyle::symbol);

}  // namespace kit::intl
