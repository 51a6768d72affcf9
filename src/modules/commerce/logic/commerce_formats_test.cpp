// Commerce formats: exact amounts, local days and cadence texts, with "—" for what cannot be shown.
#include "src/modules/commerce/logic/commerce_formats.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "kit/intl/date_format.h"
#include "kit/intl/money_format.h"
#include "kit/time/date.h"
#include "kit/time/testing/scoped_local_time_zone.h"

namespace talvaris::commerce {
namespace {

using kit::Json;

// Checks the three commerce formats, mostly against the kit's own formatters so that locale
// details are not copied here, and against literal text for the cadences. The amounts pass through
// commerceAmount first, so the tests cover reading and formatting together. Date tests set the
// local time zone explicitly, which makes them independent of the machine they run on.
TEST(CommerceMoney, FormatsNumbersAndNumericTextAlike) {
  EXPECT_EQ(commerceMoney("pl", commerceAmount(Json("12.50"), Json("PLN"))),
            kit::intl::formatMoney("12.5", "PLN", "pl"));
  // The number 12.5 and the text "12.50" must give the same string, trailing zero or not.
  EXPECT_EQ(commerceMoney("pl", commerceAmount(Json(12.5), Json("PLN"))),
            commerceMoney("pl", commerceAmount(Json("12.50"), Json("PLN"))));
  EXPECT_EQ(commerceMoney("en", commerceAmount(Json(1500), Json("JPY"))),
            kit::intl::formatMoney("1500", "JPY", "en"));
  EXPECT_EQ(commerceMoney("de", commerceAmount(Json(1234.5), Json("EUR"))),
            kit::intl::formatMoney("1234.5", "EUR", "de"));
}

TEST(CommerceMoney, ShowsADashForWhatIsNoAmount) {
  struct Case {
    const char* name;
    Json amount;
    Json currency;
  };
  // Numeric text needs a decimal point and a finite value, so "12,5" and "Infinity" are refused.
  // The currency must be a code: the symbol "zł" shows the dash as well.
  const std::vector<Case> cases = {
      {"null amount", Json(), Json("PLN")},
      {"empty currency", Json(12), Json("")},
      {"no currency", Json(12), Json()},
      {"non-numeric text", Json("twelve"), Json("PLN")},
      {"a comma", Json("12,5"), Json("PLN")},
      {"infinite", Json(std::numeric_limits<double>::infinity()), Json("PLN")},
      {"infinite text", Json("Infinity"), Json("PLN")},
      {"not a currency code", Json(12), Json("zł")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(commerceMoney("pl", commerceAmount(c.amount, c.currency)), "—");
  }
}

TEST(CommerceDate, ShowsTheLocalCalendarDay) {
  {
    // Auckland is 13 hours ahead of UTC on this date, so 20:00 on 1 March is already 09:00 on 2
    // March there. The block ends the zone's scope before the next one is set.
    kit::testing::ScopedLocalTimeZone auckland("Pacific/Auckland");
    EXPECT_EQ(commerceDate("en", Json("2026-03-01T20:00:00Z")),
              kit::intl::formatDate(kit::Date(2026, 3, 2), "yMMMd", "en"));
  }
  {
    // New York is 5 hours behind, so 02:00 UTC is 21:00 on 28 February; the value also covers
    // fractional seconds and a written-out offset.
    kit::testing::ScopedLocalTimeZone newYork("America/New_York");
    EXPECT_EQ(commerceDate("pl", Json("2026-03-01T02:00:00.123456+00:00")),
              kit::intl::formatDate(kit::Date(2026, 2, 28), "yMMMd", "pl"));
    // A bare day stays 1 March although the zone is behind UTC; treated as midnight UTC it would
    // show 28 February.
    EXPECT_EQ(commerceDate("de", Json("2026-03-01")),
              kit::intl::formatDate(kit::Date(2026, 3, 1), "yMMMd", "de"));
  }
  // 30 February is refused instead of rolling over into March, and the number 20260301 is refused
  // because only text is read.
  for (const Json& value : {Json(), Json(""), Json("2026-02-30T10:00:00Z"), Json("soon"), Json(20260301)}) {
    EXPECT_EQ(commerceDate("pl", value), "—");
  }
}

TEST(CommerceBillingCadence, ReadsTheModelAndPeriod) {
  struct Case {
    const char* name;
    Json price;
    const char* language;
    const char* shown;
  };
  // The billing model decides before the period does. A count of 1 has its own wording without a
  // number, higher counts use the "every" form, and 2.0 is refused because the count must be
  // stored as an integer.
  const std::vector<Case> cases = {
      {"one-time whatever the period",
       Json{{"billingModel", "one_time"}, {"period", Json{{"unit", "month"}, {"count", 3}}}}, "pl",
       "jednorazowo"},
      {"every 3 months", Json{{"period", Json{{"unit", "month"}, {"count", 3}}}}, "pl", "co 3 mies."},
      {"every 2 years", Json{{"period", Json{{"unit", "year"}, {"count", 2}}}}, "de", "alle 2 Jahre"},
      {"per month", Json{{"billingModel", "recurring"}, {"period", Json{{"unit", "month"}, {"count", 1}}}},
       "en", "per month"},
      {"per year", Json{{"period", Json{{"unit", "year"}, {"count", 1}}}}, "pl", "za rok"},
      {"a week", Json{{"period", Json{{"unit", "week"}, {"count", 1}}}}, "pl",
       "Okres rozliczenia nieokreślony"},
      {"count 0", Json{{"period", Json{{"unit", "month"}, {"count", 0}}}}, "en",
       "Billing period not specified"},
      {"count 2.5", Json{{"period", Json{{"unit", "month"}, {"count", 2.5}}}}, "en",
       "Billing period not specified"},
      {"count 2.0", Json{{"period", Json{{"unit", "month"}, {"count", 2.0}}}}, "en",
       "Billing period not specified"},
      {"no period", Json::object(), "de", "Abrechnungszeitraum nicht angegeben"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(commerceBillingCadence(c.language, c.price), c.shown);
  }
  // Large counts are grouped by the language's rules.
  EXPECT_EQ(commerceBillingCadence("en", Json{{"period", Json{{"unit", "month"}, {"count", 12000}}}}),
            "every 12,000 months");
}

}  // namespace
}  // namespace talvaris::commerce
