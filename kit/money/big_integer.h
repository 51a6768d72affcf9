// kit::BigInteger: an exact signed integer of any size, for sums that outgrow 64 and 128 bits (backend
// totals of many amounts in minor units). Decimal text in and out; addition, subtraction and comparison
// are exact and never wrap.
//
//   kit::BigInteger total = kit::BigInteger::parse("9223372036854775808");  // 2^63
//   (total + kit::BigInteger(1)).toString();                                 // "9223372036854775809"
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/money/decimal.h"

namespace kit {

class BigInteger {
 public:
  BigInteger() = default;
  explicit BigInteger(std::int64_t value);
  static BigInteger fromInt128(Int128 value);

  // An optional '-' and at least one digit ("-0" is zero; leading zeros are read and dropped); no '+',
  // blanks, point or grouping. kit::FormatError naming the text for anything else.
  static BigInteger parse(std::string_view text);
  static std::optional<BigInteger> tryParse(std::string_view text);

  bool isZero() const { return limbs_.empty(); }
  bool isNegative() const { return negative_; }
  BigInteger abs() const;
  BigInteger operator-() const;

  friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
  friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
  BigInteger& operator+=(const BigInteger& other) { return *this = *this + other; }
  BigInteger& operator-=(const BigInteger& other) { return *this = *this - other; }

  // The value in the int64 range, else nothing.
  std::optional<std::int64_t> toInt64() const;
  // The shortest decimal text: "-12", "0", "18446744073709551616".
  std::string toString() const;

  friend bool operator==(const BigInteger&, const BigInteger&) = default;
  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b);

 private:
  static constexpr std::uint32_t kBase = 1000000000;  // nine decimal digits a limb
  static int compareMagnitude(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
  static std::vector<std::uint32_t> addMagnitude(const std::vector<std::uint32_t>& a,
                                                 const std::vector<std::uint32_t>& b);
  // a - b for |a| >= |b|.
  static std::vector<std::uint32_t> subtractMagnitude(const std::vector<std::uint32_t>& a,
                                                      const std::vector<std::uint32_t>& b);
  void normalize();

  bool negative_ = false;             // never set for zero
  std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limb
};

// Prints toString() (test messages and logs).
std::ostream& operator<<(std::ostream& out, const BigInteger& value);

}  // namespace kit
