// The strict reader of a cost summary: the envelope, the integer texts of any size, and the groups.
#include "src/modules/costs/model/costs_summary.h"

#include <gtest/gtest.h>

#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/modules/costs/testing/cost_json.h"

namespace talvaris::costs {
namespace {

using kit::Json;
using testing::summaryJson;
using testing::summaryTotalJson;

// Runs the reader on a broken summary and returns the failure's message, the form in which the
// refusal checks below compare it. The parsed value is discarded.
std::string summaryReadFailure(const Json& value) {
  return kit::testing::failureOf([&] { (void)CostsSummary::fromJson(value); });
}

TEST(CostsSummary, ReadsTotalsInReplyOrderWithExactIntegersBeyondInt64) {
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, so a reader that
  // went through a machine integer would fail here. The second total covers the other end: zero
  // amount, zero count and the unspecified basis.
  const CostsSummary summary = CostsSummary::fromJson(
      summaryJson({summaryTotalJson("PLN", "net", "material", "18446744073709551616", "3"),
                   summaryTotalJson("EUR", "unspecified", "labour", "0", "0")},
                  testing::kOrg, testing::projectTarget()));
  ASSERT_EQ(summary.totals.size(), 2u);
  EXPECT_EQ(kit::int128Text(summary.totals[0].amount.minor()), "18446744073709551616");
  EXPECT_EQ(summary.totals[0].amount.currency(), kit::Currency::of("PLN"));
  EXPECT_EQ(summary.totals[0].entryCount, kit::BigInteger(3));
  EXPECT_EQ(summary.totals[1].currency, "EUR");
  EXPECT_EQ(summary.totals[1].amountBasis, AmountBasis::unspecified);
  EXPECT_EQ(summary.totals[1].category, CostCategory::labour);
  EXPECT_EQ(summary.targetRef, testing::projectTarget());
  // summaryJson({}) has no totals and an explicit null target. Both are valid, and the null target
  // reads as no targetRef.
  EXPECT_FALSE(CostsSummary::fromJson(summaryJson({})).targetRef);
}

TEST(CostsSummary, RefusesEachBrokenRuleWithItsMessage) {
  // One valid summary is the base of all the rows. Each row names the case, the path of the member
  // to replace, the new value and the expected message, so a refusal can be put down to that one
  // change.
  const Json valid = summaryJson({summaryTotalJson("PLN", "net", "material", "100")});
  kit::testing::expectChangesRefused(
      valid,
      {
          {"schema 2", {"schemaVersion"}, Json(2), "Invalid Costs summary"},
          {"not only recorded costs", {"recordedCostsOnly"}, Json(false), "Invalid Costs summary"},
          {"totals that are no array", {"totals"}, Json::object(), "Invalid Costs summary"},
          {"an organization that is no uuid", {"organizationId"}, Json("o1"), "Invalid Costs summary"},
          {"a target that is a text", {"targetRef"}, Json("projects"), "Invalid Costs summary object"},
          {"a target without its subject",
           {"targetRef"},
           Json{{"namespace", "projects"}},
           "Invalid cost target"},
          {"a total that is no object", {"totals", 0}, Json("100"), "Invalid Costs summary object"},
          {"a lower-case currency", {"totals", 0, "currency"}, Json("pln"), "Invalid Costs summary group"},
          {"a null basis", {"totals", 0, "amountBasis"}, Json(nullptr), "Invalid Costs summary group"},
          {"an unknown basis", {"totals", 0, "amountBasis"}, Json("vat"), "Unknown amount basis"},
          {"an unknown category", {"totals", 0, "category"}, Json("travel"), "Invalid cost category"},
          {"an amount as a number", {"totals", 0, "amountMinor"}, Json(100), "Invalid Costs summary integer"},
          {"an amount with a leading zero",
           {"totals", 0, "amountMinor"},
           Json("0100"),
           "Invalid Costs summary integer"},
          {"a negative amount", {"totals", 0, "amountMinor"}, Json("-100"), "Invalid Costs summary integer"},
          {"an empty count", {"totals", 0, "entryCount"}, Json(""), "Invalid Costs summary integer"},
          {"a total of 39 digits",
           {"totals", 0, "amountMinor"},
           Json("1" + std::string(38, '0')),
           "Costs summary total out of range"},
      },
      summaryReadFailure);
  // Leaving targetRef out differs from setting it to null: the missing member breaks the envelope,
  // while null is the valid form for a whole organization.
  EXPECT_EQ(summaryReadFailure(kit::testing::jsonWithout(valid, {"targetRef"})), "Invalid Costs summary");
  // Thirty-eight nines is the largest amount accepted. It pairs with the row above, where 1
  // followed by 38 zeros has 39 digits and is refused, so the two fix the limit from both sides.
  const std::string largest(38, '9');
  EXPECT_EQ(kit::int128Text(CostsSummary::fromJson(
                                summaryJson({summaryTotalJson("JPY", "net", "material", largest.c_str())}))
                                .totals[0]
                                .amount.minor()),
            largest);
  // The second total differs from the first in its basis alone and is accepted as its own group.
  // The third repeats PLN, net and material with another amount, which shows that the amount plays
  // no part in the comparison.
  EXPECT_EQ(summaryReadFailure(summaryJson({summaryTotalJson("PLN", "net", "material", "1"),
                                            summaryTotalJson("PLN", "gross", "material", "2"),
                                            summaryTotalJson("PLN", "net", "material", "3")})),
            "Duplicate Costs summary group");
}

}  // namespace
}  // namespace talvaris::costs
