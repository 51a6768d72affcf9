// The reply-check tables catch a reader that takes a missing or changed member.
#include "kit/json/testing/reply_checks.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/readers.h"

namespace kit::testing {
namespace {

const Json kClaim = Json::parse(R"({"claimId":"c-1","party":{"id":"p-1","kind":"person"}})");

// Requires claimId and party.kind, and the claim c-1; party.id is read leniently.
std::string readClaim(const Json& value) {
  return failureOf([&] {
    if (json::requiredText(value, "claimId", "claim") != "c-1") throw FormatError("Claim mismatch");
    json::requiredText(json::requiredObject(value, "party", "claim"), "kind", "party");
    json::optionalText(value["party"], "id", "party");
  });
}

TEST(ReplyCheckTables, PassForAReaderThatRefusesEveryRow) {
  expectMembersRequired(
      kClaim, {{"claimId", "claim: claimId is required"}, {{"party", "kind"}, "party: kind is required"}},
      readClaim);
  expectChangesRefused(kClaim, {{"another claim", {"claimId"}, "c-2", "Claim mismatch"}}, readClaim);
}

TEST(ReplyCheckTables, FailForAReaderThatTakesTheChangedValue) {
  EXPECT_NONFATAL_FAILURE(
      expectMembersRequired(kClaim, {{{"party", "id"}, "party: id is required"}}, readClaim),
      "without party.id");
  EXPECT_NONFATAL_FAILURE(
      expectChangesRefused(kClaim, {{"another party", {"party", "id"}, "p-2", "Party mismatch"}}, readClaim),
      "another party");
  EXPECT_FATAL_FAILURE(
      expectMembersRequired(kClaim, {{"revision", "claim: revision is required"}}, readClaim),
      "no such member");
  EXPECT_FATAL_FAILURE(expectMembersRequired(Json::object({}), {}, readClaim), "must be accepted");
}

TEST(ReplyCheckTables, NameThePathOfEachRow) {
  EXPECT_EQ(jsonPathName({"items", 2, "id"}), "items[2].id");
  EXPECT_EQ(failureOf([] {}), "");
  EXPECT_EQ(failureOf([] { throw StateError("stale"); }), "stale");
}

}  // namespace
}  // namespace kit::testing
