// The rental reader's table, the overdue rule and the display label.
#include "src/modules/rentals/model/rental_record.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"

namespace talvaris::rentals {
namespace {

using kit::Json;
using kit::testing::jsonWith;
using kit::testing::jsonWithout;

// Checks RentalRecord against one well-formed issued rental, built here as JSON. The reader tests
// change or drop members of that object and pass it to readOutcome, which turns a good read or a
// refusal into text, so both kinds of result fit in one table. The overdue and label tests read
// the same object once and then set the record's fields directly. The object has no issuedAt,
// returnedAt or notes, so each plain read also shows that these may be missing.
Json recordJson() {
  return Json::parse(R"({
    "id": "rental-1", "organizationId": "o1", "resourceId": "res-1", "number": "R-7",
    "resourceName": "Drill", "customerName": "Kowalski", "revision": 4, "status": "issued",
    "startsAt": "2026-12-01T08:00:00.000Z", "endsAt": "2026-12-05T16:00:00.000Z",
    "amountMinor": 1500, "depositMinor": 20000, "currency": "PLN", "paymentRecorded": true,
    "depositStatus": "held", "issueDocumentVersionIds": ["v-1"], "returnDocumentVersionIds": []})");
}

// What a read gives: "ok", or the error's kind and message.
std::string readOutcome(const Json& value) {
  // The prefix keeps the two error kinds apart: "argument: " for a text that names no known value,
  // "format: " for a member that is missing or malformed. An exception of another type is not
  // caught here and fails the test instead of becoming an outcome.
  try {
    (void)RentalRecord::fromJson(value);
    return "ok";
  } catch (const kit::ArgumentError& e) {
    return std::string("argument: ") + e.what();
  } catch (const kit::FormatError& e) {
    return std::string("format: ") + e.what();
  }
}

// Reads the unedited object, so a failure here points at the reader's ordinary path and not at an
// edge case.
TEST(RentalRecord, ReadsEveryMemberOfTheBackendsObject) {
  const RentalRecord record = RentalRecord::fromJson(recordJson());
  EXPECT_EQ(record.id, "rental-1");
  EXPECT_EQ(record.number, "R-7");
  EXPECT_EQ(record.resourceName, "Drill");
  EXPECT_EQ(record.revision, 4);
  EXPECT_EQ(record.status, RentalStatus::issued);
  // The wire text "2026-12-05T16:00:00.000Z" ends in Z, so the expected time is 16:00 in UTC.
  EXPECT_EQ(record.endsAt, kit::DateTime::utc(2026, 12, 5, 16, 0));
  // Amounts travel in minor units: with two fraction digits for PLN, 1500 is 15.00 and the
  // deposit's 20000 is 200.00.
  EXPECT_EQ(record.amount, kit::Money::ofMinor(1500, kit::Currency::of("PLN")));
  EXPECT_EQ(record.deposit, kit::Money::ofMinor(20000, kit::Currency::of("PLN")));
  EXPECT_TRUE(record.paymentRecorded);
  EXPECT_EQ(record.depositStatus, RentalDepositStatus::held);
  EXPECT_EQ(record.issueDocumentVersionIds,
            std::vector<DocumentVersionId>{DocumentVersionId::require("v-1")});
}

// Each row is an edited object, the exact outcome text and, for a good read, an optional look at
// the record. Messages are compared whole, so rewording an error in the reader means changing its
// row too.
TEST(RentalRecord, ReaderTable) {
  struct Case {
    const char* name;
    Json value;
    std::string outcome;
    // Left empty in rows that expect an error, since no record comes out of them; an empty
    // function tests as false in the loop below.
    std::function<void(const RentalRecord&)> check = nullptr;
  };
  // The rows share this constant object and differ from it only by their own edit, so their order
  // does not matter.
  const Json base = recordJson();
  const std::vector<Case> cases = {
      {"amount as a number", jsonWith(base, {"amountMinor"}, 1500), "ok",
       [](const RentalRecord& r) {
         EXPECT_EQ(r.amount, kit::Money::ofMinor(1500, kit::Currency::of("PLN")));
       }},
      {"amount as text", jsonWith(base, {"amountMinor"}, "1500"), "ok",
       [](const RentalRecord& r) {
         // Whole minor units are accepted as text too and give the same money as the number;
         // "15.00" is refused because the text counts minor units, not major ones.
         EXPECT_EQ(r.amount, kit::Money::ofMinor(1500, kit::Currency::of("PLN")));
       }},
      {"amount null", jsonWith(base, {"amountMinor"}, nullptr), "ok",
       [](const RentalRecord& r) { EXPECT_EQ(r.amount, std::nullopt); }},
      {"amount fractional", jsonWith(base, {"amountMinor"}, 15.5), "format: Invalid rental amount"},
      {"amount text with a fraction", jsonWith(base, {"amountMinor"}, "15.00"),
       "format: Invalid rental amount"},
      {"deposit as a boolean", jsonWith(base, {"depositMinor"}, true), "format: Invalid rental amount"},
      {"unknown status", jsonWith(base, {"status"}, "closed"), "argument: Unknown rental status: closed"},
      {"unknown deposit status", jsonWith(base, {"depositStatus"}, "kept"),
       "argument: Unknown rental deposit status: kept"},
      {"no deposit status", jsonWithout(base, {"depositStatus"}), "ok",
       [](const RentalRecord& r) { EXPECT_EQ(r.depositStatus, RentalDepositStatus::none); }},
      {"null deposit status", jsonWith(base, {"depositStatus"}, nullptr), "ok",
       [](const RentalRecord& r) { EXPECT_EQ(r.depositStatus, RentalDepositStatus::none); }},
      {"no payment flag", jsonWithout(base, {"paymentRecorded"}), "ok",
       [](const RentalRecord& r) { EXPECT_FALSE(r.paymentRecorded); }},
      {"no document lists",
       jsonWithout(jsonWithout(base, {"issueDocumentVersionIds"}), {"returnDocumentVersionIds"}), "ok",
       [](const RentalRecord& r) {
         // A missing list reads as an empty one, while a list holding a non-text or blank entry is
         // refused as a whole, even when its first entry is good.
         EXPECT_TRUE(r.issueDocumentVersionIds.empty());
         EXPECT_TRUE(r.returnDocumentVersionIds.empty());
       }},
      {"a non-text document id", jsonWith(base, {"issueDocumentVersionIds"}, Json::array({"v-1", 7})),
       "format: rental record: issueDocumentVersionIds holds a non-text"},
      {"a blank document id", jsonWith(base, {"returnDocumentVersionIds"}, Json::array({"v-1", " "})),
       "format: rental record: returnDocumentVersionIds holds a blank id"},
      {"a document list of another kind", jsonWith(base, {"returnDocumentVersionIds"}, "v-1"),
       "format: rental record: returnDocumentVersionIds must be a list"},
      {"a timestamp that is no ISO-8601", jsonWith(base, {"startsAt"}, "1 December"),
       "format: Invalid rental timestamp: startsAt"},
      {"an issue time that is no ISO-8601", jsonWith(base, {"issuedAt"}, "soon"),
       "format: Invalid rental timestamp: issuedAt"},
      {"no resource name", jsonWithout(base, {"resourceName"}), "ok",
       [](const RentalRecord& r) { EXPECT_EQ(r.resourceName, std::nullopt); }},
      {"a blank rental id", jsonWith(base, {"id"}, " "), "format: rental record: id must not be blank"},
      {"a blank organization", jsonWith(base, {"organizationId"}, ""),
       "format: rental record: organizationId must not be blank"},
      {"a blank resource", jsonWith(base, {"resourceId"}, "\t"),
       "format: rental record: resourceId must not be blank"},
      {"a padded resource id", jsonWith(base, {"resourceId"}, " res-1 "), "ok",
       [](const RentalRecord& r) { EXPECT_EQ(r.resourceId, ResourceId::require("res-1")); }},
  };
  for (const Case& c : cases) {
    // The assertions below are shared by all rows, so the row's name in the trace is what tells
    // which one failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readOutcome(c.value), c.outcome);
    // readOutcome drops the record it read, so a row with a check is read a second time to get
    // one.
    if (c.check && c.outcome == "ok") c.check(RentalRecord::fromJson(c.value));
  }
}

// Runs each required key through three edits: absent, null and an empty list, which is the wrong
// kind for text and number alike. Only the prefix is compared, as the rest of the message may
// differ by key. For "status" this also shows that a null or a list is a format error, unlike an
// unknown status text, which is an argument error.
TEST(RentalRecord, RefusesEachRequiredMemberAbsentNullOrOfAnotherKind) {
  for (const char* key : {"id", "organizationId", "resourceId", "number", "customerName", "revision",
                          "status", "startsAt", "endsAt"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(readOutcome(jsonWithout(recordJson(), {key})).starts_with("format: "));
    EXPECT_TRUE(readOutcome(jsonWith(recordJson(), {key}, nullptr)).starts_with("format: "));
    EXPECT_TRUE(readOutcome(jsonWith(recordJson(), {key}, Json::array({}))).starts_with("format: "));
  }
  // The revision has to be a number: "4" as text is refused, although an amount given as text is
  // accepted.
  EXPECT_TRUE(readOutcome(jsonWith(recordJson(), {"revision"}, "4")).starts_with("format: "));
}

TEST(RentalRecord, IsOverdueOnlyWhileIssuedAndAtOrPastItsEnd) {
  RentalRecord record = RentalRecord::fromJson(recordJson());
  const kit::DateTime end = record.endsAt;
  // The end itself already counts as overdue; one microsecond earlier does not, which pins the
  // boundary from both sides.
  EXPECT_TRUE(record.isOverdue(end));
  EXPECT_FALSE(record.isOverdue(end - std::chrono::microseconds(1)));
  record.status = RentalStatus::returned;
  // A year past the end is still not overdue once the rental is returned, so the status decides
  // before the time does.
  EXPECT_FALSE(record.isOverdue(end + std::chrono::hours(24 * 365)));
  record.status = RentalStatus::reserved;
  EXPECT_FALSE(record.isOverdue(end + std::chrono::hours(1)));
}

TEST(RentalRecord, DisplayLabelJoinsNumberAndResourceName) {
  RentalRecord record = RentalRecord::fromJson(recordJson());
  EXPECT_EQ(record.displayLabel(), "R-7 · Drill");
  record.resourceName = std::nullopt;
  EXPECT_EQ(record.displayLabel(), "R-7");
  // An empty name is still a present one: the label tests whether the optional holds a value, not
  // whether its text is empty.
  record.resourceName = "";
  EXPECT_EQ(record.displayLabel(), "R-7 · ");
}

}  // namespace
}  // namespace talvaris::rentals
