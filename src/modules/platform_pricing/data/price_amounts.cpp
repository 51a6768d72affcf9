// The price families' amount readers.
#include "src/modules/platform_pricing/data/price_amounts.h"

#include "kit/core/errors.h"
#include "kit/intl/number_format.h"
#include "kit/json/readers.h"
#include "src/modules/platform_pricing/data/pricing_values.h"

namespace talvaris::platform_pricing {

// Turns price JSON into money counted in minor units. Readers returning an optional answer
// unusable input with no value, while the preview reader throws a FormatError. Currency codes read
// here pass through one lookup that replaces an unknown code with XXX and two decimals, so an
// amount still gets a unit; OfferPrice and the preview keep the received code as text beside it.
kit::Currency offerCurrency(std::string_view code) {
  return kit::Currency::tryOf(code).value_or(kit::Currency::of("XXX", 2));
}

std::optional<kit::Money> moneyOf(const kit::Json& minor, std::string_view currency) {
  const std::optional<std::int64_t> units = integerOf(minor);
  // Tests for presence, not value: an amount of 0 still gives money.
  if (!units) return std::nullopt;
  return kit::Money::ofMinor(*units, offerCurrency(currency));
}

OfferPrice listedOfferPrice(const kit::Json& price) {
  std::string currency(price.at("currency").asString());
  // The amount must be built before the next line moves the currency text away.
  const kit::Money amount = kit::Money::ofMinor(price.at("amountMinor").asInt(), offerCurrency(currency));
  return OfferPrice{.currency = std::move(currency), .amount = amount};
}

std::optional<OfferPrice> offerPriceOf(const kit::Json& price) {
  std::optional<std::string> currency = textOf(price["currency"]);
  if (!currency) return std::nullopt;
  const std::optional<kit::Money> amount = moneyOf(price["amountMinor"], *currency);
  if (!amount) return std::nullopt;
  return OfferPrice{.currency = std::move(*currency), .amount = *amount};
}

// Unlike offerPriceOf, a missing currency does not discard the amount; only an unreadable amount
// gives no value.
std::optional<kit::Money> priceAmountOf(const kit::Json& price) {
  return moneyOf(price["amountMinor"], textOf(price["currency"]).value_or(""));
}

// The entered amount falls back to amountMinor only when enteredMinor is absent. If the key is
// there but unreadable, the entered amount stays empty.
PriceEntryAmounts priceEntryAmountsOf(const kit::Json& price, const kit::Json& taxCalculation,
                                      std::string_view currency) {
  return PriceEntryAmounts{
      .entered = moneyOf(
          taxCalculation.contains("enteredMinor") ? taxCalculation["enteredMinor"] : price["amountMinor"],
          currency),
      .net = moneyOf(price["netAmountMinor"], currency),
      .tax = moneyOf(price["taxAmountMinor"], currency)};
}

CurrencyCorrection currencyCorrectionOf(const kit::Json& value, const kit::Currency& currency) {
  const kit::Json correction = mapOf(value);
  // Missing parts become 0, which leaves a price uncorrected.
  const std::int64_t basisPoints = integerOf(correction["basisPoints"]).value_or(0);
  return CurrencyCorrection{
      .basisPoints = basisPoints,
      .fixed = kit::Money::ofMinor(integerOf(correction["fixedMinor"]).value_or(0), currency)};
}

CurrencyPreview readCurrencyPreview(const kit::Json& value) {
  const kit::Json reply = mapOf(value);
  const std::optional<std::int64_t> amount = integerOf(reply["amountMinor"]);
  const std::optional<std::string> currency = textOf(reply["currency"]);
  if (!amount || !currency) throw kit::FormatError("a preview without an amount or a currency");
  const std::int64_t exponent = integerOf(reply["exponent"]).value_or(2);
  // Checked before the cast to int below, so an outsized exponent cannot be cut down to a
  // plausible one.
  if (exponent < 0 || exponent > 18) throw kit::FormatError("a preview exponent out of range");
  // The reply's exponent overrides the currency's usual decimals: amount 12345 means 123.45 with
  // exponent 2 and 12.345 with exponent 3.
  const kit::Currency unit = kit::Currency::of(offerCurrency(*currency).code(), static_cast<int>(exponent));
  CurrencyPreview preview{.amount = kit::Money::ofMinor(*amount, unit), .currency = *currency};
  const kit::Json conversion = mapOf(reply["currencyConversion"]);
  preview.rateDate = textOf(conversion["date"]);
  const kit::Json& rate = conversion["rate"];
  // Whole rates are taken first and printed as integers, so 4 becomes "4". Others keep up to six
  // decimals, so 0.12345678 becomes "0.123457". A null rate stays unset, and anything else rejects
  // the whole preview.
  if (const std::optional<std::int64_t> whole = kit::json::intIfWithin(rate)) {
    preview.rate = std::to_string(*whole);
  } else if (rate.isNumber()) {
    preview.rate = kit::intl::formatDecimal(rate.asDouble(), "en", {.maxFractionDigits = 6});
  } else if (!rate.isNull()) {
    throw kit::FormatError("a conversion rate that is no number");
  }
  return preview;
}

}  // namespace talvaris::platform_pricing
