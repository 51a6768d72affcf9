/*
 * Holds readJsonReal to parseStrict's result for the same text, bit of sign included, and checks
 * that it gives nullopt for malformed or out-of-range numbers.
 */
#include "kit/json/real_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "kit/json/document.h"

namespace kit::json {
namespace {

TEST(ReadJsonReal, ReadsWhatParseStrictReads) {
  // "123456789012345680000" has 21 digits, so it takes the second, exact reading for counts over
  // 19; "9007199254740993" is 2^53 + 1, a tie between two doubles.
  const char* texts[] = {"-12.5e3",
                         "0.1",
                         "5e-324",
                         "1.7976931348623157e308",
                         "123456789012345680000",
                         "0.30000000000000004",
                         "9007199254740993",
                         "-0.0",
                         "1e-400",
                         "2.2250738585072011e-308",
                         "3.14159265358979323846264338327950288419716939937510582097494459",
                         "0.100000000000000000001",
                         "-0.000000000000000000000000000000123456789012345678901234567890e-5",
                         "1000000000000000000000000000000000000000000000000000000000000.5"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::optional<double> read = readJsonReal(text);
    // Ends the test at the first empty result, since *read below needs a value.
    ASSERT_TRUE(read.has_value());
    const double parsed = parseStrict(std::string("[") + text + "]", "case").elements()[0].asDouble();
    EXPECT_EQ(*read, parsed);
    // -0.0 == 0.0 holds, so the comparison above can't catch a lost minus.
    EXPECT_EQ(std::signbit(*read), std::signbit(parsed));
  }
}

TEST(ReadJsonReal, RefusesWhatIsNoNumberOrBeyondADouble) {
  // "1e400" and "-1e400" are well-formed but too large; the others break JSON's number grammar.
  const char* texts[] = {"", "-", "01", "1.", ".5", "1e", "+1", "1e400", "-1e400", "1.5x", "NaN", "0x10"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(readJsonReal(text).has_value());
  }
}

}  // namespace
}  // namespace kit::json
