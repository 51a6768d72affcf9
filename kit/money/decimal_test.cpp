/*
 * Checks kit::Decimal through tables of cases: text in and out, arithmetic, rounding, comparison
 * and conversion. Operands mostly come from dec(), and results are mostly compared as Decimal
 * values, so an expected number may be written at any scale. Where the digits themselves matter,
 * toString(), scale() or fixedText() is compared instead. The tests share no state and can run in
 * any order, and the loops name their current row with SCOPED_TRACE so that a failure points at
 * it.
 */
#include "kit/money/decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/core/errors.h"

namespace {

using kit::Decimal;
using kit::RoundingMode;

// Uses the strict parser, so a mistyped number such as "12,5" throws kit::FormatError and fails
// the test instead of turning into some other value.
Decimal dec(const char* text) {
  return Decimal::parse(text);
}

TEST(Decimal, ParsesPlainTextExactly) {
  struct Case {
    const char* name;
    const char* text;
    const char* shortest;
    // Fraction digits left once trailing zeros are gone: "007.070" becomes 7.07 with scale 2.
    int scale;
  };
  const Case cases[] = {
      {"whole", "1250", "1250", 0},
      {"trailing fraction zeros dropped", "12.50", "12.5", 1},
      {"leading zeros", "007.070", "7.07", 2},
      {"negative", "-0.05", "-0.05", 2},
      {"negative zero is zero", "-0.000", "0", 0},
      {"one tenth stays one tenth", "0.1", "0.1", 1},
      {"38 digits", "12345678901234567890123456789012345678", "12345678901234567890123456789012345678", 0},
      {"38 fraction digits", "0.00000000000000000000000000000000000001",
       "0.00000000000000000000000000000000000001", 38},
      {"zeros beyond the limit do not count", "1.5000000000000000000000000000000000000000000", "1.5", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Decimal value = dec(c.text);
    // Text and scale are checked rather than the value, because equality holds between 12.50 and
    // 12.5 and so could not show that the zero was dropped.
    EXPECT_EQ(value.toString(), c.shortest);
    EXPECT_EQ(value.scale(), c.scale);
  }
}

TEST(Decimal, RefusesTextThatIsNotPlainDecimal) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"sign alone", "-"},
      {"plus", "+5"},
      {"blank", " 5"},
      {"comma", "12,5"},
      {"trailing point", "12."},
      {"leading point", ".5"},
      {"exponent", "1e3"},
      {"grouping", "1 000"},
      {"two points", "1.2.3"},
      {"letters", "12a"},
      {"infinity", "inf"},
      {"39 digits", "123456789012345678901234567890123456789"},
      {"39 fraction digits", "0.000000000000000000000000000000000000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(dec(c.text), kit::FormatError);
    // The throwing and the optional parser have to refuse the same texts.
    EXPECT_EQ(Decimal::tryParse(c.text), std::nullopt);
  }
}

// parseTyped takes forms that parse refuses above, such as "12,5", ".5" and "1e3", yet a plus sign
// and grouping stay refused in both.
TEST(Decimal, ReadsTypedNumbers) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::string> value;
  };
  // Limits apply to the number and not to its exponent: 0e99999999 is simply zero, while 1e38
  // would need 39 digits and 1e-39 would need 39 fraction digits.
  const Case cases[] = {
      {"comma", "12,5", "12.5"},
      {"blanks around, unicode too", "\u00A0 7 \t", "7"},
      {"point without whole digits", ".5", "0.5"},
      {"point without fraction digits", "7.", "7"},
      {"negative", "-3", "-3"},
      {"exponent", "1e3", "1000"},
      {"negative exponent", "125E-2", "1.25"},
      {"huge zero", "0e99999999", "0"},
      {"blank", "  ", std::nullopt},
      {"grouping", "1 000", std::nullopt},
      {"two separators", "1,000.5", std::nullopt},
      {"plus", "+5", std::nullopt},
      {"point alone", ".", std::nullopt},
      {"letters", "abc", std::nullopt},
      {"beyond 38 digits", "1e38", std::nullopt},
      {"too many fraction digits", "1e-39", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Decimal> value = Decimal::parseTyped(c.text);
    // ASSERT ends the test on a mismatch, so *c.value below is read only when the row holds a
    // value.
    ASSERT_EQ(value.has_value(), c.value.has_value());
    if (value) {
      EXPECT_EQ(value->toString(), *c.value);
    }
  }
}

TEST(Decimal, ParsesTypedTextUnderADigitBound) {
  struct Case {
    const char* name;
    const char* text;
    std::optional<std::string> amount;
  };
  // The bound counts digits that matter, not digits typed: 1234567890123.4500 has 17 but passes as
  // 15 once its zeros go, whereas 12345678901234.56 keeps all 16 and is refused.
  const Case cases[] = {
      {"decimal comma", " 12,5 ", "12.5"},
      {"decimal point", "12.50", "12.5"},
      {"zero", "0", "0"},
      {"negative, for the field's own rule to refuse", "-1", "-1"},
      {"negative with a comma", "-0,01", "-0.01"},
      {"fifteen digits", "1234567890123.45", "1234567890123.45"},
      {"fifteen digits and trailing zeros", "1234567890123.4500", "1234567890123.45"},
      {"sixteen digits a JSON number would change", "12345678901234.56", std::nullopt},
      {"letters", "12z\xC5\x82", std::nullopt},
      {"empty", "", std::nullopt},
      {"grouping", "1 234", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Decimal> amount = Decimal::parseTyped(c.text, Decimal::kJsonNumberDigits);
    ASSERT_EQ(amount.has_value(), c.amount.has_value());
    if (amount) {
      EXPECT_EQ(amount->toString(), *c.amount);
    }
  }
  // The bound is inclusive: four digits pass under 4, five do not.
  EXPECT_EQ(Decimal::parseTyped("1234", 4), dec("1234"));
  EXPECT_EQ(Decimal::parseTyped("12345", 4), std::nullopt);
}

TEST(Decimal, ComputesExactly) {
  // The same sum in binary doubles does not equal 0.3.
  EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
  EXPECT_EQ(dec("10.5") - dec("12.25"), dec("-1.75"));
  EXPECT_EQ(Decimal(3) * dec("12.5"), dec("37.5"));
  // Multiplying the digits gives 10 hundredths, which must equal one tenth.
  EXPECT_EQ(dec("0.2") * dec("0.5"), dec("0.1"));
  EXPECT_EQ(-dec("2.5"), dec("-2.5"));
  EXPECT_EQ(dec("-2.5").abs(), dec("2.5"));
  // Two sums that are the same amount are one value.
  EXPECT_EQ(dec("1.10") + dec("1.90"), Decimal(3));
}

TEST(Decimal, RefusesResultsPastThirtyEightDigits) {
  const Decimal largest = dec("99999999999999999999999999999999999999");
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas cannot capture; the loop hands them the largest
    // value as an argument instead.
    Decimal (*compute)(const Decimal&);
  };
  // Adding 0.5 fails although the sum is hardly larger: at one fraction digit the 38 nines already
  // take 39 digits.
  const Case cases[] = {
      {"sum", [](const Decimal& x) { return x + Decimal(1); }},
      {"difference", [](const Decimal& x) { return -x - Decimal(1); }},
      {"product", [](const Decimal& x) { return x * Decimal(2); }},
      {"operand brought to a finer scale", [](const Decimal& x) { return x + Decimal::parse("0.5"); }},
      {"fraction digits of a product",
       [](const Decimal&) {
         // The digits multiply to just 21, but their place lies beyond 38 fraction digits; the
         // result is refused, not rounded to zero.
         return Decimal::parse("0.0000000000000000000003") * Decimal::parse("0.00000000000000000007");
       }},
      {"quotient",
       [](const Decimal& x) { return x.dividedBy(Decimal::parse("0.1"), 0, RoundingMode::halfUp); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(c.compute(largest), kit::ArgumentError);
  }
  // Makes 10^38, the smallest whole number with 39 digits. It starts from Int128(1) so that each
  // multiplication runs in 128 bits, where 10^38 still fits; the refusal then comes from
  // fromUnits.
  EXPECT_THROW(Decimal::fromUnits(kit::Int128(1) * 1000000000000000000 * 100000000000000000 * 1000, 0),
               kit::ArgumentError);
  EXPECT_THROW(Decimal::fromUnits(1, 39), kit::ArgumentError);
}

TEST(Decimal, RoundsHalfUpAwayFromZeroOrTowardZero) {
  struct Case {
    const char* name;
    const char* value;
    int digits;
    const char* halfUp;
    const char* towardZero;
  };
  // The double nearest to 1.005 lies slightly below it and would round to 1.00. Held as decimal
  // digits it is a true half, so half up gives 1.01.
  const Case cases[] = {
      {"half goes up", "0.125", 2, "0.13", "0.12"},
      {"below half goes down", "2.344", 2, "2.34", "2.34"},
      {"negative half goes away from zero", "-0.125", 2, "-0.13", "-0.12"},
      {"exactly half of one", "0.5", 0, "1", "0"},
      {"the binary trap 1.005", "1.005", 2, "1.01", "1"},
      {"carry into the whole part", "9.995", 2, "10", "9.99"},
      {"fewer digits kept as they are", "1.5", 3, "1.5", "1.5"},
      {"rounds to zero", "-0.004", 2, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Expected texts are parsed as well, so "10" matches 9.995 rounded to 10.00.
    EXPECT_EQ(dec(c.value).rounded(c.digits, RoundingMode::halfUp), dec(c.halfUp));
    EXPECT_EQ(dec(c.value).rounded(c.digits, RoundingMode::towardZero), dec(c.towardZero));
  }
}

TEST(Decimal, DividesWithRounding) {
  struct Case {
    const char* name;
    const char* value;
    const char* divisor;
    int digits;
    const char* halfUp;
  };
  // 1/8 is exactly 0.125, a tie, so these rows show that a minus on either operand still rounds
  // away from zero, to -0.13. 1000/1.23 is 813.008..., which gives 813.
  const Case cases[] = {
      {"a third", "1", "3", 2, "0.33"},
      {"two thirds", "2", "3", 2, "0.67"},
      {"gross to net at 23 percent", "1000", "1.23", 0, "813"},
      {"exact half", "1", "8", 2, "0.13"},
      {"negative dividend", "-1", "8", 2, "-0.13"},
      {"negative divisor", "1", "-8", 2, "-0.13"},
      {"fine dividend, coarse result", "1.23456", "1", 2, "1.23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dec(c.value).dividedBy(dec(c.divisor), c.digits, RoundingMode::halfUp), dec(c.halfUp));
  }
  // Two thirds again, cut rather than rounded: 0.66 where half up gives 0.67.
  EXPECT_EQ(Decimal(2).dividedBy(Decimal(3), 2, RoundingMode::towardZero), dec("0.66"));
  // A default Decimal is zero, so this is the division by zero case.
  EXPECT_THROW(Decimal(1).dividedBy(Decimal(), 2, RoundingMode::halfUp), kit::ArgumentError);
}

TEST(Decimal, WritesFixedAndShortestText) {
  struct Case {
    const char* name;
    const char* value;
    int digits;
    const char* fixed;
  };
  // Digits beyond those asked for are rounded half away from zero, so 1250.5 gives 1251. A value
  // that rounds to zero loses its minus: -0.001 is "0.00", not "-0.00".
  const Case cases[] = {
      {"pads", "12.5", 2, "12.50"},
      {"whole", "7", 2, "7.00"},
      {"rounds", "2.345", 2, "2.35"},
      {"no fraction", "1250.5", 0, "1251"},
      {"below one", "0.05", 2, "0.05"},
      {"negative", "-1.5", 2, "-1.50"},
      {"negative to zero", "-0.001", 2, "0.00"},
      {"four digits", "1", 4, "1.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(dec(c.value).fixedText(c.digits), c.fixed);
  }
  EXPECT_EQ(Decimal::fromUnits(5, 2).toString(), "0.05");
  // -150 hundredths; the shortest text drops the last zero.
  EXPECT_EQ(Decimal::fromUnits(-150, 2).toString(), "-1.5");
}

TEST(Decimal, LiteralsKeepTheirOwnDigits) {
  using kit::literals::operator""_dec;
  EXPECT_EQ(0.1_dec, dec("0.1"));
  EXPECT_EQ(12_dec, Decimal(12));
  // The minus is not part of the literal: 37.50_dec is built first and then negated.
  EXPECT_EQ(-37.50_dec, dec("-37.5"));
  EXPECT_EQ(1e3_dec, Decimal(1000));
  // As a double this number is the same as 0.1, so the row fails if the literal ever passes
  // through floating point.
  EXPECT_EQ(0.10000000000000001_dec, dec("0.10000000000000001"));
}

TEST(Decimal, ComparesByValue) {
  EXPECT_LT(dec("-1"), dec("-0.5"));
  EXPECT_LT(dec("0.99"), Decimal(1));
  EXPECT_GT(dec("12.5"), dec("12.49"));
  EXPECT_EQ(dec("12.50") <=> dec("12.5"), std::strong_ordering::equal);
  // Scales that cannot be brought together within 38 digits still compare.
  EXPECT_GT(dec("99999999999999999999999999999999999999"), dec("0.5"));
  EXPECT_LT(dec("-99999999999999999999999999999999999999"), dec("-0.5"));
}

TEST(Decimal, ConvertsToUnitsIntegersAndDoubles) {
  EXPECT_EQ(dec("12.5").unitsAt(2), kit::Int128(1250));
  // A third fraction digit does not fit into hundredths, and the answer is nothing rather than a
  // rounded count.
  EXPECT_EQ(dec("12.505").unitsAt(2), std::nullopt);
  // One more digit would make 39.
  EXPECT_EQ(dec("99999999999999999999999999999999999999").unitsAt(1), std::nullopt);
  EXPECT_EQ(dec("-42").toInt64(), -42);
  EXPECT_EQ(dec("4.2").toInt64(), std::nullopt);
  // One above the largest int64.
  EXPECT_EQ(dec("9223372036854775808").toInt64(), std::nullopt);
  EXPECT_EQ(dec("12.5").significantDigits(), 3);
  // Zeros at the end of a whole number do not count, just as leading zeros of a fraction do not.
  EXPECT_EQ(dec("1200").significantDigits(), 2);
  EXPECT_EQ(dec("0.007").significantDigits(), 1);
  EXPECT_EQ(Decimal().significantDigits(), 0);
  EXPECT_EQ(Decimal::fromDouble(0.1), dec("0.1"));
  // The result is the short decimal that stands for the double, not the long binary expansion
  // behind it.
  EXPECT_EQ(Decimal::fromDouble(306.27), dec("306.27"));
  EXPECT_EQ(Decimal::fromDouble(1e16), dec("10000000000000000"));
  EXPECT_EQ(Decimal::fromDouble(-0.0), Decimal());
  EXPECT_THROW(Decimal::fromDouble(1e300), kit::ArgumentError);
  EXPECT_DOUBLE_EQ(dec("37.5").toDouble(), 37.5);
  // Twice 2^126 is 2^127, one more than Int128 can hold, so the smallest value is reached by
  // subtracting twice. int128Text has to print it even though its positive counterpart does not
  // exist.
  const kit::Int128 half = kit::Int128(1) << 126;
  EXPECT_EQ(kit::int128Text(-half - half), "-170141183460469231731687303715884105728");
}

}  // namespace
