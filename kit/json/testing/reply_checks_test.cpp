// The reply-check tables catch a reader that takes a missing or changed member.
#include "kit/json/testing/reply_checks.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/readers.h"

namespace kit::testing {
namespace {

// Tries the tables on small readers: strict ones must pass every row, and for lenient ones the
// table itself must fail. Those expected failures are caught with the gtest-spi macros, which want
// exactly one failure containing the given text, so each lenient case is built to break a single
// row. The sample values stand at namespace scope because a statement in EXPECT_FATAL_FAILURE
// cannot use local variables.
const Json kClaim = Json::parse(R"({"claimId":"c-1","party":{"id":"p-1","kind":"person"}})");

// Requires claimId and party.kind, and the claim c-1; party.id is read leniently.
std::string readClaim(const Json& value) {
  return failureOf([&] {
    // The first refusal decides the message: a missing claimId is refused inside requiredText,
    // before the comparison with c-1.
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
  // The reader does not need party.id, so it returns an empty text where a refusal is expected.
  // The row's trace supplies the text that is matched.
  EXPECT_NONFATAL_FAILURE(
      expectMembersRequired(kClaim, {{{"party", "id"}, "party: id is required"}}, readClaim),
      "without party.id");
  EXPECT_NONFATAL_FAILURE(
      expectChangesRefused(kClaim, {{"another party", {"party", "id"}, "p-2", "Party mismatch"}}, readClaim),
      "another party");
  // The sample has no revision, so removing it changes nothing and the table stops before the
  // reader sees the row.
  EXPECT_FATAL_FAILURE(
      expectMembersRequired(kClaim, {{"revision", "claim: revision is required"}}, readClaim),
      "no such member");
  // An empty object lacks claimId, so the very first check fails; the empty table shows that this
  // needs no rows.
  EXPECT_FATAL_FAILURE(expectMembersRequired(Json::object({}), {}, readClaim), "must be accepted");
}

const Json kRevisedClaim = Json::parse(R"({"claimId":"c-1","revision":2})");

// Requires a claim id that is not blank and an integer revision.
std::string readRevisedClaim(const Json& value) {
  return failureOf([&] {
    const std::string id = json::requiredText(value, "claimId", json::refuseWith("No claim"));
    // Finds no character other than a space in "" as well as in "  ", so both blank rows are
    // refused here if requiredText lets them through.
    if (id.find_first_not_of(' ') == std::string::npos) throw FormatError("No claim");
    json::requiredInt(value, "revision", json::refuseWith("No revision"));
  });
}

// Takes "revision" of any kind and a claim id that is blank once trimmed.
std::string readLenientClaim(const Json& value) {
  return failureOf([&] {
    // The order matters: the kind is checked before asString reads the text. The text "  " is not
    // empty and passes.
    if (!value.isObject() || !value["claimId"].isString() || value["claimId"].asString().empty())
      throw FormatError("No claim");
    if (value.find("revision") == nullptr || value["revision"].isNull()) throw FormatError("No revision");
  });
}

TEST(ReplyCheckTables, RequiredFieldsRefuseAbsentNullAnotherKindAndBlank) {
  expectFieldsRequired(
      kRevisedClaim,
      {{{"claimId"}, RequiredKind::text, "No claim"}, {{"revision"}, RequiredKind::integer, "No revision"}},
      readRevisedClaim);
  // Only the row with two spaces fails: the absent, null, number and empty rows are all refused
  // with the right message.
  EXPECT_NONFATAL_FAILURE(
      expectFieldsRequired(kRevisedClaim, {{{"claimId"}, RequiredKind::text, "No claim"}}, readLenientClaim),
      "claimId blank");
  // The text "7" is neither absent nor null, so the reader takes it, and that row alone fails.
  EXPECT_NONFATAL_FAILURE(
      expectFieldsRequired(kRevisedClaim, {{{"revision"}, RequiredKind::integer, "No revision"}},
                           readLenientClaim),
      "revision another kind");
  EXPECT_FATAL_FAILURE(
      expectFieldsRequired(kRevisedClaim, {{{"status"}, RequiredKind::text, "No status"}}, readRevisedClaim),
      "no such member");
}

// Requires a claim id of text, blank or not.
std::string readAnyClaimText(const Json& value) {
  return failureOf([&] { json::requiredText(value, "claimId", json::refuseWith("No claim")); });
}

TEST(ReplyCheckTables, ATextWhoseBlankIsAValueMustBeReadBlank) {
  // Filled by position: the two nullopt values leave kindMessage and blankMessage unset, and the
  // final true is blankAccepted.
  const RequiredField blankKept{{"claimId"},  RequiredKind::text, "No claim",
                                std::nullopt, std::nullopt,       true};
  expectFieldsRequired(kRevisedClaim, {blankKept}, readAnyClaimText);
  // The lenient reader refuses "" although the field now demands acceptance, while "  " is read as
  // wanted, so one row fails.
  EXPECT_NONFATAL_FAILURE(expectFieldsRequired(kRevisedClaim, {blankKept}, readLenientClaim),
                          "claimId empty");
}

TEST(ReplyCheckTables, NameThePathOfEachRow) {
  EXPECT_EQ(jsonPathName({"items", 2, "id"}), "items[2].id");
  EXPECT_EQ(failureOf([] {}), "");
  EXPECT_EQ(failureOf([] { throw StateError("stale"); }), "stale");
}

}  // namespace
}  // namespace kit::testing
