// Commerce formats: amounts through ICU's currency formats, local days, cadence texts.
#include "src/modules/commerce/logic/commerce_formats.h"

#include <optional>

#include "kit/core/errors.h"
#include "kit/intl/date_format.h"
#include "kit/intl/money_format.h"
#include "kit/intl/number_format.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/time/date.h"
#include "kit/time/date_time.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"

namespace talvaris::commerce {

// Turns amounts, dates and billing periods of the commerce data into display text without letting
// a formatting error reach the screen. Amounts and dates fall back to the dash, cadences to a
// translated "not specified" text. The functions share no state, and the language is passed in
// with each call.
std::string commerceMoney(std::string_view language, const std::optional<CommerceAmount>& amount) {
  if (!amount) return std::string(kNoValue);
  try {
    return kit::intl::formatAmount(amount->amount, amount->currency, language, kCommerceAmountShown);
  } catch (const kit::Error&) {
    return std::string(kNoValue);
  }
}

std::string commerceDate(std::string_view language, const kit::Json& value) {
  if (!value.isString()) return std::string(kNoValue);
  const std::string_view text = kit::text::trim(value.asString());
  try {
    // A time is converted to the local zone before its day is taken, so 02:00 UTC on 1 March shows
    // as 28 February in New York.
    if (auto time = kit::tryParseIso8601(text)) return kit::intl::formatDateTime(*time, "yMMMd", language);
    if (auto day = kit::json::parseIsoDate(text)) {
      // kit::Date holds a day without a time, so no zone can shift it to a neighbouring day.
      return kit::intl::formatDate(kit::Date(day->year, day->month, day->day), "yMMMd", language);
    }
  } catch (const kit::Error&) {
  }
  return std::string(kNoValue);
}

std::string commerceBillingCadence(std::string_view language, const kit::Json& price) {
  const OrganizationCommerceTexts strings{std::string(language)};
  // Checked before the period, so a one-time price that still carries a period shows no cadence.
  if (price["billingModel"].isString() && price["billingModel"].asString() == "one_time") {
    return std::string(strings.text("priceOneTimeDisplay"));
  }
  const kit::Json& period = price["period"];
  const kit::Json& count = period["count"];
  const kit::Json& unit = period["unit"];
  // The count must be stored as an integer: 2.0 is refused just like 2.5, 0 or a missing period.
  if (count.kind() != kit::Json::Kind::integer || count.asInt() < 1 || !unit.isString()) {
    return std::string(strings.text("pricePeriodUnknown"));
  }
  const bool month = unit.asString() == "month";
  // Past this check the unit is either month or year, so `month` being false means year.
  if (!month && unit.asString() != "year") return std::string(strings.text("pricePeriodUnknown"));
  if (count.asInt() == 1) return std::string(strings.text(month ? "pricePerMonth" : "pricePerYear"));
  // The count is grouped for the language, so 12000 reads "every 12,000 months" in English.
  return fillPlaceholder(strings.text(month ? "priceEveryMonths" : "priceEveryYears"), "count",
                         kit::intl::formatInteger(count.asInt(), language));
}

}  // namespace talvaris::commerce
