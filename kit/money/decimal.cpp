// Decimal: exact arithmetic on a 128-bit coefficient with checks at every step.
#include "kit/money/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ostream>

#include "kit/core/errors.h"
#include "kit/text/trim.h"

namespace kit {
namespace {

// Entry i is 10^i, computed at compile time. 10^38 is the last power of ten that an Int128 can
// hold.
constexpr std::array<Int128, Decimal::kMaxDigits + 1> kPowers = [] {
  std::array<Int128, Decimal::kMaxDigits + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();
// |coefficient| stays below 10^38.
constexpr Int128 kLimit = kPowers[Decimal::kMaxDigits];

// Compares against both bounds instead of negating, so it also works for the lowest Int128, which
// has no positive counterpart.
bool fits(Int128 value) {
  return value < kLimit && value > -kLimit;
}

Int128 magnitude(Int128 value) {
  return value < 0 ? -value : value;
}

[[noreturn]] void overflow(const char* operation) {
  throw ArgumentError(std::string("decimal ") + operation + " needs more than 38 digits");
}

void checkDigits(int digits, const char* name) {
  if (digits < 0 || digits > Decimal::kMaxDigits) {
    throw ArgumentError(std::string(name) + " must be 0 to 38: " + std::to_string(digits));
  }
}

// value × 10^by, when that stays within 38 digits.
bool scaledUp(Int128 value, int by, Int128& out) {
  // Zero fits at any scale, so it is answered before the size of the shift can matter.
  if (value == 0) {
    out = 0;
    return true;
  }
  // Keeps the table index in range, as a division can ask for a shift of up to 76. Callers pass a
  // shift of zero or more.
  if (by > Decimal::kMaxDigits) return false;
  Int128 product = 0;
  // Two separate limits: 1.5 × 10^38 fits in 128 bits but has 39 digits. On failure `out` is left
  // alone.
  if (__builtin_mul_overflow(value, kPowers[by], &product) || !fits(product)) return false;
  out = product;
  return true;
}

enum class ReadResult { ok, malformed, outOfRange };

// Plain text ("-12.50"), or, when `typed`, also ',' for the point, digits on one side only and an
// exponent. Reads the digits first and decides the scale after, so trailing fraction zeros and leading
// zeros never count against the 38 digits.
ReadResult readDecimal(std::string_view text, bool typed, Int128& coefficient, int& scale) {
  std::size_t at = 0;
  const auto digitAt = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  const std::size_t wholeStart = at;
  while (digitAt(at)) ++at;
  const std::size_t wholeEnd = at;
  std::size_t fractionStart = at;
  std::size_t fractionEnd = at;
  if (at < text.size() && (text[at] == '.' || (typed && text[at] == ','))) {
    fractionStart = ++at;
    while (digitAt(at)) ++at;
    fractionEnd = at;
    // Plain text needs digits after the point, while typed text may end in one, as "7." does.
    if (!typed && fractionEnd == fractionStart) return ReadResult::malformed;
  }
  const bool anyDigit = wholeEnd > wholeStart || fractionEnd > fractionStart;
  // A point without digits is refused in both forms; ".5" passes only as typed text.
  if (!anyDigit || (!typed && wholeEnd == wholeStart)) return ReadResult::malformed;
  long long exponent = 0;
  if (typed && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    if (!digitAt(at)) return ReadResult::malformed;
    // The cap keeps a long exponent from overflowing while its remaining digits are still
    // consumed.
    for (; digitAt(at); ++at) exponent = std::min<long long>(exponent * 10 + (text[at] - '0'), 100000);
    if (negativeExponent) exponent = -exponent;
  }
  if (at != text.size()) return ReadResult::malformed;

  // The digits as one run, whole part then fraction.
  std::string digits;
  digits.append(text.substr(wholeStart, wholeEnd - wholeStart));
  digits.append(text.substr(fractionStart, fractionEnd - fractionStart));
  // The exponent moves the point: "1.25e1" has two fraction digits less one, so 125 at one place,
  // which is 12.5.
  long long places = static_cast<long long>(fractionEnd - fractionStart) - exponent;
  const std::size_t first = digits.find_first_not_of('0');
  // Zero returns early whatever its sign or exponent, so the code below can count on a digit that
  // is not zero.
  if (first == std::string::npos) {
    coefficient = 0;
    scale = 0;
    return ReadResult::ok;
  }
  digits.erase(0, first);
  // Only fraction zeros go: "12.500" becomes 125 with one place, while "1200" keeps its zeros. The
  // leading nonzero digit stops the loop before the text is empty.
  while (places > 0 && digits.back() == '0') {
    digits.pop_back();
    --places;
  }
  if (places < 0) {
    // Checked before the zeros are appended, so "1e100000" is refused without building a text of
    // that length.
    if (static_cast<long long>(digits.size()) - places > Decimal::kMaxDigits) return ReadResult::outOfRange;
    digits.append(static_cast<std::size_t>(-places), '0');
    places = 0;
  }
  // Both limits are needed: "1e-39" has a single digit but 39 places.
  if (places > Decimal::kMaxDigits || digits.size() > static_cast<std::size_t>(Decimal::kMaxDigits)) {
    return ReadResult::outOfRange;
  }
  Int128 value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  coefficient = negative ? -value : value;
  scale = static_cast<int>(places);
  return ReadResult::ok;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  // Control characters become '?', so a line break in the input cannot split the error message.
  for (char c : text.substr(0, 40)) out.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
  out.append(text.size() > 40 ? "...\"" : "\"");
  return out;
}

int sign(Int128 value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Brings both values to the larger scale first: 12.5 + 0.25 is 1250 + 25 at scale 2, so 12.75.
// That step can itself exceed 38 digits, which is reported like an overflowing result.
Decimal sum(const Decimal& a, const Decimal& b, bool subtract) {
  const int scale = std::max(a.scale(), b.scale());
  Int128 x = 0;
  Int128 y = 0;
  if (!scaledUp(a.coefficient(), scale - a.scale(), x) || !scaledUp(b.coefficient(), scale - b.scale(), y)) {
    overflow(subtract ? "difference" : "sum");
  }
  Int128 result = 0;
  const bool wrapped =
      subtract ? __builtin_sub_overflow(x, y, &result) : __builtin_add_overflow(x, y, &result);
  if (wrapped || !fits(result)) overflow(subtract ? "difference" : "sum");
  return Decimal::fromUnits(result, scale);
}

// The quotient of two magnitudes with the mode's rounding.
Int128 roundedQuotient(Int128 numerator, Int128 denominator, RoundingMode mode) {
  Int128 quotient = numerator / denominator;
  const Int128 remainder = numerator % denominator;
  // Tests for a half without doubling the remainder, which could overflow 128 bits. 125 / 10
  // leaves 5, and 5 >= 10 - 5 rounds 12 up to 13.
  if (mode == RoundingMode::halfUp && remainder != 0 && remainder >= denominator - remainder) ++quotient;
  return quotient;
}

}  // namespace

// The unnamed bool only selects this overload. Dropping the zeros gives each value one form, which
// the defaulted == needs: 1250 at scale 2 and 125 at scale 1 are both 12.5.
Decimal::Decimal(Int128 coefficient, int scale, bool) : coefficient_(coefficient) {
  while (scale > 0 && coefficient_ % 10 == 0) {
    coefficient_ /= 10;
    --scale;
  }
  scale_ = static_cast<std::uint8_t>(coefficient_ == 0 ? 0 : scale);
}

Decimal Decimal::fromUnits(Int128 coefficient, int scale) {
  checkDigits(scale, "decimal scale");
  // The private constructor checks nothing, so the limits have to be enforced before it is called.
  if (!fits(coefficient)) overflow("coefficient");
  return Decimal(coefficient, scale, true);
}

std::optional<Decimal> Decimal::tryParse(std::string_view text) {
  Int128 coefficient = 0;
  int scale = 0;
  if (readDecimal(text, false, coefficient, scale) != ReadResult::ok) return std::nullopt;
  return Decimal(coefficient, scale, true);
}

Decimal Decimal::parse(std::string_view text) {
  Int128 coefficient = 0;
  int scale = 0;
  switch (readDecimal(text, false, coefficient, scale)) {
    case ReadResult::ok:
      return Decimal(coefficient, scale, true);
    case ReadResult::malformed:
      throw FormatError("not a decimal text: " + quoted(text));
    case ReadResult::outOfRange:
      break;
  }
  throw FormatError("decimal text beyond 38 digits: " + quoted(text));
}

std::optional<Decimal> Decimal::parseTyped(std::string_view text) {
  Int128 coefficient = 0;
  int scale = 0;
  if (readDecimal(kit::text::trim(text), true, coefficient, scale) != ReadResult::ok) return std::nullopt;
  return Decimal(coefficient, scale, true);
}

std::optional<Decimal> Decimal::parseTyped(std::string_view text, int maxSignificantDigits) {
  std::optional<Decimal> value = parseTyped(text);
  // Trailing zeros do not count, even in whole numbers: "1200" passes a limit of 2.
  if (value && value->significantDigits() > maxSignificantDigits) return std::nullopt;
  return value;
}

Decimal Decimal::fromDouble(double value) {
  if (!std::isfinite(value)) throw ArgumentError("decimal from a non-finite double");
  char buffer[40];
  const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
  Int128 coefficient = 0;
  int scale = 0;
  // The shortest form may carry an exponent, such as "1e+22", which only the typed grammar reads.
  // A tiny value such as 1e-300 is refused, not turned into zero.
  if (readDecimal(std::string_view(buffer, written.ptr), true, coefficient, scale) != ReadResult::ok) {
    overflow("from a double");
  }
  return Decimal(coefficient, scale, true);
}

int Decimal::significantDigits() const {
  // The constructor strips fraction zeros only, so the zeros of a whole 1200 are removed here
  // before counting.
  Int128 rest = magnitude(coefficient_);
  while (rest != 0 && rest % 10 == 0) rest /= 10;
  int count = 0;
  for (; rest != 0; rest /= 10) ++count;
  return count;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  return sum(a, b, false);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  return sum(a, b, true);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  Int128 product = 0;
  // The raw product must fit before its trailing zeros are dropped, so a 39-digit product is
  // refused even when it ends in zeros.
  if (__builtin_mul_overflow(a.coefficient_, b.coefficient_, &product) || !fits(product)) overflow("product");
  Decimal result(product, a.scale_ + b.scale_, true);
  // The scale is checked after construction, because two scales can add up to 76 and then shrink:
  // 0.5 × 0.2 is 10 at scale 2, stored as 1 at scale 1.
  if (result.scale_ > Decimal::kMaxDigits) overflow("product");
  return result;
}

Decimal Decimal::operator-() const {
  return Decimal(-coefficient_, scale_, true);
}

Decimal Decimal::rounded(int digits, RoundingMode mode) const {
  checkDigits(digits, "fraction digits");
  // A value with few enough places is returned as it is, which also keeps the power index below
  // positive.
  if (scale_ <= digits) return *this;
  // Rounds the magnitude and restores the sign afterwards, so halves move away from zero: -0.125
  // at 2 digits is 125 / 10, rounded to 13, so -0.13.
  const Int128 quotient = roundedQuotient(magnitude(coefficient_), kPowers[scale_ - digits], mode);
  return Decimal(coefficient_ < 0 ? -quotient : quotient, digits, true);
}

Decimal Decimal::dividedBy(const Decimal& divisor, int digits, RoundingMode mode) const {
  checkDigits(digits, "fraction digits");
  if (divisor.isZero()) throw ArgumentError("decimal division by zero");
  // this / divisor at `digits` places is (c × 10^shift) / d with shift = digits + d's scale - c's scale.
  const int shift = digits + divisor.scale_ - scale_;
  Int128 numerator = magnitude(coefficient_);
  Int128 denominator = magnitude(divisor.coefficient_);
  // 1 / 8 at 2 digits has shift 2: 100 / 8 is 12 with 4 left, and halfUp makes it 13, so 0.13.
  if (shift >= 0 && !scaledUp(numerator, shift, numerator)) overflow("quotient");
  // A negative shift enlarges the divisor instead of cutting digits off the dividend, so rounding
  // happens once. 1.234 / 2 at 1 digit becomes 1234 / 200, giving 6, so 0.6.
  if (shift < 0 && !scaledUp(denominator, -shift, denominator)) overflow("quotient");
  const Int128 quotient = roundedQuotient(numerator, denominator, mode);
  if (!fits(quotient)) overflow("quotient");
  return Decimal(sign(coefficient_) * sign(divisor.coefficient_) < 0 ? -quotient : quotient, digits, true);
}

std::optional<Int128> Decimal::unitsAt(int digits) const {
  checkDigits(digits, "fraction digits");
  Int128 units = 0;
  // The scale test runs first, so the shift passed to scaledUp is never negative.
  if (scale_ > digits || !scaledUp(coefficient_, digits - scale_, units)) return std::nullopt;
  return units;
}

std::optional<std::int64_t> Decimal::toInt64() const {
  // The bounds are compared in 128 bits, before the cast could lose digits.
  if (scale_ != 0 || coefficient_ > INT64_MAX || coefficient_ < INT64_MIN) return std::nullopt;
  return static_cast<std::int64_t>(coefficient_);
}

std::string int128Text(Int128 value) {
  __extension__ using Unsigned = unsigned __int128;
  // Negating in unsigned arithmetic is defined for the lowest Int128 too, where a signed negation
  // would overflow.
  Unsigned rest = value < 0 ? Unsigned(0) - static_cast<Unsigned>(value) : static_cast<Unsigned>(value);
  char buffer[48];
  char* at = buffer + sizeof buffer;
  // Fills the buffer from its end, and the do loop writes one digit even for zero. The longest
  // text, 39 digits and a sign, fits in 48 characters.
  do {
    *--at = static_cast<char>('0' + static_cast<int>(rest % 10));
    rest /= 10;
  } while (rest != 0);
  if (value < 0) *--at = '-';
  return std::string(at, buffer + sizeof buffer);
}

std::string Decimal::toString() const {
  std::string digits = int128Text(magnitude(coefficient_));
  const std::size_t places = scale_;
  if (places > 0) {
    // Pads until a digit stands before the point: 7 at scale 3 becomes "0007", then "0.007".
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, 1, '.');
  }
  // The sign goes in last, so it is not counted as a digit when the point is placed.
  if (coefficient_ < 0) digits.insert(0, 1, '-');
  return digits;
}

std::string Decimal::fixedText(int digits, RoundingMode mode) const {
  const Decimal value = rounded(digits, mode);
  std::string text = value.toString();
  if (digits == 0) return text;
  // A whole value has no point yet, so it needs one before the zeros. 12.5 at 2 digits already has
  // it and gains 2 - 1 zeros, giving "12.50".
  if (value.scale_ == 0) text.push_back('.');
  text.append(static_cast<std::size_t>(digits - value.scale_), '0');
  return text;
}

double Decimal::toDouble() const {
  // Going through the text rounds once, in from_chars; dividing the coefficient by a power of ten
  // in double could round several times.
  const std::string text = toString();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  // Different signs settle the order here, so the fallback at the end only meets two values of the
  // same sign.
  if (const auto bySign = sign(a.coefficient_) <=> sign(b.coefficient_); bySign != 0) return bySign;
  const int scale = std::max(a.scale_, b.scale_);
  Int128 x = 0;
  Int128 y = 0;
  // The operand with the larger scale is shifted by zero and fits, so at most one of the two can
  // fail.
  const bool xFits = scaledUp(a.coefficient_, scale - a.scale_, x);
  const bool yFits = scaledUp(b.coefficient_, scale - b.scale_, y);
  if (xFits && yFits) return x <=> y;
  // The one that no longer fits in 38 digits has the larger magnitude.
  const bool aLarger = !xFits;
  // For negative values the larger magnitude is the smaller number, so the answer flips with the
  // sign.
  return (aLarger == (a.coefficient_ > 0)) ? std::strong_ordering::greater : std::strong_ordering::less;
}

std::ostream& operator<<(std::ostream& out, const Decimal& value) {
  return out << value.toString();
}

Decimal literals::operator""_dec(const char* digits) {
  // Reads the literal's spelling with the typed grammar, so 1e3_dec is 1000. A minus in front is
  // not part of the literal; it negates the finished value.
  const std::optional<Decimal> value = Decimal::parseTyped(digits);
  if (!value) throw ArgumentError("not a decimal literal: " + quoted(digits));
  return *value;
}

}  // namespace kit
