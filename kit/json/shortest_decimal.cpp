// The shortest round-trip digits of a double, and their layouts.
#include "kit/json/shortest_decimal.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

namespace kit::json {

ShortestDecimal shortestDecimalByToChars(double value) {
  ShortestDecimal out;
  char buffer[40];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* p = buffer;
  if (*p == '-') {
    out.negative = true;
    ++p;
  }
  for (; p < end && *p != 'e'; ++p) {
    if (*p != '.') out.digits[out.count++] = *p;
  }
  int exponent = 0;
  ++p;  // 'e'
  const bool negativeExponent = *p == '-';
  for (++p; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  out.point = (negativeExponent ? -exponent : exponent) + 1;
  return out;
}

namespace {

// Schubfach (R. Giulietti, "The Schubfach way to render doubles"): the value c * 2^q scaled by 10^-k in
// 128-bit fixed point, with the two bounds of its rounding interval, decides between the one decimal
// of one digit less and the two around it of as many digits.
constexpr int kFirstK = -325;
struct Power {
  std::uint64_t hi;  // g = hi * 2^63 + lo approximates 10^-k * 2^(125 - floor(log2(10^-k))) from above
  std::uint64_t lo;
};
constexpr Power kPowers[] = {
#include "kit/json/shortest_decimal_table.inc"
};

// floor(e * log10(2)), floor(e * log10(2) + log10(3/4)) and floor(e * log2(10)), exact over the
// exponents of doubles.
constexpr int floorLog10Pow2(int e) {
  return static_cast<int>((static_cast<std::int64_t>(e) * 661971961083) >> 41);
}
constexpr int floorLog10ThreeQuartersPow2(int e) {
  return static_cast<int>((static_cast<std::int64_t>(e) * 661971961083 - 274743187321) >> 41);
}
constexpr int floorLog2Pow10(int e) {
  return static_cast<int>((static_cast<std::int64_t>(e) * 913124641741) >> 38);
}

inline std::uint64_t high64(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::uint64_t>((static_cast<unsigned __int128>(a) * b) >> 64);
}

// floor(g * cp / 2^127), its lowest bit set when the division leaves a remainder.
inline std::uint64_t roundToOdd(const Power& g, std::uint64_t cp) {
  const std::uint64_t x1 = high64(g.lo, cp);
  const unsigned __int128 y = static_cast<unsigned __int128>(g.hi) * cp;
  const auto y0 = static_cast<std::uint64_t>(y);
  const auto y1 = static_cast<std::uint64_t>(y >> 64);
  const std::uint64_t z = (y0 >> 1) + x1;
  constexpr std::uint64_t kLow63 = (std::uint64_t{1} << 63) - 1;
  return (y1 + (z >> 63)) | (((z & kLow63) + kLow63) >> 63);
}

// Two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};

// The eight digits of x below 10^8, its two halves worked out side by side.
inline void writeEightDigits(char* p, std::uint32_t x) {
  const std::uint32_t high = x / 10000;
  const std::uint32_t low = x % 10000;
  std::memcpy(p, kDigitPairs + (high / 100) * 2, 2);
  std::memcpy(p + 2, kDigitPairs + (high % 100) * 2, 2);
  std::memcpy(p + 4, kDigitPairs + (low / 100) * 2, 2);
  std::memcpy(p + 6, kDigitPairs + (low % 100) * 2, 2);
}

// f * 10^e (f nonzero, below 10^19) as digits without trailing zeros and the point's place.
void setDigits(ShortestDecimal& out, std::uint64_t f, int e) {
  // The digit count from the bit length (log10(2) is about 1233 / 4096), one too few at most.
  int count = ((64 - __builtin_clzll(f)) * 1233) >> 12;
  count += f >= kPowersOfTen[count] ? 1 : 0;
  // All 20 places written (leading zeros too) in three independent pieces, the digits ending the text.
  char text[40];
  const std::uint64_t upper = f / 100000000;
  writeEightDigits(text + 12, static_cast<std::uint32_t>(f % 100000000));
  writeEightDigits(text + 4, static_cast<std::uint32_t>(upper % 100000000));
  const auto top = static_cast<std::uint32_t>(upper / 100000000);
  std::memcpy(text, kDigitPairs + (top / 100) * 2, 2);
  std::memcpy(text + 2, kDigitPairs + (top % 100) * 2, 2);
  const char* first = text + 20 - count;
  out.point = count + e;
  while (first[count - 1] == '0') --count;
  std::memcpy(out.digits, first, sizeof out.digits);
  out.count = count;
}

}  // namespace

ShortestDecimal shortestDecimal(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & kFractionMask;
  if (biased == 0) {
    if (fraction != 0) return shortestDecimalByToChars(value);  // a wide interval
    ShortestDecimal zero;
    zero.negative = (bits >> 63) != 0;
    zero.digits[0] = '0';
    zero.count = 1;
    zero.point = 1;
    return zero;
  }
  ShortestDecimal out;
  out.negative = (bits >> 63) != 0;
  const std::uint64_t c = fraction | (std::uint64_t{1} << 52);
  const int q = biased - 1075;  // value = c * 2^q
  // A whole number below 2^53 is its own digits.
  if (q <= 0 && q > -53 && (c & ((std::uint64_t{1} << -q) - 1)) == 0) {
    setDigits(out, c >> -q, 0);
    return out;
  }
  const std::uint64_t odd = c & 1;  // an odd c rounds its interval's bounds away
  const std::uint64_t cb = c << 2;
  const std::uint64_t cbr = cb + 2;
  std::uint64_t cbl;
  int k;
  if (fraction != 0 || biased == 1) {
    cbl = cb - 2;
    k = floorLog10Pow2(q);
  } else {
    // At a power of two the interval below is half as wide.
    cbl = cb - 1;
    k = floorLog10ThreeQuartersPow2(q);
  }
  const int h = q + floorLog2Pow10(-k) + 2;
  const Power& g = kPowers[k - kFirstK];
  const std::uint64_t vb = roundToOdd(g, cb << h);
  const std::uint64_t vbl = roundToOdd(g, cbl << h);
  const std::uint64_t vbr = roundToOdd(g, cbr << h);
  const std::uint64_t s = vb >> 2;
  // The one of two decimals (in units of 10^k) that lies in the rounding interval, when only one does.
  auto onlyOneInside = [&](std::uint64_t lower, std::uint64_t upper) -> std::optional<std::uint64_t> {
    const bool lowerIn = vbl + odd <= lower << 2;
    const bool upperIn = (upper << 2) + odd <= vbr;
    if (lowerIn == upperIn) return std::nullopt;
    return lowerIn ? lower : upper;
  };
  if (s >= 100) {
    // One digit less: s' = floor(s / 10), and the decimals 10 s' and 10 s' + 10 around v.
    const std::uint64_t sp10 = 10 * high64(s, std::uint64_t{115292150460684698} << 4);
    if (const auto f = onlyOneInside(sp10, sp10 + 10)) {
      setDigits(out, *f, k);
      return out;
    }
  }
  const std::uint64_t t = s + 1;
  if (const auto f = onlyOneInside(s, t)) {
    setDigits(out, *f, k);
    return out;
  }
  // Both in the interval: the nearer, the even one on a tie.
  const auto cmp = static_cast<std::int64_t>(vb - ((s + t) << 1));
  setDigits(out, cmp < 0 || (cmp == 0 && (s & 1) == 0) ? s : t, k);
  return out;
}

void appendDecimal(std::string& out, const ShortestDecimal& decimal, const DecimalLayout& layout) {
  // Laid out in a local buffer and appended once: the longest text is "-0." with 21 zeros and 17 digits.
  // Digits and zeros are copied in fixed-size pieces (no call), the pointer advancing by what counts.
  constexpr std::size_t kPiece = sizeof decimal.digits;
  char digits[2 * kPiece] = {};
  std::memcpy(digits, decimal.digits, kPiece);
  char buffer[96];
  char* p = buffer;
  if (decimal.negative) *p++ = '-';
  const int k = decimal.count;
  const int n = decimal.point;
  auto copy = [&p, &digits](int from, int count) {
    std::memcpy(p, digits + from, kPiece);
    p += count;
  };
  auto zeros = [&p](int count) {
    std::memset(p, '0', 24);
    p += count;
  };
  if (k <= n && n <= layout.largestPlainPoint) {
    copy(0, k);
    zeros(n - k);
    std::memcpy(p, layout.wholeSuffix.data(), layout.wholeSuffix.size());
    p += layout.wholeSuffix.size();
  } else if (0 < n && n <= layout.largestPlainPoint) {
    copy(0, n);
    *p++ = '.';
    copy(n, k - n);
  } else if (layout.smallestPlainPoint < n && n <= 0) {
    *p++ = '0';
    *p++ = '.';
    zeros(-n);
    copy(0, k);
  } else {
    *p++ = digits[0];
    if (k > 1) {
      *p++ = '.';
      copy(1, k - 1);
    }
    const int e = n - 1;
    *p++ = 'e';
    *p++ = e < 0 ? '-' : '+';
    char exp[8];
    const char* expEnd = std::to_chars(exp, exp + sizeof exp, std::abs(e)).ptr;
    for (auto written = expEnd - exp; written < layout.minimumExponentDigits; ++written) *p++ = '0';
    std::memcpy(p, exp, static_cast<std::size_t>(expEnd - exp));
    p += expEnd - exp;
  }
  out.append(buffer, static_cast<std::size_t>(p - buffer));
}

}  // namespace kit::json
