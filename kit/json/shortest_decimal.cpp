// The shortest round-trip digits of a double, and their layouts.
#include "kit/json/shortest_decimal.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

#include "kit/json/json_nodes.h"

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

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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

// The eight digits of x below 10^8 as the bytes of one word, the first in the lowest byte, each 0..9: the
// halves, the pairs and the digits are split in all lanes at once, so no digit is stored on its own.
inline std::uint64_t eightDigits(std::uint32_t x) {
  const std::uint64_t halves = x / 10000 | static_cast<std::uint64_t>(x % 10000) << 32;
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Fu;  // n / 100 below 10^4
  const std::uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;  // n / 10 below 100
  return tens | (pairs - tens * 10) << 8;
}

constexpr std::uint64_t kZeroBytes = 0x3030303030303030u;

// Digits as text in three words, digit i in byte i, '0' after the last one.
struct DigitWords {
  std::uint64_t w[3];
  int count;  // digits without trailing zeros
};

// The bytes of a 192-bit string from byte `from` on (below 24), zeros shifted in.
inline void shiftBytes(const std::uint64_t (&in)[3], int from, std::uint64_t (&out)[3]) {
  const int word = from >> 3;
  const int bits = (from & 7) * 8;
  for (int i = 0; i < 3; ++i) {
    const std::uint64_t low = i + word < 3 ? in[i + word] : 0;
    const std::uint64_t high = i + word + 1 < 3 ? in[i + word + 1] : 0;
    out[i] = bits == 0 ? low : (low >> bits) | (high << (64 - bits));
  }
}

// Where the last nonzero byte of the three words ends.
inline int usedBytes(const std::uint64_t (&w)[3]) {
  if (w[2] != 0) return 24 - __builtin_clzll(w[2]) / 8;
  if (w[1] != 0) return 16 - __builtin_clzll(w[1]) / 8;
  return 8 - __builtin_clzll(w[0]) / 8;
}

// The digit count of f (nonzero, below 10^19).
[[gnu::always_inline]] inline int digitCount(std::uint64_t f) {
  // From the bit length (log10(2) is about 1233 / 4096), one too few at most.
  const int count = ((64 - __builtin_clzll(f)) * 1233) >> 12;
  return count + (f >= kPowersOfTen[count] ? 1 : 0);
}

// The digits of f (nonzero, below 10^19) without trailing zeros, and how many digits f has.
[[gnu::always_inline]] inline DigitWords digitWords(std::uint64_t f, int& allDigits) {
  const int count = digitCount(f);
  allDigits = count;
  DigitWords out{};
  if (count <= 16) {
    // Moved up to 16 digits, so the first digit lands in byte 0.
    const std::uint64_t g = f * kPowersOfTen[16 - count];
    out.w[0] = eightDigits(static_cast<std::uint32_t>(g / 100000000));
    out.w[1] = eightDigits(static_cast<std::uint32_t>(g % 100000000));
  } else {
    const int top = count - 16;  // 1 to 3 leading digits
    const std::uint64_t g = f % kPowersOfTen[16];
    const std::uint64_t lead =
        eightDigits(static_cast<std::uint32_t>(f / kPowersOfTen[16])) >> (64 - 8 * top);
    const std::uint64_t high = eightDigits(static_cast<std::uint32_t>(g / 100000000));
    const std::uint64_t low = eightDigits(static_cast<std::uint32_t>(g % 100000000));
    out.w[0] = lead | high << (8 * top);
    out.w[1] = high >> (64 - 8 * top) | low << (8 * top);
    out.w[2] = low >> (64 - 8 * top);
  }
  out.count = usedBytes(out.w);
  for (std::uint64_t& word : out.w) word |= kZeroBytes;
  return out;
}

// f * 10^e (f nonzero, below 10^19, at most 17 digits once its trailing zeros go) as digits without
// trailing zeros and the point's place.
void setDigits(ShortestDecimal& out, std::uint64_t f, int e) {
  int all = 0;
  const DigitWords words = digitWords(f, all);
  out.point = all + e;
  std::memcpy(out.digits, words.w, 16);
  out.digits[16] = static_cast<char>(words.w[2]);
  out.count = words.count;
}

// Lays out the digits as appendDecimal says, the point standing after n of them, at `at` (which has
// kDecimalRoom bytes of room); returns the text's end.
[[gnu::always_inline]] inline char* layOut(char* at, bool negative, const DigitWords& digits, int n,
                                           const DecimalLayout& layout) {
  // Every piece is stored whole (24 bytes of digits, 8 of zeros) and the pointer moves by what counts;
  // the longest text is "-0." with 5 zeros, 17 digits and 24 bytes of slack.
  char* p = at;
  *p = '-';
  p += negative ? 1 : 0;
  const int k = digits.count;
  // Word by word: a wider copy would read the words back across their stores (a forwarding stall).
  auto store = [&p](const std::uint64_t(&w)[3], int at) {
    std::memcpy(p + at, &w[0], 8);
    std::memcpy(p + at + 8, &w[1], 8);
    std::memcpy(p + at + 16, &w[2], 8);
  };
  if (k <= n && n <= layout.largestPlainPoint) {
    // The words hold '0' after the digits, up to 24 places: enough for any plain whole number.
    store(digits.w, 0);
    p += n;
    std::memcpy(p, layout.wholeSuffix.data(), layout.wholeSuffix.size());
    p += layout.wholeSuffix.size();
  } else if (0 < n && n <= layout.largestPlainPoint) {
    std::uint64_t tail[3];
    shiftBytes(digits.w, n, tail);
    store(digits.w, 0);
    p[n] = '.';
    store(tail, n + 1);
    p += k + 1;
  } else if (layout.smallestPlainPoint < n && n <= 0) {
    std::memcpy(p, "0.000000", 8);
    store(digits.w, 2 - n);
    p += 2 - n + k;
  } else {
    store(digits.w, 0);
    if (k > 1) {
      std::uint64_t tail[3];
      shiftBytes(digits.w, 1, tail);
      p[1] = '.';
      store(tail, 2);
      p += k + 1;
    } else {
      p += 1;
    }
    const int e = n - 1;
    *p++ = 'e';
    *p++ = e < 0 ? '-' : '+';
    const int magnitude = e < 0 ? -e : e;
    const int width = magnitude >= 100 ? 3 : magnitude >= 10 ? 2 : 1;
    for (int written = width; written < layout.minimumExponentDigits; ++written) *p++ = '0';
    if (width == 3) *p++ = static_cast<char>('0' + magnitude / 100);
    if (width >= 2) *p++ = kDigitPairs[(magnitude % 100) * 2];
    *p++ = static_cast<char>('0' + magnitude % 10);
  }
  return p;
}

// The shortest digits of a normal or zero value as f * 10^k (f without trailing zeros only by chance); false
// for a subnormal, whose wide interval the fixed-point method does not cover.
struct Scaled {
  std::uint64_t f;  // 0 for a zero
  int k;
  bool negative;
};

[[gnu::always_inline]] inline bool shortestScaled(double value, Scaled& out) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & kFractionMask;
  out.negative = (bits >> 63) != 0;
  if (biased == 0) {
    out.f = 0;
    out.k = 0;
    return fraction == 0;
  }
  const std::uint64_t c = fraction | (std::uint64_t{1} << 52);
  const int q = biased - 1075;  // value = c * 2^q
  // A whole number below 2^53 is its own digits.
  if (q <= 0 && q > -53 && (c & ((std::uint64_t{1} << -q) - 1)) == 0) {
    out.f = c >> -q;
    out.k = 0;
    return true;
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
  out.k = k;
  const int h = q + floorLog2Pow10(-k) + 2;
  const Power& g = kPowers[k - kFirstK];
  const std::uint64_t vb = roundToOdd(g, cb << h);
  const std::uint64_t vbl = roundToOdd(g, cbl << h);
  const std::uint64_t vbr = roundToOdd(g, cbr << h);
  const std::uint64_t s = vb >> 2;
  // Whether the lower or the upper of two decimals (in units of 10^k) lies in the rounding interval.
  auto lowerIn = [&](std::uint64_t lower) { return vbl + odd <= lower << 2; };
  auto upperIn = [&](std::uint64_t upper) { return (upper << 2) + odd <= vbr; };
  if (s >= 100) {
    // One digit less: s' = floor(s / 10), and the decimals 10 s' and 10 s' + 10 around v; taken when
    // only one of them is inside.
    const std::uint64_t sp10 = 10 * high64(s, std::uint64_t{115292150460684698} << 4);
    const bool lower = lowerIn(sp10);
    if (lower != upperIn(sp10 + 10)) {
      out.f = lower ? sp10 : sp10 + 10;
      return true;
    }
  }
  const std::uint64_t t = s + 1;
  const bool lower = lowerIn(s);
  if (lower != upperIn(t)) {
    out.f = lower ? s : t;
    return true;
  }
  // Both in the interval: the nearer, the even one on a tie.
  const auto cmp = static_cast<std::int64_t>(vb - ((s + t) << 1));
  out.f = cmp < 0 || (cmp == 0 && (s & 1) == 0) ? s : t;
  return true;
}

constexpr std::uint64_t kPowersOfFive[] = {1,
                                           5,
                                           25,
                                           125,
                                           625,
                                           3125,
                                           15625,
                                           78125,
                                           390625,
                                           1953125,
                                           9765625,
                                           48828125,
                                           244140625,
                                           1220703125,
                                           6103515625,
                                           30517578125,
                                           152587890625,
                                           762939453125,
                                           3814697265625,
                                           19073486328125,
                                           95367431640625,
                                           476837158203125,
                                           2384185791015625,
                                           11920928955078125,
                                           59604644775390625,
                                           298023223876953125,
                                           1490116119384765625,
                                           7450580596923828125u};

// The shortest digits of a normal value tried on the grid of 10^-scale (0 <= scale <= 27), exactly, with one
// product: the grid point nearest the value, when it lies in the value's rounding interval and no point of
// the ten times coarser grid does. Then no decimal of fewer digits reads as the value and of those of as many
// the nearest is the one chosen. False where that does not settle it (a tie, a power of two, another grid).
[[gnu::always_inline]] inline bool shortestOnGrid(double value, int scale, std::uint64_t& out) {
  if (scale < 0 || scale > 27) return false;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & kFractionMask;
  // A power of two has a narrower interval below; subnormals and the non-finite are not for this road.
  if (fraction == 0 || biased == 0 || biased == 0x7FF) return false;
  const std::uint64_t c = fraction | (std::uint64_t{1} << 52);
  // |value| * 10^scale = c * 5^scale / 2^shift.
  const int shift = 1075 - biased - scale;
  if (shift < 1 || shift > 126) return false;
  using U128 = unsigned __int128;
  // In units of 2^-(shift + 1) of the grid: the value x and its interval [x - w, x + w], whose bounds read
  // as the value when c is even.
  const std::uint64_t w = kPowersOfFive[scale];
  const U128 x = static_cast<U128>(c) * w << 1;
  const std::uint64_t open = c & 1;
  const U128 low = x - w + open;
  const U128 high = x + w - open;
  const int unit = shift + 1;
  const U128 half = U128{1} << shift;
  if ((x & ((half << 1) - 1)) == half) return false;  // halfway between two grid points
  const U128 nearest = (x + half) >> unit;
  if ((nearest >> 62) != 0) return false;
  const U128 nearestAt = nearest << unit;
  if (nearestAt < low || nearestAt > high) return false;
  const auto top = static_cast<std::uint64_t>(high >> unit);  // the last grid point in the interval
  if (static_cast<U128>(top - top % 10) << unit >= low) return false;
  out = static_cast<std::uint64_t>(nearest);
  return true;
}

// The n digits (1 to 16) of x as text at p; 16 bytes are written.
[[gnu::always_inline]] inline void storeDigits(char* p, std::uint64_t x, int n) {
  if (n <= 8) {
    const std::uint64_t w = eightDigits(static_cast<std::uint32_t>(x * kPowersOfTen[8 - n])) | kZeroBytes;
    std::memcpy(p, &w, 8);
  } else {
    const std::uint64_t g = x * kPowersOfTen[16 - n];
    const std::uint64_t high = eightDigits(static_cast<std::uint32_t>(g / 100000000)) | kZeroBytes;
    const std::uint64_t low = eightDigits(static_cast<std::uint32_t>(g % 100000000)) | kZeroBytes;
    std::memcpy(p, &high, 8);
    std::memcpy(p + 8, &low, 8);
  }
}

// The plain text of f * 10^-fraction, f of at most 17 digits, no trailing zero, `point` of them before
// the point (both parts 1 to 16 digits): each part written on its own, so no digit moves for the point.
[[gnu::always_inline]] inline char* layOutFraction(char* p, bool negative, std::uint64_t f, int point,
                                                   int fraction) {
  *p = '-';
  p += negative ? 1 : 0;
  const std::uint64_t whole = f / kPowersOfTen[fraction];
  storeDigits(p, whole, point);
  p += point;
  *p++ = '.';
  storeDigits(p, f - whole * kPowersOfTen[fraction], fraction);
  return p + fraction;
}

// The digit words of a decimal's digits, '0' after them.
DigitWords wordsOf(const ShortestDecimal& decimal) {
  DigitWords out{};
  char text[24];
  std::memset(text, '0', sizeof text);
  std::memcpy(text, decimal.digits, static_cast<std::size_t>(decimal.count));
  std::memcpy(out.w, text, sizeof text);
  out.count = decimal.count;
  return out;
}

}  // namespace

ShortestDecimal shortestDecimal(double value) {
  Scaled scaled;
  if (!shortestScaled(value, scaled)) return shortestDecimalByToChars(value);  // a wide interval
  ShortestDecimal out;
  out.negative = scaled.negative;
  if (scaled.f == 0) {
    out.digits[0] = '0';
    out.count = 1;
    out.point = 1;
    return out;
  }
  setDigits(out, scaled.f, scaled.k);
  return out;
}

char* writeShortestDecimal(char* at, double value, const DecimalLayout& layout) {
  Scaled scaled;
  if (!shortestScaled(value, scaled) || scaled.f == 0) {
    const ShortestDecimal decimal = shortestDecimal(value);
    return layOut(at, decimal.negative, wordsOf(decimal), decimal.point, layout);
  }
  int all = 0;
  const DigitWords words = digitWords(scaled.f, all);
  return layOut(at, scaled.negative, words, all + scaled.k, layout);
}

char* writeShortestDecimal(char* at, const Json& number, const DecimalLayout& layout) {
  const double value = number.asDouble();
  int count = 0;
  int point = 0;
  if (!JsonAccess::keptDigits(number, count, point)) return writeShortestDecimal(at, value, layout);
  const int scale = count - point;
  if (count > 15) {
    // A longer literal only names the grid where the shortest digits are looked for first.
    std::uint64_t f = 0;
    if (shortestOnGrid(value, scale, f)) {
      const int all = digitCount(f);
      const int digitsPoint = all - scale;
      if (scale > 0 && digitsPoint > 0 && all <= 17 && digitsPoint <= layout.largestPlainPoint)
        return layOutFraction(at, value < 0, f, digitsPoint, scale);
      int ignored = 0;
      return layOut(at, value < 0, digitWords(f, ignored), digitsPoint, layout);
    }
  } else if (scale >= -22 && scale <= 22) {
    // The digits are |value| * 10^scale rounded: the value is within half a unit in its last place of
    // them (below 2^50), and one more rounding of the exact power of ten keeps the product within a quarter.
    const double magnitude = value < 0 ? -value : value;
    const double scaled =
        scale >= 0 ? magnitude * kExactPowersOfTen[scale] : magnitude / kExactPowersOfTen[-scale];
    const auto f = static_cast<std::uint64_t>(scaled + 0.5);
    int all = 0;
    if (f == 0) return writeShortestDecimal(at, value, layout);
    if (scale > 0 && point > 0 && point <= layout.largestPlainPoint && f % 10 != 0 && digitCount(f) == count)
      return layOutFraction(at, value < 0, f, point, scale);
    const DigitWords words = digitWords(f, all);
    if (all == count && words.count == count) return layOut(at, value < 0, words, point, layout);
  }
  return writeShortestDecimal(at, value, layout);
}

void appendShortestDecimal(std::string& out, double value, const DecimalLayout& layout) {
  char buffer[kDecimalRoom];
  out.append(buffer, static_cast<std::size_t>(writeShortestDecimal(buffer, value, layout) - buffer));
}

void appendDecimal(std::string& out, const ShortestDecimal& decimal, const DecimalLayout& layout) {
  char buffer[kDecimalRoom];
  char* end = layOut(buffer, decimal.negative, wordsOf(decimal), decimal.point, layout);
  out.append(buffer, static_cast<std::size_t>(end - buffer));
}

}  // namespace kit::json
