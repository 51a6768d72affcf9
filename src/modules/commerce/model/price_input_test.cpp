// Typed prices: minor units, net and gross with half-up tax, and the field each refusal names.
#include "src/modules/commerce/model/price_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace talvaris::commerce {
namespace {

using kit::Json;

// Checks typed prices from both ends: the totals and the exact map that a valid input gives, and
// the key and field that a bad one is refused with. Totals holds the expected minor units of one
// confirmed price, with `total` as net plus tax. Refusals go through refusalOf, which turns the
// exception into a comparable pair. The last test covers priceMinor alone, whose accepted range is
// wider than that of a confirmed price.
struct Totals {
  std::int64_t entered;
  std::int64_t net;
  std::int64_t tax;
  std::int64_t total;
};

TEST(ConfirmedPrice, SplitsNetAndGrossWithHalfUpTax) {
  struct Case {
    const char* name;
    const char* amount;
    const char* basis;
    const char* rate;
    const char* behavior;
    Totals expected;
  };
  // The rows cover both directions of the split and both sides of rounding. Gross 10 at 23 gives
  // 813.008, which rounds down to 813 and leaves 187 as tax. Net 0.01 at 50 gives a tax of exactly
  // half a unit, which becomes 1.
  const std::vector<Case> cases = {
      {"net 100 at 23", "100", "net", "23", "exclusive", {10000, 10000, 2300, 12300}},
      {"gross 123 at 23", "123", "gross", "23", "inclusive", {12300, 10000, 2300, 12300}},
      {"gross 10 at 23", "10", "gross", "23", "inclusive", {1000, 813, 187, 1000}},
      {"net 19,99 at 8 (159.92 up)", "19,99", "net", "8", "exclusive", {1999, 1999, 160, 2159}},
      {"net 0.01 at 50 (a half goes up)", "0.01", "net", "50", "exclusive", {1, 1, 1, 2}},
      {"rate 8,5 as 850 points", "100", "net", "8,5", "exclusive", {10000, 10000, 850, 10850}},
      {"rate 100 is 10000 points", "1", "net", "100", "exclusive", {100, 100, 100, 200}},
      {"not applicable at 0", "50", "net", "0", "not_applicable", {5000, 5000, 0, 5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json price = confirmedPrice(false, c.amount, c.basis, c.rate, c.behavior);
    EXPECT_EQ(price["taxCalculation"]["enteredMinor"], Json(c.expected.entered));
    EXPECT_EQ(price["netAmountMinor"], Json(c.expected.net));
    EXPECT_EQ(price["taxAmountMinor"], Json(c.expected.tax));
    EXPECT_EQ(price["amountMinor"], Json(c.expected.total));
  }
}

TEST(ConfirmedPrice, BuildsExactlyTheStoredMap) {
  // Blanks around the amount and the rate must not change the result.
  const Json price = confirmedPrice(false, " 19,99 ", "net", " 8 ", "exclusive");
  const Json expected{
      {"currency", "PLN"},
      {"amountMinor", 2159},
      {"netAmountMinor", 1999},
      {"taxAmountMinor", 160},
      {"taxBehavior", "exclusive"},
      {"taxFacts", "Input preview"},
      {"taxCalculation",
       Json{{"enteredMinor", 1999}, {"basis", "net"}, {"rateBasisPoints", 800}, {"rounding", "half_up"}}}};
  // Comparing whole maps also catches an added or renamed key, which checks of single values would
  // miss.
  EXPECT_EQ(price, expected);
}

// The key and field of the refusal, "" when the call passed.
std::pair<std::string, std::string> refusalOf(const std::function<void()>& call) {
  // Only PriceFieldError is caught; another exception leaves the helper and fails the test.
  try {
    call();
  } catch (const PriceFieldError& error) {
    // The message must equal the key, so code that sees only the base FormatError can still find
    // the text.
    EXPECT_EQ(std::string(error.what()), error.key());
    return {error.key(), error.field()};
  }
  return {"", ""};
}

TEST(ConfirmedPrice, RefusesWithTheKeyAndFieldOfTheFirstFailingCheck) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* key;
    const char* field;
  };
  // Most rows break one input. In "total past the limit" the entry 99999999 is itself allowed, and
  // the tax pushes the sum over. "100,01" is well formed but means 10001 points, so it is invalid,
  // while "1000" has four whole digits and fails the shape check first. "basis before treatment"
  // breaks several inputs at once to fix the order of the checks.
  const std::vector<Case> cases = {
      {"zero", [] { confirmedPrice(false, "0", "net", "23", "exclusive"); }, "priceAmountInvalid", "amount"},
      {"total past the limit", [] { confirmedPrice(false, "999999.99", "net", "23", "exclusive"); },
       "priceAmountInvalid", "amount"},
      {"malformed amount", [] { confirmedPrice(false, "12.345", "net", "23", "exclusive"); },
       "priceAmountInvalid", "amount"},
      {"rate 100,01", [] { confirmedPrice(false, "10", "net", "100,01", "exclusive"); }, "priceRateInvalid",
       "taxRate"},
      {"rate 1000", [] { confirmedPrice(false, "10", "net", "1000", "exclusive"); }, "priceRateRequired",
       "taxRate"},
      {"rate 23.456", [] { confirmedPrice(false, "10", "net", "23.456", "exclusive"); }, "priceRateRequired",
       "taxRate"},
      {"blank rate", [] { confirmedPrice(false, "10", "net", "  ", "exclusive"); }, "priceRateRequired",
       "taxRate"},
      {"not applicable at 5", [] { confirmedPrice(false, "10", "net", "5", "not_applicable"); },
       "priceRateInvalid", "taxRate"},
      {"basis", [] { confirmedPrice(false, "10", "brutto", "23", "inclusive"); }, "priceBasisRequired",
       "basis"},
      {"treatment", [] { confirmedPrice(false, "10", "net", "23", "reverse"); }, "priceTaxRequired",
       "taxBehavior"},
      {"basis before treatment", [] { confirmedPrice(false, "x", "", "x", ""); }, "priceBasisRequired",
       "basis"},
      {"currency", [] { confirmedPriceIn("pln", "facts", false, "10", "net", "23", "exclusive"); },
       "priceCurrencyRequired", "currencies"},
      {"tax facts", [] { confirmedPriceIn("PLN", "  ", false, "10", "net", "23", "exclusive"); },
       "priceTaxFactsRequired", "taxFacts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusalOf(c.call), std::make_pair(std::string(c.key), std::string(c.field)));
  }
}

TEST(ConfirmedPrice, AllowsZeroOnlyWhenAsked) {
  // A gross zero goes through the division by 12300 and must still give zero net and zero tax.
  const Json price = confirmedPrice(true, "0", "gross", "23", "inclusive");
  EXPECT_EQ(price["amountMinor"], Json(0));
  EXPECT_EQ(price["netAmountMinor"], Json(0));
  EXPECT_EQ(price["taxAmountMinor"], Json(0));
}

TEST(PriceMinor, ReadsTheCurrencyDigits) {
  struct Case {
    const char* name;
    const char* text;
    const char* currency;
    std::optional<int> exponent;
    std::int64_t minor;  // -1: refused
  };
  // Without an exponent only JPY is read in whole units here, so 1500 HUF becomes 150000 and KWD
  // takes two decimals, not three. The eight-digit row gives 9999999900, far above kMaxPriceMinor,
  // because priceMinor does not apply that limit.
  const std::vector<Case> cases = {
      {"comma and blanks in EUR", " 12,50 ", "EUR", std::nullopt, 1250},
      {"one decimal padded", "12,5", "PLN", std::nullopt, 1250},
      {"cents", "0.05", "PLN", std::nullopt, 5},
      {"whole", "7", "PLN", std::nullopt, 700},
      {"eight digits", "99999999", "PLN", std::nullopt, 9999999900},
      {"JPY whole", "1500", "JPY", std::nullopt, 1500},
      {"JPY fraction", "15.5", "JPY", std::nullopt, -1},
      {"exponent 0 in EUR", "15.5", "EUR", 0, -1},
      {"HUF in hundredths", "1500", "HUF", std::nullopt, 150000},
      {"KRW in hundredths", "0.5", "KRW", std::nullopt, 50},
      {"KWD two decimals", "12.35", "KWD", std::nullopt, 1235},
      {"KWD three decimals", "1.234", "KWD", std::nullopt, -1},
      {"nine digits", "123456789", "PLN", std::nullopt, -1},
      {"nine digits JPY", "123456789", "JPY", std::nullopt, -1},
      {"three decimals", "1.005", "PLN", std::nullopt, -1},
      {"sign", "-1", "PLN", std::nullopt, -1},
      {"point without digits", "12.", "PLN", std::nullopt, -1},
      {"empty", "", "PLN", std::nullopt, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A negative value can serve as the refusal mark because these calls leave signedAmount off,
    // so no row expects a negative amount.
    if (c.minor >= 0) {
      EXPECT_EQ(priceMinor(c.text, c.currency, c.exponent), c.minor);
    } else {
      // A field other than the default "amount" shows that the caller's name reaches the error.
      EXPECT_EQ(refusalOf([&] { priceMinor(c.text, c.currency, c.exponent, "basePrice"); }),
                std::make_pair(std::string("priceAmountInvalid"), std::string("basePrice")));
    }
  }
  // An unsupported exponent is refused before the text is parsed, and names "currencies" instead
  // of the caller's field.
  EXPECT_EQ(refusalOf([] { priceMinor("1", "BHD", 3); }),
            std::make_pair(std::string("priceCurrencyRequired"), std::string("currencies")));
}

}  // namespace
}  // namespace talvaris::commerce
