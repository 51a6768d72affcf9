// Every amount the modules show or read, pinned over the product's currencies and languages: a screen's
// amount stays byte for byte what it was, whichever code writes it.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/money/big_integer.h"
#include "kit/money/decimal.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/model/price_input.h"
#include "src/modules/costs/model/cost_values.h"
#include "src/modules/costs/texts/costs_strings.h"
#include "src/modules/inventory/ui/inventory_table.h"
#include "src/modules/inventory/ui/part_form.h"
#include "src/modules/module_catalog/logic/catalog_offer_terms.h"
#include "src/modules/personal_commerce/logic/personal_commerce_rules.h"
#include "src/modules/platform_pricing/logic/currency_policy.h"
#include "src/modules/project_finance/model/project_finance_records.h"
#include "src/modules/rentals/logic/rental_terms.h"
#include "src/modules/work_orders/logic/work_order_billing_summary.h"

namespace talvaris {
namespace {

std::string attempt(const std::function<std::string()>& f) {
  try {
    return f();
  } catch (const commerce::PriceFieldError& e) {
    return "! " + e.key();
  } catch (const kit::Error& e) {
    return std::string("! ") + e.what();
  }
}

// What each screen shows, or reads, for the input: an amount in minor units or as a decimal, or a typed
// text; a refusal as "! " and its message.
std::string shown(const std::string& what, const std::string& in, const char* cur, const char* lang) {
  const auto minor = [&] { return std::stoll(in); };
  const auto decimal = [&] { return kit::Decimal::parse(in); };
  const auto digitsOfExponent = [&] { return std::string_view(cur) == "JPY" ? 0 : 2; };
  return attempt([&]() -> std::string {
    if (what == "costAmountInput") return costs::costAmountInput(minor(), cur);
    if (what == "projectAmountInput")
      return project_finance::projectAmountInput(kit::BigInteger(minor()), cur);
    if (what == "rentalDecimalText")
      return rentals::rentalDecimalText(minor(), rentals::rentalFractionDigits(cur));
    if (what == "signedMajorText") return platform_pricing::signedMajorText(minor(), digitsOfExponent());
    if (what == "bigMoney") return costs::CostsStrings(lang).bigMoney(kit::BigInteger(minor()), cur);
    if (what == "projectMoney") return project_finance::projectMoney(kit::BigInteger(minor()), cur, lang);
    if (what == "rentalAmountText") return rentals::rentalAmountText(minor(), cur, lang);
    if (what == "catalogMoney")
      return commerce::catalogMoney(lang, kit::Json(minor()), kit::Json(cur), kit::Json());
    if (what == "personalMoney")
      return personal_commerce::personalMoney(kit::Json(minor()), cur, kit::Json(), lang);
    if (what == "commerceMoney") return commerce::commerceMoney(lang, decimal(), kit::Json(cur));
    if (what == "formatCatalogAmount") return module_catalog::formatCatalogAmount(decimal());
    if (what == "partPriceText") return inventory::partPriceText(decimal());
    if (what == "inventoryPrice") return inventory::inventoryPrice(decimal(), lang);
    if (what == "workOrderBillingMoney") return work_orders::workOrderBillingMoney(lang, decimal());
    if (what == "parseCostMinor") return std::to_string(costs::parseCostMinor(in, cur));
    if (what == "priceMinor") return std::to_string(commerce::priceMinor(in, cur));
    if (what == "rentalMinorUnits")
      return std::to_string(*rentals::rentalMinorUnits(in, rentals::rentalFractionDigits(cur)));
    if (what == "parseProjectAmount") return std::to_string(*project_finance::parseProjectAmount(in, cur));
    if (what == "signedMinor")
      return std::to_string(platform_pricing::signedMinor(in, digitsOfExponent(), "f"));
    throw std::logic_error("no such display: " + what);
  });
}

struct Shown {
  const char* what;
  const char* in;  // minor units, a decimal amount or a typed text
  const char* currency;
  const char* language;
  const char* expected;
};

// Over every currency the product knows (PLN, EUR, USD, JPY, HUF, KWD): what each screen shows for 12.50,
// -0.01 and 999 999 999.99 in minor units (of two digits), for those decimals, and what its field reads
// from "12,5", "12.50", "-0,01", "999 999 999,99" and "999999999,99".
const Shown kShown[] = {
    {"costAmountInput", "1250", "PLN", "", "12.50"},
    {"projectAmountInput", "1250", "PLN", "", "12.50"},
    {"rentalDecimalText", "1250", "PLN", "", "12.50"},
    {"signedMajorText", "1250", "PLN", "", "12.50"},
    {"bigMoney", "1250", "PLN", "pl", "12,50 PLN"},
    {"projectMoney", "1250", "PLN", "pl", "12,50 PLN"},
    {"rentalAmountText", "1250", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"catalogMoney", "1250", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"personalMoney", "1250", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"bigMoney", "1250", "PLN", "en", "12.50 PLN"},
    {"projectMoney", "1250", "PLN", "en", "12.50 PLN"},
    {"rentalAmountText", "1250", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"catalogMoney", "1250", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"personalMoney", "1250", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"bigMoney", "1250", "PLN", "de", "12,50 PLN"},
    {"projectMoney", "1250", "PLN", "de", "12,50 PLN"},
    {"rentalAmountText", "1250", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"catalogMoney", "1250", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"personalMoney", "1250", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"costAmountInput", "-1", "PLN", "", "-0.01"},
    {"projectAmountInput", "-1", "PLN", "", "-0.01"},
    {"rentalDecimalText", "-1", "PLN", "", "-0.01"},
    {"signedMajorText", "-1", "PLN", "", "-0.01"},
    {"bigMoney", "-1", "PLN", "pl", "-0,01 PLN"},
    {"projectMoney", "-1", "PLN", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 PLN"},
    {"rentalAmountText", "-1", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"catalogMoney", "-1", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"personalMoney", "-1", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"bigMoney", "-1", "PLN", "en", "-0.01 PLN"},
    {"projectMoney", "-1", "PLN", "en",
     "\xE2"
     "\x88"
     "\x92"
     "0.01 PLN"},
    {"rentalAmountText", "-1", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"catalogMoney", "-1", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"personalMoney", "-1", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"bigMoney", "-1", "PLN", "de", "-0,01 PLN"},
    {"projectMoney", "-1", "PLN", "de",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 PLN"},
    {"rentalAmountText", "-1", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"catalogMoney", "-1", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"personalMoney", "-1", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"costAmountInput", "99999999999", "PLN", "", "999999999.99"},
    {"projectAmountInput", "99999999999", "PLN", "", "999999999.99"},
    {"rentalDecimalText", "99999999999", "PLN", "", "999999999.99"},
    {"signedMajorText", "99999999999", "PLN", "", "999999999.99"},
    {"bigMoney", "99999999999", "PLN", "pl", "999999999,99 PLN"},
    {"projectMoney", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 PLN"},
    {"rentalAmountText", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"catalogMoney", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"personalMoney", "99999999999", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"bigMoney", "99999999999", "PLN", "en", "999999999.99 PLN"},
    {"projectMoney", "99999999999", "PLN", "en", "999,999,999.99 PLN"},
    {"rentalAmountText", "99999999999", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"catalogMoney", "99999999999", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"personalMoney", "99999999999", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"bigMoney", "99999999999", "PLN", "de", "999999999,99 PLN"},
    {"projectMoney", "99999999999", "PLN", "de", "999.999.999,99 PLN"},
    {"rentalAmountText", "99999999999", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"catalogMoney", "99999999999", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"personalMoney", "99999999999", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"commerceMoney", "12.5", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerceMoney", "12.5", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"commerceMoney", "12.5", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"commerceMoney", "12.50", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerceMoney", "12.50", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"commerceMoney", "12.50", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"commerceMoney", "-0.01", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerceMoney", "-0.01", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"commerceMoney", "-0.01", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"commerceMoney", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "z\xC5"
     "\x82"},
    {"commerceMoney", "999999999.99", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"commerceMoney", "999999999.99", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"parseCostMinor", "12,5", "PLN", "", "1250"},
    {"priceMinor", "12,5", "PLN", "", "1250"},
    {"rentalMinorUnits", "12,5", "PLN", "", "1250"},
    {"parseProjectAmount", "12,5", "PLN", "", "1250"},
    {"signedMinor", "12,5", "PLN", "", "1250"},
    {"parseCostMinor", "12.50", "PLN", "", "1250"},
    {"priceMinor", "12.50", "PLN", "", "1250"},
    {"rentalMinorUnits", "12.50", "PLN", "", "1250"},
    {"parseProjectAmount", "12.50", "PLN", "", "1250"},
    {"signedMinor", "12.50", "PLN", "", "1250"},
    {"parseCostMinor", "-0,01", "PLN", "", "! Invalid cost amount"},
    {"priceMinor", "-0,01", "PLN", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "-0,01", "PLN", "", "! Invalid amount"},
    {"parseProjectAmount", "-0,01", "PLN", "", "! Invalid amount"},
    {"signedMinor", "-0,01", "PLN", "", "-1"},
    {"parseCostMinor", "999 999 999,99", "PLN", "", "! Invalid cost amount"},
    {"priceMinor", "999 999 999,99", "PLN", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999 999 999,99", "PLN", "", "! Invalid amount"},
    {"parseProjectAmount", "999 999 999,99", "PLN", "", "! Invalid amount"},
    {"signedMinor", "999 999 999,99", "PLN", "", "! priceAmountInvalid"},
    {"parseCostMinor", "999999999,99", "PLN", "", "99999999999"},
    {"priceMinor", "999999999,99", "PLN", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999999999,99", "PLN", "", "99999999999"},
    {"parseProjectAmount", "999999999,99", "PLN", "", "99999999999"},
    {"signedMinor", "999999999,99", "PLN", "", "! priceAmountInvalid"},
    {"costAmountInput", "1250", "EUR", "", "12.50"},
    {"projectAmountInput", "1250", "EUR", "", "12.50"},
    {"rentalDecimalText", "1250", "EUR", "", "12.50"},
    {"signedMajorText", "1250", "EUR", "", "12.50"},
    {"bigMoney", "1250", "EUR", "pl", "12,50 EUR"},
    {"projectMoney", "1250", "EUR", "pl", "12,50 EUR"},
    {"rentalAmountText", "1250", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"catalogMoney", "1250", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personalMoney", "1250", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"bigMoney", "1250", "EUR", "en", "12.50 EUR"},
    {"projectMoney", "1250", "EUR", "en", "12.50 EUR"},
    {"rentalAmountText", "1250", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"catalogMoney", "1250", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"personalMoney", "1250", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"bigMoney", "1250", "EUR", "de", "12,50 EUR"},
    {"projectMoney", "1250", "EUR", "de", "12,50 EUR"},
    {"rentalAmountText", "1250", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"catalogMoney", "1250", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personalMoney", "1250", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"costAmountInput", "-1", "EUR", "", "-0.01"},
    {"projectAmountInput", "-1", "EUR", "", "-0.01"},
    {"rentalDecimalText", "-1", "EUR", "", "-0.01"},
    {"signedMajorText", "-1", "EUR", "", "-0.01"},
    {"bigMoney", "-1", "EUR", "pl", "-0,01 EUR"},
    {"projectMoney", "-1", "EUR", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 EUR"},
    {"rentalAmountText", "-1", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"catalogMoney", "-1", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personalMoney", "-1", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"bigMoney", "-1", "EUR", "en", "-0.01 EUR"},
    {"projectMoney", "-1", "EUR", "en",
     "\xE2"
     "\x88"
     "\x92"
     "0.01 EUR"},
    {"rentalAmountText", "-1", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"catalogMoney", "-1", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"personalMoney", "-1", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"bigMoney", "-1", "EUR", "de", "-0,01 EUR"},
    {"projectMoney", "-1", "EUR", "de",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 EUR"},
    {"rentalAmountText", "-1", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"catalogMoney", "-1", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personalMoney", "-1", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"costAmountInput", "99999999999", "EUR", "", "999999999.99"},
    {"projectAmountInput", "99999999999", "EUR", "", "999999999.99"},
    {"rentalDecimalText", "99999999999", "EUR", "", "999999999.99"},
    {"signedMajorText", "99999999999", "EUR", "", "999999999.99"},
    {"bigMoney", "99999999999", "EUR", "pl", "999999999,99 EUR"},
    {"projectMoney", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 EUR"},
    {"rentalAmountText", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"catalogMoney", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personalMoney", "99999999999", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"bigMoney", "99999999999", "EUR", "en", "999999999.99 EUR"},
    {"projectMoney", "99999999999", "EUR", "en", "999,999,999.99 EUR"},
    {"rentalAmountText", "99999999999", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"catalogMoney", "99999999999", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"personalMoney", "99999999999", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"bigMoney", "99999999999", "EUR", "de", "999999999,99 EUR"},
    {"projectMoney", "99999999999", "EUR", "de", "999.999.999,99 EUR"},
    {"rentalAmountText", "99999999999", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"catalogMoney", "99999999999", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"personalMoney", "99999999999", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerceMoney", "12.5", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerceMoney", "12.5", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"commerceMoney", "12.5", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerceMoney", "12.50", "EUR", "pl",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerceMoney", "12.50", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "12.50"},
    {"commerceMoney", "12.50", "EUR", "de",
     "12,50\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerceMoney", "-0.01", "EUR", "pl",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerceMoney", "-0.01", "EUR", "en",
     "-\xE2"
     "\x82"
     "\xAC"
     "0.01"},
    {"commerceMoney", "-0.01", "EUR", "de",
     "-0,01\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerceMoney", "999999999.99", "EUR", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"commerceMoney", "999999999.99", "EUR", "en",
     "\xE2"
     "\x82"
     "\xAC"
     "999,999,999.99"},
    {"commerceMoney", "999999999.99", "EUR", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "\xE2"
     "\x82"
     "\xAC"},
    {"parseCostMinor", "12,5", "EUR", "", "1250"},
    {"priceMinor", "12,5", "EUR", "", "1250"},
    {"rentalMinorUnits", "12,5", "EUR", "", "1250"},
    {"parseProjectAmount", "12,5", "EUR", "", "1250"},
    {"signedMinor", "12,5", "EUR", "", "1250"},
    {"parseCostMinor", "12.50", "EUR", "", "1250"},
    {"priceMinor", "12.50", "EUR", "", "1250"},
    {"rentalMinorUnits", "12.50", "EUR", "", "1250"},
    {"parseProjectAmount", "12.50", "EUR", "", "1250"},
    {"signedMinor", "12.50", "EUR", "", "1250"},
    {"parseCostMinor", "-0,01", "EUR", "", "! Invalid cost amount"},
    {"priceMinor", "-0,01", "EUR", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "-0,01", "EUR", "", "! Invalid amount"},
    {"parseProjectAmount", "-0,01", "EUR", "", "! Invalid amount"},
    {"signedMinor", "-0,01", "EUR", "", "-1"},
    {"parseCostMinor", "999 999 999,99", "EUR", "", "! Invalid cost amount"},
    {"priceMinor", "999 999 999,99", "EUR", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999 999 999,99", "EUR", "", "! Invalid amount"},
    {"parseProjectAmount", "999 999 999,99", "EUR", "", "! Invalid amount"},
    {"signedMinor", "999 999 999,99", "EUR", "", "! priceAmountInvalid"},
    {"parseCostMinor", "999999999,99", "EUR", "", "99999999999"},
    {"priceMinor", "999999999,99", "EUR", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999999999,99", "EUR", "", "99999999999"},
    {"parseProjectAmount", "999999999,99", "EUR", "", "99999999999"},
    {"signedMinor", "999999999,99", "EUR", "", "! priceAmountInvalid"},
    {"costAmountInput", "1250", "USD", "", "12.50"},
    {"projectAmountInput", "1250", "USD", "", "12.50"},
    {"rentalDecimalText", "1250", "USD", "", "12.50"},
    {"signedMajorText", "1250", "USD", "", "12.50"},
    {"bigMoney", "1250", "USD", "pl", "12,50 USD"},
    {"projectMoney", "1250", "USD", "pl", "12,50 USD"},
    {"rentalAmountText", "1250", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"catalogMoney", "1250", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"personalMoney", "1250", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"bigMoney", "1250", "USD", "en", "12.50 USD"},
    {"projectMoney", "1250", "USD", "en", "12.50 USD"},
    {"rentalAmountText", "1250", "USD", "en", "$12.50"},
    {"catalogMoney", "1250", "USD", "en", "$12.50"},
    {"personalMoney", "1250", "USD", "en", "$12.50"},
    {"bigMoney", "1250", "USD", "de", "12,50 USD"},
    {"projectMoney", "1250", "USD", "de", "12,50 USD"},
    {"rentalAmountText", "1250", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"catalogMoney", "1250", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"personalMoney", "1250", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"costAmountInput", "-1", "USD", "", "-0.01"},
    {"projectAmountInput", "-1", "USD", "", "-0.01"},
    {"rentalDecimalText", "-1", "USD", "", "-0.01"},
    {"signedMajorText", "-1", "USD", "", "-0.01"},
    {"bigMoney", "-1", "USD", "pl", "-0,01 USD"},
    {"projectMoney", "-1", "USD", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 USD"},
    {"rentalAmountText", "-1", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"catalogMoney", "-1", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"personalMoney", "-1", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"bigMoney", "-1", "USD", "en", "-0.01 USD"},
    {"projectMoney", "-1", "USD", "en",
     "\xE2"
     "\x88"
     "\x92"
     "0.01 USD"},
    {"rentalAmountText", "-1", "USD", "en", "-$0.01"},
    {"catalogMoney", "-1", "USD", "en", "-$0.01"},
    {"personalMoney", "-1", "USD", "en", "-$0.01"},
    {"bigMoney", "-1", "USD", "de", "-0,01 USD"},
    {"projectMoney", "-1", "USD", "de",
     "\xE2"
     "\x88"
     "\x92"
     "0,01 USD"},
    {"rentalAmountText", "-1", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"catalogMoney", "-1", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"personalMoney", "-1", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"costAmountInput", "99999999999", "USD", "", "999999999.99"},
    {"projectAmountInput", "99999999999", "USD", "", "999999999.99"},
    {"rentalDecimalText", "99999999999", "USD", "", "999999999.99"},
    {"signedMajorText", "99999999999", "USD", "", "999999999.99"},
    {"bigMoney", "99999999999", "USD", "pl", "999999999,99 USD"},
    {"projectMoney", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99 USD"},
    {"rentalAmountText", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"catalogMoney", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"personalMoney", "99999999999", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"bigMoney", "99999999999", "USD", "en", "999999999.99 USD"},
    {"projectMoney", "99999999999", "USD", "en", "999,999,999.99 USD"},
    {"rentalAmountText", "99999999999", "USD", "en", "$999,999,999.99"},
    {"catalogMoney", "99999999999", "USD", "en", "$999,999,999.99"},
    {"personalMoney", "99999999999", "USD", "en", "$999,999,999.99"},
    {"bigMoney", "99999999999", "USD", "de", "999999999,99 USD"},
    {"projectMoney", "99999999999", "USD", "de", "999.999.999,99 USD"},
    {"rentalAmountText", "99999999999", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"catalogMoney", "99999999999", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"personalMoney", "99999999999", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"commerceMoney", "12.5", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"commerceMoney", "12.5", "USD", "en", "$12.50"},
    {"commerceMoney", "12.5", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"commerceMoney", "12.50", "USD", "pl",
     "12,50\xC2"
     "\xA0"
     "USD"},
    {"commerceMoney", "12.50", "USD", "en", "$12.50"},
    {"commerceMoney", "12.50", "USD", "de",
     "12,50\xC2"
     "\xA0"
     "$"},
    {"commerceMoney", "-0.01", "USD", "pl",
     "-0,01\xC2"
     "\xA0"
     "USD"},
    {"commerceMoney", "-0.01", "USD", "en", "-$0.01"},
    {"commerceMoney", "-0.01", "USD", "de",
     "-0,01\xC2"
     "\xA0"
     "$"},
    {"commerceMoney", "999999999.99", "USD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "USD"},
    {"commerceMoney", "999999999.99", "USD", "en", "$999,999,999.99"},
    {"commerceMoney", "999999999.99", "USD", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "$"},
    {"parseCostMinor", "12,5", "USD", "", "1250"},
    {"priceMinor", "12,5", "USD", "", "1250"},
    {"rentalMinorUnits", "12,5", "USD", "", "1250"},
    {"parseProjectAmount", "12,5", "USD", "", "1250"},
    {"signedMinor", "12,5", "USD", "", "1250"},
    {"parseCostMinor", "12.50", "USD", "", "1250"},
    {"priceMinor", "12.50", "USD", "", "1250"},
    {"rentalMinorUnits", "12.50", "USD", "", "1250"},
    {"parseProjectAmount", "12.50", "USD", "", "1250"},
    {"signedMinor", "12.50", "USD", "", "1250"},
    {"parseCostMinor", "-0,01", "USD", "", "! Invalid cost amount"},
    {"priceMinor", "-0,01", "USD", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "-0,01", "USD", "", "! Invalid amount"},
    {"parseProjectAmount", "-0,01", "USD", "", "! Invalid amount"},
    {"signedMinor", "-0,01", "USD", "", "-1"},
    {"parseCostMinor", "999 999 999,99", "USD", "", "! Invalid cost amount"},
    {"priceMinor", "999 999 999,99", "USD", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999 999 999,99", "USD", "", "! Invalid amount"},
    {"parseProjectAmount", "999 999 999,99", "USD", "", "! Invalid amount"},
    {"signedMinor", "999 999 999,99", "USD", "", "! priceAmountInvalid"},
    {"parseCostMinor", "999999999,99", "USD", "", "99999999999"},
    {"priceMinor", "999999999,99", "USD", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999999999,99", "USD", "", "99999999999"},
    {"parseProjectAmount", "999999999,99", "USD", "", "99999999999"},
    {"signedMinor", "999999999,99", "USD", "", "! priceAmountInvalid"},
    {"costAmountInput", "1250", "JPY", "", "1250"},
    {"projectAmountInput", "1250", "JPY", "", "1250"},
    {"rentalDecimalText", "1250", "JPY", "", "1250"},
    {"signedMajorText", "1250", "JPY", "", "1250"},
    {"bigMoney", "1250", "JPY", "pl", "1250 JPY"},
    {"projectMoney", "1250", "JPY", "pl",
     "1\xC2"
     "\xA0"
     "250 JPY"},
    {"rentalAmountText", "1250", "JPY", "pl",
     "1250\xC2"
     "\xA0"
     "JPY"},
    {"catalogMoney", "1250", "JPY", "pl",
     "1250\xC2"
     "\xA0"
     "JPY"},
    {"personalMoney", "1250", "JPY", "pl",
     "1250\xC2"
     "\xA0"
     "JPY"},
    {"bigMoney", "1250", "JPY", "en", "1250 JPY"},
    {"projectMoney", "1250", "JPY", "en", "1,250 JPY"},
    {"rentalAmountText", "1250", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,250"},
    {"catalogMoney", "1250", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,250"},
    {"personalMoney", "1250", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,250"},
    {"bigMoney", "1250", "JPY", "de", "1250 JPY"},
    {"projectMoney", "1250", "JPY", "de", "1.250 JPY"},
    {"rentalAmountText", "1250", "JPY", "de",
     "1.250\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"catalogMoney", "1250", "JPY", "de",
     "1.250\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"personalMoney", "1250", "JPY", "de",
     "1.250\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"costAmountInput", "-1", "JPY", "", "-1"},
    {"projectAmountInput", "-1", "JPY", "", "-1"},
    {"rentalDecimalText", "-1", "JPY", "", "-1"},
    {"signedMajorText", "-1", "JPY", "", "-1"},
    {"bigMoney", "-1", "JPY", "pl", "-1 JPY"},
    {"projectMoney", "-1", "JPY", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "1 JPY"},
    {"rentalAmountText", "-1", "JPY", "pl",
     "-1\xC2"
     "\xA0"
     "JPY"},
    {"catalogMoney", "-1", "JPY", "pl",
     "-1\xC2"
     "\xA0"
     "JPY"},
    {"personalMoney", "-1", "JPY", "pl",
     "-1\xC2"
     "\xA0"
     "JPY"},
    {"bigMoney", "-1", "JPY", "en", "-1 JPY"},
    {"projectMoney", "-1", "JPY", "en",
     "\xE2"
     "\x88"
     "\x92"
     "1 JPY"},
    {"rentalAmountText", "-1", "JPY", "en",
     "-\xC2"
     "\xA5"
     "1"},
    {"catalogMoney", "-1", "JPY", "en",
     "-\xC2"
     "\xA5"
     "1"},
    {"personalMoney", "-1", "JPY", "en",
     "-\xC2"
     "\xA5"
     "1"},
    {"bigMoney", "-1", "JPY", "de", "-1 JPY"},
    {"projectMoney", "-1", "JPY", "de",
     "\xE2"
     "\x88"
     "\x92"
     "1 JPY"},
    {"rentalAmountText", "-1", "JPY", "de",
     "-1\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"catalogMoney", "-1", "JPY", "de",
     "-1\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"personalMoney", "-1", "JPY", "de",
     "-1\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"costAmountInput", "99999999999", "JPY", "", "99999999999"},
    {"projectAmountInput", "99999999999", "JPY", "", "99999999999"},
    {"rentalDecimalText", "99999999999", "JPY", "", "99999999999"},
    {"signedMajorText", "99999999999", "JPY", "", "99999999999"},
    {"bigMoney", "99999999999", "JPY", "pl", "99999999999 JPY"},
    {"projectMoney", "99999999999", "JPY", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999 JPY"},
    {"rentalAmountText", "99999999999", "JPY", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "JPY"},
    {"catalogMoney", "99999999999", "JPY", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "JPY"},
    {"personalMoney", "99999999999", "JPY", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "JPY"},
    {"bigMoney", "99999999999", "JPY", "en", "99999999999 JPY"},
    {"projectMoney", "99999999999", "JPY", "en", "99,999,999,999 JPY"},
    {"rentalAmountText", "99999999999", "JPY", "en",
     "\xC2"
     "\xA5"
     "99,999,999,999"},
    {"catalogMoney", "99999999999", "JPY", "en",
     "\xC2"
     "\xA5"
     "99,999,999,999"},
    {"personalMoney", "99999999999", "JPY", "en",
     "\xC2"
     "\xA5"
     "99,999,999,999"},
    {"bigMoney", "99999999999", "JPY", "de", "99999999999 JPY"},
    {"projectMoney", "99999999999", "JPY", "de", "99.999.999.999 JPY"},
    {"rentalAmountText", "99999999999", "JPY", "de",
     "99.999.999.999\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"catalogMoney", "99999999999", "JPY", "de",
     "99.999.999.999\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"personalMoney", "99999999999", "JPY", "de",
     "99.999.999.999\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerceMoney", "12.5", "JPY", "pl",
     "13\xC2"
     "\xA0"
     "JPY"},
    {"commerceMoney", "12.5", "JPY", "en",
     "\xC2"
     "\xA5"
     "13"},
    {"commerceMoney", "12.5", "JPY", "de",
     "13\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerceMoney", "12.50", "JPY", "pl",
     "13\xC2"
     "\xA0"
     "JPY"},
    {"commerceMoney", "12.50", "JPY", "en",
     "\xC2"
     "\xA5"
     "13"},
    {"commerceMoney", "12.50", "JPY", "de",
     "13\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerceMoney", "-0.01", "JPY", "pl",
     "-0\xC2"
     "\xA0"
     "JPY"},
    {"commerceMoney", "-0.01", "JPY", "en",
     "-\xC2"
     "\xA5"
     "0"},
    {"commerceMoney", "-0.01", "JPY", "de",
     "-0\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"commerceMoney", "999999999.99", "JPY", "pl",
     "1\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "000\xC2"
     "\xA0"
     "JPY"},
    {"commerceMoney", "999999999.99", "JPY", "en",
     "\xC2"
     "\xA5"
     "1,000,000,000"},
    {"commerceMoney", "999999999.99", "JPY", "de",
     "1.000.000.000\xC2"
     "\xA0"
     "\xC2"
     "\xA5"},
    {"parseCostMinor", "12,5", "JPY", "", "! Invalid cost precision"},
    {"priceMinor", "12,5", "JPY", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "12,5", "JPY", "", "! Sub-minor amount"},
    {"parseProjectAmount", "12,5", "JPY", "", "! Invalid precision"},
    {"signedMinor", "12,5", "JPY", "", "! priceAmountInvalid"},
    {"parseCostMinor", "12.50", "JPY", "", "! Invalid cost precision"},
    {"priceMinor", "12.50", "JPY", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "12.50", "JPY", "", "! Sub-minor amount"},
    {"parseProjectAmount", "12.50", "JPY", "", "! Invalid precision"},
    {"signedMinor", "12.50", "JPY", "", "! priceAmountInvalid"},
    {"parseCostMinor", "-0,01", "JPY", "", "! Invalid cost amount"},
    {"priceMinor", "-0,01", "JPY", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "-0,01", "JPY", "", "! Invalid amount"},
    {"parseProjectAmount", "-0,01", "JPY", "", "! Invalid amount"},
    {"signedMinor", "-0,01", "JPY", "", "! priceAmountInvalid"},
    {"parseCostMinor", "999 999 999,99", "JPY", "", "! Invalid cost amount"},
    {"priceMinor", "999 999 999,99", "JPY", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999 999 999,99", "JPY", "", "! Invalid amount"},
    {"parseProjectAmount", "999 999 999,99", "JPY", "", "! Invalid amount"},
    {"signedMinor", "999 999 999,99", "JPY", "", "! priceAmountInvalid"},
    {"parseCostMinor", "999999999,99", "JPY", "", "! Invalid cost precision"},
    {"priceMinor", "999999999,99", "JPY", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999999999,99", "JPY", "", "! Sub-minor amount"},
    {"parseProjectAmount", "999999999,99", "JPY", "", "! Invalid precision"},
    {"signedMinor", "999999999,99", "JPY", "", "! priceAmountInvalid"},
    {"costAmountInput", "1250", "HUF", "", "1250"},
    {"projectAmountInput", "1250", "HUF", "", "1250"},
    {"rentalDecimalText", "1250", "HUF", "", "12.50"},
    {"signedMajorText", "1250", "HUF", "", "12.50"},
    {"bigMoney", "1250", "HUF", "pl", "1250 HUF"},
    {"projectMoney", "1250", "HUF", "pl",
     "1\xC2"
     "\xA0"
     "250 HUF"},
    {"rentalAmountText", "1250", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"catalogMoney", "1250", "HUF", "pl",
     "1250,00\xC2"
     "\xA0"
     "HUF"},
    {"personalMoney", "1250", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"bigMoney", "1250", "HUF", "en", "1250 HUF"},
    {"projectMoney", "1250", "HUF", "en", "1,250 HUF"},
    {"rentalAmountText", "1250", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"catalogMoney", "1250", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "1,250.00"},
    {"personalMoney", "1250", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"bigMoney", "1250", "HUF", "de", "1250 HUF"},
    {"projectMoney", "1250", "HUF", "de", "1.250 HUF"},
    {"rentalAmountText", "1250", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"catalogMoney", "1250", "HUF", "de",
     "1.250,00\xC2"
     "\xA0"
     "HUF"},
    {"personalMoney", "1250", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"costAmountInput", "-1", "HUF", "", "-1"},
    {"projectAmountInput", "-1", "HUF", "", "-1"},
    {"rentalDecimalText", "-1", "HUF", "", "-0.01"},
    {"signedMajorText", "-1", "HUF", "", "-0.01"},
    {"bigMoney", "-1", "HUF", "pl", "-1 HUF"},
    {"projectMoney", "-1", "HUF", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "1 HUF"},
    {"rentalAmountText", "-1", "HUF", "pl",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"catalogMoney", "-1", "HUF", "pl",
     "-1,00\xC2"
     "\xA0"
     "HUF"},
    {"personalMoney", "-1", "HUF", "pl",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"bigMoney", "-1", "HUF", "en", "-1 HUF"},
    {"projectMoney", "-1", "HUF", "en",
     "\xE2"
     "\x88"
     "\x92"
     "1 HUF"},
    {"rentalAmountText", "-1", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "0.01"},
    {"catalogMoney", "-1", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "1.00"},
    {"personalMoney", "-1", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "0.01"},
    {"bigMoney", "-1", "HUF", "de", "-1 HUF"},
    {"projectMoney", "-1", "HUF", "de",
     "\xE2"
     "\x88"
     "\x92"
     "1 HUF"},
    {"rentalAmountText", "-1", "HUF", "de",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"catalogMoney", "-1", "HUF", "de",
     "-1,00\xC2"
     "\xA0"
     "HUF"},
    {"personalMoney", "-1", "HUF", "de",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"costAmountInput", "99999999999", "HUF", "", "99999999999"},
    {"projectAmountInput", "99999999999", "HUF", "", "99999999999"},
    {"rentalDecimalText", "99999999999", "HUF", "", "999999999.99"},
    {"signedMajorText", "99999999999", "HUF", "", "999999999.99"},
    {"bigMoney", "99999999999", "HUF", "pl", "99999999999 HUF"},
    {"projectMoney", "99999999999", "HUF", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999 HUF"},
    {"rentalAmountText", "99999999999", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "HUF"},
    {"catalogMoney", "99999999999", "HUF", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,00\xC2"
     "\xA0"
     "HUF"},
    {"personalMoney", "99999999999", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "HUF"},
    {"bigMoney", "99999999999", "HUF", "en", "99999999999 HUF"},
    {"projectMoney", "99999999999", "HUF", "en", "99,999,999,999 HUF"},
    {"rentalAmountText", "99999999999", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "999,999,999.99"},
    {"catalogMoney", "99999999999", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "99,999,999,999.00"},
    {"personalMoney", "99999999999", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "999,999,999.99"},
    {"bigMoney", "99999999999", "HUF", "de", "99999999999 HUF"},
    {"projectMoney", "99999999999", "HUF", "de", "99.999.999.999 HUF"},
    {"rentalAmountText", "99999999999", "HUF", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "HUF"},
    {"catalogMoney", "99999999999", "HUF", "de",
     "99.999.999.999,00\xC2"
     "\xA0"
     "HUF"},
    {"personalMoney", "99999999999", "HUF", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "HUF"},
    {"commerceMoney", "12.5", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerceMoney", "12.5", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"commerceMoney", "12.5", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerceMoney", "12.50", "HUF", "pl",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerceMoney", "12.50", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "12.50"},
    {"commerceMoney", "12.50", "HUF", "de",
     "12,50\xC2"
     "\xA0"
     "HUF"},
    {"commerceMoney", "-0.01", "HUF", "pl",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"commerceMoney", "-0.01", "HUF", "en",
     "-HUF\xC2"
     "\xA0"
     "0.01"},
    {"commerceMoney", "-0.01", "HUF", "de",
     "-0,01\xC2"
     "\xA0"
     "HUF"},
    {"commerceMoney", "999999999.99", "HUF", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "HUF"},
    {"commerceMoney", "999999999.99", "HUF", "en",
     "HUF\xC2"
     "\xA0"
     "999,999,999.99"},
    {"commerceMoney", "999999999.99", "HUF", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "HUF"},
    {"parseCostMinor", "12,5", "HUF", "", "! Invalid cost precision"},
    {"priceMinor", "12,5", "HUF", "", "1250"},
    {"rentalMinorUnits", "12,5", "HUF", "", "1250"},
    {"parseProjectAmount", "12,5", "HUF", "", "! Invalid precision"},
    {"signedMinor", "12,5", "HUF", "", "1250"},
    {"parseCostMinor", "12.50", "HUF", "", "! Invalid cost precision"},
    {"priceMinor", "12.50", "HUF", "", "1250"},
    {"rentalMinorUnits", "12.50", "HUF", "", "1250"},
    {"parseProjectAmount", "12.50", "HUF", "", "! Invalid precision"},
    {"signedMinor", "12.50", "HUF", "", "1250"},
    {"parseCostMinor", "-0,01", "HUF", "", "! Invalid cost amount"},
    {"priceMinor", "-0,01", "HUF", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "-0,01", "HUF", "", "! Invalid amount"},
    {"parseProjectAmount", "-0,01", "HUF", "", "! Invalid amount"},
    {"signedMinor", "-0,01", "HUF", "", "-1"},
    {"parseCostMinor", "999 999 999,99", "HUF", "", "! Invalid cost amount"},
    {"priceMinor", "999 999 999,99", "HUF", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999 999 999,99", "HUF", "", "! Invalid amount"},
    {"parseProjectAmount", "999 999 999,99", "HUF", "", "! Invalid amount"},
    {"signedMinor", "999 999 999,99", "HUF", "", "! priceAmountInvalid"},
    {"parseCostMinor", "999999999,99", "HUF", "", "! Invalid cost precision"},
    {"priceMinor", "999999999,99", "HUF", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999999999,99", "HUF", "", "99999999999"},
    {"parseProjectAmount", "999999999,99", "HUF", "", "! Invalid precision"},
    {"signedMinor", "999999999,99", "HUF", "", "! priceAmountInvalid"},
    {"costAmountInput", "1250", "KWD", "", "1.250"},
    {"projectAmountInput", "1250", "KWD", "", "1.250"},
    {"rentalDecimalText", "1250", "KWD", "", "1.250"},
    {"signedMajorText", "1250", "KWD", "", "12.50"},
    {"bigMoney", "1250", "KWD", "pl", "1,250 KWD"},
    {"projectMoney", "1250", "KWD", "pl", "1,250 KWD"},
    {"rentalAmountText", "1250", "KWD", "pl",
     "1,250\xC2"
     "\xA0"
     "KWD"},
    {"catalogMoney", "1250", "KWD", "pl",
     "1,250\xC2"
     "\xA0"
     "KWD"},
    {"personalMoney", "1250", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"bigMoney", "1250", "KWD", "en", "1.250 KWD"},
    {"projectMoney", "1250", "KWD", "en", "1.250 KWD"},
    {"rentalAmountText", "1250", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "1.250"},
    {"catalogMoney", "1250", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "1.250"},
    {"personalMoney", "1250", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"bigMoney", "1250", "KWD", "de", "1,250 KWD"},
    {"projectMoney", "1250", "KWD", "de", "1,250 KWD"},
    {"rentalAmountText", "1250", "KWD", "de",
     "1,250\xC2"
     "\xA0"
     "KWD"},
    {"catalogMoney", "1250", "KWD", "de",
     "1,250\xC2"
     "\xA0"
     "KWD"},
    {"personalMoney", "1250", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"costAmountInput", "-1", "KWD", "", "-0.001"},
    {"projectAmountInput", "-1", "KWD", "", "-0.001"},
    {"rentalDecimalText", "-1", "KWD", "", "-0.001"},
    {"signedMajorText", "-1", "KWD", "", "-0.01"},
    {"bigMoney", "-1", "KWD", "pl", "-0,001 KWD"},
    {"projectMoney", "-1", "KWD", "pl",
     "\xE2"
     "\x88"
     "\x92"
     "0,001 KWD"},
    {"rentalAmountText", "-1", "KWD", "pl",
     "-0,001\xC2"
     "\xA0"
     "KWD"},
    {"catalogMoney", "-1", "KWD", "pl",
     "-0,001\xC2"
     "\xA0"
     "KWD"},
    {"personalMoney", "-1", "KWD", "pl",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"bigMoney", "-1", "KWD", "en", "-0.001 KWD"},
    {"projectMoney", "-1", "KWD", "en",
     "\xE2"
     "\x88"
     "\x92"
     "0.001 KWD"},
    {"rentalAmountText", "-1", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.001"},
    {"catalogMoney", "-1", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.001"},
    {"personalMoney", "-1", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.010"},
    {"bigMoney", "-1", "KWD", "de", "-0,001 KWD"},
    {"projectMoney", "-1", "KWD", "de",
     "\xE2"
     "\x88"
     "\x92"
     "0,001 KWD"},
    {"rentalAmountText", "-1", "KWD", "de",
     "-0,001\xC2"
     "\xA0"
     "KWD"},
    {"catalogMoney", "-1", "KWD", "de",
     "-0,001\xC2"
     "\xA0"
     "KWD"},
    {"personalMoney", "-1", "KWD", "de",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"costAmountInput", "99999999999", "KWD", "", "99999999.999"},
    {"projectAmountInput", "99999999999", "KWD", "", "99999999.999"},
    {"rentalDecimalText", "99999999999", "KWD", "", "99999999.999"},
    {"signedMajorText", "99999999999", "KWD", "", "999999999.99"},
    {"bigMoney", "99999999999", "KWD", "pl", "99999999,999 KWD"},
    {"projectMoney", "99999999999", "KWD", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,999 KWD"},
    {"rentalAmountText", "99999999999", "KWD", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,999\xC2"
     "\xA0"
     "KWD"},
    {"catalogMoney", "99999999999", "KWD", "pl",
     "99\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,999\xC2"
     "\xA0"
     "KWD"},
    {"personalMoney", "99999999999", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,990\xC2"
     "\xA0"
     "KWD"},
    {"bigMoney", "99999999999", "KWD", "en", "99999999.999 KWD"},
    {"projectMoney", "99999999999", "KWD", "en", "99,999,999.999 KWD"},
    {"rentalAmountText", "99999999999", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "99,999,999.999"},
    {"catalogMoney", "99999999999", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "99,999,999.999"},
    {"personalMoney", "99999999999", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "999,999,999.990"},
    {"bigMoney", "99999999999", "KWD", "de", "99999999,999 KWD"},
    {"projectMoney", "99999999999", "KWD", "de", "99.999.999,999 KWD"},
    {"rentalAmountText", "99999999999", "KWD", "de",
     "99.999.999,999\xC2"
     "\xA0"
     "KWD"},
    {"catalogMoney", "99999999999", "KWD", "de",
     "99.999.999,999\xC2"
     "\xA0"
     "KWD"},
    {"personalMoney", "99999999999", "KWD", "de",
     "999.999.999,990\xC2"
     "\xA0"
     "KWD"},
    {"commerceMoney", "12.5", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerceMoney", "12.5", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"commerceMoney", "12.5", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerceMoney", "12.50", "KWD", "pl",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerceMoney", "12.50", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "12.500"},
    {"commerceMoney", "12.50", "KWD", "de",
     "12,500\xC2"
     "\xA0"
     "KWD"},
    {"commerceMoney", "-0.01", "KWD", "pl",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"commerceMoney", "-0.01", "KWD", "en",
     "-KWD\xC2"
     "\xA0"
     "0.010"},
    {"commerceMoney", "-0.01", "KWD", "de",
     "-0,010\xC2"
     "\xA0"
     "KWD"},
    {"commerceMoney", "999999999.99", "KWD", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,990\xC2"
     "\xA0"
     "KWD"},
    {"commerceMoney", "999999999.99", "KWD", "en",
     "KWD\xC2"
     "\xA0"
     "999,999,999.990"},
    {"commerceMoney", "999999999.99", "KWD", "de",
     "999.999.999,990\xC2"
     "\xA0"
     "KWD"},
    {"parseCostMinor", "12,5", "KWD", "", "12500"},
    {"priceMinor", "12,5", "KWD", "", "1250"},
    {"rentalMinorUnits", "12,5", "KWD", "", "12500"},
    {"parseProjectAmount", "12,5", "KWD", "", "12500"},
    {"signedMinor", "12,5", "KWD", "", "1250"},
    {"parseCostMinor", "12.50", "KWD", "", "12500"},
    {"priceMinor", "12.50", "KWD", "", "1250"},
    {"rentalMinorUnits", "12.50", "KWD", "", "12500"},
    {"parseProjectAmount", "12.50", "KWD", "", "12500"},
    {"signedMinor", "12.50", "KWD", "", "1250"},
    {"parseCostMinor", "-0,01", "KWD", "", "! Invalid cost amount"},
    {"priceMinor", "-0,01", "KWD", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "-0,01", "KWD", "", "! Invalid amount"},
    {"parseProjectAmount", "-0,01", "KWD", "", "! Invalid amount"},
    {"signedMinor", "-0,01", "KWD", "", "-1"},
    {"parseCostMinor", "999 999 999,99", "KWD", "", "! Invalid cost amount"},
    {"priceMinor", "999 999 999,99", "KWD", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999 999 999,99", "KWD", "", "! Invalid amount"},
    {"parseProjectAmount", "999 999 999,99", "KWD", "", "! Invalid amount"},
    {"signedMinor", "999 999 999,99", "KWD", "", "! priceAmountInvalid"},
    {"parseCostMinor", "999999999,99", "KWD", "", "999999999990"},
    {"priceMinor", "999999999,99", "KWD", "", "! priceAmountInvalid"},
    {"rentalMinorUnits", "999999999,99", "KWD", "", "999999999990"},
    {"parseProjectAmount", "999999999,99", "KWD", "", "999999999990"},
    {"signedMinor", "999999999,99", "KWD", "", "! priceAmountInvalid"},
    {"formatCatalogAmount", "12.5", "", "", "12.50"},
    {"partPriceText", "12.5", "", "", "12.5"},
    {"inventoryPrice", "12.5", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"workOrderBillingMoney", "12.5", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"inventoryPrice", "12.5", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"workOrderBillingMoney", "12.5", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"inventoryPrice", "12.5", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"workOrderBillingMoney", "12.5", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"formatCatalogAmount", "12.50", "", "", "12.50"},
    {"partPriceText", "12.50", "", "", "12.5"},
    {"inventoryPrice", "12.50", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"workOrderBillingMoney", "12.50", "PLN", "pl",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"inventoryPrice", "12.50", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"workOrderBillingMoney", "12.50", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "12.50"},
    {"inventoryPrice", "12.50", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"workOrderBillingMoney", "12.50", "PLN", "de",
     "12,50\xC2"
     "\xA0"
     "PLN"},
    {"formatCatalogAmount", "-0.01", "", "", "-0.01"},
    {"partPriceText", "-0.01", "", "", "-0.01"},
    {"inventoryPrice", "-0.01", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"workOrderBillingMoney", "-0.01", "PLN", "pl",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"inventoryPrice", "-0.01", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"workOrderBillingMoney", "-0.01", "PLN", "en",
     "-PLN\xC2"
     "\xA0"
     "0.01"},
    {"inventoryPrice", "-0.01", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"workOrderBillingMoney", "-0.01", "PLN", "de",
     "-0,01\xC2"
     "\xA0"
     "PLN"},
    {"formatCatalogAmount", "999999999.99", "", "", "999999999.99"},
    {"partPriceText", "999999999.99", "", "", "999999999.99"},
    {"inventoryPrice", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "PLN"},
    {"workOrderBillingMoney", "999999999.99", "PLN", "pl",
     "999\xC2"
     "\xA0"
     "999\xC2"
     "\xA0"
     "999,99\xC2"
     "\xA0"
     "PLN"},
    {"inventoryPrice", "999999999.99", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"workOrderBillingMoney", "999999999.99", "PLN", "en",
     "PLN\xC2"
     "\xA0"
     "999,999,999.99"},
    {"inventoryPrice", "999999999.99", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
    {"workOrderBillingMoney", "999999999.99", "PLN", "de",
     "999.999.999,99\xC2"
     "\xA0"
     "PLN"},
};

TEST(AmountsShown, StayAsEachScreenShowsAndReadsThem) {
  for (const Shown& row : kShown) {
    SCOPED_TRACE(std::string(row.what) + " " + row.in + " " + row.currency + " " + row.language);
    EXPECT_EQ(shown(row.what, row.in, row.currency, row.language), row.expected);
  }
}

}  // namespace
}  // namespace talvaris
