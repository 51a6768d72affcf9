// BigInteger: text in and out beyond 128 bits, exact sums across signs, ordering, and refused texts.
#include "kit/money/big_integer.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace kit {
namespace {

TEST(BigInteger, ReadsAndWritesDecimalTextOfAnySize) {
  struct Row {
    const char* name;
    const char* text;
    const char* shown;
  };
  // The limb boundary row is the smallest value with two limbs; its lower limb is 0, so the text
  // comes out wrong if the padding in toString() is lost.
  const Row rows[] = {
      {"zero", "0", "0"},
      {"negative zero", "-0", "0"},
      {"leading zeros", "000120", "120"},
      {"a limb boundary", "1000000000", "1000000000"},
      {"2^63", "9223372036854775808", "9223372036854775808"},
      {"past 128 bits", "340282366920938463463374607431768211457", "340282366920938463463374607431768211457"},
      {"negative, past 128 bits", "-999999999999999999999999999999999999999999",
       "-999999999999999999999999999999999999999999"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(BigInteger::parse(row.text).toString(), row.shown);
  }
}

TEST(BigInteger, RefusesTextsThatAreNotPlainIntegers) {
  // One leading '-' is removed before the digits are checked, so "-" fails as empty and "--1"
  // fails on its second sign.
  for (const char* text : {"", "-", "+1", " 1", "1 ", "1.0", "1e3", "1,000", "--1", "0x10"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(BigInteger::tryParse(text));
    // parse() builds on tryParse(), so each text has to be refused by both: one returns nothing,
    // the other throws.
    EXPECT_THROW(BigInteger::parse(text), FormatError);
  }
}

TEST(BigInteger, AddsAndSubtractsExactlyAcrossSignsAndCarries) {
  struct Row {
    const char* name;
    const char* a;
    const char* b;
    const char* sum;
    const char* difference;
  };
  // Since b is negative in the borrow row, it is the sum that borrows there. In the last row the
  // sum leaves only zero limbs under a minus sign, so "0" also checks the normalization.
  const Row rows[] = {
      {"a carry through every limb", "999999999999999999999999999", "1", "1000000000000000000000000000",
       "999999999999999999999999998"},
      {"past int64", "9223372036854775807", "9223372036854775807", "18446744073709551614", "0"},
      {"mixed signs", "-5", "12", "7", "-17"},
      {"a borrow through every limb", "1000000000000000000", "-1", "999999999999999999",
       "1000000000000000001"},
      {"to zero", "-123456789012345678901", "123456789012345678901", "0", "-246913578024691357802"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const BigInteger a = BigInteger::parse(row.a), b = BigInteger::parse(row.b);
    EXPECT_EQ((a + b).toString(), row.sum);
    // Subtraction adds the negated b, so a row that adds magnitudes for the sum subtracts them for
    // the difference, and the reverse.
    EXPECT_EQ((a - b).toString(), row.difference);
  }
}

TEST(BigInteger, OrdersBySignThenMagnitudeAndConvertsWithinInt64) {
  const BigInteger big = BigInteger::parse("18446744073709551616");
  EXPECT_LT(BigInteger(-3), BigInteger(2));
  // Both values have one limb, so this checks that the magnitude order is reversed for negative
  // numbers.
  EXPECT_LT(BigInteger(-30), BigInteger(-3));
  EXPECT_LT(BigInteger(INT64_MAX), big);
  // Both sides have three limbs, so the top ones, 18 and 9, decide before the sign reverses the
  // order.
  EXPECT_LT(-big, BigInteger(INT64_MIN));
  // "00" is read as one zero limb, which must be dropped to equal a zero without limbs.
  EXPECT_EQ(BigInteger::parse("00"), BigInteger(0));
  EXPECT_EQ(BigInteger(INT64_MIN).toString(), "-9223372036854775808");
  // The lowest int64 has a magnitude one above INT64_MAX, so it shows that nothing is negated in
  // 64 bits on the way in or out.
  EXPECT_EQ(BigInteger(INT64_MIN).toInt64(), INT64_MIN);
  EXPECT_EQ(BigInteger(INT64_MAX).toInt64(), INT64_MAX);
  EXPECT_FALSE(big.toInt64());
  // One below the lowest int64, to test the lower bound as the line before tests the upper one.
  EXPECT_FALSE((BigInteger(INT64_MIN) - BigInteger(1)).toInt64());
  EXPECT_EQ(BigInteger::fromInt128(Int128(1) << 100).toString(), "1267650600228229401496703205376");
}

}  // namespace
}  // namespace kit
