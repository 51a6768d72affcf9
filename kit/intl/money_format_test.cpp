// Tests of money formatting: exact ICU output per language, currency digits and rejected input.
#include "kit/intl/money_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/money/big_integer.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"

namespace {

using namespace kit::intl;

// U+00A0, which ICU puts between amount and symbol or code.
const std::string kMoneyNbsp = "\xC2\xA0";

// Each row sends one amount through the text, minor-unit and double overloads and expects the same
// string from all three, so a change to one input path that alters digits, grouping or symbol
// placement shows up here. The code style is checked through text alone.
TEST(MoneyFormat, FormatsPlnPerLanguage) {
  struct Case {
    const char* language;
    std::string symbol;
    std::string code;
  };
  const std::vector<Case> cases = {
      // Polish does not group four-digit amounts.
      {"pl", "1234,50" + kMoneyNbsp + "zł", "1234,50" + kMoneyNbsp + "PLN"},
      {"en", "PLN" + kMoneyNbsp + "1,234.50", "PLN" + kMoneyNbsp + "1,234.50"},
      // German CLDR data has no short symbol for the zloty and shows the code.
      {"de", "1.234,50" + kMoneyNbsp + "PLN", "1.234,50" + kMoneyNbsp + "PLN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(formatMoney("1234.5", "PLN", c.language), c.symbol);
    // PLN has two digits, so 123450 minor units are 1234.50, the same amount as the text "1234.5".
    // The missing second digit is filled with a zero in both paths.
    EXPECT_EQ(formatMoneyMinor(123450, "PLN", c.language), c.symbol);
    // A double holds 1234.5 exactly, so this line tests layout and not rounding.
    EXPECT_EQ(formatMoney(1234.5, "PLN", c.language), c.symbol);
    EXPECT_EQ(formatMoney("1234.5", "PLN", c.language, MoneyStyle::code), c.code);
  }
  // Five integer digits are where Polish starts to group, so 12345.5 gets a separator that 1234.5
  // in the table above does not.
  EXPECT_EQ(formatMoney("12345.5", "PLN", "pl"), "12" + kMoneyNbsp + "345,50" + kMoneyNbsp + "zł");
  EXPECT_EQ(formatMoney("1234.5", "EUR", "de"), "1.234,50" + kMoneyNbsp + "€");
  // English puts "€" directly against the digits, while a code such as PLN ends in a letter and is
  // set apart by U+00A0.
  EXPECT_EQ(formatMoney("1234.5", "EUR", "en"), "€1,234.50");
}

// The number of fraction digits comes from the currency, while the language decides only
// separators and placement. The same digits drive both directions: where minor units are split and
// where a text amount is padded or rounded.
TEST(MoneyFormat, UsesEachCurrencysFractionDigits) {
  EXPECT_EQ(currencyFractionDigits("PLN"), 2);
  EXPECT_EQ(currencyFractionDigits("EUR"), 2);
  EXPECT_EQ(currencyFractionDigits("JPY"), 0);
  EXPECT_EQ(currencyFractionDigits("KWD"), 3);
  struct Case {
    const char* name;
    std::int64_t minor;
    const char* currency;
    std::string expected;
  };
  // Minor units are divided by ten to the power of the currency's digits: 1234500 fils-style units
  // with three digits give 1,234.500, and 5 with two digits gives 0.05. The int64 minimum has 19
  // digits, more than a double keeps, and its magnitude does not fit in int64, so neither a detour
  // through double nor a plain negation would pass that row.
  const std::vector<Case> cases = {
      {"yen has no minor unit", 1234, "JPY", "¥1,234"},
      {"dinar has three digits", 1234500, "KWD", "KWD" + kMoneyNbsp + "1,234.500"},
      {"small amount", 5, "PLN", "PLN" + kMoneyNbsp + "0.05"},
      {"negative", -123450, "PLN", "-PLN" + kMoneyNbsp + "1,234.50"},
      {"smallest int64 stays exact", std::numeric_limits<std::int64_t>::min(), "PLN",
       "-PLN" + kMoneyNbsp + "92,233,720,368,547,758.08"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatMoneyMinor(c.minor, c.currency, "en"), c.expected);
  }
  // With no fraction digits 1234.5 is a tie and goes up to 1235, which Polish leaves ungrouped.
  // The next line shows the opposite case, 0.5 padded to three digits.
  EXPECT_EQ(formatMoney("1234.5", "JPY", "pl", MoneyStyle::code), "1235" + kMoneyNbsp + "JPY");
  EXPECT_EQ(formatMoney("0.5", "KWD", "de"), "0,500" + kMoneyNbsp + "KWD");
}

// Ties tell this mode from half-even, which would keep the even 6 in 1234.565 and print 1,234.56.
TEST(MoneyFormat, RoundsExtraDigitsHalfAwayFromZero) {
  EXPECT_EQ(formatMoney("1234.565", "PLN", "en"), "PLN" + kMoneyNbsp + "1,234.57");
  // The tie moves away from zero and not upwards, so the result is -0.01. Half-even would end at
  // zero.
  EXPECT_EQ(formatMoney("-0.005", "PLN", "en"), "-PLN" + kMoneyNbsp + "0.01");
  // The double nearest to 1.005 lies slightly below it, so rounding its exact binary value would
  // give 1.00. The expected 1.01 requires rounding to start from the shortest decimal text that
  // reads back as the same double.
  EXPECT_EQ(formatMoney(1.005, "PLN", "en"), "PLN" + kMoneyNbsp + "1.01");
  // Rounding carries through all twenty nines and adds a digit. The input has 23 significant
  // digits, so it must stay decimal text all the way; neither int64 nor double can hold it.
  EXPECT_EQ(formatMoney("99999999999999999999.995", "EUR", "en"), "€100,000,000,000,000,000,000.00");
}

// These overloads take their digits from the kit::Currency inside the amount and not from ICU.
// Each row is formatted as a Money and again as its amount and currency apart, and the two must
// agree.
TEST(MoneyFormat, FormatsExactAmountsPerLanguageWithTheTablesDigits) {
  const std::string minus = "-";
  struct Case {
    const char* name;
    kit::Money money;
    const char* language;
    MoneyStyle style;
    std::string expected;
  };
  const kit::Currency pln = kit::Currency::of("PLN");
  // The digits of the currency object decide where the point goes: 1500 HUF units stay 1,500
  // because kit's table gives zero digits, and 1999 JPY units become 19.99 because two digits were
  // stated. XYZ has no symbol to show, so the symbol style falls back to the code. In the last row
  // the cast to Int128 must come before the multiplication, or INT64_MAX * 100 would overflow.
  const std::vector<Case> cases = {
      {"pl symbol", kit::Money::ofMinor(123450, pln), "pl", MoneyStyle::symbol,
       "1234,50" + kMoneyNbsp + "zł"},
      {"en code", kit::Money::ofMinor(123450, pln), "en", MoneyStyle::code, "PLN" + kMoneyNbsp + "1,234.50"},
      {"de code", kit::Money::ofMinor(123450, pln), "de", MoneyStyle::code, "1.234,50" + kMoneyNbsp + "PLN"},
      {"pl negative", kit::Money::ofMinor(-5, pln), "pl", MoneyStyle::code, "-0,05" + kMoneyNbsp + "PLN"},
      {"de euro", kit::Money::ofMinor(1250, kit::Currency::of("EUR")), "de", MoneyStyle::symbol,
       "12,50" + kMoneyNbsp + "€"},
      {"forint in whole units as the table says", kit::Money::ofMinor(1500, kit::Currency::of("HUF")), "en",
       MoneyStyle::code, "HUF" + kMoneyNbsp + "1,500"},
      {"a stated exponent", kit::Money::ofMinor(1999, kit::Currency::of("JPY", 2)), "en", MoneyStyle::code,
       "JPY" + kMoneyNbsp + "19.99"},
      {"a code ICU does not know", kit::Money::ofMinor(700, kit::Currency::of("XYZ")), "de",
       MoneyStyle::symbol, "7,00" + kMoneyNbsp + "XYZ"},
      {"beyond 64 bits", kit::Money::ofMinor(kit::Int128(INT64_MAX) * 100, pln), "en", MoneyStyle::code,
       "PLN" + kMoneyNbsp + "9,223,372,036,854,775,807.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatMoney(c.money, c.language, c.style), c.expected);
    EXPECT_EQ(formatMoney(c.money.amount(), c.money.currency(), c.language, c.style), c.expected);
  }
  // Amounts finer than the currency round half up, once, from the exact value.
  EXPECT_EQ(formatMoney(kit::Decimal::parse("12.555"), pln, "pl", MoneyStyle::code),
            "12,56" + kMoneyNbsp + "PLN");
  EXPECT_EQ(formatMoney(kit::Decimal::parse("1.005"), pln, "en", MoneyStyle::code),
            "PLN" + kMoneyNbsp + "1.01");
  // -0.125 is a tie as well and grows in magnitude to -0,13, so "half up" here means away from
  // zero for negative amounts.
  EXPECT_EQ(formatMoney(kit::Decimal::parse("-0.125"), pln, "de", MoneyStyle::code),
            minus + "0,13" + kMoneyNbsp + "PLN");
}

// The named formats below differ in few fields, so rows that share an amount and language show
// what one field changes. For 1234.56 PLN in Polish, codeAfter gives "1234,56 PLN", grouped puts
// U+00A0 after the 1, and symbol ends in "zł".
TEST(MoneyFormat, WritesAmountsUnderTheirFormat) {
  const std::string nbsp = kMoneyNbsp;
  // U+2212 is a different character from the ASCII hyphen. Only the grouped rows expect it.
  const std::string minus = "\u2212";
  // With the default fields the language has no effect: 12345 KWD units in German still print as
  // 12.345 with a point, without grouping or code. This is also why an empty language is accepted
  // with it.
  const AmountFormat edit;
  // This form takes the decimal sign from the language but never groups. The code follows an
  // ordinary space, not the U+00A0 that ICU's own currency layouts use.
  const AmountFormat codeAfter{.currency = AmountCurrency::codeAfter, .languageDecimal = true};
  // Grouping brings the language's decimal sign with it, although languageDecimal is not set here.
  // It also starts at four digits in Polish, where the language pattern waits for five.
  const AmountFormat grouped{.currency = AmountCurrency::codeAfter, .grouping = true, .minusSign = true};
  const AmountFormat symbol{.currency = AmountCurrency::symbol};
  const AmountFormat code{.currency = AmountCurrency::code};
  const AmountFormat pattern{.currency = AmountCurrency::codeAfter, .languagePattern = true};
  // The language pattern overrides minusSign: the row using this format expects the ASCII hyphen
  // in "-0,01", although the flag is set.
  const AmountFormat number{.grouping = true, .minusSign = true, .languagePattern = true};
  struct Case {
    std::int64_t minor;
    const char* currency;
    const char* language;
    AmountFormat format;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {-123456, "PLN", "", edit, "-1234.56"},
      {-1, "PLN", "pl", edit, "-0.01"},
      {1000, "JPY", "en", edit, "1000"},
      {12345, "KWD", "de", edit, "12.345"},
      {-123456, "PLN", "pl", codeAfter, "-1234,56 PLN"},
      {123456, "EUR", "de", codeAfter, "1234,56 EUR"},
      {123456, "USD", "en", codeAfter, "1234.56 USD"},
      {5, "KWD", "pl", codeAfter, "0,005 KWD"},
      {-99999999999, "PLN", "pl", grouped, minus + "999" + nbsp + "999" + nbsp + "999,99 PLN"},
      {123456, "PLN", "pl", grouped, "1" + nbsp + "234,56 PLN"},
      {123456, "EUR", "de", grouped, "1.234,56 EUR"},
      {-123456, "USD", "en", grouped, minus + "1,234.56 USD"},
      {999, "PLN", "en", grouped, "9.99 PLN"},
      {1234567, "JPY", "de", grouped, "1.234.567 JPY"},
      {123456, "PLN", "pl", symbol, "1234,56" + nbsp + "zł"},
      {-1250, "EUR", "en", symbol, "-€12.50"},
      {123456, "PLN", "en", code, "PLN" + nbsp + "1,234.56"},
      {123456, "PLN", "pl", pattern, "1234,56 PLN"},
      {1234567, "PLN", "pl", pattern, "12" + nbsp + "345,67 PLN"},
      {-123456, "USD", "en", pattern, "-1,234.56 USD"},
      {123456, "EUR", "de", pattern, "1.234,56 EUR"},
      {350000, "JPY", "en", pattern, "350,000 JPY"},
      {1234, "KWD", "en", pattern, "1.234 KWD"},
      {-1, "PLN", "pl", number, "-0,01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The currency is looked up by code alone, so the rows use kit's digits: 5 KWD units are 0.005
    // and 1000 JPY units are 1000.
    const kit::Money money = kit::Money::ofMinor(c.minor, kit::Currency::of(c.currency));
    EXPECT_EQ(formatAmount(money, c.language, c.format), c.expected);
  }
  // A decimal amount is rounded half away from zero to the currency's digits first.
  EXPECT_EQ(formatAmount(kit::Decimal::parse("-12.345"), kit::Currency::of("PLN"), "pl", codeAfter),
            "-12,35 PLN");
  // Yen has no fraction digits, so 12.5 is a tie and becomes 13.
  EXPECT_EQ(formatAmount(kit::Decimal::parse("12.5"), kit::Currency::of("JPY"), "", edit), "13");
  EXPECT_EQ(formatAmount(kit::Decimal::parse("12.345"), kit::Currency::of("PLN"), "pl", symbol),
            "12,35" + nbsp + "z\xC5\x82");
  // The currency pattern keeps the sign of an amount it rounds to zero; the plain forms write zero.
  EXPECT_EQ(formatAmount(kit::Decimal::parse("-0.01"), kit::Currency::of("JPY"), "en", symbol),
            "-\xC2\xA5"
            "0");
  EXPECT_EQ(formatAmount(kit::Decimal::parse("-0.01"), kit::Currency::of("JPY"), "", edit), "0");
  // Minor units past 38 digits (a sum) show exactly, in every placement.
  const kit::BigInteger huge = kit::BigInteger::parse("-1234567890123456789012345678901234567890");
  // The 40-digit count of minor units is split before its last two digits, leaving 38 digits and
  // ",90" without any rounding.
  EXPECT_EQ(formatAmount(huge, kit::Currency::of("PLN"), "pl", codeAfter),
            "-12345678901234567890123456789012345678,90 PLN");
  EXPECT_EQ(formatAmount(kit::BigInteger::parse("5"), kit::Currency::of("KWD"), "", edit), "0.005");
  EXPECT_EQ(formatAmount(kit::BigInteger::parse("123456"), kit::Currency::of("PLN"), "pl", symbol),
            "1234,56" + nbsp + "zł");
}

// With no currency to supply digits, the fraction bounds of the format decide. When they are left
// at their defaults, all significant fraction digits stay and trailing zeros go, so 12.50 becomes
// 12.5.
TEST(MoneyFormat, WritesAmountsWithoutACurrencyUnderTheirBounds) {
  const std::string nbsp = kMoneyNbsp;
  const AmountFormat all;
  // A minimum without a maximum only pads: 12 becomes 12.0, while 12.555 keeps its three digits.
  const AmountFormat oneAtLeast{.minFractionDigits = 1};
  // The fraction is left out only when the value itself is whole, so 12 stays 12 but 12.5 is
  // padded to 12.50.
  const AmountFormat twoOrWhole{.minFractionDigits = 2, .maxFractionDigits = 2, .wholeWithoutFraction = true};
  const AmountFormat grouped{.grouping = true};
  // The pattern follows the Polish five-digit minimum and leaves 1500,5 alone, while the grouped
  // format separates the 1 in the same number.
  const AmountFormat pattern{.languagePattern = true};
  const AmountFormat patternTwo{.languagePattern = true, .minFractionDigits = 2, .maxFractionDigits = 2};
  struct Case {
    const char* number;
    const char* language;
    AmountFormat format;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"12.50", "", all, "12.5"},
      {"-0.001", "", all, "-0.001"},
      {"12", "", oneAtLeast, "12.0"},
      {"-3", "", oneAtLeast, "-3.0"},
      {"12.555", "", oneAtLeast, "12.555"},
      {"12", "", twoOrWhole, "12"},
      {"12.5", "", twoOrWhole, "12.50"},
      {"12.555", "", twoOrWhole, "12.56"},
      {"-12.555", "", twoOrWhole, "-12.56"},
      // Not whole before rounding: two digits, as the amount is not a whole one.
      {"12.001", "", twoOrWhole, "12.00"},
      {"1500.5", "pl", grouped, "1" + nbsp + "500,5"},
      {"-1234567.25", "de", grouped, "-1.234.567,25"},
      {"1500.5", "en", grouped, "1,500.5"},
      {"1500.5", "pl", pattern, "1500,5"},
      {"12345.125", "pl", pattern, "12" + nbsp + "345,125"},
      {"1500.5", "en", patternTwo, "1,500.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + " " + c.language + " " + c.expected);
    EXPECT_EQ(formatAmount(kit::Decimal::parse(c.number), c.language, c.format), c.expected);
  }
}

// ICU's digits for the codes it knows, whatever kit's own table says (HUF 0 there); nothing for the rest.
TEST(MoneyFormat, KnownCurrenciesCarryIcusDigits) {
  struct Case {
    const char* code;
    std::optional<int> digits;
  };
  // The last five rows are a lower-case code, an unassigned one, two of the wrong length and an
  // empty one. They yield an empty optional here, whereas formatMoney and currencyFractionDigits
  // throw for the same codes.
  const std::vector<Case> cases = {{"PLN", 2},
                                   {"EUR", 2},
                                   {"USD", 2},
                                   {"JPY", 0},
                                   {"HUF", 2},
                                   {"KWD", 3},
                                   {"pln", std::nullopt},
                                   {"ZZZ", std::nullopt},
                                   {"PL", std::nullopt},
                                   {"PLNX", std::nullopt},
                                   {"", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::optional<kit::Currency> known = knownCurrency(c.code);
    // ASSERT leaves the test on a mismatch, unlike EXPECT. Past this line both optionals are
    // filled or both are empty, so *c.digits below is read only when it holds a value.
    ASSERT_EQ(known.has_value(), c.digits.has_value());
    if (!known) continue;
    EXPECT_EQ(known->code(), c.code);
    EXPECT_EQ(known->digits(), *c.digits);
  }
}

TEST(MoneyFormat, RejectsInvalidCurrenciesAmountsAndLanguages) {
  // "€" takes three bytes in UTF-8, so a check of length alone would let it through, and "P1N"
  // does the same with a digit. "ZZZ" has the right shape and fails only because the code is not
  // known.
  for (const char* code : {"pln", "ZZZ", "PL", "PLNX", "", "P1N", "€"}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(isCurrencyCode(code));
    EXPECT_THROW(formatMoney("1", code, "pl"), kit::ArgumentError);
    EXPECT_THROW(formatMoneyMinor(1, code, "pl"), kit::ArgumentError);
    EXPECT_THROW(currencyFractionDigits(code), kit::ArgumentError);
  }
  // The texts cover separators, exponents, blanks, a leading plus and a point without digits on
  // both sides. None is repaired or cut short: "1.2.3" must throw and not print as 1.2.
  for (const char* text : {"1,5", "1e3", "", "-", "1.", ".5", "+1", " 1", "1 000", "NaN", "0x10", "1.2.3"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(formatMoney(std::string_view(text), "PLN", "pl"), kit::ArgumentError);
  }
  // At 101 characters this is one past the longest decimal text allowed, although each character
  // is a valid digit.
  EXPECT_THROW(formatMoney(std::string_view(std::string(101, '9')), "PLN", "pl"), kit::ArgumentError);
  EXPECT_THROW(formatMoney(std::numeric_limits<double>::quiet_NaN(), "PLN", "pl"), kit::ArgumentError);
  EXPECT_THROW(formatMoney(std::numeric_limits<double>::infinity(), "PLN", "pl"), kit::ArgumentError);
  // An empty language is an error for formatMoney, while formatAmount accepts it for forms that
  // use no language conventions.
  EXPECT_THROW(formatMoney("1", "PLN", ""), kit::ArgumentError);
  EXPECT_THROW(formatMoney("1", "PLN", "not a tag!"), kit::ArgumentError);
}

}  // namespace
