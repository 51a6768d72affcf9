// kit::Decimal: an exact decimal number of up to 38 significant digits and up to 38 fraction digits, for
// amounts, prices, rates and credits, which never pass through double. Arithmetic is exact; a result
// that needs more digits is a kit::ArgumentError, never a wrapped or silently rounded value.
//
//   kit::Decimal line = kit::Decimal(3) * kit::Decimal::parse("12.5");  // 37.5
//   line.fixedText(2);                                                  // "37.50"
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The 128-bit integer of GCC and Clang: coefficients and minor units.
__extension__ typedef __int128 Int128;

// How a value loses fraction digits. halfUp: to the nearest, a half away from zero (0.125 to 0.13,
// -0.125 to -0.13), which is "half up" for the non-negative amounts the system rounds. towardZero: the
// digits are cut (0.129 to 0.12, -0.129 to -0.12).
enum class RoundingMode { halfUp, towardZero };

class Decimal {
 public:
  static constexpr int kMaxDigits = 38;  // significant digits, and fraction digits

  // The significant digits a JSON number (a double) carries exactly: the bound of a typed amount that
  // travels as one ("12345678901234.56" does not).
  static constexpr int kJsonNumberDigits = 15;

  constexpr Decimal() = default;
  explicit Decimal(std::int64_t whole) : coefficient_(whole) {}

  // coefficient × 10^-scale: fromUnits(1250, 2) is 12.5. ArgumentError for a coefficient of more than
  // 38 digits or a scale outside 0..38.
  static Decimal fromUnits(Int128 coefficient, int scale);
  // Plain decimal text: an optional '-', digits, and optionally '.' with digits ("12.50", "-0.5", "007");
  // no '+', blank, exponent or grouping. kit::FormatError naming the text for anything else and for a
  // number of more than 38 significant or fraction digits (trailing fraction zeros do not count).
  static Decimal parse(std::string_view text);
  static std::optional<Decimal> tryParse(std::string_view text);
  // A number as a person types it: blanks around it ignored, ',' read as '.', an optional '-', digits on
  // at least one side of the point ("12,5", "-3", ".5", "7.") and an optional exponent ("1e3"). Nothing
  // for any other text or for a number beyond 38 digits.
  static std::optional<Decimal> parseTyped(std::string_view text);
  // The same, and nothing for a number of more than `maxSignificantDigits` significant digits.
  static std::optional<Decimal> parseTyped(std::string_view text, int maxSignificantDigits);
  // The double's shortest round-trip digits (0.1 is 0.1, not 0.1000000000000000055...): for binary values
  // made by code. ArgumentError for a non-finite value or one beyond 38 digits.
  static Decimal fromDouble(double value);

  // The value is kept without trailing fraction zeros: 12.50 has coefficient 125 and scale 1.
  Int128 coefficient() const { return coefficient_; }
  int scale() const { return scale_; }
  // Digits from the first to the last that is not zero (0 for zero): 1200.5 has 5, 0.007 has 1.
  int significantDigits() const;
  bool isZero() const { return coefficient_ == 0; }
  bool isNegative() const { return coefficient_ < 0; }
  bool isWhole() const { return scale_ == 0; }

  // Exact; ArgumentError when the result, or an operand brought to the other's scale, needs more than
  // 38 digits.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  Decimal operator-() const;
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
  Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
  Decimal abs() const { return isNegative() ? -*this : *this; }

  // At most `digits` fraction digits (0..38).
  Decimal rounded(int digits, RoundingMode mode) const;
  // This divided by `divisor`, with at most `digits` fraction digits. ArgumentError for a zero divisor
  // and, as for the operators, past 38 digits.
  Decimal dividedBy(const Decimal& divisor, int digits, RoundingMode mode) const;
  // The value in units of 10^-digits when that is whole: 12.5 at 2 is 1250; nothing when the value has
  // more fraction digits or the units need more than 38 digits.
  std::optional<Int128> unitsAt(int digits) const;
  // The whole value in the int64 range, else nothing.
  std::optional<std::int64_t> toInt64() const;

  // The shortest text: "-12.5", "0", "1000".
  std::string toString() const;
  // Exactly `digits` fraction digits (0..38) after rounding: 12.5 with 2 is "12.50", 2.345 "2.35".
  std::string fixedText(int digits, RoundingMode mode = RoundingMode::halfUp) const;
  // The nearest double, for measures and drawing; never for amounts.
  double toDouble() const;

  friend bool operator==(const Decimal&, const Decimal&) = default;
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  Decimal(Int128 coefficient, int scale, bool);  // unchecked; trailing zeros dropped
  Int128 coefficient_ = 0;
  std::uint8_t scale_ = 0;
};

// The decimal text of an integer of up to 39 digits (kit::Int128 has no standard printer).
std::string int128Text(Int128 value);

// Prints toString() (test messages and logs).
std::ostream& operator<<(std::ostream& out, const Decimal& value);

namespace literals {
// 12.5_dec is exactly 12.5: a raw literal hands over its own digits, never a double.
Decimal operator""_dec(const char* digits);
}  // namespace literals

}  // namespace kit
