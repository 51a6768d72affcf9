// MaterialQuantity: a non-negative exact decimal with at most 6 fraction digits, held as a count of
// millionths. Its canonical text ("1.5", "2", "0.000123", "0") is its only wire form; typed text is read
// by parseInput. Never passes through floating point.
//
//   MaterialQuantity delivered = MaterialQuantity::read(row["deliveredQuantity"]);  // "1.50" refused
//   MaterialQuantity typed = MaterialQuantity::parseInput(" 1,5 ", {.whole = false});  // 1.5
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/money/big_integer.h"

namespace talvaris::project_finance {

struct QuantityInputRules {
  bool whole = false;      // pieces: no fraction
  bool allowZero = false;  // a correction to zero
};

class MaterialQuantity {
 public:
  static constexpr std::int64_t kScale = 1'000'000;
  static constexpr std::size_t kBackendIntegerDigits = 64;
  static constexpr std::size_t kInputIntegerDigits = 12;

  MaterialQuantity() = default;
  static MaterialQuantity zero() { return {}; }
  static MaterialQuantity fromMillionths(kit::BigInteger millionths);

  // From the backend: a text ("Decimal text required"), at most 64 integer digits, and canonical
  // ("Canonical decimal text required"). All kit::FormatError.
  static MaterialQuantity read(const kit::Json& value);
  // What a user typed: trimmed, ',' read as '.', at most 12 integer digits (leading zeros do not count);
  // "Invalid material quantity" for another form, zero without allowZero or a fraction under whole;
  // "Material quantity exceeds range" past 12 integer digits.
  static MaterialQuantity parseInput(std::string_view text, QuantityInputRules rules = {});

  const kit::BigInteger& millionths() const { return millionths_; }
  std::string canonical() const;
  std::string toString() const { return canonical(); }
  bool isWhole() const;
  bool isZero() const { return millionths_.isZero(); }
  // Digits of the integer part ("0" counts one).
  std::size_t integerDigits() const;

  friend MaterialQuantity operator+(const MaterialQuantity& a, const MaterialQuantity& b);
  // kit::FormatError "Negative quantity" when b is the greater one.
  friend MaterialQuantity operator-(const MaterialQuantity& a, const MaterialQuantity& b);
  MaterialQuantity subtractFloorZero(const MaterialQuantity& other) const;

  friend bool operator==(const MaterialQuantity&, const MaterialQuantity&) = default;
  friend std::strong_ordering operator<=>(const MaterialQuantity& a, const MaterialQuantity& b) {
    return a.millionths_ <=> b.millionths_;
  }

 private:
  explicit MaterialQuantity(kit::BigInteger millionths) : millionths_(std::move(millionths)) {}
  static MaterialQuantity parse(std::string_view text, std::size_t integerLimit);
  kit::BigInteger millionths_;
};

}  // namespace talvaris::project_finance
