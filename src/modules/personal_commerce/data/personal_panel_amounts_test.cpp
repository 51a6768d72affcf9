// The panel's amounts read once per reply: the offers' prices, the orders' amounts and a preview's
// breakdown, each none where the reply's amount cannot be read.
#include "src/modules/personal_commerce/data/personal_panel_amounts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/json/testing/json_edit.h"

namespace talvaris::personal_commerce {
namespace {

using kit::Json;

// "none" or "<amount> <currency>/<places>".
std::string described(const std::optional<PersonalAmount>& amount) {
  if (!amount) return "none";
  // The amount's text drops trailing zeros, so the places are printed apart: 1250 in PLN reads
  // "12.5 PLN/2". That way a test sees both the value and the digits it was read by.
  return amount->amount.toString() + " " + amount->currency + "/" + std::to_string(amount->places);
}

// The exponent defaults to null, which makes personalAmount choose the digits by currency. All
// three keys are present in the result, so a case that needs a key to be absent builds its Json by
// hand.
Json price(Json currency, Json minor, Json exponent = Json()) {
  return Json{{"currency", std::move(currency)},
              {"amountMinor", std::move(minor)},
              {"exponent", std::move(exponent)}};
}

// Each case wraps one price in a catalogue row and expects exactly one price back, including the
// cases whose amount cannot be read.
TEST(PersonalPanelAmounts, ReadEachOffersPricesInOrder) {
  struct Case {
    const char* name;
    Json price;
    const char* currency;
    const char* read;
  };
  // With no exponent PLN and EUR take two digits and JPY none, while BHD here is given 3, so 12345
  // becomes 12.345. The last two cases have no text currency: it reads as "" and the amount falls
  // back to two digits, 100 giving 1.
  const std::vector<Case> cases = {
      {"PLN", price(Json("PLN"), Json(1250)), "PLN", "12.5 PLN/2"},
      {"JPY without digits", price(Json("JPY"), Json(1500)), "JPY", "1500 JPY/0"},
      {"three digits", price(Json("BHD"), Json(12345), Json(3)), "BHD", "12.345 BHD/3"},
      {"negative", price(Json("EUR"), Json(-1)), "EUR", "-0.01 EUR/2"},
      {"huge", price(Json("PLN"), Json(99999999999)), "PLN", "999999999.99 PLN/2"},
      {"not a number", price(Json("PLN"), Json("12.50")), "PLN", "none"},
      {"no amount", Json{{"currency", "PLN"}}, "PLN", "none"},
      {"no currency", Json{{"amountMinor", 100}}, "", "1 /2"},
      {"currency of another kind", price(Json(985), Json(100)), "", "1 /2"},
  };
  for (const Case& c : cases) {
    // The trace names the failing case, since all of them share the assertions below.
    SCOPED_TRACE(c.name);
    const Json row{{"definition", Json{{"prices", Json::array({c.price})}}}};
    const std::vector<PersonalOfferPrice> prices = readPersonalOfferPrices(row);
    ASSERT_EQ(prices.size(), 1u);
    EXPECT_EQ(prices.front().currency, c.currency);
    EXPECT_EQ(described(prices.front().amount), c.read);
  }
  // Rows that are not objects are no prices; a definition without prices has none.
  const Json mixed{{"definition", Json{{"prices", Json::array({Json("PLN"), price(Json("EUR"), Json(5))})}}}};
  // The text row "PLN" is skipped and the object after it is kept, so one price remains.
  ASSERT_EQ(readPersonalOfferPrices(mixed).size(), 1u);
  EXPECT_EQ(readPersonalOfferPrices(mixed).front().currency, "EUR");
  // A definition that is text counts as one without prices and does not throw.
  EXPECT_TRUE(readPersonalOfferPrices(Json{{"definition", Json("x")}}).empty());
}

TEST(PersonalPanelAmounts, ReadTheFilteredOffersAndEveryOrder) {
  // The three skus share tool and price and differ in kind and billing model, so only the filter
  // decides which of them is listed.
  const auto sku = [](const char* id, const char* kind, const char* billing) {
    return Json{{"skuVersionId", id},
                {"toolKey", "tool"},
                {"definition", Json{{"kind", kind},
                                    {"billingModel", billing},
                                    {"prices", Json::array({price(Json("PLN"), Json(990))})}}}};
  };
  const Json catalog{
      {"skus", Json::array({sku("a", "capability_units", "one_time"), sku("b", "credit_pack", "one_time"),
                            sku("c", "capability_units", "credits")})}};
  // The orders cover the three ways to an amount: digits by currency, digits by the row's own
  // exponent, and a null amount.
  const std::vector<Json> orders = {
      Json{{"orderId", "o-1"}, {"amountMinor", 2500}, {"currency", "PLN"}},
      Json{{"orderId", "o-2"}, {"amountMinor", 2500}, {"currency", "JPY"}, {"currencyExponent", 2}},
      Json{{"orderId", "o-3"}, {"amountMinor", Json()}, {"currency", "PLN"}}};
  // Only "a" passes: "b" is a credit pack, and "c" is paid with credits, which `moneyOnly` leaves
  // out.
  const PersonalPanelAmounts money =
      readPersonalPanelAmounts(catalog, orders, {.toolKey = "tool", .moneyOnly = true});
  ASSERT_EQ(money.offers.size(), 1u);
  EXPECT_EQ(money.offers[0].row["skuVersionId"], Json("a"));
  ASSERT_EQ(money.offers[0].prices.size(), 1u);
  EXPECT_EQ(described(money.offers[0].prices[0].amount), "9.9 PLN/2");
  ASSERT_EQ(money.orders.size(), 3u);
  // The whole row is kept next to the amount, unchanged.
  EXPECT_EQ(money.orders[0].row, orders[0]);
  EXPECT_EQ(described(money.orders[0].amount), "25 PLN/2");
  // The row's exponent of 2 wins over the yen's usual zero digits, so 2500 is 25 and not 2500.
  EXPECT_EQ(described(money.orders[1].amount), "25 JPY/2");
  // The order with the null amount keeps its place in the list, which is why the size above is 3.
  EXPECT_EQ(described(money.orders[2].amount), "none");

  // The same catalogue under the credit pack filter gives just "b", and an empty order list gives
  // no lines.
  const PersonalPanelAmounts packs = readPersonalPanelAmounts(catalog, {}, {.creditPacks = true});
  ASSERT_EQ(packs.offers.size(), 1u);
  EXPECT_EQ(packs.offers[0].row["skuVersionId"], Json("b"));
  EXPECT_TRUE(packs.orders.empty());
  // A catalogue without `skus` is read as one without offers.
  EXPECT_TRUE(readPersonalPanelAmounts(Json::object(), {}, {}).offers.empty());
}

TEST(PersonalPanelAmounts, ReadAPreviewsBreakdownByItsPriceDigits) {
  struct Case {
    const char* name;
    Json preview;
    const char* currency;
    const char* before;
    const char* discount;
    const char* final;
  };
  // The cases check the fallbacks and that amounts are read, not judged: a discount of -1 comes
  // out as -0.01 here, and it is personalPreviewMatches that refuses negative amounts. In the last
  // case every key is present with a wrong kind, so no fallback applies and all three are none.
  const std::vector<Case> cases = {
      {"a discount", Json{{"grossAmountMinor", 10000}, {"discountAmountMinor", 2000}, {"amountMinor", 8000}},
       "PLN", "100 PLN/2", "20 PLN/2", "80 PLN/2"},
      {"no discount: before is the final amount, the discount 0", Json{{"amountMinor", 1999}}, "EUR",
       "19.99 EUR/2", "0 EUR/2", "19.99 EUR/2"},
      {"JPY", Json{{"amountMinor", 1500}}, "JPY", "1500 JPY/0", "0 JPY/0", "1500 JPY/0"},
      {"the price's digits", Json{{"price", Json{{"exponent", 3}}}, {"amountMinor", 12345}}, "BHD",
       "12.345 BHD/3", "0 BHD/3", "12.345 BHD/3"},
      {"a negative discount", Json{{"discountAmountMinor", -1}, {"amountMinor", 1}}, "PLN", "0.01 PLN/2",
       "-0.01 PLN/2", "0.01 PLN/2"},
      {"not numbers",
       Json{{"grossAmountMinor", "100"}, {"discountAmountMinor", Json()}, {"amountMinor", true}}, "PLN",
       "none", "none", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PersonalPriceBreakdown breakdown = readPersonalPriceBreakdown(c.preview, c.currency);
    EXPECT_EQ(described(breakdown.beforeDiscount), c.before);
    EXPECT_EQ(described(breakdown.discount), c.discount);
    EXPECT_EQ(described(breakdown.final), c.final);
  }
}

TEST(PersonalPanelAmounts, ReadAnOrdersTermsInItsCurrencyWithItsOwnAmountWhereTheTermsNameNone) {
  // These terms lack `amountMinor` on purpose, so the order has to supply it. Their exponent of 0
  // sets the digits.
  const Json terms{
      {"grossAmountMinor", 5000}, {"discountAmountMinor", 1000}, {"price", Json{{"exponent", 0}}}};
  const PersonalPriceBreakdown own =
      readPersonalOrderBreakdown(Json{{"currency", "JPY"}, {"amountMinor", 4000}, {"terms", terms}});
  // Gross and discount come from the terms, and only the final 4000 is the order's own.
  EXPECT_EQ(described(own.beforeDiscount), "5000 JPY/0");
  EXPECT_EQ(described(own.discount), "1000 JPY/0");
  EXPECT_EQ(described(own.final), "4000 JPY/0");
  // The terms' own amount stands; without terms the order's amount is all there is.
  const PersonalPriceBreakdown frozen = readPersonalOrderBreakdown(
      Json{{"currency", "PLN"}, {"amountMinor", 4000}, {"terms", Json{{"amountMinor", 3000}}}});
  // 3000 from the terms gives 30. The order's 4000 would have given 40.
  EXPECT_EQ(described(frozen.final), "30 PLN/2");
  const PersonalPriceBreakdown bare =
      readPersonalOrderBreakdown(Json{{"currency", "PLN"}, {"amountMinor", 4000}});
  // With no terms there is no gross either, so the order's 4000 serves as both the amount before
  // the discount and the final one.
  EXPECT_EQ(described(bare.beforeDiscount), "40 PLN/2");
  EXPECT_EQ(described(bare.final), "40 PLN/2");
}

// The base preview satisfies every check for a request without a code: 1000 - 200 = 800 and a hash
// of 64 times 'a'. A case replaces or adds just the keys it names, so a refusal can be traced to
// them.
Json preview(std::initializer_list<std::pair<std::string_view, Json>> changes = {}) {
  kit::JsonObjectBuilder out(Json{{"schemaVersion", 1},
                                  {"skuVersionId", "sku-1"},
                                  {"quantity", 1},
                                  {"currency", "PLN"},
                                  {"providerMode", "test"},
                                  {"grossAmountMinor", 1000},
                                  {"discountAmountMinor", 200},
                                  {"amountMinor", 800},
                                  {"calculationHash", std::string(64, 'a')}});
  for (const auto& [key, value] : changes) out.set(key, value);
  return out.build();
}

TEST(PersonalPreview, MatchesOnlyTheRequestItAnswers) {
  const PersonalPreviewRequest plain{
      .skuVersionId = PersonalSkuVersionId::require("sku-1"), .currency = "PLN", .providerMode = "test"};
  // Differs from `plain` in the flag alone, so the snapshot rule is tested with all else equal.
  PersonalPreviewRequest coded = plain;
  coded.withCode = true;
  struct Case {
    const char* name;
    Json preview;
    PersonalPreviewRequest request;
    bool matches;
  };
  // Some refusals isolate one rule. In "discount over gross" the sum holds, 1000 - 1200 = -200, so
  // the sign is what fails. In the 64-bit case the sum holds too, but 1 << 63 is one more than the
  // largest signed 64-bit integer, so the range check has to catch it.
  const Case cases[] = {
      {"as asked", preview(), plain, true},
      {"with a code and its snapshot", preview({{"discountSnapshot", Json{{"code", "SPRING"}}}}), coded,
       true},
      {"a code without a snapshot", preview(), coded, false},
      {"a snapshot without a code", preview({{"discountSnapshot", Json::object()}}), plain, false},
      {"sum broken", preview({{"amountMinor", 900}}), plain, false},
      {"discount over gross", preview({{"discountAmountMinor", 1200}, {"amountMinor", -200}}), plain, false},
      {"upper-case hash", preview({{"calculationHash", std::string(64, 'A')}}), plain, false},
      {"short hash", preview({{"calculationHash", std::string(63, 'a')}}), plain, false},
      {"another currency", preview({{"currency", "EUR"}}), plain, false},
      {"another mode", preview({{"providerMode", "live"}}), plain, false},
      {"two units", preview({{"quantity", 2}}), plain, false},
      {"schema 2", preview({{"schemaVersion", 2}}), plain, false},
      {"amount as text", preview({{"grossAmountMinor", "1000"}}), plain, false},
      {"amounts past the 64-bit range",
       preview({{"grossAmountMinor", Json(std::uint64_t{1} << 63)},
                {"amountMinor", Json(std::uint64_t{1} << 63)},
                {"discountAmountMinor", 0}}),
       plain, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Matching is a plain yes or no: a preview of the wrong kind or range gives false and does not
    // throw.
    EXPECT_EQ(personalPreviewMatches(c.preview, c.request), c.matches);
  }
}

}  // namespace
}  // namespace talvaris::personal_commerce
