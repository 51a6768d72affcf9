// The price families' amounts read at the reply: each reader's own members, in the price's currency and
// digits, absent and mistyped members.
#include "src/modules/platform_pricing/data/price_amounts.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;

// Feeds hand-built JSON prices to the readers and compares the results as text, so that one
// expected string checks both an amount and the digits of its currency. A table drives the three
// price readers through the same inputs and shows where they differ; the later tests cover the
// editor's amounts and the currency correction. An absent optional is written as "none" and, in
// the table, a kit::FormatError as "throws", which keeps absence and refusal apart.
std::string edited(const std::optional<kit::Money>& amount) {
  return amount ? kit::intl::formatAmount(*amount, "") : "none";
}

TEST(PriceAmounts, APriceIsItsCurrencyAndItsMinorUnits) {
  struct Case {
    const char* name;
    Json price;
    const char* listed;   // listedOfferPrice: currency and amount, or "throws"
    const char* offered;  // offerPriceOf: the same, "none" or "throws"
    const char* amount;   // priceAmountOf
  };
  // The digits follow the currency: 12345 is 123.45 in PLN, 500 stays 500 in JPY and 1234 is 1.234
  // in KWD. The three readers part only on absence: without a currency listedOfferPrice throws,
  // offerPriceOf gives none, and priceAmountOf still reads 250 as 2.50 with the two fallback
  // digits.
  const std::vector<Case> cases = {
      {"PLN", Json{{"currency", "PLN"}, {"amountMinor", 12345}}, "PLN 123.45", "PLN 123.45", "123.45"},
      {"JPY", Json{{"currency", "JPY"}, {"amountMinor", 500}}, "JPY 500", "JPY 500", "500"},
      {"KWD", Json{{"currency", "KWD"}, {"amountMinor", 1234}}, "KWD 1.234", "KWD 1.234", "1.234"},
      {"not a code", Json{{"currency", "zł"}, {"amountMinor", 250}}, "zł 2.50", "zł 2.50", "2.50"},
      {"negative", Json{{"currency", "EUR"}, {"amountMinor", -1}}, "EUR -0.01", "EUR -0.01", "-0.01"},
      {"zero", Json{{"currency", "PLN"}, {"amountMinor", 0}}, "PLN 0.00", "PLN 0.00", "0.00"},
      {"no amount", Json{{"currency", "PLN"}}, "throws", "none", "none"},
      {"no currency", Json{{"amountMinor", 250}}, "throws", "none", "2.50"},
      {"null amount", Json{{"currency", "PLN"}, {"amountMinor", nullptr}}, "throws", "none", "none"},
      {"text amount", Json{{"currency", "PLN"}, {"amountMinor", "250"}}, "throws", "throws", "throws"},
      {"real amount", Json{{"currency", "PLN"}, {"amountMinor", 2.5}}, "throws", "throws", "throws"},
      {"number currency", Json{{"currency", 985}, {"amountMinor", 250}}, "throws", "throws", "throws"},
  };
  // Takes the read as a callable so that the exception is raised inside the try. Only
  // kit::FormatError counts as a refusal; another exception type escapes and fails the test.
  const auto attempt = [](const auto& read) -> std::string {
    try {
      return read();
    } catch (const kit::FormatError&) {
      return "throws";
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(attempt([&] {
                const OfferPrice listed = listedOfferPrice(c.price);
                return listed.currency + " " + kit::intl::formatAmount(listed.amount, "");
              }),
              c.listed);
    EXPECT_EQ(attempt([&] {
                const std::optional<OfferPrice> offered = offerPriceOf(c.price);
                return offered ? offered->currency + " " + kit::intl::formatAmount(offered->amount, "")
                               : std::string("none");
              }),
              c.offered);
    EXPECT_EQ(attempt([&] { return edited(priceAmountOf(c.price)); }), c.amount);
  }
}

TEST(PriceAmounts, AnEditorOpensTheEnteredAmountElseTheAmountAndTheNetAndTax) {
  const Json price{
      {"currency", "PLN"}, {"amountMinor", 12300}, {"netAmountMinor", 10000}, {"taxAmountMinor", 2300}};
  struct Case {
    const char* name;
    Json calculation;
    const char* entered;
  };
  // An enteredMinor that is present wins even when it is 0, and an explicit null gives none
  // instead of falling back. Only a calculation without the member opens the price's own 12300 as
  // 123.00.
  for (const Case& c : std::vector<Case>{{"entered", Json{{"enteredMinor", 10000}}, "100.00"},
                                         {"entered zero", Json{{"enteredMinor", 0}}, "0.00"},
                                         {"entered null", Json{{"enteredMinor", nullptr}}, "none"},
                                         {"no entered amount", Json::object(), "123.00"}}) {
    SCOPED_TRACE(c.name);
    const PriceEntryAmounts amounts = priceEntryAmountsOf(price, c.calculation, "PLN");
    EXPECT_EQ(edited(amounts.entered), c.entered);
    EXPECT_EQ(edited(amounts.net), "100.00");
    EXPECT_EQ(edited(amounts.tax), "23.00");
  }
  // Yen has no minor digits, so 500 opens as 500. The absent net and tax stay none and are not
  // turned into zero.
  const PriceEntryAmounts yen = priceEntryAmountsOf(Json{{"amountMinor", 500}}, Json::object(), "JPY");
  EXPECT_EQ(edited(yen.entered), "500");
  EXPECT_EQ(edited(yen.net), "none");
  EXPECT_EQ(edited(yen.tax), "none");
  // A wrong type is refused in either argument: here a text in the tax calculation, below a
  // fraction in the price.
  EXPECT_THROW(priceEntryAmountsOf(price, Json{{"enteredMinor", "100"}}, "PLN"), kit::FormatError);
  EXPECT_THROW(priceEntryAmountsOf(Json{{"netAmountMinor", 1.5}}, Json::object(), "PLN"), kit::FormatError);
}

TEST(PriceAmounts, ACorrectionIsItsBasisPointsAndItsFixedPart) {
  const kit::Currency eur = kit::Currency::of("EUR");
  const CurrencyCorrection both = currencyCorrectionOf(Json{{"basisPoints", -250}, {"fixedMinor", 199}}, eur);
  EXPECT_EQ(both.basisPoints, -250);
  EXPECT_EQ(both.fixed, kit::Money::ofMinor(199, eur));
  // A null correction is no error: both parts read as zero, the fixed one in the currency asked
  // for. An empty array is refused below, so it does not pass for an absent correction.
  const CurrencyCorrection none = currencyCorrectionOf(Json(nullptr), kit::Currency::of("JPY"));
  EXPECT_EQ(none.basisPoints, 0);
  EXPECT_EQ(none.fixed, kit::Money::ofMinor(0, kit::Currency::of("JPY")));
  EXPECT_THROW(currencyCorrectionOf(Json::array(), eur), kit::FormatError);
  EXPECT_THROW(currencyCorrectionOf(Json{{"fixedMinor", "1"}}, eur), kit::FormatError);
  EXPECT_THROW(currencyCorrectionOf(Json{{"basisPoints", 1.5}}, eur), kit::FormatError);
}

}  // namespace
}  // namespace talvaris::platform_pricing
