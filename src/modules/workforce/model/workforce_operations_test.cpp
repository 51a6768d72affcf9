// The readers of workforce operations: each record's rules as tables of replies and the message each gets.
#include "src/modules/workforce/model/workforce_operations.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/core/errors.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"

namespace talvaris::workforce {
namespace {

using kit::Json;
using testing::assignmentJson;
using testing::historyElement;
using testing::kOrg;
using testing::kOtherOrg;
using testing::kProjectId;
using testing::orgIdOf;
using testing::roleCardJson;
using testing::targetJson;
using testing::timeEntryIdOf;
using testing::timeEntryJson;
using testing::timeEntryUuidOf;
using testing::with;
using testing::without;
using testing::workerUuidOf;

// The tests feed JSON to the readers and compare the text of the exception, so the wording of each
// message is part of what they pin. Most tables start from a reply the reader accepts and change
// one field of it, which ties the outcome of a row to that field. runRows() passes each row's
// value to the reader through outcomeOf(), which turns a throw or a normal return into a string.
// Checks after some tables then read a good value and look at the fields it produced.
// WorkerRoleCard has its own row type and loop because its reader also depends on the worker asked
// for.
struct Row {
  const char* name;
  Json value;
  const char* outcome;  // "" for success
};

// The empty string stands for a normal return, which is why success rows expect "". Only
// exceptions derived from std::exception become text; anything else leaves the function and fails
// the test in GoogleTest.
std::string outcomeOf(const std::function<void()>& read) {
  try {
    read();
    return "";
  } catch (const std::exception& e) {
    return e.what();
  }
}

void runRows(const std::vector<Row>& rows, const std::function<void(const Json&)>& read) {
  for (const Row& row : rows) {
    // All rows share one EXPECT_EQ, so a failure would not tell which row broke without this
    // trace. It lasts for one pass of the loop.
    SCOPED_TRACE(row.name);
    // EXPECT_EQ does not stop the test, so the rows after a failing one still run. The left side
    // is a std::string, so the contents are compared, not the pointers.
    EXPECT_EQ(outcomeOf([&] { read(row.value); }), row.outcome);
  }
}

TEST(WorkTargetRef, ReadsNamespaceSubjectAndLabelByTheRules) {
  const Json target = targetJson();
  // The rows also fix the order of the checks. "Projects" is short enough and fails on the pattern
  // with "Invalid work target", while 81 letters 'a' fail on length with "Invalid Workforce text"
  // before the pattern has its say.
  runRows({{"a project", target, ""},
           {"no label", without(target, "label"), ""},
           {"a label of 500", with(target, "label", std::string(500, 'a')), ""},
           {"a label of 501", with(target, "label", std::string(501, 'a')), "Invalid Workforce text"},
           {"a dotted namespace", with(target, "namespace", "service.orders_2"), ""},
           {"a capital first letter", with(target, "namespace", "Projects"), "Invalid work target"},
           {"a digit first", with(target, "namespace", "1projects"), "Invalid work target"},
           {"a namespace of 81", with(target, "namespace", std::string(81, 'a')), "Invalid Workforce text"},
           {"a numeric namespace", with(target, "namespace", 3), "Invalid Workforce text"},
           {"accessible missing", without(target, "accessible"), "Invalid work target"},
           {"accessible a text", with(target, "accessible", "yes"), "Invalid work target"},
           {"a subject that is no uuid", with(target, "subjectId", "p-1"), "Invalid Workforce reference"},
           {"an array", Json::array({}), "Invalid Workforce object"}},
          [](const Json& value) { (void)WorkTargetRef::fromJson(value, orgIdOf()); });
  // The organization comes in as an argument, so no JSON row can cover it. The id is built inside
  // the lambda, so a throw from building it is caught just like one from the reader.
  EXPECT_EQ(outcomeOf([&] { (void)WorkTargetRef::fromJson(target, orgIdOf("org-1")); }),
            "Invalid Workforce reference");
}

TEST(WorkTargetRef, EqualityIgnoresLabelAndAccessAndSendsOnlyTheKey) {
  const WorkTargetRef a = WorkTargetRef::fromJson(targetJson(), orgIdOf());
  // Both the label and the access flag are replaced, the two fields operator== leaves out.
  const WorkTargetRef relabelled =
      WorkTargetRef::fromJson(with(with(targetJson(), "label", "Inna"), "accessible", false), orgIdOf());
  EXPECT_EQ(a, relabelled);
  // The JSON is the same as for the first target; only the organization argument differs, and that
  // alone makes the targets unequal.
  EXPECT_FALSE(a == WorkTargetRef::fromJson(targetJson(), orgIdOf(kOtherOrg)));
  // The worker id serves merely as another well-formed id, so the subject is what differs.
  EXPECT_FALSE(a == WorkTargetRef::fromJson(targetJson(workerUuidOf(3)), orgIdOf()));
  // The organization, label and access flag must stay out of the payload; comparing the whole
  // object would show an extra key.
  EXPECT_EQ(a.toJson(), (Json{{"namespace", "projects"}, {"subjectId", kProjectId}}));
}

TEST(WorkforceAssignment, ReadsEveryFieldByTheRules) {
  const Json a = assignmentJson(1);
  // Length is checked before meaning: "open" is an unknown state, but 21 letters are already an
  // invalid text. Likewise "2026-3-10" has 9 characters and fails as a day, while "2026-03-100"
  // has 11 and fails as a text. updatedAt is required although the record does not keep it, and a
  // broken target refuses the whole assignment with the target's own message.
  runRows(
      {{"a live assignment", a, ""},
       {"archived", with(a, "archivedAt", "2026-03-05T10:00:00+02:00"), ""},
       {"no target", with(a, "targetRef", nullptr), ""},
       {"an empty brief", with(a, "brief", ""), ""},
       {"an unknown state", with(a, "status", "open"), "Invalid assignment state"},
       {"a state of 21", with(a, "status", std::string(21, 'a')), "Invalid Workforce text"},
       {"revision 0", with(a, "revision", 0), "Invalid Workforce revision"},
       {"a day without leading zeros", with(a, "workDate", "2026-3-10"), "Invalid Workforce day"},
       {"the 30th of February", with(a, "workDate", "2026-02-30"), "Invalid Workforce day"},
       {"an 11-character day", with(a, "workDate", "2026-03-100"), "Invalid Workforce text"},
       {"a brief of 10001", with(a, "brief", std::string(10001, 'b')), "Invalid Workforce text"},
       {"a worker name of 301", with(a, "workerName", std::string(301, 'n')), "Invalid Workforce text"},
       {"no updatedAt", without(a, "updatedAt"), "Invalid Workforce text"},
       {"a broken target", with(a, "targetRef", with(targetJson(), "namespace", "X")), "Invalid work target"},
       {"an organization that is no uuid", with(a, "organizationId", "org"), "Invalid Workforce reference"}},
      [](const Json& value) { (void)WorkforceAssignment::fromJson(value); });
}

TEST(WorkforceAssignment, KeepsUpperCaseIdsAndTheTargetOrganization) {
  const std::string upper = "2B5D7F9A-3C4E-4B6D-8E1F-00000000000A";
  const WorkforceAssignment a = WorkforceAssignment::fromJson(with(assignmentJson(1), "assignmentId", upper));
  // The comparison is exact, so a reader that lowered the letters, turning "2B5D" into "2b5d",
  // would fail here.
  EXPECT_EQ(a.assignmentId, upper);
  // The fatal check ends the test before an empty target could be dereferenced.
  ASSERT_TRUE(a.targetRef.has_value());
  // A target takes its organization from the caller, so this shows that the assignment hands its
  // own organization on.
  EXPECT_EQ(a.targetRef->organizationId, kOrg);
  EXPECT_FALSE(a.archived());
}

TEST(WorkforceTimeEntry, ApprovalFieldsFollowTheState) {
  const Json pending = timeEntryJson(1, "pending");
  const Json approved = timeEntryJson(1, "approved");
  // The approved entry is at revision 3, so an approvedRevision of 2 belongs to an earlier state
  // and does not count as approval. An empty approved description is present, a null one is
  // missing. The minute range is checked before the state: a pending entry with 0 approved minutes
  // gets "Invalid work time", with 30 it gets "Unexpected time approval".
  runRows(
      {{"pending", pending, ""},
       {"approved", approved, ""},
       {"rejected with a reason", timeEntryJson(1, "rejected"), ""},
       {"withdrawn", timeEntryJson(1, "withdrawn"), ""},
       {"an approved description may be empty", with(approved, "approvedDescription", ""), ""},
       {"approved at an older revision", with(approved, "approvedRevision", 2), "Missing time approval"},
       {"approved without a description", with(approved, "approvedDescription", nullptr),
        "Missing time approval"},
       {"approved without an approver", without(approved, "approvedBy"), "Missing time approval"},
       {"approved without minutes", with(approved, "approvedMinutes", nullptr), "Missing time approval"},
       {"pending with 0 approved minutes", with(pending, "approvedMinutes", 0), "Invalid work time"},
       {"pending with approved minutes", with(pending, "approvedMinutes", 30), "Unexpected time approval"},
       {"pending with an approved revision", with(pending, "approvedRevision", 2),
        "Unexpected time approval"},
       {"rejected with an approver", with(timeEntryJson(1, "rejected"), "approvedBy", testing::kProfile),
        "Unexpected time approval"},
       {"an unknown state", with(pending, "status", "draft"), "Invalid time state"}},
      [](const Json& value) { (void)WorkforceTimeEntry::fromJson(value); });
}

TEST(WorkforceTimeEntry, ReadsMinutesDaysAndTextsByTheRules) {
  const Json e = timeEntryJson(1);
  // The limits are tried on both sides: 1 and 1440 pass, 0 and 1441 do not, and 1.5 is refused
  // rather than rounded. 29 February passes in 2024 and fails in 2025. assignmentId and createdAt
  // are checked even though the record has no field for them.
  runRows(
      {{"1 minute", with(e, "reportedMinutes", 1), ""},
       {"1440 minutes", with(e, "reportedMinutes", 1440), ""},
       {"0 minutes", with(e, "reportedMinutes", 0), "Invalid work time"},
       {"1441 minutes", with(e, "reportedMinutes", 1441), "Invalid work time"},
       {"minutes as a real", with(e, "reportedMinutes", 1.5), "Invalid work time"},
       {"an approved 1441", with(timeEntryJson(1, "approved"), "approvedMinutes", 1441), "Invalid work time"},
       {"a day that does not exist", with(e, "workDate", "2025-02-29"), "Invalid Workforce day"},
       {"a leap day", with(e, "workDate", "2024-02-29"), ""},
       {"an assignment id that is no uuid", with(e, "assignmentId", "a-1"), "Invalid Workforce reference"},
       {"a submitter that is no uuid", with(e, "submittedBy", "me"), "Invalid Workforce reference"},
       {"a description of 10001", with(e, "reportedDescription", std::string(10001, 'd')),
        "Invalid Workforce text"},
       {"a reason of 10001", with(e, "decisionReason", std::string(10001, 'r')), "Invalid Workforce text"},
       {"a timestamp of 65", with(e, "createdAt", std::string(65, '1')), "Invalid Workforce text"},
       {"revision 0", with(e, "revision", 0), "Invalid Workforce revision"}},
      [](const Json& value) { (void)WorkforceTimeEntry::fromJson(value); });
  const WorkforceTimeEntry approved = WorkforceTimeEntry::fromJson(timeEntryJson(1, "approved"));
  // Approved and reported minutes are separate values: 450 approved must not replace the 480
  // reported. An empty optional compares unequal to 450, so a lost approval fails the check
  // without being dereferenced.
  EXPECT_EQ(approved.approvedMinutes, 450);
  EXPECT_EQ(approved.approvedDescription, "Spawanie ram");
  EXPECT_EQ(approved.reportedMinutes, 480);
}

TEST(WorkerRoleCard, RequiresTheScopeAndTheFlags) {
  const Json card = roleCardJson();
  const std::string worker = workerUuidOf(1);
  // Adds the worker asked for to the row, because that is an argument of the reader and not part
  // of the JSON. An empty value asks for no particular worker.
  struct CardRow {
    const char* name;
    Json value;
    std::optional<std::string> workerId;
    const char* outcome;
  };
  // A wrong scope and a wrong flag share one message, and the text "true" is not converted to a
  // flag. A worker that is no object keeps the message of the object rule.
  const CardRow rows[] = {
      {"a card", card, worker, ""},
      {"any worker when none asked", card, std::nullopt, ""},
      {"another worker than asked", card, workerUuidOf(2), "Invalid worker role scope"},
      {"schema 2", with(card, "schemaVersion", 2), worker, "Invalid worker role scope"},
      {"another organization", with(card, "organizationId", kOtherOrg), worker, "Invalid worker role scope"},
      {"a worker of another organization", with(card, "worker", testing::workerJson(1, kOtherOrg)), worker,
       "Invalid worker role scope"},
      {"a flag that is a text", with(card, "canManage", "true"), worker, "Invalid worker role scope"},
      {"a missing flag", without(card, "selfService"), worker, "Invalid worker role scope"},
      {"a worker that is no object", with(card, "worker", 5), worker, "Invalid Workforce object"},
  };
  for (const CardRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(outcomeOf([&] {
                (void)WorkerRoleCard::fromJson(
                    row.value, orgIdOf(),
                    row.workerId ? std::optional(WorkerId::require(*row.workerId)) : std::nullopt);
              }),
              row.outcome);
  }
  // canManage is off while the other two are on, so the flags must be read independently: losing
  // one right does not clear the others.
  const WorkerRoleCard read = WorkerRoleCard::fromJson(roleCardJson(1, kOrg, false, true, true), orgIdOf());
  EXPECT_FALSE(read.canManage);
  EXPECT_TRUE(read.canArchive);
  EXPECT_TRUE(read.selfService);
}

TEST(TimeHistory, RequiresTheEntrysOwnRevisionsOnce) {
  const Json first = timeEntryJson(1, "pending");
  const Json second = timeEntryJson(1, "approved");
  // Wraps a history in the outer object, whose timeEntryId the reader compares with the entry
  // asked for.
  const auto reply = [](Json history) {
    return Json{{"timeEntryId", timeEntryUuidOf(1)}, {"history", std::move(history)}};
  };
  const Json good = reply(Json::array({historyElement(first, "create"), historyElement(second, "approve")}));
  // An empty history is valid. Revisions count as repeated even when the commands differ, as with
  // "create" and "update" on the same snapshot. The row with revision 5 changes only the element,
  // so it no longer agrees with the snapshot inside it. actorId is checked although the history
  // item does not keep it.
  runRows({{"two revisions", good, ""},
           {"no history", reply(Json::array({})), ""},
           {"another entry id", with(good, "timeEntryId", timeEntryUuidOf(2)), "Invalid time history"},
           {"history no array", reply(Json::object()), "Invalid time history"},
           {"a repeated revision",
            reply(Json::array({historyElement(first, "create"), historyElement(first, "update")})),
            "Duplicate time revision"},
           {"another entry's snapshot", reply(Json::array({historyElement(timeEntryJson(2), "create")})),
            "Invalid time history scope"},
           {"another organization's snapshot",
            reply(Json::array({historyElement(timeEntryJson(1, "pending", kOtherOrg), "create")})),
            "Invalid time history scope"},
           {"a revision other than the snapshot's",
            reply(Json::array({with(historyElement(first, "create"), "revision", 5)})),
            "Invalid time history scope"},
           {"an actor that is no uuid",
            reply(Json::array({with(historyElement(first, "create"), "actorId", "x")})),
            "Invalid Workforce reference"},
           {"a command of 31",
            reply(Json::array({with(historyElement(first, "create"), "command", std::string(31, 'c'))})),
            "Invalid Workforce text"},
           {"a time that does not parse",
            reply(Json::array({with(historyElement(first, "create"), "createdAt", "yesterday")})),
            "Invalid Workforce text"},
           {"an element that is no object", reply(Json::array({1})), "Invalid Workforce object"}},
          [](const Json& value) { (void)readTimeHistory(value, orgIdOf(), timeEntryIdOf(1)); });
  const auto items = readTimeHistory(good, orgIdOf(), timeEntryIdOf(1));
  // Fatal, because the checks below index the items.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].command, "approve");
  EXPECT_EQ(items[1].revision, 3);
  // The fraction of the second must survive the parsing, so the comparison uses the full 123456.
  EXPECT_EQ(items[0].createdAt, kit::DateTime::utc(2026, 3, 11, 8, 0, 0, 123456));
}

}  // namespace
}  // namespace talvaris::workforce
