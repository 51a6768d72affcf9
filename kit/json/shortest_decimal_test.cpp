// The shortest digits and the two writers' layouts of them.
#include "kit/json/shortest_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace kit::json {
namespace {

// Checks the conversion of doubles to text from three sides: tables of fixed cases, a sweep
// comparing digits with shortestDecimalByToChars, and a sweep comparing whole texts with a plain
// layout written here. Both sweeps draw on doublesOfEveryKind, whose generator has a fixed seed,
// so the same build tests the same values on each run. They try both signs of each value and skip
// what is not finite. Every mismatch is counted, the first ten are reported, and the final count
// must be zero.
std::string laidOut(double value, const DecimalLayout& layout) {
  std::string out;
  appendDecimal(out, shortestDecimal(value), layout);
  return out;
}

TEST(ShortestDecimal, GivesTheFewestDigitsAndThePoint) {
  struct Case {
    const char* name;
    double value;
    std::string digits;
    int point;
    bool negative;
  };
  // The point counts digits from the left, as if the value were 0.digits times ten to the point:
  // 125.0 has point 3, 0.125 has point 0, 0.00125 is 0.125e-2 and has point -2. Zero keeps one
  // digit and point 1.
  const std::vector<Case> cases = {
      {"zero", 0.0, "0", 1, false},
      {"negative zero", -0.0, "0", 1, true},
      {"whole", 125.0, "125", 3, false},
      {"fraction", 0.125, "125", 0, false},
      {"small", 0.00125, "125", -2, false},
      {"large", 1e20, "1", 21, false},
      {"negative", -1250.5, "12505", 4, true},
      {"seventeen digits", 0.1 + 0.2, "30000000000000004", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShortestDecimal d = shortestDecimal(c.value);
    // The text is built from the count, so nothing here relies on a terminating null after the
    // digits.
    EXPECT_EQ(std::string(d.digits, static_cast<std::size_t>(d.count)), c.digits);
    EXPECT_EQ(d.point, c.point);
    // The sign needs its own check because -0.0 compares equal to 0.0 and has the same digits and
    // point.
    EXPECT_EQ(d.negative, c.negative);
  }
}

TEST(ShortestDecimal, EachWriterLaysTheDigitsOutInItsOwnForm) {
  struct Case {
    double value;
    const char* json;
    const char* ecmaScript;
  };
  // The rows sit on both sides of the switch to an exponent. In the JSON layout 123456789012345.0
  // (point 15) stays plain and 1e15 (point 16) does not; 0.0001 (point -3) stays plain and 0.00001
  // (point -4) does not. The ECMAScript layout still writes 0.000001 plainly, and pads no
  // exponent: 1e-7 against 1e-07.
  const std::vector<Case> cases = {
      {1250.0, "1250.0", "1250"},
      {1250.5, "1250.5", "1250.5"},
      {-0.5, "-0.5", "-0.5"},
      {0.0001, "0.0001", "0.0001"},
      {0.00001, "1e-05", "0.00001"},
      {0.000001, "1e-06", "0.000001"},
      {0.0000001, "1e-07", "1e-7"},
      {1e15, "1e+15", "1000000000000000"},
      {123456789012345.0, "123456789012345.0", "123456789012345"},
      {1e21, "1e+21", "1e+21"},
      {1.5e300, "1.5e+300", "1.5e+300"},
      {std::numeric_limits<double>::denorm_min(), "5e-324", "5e-324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(laidOut(c.value, kJsonDecimalLayout), c.json);
    EXPECT_EQ(laidOut(c.value, kEcmaScriptDecimalLayout), c.ecmaScript);
  }
}

// Doubles of every kind: random bit patterns, the coordinates and measures documents hold, powers of two
// (whose interval below is half as wide) and of ten, whole numbers around 2^53, the extremes, and the
// neighbours of each.
std::vector<double> doublesOfEveryKind() {
  // Some entries are the same double: 5e-324 is denorm_min, and 9007199254740993.0 lies halfway
  // between two doubles and rounds to 2^53. Duplicates only repeat a check.
  std::vector<double> values = {std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                9007199254740992.0,
                                9007199254740993.0,
                                4503599627370497.0,
                                0.1,
                                0.2,
                                0.3,
                                1.0 / 3.0,
                                5e-324,
                                1.7976931348623157e308,
                                2.2250738585072014e-308,
                                123456789012345678.0};
  // From the smallest subnormal to the largest finite power of two, so each result is exact.
  for (int e = -1074; e <= 1023; ++e) values.push_back(std::ldexp(1.0, e));
  // The result of pow need not be the double nearest to the power of ten: the sweeps compare two
  // conversions of the same double, whichever it is.
  for (int e = -323; e <= 308; ++e) values.push_back(std::pow(10.0, e));
  // Above 2^53 neighbouring doubles are 2 apart, so odd integers there round to an even neighbour.
  for (std::int64_t i = 9007199254740992 - 2000; i <= 9007199254740992 + 2000; ++i)
    values.push_back(static_cast<double>(i));
  std::mt19937_64 random(20261229);
  for (int i = 0; i < 1000000; ++i) {
    std::uint64_t bits = random();
    double d;
    // Copying the bytes reinterprets the bits without breaking the aliasing rules, as a pointer
    // cast would.
    std::memcpy(&d, &bits, sizeof d);
    // A pattern with all exponent bits set is an infinity or a NaN, about one draw in 2048.
    if (std::isfinite(d)) values.push_back(d);
  }
  std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0);
  for (int i = 0; i < 300000; ++i) values.push_back(coordinate(random));
  std::uniform_int_distribution<std::int64_t> whole(-1000000000, 1000000000);
  // Numbers up to a million either way with at most three decimals, such as 1234567 / 1000.0 =
  // 1234.567.
  for (int i = 0; i < 200000; ++i) values.push_back(static_cast<double>(whole(random)) / 1000.0);
  // The loop runs over a copy because push_back may reallocate the vector it would be iterating,
  // and because the neighbours added here must not get neighbours in turn.
  for (const double v : std::vector<double>(values)) {
    // The upper neighbour of the largest double is infinity, which is why the sweeps test for
    // finite values again.
    values.push_back(std::nextafter(v, std::numeric_limits<double>::infinity()));
    values.push_back(std::nextafter(v, -std::numeric_limits<double>::infinity()));
  }
  return values;
}

// The fixed-point computation against libstdc++'s std::to_chars over doubles of every kind.
TEST(ShortestDecimal, GivesStdToCharsDigitsForEveryKindOfDouble) {
  const std::vector<double> values = doublesOfEveryKind();
  int failures = 0;
  for (const double v : values) {
    for (const double value : {v, -v}) {
      if (!std::isfinite(value)) continue;
      const ShortestDecimal fast = shortestDecimal(value);
      const ShortestDecimal reference = shortestDecimalByToChars(value);
      // The counts are compared before the digits, so memcmp reads no more digits than both
      // results have.
      const bool same = fast.negative == reference.negative && fast.count == reference.count &&
                        fast.point == reference.point &&
                        std::memcmp(fast.digits, reference.digits, static_cast<std::size_t>(fast.count)) == 0;
      if (!same && ++failures <= 10) ADD_FAILURE() << "differs for " << laidOut(value, kJsonDecimalLayout);
    }
  }
  EXPECT_EQ(failures, 0);
}

// The layout written plainly with texts, from std::to_chars's digits: the one-step writer's reference.
std::string plainlyLaidOut(double value, const DecimalLayout& layout) {
  const ShortestDecimal decimal = shortestDecimalByToChars(value);
  const std::string digits(decimal.digits, static_cast<std::size_t>(decimal.count));
  const int k = decimal.count;
  const int n = decimal.point;
  std::string out = decimal.negative ? "-" : "";
  // All digits stand before the point: 1250 has digits 125 and n = 4, so one zero and the layout's
  // suffix follow. The order of the branches matters, since the next one relies on n < k. A whole
  // number above the plain limit fails both and gets an exponent.
  if (k <= n && n <= layout.largestPlainPoint) {
    out += digits + std::string(static_cast<std::size_t>(n - k), '0') + std::string(layout.wholeSuffix);
  } else if (0 < n && n <= layout.largestPlainPoint) {
    // The point falls inside the digits: 12505 with n = 4 gives 1250.5.
    out += digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
  } else if (layout.smallestPlainPoint < n && n <= 0) {
    // The value is below one, and -n zeros follow the point: 125 with n = -2 gives 0.00125.
    out += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  } else {
    // One digit goes before the point here, so the exponent is n - 1: 1.5e300 has n = 301 and gets
    // e+300.
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    // Only the magnitude is padded, and the sign is added afterwards. For 1e-7, n is -6 and the
    // magnitude 1 - n is 7, which a minimum of two digits turns into 07.
    std::string exponent = std::to_string(n - 1 < 0 ? 1 - n : n - 1);
    while (static_cast<int>(exponent.size()) < layout.minimumExponentDigits) exponent = "0" + exponent;
    out += (n - 1 < 0 ? "e-" : "e+") + exponent;
  }
  return out;
}

// The one-step writer and appendDecimal lay out what the plain layout of std::to_chars's digits gives, in
// both layouts (every sixteenth double of every kind, both signs, and the places where layouts change).
TEST(ShortestDecimal, WritesInOneStepWhatThePlainLayoutOfTheDigitsGives) {
  const std::vector<double> all = doublesOfEveryKind();
  // Listed by hand because the stride of sixteen below may step over the values where a layout
  // changes, such as 123456789012345680000.0 (point 21) and 1e21 (point 22).
  std::vector<double> values = {0.0,    1e21,   1e-7,  123456789012345680000.0, 0.000001, 1e15,
                                1e16,   0.0001, 1e-5,  9.999999999999999e22,    1e22,     123456789012345.0,
                                1234.5, 0.5,    1e-10, 1.2345678901234567e-300};
  for (std::size_t i = 0; i < all.size(); i += 16) values.push_back(all[i]);
  int failures = 0;
  for (const double v : values) {
    for (const double value : {v, -v}) {
      if (!std::isfinite(value)) continue;
      for (const DecimalLayout* layout : {&kJsonDecimalLayout, &kEcmaScriptDecimalLayout}) {
        const std::string reference = plainlyLaidOut(value, *layout);
        std::string fast;
        appendShortestDecimal(fast, value, *layout);
        std::string laid;
        appendDecimal(laid, shortestDecimal(value), *layout);
        // Both writers are judged in one condition, so a value counts at most once per sign and
        // layout, and the message shows both texts.
        if ((fast != reference || laid != reference) && ++failures <= 10)
          ADD_FAILURE() << fast << " and " << laid << " where " << reference;
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace kit::json
