// The shortest digits and the two writers' layouts of them.
#include "kit/json/shortest_decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kit::json {
namespace {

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
    EXPECT_EQ(std::string(d.digits, static_cast<std::size_t>(d.count)), c.digits);
    EXPECT_EQ(d.point, c.point);
    EXPECT_EQ(d.negative, c.negative);
  }
}

TEST(ShortestDecimal, EachWriterLaysTheDigitsOutInItsOwnForm) {
  struct Case {
    double value;
    const char* json;
    const char* ecmaScript;
  };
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

}  // namespace
}  // namespace kit::json
