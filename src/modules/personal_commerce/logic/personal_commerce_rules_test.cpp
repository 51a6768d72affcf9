// The panel's rules without a screen: reply checks, money, codes, currencies, quota figures.
#include "src/modules/personal_commerce/logic/personal_commerce_rules.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/json/testing/json_edit.h"

namespace talvaris::personal_commerce {
namespace {

using kit::Json;

// Runs the panel's rules on small tables of cases, each named through SCOPED_TRACE so that a
// failure shows which row broke. The money test sends a raw amount through personalAmount and the
// result through personalMoney, and mostly compares it with what kit::intl::formatMoney gives for
// the same decimal text. The code, currency and quota tests call one rule at a time with plain
// values. The section test starts from slots that pass in every section and then breaks a copy in
// one place per case. No test leaves state behind for another.
TEST(PersonalMoney, MinorUnitsOverTheExponentInTheLanguagesCurrencyFormat) {
  struct Case {
    const char* name;
    Json amount;
    const char* currency;
    Json digits;
    std::string expected;
  };
  // Without digits the currency decides the exponent, so 250 PLN is 2.50 while 500 JPY stays 500.
  // Given digits win over the currency: 500 with 0 digits is 500 PLN, and 500 with 2 digits is
  // 5.00 JPY. A code the formatter does not know still shows, with two decimals and the code
  // behind the number.
  const Case cases[] = {
      {"250 PLN without digits", Json(250), "PLN", Json(), kit::intl::formatMoney("2.50", "PLN", "en")},
      {"500 JPY without digits", Json(500), "JPY", Json(), kit::intl::formatMoney("500", "JPY", "en")},
      {"exponent 0 given", Json(500), "PLN", Json(0), kit::intl::formatMoney("500", "PLN", "en")},
      {"exponent 2 given for JPY", Json(500), "JPY", Json(2), kit::intl::formatMoney("5.00", "JPY", "en")},
      {"unknown code", Json(1999), "XQZ", Json(), "19.99 XQZ"},
      {"not a number", Json("250"), "PLN", Json(), "—"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(personalMoney(personalAmount(c.amount, c.currency, c.digits), "en"), c.expected);
  }
  EXPECT_EQ(personalMoney(personalAmount(Json(250), "PLN", Json()), "pl"),
            kit::intl::formatMoney("2.50", "PLN", "pl"));
  // Looks for the decimal comma itself, because the comparison above would also hold if both sides
  // ignored the language.
  EXPECT_NE(personalMoney(personalAmount(Json(250), "PLN", Json()), "pl").find("2,50"), std::string::npos);
}

// "AB" fails for its length, while "_AB" and "-AB" are long enough and fail for their first
// character: "a1_" and "SPRING-2026" show that both marks are fine further on. "ąbc" has three
// characters in four bytes, so its refusal comes from the letter and not from the length.
TEST(PersonalDiscountCode, TheLocalRuleBeforeAnyPreview) {
  const std::pair<const char*, bool> cases[] = {
      {"AB", false}, {"_AB", false}, {"-AB", false},        {"SPR ING", false},
      {"ABC", true}, {"a1_", true},  {"SPRING-2026", true}, {"ąbc", false},
  };
  for (const auto& [code, valid] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(isPersonalDiscountCode(code), valid);
  }
  // The upper bound is inclusive: 48 characters pass and 49 do not.
  EXPECT_TRUE(isPersonalDiscountCode(std::string(48, 'A')));
  EXPECT_FALSE(isPersonalDiscountCode(std::string(49, 'A')));
}

TEST(SelectedOfferCurrency, ChoiceThenRegionThenDefaultThenFirst) {
  const std::vector<std::string> both{"EUR", "PLN"};
  struct Case {
    const char* name;
    std::vector<std::string> currencies;
    std::optional<std::string> wanted, region, fallback, selected;
  };
  // A candidate that is not offered is skipped without an error: with EUR and PLN on offer, a
  // wanted JPY falls through to the region's PLN. When no candidate is offered the first listed
  // currency wins, and an empty list gives no currency whatever was wanted.
  const Case cases[] = {
      {"the user's choice", both, "PLN", "EUR", "EUR", "PLN"},
      {"a choice no longer offered", both, "JPY", "PLN", "EUR", "PLN"},
      {"region over default", both, std::nullopt, "PLN", "EUR", "PLN"},
      {"region not offered", both, std::nullopt, "JPY", "PLN", "PLN"},
      {"neither offered", both, std::nullopt, "JPY", "USD", "EUR"},
      {"no prices", {}, "PLN", "PLN", "PLN", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(selectedOfferCurrency(c.currencies, c.wanted, c.region, c.fallback), c.selected);
  }
}

// A megabyte is 1048576 bytes here, so 1572864 gives 1.50. Reaching either limit makes the quota
// full, and equality counts: 500 of 500 bytes is full with only 3 of 10 records, while 9 of 10 and
// 499 of 500 is not.
TEST(HistoryQuota, MegabytesWithAPointAndFullByRecordsOrBytes) {
  EXPECT_EQ(historyMegabytes(Json(1048576)), "1.00");
  EXPECT_EQ(historyMegabytes(Json(0)), "0.00");
  EXPECT_EQ(historyMegabytes(Json(1572864)), "1.50");
  EXPECT_TRUE(historyQuotaFull(Json{{"records", 3}, {"maxRecords", 10}, {"bytes", 500}, {"maxBytes", 500}}));
  EXPECT_TRUE(historyQuotaFull(Json{{"records", 10}, {"maxRecords", 10}, {"bytes", 0}, {"maxBytes", 500}}));
  EXPECT_FALSE(historyQuotaFull(Json{{"records", 9}, {"maxRecords", 10}, {"bytes", 499}, {"maxBytes", 500}}));
}

TEST(SectionReplyCheck, AWrongKindOfAKeyTheListsReadRejectsTheSection) {
  using S = PersonalToolCommerceSection;
  const Json offer{{"skuVersionId", "sku-1"},
                   {"definition", Json{{"kind", "capability_units"}, {"billingModel", "one_time"}}}};
  PersonalCommerceSlots good;
  good.catalog = Json{{"providerMode", "test"}, {"skus", Json::array({offer})}};
  good.orders = {Json{{"status", "paid"}, {"currency", "PLN"}, {"amountMinor", 100}}};
  good.history = {Json{{"toolKey", "tool_a"}, {"createdAt", "2026-01-01T10:00:00Z"}}};
  good.quota = Json{{"records", 1}, {"maxRecords", 2}, {"bytes", 3}, {"maxBytes", 4}};
  good.subscriptions = {Json{{"names", Json{{"en", "Plan"}}}, {"providerState", Json{{"status", "active"}}}}};
  good.wallet = Json{{"ledger", Json::array({Json{{"reason", "purchase"}}})}};
  // Every section has to accept the unbroken slots first, so a throw further down can only come
  // from the change its case makes.
  for (S section : kPersonalCommerceSections) {
    SCOPED_TRACE(std::string(sectionName(section)));
    EXPECT_NO_THROW(checkSectionReply(section, good, std::nullopt));
  }
  struct Case {
    const char* name;
    S section;
    std::function<void(PersonalCommerceSlots&)> breakIt;
  };
  const Case cases[] = {
      {"offer without a sku version", S::offers,
       [](auto& s) {
         // The id becomes a single space instead of being removed, so blank text must be refused
         // as well.
         s.catalog = Json{
             {"providerMode", "test"},
             {"skus", Json::array({kit::testing::jsonWith(s.catalog["skus"][0], {"skuVersionId"}, " ")})}};
       }},
      {"provider mode a number", S::offers,
       [](auto& s) {
         s.catalog = Json{{"providerMode", 1}, {"skus", s.catalog["skus"]}};
       }},
      {"order amount as text", S::orders,
       [](auto& s) {
         s.orders = {Json{{"status", "paid"}, {"currency", "PLN"}, {"amountMinor", "1"}}};
       }},
      {"order status missing", S::orders,
       [](auto& s) {
         s.orders = {Json{{"currency", "PLN"}, {"amountMinor", 1}}};
       }},
      {"history time a number", S::history,
       [](auto& s) {
         s.history = {Json{{"toolKey", "t"}, {"createdAt", 5}}};
       }},
      {"quota bytes as text", S::history,
       [](auto& s) {
         s.quota = Json{{"records", 1}, {"maxRecords", 2}, {"bytes", "3"}, {"maxBytes", 4}};
       }},
      {"provider status a bool", S::subscriptions,
       [](auto& s) {
         s.subscriptions = {Json{{"providerState", Json{{"status", true}}}}};
       }},
      {"ledger reason missing", S::ledger,
       [](auto& s) {
         s.wallet = Json{{"ledger", Json::array({Json::object()})}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps one breakage from reaching the next.
    PersonalCommerceSlots slots = good;
    c.breakIt(slots);
    EXPECT_THROW(checkSectionReply(c.section, slots, std::nullopt), kit::FormatError);
  }
  // The four figures are absent here, yet the history section must still pass: a quota marked
  // unavailable does not reject the entries beside it.
  PersonalCommerceSlots unavailable = good;
  unavailable.quota = Json{{"unavailable", true}};
  EXPECT_NO_THROW(checkSectionReply(S::history, unavailable, std::nullopt));
}

}  // namespace
}  // namespace talvaris::personal_commerce
