// BigInteger's limbs and their exact arithmetic.
#include "kit/money/big_integer.h"

#include <algorithm>
#include <limits>
#include <ostream>

#include "kit/core/errors.h"

namespace kit {

BigInteger::BigInteger(std::int64_t value) : BigInteger(fromInt128(value)) {}

// Splits the value into base 10^9 limbs, lowest first. Zero skips the loop and keeps an empty limb
// list, which is how isZero() knows it.
BigInteger BigInteger::fromInt128(Int128 value) {
  BigInteger out;
  out.negative_ = value < 0;
  // The magnitude of the most negative value does not fit, so the digits are taken from the negative side.
  while (value != 0) {
    const Int128 rest = value % kBase;
    // Division truncates toward zero, so a negative value leaves remainders from -999999999 to 0,
    // each of which can be negated. -1000000005 gives the limbs 5 and 1.
    out.limbs_.push_back(static_cast<std::uint32_t>(rest < 0 ? -rest : rest));
    value /= kBase;
  }
  out.normalize();
  return out;
}

std::optional<BigInteger> BigInteger::tryParse(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Refuses both an empty text and a lone "-", whose sign has been removed by now.
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  BigInteger out;
  std::size_t end = text.size();
  while (end > 0) {
    // Groups of nine are cut from the end, so only the last limb pushed can be short: "1234567890"
    // gives 234567890, then 1.
    const std::size_t start = end >= 9 ? end - 9 : 0;
    std::uint32_t limb = 0;
    for (std::size_t i = start; i < end; ++i) limb = limb * 10 + static_cast<std::uint32_t>(text[i] - '0');
    out.limbs_.push_back(limb);
    end = start;
  }
  out.negative_ = negative;
  // Drops the zero limbs that leading zeros produce and clears the sign of "-0".
  out.normalize();
  return out;
}

BigInteger BigInteger::parse(std::string_view text) {
  std::optional<BigInteger> value = tryParse(text);
  // At most 48 characters are quoted, so a huge input does not make a huge message.
  if (!value) throw FormatError("not an integer: \"" + std::string(text.substr(0, 48)) + "\"");
  return std::move(*value);
}

// Gives each value a single representation, which the defaulted == and the size test in
// compareMagnitude rely on. Call it after both limbs and sign are set, since it may clear the
// sign.
void BigInteger::normalize() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  if (limbs_.empty()) negative_ = false;
}

BigInteger BigInteger::abs() const {
  BigInteger out = *this;
  out.negative_ = false;
  return out;
}

BigInteger BigInteger::operator-() const {
  BigInteger out = *this;
  // Zero keeps its flag clear; otherwise -0 and 0 would compare as different.
  if (!out.isZero()) out.negative_ = !negative_;
  return out;
}

int BigInteger::compareMagnitude(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  // More limbs means a larger magnitude only because the top limb is never zero.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

std::vector<std::uint32_t> BigInteger::addMagnitude(const std::vector<std::uint32_t>& a,
                                                    const std::vector<std::uint32_t>& b) {
  std::vector<std::uint32_t> out;
  out.reserve(std::max(a.size(), b.size()) + 1);
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::uint64_t sum = carry;
    if (i < a.size()) sum += a[i];
    if (i < b.size()) sum += b[i];
    out.push_back(static_cast<std::uint32_t>(sum % kBase));
    // Two limbs and a carry add up to at most 1999999999, so the carry is 0 or 1.
    carry = static_cast<std::uint32_t>(sum / kBase);
  }
  if (carry != 0) out.push_back(carry);
  return out;
}

// A borrow left after the top limb is dropped, hence the need for |a| >= |b|. The result may have
// zero limbs on top, which the caller normalizes: 1000000000 - 1 gives the limbs 999999999 and 0.
std::vector<std::uint32_t> BigInteger::subtractMagnitude(const std::vector<std::uint32_t>& a,
                                                         const std::vector<std::uint32_t>& b) {
  std::vector<std::uint32_t> out;
  out.reserve(a.size());
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t digit = static_cast<std::int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
    borrow = digit < 0 ? 1 : 0;
    if (digit < 0) digit += kBase;
    out.push_back(static_cast<std::uint32_t>(digit));
  }
  return out;
}

// Equal signs add the magnitudes. Otherwise the smaller magnitude is taken from the larger, whose
// sign wins: -5 + 12 computes 12 - 5 and stays positive.
BigInteger operator+(const BigInteger& a, const BigInteger& b) {
  BigInteger out;
  if (a.negative_ == b.negative_) {
    out.limbs_ = BigInteger::addMagnitude(a.limbs_, b.limbs_);
    out.negative_ = a.negative_;
  } else if (BigInteger::compareMagnitude(a.limbs_, b.limbs_) >= 0) {
    out.limbs_ = BigInteger::subtractMagnitude(a.limbs_, b.limbs_);
    out.negative_ = a.negative_;
  } else {
    out.limbs_ = BigInteger::subtractMagnitude(b.limbs_, a.limbs_);
    out.negative_ = b.negative_;
  }
  // Opposite values such as -5 and 5 leave a zero limb and a's sign; both are cleared here.
  out.normalize();
  return out;
}

BigInteger operator-(const BigInteger& a, const BigInteger& b) {
  return a + (-b);
}

std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
  if (a.negative_ != b.negative_)
    return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  const int magnitude = BigInteger::compareMagnitude(a.limbs_, b.limbs_);
  // Among negative values the larger magnitude is the smaller number: -30 sorts before -3.
  const int signedOrder = a.negative_ ? -magnitude : magnitude;
  if (signedOrder < 0) return std::strong_ordering::less;
  if (signedOrder > 0) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

std::optional<std::int64_t> BigInteger::toInt64() const {
  static const BigInteger kMin = fromInt128(std::numeric_limits<std::int64_t>::min());
  static const BigInteger kMax = fromInt128(std::numeric_limits<std::int64_t>::max());
  // The range check comes first so that the loop below sees at most three limbs and cannot
  // overflow Int128.
  if (*this < kMin || *this > kMax) return std::nullopt;
  Int128 value = 0;
  for (std::size_t i = limbs_.size(); i-- > 0;) value = value * kBase + limbs_[i];
  // Negated while still 128 bits wide, because the magnitude of the lowest int64, 2^63, does not
  // fit in an int64.
  return static_cast<std::int64_t>(negative_ ? -value : value);
}

std::string BigInteger::toString() const {
  if (limbs_.empty()) return "0";
  std::string out = negative_ ? "-" : "";
  out += std::to_string(limbs_.back());
  for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(limbs_[i]);
    // Limbs below the top one need their leading zeros: the limbs 5 and 1 print as "1000000005",
    // not "15".
    out.append(9 - limb.size(), '0');
    out += limb;
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const BigInteger& value) {
  return out << value.toString();
}

}  // namespace kit
