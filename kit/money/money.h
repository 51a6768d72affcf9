// kit::Currency (an ISO 4217 code with its number of fraction digits) and kit::Money (an exact amount in
// whole minor units of a currency: grosze for PLN, cents for EUR, yen for JPY). Amounts of different
// currencies are never added; a result past 38 digits is a kit::ArgumentError, never a wrapped value.
//
//   kit::Money price = kit::Money::parseTyped("12,5", kit::Currency::of("PLN"));  // 1250 minor units
//   (price + kit::Money::ofMinor(5, price.currency())).amountText();              // "12.55"
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "kit/core/errors.h"
#include "kit/money/decimal.h"

namespace kit {

class BigInteger;

// The fraction digits of a currency code as locale-aware currency formatting knows them (CLDR's data):
// 0 for JPY, HUF, KRW, CLP and the other whole-unit currencies, 3 for BHD, JOD, KWD, LYD, OMR and TND,
// 4 for CLF and UYW, 2 for every other code, known or not (PLN, EUR, USD, "XYZ"). ArgumentError unless
// the code is three upper-case ASCII letters.
int currencyDigits(std::string_view code);
// Three upper-case ASCII letters ("PLN"; not "pln", "PL", "PLN ").
bool isCurrencyCodeText(std::string_view code);

class Currency {
 public:
  // ArgumentError naming the code unless isCurrencyCodeText; the digits from currencyDigits.
  static Currency of(std::string_view code);
  // With the digits a record states (a catalogue's exponent); ArgumentError outside 0..18.
  static Currency of(std::string_view code, int digits);
  static std::optional<Currency> tryOf(std::string_view code);

  std::string_view code() const { return {code_, 3}; }
  int digits() const { return digits_; }

  friend bool operator==(const Currency&, const Currency&) = default;

 private:
  Currency() = default;
  char code_[3] = {};
  std::uint8_t digits_ = 0;
};

// Why a typed amount was refused.
enum class AmountTextFault {
  malformed,   // not digits with at most one '.' or ',' between digits
  tooPrecise,  // more fraction digits than the currency has
  outOfRange,  // more than 38 digits of minor units
};

class AmountTextError : public FormatError {
 public:
  AmountTextError(AmountTextFault fault, const std::string& message) : FormatError(message), fault_(fault) {}
  AmountTextFault fault() const { return fault_; }

 private:
  AmountTextFault fault_;
};

// What a typed amount may carry beyond parseTyped's plain digits.
struct AmountTextRules {
  // A '-' directly before the digits negates ("-0,01"; "-0" is zero, "- 1" is malformed).
  bool sign = false;
  // Above 0: at most this many whole digits, leading zeros counted; more is malformed.
  int maxWholeDigits = 0;
};

class Money {
 public:
  // Zero in the currency.
  explicit Money(Currency currency) : currency_(currency) {}

  // ArgumentError for more than 38 digits.
  static Money ofMinor(Int128 minor, Currency currency);
  // Minor units of any size (a sum read from a reply) when they fit 38 digits, else nothing, never a
  // wrapped value.
  static std::optional<Money> tryOfMinor(const BigInteger& minor, Currency currency);
  // The amount in the currency's units (12.5 PLN); ArgumentError when it has more fraction digits than
  // the currency (12.555 PLN) or needs more than 38 digits of minor units.
  static Money exact(const Decimal& amount, Currency currency);
  // The amount rounded to the currency's minor unit.
  static Money rounded(const Decimal& amount, Currency currency, RoundingMode mode);
  // A typed amount in the currency's units: blanks around it ignored, digits with at most one '.' or ','
  // followed by digits ("12,5", "0.05", "7"); no sign, grouping or exponent. "12,5" in PLN is 1250 minor
  // units, "0" is zero (ranges are the caller's). AmountTextError with its fault otherwise.
  static Money parseTyped(std::string_view text, Currency currency);
  // The same under `rules` (a sign, a bound on the whole digits).
  static Money parseTyped(std::string_view text, Currency currency, const AmountTextRules& rules);

  Int128 minor() const { return minor_; }
  // The minor units in the int64 range, else nothing.
  std::optional<std::int64_t> minorInt64() const;
  const Currency& currency() const { return currency_; }
  // In the currency's units: 1250 minor units of PLN are 12.5.
  Decimal amount() const;
  bool isZero() const { return minor_ == 0; }
  bool isNegative() const { return minor_ < 0; }

  // As a person edits it: a '-' for a negative amount, the whole units, and '.' with exactly the
  // currency's fraction digits: 1250 PLN "12.50", 5 PLN "0.05", 1000 JPY "1000", 12345 KWD "12.345".
  std::string amountText() const;

  // ArgumentError for another currency (code or digits) and past 38 digits.
  friend Money operator+(const Money& a, const Money& b);
  friend Money operator-(const Money& a, const Money& b);
  Money operator-() const { return ofMinor(-minor_, currency_); }
  Money& operator+=(const Money& other) { return *this = *this + other; }
  // This amount times `factor` (a quantity, a rate), rounded to the minor unit: 1999 PLN minor units times
  // 0.08 half up are 160.
  Money times(const Decimal& factor, RoundingMode mode) const;
  // This amount divided by `divisor`, rounded to the minor unit; ArgumentError for a zero divisor.
  Money dividedBy(const Decimal& divisor, RoundingMode mode) const;

  friend bool operator==(const Money&, const Money&) = default;

 private:
  Money(Int128 minor, Currency currency) : minor_(minor), currency_(currency) {}
  Int128 minor_ = 0;
  Currency currency_;
};

// Prints "12.50 PLN" (test messages and logs).
std::ostream& operator<<(std::ostream& out, const Money& value);

}  // namespace kit
