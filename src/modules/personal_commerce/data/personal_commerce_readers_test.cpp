// The tolerant readers, the offer filter, which orders resume and the request id form.
#include "src/modules/personal_commerce/data/personal_commerce_readers.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "kit/json/document.h"

namespace talvaris::personal_commerce {
namespace {

using kit::Json;

// Checks the readers with tables of small JSON inputs, looping over the rows and tracing each case
// so that a failure names it. The offer tests build catalogue rows with this helper and compare
// the ids that idsOf takes from the result, while the amount and status tests call their reader
// directly. Much of the data is deliberately malformed, because the readers must answer it with a
// default or nothing.
Json sku(const char* id, const char* kind, const char* billing, const char* tool) {
  return Json{{"skuVersionId", id},
              {"toolKey", tool},
              {"definition", Json{{"kind", kind}, {"billingModel", billing}}}};
}

// Keeps the order of the rows, so comparing ids also checks that the filter preserves catalogue
// order. Each row needs a text skuVersionId.
std::vector<std::string> idsOf(const std::vector<Json>& rows) {
  std::vector<std::string> ids;
  for (const Json& row : rows) ids.emplace_back(row["skuVersionId"].asString());
  return ids;
}

// The minor units over the reply's own exponent when it gives a usable one, else the currency's default.
TEST(PersonalAmount, MinorUnitsOverTheReplysExponent) {
  struct Case {
    const char* name;
    Json minor;
    const char* currency;
    Json exponent;
    std::optional<std::string> amount;
    int places;
  };
  // The exponent is used only within 0 to 6: 3 turns 1250 into 1.25 even for yen, while 7, -1 and
  // a value too large for a signed 64-bit integer fall back to the currency's two digits. Numeric
  // text is refused, not parsed.
  const Case cases[] = {
      {"two digits by default", Json(1250), "PLN", Json(), "12.5", 2},
      {"none for yen", Json(500), "JPY", Json(), "500", 0},
      {"the reply's exponent", Json(1250), "JPY", Json(3), "1.25", 3},
      {"an exponent past six", Json(1250), "PLN", Json(7), "12.5", 2},
      {"a negative exponent", Json(1250), "PLN", Json(-1), "12.5", 2},
      {"an exponent past the 64-bit range", Json(1250), "PLN", Json(std::uint64_t{1} << 63), "12.5", 2},
      {"a code ICU does not know", Json(1999), "XQZ", Json(), "19.99", 2},
      {"numeric text", Json("1250"), "PLN", Json(), std::nullopt, 0},
      {"none", Json(), "PLN", Json(), std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PersonalAmount> read = personalAmount(c.minor, c.currency, c.exponent);
    // An ASSERT, because the lines below dereference both optionals; when both are empty the case
    // is finished.
    ASSERT_EQ(read.has_value(), c.amount.has_value());
    if (!read) continue;
    // The text drops trailing zeros, so 1250 at two places reads "12.5"; places is checked
    // separately for that reason.
    EXPECT_EQ(read->amount.toString(), *c.amount);
    EXPECT_EQ(read->currency, c.currency);
    EXPECT_EQ(read->places, c.places);
  }
}

TEST(PersonalPurchaseOffers, FilterBySectionToolAndPayment) {
  // The text and the number are skipped as non-objects, and the last row is an object without a
  // definition, so none of the three may appear in any result.
  const Json skus = Json::array({sku("units-a", "capability_units", "one_time", "tool_a"),
                                 sku("credits-a", "capability_units", "credits", "tool_a"),
                                 sku("units-b", "capability_units", "recurring", "tool_b"),
                                 sku("pack-b", "credit_pack", "one_time", "tool_b"), Json("loose"), Json(7),
                                 Json{{"skuVersionId", "no-definition"}}});
  struct Case {
    const char* name;
    PersonalOfferFilter filter;
    std::vector<std::string> ids;
  };
  // The last case sets all three fields and still expects "pack-b", a pack of the other tool,
  // which shows that creditPacks takes precedence.
  const Case cases[] = {
      {"every unit offer", {}, {"units-a", "credits-a", "units-b"}},
      {"paid with money", {.moneyOnly = true}, {"units-a", "units-b"}},
      {"one tool", {.toolKey = "tool_a"}, {"units-a", "credits-a"}},
      {"one tool with money", {.toolKey = "tool_a", .moneyOnly = true}, {"units-a"}},
      {"credit packs of every tool",
       {.toolKey = "tool_a", .creditPacks = true, .moneyOnly = true},
       {"pack-b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(idsOf(personalPurchaseOffers(skus, c.filter)), c.ids);
  }
}

TEST(PersonalPurchaseOffers, SkusMissingOrNotAListYieldNothing) {
  // Covers an absent value, two wrong kinds and a list without objects, each in both filter modes.
  for (const Json& skus : {Json(), Json::object(), Json("skus"), Json::array({Json("x"), Json(nullptr)})}) {
    SCOPED_TRACE(kit::json::compact(skus));
    EXPECT_TRUE(personalPurchaseOffers(skus).empty());
    EXPECT_TRUE(personalPurchaseOffers(skus, {.creditPacks = true}).empty());
  }
  EXPECT_EQ(purchaseMap(Json::array()), Json::object());
  EXPECT_EQ(purchaseMap(Json{{"a", 1}}), (Json{{"a", 1}}));
}

TEST(PersonalOrderCanResume, OnlyOrdersThatCanStillBePaid) {
  // "CREATED" shows that the comparison is case-sensitive; the absent value and the number show
  // that a non-text status is answered with false.
  const std::pair<Json, bool> cases[] = {
      {Json("created"), true},
      {Json("pending"), true},
      {Json("failed"), true},
      {Json("expired"), true},
      {Json("paid"), false},
      {Json("processing"), false},
      {Json("checkout_open"), false},
      {Json("review_required"), false},
      {Json("CREATED"), false},
      {Json(), false},
      {Json(1), false},
  };
  for (const auto& [status, resumes] : cases) {
    SCOPED_TRACE(kit::json::compact(status));
    EXPECT_EQ(personalOrderCanResume(status), resumes);
  }
}

}  // namespace
}  // namespace talvaris::personal_commerce
