// A prepared catalogue offer's amounts.
#include "src/modules/commerce/data/catalog_offer_amounts.h"

#include "kit/json/readers.h"

namespace talvaris::commerce {

// Every amount is read on its own: one that cannot be read is none and leaves the others as they
// are.
CatalogOfferAmounts readCatalogOfferAmounts(const kit::Json& calculation, const std::string& cardCurrency) {
  const kit::Json& currency = calculation["currency"];
  // Only null gives way, so a `currencyExponent` of 0 is kept.
  const kit::Json exponent =
      calculation["currencyExponent"].isNull() ? calculation["exponent"] : calculation["currencyExponent"];
  const kit::Json card(cardCurrency);
  // Read twice below. With 9900, exponent 2, currency EUR and a PLN card, `price` is 99 EUR and
  // `final` 99 PLN: the currency is attached, not converted.
  const kit::Json& amount = calculation["amountMinor"];
  return CatalogOfferAmounts{.price = catalogPriceAmount(calculation, currency),
                             .net = catalogAmount(calculation["netAmountMinor"], currency, exponent),
                             .tax = catalogAmount(calculation["taxAmountMinor"], currency, exponent),
                             .gross = catalogAmount(calculation["grossAmountMinor"], card, exponent),
                             .discount = catalogAmount(calculation["discountAmountMinor"], card, exponent),
                             .final = catalogAmount(amount, card, exponent),
                             .zeroCharge = kit::json::intIfWithin(amount, 0, 0).has_value()};
}

}  // namespace talvaris::commerce
