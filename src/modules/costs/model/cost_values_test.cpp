// The amount, currency and date conversions every cost editor shares, and the id and namespace tests.
#include "src/modules/costs/model/cost_values.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"

namespace talvaris::costs {
namespace {

// Gives the message of a kit::FormatError, or "" when the call returns. Any other exception type
// isn't caught and fails the test, so the checks below also prove the type of the error.
std::string valueFailure(const std::function<void()>& call) {
  try {
    call();
  } catch (const kit::FormatError& error) {
    return error.what();
  }
  return "";
}

// The digit count sets the scale of every minor amount: 12345 is 123.45 in PLN but 12.345 in KWD.
// XYZ stands for a code with no special entry and gets 2.
TEST(CostCurrencyDigits, FollowTheCostsOwnTableNotTheFormatter) {
  struct Row {
    const char* currency;
    int digits;
  };
  // HUF, IDR, PKR and COP are whole-unit codes here (the formatter's data would say 2).
  const Row rows[] = {{"PLN", 2}, {"EUR", 2}, {"XYZ", 2}, {"JPY", 0}, {"HUF", 0}, {"IDR", 0},
                      {"PKR", 0}, {"COP", 0}, {"KRW", 0}, {"ZWD", 0}, {"ADP", 0}, {"BHD", 3},
                      {"KWD", 3}, {"TND", 3}, {"CLF", 4}, {"UYW", 4}, {"USD", 2}, {"CHF", 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.currency);
    EXPECT_EQ(costCurrencyDigits(row.currency), row.digits);
  }
  // Wrong case, wrong length, a digit inside and a leading space: the code is neither trimmed nor
  // put into capitals before the check.
  for (const char* bad : {"pln", "PL", "PLNN", "", "P1N", " PLN"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(valueFailure([&] { (void)costCurrencyDigits(bad); }), "Invalid cost currency");
  }
}

// Runs typed text through costAmount and checks both the minor units and, for refused text, which
// of the four messages wins.
TEST(CostAmount, ReadsTypedAmountsInTheCurrencysMinorUnits) {
  struct Row {
    const char* name;
    const char* text;
    const char* currency;
    std::int64_t minor;  // 0: refused
    const char* refusal;
  };
  // "12,5" in PLN is filled up to two digits and gives 1250; "1.0000" in CLF uses all four and
  // gives 10000. Precision goes by the digits typed and not by the value, so "12.0" is refused for
  // yen although it is whole. 9999999999.99 is exactly 999,999,999,999 minor units, and leading
  // zeros don't count towards the range.
  const Row rows[] = {
      {"a comma", "12,5", "PLN", 1250, ""},
      {"spaces around", " 7 ", "PLN", 700, ""},
      {"a small fraction", "0.05", "PLN", 5, ""},
      {"too precise", "12.505", "PLN", 0, "Invalid cost precision"},
      {"zero", "0", "PLN", 0, "Invalid cost range"},
      {"zero with a fraction", "0.00", "PLN", 0, "Invalid cost range"},
      {"zero with a comma", "0,0", "PLN", 0, "Invalid cost range"},
      {"the maximum", "9999999999.99", "PLN", 999'999'999'999, ""},
      {"leading zeros", "0009999999999.99", "PLN", 999'999'999'999, ""},
      {"one above the maximum", "10000000000", "PLN", 0, "Invalid cost range"},
      {"far above any integer", "99999999999999999999999999", "PLN", 0, "Invalid cost range"},
      {"a minus sign", "-5", "PLN", 0, "Invalid cost amount"},
      {"an exponent", "1e3", "PLN", 0, "Invalid cost amount"},
      {"a space inside", "1 000", "PLN", 0, "Invalid cost amount"},
      {"a trailing point", "12.", "PLN", 0, "Invalid cost amount"},
      {"a leading point", ".5", "PLN", 0, "Invalid cost amount"},
      {"two separators", "1.000,5", "PLN", 0, "Invalid cost amount"},
      {"empty", "  ", "PLN", 0, "Invalid cost amount"},
      {"yen with a fraction", "12.5", "JPY", 0, "Invalid cost precision"},
      {"yen with a zero fraction", "12.0", "JPY", 0, "Invalid cost precision"},
      {"whole yen", "100", "JPY", 100, ""},
      {"dinar thousandths", "1.234", "KWD", 1234, ""},
      {"dinar maximum", "999999999.999", "KWD", 999'999'999'999, ""},
      {"a fund unit", "1.0000", "CLF", 10000, ""},
      {"a lower-case currency", "12", "pln", 0, "Invalid cost currency"},
      {"the currency before the text", "x", "pln", 0, "Invalid cost currency"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Stays 0 when costAmount throws, because the assignment is never reached; that is why refused
    // rows expect 0. No accepted amount can be 0, so the two cases can't be confused.
    std::int64_t minor = 0;
    EXPECT_EQ(valueFailure([&] { minor = *costAmount(row.text, row.currency).minorInt64(); }), row.refusal);
    EXPECT_EQ(minor, row.minor);
  }
}

// Checks the formatter and costAmount as a pair: an editor that fills its field from a stored
// amount must get the same amount back when the text is read again.
TEST(CostAmountText, WritesMinorUnitsAsTheUserTypesThem) {
  struct Row {
    std::int64_t minor;
    const char* currency;
    const char* text;
  };
  // The fraction is written in full, trailing and leading zeros included: 1250 becomes "12.50" and
  // 5 becomes "0.05", while whole-unit currencies get no separator.
  const Row rows[] = {{1250, "PLN", "12.50"},   {5, "PLN", "0.05"},
                      {1000, "JPY", "1000"},    {12345, "KWD", "12.345"},
                      {10000, "CLF", "1.0000"}, {999'999'999'999, "PLN", "9999999999.99"},
                      {7, "HUF", "7"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(kit::intl::formatAmount(kit::Money::ofMinor(row.minor, costCurrency(row.currency)), ""),
              row.text);
    // What it writes reads back as the same amount.
    EXPECT_EQ(
        costAmount(kit::intl::formatAmount(kit::Money::ofMinor(row.minor, costCurrency(row.currency)), ""),
                   row.currency),
        kit::Money::ofMinor(row.minor, costCurrency(row.currency)));
  }
  // Calls costCurrency directly, as the digit test reaches it only through costCurrencyDigits.
  EXPECT_EQ(valueFailure([] { (void)costCurrency("eur"); }), "Invalid cost currency");
}

// Separates the two ways a date can fail, a wrong shape and a right shape that names no day, which
// share one message.
TEST(CostDate, ReadsRealDaysOnlyAndWritesThemPadded) {
  struct Row {
    const char* name;
    kit::Json value;
    bool valid;
  };
  // "2026-1-05" has nine characters and fails on length. The text with a time is too long and is
  // refused, not cut after the day. 20260105 fails because it is no string, whatever its digits
  // say.
  const Row rows[] = {
      {"29 February of a leap year", kit::Json("2024-02-29"), true},
      {"29 February of another year", kit::Json("2023-02-29"), false},
      {"month 13", kit::Json("2026-13-01"), false},
      {"a one-digit month", kit::Json("2026-1-05"), false},
      {"day zero", kit::Json("2026-01-00"), false},
      {"a time after the day", kit::Json("2026-01-05T10:00"), false},
      {"a number", kit::Json(20260105), false},
      {"null", kit::Json(nullptr), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Only the message is compared, so the value that was read is checked separately below.
    EXPECT_EQ(valueFailure([&] { (void)costDate(row.value); }), row.valid ? "" : "Invalid cost date");
  }
  EXPECT_EQ(costDateValue(costDate(kit::Json("2024-02-29"))), "2024-02-29");
  // Year 25 shows the padding to four digits; without it the text would be too short for costDate
  // to read back.
  EXPECT_EQ(costDateValue(kit::Date(25, 3, 7)), "0025-03-07");
}

TEST(CostValues, TestIdsNamespacesAndCategoriesByTheirPatterns) {
  EXPECT_TRUE(isCostUuid("7D1C2B3A-5E4F-4A6B-8C7D-000000000001"));
  // Differs from the accepted id above in its letter case, which is free, and in its version digit
  // 9, which lies outside 1..8.
  EXPECT_FALSE(isCostUuid("7d1c2b3a-5e4f-9a6b-8c7d-000000000001"));
  EXPECT_TRUE(isCostNamespace("projects"));
  // One letter and 79 more characters make exactly 80, the limit; the next line has 81. Dots may
  // follow each other.
  EXPECT_TRUE(isCostNamespace("a" + std::string(79, '.')));
  EXPECT_FALSE(isCostNamespace("a" + std::string(80, 'b')));
  EXPECT_FALSE(isCostNamespace("Projects"));
  EXPECT_FALSE(isCostNamespace("1projects"));
  EXPECT_FALSE(isCostNamespace("pro-jects"));
  EXPECT_EQ(parseCostCategory(kit::Json("labour")), CostCategory::labour);
  // The capital is enough to refuse it, as categories are matched exactly.
  EXPECT_EQ(valueFailure([] { (void)parseCostCategory(kit::Json("Labour")); }), "Invalid cost category");
}

}  // namespace
}  // namespace talvaris::costs
