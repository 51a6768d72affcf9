// PriceEntry: one editable price of the pricing editors (currency, gross or net basis, tax exemption, the
// amount and tax-rate texts, the last refusal), made from a stored price map; `priceInput` turns it into
// the price input every pricing command sends, `pricePreview` gives the live net, tax and gross amounts.
//
//   PriceEntry entry = PriceEntry::from(storedPrice);
//   entry.amount = "123"; entry.basis = "gross"; entry.rate = "23";
//   kit::Json input = priceInput(entry);   // {currency PLN, priceInput {enteredMinor 12300, ...}}
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/money/money.h"
#include "src/modules/commerce/model/price_input.h"

namespace talvaris::platform_pricing {

struct PriceEntry {
  std::optional<std::string> currency{};
  std::optional<std::string> taxBehavior{};
  std::optional<std::string> basis{};
  bool taxExempt = false;
  std::optional<commerce::PriceFieldError> error{};
  // The text inputs' texts.
  std::string amount{};
  std::string rate{};
  std::string net{};
  std::string tax{};
  std::string taxFacts{};

  // From a price map: the entered amount (else the gross one), the rate of its calculation, the stored
  // net and tax amounts, exempt for the tax behaviour "not_applicable". A wrong type is a kit::FormatError.
  static PriceEntry from(const kit::Json& price);
  // An empty PLN entry.
  static PriceEntry pln();

  // {currency, amount, basis, rate, taxExempt}: what the editors compare to see a change.
  kit::Json draftState() const;

  // The first show of the entry control: a stored price without a basis takes it from its tax behaviour
  // ("exclusive" net with the stored net amount entered, anything else gross; "not_applicable" rate "0").
  void deriveBasis();
};

// The price input {currency "PLN", priceInput {enteredMinor, basis, rateBasisPoints, taxExempt}}, or a
// PriceFieldError (also kept in `entry.error`): currency, basis, amount (1 to 99,999,999 minor units, 0 too
// with `allowZero`), rate text (up to three digits and two decimals), rate at most 100 %.
kit::Json priceInput(PriceEntry& entry, bool allowZero = false);

// In PLN.
struct PricePreview {
  kit::Money net{kit::Currency::of("PLN")};
  kit::Money tax{kit::Currency::of("PLN")};
  kit::Money gross{kit::Currency::of("PLN")};
};
// The confirmed amounts of a complete and valid entry, none otherwise (nothing is reported).
std::optional<PricePreview> pricePreview(const PriceEntry& entry, bool allowZero);

}  // namespace talvaris::platform_pricing
