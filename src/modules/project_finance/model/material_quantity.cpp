/*
 * Converts between decimal text and an exact count of millionths. Both public readers share parse,
 * which joins the integer digits with a fraction padded to six places; read then demands that the
 * result prints back to the same text, while parseInput normalises the text beforehand and applies
 * the caller's rules afterwards. Printing and the digit queries undo this by cutting the count six
 * digits from its end. The private constructor checks nothing, so whatever calls it must have
 * ruled out a negative count first.
 */
#include "src/modules/project_finance/model/material_quantity.h"

#include "kit/core/errors.h"
#include "kit/text/trim.h"

namespace talvaris::project_finance {
namespace {

constexpr std::size_t kTextLimit = 80;

bool isDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The count as text, at least seven digits: the integer part, then six fraction digits.
std::string paddedCount(const kit::BigInteger& millionths) {
  std::string digits = millionths.toString();
  // A count of 5 becomes "0000005", which cuts into "0" and "000005"; unpadded, there would be no
  // integer digit to cut off.
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return digits;
}

}  // namespace

MaterialQuantity MaterialQuantity::fromMillionths(kit::BigInteger millionths) {
  if (millionths.isNegative()) throw kit::FormatError("Negative quantity");
  return MaterialQuantity(std::move(millionths));
}

MaterialQuantity MaterialQuantity::parse(std::string_view text, std::size_t integerLimit) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // The length limit covers leading zeros, which the range check below does not count. The test on
  // point, not on an empty fraction, is what refuses "1.".
  if (text.size() > kTextLimit || !isDigits(whole) ||
      (point != std::string_view::npos && (!isDigits(fraction) || fraction.size() > 6)))
    throw kit::FormatError("Invalid material quantity");
  const std::size_t first = whole.find_first_not_of('0');
  const std::string_view significant = first == std::string_view::npos ? "0" : whole.substr(first);
  if (significant.size() > integerLimit) throw kit::FormatError("Material quantity exceeds range");
  std::string count(significant);
  count += fraction;
  // "1.5" gives "1", "5" and five zeros: 1500000 millionths.
  count.append(6 - fraction.size(), '0');
  return MaterialQuantity(kit::BigInteger::parse(count));
}

MaterialQuantity MaterialQuantity::read(const kit::Json& value) {
  if (!value.isString()) throw kit::FormatError("Decimal text required");
  MaterialQuantity quantity = parse(value.asString(), kBackendIntegerDigits);
  // "1.50" and "01" parse to valid values but print as "1.5" and "1", so the round trip refuses
  // them.
  if (quantity.canonical() != value.asString()) throw kit::FormatError("Canonical decimal text required");
  return quantity;
}

MaterialQuantity MaterialQuantity::parseInput(std::string_view text, QuantityInputRules rules) {
  std::string typed(kit::text::trim(text));
  // "1,5,0" becomes "1.5.0"; parse splits at the first point and refuses "5.0" as a fraction.
  for (char& c : typed)
    if (c == ',') c = '.';
  MaterialQuantity quantity = parse(typed, kInputIntegerDigits);
  if ((quantity.isZero() && !rules.allowZero) || (rules.whole && !quantity.isWhole()))
    throw kit::FormatError("Invalid material quantity");
  return quantity;
}

std::string MaterialQuantity::canonical() const {
  const std::string digits = paddedCount(millionths_);
  std::string text = digits.substr(0, digits.size() - 6);
  std::string fraction = digits.substr(digits.size() - 6);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

bool MaterialQuantity::isWhole() const {
  const std::string digits = paddedCount(millionths_);
  return digits.compare(digits.size() - 6, 6, "000000") == 0;
}

std::size_t MaterialQuantity::integerDigits() const {
  return paddedCount(millionths_).size() - 6;
}

MaterialQuantity operator+(const MaterialQuantity& a, const MaterialQuantity& b) {
  return MaterialQuantity(a.millionths_ + b.millionths_);
}

MaterialQuantity operator-(const MaterialQuantity& a, const MaterialQuantity& b) {
  if (b > a) throw kit::FormatError("Negative quantity");
  return MaterialQuantity(a.millionths_ - b.millionths_);
}

MaterialQuantity MaterialQuantity::subtractFloorZero(const MaterialQuantity& other) const {
  // Comparing first keeps operator- from throwing: 5 less 7 gives zero here.
  return other > *this ? zero() : *this - other;
}

}  // namespace talvaris::project_finance
