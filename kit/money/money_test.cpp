/*
 * Checks kit::Currency and kit::Money: code lookup, reading typed amounts, writing them back,
 * rounding, arithmetic and the 38-digit limit. Amounts are mostly compared as counts of minor
 * units, which shows both the value and the scaling by the currency's digits. Tests of refused
 * text catch AmountTextError and compare its fault, because callers can tell the reasons apart by
 * it. The one thing shared between tests is the constant kPln.
 */
#include "kit/money/money.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "kit/money/big_integer.h"

namespace {

using kit::AmountTextError;
using kit::AmountTextFault;
using kit::Currency;
using kit::Decimal;
using kit::Money;
using kit::RoundingMode;

// Built before main runs. That works in any initialization order, because the table behind
// Currency::of is constexpr.
const Currency kPln = Currency::of("PLN");

TEST(Currency, KnowsEachCodesFractionDigits) {
  struct Case {
    const char* code;
    int digits;
  };
  // XYZ stands for a code without a table row, which falls back to 2 instead of being refused.
  const Case cases[] = {
      {"PLN", 2}, {"EUR", 2}, {"USD", 2}, {"GBP", 2}, {"CHF", 2}, {"CZK", 2}, {"JPY", 0}, {"HUF", 0},
      {"KRW", 0}, {"ISK", 0}, {"KWD", 3}, {"BHD", 3}, {"TND", 3}, {"CLF", 4}, {"UYW", 4}, {"XYZ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(kit::currencyDigits(c.code), c.digits);
    EXPECT_EQ(Currency::of(c.code).digits(), c.digits);
    EXPECT_EQ(Currency::of(c.code).code(), c.code);
  }
  // Digits passed explicitly win over the table, which has 0 for JPY.
  EXPECT_EQ(Currency::of("JPY", 2).digits(), 2);
}

TEST(Currency, RefusesCodesThatAreNotThreeCapitals) {
  // The rows cover wrong case, too short, too long, empty, a digit among the letters and a
  // trailing blank, which is not trimmed.
  for (const char* code : {"pln", "PL", "PLNN", "", "PL1", "PLN "}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(kit::isCurrencyCodeText(code));
    EXPECT_THROW(kit::currencyDigits(code), kit::ArgumentError);
    EXPECT_THROW(Currency::of(code), kit::ArgumentError);
    // The optional route has to refuse the same codes without throwing.
    EXPECT_EQ(Currency::tryOf(code), std::nullopt);
  }
  // The code is valid here, so the exception can come only from the digits, one step outside 0..18
  // on either side.
  EXPECT_THROW(Currency::of("PLN", 19), kit::ArgumentError);
  EXPECT_THROW(Currency::of("PLN", -1), kit::ArgumentError);
}

TEST(Money, ReadsTypedAmountsInMinorUnits) {
  struct Case {
    const char* name;
    const char* text;
    const char* currency;
    std::int64_t minor;
  };
  // The currency decides the scaling: 7 PLN is 700 minor units, while 1500 JPY stays 1500.
  const Case cases[] = {
      {"comma", "12,5", "PLN", 1250},
      {"blanks around", " 7 ", "PLN", 700},
      {"hundredths", "0.05", "PLN", 5},
      {"zero", "0", "PLN", 0},
      {"whole units of a currency without fraction", "1500", "JPY", 1500},
      {"thousandths", "1.234", "KWD", 1234},
      {"largest cost", "9999999999.99", "PLN", 999999999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Money money = Money::parseTyped(c.text, Currency::of(c.currency));
    // An optional is compared with a plain number, so an empty result counts as a mismatch.
    EXPECT_EQ(money.minorInt64(), c.minor);
    EXPECT_EQ(money.currency().code(), c.currency);
  }
}

TEST(Money, RefusesTypedAmountsWithTheirFault) {
  struct Case {
    const char* name;
    const char* text;
    const char* currency;
    AmountTextFault fault;
  };
  // Form is judged first, then precision, then size. The last row is well formed and has no
  // fraction, so it fails only as a count of hundredths, which has two more digits than were
  // typed. "12.0" for JPY shows that a zero counts as a fraction digit.
  const Case cases[] = {
      {"more digits than the currency", "12.505", "PLN", AmountTextFault::tooPrecise},
      {"any fraction of yen", "12.0", "JPY", AmountTextFault::tooPrecise},
      {"minus sign", "-5", "PLN", AmountTextFault::malformed},
      {"exponent", "1e3", "PLN", AmountTextFault::malformed},
      {"space inside", "1 000", "PLN", AmountTextFault::malformed},
      {"trailing point", "12.", "PLN", AmountTextFault::malformed},
      {"leading point", ".5", "PLN", AmountTextFault::malformed},
      {"two separators", "1,000.50", "PLN", AmountTextFault::malformed},
      {"empty", "  ", "PLN", AmountTextFault::malformed},
      {"beyond 38 digits", "1000000000000000000000000000000000000", "PLN", AmountTextFault::outOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Money::parseTyped(c.text, Currency::of(c.currency));
      // Reached only when parseTyped returned; without it a text accepted by mistake would let the
      // test pass.
      ADD_FAILURE() << "accepted";
    } catch (const AmountTextError& error) {
      EXPECT_EQ(error.fault(), c.fault);
    }
  }
}

TEST(Money, ReadsTypedAmountsUnderRules) {
  struct Case {
    const char* name;
    const char* text;
    const char* currency;
    kit::AmountTextRules rules;
    std::optional<std::int64_t> minor;  // none: malformed
  };
  // Rules left out keep their defaults, no sign and no bound. The bound counts typed whole digits:
  // "000000001" has nine and fails under 8 although it is worth 1, while the '-' of "-12345678"
  // and the fraction of "12345678,99" are not counted.
  const Case cases[] = {
      {"a sign negates", "-0,01", "PLN", {.sign = true}, -1},
      {"a negative zero is zero", " -0 ", "PLN", {.sign = true}, 0},
      {"the sign stays refused by default", "-5", "PLN", {}, std::nullopt},
      {"a blank after the sign", "- 5", "PLN", {.sign = true}, std::nullopt},
      {"a sign alone", "-", "PLN", {.sign = true}, std::nullopt},
      {"two signs", "--5", "PLN", {.sign = true}, std::nullopt},
      {"a sign after the digits", "5-", "PLN", {.sign = true}, std::nullopt},
      {"whole digits up to the bound", "12345678,99", "PLN", {.maxWholeDigits = 8}, 1234567899},
      {"leading zeros count against the bound", "000000001", "PLN", {.maxWholeDigits = 8}, std::nullopt},
      {"past the bound", "123456789", "JPY", {.maxWholeDigits = 8}, std::nullopt},
      {"the bound with a sign", "-12345678", "JPY", {.sign = true, .maxWholeDigits = 8}, -12345678},
      {"grouping blanks stay refused", "999 999 999,99", "PLN", {.sign = true}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.minor) {
      EXPECT_EQ(Money::parseTyped(c.text, Currency::of(c.currency), c.rules).minorInt64(), *c.minor);
      // Rows with a value end here; the rest of the loop is for refusals.
      continue;
    }
    try {
      Money::parseTyped(c.text, Currency::of(c.currency), c.rules);
      ADD_FAILURE() << "accepted";
    } catch (const AmountTextError& error) {
      EXPECT_EQ(error.fault(), AmountTextFault::malformed);
    }
  }
  // Precision is still judged after the form, with a sign too.
  try {
    // The sign comes off and "1" and "234" are both plain digits, so the form is fine; three
    // fraction digits against two for PLN make the fault.
    Money::parseTyped("-1,234", kPln, {.sign = true});
    ADD_FAILURE() << "accepted";
  } catch (const AmountTextError& error) {
    EXPECT_EQ(error.fault(), AmountTextFault::tooPrecise);
  }
}

TEST(Money, WritesTheAmountAsItIsTyped) {
  struct Case {
    std::int64_t minor;
    const char* currency;
    const char* text;
  };
  // The fraction has exactly the currency's digits: 10000 CLF shows four zeros, and 1000 JPY has
  // no point at all.
  const Case cases[] = {
      {1250, "PLN", "12.50"}, {5, "PLN", "0.05"},       {0, "PLN", "0.00"},       {-150, "EUR", "-1.50"},
      {1000, "JPY", "1000"},  {12345, "KWD", "12.345"}, {10000, "CLF", "1.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Money money = Money::ofMinor(c.minor, Currency::of(c.currency));
    EXPECT_EQ(money.amountText(), c.text);
    // The text reads back as the same amount (apart from the sign, which typed amounts do not carry).
    if (c.minor >= 0) {
      // Works for each currency in the table because the text never has more fraction digits than
      // parseTyped allows.
      EXPECT_EQ(Money::parseTyped(c.text, money.currency()), money);
    }
  }
}

TEST(Money, KeepsAmountsExactAndRefusesInexactOnes) {
  EXPECT_EQ(Money::exact(Decimal::parse("12.5"), kPln).minorInt64(), 1250);
  EXPECT_EQ(Money::exact(Decimal::parse("-3"), kPln).minorInt64(), -300);
  // The value that exact refuses here is the one the next two checks round: 1255.5 minor units
  // become 1256 half up and 1255 toward zero.
  EXPECT_THROW(Money::exact(Decimal::parse("12.555"), kPln), kit::ArgumentError);
  EXPECT_EQ(Money::rounded(Decimal::parse("12.555"), kPln, RoundingMode::halfUp).minorInt64(), 1256);
  EXPECT_EQ(Money::rounded(Decimal::parse("12.555"), kPln, RoundingMode::towardZero).minorInt64(), 1255);
  EXPECT_EQ(Money::ofMinor(1250, kPln).amount(), Decimal::parse("12.5"));
}

TEST(Money, RoundsToEachCurrencysMinorUnit) {
  struct Case {
    const char* name;
    const char* amount;
    const char* currency;
    RoundingMode mode;
    std::int64_t minor;
  };
  // Each tie sits at half a minor unit of its own currency: 0.005 for PLN, 0.5 for JPY, 0.0005 for
  // KWD. So 1.2345 KWD is 1234.5 units and gives 1235.
  const std::vector<Case> cases{
      {"PLN half up", "0.005", "PLN", RoundingMode::halfUp, 1},
      {"PLN below half", "0.0049", "PLN", RoundingMode::halfUp, 0},
      {"negative PLN half up away from zero", "-12.555", "PLN", RoundingMode::halfUp, -1256},
      {"negative PLN toward zero", "-12.559", "PLN", RoundingMode::towardZero, -1255},
      {"JPY has no fraction", "1234.5", "JPY", RoundingMode::halfUp, 1235},
      {"JPY toward zero", "1234.9", "JPY", RoundingMode::towardZero, 1234},
      {"KWD keeps three digits", "1.2345", "KWD", RoundingMode::halfUp, 1235},
      {"an exact amount stays", "7.25", "EUR", RoundingMode::towardZero, 725},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Money money = Money::rounded(Decimal::parse(c.amount), Currency::of(c.currency), c.mode);
    EXPECT_EQ(money.minorInt64(), c.minor);
    EXPECT_EQ(money.currency().digits(), kit::currencyDigits(c.currency));
  }
}

TEST(Money, AddsWithinOneCurrencyOnly) {
  const Money a = Money::ofMinor(1250, kPln);
  EXPECT_EQ(a + Money::ofMinor(5, kPln), Money::ofMinor(1255, kPln));
  // 12.50 less 13.00: a difference may go below zero.
  EXPECT_EQ(a - Money::ofMinor(1300, kPln), Money::ofMinor(-50, kPln));
  EXPECT_EQ(-a, Money::ofMinor(-1250, kPln));
  EXPECT_THROW(a + Money::ofMinor(5, Currency::of("EUR")), kit::ArgumentError);
  // Same code but other digits: the minor units differ in size, so adding the counts would be
  // wrong.
  EXPECT_THROW(a + Money::ofMinor(5, Currency::of("PLN", 0)), kit::ArgumentError);
}

TEST(Money, HoldsTotalsBeyondSixtyFourBitsAndRefusesOverflow) {
  // Each operand is already four times the int64 limit, so the total is intact only if every step
  // works in 128 bits.
  const kit::Int128 beyond64 = kit::Int128(INT64_MAX) * 4;
  const Money total = Money::ofMinor(beyond64, kPln) + Money::ofMinor(beyond64, kPln);
  EXPECT_EQ(total.minor(), beyond64 * 2);
  EXPECT_EQ(total.minorInt64(), std::nullopt);
  // The number has no fraction, so its coefficient is the number itself, 38 nines.
  const kit::Int128 largest = Decimal::parse("99999999999999999999999999999999999999").coefficient();
  EXPECT_THROW(Money::ofMinor(largest, kPln) + Money::ofMinor(1, kPln), kit::ArgumentError);
  // The limit is the same on the negative side.
  EXPECT_THROW(Money::ofMinor(-largest, kPln) - Money::ofMinor(1, kPln), kit::ArgumentError);
  // largest + 1 is 10^38, which Int128 still holds, so the refusal comes from ofMinor and not from
  // an overflow in the test.
  EXPECT_THROW(Money::ofMinor(largest + 1, kPln), kit::ArgumentError);

  // Minor units read as a big integer: held to 38 digits with their sign, refused past them.
  const kit::BigInteger nines = kit::BigInteger::parse(std::string(38, '9'));
  EXPECT_EQ(Money::tryOfMinor(nines, kPln), Money::ofMinor(largest, kPln));
  EXPECT_EQ(Money::tryOfMinor(-nines, kPln), Money::ofMinor(-largest, kPln));
  EXPECT_EQ(Money::tryOfMinor(kit::BigInteger(-5), kPln), Money::ofMinor(-5, kPln));
  EXPECT_EQ(Money::tryOfMinor(kit::BigInteger(0), kPln), Money(kPln));
  // Adding one to 38 nines gives a number of 39 digits, the first that tryOfMinor turns down.
  EXPECT_EQ(Money::tryOfMinor(nines + kit::BigInteger(1), kPln), std::nullopt);
  EXPECT_EQ(Money::tryOfMinor(-nines - kit::BigInteger(1), kPln), std::nullopt);
}

TEST(Money, AppliesRatesRoundingHalfUp) {
  struct Case {
    const char* name;
    std::int64_t minor;
    const char* factor;
    std::int64_t expected;
  };
  // 1999 * 0.08 is 159.92 and gives 160. Half of one minor unit is a tie: it goes to 1, and from
  // -1 to -1.
  const Case cases[] = {
      {"8 percent of 19.99", 1999, "0.08", 160},
      {"an exact half goes up", 1, "0.5", 1},
      {"23 percent of 100.00", 10000, "0.23", 2300},
      {"negative amounts round away from zero", -1, "0.5", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        Money::ofMinor(c.minor, kPln).times(Decimal::parse(c.factor), RoundingMode::halfUp).minorInt64(),
        c.expected);
  }
  // Net of a gross 10.00 at 23 percent.
  EXPECT_EQ(Money::ofMinor(1000, kPln).dividedBy(Decimal::parse("1.23"), RoundingMode::halfUp).minorInt64(),
            813);
}

TEST(Money, PrintsAmountAndCode) {
  std::ostringstream out;
  // Prints the amount with its sign and both fraction digits, then a blank and the code.
  out << Money::ofMinor(-1250, kPln);
  EXPECT_EQ(out.str(), "-12.50 PLN");
}

}  // namespace
