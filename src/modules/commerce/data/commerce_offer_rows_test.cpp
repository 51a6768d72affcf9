// The commerce view's offer and order rows: their amounts read once, the rows kept as the reply gave them.
#include "src/modules/commerce/data/commerce_offer_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/core/errors.h"
#include "src/modules/commerce/data/catalog_offer_amounts.h"

namespace talvaris::commerce {
namespace {

using kit::Json;

// Checks how reply values become amounts, first for offers and orders and then for catalog offers.
// Literal Json goes through the readers, and the amounts that come back are compared by sameAmount
// with ones built by pln or by hand. The cases keep apart three outcomes that look alike: an
// amount of zero, an amount that is missing, and a charge that is exactly zero. The tests share no
// state, so they can run in any order.
std::optional<CommerceAmount> pln(const char* decimal) {
  return CommerceAmount{kit::Decimal::parse(decimal), kit::Currency::of("PLN")};
}

// Two missing amounts count as the same, and a missing one never equals a present one, so a lost
// amount fails the expectation instead of being dereferenced. The currencies must match as well:
// 80 PLN is not 80 EUR.
bool sameAmount(const std::optional<CommerceAmount>& a, const std::optional<CommerceAmount>& b) {
  if (!a || !b) return a.has_value() == b.has_value();
  return a->currency == b->currency && (a->amount <=> b->amount) == 0;
}

TEST(CommerceOfferRows, ReadTheTotalTheNonZeroPartsAndAZeroCharge) {
  // finalPrice is text and still enters the total, 100.50 + 20 = 120.5, while slaPrice as text
  // stays out of the parts. oneTimePrice counts in both places; basePrice and discountAmount do
  // not change the total.
  const Json calculation{{"currency", "PLN"},       {"finalPrice", "100.50"}, {"oneTimePrice", 20},
                         {"basePrice", 80},         {"modulesPrice", 0},      {"slaPrice", "5"},
                         {"discountAmount", -10.5}, {"amountMinor", 0}};
  const CommerceOfferAmounts amounts = readCommerceOfferAmounts(calculation);
  EXPECT_TRUE(sameAmount(amounts.total, pln("120.5")));
  // Zero and numeric text are no parts; the order is the calculation's keys' order on screen.
  ASSERT_EQ(amounts.parts.size(), 3u);
  EXPECT_EQ(amounts.parts[0].key, "basePrice");
  EXPECT_TRUE(sameAmount(amounts.parts[0].amount, pln("80")));
  EXPECT_EQ(amounts.parts[1].key, "oneTimePrice");
  EXPECT_EQ(amounts.parts[2].key, "discountAmount");
  EXPECT_TRUE(sameAmount(amounts.parts[2].amount, pln("-10.5")));
  EXPECT_TRUE(amounts.zeroCharge);
}

TEST(CommerceOfferRows, KeepTodaysReadingOfWhatIsNoAmount) {
  // The cases use no keys but `currency`, finalPrice and amountMinor. None of these is a part key,
  // so the loop can expect empty parts throughout.
  struct Case {
    const char* name;
    Json calculation;
    bool total;
    bool zeroCharge;
  };
  // In the objects that name PLN the total is present even without a readable price, because both
  // prices then count as 0. Only the missing currency or a calculation that is no object removes
  // it.
  const std::vector<Case> cases = {
      {"not an object", Json("x"), false, false},
      {"no currency: no total", Json{{"finalPrice", 10}}, false, false},
      {"unreadable prices count as 0", Json{{"currency", "PLN"}, {"finalPrice", "ten"}}, true, false},
      {"a real zero charge", Json{{"currency", "PLN"}, {"amountMinor", 0.0}}, true, true},
      {"a charge as text is no zero charge", Json{{"currency", "PLN"}, {"amountMinor", "0"}}, true, false},
      {"a charge", Json{{"currency", "PLN"}, {"amountMinor", 1}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CommerceOfferAmounts amounts = readCommerceOfferAmounts(c.calculation);
    EXPECT_EQ(amounts.total.has_value(), c.total);
    EXPECT_EQ(amounts.zeroCharge, c.zeroCharge);
    EXPECT_TRUE(amounts.parts.empty());
  }
  // The table asks just whether a total exists; this pins its value for an unreadable price to 0
  // PLN.
  EXPECT_TRUE(
      sameAmount(readCommerceOfferAmounts(Json{{"currency", "PLN"}, {"finalPrice", "ten"}}).total, pln("0")));
}

TEST(CommerceOfferRows, ReadListsOfRowsAndRefuseAnotherKind) {
  // The null between the two orders keeps its place as a row with an empty object, so row indexes
  // still match the reply. "12,50" with a comma gives no amount, yet its row stays.
  const std::vector<CommerceOrderRow> orders = readCommerceOrders(
      Json::array({Json{{"id", "o-1"}, {"gross_total", "12.50"}, {"currency", "PLN"}}, Json(),
                   Json{{"id", "o-2"}, {"gross_total", "12,50"}, {"currency", "PLN"}}}));
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[0].row["id"], Json("o-1"));
  EXPECT_TRUE(sameAmount(orders[0].grossTotal, pln("12.5")));
  EXPECT_EQ(orders[1].row, Json::object());
  EXPECT_FALSE(orders[2].grossTotal.has_value());
  // A null list means no rows, while an object in place of the list, or a number inside it,
  // throws.
  EXPECT_TRUE(readCommerceOrders(Json()).empty());
  EXPECT_THROW(readCommerceOrders(Json::object()), kit::FormatError);
  EXPECT_THROW(readCommerceOffers(Json::array({Json(1)})), kit::FormatError);

  const Json entry{{"offer", Json{{"id", "of-1"}}},
                   {"calculation", Json{{"currency", "PLN"}, {"finalPrice", 9}}}};
  const std::vector<CommerceOfferRow> offers = readCommerceOffers(Json::array({entry}));
  ASSERT_EQ(offers.size(), 1u);
  // The row holds the whole entry, its calculation included, even though the amounts were already
  // read from it.
  EXPECT_EQ(offers[0].entry, entry);
  EXPECT_TRUE(sameAmount(offers[0].amounts.total, pln("9")));
}

TEST(CatalogOfferAmounts, ReadNetAndTaxInTheCalculationsCurrencyAndTheDiscountInTheCards) {
  const Json calculation{{"currency", "PLN"},          {"currencyExponent", 2},  {"amountMinor", 8000},
                         {"netAmountMinor", 8130},     {"taxAmountMinor", 1870}, {"grossAmountMinor", 10000},
                         {"discountAmountMinor", 2000}};
  // Minor units scale by the exponent: 8000 with exponent 2 is 80. That 80 appears as `price` in
  // PLN and as `final` in the EUR passed as the second argument. The figures agree: 81.30 + 18.70
  // = 100, less 20 is 80.
  const CatalogOfferAmounts amounts = readCatalogOfferAmounts(calculation, "EUR");
  EXPECT_TRUE(sameAmount(amounts.price, pln("80")));
  EXPECT_TRUE(sameAmount(amounts.net, pln("81.3")));
  EXPECT_TRUE(sameAmount(amounts.tax, pln("18.7")));
  const kit::Currency eur = kit::Currency::of("EUR");
  EXPECT_TRUE(sameAmount(amounts.gross, CommerceAmount{kit::Decimal(100), eur}));
  EXPECT_TRUE(sameAmount(amounts.discount, CommerceAmount{kit::Decimal(20), eur}));
  EXPECT_TRUE(sameAmount(amounts.final, CommerceAmount{kit::Decimal(80), eur}));
  EXPECT_FALSE(amounts.zeroCharge);

  // JPY by the exponent the calculation names, else by its own digits; only the integer 0 is no charge.
  const CatalogOfferAmounts yen =
      readCatalogOfferAmounts(Json{{"currency", "JPY"}, {"exponent", 0}, {"amountMinor", 0}}, "JPY");
  EXPECT_TRUE(sameAmount(yen.final, CommerceAmount{kit::Decimal(0), kit::Currency::of("JPY")}));
  EXPECT_TRUE(yen.zeroCharge);
  EXPECT_FALSE(readCatalogOfferAmounts(Json{{"currency", "PLN"}, {"amountMinor", 0.0}}, "PLN").zeroCharge);
  // 2^63 is one past the largest signed 64-bit integer; an amount beyond that range must not be
  // mistaken for a zero charge.
  EXPECT_FALSE(
      readCatalogOfferAmounts(Json{{"currency", "PLN"}, {"amountMinor", Json(std::uint64_t{1} << 63)}}, "PLN")
          .zeroCharge);
  // The net amount is text and the calculation names no currency. The expected result is missing
  // amounts, not zeros.
  const CatalogOfferAmounts unreadable =
      readCatalogOfferAmounts(Json{{"netAmountMinor", "81"}, {"amountMinor", 1}}, "");
  EXPECT_FALSE(unreadable.net.has_value());
  EXPECT_FALSE(unreadable.final.has_value());
  EXPECT_FALSE(unreadable.price.has_value());
}

}  // namespace
}  // namespace talvaris::commerce
