// Tests of decimal and percent formatting.
#include "kit/intl/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/money/decimal.h"

namespace {

using namespace kit::intl;

// The expected strings spell out U+00A0 as its UTF-8 bytes, because a plain space looks the same
// in an editor but would not compare equal.
const std::string kNumberNbsp = "\xC2\xA0";

// The columns go through different overloads: four digits as a double, five as text and the
// million as an integer. Grouping must come out alike whichever way the number enters.
TEST(NumberFormat, GroupsByEachLanguagesRules) {
  struct Case {
    const char* language;
    std::string fourDigits;
    std::string fiveDigits;
    std::string million;
  };
  const std::vector<Case> cases = {
      {"pl", "1234,5", "12" + kNumberNbsp + "345,5", "-1" + kNumberNbsp + "234" + kNumberNbsp + "567"},
      {"en", "1,234.5", "12,345.5", "-1,234,567"},
      {"de", "1.234,5", "12.345,5", "-1.234.567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(formatDecimal(1234.5, c.language), c.fourDigits);
    EXPECT_EQ(formatDecimal(std::string_view("12345.5"), c.language), c.fiveDigits);
    EXPECT_EQ(formatInteger(-1234567, c.language), c.million);
  }
  // Turning grouping off leaves the decimal sign alone, so Polish still shows a comma.
  EXPECT_EQ(formatDecimal(12345.5, "pl", {.grouping = false}), "12345,5");
  EXPECT_EQ(formatInteger(-1234567, "en", false), "-1234567");
}

TEST(NumberFormat, FormatsExactDecimalsPerLanguage) {
  struct Case {
    const char* language;
    std::string balance;
    std::string negative;
    std::string large;
  };
  const std::vector<Case> cases = {
      {"pl", "1234,5", "-0,125",
       "12" + kNumberNbsp + "345" + kNumberNbsp + "678" + kNumberNbsp + "901" + kNumberNbsp + "234" +
           kNumberNbsp + "567,891"},
      {"en", "1,234.5", "-0.125", "12,345,678,901,234,567.891"},
      {"de", "1.234,5", "-0,125", "12.345.678.901.234.567,891"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The default minimum of 0 fraction digits drops the trailing zero of 1234.50.
    EXPECT_EQ(formatDecimal(kit::Decimal::parse("1234.50"), c.language), c.balance);
    EXPECT_EQ(formatDecimal(kit::Decimal::parse("-0.125"), c.language), c.negative);
    // Eighteen digits no double holds, shown as they are.
    EXPECT_EQ(formatDecimal(kit::Decimal::parse("12345678901234567.891"), c.language), c.large);
  }
  // The default maximum is three digits, which makes 2.0005 an exact tie. It goes to 2.001, where
  // half-even would fall back to 2.
  EXPECT_EQ(formatDecimal(kit::Decimal::parse("2.0005"), "en"), "2.001");
}

TEST(NumberFormat, KeepsEveryFractionDigitAndGroupsFromFourDigitsWhenAsked) {
  struct Case {
    const char* language;
    const char* value;
    std::string shown;
  };
  // The long fraction has 23 digits, beyond both the default maximum of 3 and the limit of 15 that
  // formatDecimal enforces. The row with 999 shows that the flag adds nothing below four digits.
  const std::vector<Case> cases = {
      {"pl", "1500.5", "1" + kNumberNbsp + "500,5"},
      {"en", "1500.5", "1,500.5"},
      {"de", "1500.5", "1.500,5"},
      {"pl", "1200", "1" + kNumberNbsp + "200"},
      {"en", "0.12345678901234567890123", "0.12345678901234567890123"},
      {"pl", "999", "999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.value);
    EXPECT_EQ(formatDecimalAllDigits(kit::Decimal::parse(c.value), c.language, {.groupFromFourDigits = true}),
              c.shown);
  }
  // Without the flag the locale's own minimum holds.
  EXPECT_EQ(formatDecimalAllDigits(kit::Decimal::parse("1500.5"), "pl"), "1500,5");
  // The value has one fraction digit and the minimum asks for two, so the maximum must rise with
  // the minimum for this call to be accepted.
  EXPECT_EQ(formatDecimalAllDigits(kit::Decimal::parse("2.5"), "en", {.minFractionDigits = 2}), "2.50");
}

TEST(NumberFormat, KeepsFractionDigitsBetweenMinAndMax) {
  EXPECT_EQ(formatDecimal(2.0, "en", {.minFractionDigits = 2, .maxFractionDigits = 2}), "2.00");
  // 2.125 is exact in binary and so a true tie. It rounds to 2,13, where half-even would give
  // 2,12.
  EXPECT_EQ(formatDecimal(2.125, "de", {.minFractionDigits = 0, .maxFractionDigits = 2}), "2,13");
  EXPECT_EQ(formatDecimal(2.5, "en", {.maxFractionDigits = 0}), "3");
  EXPECT_EQ(formatDecimal(-2.5, "en", {.maxFractionDigits = 0}), "-3");
  // The sum is slightly above 0.3 as a double, and the default maximum of three digits rounds the
  // excess away.
  EXPECT_EQ(formatDecimal(0.1 + 0.2, "en"), "0.3");
  // Fifteen digits is the largest maximum allowed. The sixteenth digit is a 6, so the last kept
  // digit goes from 5 to 6.
  EXPECT_EQ(formatDecimal(std::string_view("0.123456789012345678"), "en", {.maxFractionDigits = 15}),
            "0.123456789012346");
}

TEST(NumberFormat, FormatsPercent) {
  EXPECT_EQ(formatPercent(0.25, "pl"), "25%");
  EXPECT_EQ(formatPercent(0.25, "de"), "25" + kNumberNbsp + "%");
  EXPECT_EQ(formatPercent(0.255, "en", 1), "25.5%");
  EXPECT_EQ(formatPercent(0.255, "pl", 1), "25,5%");
  // The value is first scaled to -0.5 and then rounded away from zero, which gives -1% and not 0%.
  EXPECT_EQ(formatPercent(-0.005, "en"), "-1%");
}

TEST(NumberFormat, RejectsBadInput) {
  EXPECT_THROW(formatDecimal(std::numeric_limits<double>::quiet_NaN(), "pl"), kit::ArgumentError);
  EXPECT_THROW(formatPercent(std::numeric_limits<double>::infinity(), "pl"), kit::ArgumentError);
  // The first call has the minimum above the maximum, and the next asks for one digit more than
  // the limit of 15. Both throw whatever the value is.
  EXPECT_THROW(formatDecimal(1.0, "pl", {.minFractionDigits = 3, .maxFractionDigits = 2}),
               kit::ArgumentError);
  EXPECT_THROW(formatDecimal(1.0, "pl", {.maxFractionDigits = 16}), kit::ArgumentError);
  EXPECT_THROW(formatDecimal(std::string_view("1,5"), "pl"), kit::ArgumentError);
  // Value and options are fine here, so the exception comes from the language check made while the
  // formatter is built.
  EXPECT_THROW(formatDecimal(1.0, "?"), kit::ArgumentError);
  EXPECT_TRUE(isDecimalText("-0.50"));
  EXPECT_FALSE(isDecimalText("-.5"));
}

}  // namespace
