// Commerce reply amounts: exact numbers, ICU's currencies, minor units by exponent.
#include "src/modules/commerce/data/commerce_amounts.h"

#include <cmath>
#include <string>
#include <string_view>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/text/trim.h"
#include "src/modules/commerce/data/catalog_rows.h"

namespace talvaris::commerce {
namespace {

// Picks the number of decimal places for minor units: the row's exponent, else the currency's
// digits, else 2. An exponent of 19 or the text "2" is passed over without an error. The upper
// bound also keeps the cast to int lossless.
int exponentOf(const kit::Json& exponent, const kit::Json& currency) {
  if (exponent.kind() == kit::Json::Kind::integer && exponent.asInt() >= 0 && exponent.asInt() <= 18) {
    return static_cast<int>(exponent.asInt());
  }
  if (currency.isString() && kit::isCurrencyCodeText(currency.asString())) {
    return kit::currencyDigits(currency.asString());
  }
  return 2;
}

}  // namespace

// Reads a number from any kind a reply may use. Errors thrown while parsing end as none, so
// callers have a single case to handle.
std::optional<kit::Decimal> commerceNumber(const kit::Json& value) {
  try {
    switch (value.kind()) {
      case kit::Json::Kind::integer:
        return kit::Decimal(value.asInt());
      case kit::Json::Kind::unsignedInteger:
        // Goes through text because the value may exceed the signed range: 18446744073709551615
        // stays exact.
        return kit::Decimal::parse(std::to_string(value.asUint()));
      case kit::Json::Kind::real:
        if (!std::isfinite(value.asDouble())) return std::nullopt;
        return kit::Decimal::fromDouble(value.asDouble());
      case kit::Json::Kind::string: {
        const std::string_view text = kit::text::trim(value.asString());
        // A comma is refused before the more lenient parseTyped sees the text, so "12,5" is none
        // and not a guess at its meaning.
        if (text.find(',') != std::string_view::npos) return std::nullopt;
        if (auto plain = kit::Decimal::tryParse(text)) return plain;
        return kit::Decimal::parseTyped(text);  // ".5", "1e3"
      }
      default:
        return std::nullopt;
    }
  } catch (const kit::Error&) {
    return std::nullopt;
  }
}

// Stricter than commerceNumber: text is refused, because minor units are expected as JSON numbers.
std::optional<kit::Decimal> commerceExactNumber(const kit::Json& value) {
  try {
    if (value.kind() == kit::Json::Kind::integer) return kit::Decimal(value.asInt());
    if (value.kind() == kit::Json::Kind::real && std::isfinite(value.asDouble())) {
      return kit::Decimal::fromDouble(value.asDouble());
    }
  } catch (const kit::Error&) {
  }
  // Also reached after a conversion that threw, as the handler above only swallows the error.
  return std::nullopt;
}

std::optional<kit::Currency> commerceCurrency(const kit::Json& currency) {
  if (!currency.isString()) return std::nullopt;
  const std::string_view code = currency.asString();
  // ICU is asked first, so its digits win for the codes it knows.
  if (std::optional<kit::Currency> known = kit::intl::knownCurrency(code)) return known;
  // A code of three capitals that ICU does not know still shows, with its code.
  return kit::Currency::tryOf(code);
}

std::optional<CommerceAmount> commerceAmount(const kit::Decimal& amount, const kit::Json& currency) {
  const std::optional<kit::Currency> unit = commerceCurrency(currency);
  if (!unit) return std::nullopt;
  return CommerceAmount{amount, *unit};
}

// Without a number the currency is not looked at; either one missing makes the whole amount none.
std::optional<CommerceAmount> commerceAmount(const kit::Json& amount, const kit::Json& currency) {
  const std::optional<kit::Decimal> number = commerceNumber(amount);
  if (!number) return std::nullopt;
  return commerceAmount(*number, currency);
}

// Scales by a decimal power of ten, so nothing is rounded: 12345 with 2 digits is 12345 × 0.01 =
// 123.45.
std::optional<CommerceAmount> catalogAmount(const kit::Json& amountMinor, const kit::Json& currency,
                                            const kit::Json& exponent) {
  const std::optional<kit::Decimal> minor = commerceExactNumber(amountMinor);
  if (!minor) return std::nullopt;
  // The exponent only moves the decimal point. The currency keeps its own digits, so 12345 JPY
  // with exponent 2 is 123.45 in a currency of 0 digits.
  const int digits = exponentOf(exponent, currency);
  try {
    return commerceAmount(*minor * kit::Decimal::fromUnits(1, digits), currency);
  } catch (const kit::Error&) {
    return std::nullopt;
  }
}

std::optional<CommerceAmount> catalogPriceAmount(const kit::Json& price, const kit::Json& currency) {
  // When both exponents are absent or null, catalogAmount receives null and uses the currency's
  // digits.
  const kit::Json& exponent = price.contains("currencyExponent") && !price["currencyExponent"].isNull()
                                  ? price["currencyExponent"]
                                  : price["exponent"];
  return catalogAmount(price["amountMinor"], currency, exponent);
}

// The outer optional says whether a row exists, the inner one whether its amount could be read;
// callers need to test both.
std::optional<CatalogAnnualPrice> catalogAnnualPrice(const kit::Json& definition, const kit::Json& currency) {
  for (const kit::Json& annual : catalogRows(definition["annualPrices"])) {
    // The codes are compared as they stand, so "pln" does not match "PLN". The first match
    // decides, even when its amount is unreadable.
    if (annual["currency"] != currency) continue;
    return CatalogAnnualPrice{catalogAmount(annual["amountMinor"], currency, annual["exponent"])};
  }
  return std::nullopt;
}

// Takes numeric text such as "49.90", already in the main unit, so no exponent is applied.
std::optional<CommerceAmount> commerceReceiptAmount(const kit::Json& receipt) {
  return commerceAmount(receipt["amount"], receipt["currency"]);
}

}  // namespace talvaris::commerce
