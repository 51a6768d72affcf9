// The strict reader of a recorded cost: each rule with the message it gives, the target and its snapshot,
// the source reference, and what is kept.
#include "src/modules/costs/model/cost_entry.h"

#include <gtest/gtest.h>

#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/modules/costs/testing/cost_json.h"

namespace talvaris::costs {
namespace {

using kit::Json;
using testing::costJson;
using testing::costUuidOf;

// Gives back the message with which reading the value failed, or empty text when it was read. The
// parsed entry is thrown away, so the refusal test and the edge test judge a reply by this text
// alone: a broken rule by its exact message, an accepted edge by "".
std::string entryReadFailure(const Json& value) {
  return kit::testing::failureOf([&] { (void)CostEntry::fromJson(value); });
}

// Follows a standalone cost, a cost booked against a project and a cost with a padded description
// through the reader. Target and label must be absent together on the first and present together
// on the second.
TEST(CostEntry, KeepsEveryFieldOfAValidCost) {
  const CostEntry standalone = CostEntry::fromJson(costJson(1));
  EXPECT_EQ(standalone.costId, costUuidOf(1));
  // 12345 minor units at the two digits of PLN are 123.45, so an amount scaled a second time while
  // reading would show here.
  EXPECT_EQ(standalone.amount, kit::Money::ofMinor(12345, kit::Currency::of("PLN")));
  EXPECT_EQ(standalone.amountBasis, AmountBasis::net);
  EXPECT_EQ(standalone.occurredOn, kit::Date(2026, 11, 4));
  EXPECT_FALSE(standalone.targetRef);
  EXPECT_FALSE(standalone.targetLabel());
  EXPECT_FALSE(standalone.isArchived());
  // The added member has no meaning to the reader. It must still come through, because
  // targetSnapshot holds the whole object and not just the members that are checked.
  const CostEntry booked = CostEntry::fromJson(kit::testing::jsonWith(
      costJson(2, testing::kOrg, testing::projectTarget()), {"targetSnapshot", "extra"}, Json("kept")));
  // An ASSERT, since the next line dereferences the optional: with no target the test has to stop
  // here.
  ASSERT_TRUE(booked.targetRef);
  EXPECT_EQ(*booked.targetRef, testing::projectTarget());
  EXPECT_EQ(booked.targetLabel(), "Modernizacja kotłowni");
  EXPECT_EQ((*booked.targetSnapshot)["extra"].asString(), "kept");
  // The outer spaces stay. A description of spaces alone is refused in the next test, so blankness
  // may be tested on trimmed text, but the trimmed text must not be what is stored.
  const CostEntry described =
      CostEntry::fromJson(kit::testing::jsonWith(costJson(3), {"description"}, Json("  Rury  ")));
  EXPECT_EQ(described.description, "  Rury  ");
}

// Each row changes one member of an otherwise valid cost, so the message can only come from the
// rule that member breaks.
TEST(CostEntry, RefusesEachBrokenRuleWithItsMessage) {
  // Carries a target because several rows reach inside targetRef and targetSnapshot, which a
  // standalone cost doesn't have.
  const Json valid = costJson(1, testing::kOrg, testing::projectTarget());
  // A row is its name, the path to change, the new value and the expected message. Real numbers
  // such as 2.0 are refused even though they are whole, so the kind of JSON number counts and not
  // only its value. 1,000,000,000,000 is one above kCostMaxMinor, and 4001 characters is one above
  // the longest description accepted below.
  kit::testing::expectChangesRefused(
      valid,
      {
          {"schema 2", {"schemaVersion"}, Json(2), "Invalid cost"},
          {"an id that is no uuid", {"costId"}, Json("c-1"), "Invalid cost"},
          {"an organization that is no uuid", {"organizationId"}, Json("org-1"), "Invalid cost"},
          {"revision 0", {"revision"}, Json(0), "Invalid cost"},
          {"a real revision", {"revision"}, Json(2.0), "Invalid cost"},
          {"amount 0", {"amountMinor"}, Json(0), "Invalid cost"},
          {"amount above the range", {"amountMinor"}, Json(std::int64_t{1'000'000'000'000}), "Invalid cost"},
          {"a real amount", {"amountMinor"}, Json(12.0), "Invalid cost"},
          {"a blank description", {"description"}, Json("   "), "Invalid cost"},
          {"a description of 4001", {"description"}, Json(std::string(4001, 'x')), "Invalid cost"},
          {"a lower-case currency", {"currency"}, Json("pln"), "Invalid cost"},
          {"a target that is no object", {"targetRef"}, Json(5), "Invalid cost target"},
          {"a target namespace in capitals",
           {"targetRef", "namespace"},
           Json("Projects"),
           "Invalid cost target"},
          {"a snapshot of another subject",
           {"targetSnapshot", "subjectId"},
           Json(costUuidOf(5)),
           "Invalid cost target snapshot"},
          {"a snapshot of another namespace",
           {"targetSnapshot", "namespace"},
           Json("workers"),
           "Invalid cost target snapshot"},
          {"a blank label", {"targetSnapshot", "label"}, Json(" "), "Invalid cost target snapshot"},
          {"a target without its snapshot",
           {"targetSnapshot"},
           Json(nullptr),
           "Invalid cost target snapshot"},
          {"an unknown category", {"category"}, Json("services"), "Invalid cost category"},
          {"an upper-case basis", {"amountBasis"}, Json("NET"), "Unknown amount basis"},
          {"month 13", {"occurredOn"}, Json("2026-13-01"), "Invalid cost date"},
          {"a source of another namespace",
           {"sourceRef"},
           kit::testing::jsonWith(testing::workTimeSource(), {"namespace"}, Json("workforce")),
           "Invalid cost source"},
          {"a source in an unknown state",
           {"sourceRef"},
           kit::testing::jsonWith(testing::workTimeSource(), {"state"}, Json("pending")),
           "Invalid cost source"},
          {"a source revision 0",
           {"sourceRef"},
           kit::testing::jsonWith(testing::workTimeSource(), {"costingRevision"}, Json(0)),
           "Invalid cost source"},
          {"a source that is no object", {"sourceRef"}, Json("time"), "Invalid cost source"},
      },
      entryReadFailure);
  // A snapshot without a target, and timestamps that are missing or of another kind.
  EXPECT_EQ(entryReadFailure(kit::testing::jsonWith(costJson(1), {"targetSnapshot"}, Json{{"label", "x"}})),
            "Invalid cost target snapshot");
  // CostEntry has no field for createdAt or updatedAt, yet a reply without a proper one is
  // refused. These three checks ask only for some message, as a bad timestamp may carry the
  // date-time parser's own wording.
  EXPECT_NE(entryReadFailure(kit::testing::jsonWithout(costJson(1), {"createdAt"})), "");
  // A number must fail here and not pass for "no archive time", which would show the cost as
  // active.
  EXPECT_NE(entryReadFailure(kit::testing::jsonWith(costJson(1), {"archivedAt"}, Json(5))), "");
  EXPECT_NE(entryReadFailure(kit::testing::jsonWith(costJson(1), {"updatedAt"}, Json("yesterday"))), "");
}

// The counterpart of the refusals: values lying exactly on a limit, or leaving out something
// optional, must be read. A limit tightened by one, such as 3999 characters, would fail here.
TEST(CostEntry, AcceptsTheEdgesOfEachRule) {
  struct Row {
    const char* name;
    Json value;
  };
  // The checks after the loop pick rows 1, 5 and 6 by position, so a new row belongs at the end or
  // those indexes must move with it.
  const Row rows[] = {
      {"a description of exactly 4000",
       kit::testing::jsonWith(costJson(1), {"description"}, Json(std::string(4000, 'x')))},
      {"no basis at all", kit::testing::jsonWithout(costJson(1), {"amountBasis"})},
      {"a null basis", kit::testing::jsonWith(costJson(1), {"amountBasis"}, Json(nullptr))},
      {"an upper-case uuid",
       kit::testing::jsonWith(costJson(1), {"costId"}, Json("7D1C2B3A-5E4F-4A6B-8C7D-000000000001"))},
      {"the largest amount",
       kit::testing::jsonWith(costJson(1), {"amountMinor"}, Json(std::int64_t{999'999'999'999}))},
      {"an archived cost", kit::testing::jsonWith(costJson(1), {"archivedAt"}, Json("2026-11-06T10:00:00Z"))},
      {"a source-owned cost", kit::testing::jsonWith(costJson(1), {"sourceRef"}, testing::workTimeSource())},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(entryReadFailure(row.value), "");
  }
  // A missing basis is read as unspecified and is not an error, unlike an unknown one such as
  // "NET".
  EXPECT_EQ(CostEntry::fromJson(rows[1].value).amountBasis, AmountBasis::unspecified);
  EXPECT_TRUE(CostEntry::fromJson(rows[5].value).isArchived());
  EXPECT_TRUE(CostEntry::fromJson(rows[6].value).isSourceOwned());
}

}  // namespace
}  // namespace talvaris::costs
