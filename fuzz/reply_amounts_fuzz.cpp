// The readers of reply amounts from any input (a commerce view, a prepared calculation, a product definition
// and the personal panel's catalogue, orders and preview, between NUL bytes): each reads an amount or none
// and throws nothing but a FormatError for a malformed list; an amount read is in a currency of three
// capitals and an offer's parts are never zero.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/money/money.h"
#include "src/modules/commerce/data/catalog_offer_amounts.h"
#include "src/modules/commerce/data/commerce_amounts.h"
#include "src/modules/commerce/data/commerce_offer_rows.h"
#include "src/modules/personal_commerce/data/personal_panel_amounts.h"

namespace {

using talvaris::fuzz::require;
namespace commerce = talvaris::commerce;
namespace personal = talvaris::personal_commerce;

// No amount is a valid reading, so the rule applies just to an amount that is present.
void requireCurrency(const std::optional<commerce::CommerceAmount>& amount) {
  if (amount) require(kit::isCurrencyCodeText(amount->currency.code()), "a currency of three capitals");
}

// The list readers and the annual price run inside refusedOnlyAsFormatError; the other readers are
// called bare, so an exception from one of them escapes and ends the run. The arguments may be any
// JSON, even a number, so looking up a key has to work on a value that is no object.
void readCommerce(const kit::Json& view, const kit::Json& calculation, const kit::Json& definition) {
  // Each guarded reader has its own block, so a refused offers list does not keep the orders from
  // being read.
  talvaris::fuzz::refusedOnlyAsFormatError([&] {
    for (const commerce::CommerceOfferRow& row : commerce::readCommerceOffers(view["offers"])) {
      requireCurrency(row.amounts.total);
      for (const commerce::CommercePricePart& part : row.amounts.parts) {
        // A part may lack an amount, but one that is present must differ from zero: a reader that
        // turned a zero into an amount, and not into none, fails here.
        require(!part.amount || !part.amount->amount.isZero(), "an offer's part is never zero");
        requireCurrency(part.amount);
      }
    }
  });
  talvaris::fuzz::refusedOnlyAsFormatError([&] {
    for (const commerce::CommerceOrderRow& row : commerce::readCommerceOrders(view["orders"]))
      requireCurrency(row.grossTotal);
  });
  requireCurrency(commerce::commerceReceiptAmount(view));
  // The currency is any string the view holds, with no check of its form, and empty text when it
  // is no string. The reader therefore meets currency texts that are not three capitals and must
  // still give valid amounts or none.
  const std::string card = view["currency"].isString() ? std::string(view["currency"].asString()) : "";
  const commerce::CatalogOfferAmounts offer = commerce::readCatalogOfferAmounts(calculation, card);
  for (const auto* amount :
       {&offer.price, &offer.net, &offer.tax, &offer.gross, &offer.discount, &offer.final})
    requireCurrency(*amount);
  // Here the currency goes in as raw JSON of any type, unlike the text passed to
  // readCatalogOfferAmounts.
  requireCurrency(commerce::catalogPriceAmount(definition, calculation["currency"]));
  talvaris::fuzz::refusedOnlyAsFormatError([&] {
    if (auto annual = commerce::catalogAnnualPrice(definition, calculation["currency"]))
      requireCurrency(annual->amount);
  });
}

// Zero suits a currency without minor units and 2 one with hundredths; a negative count or 7
// fails.
void requirePlaces(const std::optional<personal::PersonalAmount>& amount) {
  if (amount) require(amount->places >= 0 && amount->places <= 6, "an amount's digits are 0 to 6");
}

// Orders that are no array leave the rows empty, and the size check below then demands a panel
// without order lines.
void readPersonal(const kit::Json& catalog, const kit::Json& orders, const kit::Json& preview) {
  std::vector<kit::Json> rows;
  if (orders.isArray())
    for (const kit::Json& order : orders.elements()) rows.push_back(order);
  // Both filters run over the same catalogue and rows. The filter may change the offers but not
  // the orders: three rows must give three lines each time.
  for (const personal::PersonalOfferFilter& filter : {personal::PersonalOfferFilter{.moneyOnly = true},
                                                      personal::PersonalOfferFilter{.creditPacks = true}}) {
    const personal::PersonalPanelAmounts panel = personal::readPersonalPanelAmounts(catalog, rows, filter);
    require(panel.orders.size() == rows.size(), "every order has its line");
    for (const personal::PersonalOffer& offer : panel.offers)
      for (const personal::PersonalOfferPrice& price : offer.prices) requirePlaces(price.amount);
    for (const personal::PersonalOrderLine& line : panel.orders) requirePlaces(line.amount);
  }
  // The currency is fixed while the preview is arbitrary, so the preview's own content may
  // disagree with it.
  const personal::PersonalPriceBreakdown breakdown = personal::readPersonalPriceBreakdown(preview, "PLN");
  for (const auto* amount : {&breakdown.beforeDiscount, &breakdown.discount, &breakdown.final})
    requirePlaces(*amount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 6);
  std::vector<kit::Json> values;
  // A part that is no JSON becomes a default value and is not skipped, because the readers go by
  // position: with a broken second part, the definition must still be values[2].
  for (std::string_view part : parts) values.push_back(kit::json::tryParse(part).value_or(kit::Json()));
  readCommerce(values[0], values[1], values[2]);
  readPersonal(values[3], values[4], values[5]);
  return 0;
}
