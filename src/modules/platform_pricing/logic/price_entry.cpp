// The price entry, its price input and its preview: integer minor units throughout.
#include "src/modules/platform_pricing/logic/price_entry.h"

#include <regex>

#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "src/modules/platform_pricing/logic/offer_readers.h"

namespace talvaris::platform_pricing {
namespace {

// Turns stored prices into editable texts and those texts back into checked integers. `from` fills
// an entry, `deriveBasis` completes one stored without a basis, and then `priceInput` builds the
// command input while `pricePreview` computes amounts from the same texts. Both report bad input
// through PriceFieldError, but only `priceInput` records it in the entry.
std::string edited(const std::optional<kit::Money>& amount) {
  return amount ? kit::intl::formatAmount(*amount, "") : std::string();
}

const kit::Currency kPln = kit::Currency::of("PLN");

// Exemption is tested before the basis, so an exempt net entry is "not_applicable" and not
// "exclusive".
const char* behaviorOf(const PriceEntry& entry) {
  if (entry.taxExempt) return "not_applicable";
  return entry.basis == "net" ? "exclusive" : "inclusive";
}

}  // namespace

PriceEntry PriceEntry::from(const kit::Json& price) {
  PriceEntry entry;
  entry.currency = textAt(price, "currency");
  entry.taxBehavior = textAt(price, "taxBehavior");
  const kit::Json calculation = mapOf(price["taxCalculation"]);
  entry.basis = textAt(calculation, "basis");
  entry.taxExempt = entry.taxBehavior == "not_applicable";
  // The currency must be read first, because the amounts are interpreted with it.
  const PriceEntryAmounts amounts = priceEntryAmountsOf(price, calculation, entry.currency.value_or(""));
  entry.amount = edited(amounts.entered);
  // Without a readable rate the text stays empty, which `priceInput` refuses unless the entry is
  // exempt.
  if (const std::optional<std::int64_t> rate = kit::json::intIfWithin(calculation["rateBasisPoints"])) {
    // Basis points as a percent with two decimals: 2300 is "23.00".
    entry.rate = kit::Decimal::fromUnits(*rate, 2).fixedText(2);
  }
  entry.net = edited(amounts.net);
  entry.tax = edited(amounts.tax);
  entry.taxFacts = textAt(price, "taxFacts").value_or("");
  return entry;
}

PriceEntry PriceEntry::pln() {
  PriceEntry entry;
  entry.currency = "PLN";
  return entry;
}

// `deriveBasis` can change basis, amount and rate, so states taken before and after it may differ
// without any typing.
kit::Json PriceEntry::draftState() const {
  return kit::Json::object({{"currency", currency ? kit::Json(*currency) : kit::Json()},
                            {"amount", amount},
                            {"basis", basis ? kit::Json(*basis) : kit::Json()},
                            {"rate", rate},
                            {"taxExempt", taxExempt}});
}

void PriceEntry::deriveBasis() {
  // A basis already present ends the call, so running it again does not overwrite an amount typed
  // since.
  if (basis || !taxBehavior) return;
  basis = *taxBehavior == "exclusive" ? "net" : "gross";
  // `from` enters the gross amount when no entered one is stored; with 123.00 gross and 100.00
  // net, the text becomes "100.00" to agree with the net basis.
  if (*basis == "net") amount = net;
  if (*taxBehavior == "not_applicable") rate = "0";
}

kit::Json priceInput(PriceEntry& entry, bool allowZero) {
  try {
    if (entry.currency != "PLN") throw commerce::PriceFieldError("priceCurrencyRequired", "currencies");
    if (entry.basis != "gross" && entry.basis != "net") {
      throw commerce::PriceFieldError("priceBasisRequired", "basis");
    }
    const std::int64_t entered = commerce::priceMinor(entry.amount, "PLN");
    if (entered < (allowZero ? 0 : 1) || entered > commerce::kMaxPriceMinor) {
      throw commerce::PriceFieldError("priceAmountInvalid", "amount");
    }
    std::int64_t rate = 0;
    if (!entry.taxExempt) {
      static const std::regex kRate(R"(^\d{1,3}(?:[.,]\d{1,2})?$)");
      const std::string rateText(kit::text::trim(entry.rate));
      // The pattern admits up to 999.99, so "1000" is refused here as a missing rate and "100.01"
      // only by the limit below.
      if (!std::regex_match(rateText, kRate)) throw commerce::PriceFieldError("priceRateRequired", "taxRate");
      // Reading the percent with two decimals gives basis points directly: "8,5" becomes 850.
      rate = commerce::priceMinor(rateText, "PLN", 2, "taxRate");
      if (rate > 10000) throw commerce::PriceFieldError("priceRateInvalid", "taxRate");
    }
    kit::JsonObjectBuilder input;
    input.set("enteredMinor", entered);
    input.set("basis", *entry.basis);
    input.set("rateBasisPoints", rate);
    input.set("taxExempt", entry.taxExempt);
    return kit::Json::object({{"currency", "PLN"}, {"priceInput", input.build()}});
  } catch (const commerce::PriceFieldError& error) {
    // The refusal is stored before it is rethrown, so both the caller and the holder of the entry
    // can read it.
    entry.error = error;
    throw;
  }
}

std::optional<PricePreview> pricePreview(const PriceEntry& entry, bool allowZero) {
  if (!entry.basis) return std::nullopt;
  try {
    // An exempt entry is computed with rate "0", so text left in its rate field is not parsed.
    const kit::Json price = commerce::confirmedPrice(allowZero, entry.amount, *entry.basis,
                                                     entry.taxExempt ? "0" : entry.rate, behaviorOf(entry));
    return PricePreview{.net = kit::Money::ofMinor(price["netAmountMinor"].asInt(), kPln),
                        .tax = kit::Money::ofMinor(price["taxAmountMinor"].asInt(), kPln),
                        .gross = kit::Money::ofMinor(price["amountMinor"].asInt(), kPln)};
  } catch (const commerce::PriceFieldError&) {
    return std::nullopt;
  }
}

}  // namespace talvaris::platform_pricing
