// Price input: typed amounts through kit::Money, half-up integer rounding, no floating point.
#include "src/modules/commerce/model/price_input.h"

#include <string>

#include "kit/money/money.h"
#include "kit/text/trim.h"
#include "src/commerce/price_exponent.h"

namespace talvaris::commerce {
namespace {

// Turns typed amounts into integer minor units and splits a confirmed price into net and tax.
// priceMinor does the parsing, for amounts and for the tax rate alike, and reports bad text as a
// PriceFieldError. confirmedPriceIn checks its inputs one after another, so the first failing
// check decides the error, and computes only once they have passed. confirmedPrice is the same
// with a fixed currency and tax facts.
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// True for empty text, so callers check for emptiness themselves.
bool allDigits(std::string_view text) {
  for (char c : text) {
    if (!isDigit(c)) return false;
  }
  return true;
}

// `whole` digits (1 to maxWhole) and, when `fractions` > 0, optionally one of `separators` and 1 to
// `fractions` digits.
bool matchesAmount(std::string_view text, std::size_t maxWhole, std::size_t fractions,
                   std::string_view separators) {
  // Without fractions no separator is searched for, so one in the text stays in `whole` and fails
  // the digit check.
  const std::size_t point = fractions > 0 ? text.find_first_of(separators) : std::string_view::npos;
  const std::string_view whole = text.substr(0, point);
  if (whole.empty() || whole.size() > maxWhole || !allDigits(whole)) return false;
  if (point == std::string_view::npos) return true;
  // Only the first separator splits; in "1.2.3" the fraction is "2.3", which is refused.
  const std::string_view fraction = text.substr(point + 1);
  return !fraction.empty() && fraction.size() <= fractions && allDigits(fraction);
}

// n / d rounded half up, for non-negative operands.
std::int64_t roundHalfUp(std::int64_t n, std::int64_t d) {
  // Doubling the remainder avoids halving d, which would lose a half for odd values. For 1599200 /
  // 10000 the quotient is 159 and the remainder 9200; 18400 >= 10000, so the result is 160.
  const std::int64_t quotient = n / d;
  return 2 * (n % d) >= d ? quotient + 1 : quotient;
}

bool isCurrencyCode(std::string_view currency) {
  if (currency.size() != 3) return false;
  for (char c : currency) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

}  // namespace

std::int64_t priceMinor(std::string_view text, std::string_view currency, std::optional<int> exponent,
                        std::string_view field, bool signedAmount) {
  const int digits = exponent ? *exponent : priceExponent(currency);
  if (digits != 0 && digits != 2) throw PriceFieldError("priceCurrencyRequired", "currencies");
  // The code only names the amount; its digits are the price's own.
  const kit::Currency unit = kit::Currency::of(isCurrencyCode(currency) ? currency : "XXX", digits);
  try {
    // Eight whole digits and two decimals give at most 9999999999, which fits in 64 bits.
    // kMaxPriceMinor is not applied here but in confirmedPriceIn.
    return *kit::Money::parseTyped(text, unit, {.sign = signedAmount, .maxWholeDigits = 8}).minorInt64();
  } catch (const kit::AmountTextError&) {
    throw PriceFieldError("priceAmountInvalid", std::string(field));
  }
}

kit::Json confirmedPrice(bool allowZero, std::string_view amount, std::string_view basis,
                         std::string_view taxRate, std::string_view taxBehavior) {
  return confirmedPriceIn("PLN", "Input preview", allowZero, amount, basis, taxRate, taxBehavior);
}

kit::Json confirmedPriceIn(std::string_view currency, std::string_view taxFacts, bool allowZero,
                           std::string_view amount, std::string_view basis, std::string_view taxRate,
                           std::string_view taxBehavior) {
  if (!isCurrencyCode(currency)) throw PriceFieldError("priceCurrencyRequired", "currencies");
  if (basis != "gross" && basis != "net") throw PriceFieldError("priceBasisRequired", "basis");
  if (taxBehavior != "inclusive" && taxBehavior != "exclusive" && taxBehavior != "not_applicable") {
    throw PriceFieldError("priceTaxRequired", "taxBehavior");
  }
  const std::string_view facts = kit::text::trim(taxFacts);
  if (facts.empty()) throw PriceFieldError("priceTaxFactsRequired", "taxFacts");
  const std::int64_t entered = priceMinor(amount, currency);
  if (entered < (allowZero ? 0 : 1) || entered > kMaxPriceMinor) {
    throw PriceFieldError("priceAmountInvalid", "amount");
  }
  const std::string_view rateText = kit::text::trim(taxRate);
  // Checked before parsing, so a malformed rate is reported as priceRateRequired and not as
  // priceAmountInvalid. Three whole digits leave room for 100.
  if (!matchesAmount(rateText, 3, 2, ".,")) throw PriceFieldError("priceRateRequired", "taxRate");
  // The fixed exponent 2 turns percent into hundredths whatever the currency: "8,5" becomes 850,
  // also for JPY.
  const std::int64_t rate = priceMinor(rateText, currency, 2, "taxRate");  // basis points
  if (rate > 10000) throw PriceFieldError("priceRateInvalid", "taxRate");
  if (taxBehavior == "not_applicable" && rate != 0) throw PriceFieldError("priceRateInvalid", "taxRate");
  std::int64_t net = 0;
  std::int64_t tax = 0;
  // Only `basis` decides the split; taxBehavior is stored but does not enter the arithmetic. The
  // products stay below 10^12, because `entered` is at most kMaxPriceMinor.
  if (basis == "net") {
    net = entered;
    tax = roundHalfUp(net * rate, 10000);
  } else {
    // Tax is the remainder, so net and tax add up to the entered gross exactly. For 1000 at 2300
    // points, 10000000 / 12300 rounds to 813, leaving 187.
    net = roundHalfUp(entered * 10000, 10000 + rate);
    tax = entered - net;
  }
  // Can fail only for a net entry, where tax comes on top: 99999999 at 23% totals 122999999.
  if (net + tax > kMaxPriceMinor) throw PriceFieldError("priceAmountInvalid", "amount");
  kit::JsonObjectBuilder calculation;
  calculation.set("enteredMinor", entered);
  calculation.set("basis", basis);
  calculation.set("rateBasisPoints", rate);
  calculation.set("rounding", "half_up");
  kit::JsonObjectBuilder price;
  price.set("currency", currency);
  price.set("amountMinor", net + tax);
  price.set("netAmountMinor", net);
  price.set("taxAmountMinor", tax);
  price.set("taxBehavior", taxBehavior);
  price.set("taxFacts", facts);
  price.set("taxCalculation", calculation.build());
  return price.build();
}

}  // namespace talvaris::commerce
