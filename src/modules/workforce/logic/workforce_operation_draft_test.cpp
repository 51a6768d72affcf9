// The operation editor's draft over an in-memory store: each command's fields and payload, the prefill,
// the checks that stop a save before any call, the receipt check and the one kept write of an
// unconfirmed outcome.
#include "src/modules/workforce/logic/workforce_operation_draft.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"

namespace talvaris::workforce {
namespace {

using kit::Json;
using testing::kOrg;
using testing::kOtherOrg;

// Runs drafts built from JSON fixtures against a fake store whose answers are queued beforehand
// and whose calls are recorded. DraftWorld drives the event loop, so each save finishes before the
// next expectation. The first two tests work through tables of commands and of bad fields. The
// last two follow writes through failures, mismatched receipts and success, and check the recorded
// id, revision and payload. An answer has to be queued before the save that consumes it.
WorkforceTimeEntry entryOf(const char* status) {
  return WorkforceTimeEntry::fromJson(testing::timeEntryJson(1, status));
}
WorkforceAssignment assignmentOf() {
  return WorkforceAssignment::fromJson(testing::assignmentJson(1));
}

// The counter sits behind a shared_ptr, so copies of the function go on with one sequence instead
// of each restarting at "request-1".
std::function<std::string()> countingIds() {
  auto n = std::make_shared<int>(0);
  return [n] { return "request-" + std::to_string(++*n); };
}

// One event loop and one fake store for a test or a table row; the recorded calls pile up in the
// store across drafts.
struct DraftWorld {
  kit::ManualEventLoop loop;
  std::shared_ptr<testing::FakeWorkforceOperationsStore> store =
      std::make_shared<testing::FakeWorkforceOperationsStore>();
  // The future is ready only after the loop has run idle, so value() must come after
  // runUntilIdle(). The organization passed here is also the one the receipt is compared with.
  bool save(WorkforceOperationDraft& draft, const std::string& org = kOrg) {
    kit::Future<bool> saved = draft.save(store, OrganizationId::require(org));
    loop.runUntilIdle();
    return saved.value();
  }
};

// Pins the visible fields and the payload of every command on untouched drafts, so each expected
// value comes from the prefill alone.
TEST(WorkforceOperationDraft, EachCommandShowsItsFieldsAndSendsItsPayload) {
  const WorkTargetRef project = WorkTargetRef::fromJson(testing::targetJson(), testing::orgIdOf());
  const Json projectRef = project.toJson();
  // What the dialog shows.
  struct Shows {
    // The rows fill these flags by position, so reordering them changes the meaning of every row.
    // {true, true, false, true, false, true} reads as form, minutes, no status, target, no reason,
    // editable day.
    bool form, minutes, status, target, reason, workDateEditable;
  };
  struct Row {
    const char* name;
    WorkforceOperationInputs inputs;
    const char* title;
    Shows shows;
    Json payload;
  };
  const std::string worker = testing::workerUuidOf(1);
  const WorkerId workerId = testing::workerIdOf(1);
  // The time create row has no entry: its description is the assignment's brief, and its empty
  // minutes come out as 0. The pending entry yields 480 and "Spawanie", while the approved one
  // yields 450 and "Spawanie ram", because approved values win in the prefill. Reasons are ""
  // since nothing prefills them.
  const Row rows[] = {
      {"time create from an assignment",
       {.workerId = workerId, .command = "create", .forTime = true, .assignment = assignmentOf()},
       "addTime",
       {true, true, false, true, false, true},
       Json{{"workerId", worker},
            {"minutes", 0},
            {"description", "Montaż konstrukcji"},
            {"workDate", "2026-03-10"},
            {"targetRef", projectRef},
            {"assignmentId", testing::assignmentUuidOf(1)}}},
      {"time update",
       {.workerId = workerId, .command = "update", .forTime = true, .entry = entryOf("pending")},
       "edit",
       {true, true, false, false, false, true},
       Json{{"minutes", 480}, {"description", "Spawanie"}, {"workDate", "2026-03-10"}}},
      {"approve",
       {.workerId = workerId, .command = "approve", .forTime = true, .entry = entryOf("pending")},
       "approve",
       {true, true, false, false, false, false},
       Json{{"minutes", 480}, {"description", "Spawanie"}}},
      {"correct keeps the approved values",
       {.workerId = workerId, .command = "correct", .forTime = true, .entry = entryOf("approved")},
       "correct",
       {true, true, false, false, true, false},
       Json{{"minutes", 450}, {"description", "Spawanie ram"}, {"reason", ""}}},
      {"reject",
       {.workerId = workerId, .command = "reject", .forTime = true, .entry = entryOf("pending")},
       "reject",
       {false, false, false, false, true, true},
       Json{{"reason", ""}}},
      {"withdraw",
       {.workerId = workerId, .command = "withdraw", .forTime = true, .entry = entryOf("pending")},
       "withdraw",
       {false, false, false, false, false, true},
       Json::object()},
      {"assignment create on the section's target and day",
       {.workerId = workerId,
        .command = "create",
        .forTime = false,
        .target = project,
        .initialWorkDate = "2026-03-12"},
       "addAssignment",
       {true, false, false, true, false, true},
       Json{{"workerId", worker}, {"workDate", "2026-03-12"}, {"brief", ""}, {"targetRef", projectRef}}},
      {"assignment update",
       {.workerId = workerId, .command = "update", .forTime = false, .assignment = assignmentOf()},
       "edit",
       {true, false, true, true, false, true},
       Json{{"workDate", "2026-03-10"},
            {"brief", "Montaż konstrukcji"},
            {"targetRef", projectRef},
            {"status", "assigned"}}},
      {"archive",
       {.workerId = workerId, .command = "archive", .forTime = false, .assignment = assignmentOf()},
       "archive",
       {false, false, false, false, false, true},
       Json::object()},
      {"restore",
       {.workerId = workerId, .command = "restore", .forTime = false, .assignment = assignmentOf()},
       "restore",
       {false, false, false, false, false, true},
       Json::object()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Only the inputs are given; the request id maker keeps its default because nothing is sent
    // here.
    const WorkforceOperationDraft draft(row.inputs);
    EXPECT_EQ(draft.titleKey(), row.title);
    EXPECT_EQ(draft.showsForm(), row.shows.form);
    EXPECT_EQ(draft.showsConfirmation(), !row.shows.form);
    EXPECT_EQ(draft.showsMinutes(), row.shows.minutes);
    EXPECT_EQ(draft.showsStatus(), row.shows.status);
    EXPECT_EQ(draft.showsTarget(), row.shows.target);
    EXPECT_EQ(draft.showsReason(), row.shows.reason);
    EXPECT_EQ(draft.workDateEditable(), row.shows.workDateEditable);
    // The whole object is compared, so a key too many fails the row as well, such as a workDate on
    // approve, where the day is locked.
    EXPECT_EQ(draft.payload(), row.payload);
  }
}

// Each row spoils one field and expects an error on that field alone; the last part shows that the
// limits themselves are still accepted.
TEST(WorkforceOperationDraft, RefusesBadFieldsBeforeAnyCall) {
  struct Row {
    const char* name;
    // Applied after the prefill, so the fields a row leaves alone hold valid values from the
    // entry.
    std::function<void(WorkforceOperationDraft&)> edit;
    const char* command;
    WorkforceOperationFieldErrors expected;
  };
  // "1441" passes the four-digit limit and fails on the range, while "+60" fails on its first
  // character. The correct row edits nothing, because an empty reason is already the starting
  // state.
  const Row rows[] = {
      {"0 minutes", [](auto& d) { d.minutes = "0"; }, "update", {.minutes = "invalid"}},
      {"1441 minutes", [](auto& d) { d.minutes = "1441"; }, "update", {.minutes = "invalid"}},
      {"minutes with a sign", [](auto& d) { d.minutes = "+60"; }, "update", {.minutes = "invalid"}},
      {"an empty description", [](auto& d) { d.description = "   "; }, "update", {.description = "invalid"}},
      {"4001 code points",
       [](auto& d) { d.description = std::string(4001, 'y'); },
       "update",
       {.description = "descriptionTooLong"}},
      {"a day that does not exist",
       [](auto& d) { d.workDate = "2026-02-30"; },
       "update",
       {.workDate = "invalid"}},
      {"correct without a reason", [](auto&) {}, "correct", {.reason = "invalid"}},
      {"reject with a blank reason", [](auto& d) { d.reason = "  "; }, "reject", {.reason = "invalid"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new store per row, so the check for no recorded calls speaks for this row only.
    DraftWorld world;
    WorkforceOperationDraft draft(
        {.workerId = testing::workerIdOf(1),
         .command = row.command,
         .forTime = true,
         .entry = entryOf(std::string(row.command) == "correct" ? "approved" : "pending")});
    row.edit(draft);
    // All four fields are compared, so an error spilling over to a neighbouring field is caught
    // too.
    const WorkforceOperationFieldErrors errors = draft.validate();
    EXPECT_EQ(errors.workDate, row.expected.workDate);
    EXPECT_EQ(errors.description, row.expected.description);
    EXPECT_EQ(errors.minutes, row.expected.minutes);
    EXPECT_EQ(errors.reason, row.expected.reason);
    EXPECT_FALSE(world.save(draft));
    // The draft's own key is "invalid" for every refused field, even where the field error is
    // "descriptionTooLong".
    EXPECT_EQ(draft.errorKey(), std::optional<std::string>("invalid"));
    EXPECT_TRUE(world.store->timeCommands.empty());
  }
  // forTime is left out and defaults to true, so minutes are checked here.
  WorkforceOperationDraft fine(
      {.workerId = testing::workerIdOf(1), .command = "update", .entry = entryOf("pending")});
  // Both upper limits are inclusive. The spaces around 1440 are trimmed before the digits are
  // counted; otherwise the text would be six characters long and refused.
  fine.description = std::string(4000, 'y');
  fine.minutes = " 1440 ";
  EXPECT_FALSE(fine.validate().any()) << "4000 code points and 1440 minutes pass";
  // Letters outside ASCII make an ordinary description; the minutes are still the valid 1440 set
  // above.
  fine.description = "ąę";
  EXPECT_FALSE(fine.validate().any());
}

// Follows one draft through an outage, a wrong receipt, a conflict and a success. The first three
// sends share one request, and the fourth is a new one.
TEST(WorkforceOperationDraft, KeepsOneRequestWhileUnconfirmedAndDropsItOnADefiniteAnswer) {
  DraftWorld world;
  // Counted ids make a resend visible: "request-1" again means the kept write, "request-2" a new
  // one.
  WorkforceOperationDraft draft(
      {.workerId = testing::workerIdOf(1), .command = "approve", .entry = entryOf("pending")}, countingIds());
  // An outage doesn't tell whether the command took effect, so the draft has to keep the write.
  world.store->timeCommandResults.fail(WorkforceFailure("workforce.unavailable"));
  EXPECT_FALSE(world.save(draft));
  EXPECT_TRUE(draft.unconfirmed());
  EXPECT_EQ(draft.errorKey(), std::optional<std::string>("unconfirmed"));
  draft.minutes = "0";  // locked while unconfirmed; a retry sends the kept request unchecked
  // Only the worker is changed, so it is the worker half of the receipt check that refuses this
  // answer.
  WorkforceTimeEntry otherWorker = entryOf("approved");
  otherWorker.workerId = testing::workerIdOf(2);
  world.store->timeCommandResults.push(otherWorker);
  EXPECT_FALSE(world.save(draft)) << "a receipt naming another worker is not a success";
  EXPECT_EQ(draft.errorKey(), std::optional<std::string>("unconfirmed"));
  // A revision conflict is a definite answer: the key becomes "changed" and the kept write is
  // dropped.
  world.store->timeCommandResults.fail(WorkforceFailure("workforce.revision_conflict"));
  EXPECT_FALSE(world.save(draft));
  EXPECT_EQ(draft.errorKey(), std::optional<std::string>("changed"));
  EXPECT_FALSE(draft.unconfirmed());
  ASSERT_EQ(world.store->timeCommands.size(), 3u);
  // All three calls still carry 480 minutes although the field was set to "0" after the first one,
  // which shows that the body was frozen when the write was prepared. Revision 2 comes from the
  // entry fixture.
  for (const auto& call : world.store->timeCommands) {
    EXPECT_EQ(call.requestId, "request-1");
    EXPECT_EQ(call.payload, (Json{{"minutes", 480}, {"description", "Spawanie"}}));
    EXPECT_EQ(call.expectedRevision, 2);
    EXPECT_EQ(call.entityId, std::optional<std::string>(testing::timeEntryUuidOf(1)));
  }

  // The draft is no longer unconfirmed, so the fields are checked again; the "0" left from before
  // would now stop the save.
  draft.minutes = "420";
  world.store->timeCommandResults.push(entryOf("approved"));
  EXPECT_TRUE(world.save(draft));
  ASSERT_EQ(world.store->timeCommands.size(), 4u);
  EXPECT_EQ(world.store->timeCommands[3].requestId, "request-2") << "a definite answer starts afresh";
  EXPECT_EQ(world.store->timeCommands[3].payload["minutes"].asInt(), 420);

  // A new draft without counted ids, since only the receipt check matters here.
  WorkforceOperationDraft foreign(
      {.workerId = testing::workerIdOf(1), .command = "approve", .entry = entryOf("pending")});
  // The entry belongs to another organization than the one save() was called with, which exercises
  // the other half of the receipt check.
  world.store->timeCommandResults.push(
      WorkforceTimeEntry::fromJson(testing::timeEntryJson(1, "approved", kOtherOrg)));
  EXPECT_FALSE(world.save(foreign)) << "a receipt of another organization";
  EXPECT_TRUE(foreign.unconfirmed());
}

// Covers the assignment branch of sendCommand(): an archive that acts on an existing record, then
// a create that has none.
TEST(WorkforceOperationDraft, SendsAssignmentCommandsWithTheRecordsRevision) {
  DraftWorld world;
  WorkforceOperationDraft archive({.workerId = testing::workerIdOf(1),
                                   .command = "archive",
                                   .forTime = false,
                                   .assignment = assignmentOf()});
  // The queued answer names the draft's worker and organization, so the receipt check lets the
  // archive succeed.
  world.store->assignmentCommandResults.push(assignmentOf());
  EXPECT_TRUE(world.save(archive));
  ASSERT_EQ(world.store->assignmentCommands.size(), 1u);
  EXPECT_EQ(world.store->assignmentCommands[0].entityId,
            std::optional<std::string>(testing::assignmentUuidOf(1)));
  // The revision is taken from the assignment the draft was opened with; archive adds nothing to
  // the payload.
  EXPECT_EQ(world.store->assignmentCommands[0].expectedRevision, 2);
  EXPECT_EQ(world.store->assignmentCommands[0].command, "archive");

  // The section's day is needed to pass the checks, since there is no assignment to take one from.
  // A target isn't required: validate() doesn't look at it.
  WorkforceOperationDraft create({.workerId = testing::workerIdOf(1),
                                  .command = "create",
                                  .forTime = false,
                                  .initialWorkDate = "2026-03-12"});
  create.description = "  Przegląd  ";
  // A denial is definite, so the draft reports "denied" and keeps no write.
  world.store->assignmentCommandResults.fail(WorkforceFailure("workforce.access_denied"));
  EXPECT_FALSE(world.save(create));
  EXPECT_EQ(create.errorKey(), std::optional<std::string>("denied"));
  EXPECT_FALSE(create.unconfirmed());
  // Both drafts share one store, so the create is the second recorded call, at index 1. It was
  // sent even though it was refused, unlike a save stopped by validation.
  ASSERT_EQ(world.store->assignmentCommands.size(), 2u);
  // With no assignment in the inputs the call has no id and revision 0.
  EXPECT_FALSE(world.store->assignmentCommands[1].entityId.has_value());
  EXPECT_EQ(world.store->assignmentCommands[1].expectedRevision, 0);
  // The outer spaces typed into the field are gone: payload() trims the text itself and doesn't
  // rely on validate() for it.
  EXPECT_EQ(world.store->assignmentCommands[1].payload["brief"].asString(), "Przegląd");
}

}  // namespace
}  // namespace talvaris::workforce
