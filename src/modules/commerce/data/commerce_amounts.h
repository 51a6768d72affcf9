// The readers of a commerce reply's amounts: a number exactly as the reply wrote it, a currency, an amount
// in its main unit, minor units by an exponent, and the amounts of a catalogue price row and a receipt.
// What they cannot read is none, which a screen shows as "—"; only a malformed list throws.
//
//   std::optional<CommerceAmount> total = commerceAmount(order["gross_total"], order["currency"]);
//   std::optional<CommerceAmount> price = catalogPriceAmount(priceRow, kit::Json("PLN"));
#pragma once

#include <optional>

#include "kit/json/json.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"

namespace talvaris::commerce {

// A reply's amount exactly as written, in its currency's main unit (12.5 is twelve and a half); rounded
// to the currency's digits only where shown.
struct CommerceAmount {
  kit::Decimal amount;
  kit::Currency currency;

  friend bool operator==(const CommerceAmount&, const CommerceAmount&) = default;
};

// A reply's number exactly as written (integers exactly, reals by their shortest round-trip digits, numeric
// text); none for anything else.
std::optional<kit::Decimal> commerceNumber(const kit::Json& value);
// A JSON number only (an integer exactly, a finite real by its shortest digits); none for text and the rest.
std::optional<kit::Decimal> commerceExactNumber(const kit::Json& value);

// A reply's currency: a code ICU knows with ICU's digits, else three capitals with kit's table; none for
// anything else.
std::optional<kit::Currency> commerceCurrency(const kit::Json& currency);
// A JSON number (its shortest round-trip digits) or numeric text in `currency`; none without a finite
// number or a currency.
std::optional<CommerceAmount> commerceAmount(const kit::Json& amount, const kit::Json& currency);
// The same for an exact amount.
std::optional<CommerceAmount> commerceAmount(const kit::Decimal& amount, const kit::Json& currency);

// Minor units (a JSON number) divided by 10 to the exponent (the row's 0..18, else the currency's digits),
// read as commerceAmount; none for an amount that is no number or a missing currency.
std::optional<CommerceAmount> catalogAmount(const kit::Json& amountMinor, const kit::Json& currency,
                                            const kit::Json& exponent = kit::Json());
// A catalogue price row's `amountMinor` by its `currencyExponent`, else its `exponent`.
std::optional<CommerceAmount> catalogPriceAmount(const kit::Json& price, const kit::Json& currency);

// The yearly price a product definition lists for `currency`: none without such a row; its amount none
// when the row's amount cannot be read. `annualPrices` through catalogRows (kit::FormatError).
struct CatalogAnnualPrice {
  std::optional<CommerceAmount> amount;
};
std::optional<CatalogAnnualPrice> catalogAnnualPrice(const kit::Json& definition, const kit::Json& currency);

// A receipt's `amount` in its `currency`.
std::optional<CommerceAmount> commerceReceiptAmount(const kit::Json& receipt);

}  // namespace talvaris::commerce
