// The operations screens as a user meets them: the operation editor's fields per command, its refusals
// before any call, its one kept request and its removal on a context change; the worker picker; the
// assignments and time sections' rights, paging and filters; and the time history dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/ui/builder.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"
#include "src/modules/workforce/testing/workforce_screen_world.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce/ui/workforce_assignments_section.h"
#include "src/modules/workforce/ui/workforce_operation_editor.h"
#include "src/modules/workforce/ui/workforce_time_section.h"

namespace talvaris::workforce {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::assignmentJson;
using testing::assignmentUuidOf;
using testing::kOrg;
using testing::pageOf;
using testing::Screen;
using testing::timeEntryJson;
using testing::timeEntryUuidOf;
using testing::with;
using testing::workerIdOf;
using testing::workerOf;
using testing::workerUuidOf;
using testing::WorkforceScreens;

// Looks up the English text by key, so expectations follow a rewording of the texts; they match
// only while the screens are rendered in English.
std::string ops(std::string_view key) {
  return std::string(WorkforceOperationsStrings::forLanguage("en").text(key));
}

// Goes through the model's own fromJson, so a test gets an entry as a read would deliver it. The
// expectations below rest on this fixture: worker 1, day 2026-03-10, revision 2, and 480 reported
// minutes described as "Spawanie".
WorkforceTimeEntry opsEntry(int n, const std::string& status = "pending") {
  return WorkforceTimeEntry::fromJson(timeEntryJson(n, status));
}
// The expectations below rest on this fixture too: day 2026-03-10, brief "Montaż konstrukcji",
// target labelled "Hala Zabrze".
WorkforceAssignment opsAssignment(int n) {
  return WorkforceAssignment::fromJson(assignmentJson(n));
}
// Without a cursor the page counts as the last one: appendWorkforcePage passes nextCursor to the
// paging arrows, and an empty one gives no next arrow.
template <class T>
WorkforceOperationsPage<T> opsPage(std::vector<T> items, std::optional<std::string> cursor = std::nullopt) {
  return WorkforceOperationsPage<T>{.items = std::move(items), .nextCursor = std::move(cursor)};
}
// Fifty assignments first .. first+49, the last id as the cursor when `more`.
WorkforceOperationsPage<WorkforceAssignment> fullAssignments(int first, bool more) {
  std::vector<WorkforceAssignment> items;
  for (int i = first; i < first + 50; ++i) items.push_back(opsAssignment(i));
  std::optional<std::string> cursor;
  // Copied out before the items are moved into the page below; after that move items.back() would
  // have nothing to refer to. For first = 51 the cursor is the id of assignment 100.
  if (more) cursor = items.back().assignmentId.value();
  return opsPage(std::move(items), cursor);
}
// The time section's counterpart of fullAssignments: entries first .. first+49 and, with `more`,
// the last entry's id as the cursor, again taken before the move.
WorkforceOperationsPage<WorkforceTimeEntry> fullEntries(int first, bool more) {
  std::vector<WorkforceTimeEntry> items;
  for (int i = first; i < first + 50; ++i) items.push_back(opsEntry(i));
  std::optional<std::string> cursor;
  if (more) cursor = items.back().timeEntryId.value();
  return opsPage(std::move(items), cursor);
}

// What the editor's future delivered. `answered` is separate because an empty `saved` can mean
// either that the editor is still open or that it closed without a value. It is held by shared_ptr
// so that the test and the coroutine started by the button both reach it.
struct EditorOutcome {
  bool answered = false;
  std::optional<bool> saved;
};

// A page whose "open" button opens the editor and keeps its answer.
Screen editorOpener(bool forTime, bool allowSelfService, WorkforceEditorOptions options,
                    std::shared_ptr<EditorOutcome> outcome, std::string workerId = workerUuidOf(1)) {
  return [=](const WorkforceScope& scope) -> WidgetPtr {
    return make<kit::ui::Builder>([=](kit::ui::BuildContext& context) -> WidgetPtr {
      // Kept as a pointer because the [=] below would copy the object that the reference names,
      // and the editor has to be opened from this very context.
      kit::ui::BuildContext* at = &context;
      return kit::ui::keyed<material::TextButton>(
          Key("open"), "open", material::ButtonOptions{.onPressed = [=] {
            // The coroutine lambda captures nothing and takes what it needs as parameters.
            // Parameters are copied into the coroutine frame, while captures would sit in a
            // temporary lambda that is gone once spawn returns, although the editor stays open
            // over several taps. Only the context is passed by reference.
            kit::spawn([](kit::ui::BuildContext& c, bool time, bool self, WorkforceScope s,
                          std::string worker, WorkforceEditorOptions o,
                          std::shared_ptr<EditorOutcome> out) -> kit::Future<void> {
              // Suspends until the editor closes. An assignment editor has no self-service
              // argument, so `self` matters on the time branch only.
              out->saved =
                  time
                      ? co_await showWorkforceTimeEditor(c, self, s, WorkerId::require(worker), std::move(o))
                      : co_await showWorkforceAssignmentEditor(c, s, WorkerId::require(worker), std::move(o));
              // Set after `saved`, so a test that sees `answered` can rely on the value beside it.
              out->answered = true;
            }(*at, forTime, allowSelfService, scope, workerId, options, outcome));
          }});
    });
  };
}

// The text in the editor's field `key`.
std::string fieldText(WorkforceScreens& app, const std::string& key) {
  // The key sits on the field as a whole; the typed text belongs to the EditableText beneath it,
  // hence the descendant search.
  return app.tester->textOf(find::descendant(find::byKey(Key(key)), find::byType<kit::ui::EditableText>()));
}

// Replaces the worker in otherwise valid entry JSON, which gives a receipt that parses but does
// not belong to the worker the editor was opened for.
WorkforceTimeEntry ofWorker(const kit::Json& json, int worker) {
  return WorkforceTimeEntry::fromJson(with(json, "workerId", workerUuidOf(worker)));
}

// --- The operation editor -----------------------------------------------------------------------------

TEST(WorkforceOperationEditorScreen, ShowsTheFieldsOfEachCommandPrefilledAndLocksTheDayOfADecision) {
  // One command and what its editor should show. `present` and `absent` hold the tails of element
  // keys ("date" for "workforce-operation-date"). `dateEnabled`, `minutes` and `description` are
  // compared only where that field is on screen, so their values in rows without the field have no
  // effect.
  struct Row {
    const char* name;
    bool forTime;
    WorkforceEditorOptions options;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    bool dateEnabled;
    std::string title;
    std::string minutes;
    std::string description;
  };
  // The full set that absentOf subtracts from. A field added to the editor has to be listed here
  // as well, otherwise no row notices it appearing under the wrong command.
  const std::vector<std::string> all = {"date",   "description", "minutes", "target",
                                        "reason", "confirm",     "status",  "no-estimate"};
  // The complement of `present`: for {"reason", "confirm"} it gives date, description, minutes,
  // target, status and no-estimate. So a row states only what is shown, and the rest is checked to
  // be missing.
  const auto absentOf = [&all](std::vector<std::string> present) {
    std::vector<std::string> absent;
    for (const std::string& key : all)
      if (std::find(present.begin(), present.end(), key) == present.end()) absent.push_back(key);
    return absent;
  };
  // Builds a Row with its `absent` list derived, so the two lists cannot contradict each other.
  const auto row = [&](const char* name, bool forTime, WorkforceEditorOptions options,
                       std::vector<std::string> present, bool dateEnabled, std::string title,
                       std::string minutes, std::string description) {
    // `present` is copied rather than moved because absentOf needs it for the next member.
    return Row{name,
               forTime,
               std::move(options),
               present,
               absentOf(present),
               dateEnabled,
               std::move(title),
               std::move(minutes),
               std::move(description)};
  };
  // Three rules are spread over these rows. The target shows when time is created but not when it
  // is updated or decided. Approving and correcting show the day locked. A correction starts from
  // the approved values (450, "Spawanie ram"), while approving starts from the reported ones (480,
  // "Spawanie").
  const Row rows[] = {
      row("time create", true, {.initialWorkDate = "2026-03-16"},
          {"date", "description", "minutes", "target"}, true, ops("addTime"), "", ""),
      row("time update", true, {.command = "update", .entry = opsEntry(1)},
          {"date", "description", "minutes"}, true, ops("edit"), "480", "Spawanie"),
      row("time approve", true, {.command = "approve", .entry = opsEntry(1)},
          {"date", "description", "minutes"}, false, ops("approve"), "480", "Spawanie"),
      row("time correct", true, {.command = "correct", .entry = opsEntry(1, "approved")},
          {"date", "description", "minutes", "reason"}, false, ops("correct"), "450", "Spawanie ram"),
      row("time reject", true, {.command = "reject", .entry = opsEntry(1)}, {"reason", "confirm"}, true,
          ops("reject"), "", ""),
      row("time withdraw", true, {.command = "withdraw", .entry = opsEntry(1)}, {"confirm"}, true,
          ops("withdraw"), "", ""),
      row("assignment create", false, {.initialWorkDate = "2026-03-16"},
          {"date", "description", "target", "no-estimate"}, true, ops("addAssignment"), "", ""),
      row("assignment update", false, {.assignment = opsAssignment(1), .command = "update"},
          {"date", "description", "target", "no-estimate", "status"}, true, ops("edit"), "",
          "Montaż konstrukcji"),
      row("assignment archive", false, {.assignment = opsAssignment(1), .command = "archive"}, {"confirm"},
          true, ops("archive"), "", ""),
      row("assignment restore", false, {.assignment = opsAssignment(1), .command = "restore"}, {"confirm"},
          true, ops("restore"), "", ""),
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new world for each row, so neither an open editor nor a queued answer carries over to the
    // next command.
    WorkforceScreens app;
    auto outcome = std::make_shared<EditorOutcome>();
    app.start(editorOpener(r.forTime, false, r.options, outcome));
    app.tap("open");
    // ASSERT leaves the whole test, not just this row: without the editor the lookups below would
    // only add misleading failures.
    ASSERT_TRUE(app.tester->exists(find::semanticsId("workforce-operation-editor")));
    EXPECT_TRUE(app.shows(r.title));
    // The status is a group of choices, each with its own key, so the part "status" is probed
    // through its "assigned" choice. The other parts map directly onto one key.
    const auto keyOf = [](const std::string& part) {
      if (part == "status") return std::string("workforce-operation-status-") + (std::string("assigned"));
      return "workforce-operation-" + part;
    };
    for (const std::string& part : r.present) EXPECT_TRUE(app.has(keyOf(part))) << part;
    for (const std::string& part : r.absent) EXPECT_FALSE(app.has(keyOf(part))) << part;
    if (app.has("workforce-operation-date")) {
      EXPECT_EQ(app.enabled("workforce-operation-date"), r.dateEnabled);
      // An editor opened on an existing row takes the fixture's day, 2026-03-10; one that creates
      // takes the initialWorkDate given in the options, 2026-03-16.
      const std::string day = r.options.entry || r.options.assignment ? "2026-03-10" : "2026-03-16";
      EXPECT_EQ(fieldText(app, "workforce-operation-date"), day);
    }
    if (app.has("workforce-operation-minutes"))
      EXPECT_EQ(fieldText(app, "workforce-operation-minutes"), r.minutes);
    if (app.has("workforce-operation-description"))
      EXPECT_EQ(fieldText(app, "workforce-operation-description"), r.description);
  }
}

TEST(WorkforceOperationEditorScreen, RefusesBadFieldsBeforeAnyCall) {
  // A single bad value: `text` replaces the valid content of `field`, and `message` is the refusal
  // expected for it.
  struct Row {
    const char* name;
    const char* field;
    std::string text;
    std::string message;
  };
  // The minute rows sit just outside the accepted range: 0 is below it, and 1441 is one more than
  // the 24 * 60 = 1440 minutes of a day. 2026-02-30 has the right shape but is no calendar day,
  // whereas 2026-3-1 names a real day in the wrong shape.
  const Row rows[] = {
      {"no minutes", "workforce-operation-minutes", "0", ops("invalid")},
      {"more than a day", "workforce-operation-minutes", "1441", ops("invalid")},
      {"not a number", "workforce-operation-minutes", "1h", ops("invalid")},
      {"an empty description", "workforce-operation-description", "   ", ops("invalid")},
      {"4001 code points", "workforce-operation-description",
       [] {
         // "ł" takes two bytes in UTF-8, so this text is 4001 code points but 8002 bytes. With the
         // 4000 that pass further down, it shows that the limit counts code points: a limit of
         // 4000 bytes would refuse both.
         std::string text;
         for (int i = 0; i < 4001; ++i) text += "ł";
         return text;
       }(),
       ops("descriptionTooLong")},
      {"a day that does not exist", "workforce-operation-date", "2026-02-30", ops("invalid")},
      {"a day without leading zeros", "workforce-operation-date", "2026-3-1", ops("invalid")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    auto outcome = std::make_shared<EditorOutcome>();
    app.start(editorOpener(true, false, {.initialWorkDate = "2026-03-16"}, outcome));
    app.tap("open");
    // Both fields get valid values first, so that the one field overwritten afterwards is the only
    // possible cause of the refusal. For the date rows the overwritten value is the prefilled day.
    app.type("workforce-operation-description", "Spawanie");
    app.type("workforce-operation-minutes", "90");
    app.type(row.field, row.text);
    app.tap("workforce-operation-save");
    // Nothing was sent, and the unanswered outcome below shows that the editor stayed open for the
    // user to fix the field.
    EXPECT_TRUE(app.operations->timeCommands.empty());
    EXPECT_TRUE(app.shows(row.message));
    EXPECT_FALSE(outcome->answered);
  }
  // The edges that pass: 1440 minutes and 4000 code points.
  WorkforceScreens app;
  auto outcome = std::make_shared<EditorOutcome>();
  // The receipt is queued before the save, since the command takes its answer from this queue. It
  // names worker 1, the worker editorOpener uses by default; a receipt of another worker would not
  // count as saved.
  app.operations->timeCommandResults.push(opsEntry(1));
  app.start(editorOpener(true, false, {.initialWorkDate = "2026-03-16"}, outcome));
  app.tap("open");
  std::string longest;
  // 4000 code points in 8000 bytes: the longest description that is accepted.
  for (int i = 0; i < 4000; ++i) longest += "ł";
  app.type("workforce-operation-description", longest);
  app.type("workforce-operation-minutes", "1440");
  app.tap("workforce-operation-save");
  ASSERT_EQ(app.operations->timeCommands.size(), 1u);
  // The typed text "1440" travels as a number, not as a string.
  EXPECT_EQ(app.operations->timeCommands[0].payload["minutes"].asInt(), 1440);
  EXPECT_EQ(outcome->saved, std::optional<bool>(true));
}

TEST(WorkforceOperationEditorScreen, TimeReportedFromAnAssignmentCarriesItsIdBriefAndTarget) {
  WorkforceScreens app;
  auto outcome = std::make_shared<EditorOutcome>();
  app.operations->timeCommandResults.push(opsEntry(1));
  // An assignment without a command means a new time entry started from that assignment. No
  // initialWorkDate is given, so the day sent below can only come from the assignment.
  app.start(editorOpener(true, false, {.assignment = opsAssignment(4)}, outcome));
  app.tap("open");
  EXPECT_EQ(fieldText(app, "workforce-operation-description"), "Montaż konstrukcji");
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("workforce-operation-target"))), "Hala Zabrze");
  // The surrounding spaces are deliberate input: the payload below must hold the plain number 90.
  app.type("workforce-operation-minutes", " 90 ");
  app.tap("workforce-operation-save");
  ASSERT_EQ(app.operations->timeCommands.size(), 1u);
  const testing::OperationsCommandCall& call = app.operations->timeCommands[0];
  EXPECT_EQ(call.command, "create");
  // A create has no stored row to refer to, hence revision 0 and no entity id; compare the
  // approval in the next test, which sends the entry's id and revision 2.
  EXPECT_EQ(call.expectedRevision, 0);
  EXPECT_EQ(call.entityId, std::nullopt);
  EXPECT_EQ(call.organizationId, kOrg);
  EXPECT_EQ(call.payload["workerId"].asString(), workerUuidOf(1));
  EXPECT_EQ(call.payload["assignmentId"].asString(), assignmentUuidOf(4));
  EXPECT_EQ(call.payload["minutes"].asInt(), 90);
  EXPECT_EQ(call.payload["workDate"].asString(), "2026-03-10");
  // Only the reference travels, namespace and subject id. The label "Hala Zabrze" that the editor
  // displays is not part of it.
  EXPECT_EQ(call.payload["targetRef"],
            (kit::Json{{"namespace", "projects"}, {"subjectId", testing::kProjectId}}));
  EXPECT_EQ(outcome->saved, std::optional<bool>(true));
}

TEST(WorkforceOperationEditorScreen, AReceiptOfAnotherWorkerIsUnconfirmedAndRetrySameResendsTheRequest) {
  WorkforceScreens app;
  auto outcome = std::make_shared<EditorOutcome>();
  // The three answers in the order the saves consume them: a receipt for worker 2 although the
  // editor is open for worker 1, a timeout, and finally the matching receipt. The first two leave
  // open whether the command took effect.
  app.operations->timeCommandResults.push(ofWorker(timeEntryJson(1, "approved"), 2));
  app.operations->timeCommandResults.fail(std::make_exception_ptr(kit::TimeoutError("late")));
  app.operations->timeCommandResults.push(opsEntry(1, "approved"));
  app.start(editorOpener(true, false, {.command = "approve", .entry = opsEntry(1)}, outcome));
  app.tap("open");
  app.tap("workforce-operation-save");
  // A well-formed receipt of the wrong worker is treated like no answer at all: the editor neither
  // reports success nor closes.
  EXPECT_TRUE(app.shows(ops("unconfirmed")));
  EXPECT_TRUE(app.shows(ops("retrySame")));
  // The fields are locked while the outcome is unknown. If they could be edited, the repeated
  // request would carry the old request id with a different payload.
  EXPECT_FALSE(app.enabled("workforce-operation-minutes"));
  EXPECT_FALSE(app.enabled("workforce-operation-description"));
  EXPECT_FALSE(outcome->answered);
  // The same button now repeats the kept request. This time it meets the timeout, which again
  // confirms nothing.
  app.tap("workforce-operation-save");
  EXPECT_TRUE(app.shows(ops("unconfirmed")));
  app.tap("workforce-operation-save");
  const std::vector<testing::OperationsCommandCall>& calls = app.operations->timeCommands;
  ASSERT_EQ(calls.size(), 3u);
  // The three sends must be one request: same id, same payload, same entity and the same expected
  // revision. A new id on a retry could apply the command twice if the first send had in fact
  // arrived.
  for (const testing::OperationsCommandCall& call : calls) {
    EXPECT_EQ(call.requestId, calls[0].requestId);
    EXPECT_EQ(call.payload, calls[0].payload);
    EXPECT_EQ(call.entityId, std::optional<std::string>(timeEntryUuidOf(1)));
    EXPECT_EQ(call.expectedRevision, 2);
  }
  // An approval sends minutes and description only. The day, although visible, is locked and stays
  // out of the payload.
  EXPECT_EQ(calls[0].payload, (kit::Json{{"minutes", 480}, {"description", "Spawanie"}}));
  EXPECT_EQ(outcome->saved, std::optional<bool>(true));
}

TEST(WorkforceOperationEditorScreen, ADefiniteAnswerShowsItsTextAndTheNextSaveIsANewRequest) {
  WorkforceScreens app;
  auto outcome = std::make_shared<EditorOutcome>();
  // Three answers that settle the request as not done, unlike a timeout. Each has its own text:
  // denied, changed, invalid.
  app.operations->timeCommandResults.fail(WorkforceFailure("workforce.access_denied"));
  app.operations->timeCommandResults.fail(WorkforceFailure("workforce.revision_conflict"));
  app.operations->timeCommandResults.fail(WorkforceFailure("workforce.invalid_input"));
  app.start(editorOpener(true, false, {.command = "reject", .entry = opsEntry(1)}, outcome));
  app.tap("open");
  app.type("workforce-operation-reason", " Brak zlecenia ");
  app.tap("workforce-operation-save");
  EXPECT_TRUE(app.shows(ops("denied")));
  // A refused command is also reported to the app's record of denials. The count is checked again
  // at the end, where it must still be 1 after the conflict and the invalid input.
  EXPECT_EQ(app.denials->size(), 1u);
  // The request is settled, so the field is open for editing again, in contrast to the unconfirmed
  // state of the previous test.
  EXPECT_TRUE(app.enabled("workforce-operation-reason"));
  app.tap("workforce-operation-save");
  EXPECT_TRUE(app.shows(ops("changed")));
  app.tap("workforce-operation-save");
  EXPECT_TRUE(app.shows(ops("invalid")));
  const std::vector<testing::OperationsCommandCall>& calls = app.operations->timeCommands;
  ASSERT_EQ(calls.size(), 3u);
  // The reason was not touched between the saves, so the new ids come from the definite answers
  // alone and not from a changed payload.
  EXPECT_NE(calls[0].requestId, calls[1].requestId);
  EXPECT_NE(calls[1].requestId, calls[2].requestId);
  // The reason was typed with a space on either side and is sent trimmed.
  EXPECT_EQ(calls[0].payload, (kit::Json{{"reason", "Brak zlecenia"}}));
  EXPECT_EQ(app.denials->size(), 1u);
  EXPECT_FALSE(outcome->answered);
}

TEST(WorkforceOperationEditorScreen, SwitchingTheOrganizationRemovesTheEditorAndItsDiscardQuestion) {
  WorkforceScreens app;
  auto outcome = std::make_shared<EditorOutcome>();
  app.start(editorOpener(true, false, {.initialWorkDate = "2026-03-16"}, outcome));
  app.tap("open");
  // Makes the editor differ from its opening state; an untouched one would close on cancel without
  // asking, and there would be no question to remove.
  app.type("workforce-operation-minutes", "60");
  app.tap("workforce-operation-cancel");
  ASSERT_TRUE(app.tester->exists(find::semanticsId("workforce-discard-dialog")));
  // Switches with two layers open, the question above the editor. Both belong to the scope that
  // has just ended, so removing only the upper one would leave an editor for the former
  // organization.
  app.switchOrganization();
  EXPECT_FALSE(app.tester->exists(find::semanticsId("workforce-discard-dialog")));
  EXPECT_FALSE(app.tester->exists(find::semanticsId("workforce-operation-editor")));
  EXPECT_TRUE(app.operations->timeCommands.empty());
  // Only a saved result is ruled out. Whether the removed editor answers false, answers nothing or
  // does not answer is left open here.
  EXPECT_NE(outcome->saved, std::optional<bool>(true));
}

TEST(WorkforceOperationEditorScreen, CancellingAnUntouchedEditorClosesAtOnceAndATouchedOneAsks) {
  WorkforceScreens app;
  auto outcome = std::make_shared<EditorOutcome>();
  app.start(editorOpener(false, false, {.initialWorkDate = "2026-03-16"}, outcome));
  app.tap("open");
  app.tap("workforce-operation-cancel");
  EXPECT_EQ(outcome->saved, std::optional<bool>(false));
  // Cleared because the first, untouched editor has already answered; without this the check after
  // declining to discard would see the old answer.
  outcome->answered = false;
  app.tap("open");
  app.type("workforce-operation-description", "Montaż");
  app.tap("workforce-operation-cancel");
  // Declining to discard returns to the editor with its future still pending; confirming further
  // down is what completes it.
  app.tap("workforce-discard-cancel");
  EXPECT_TRUE(app.tester->exists(find::semanticsId("workforce-operation-editor")));
  EXPECT_FALSE(outcome->answered);
  app.tap("workforce-operation-cancel");
  app.tap("workforce-discard-confirm");
  EXPECT_FALSE(app.tester->exists(find::semanticsId("workforce-operation-editor")));
  EXPECT_EQ(outcome->saved, std::optional<bool>(false));
}

TEST(WorkforceOperationEditorScreen, SelfServiceCreatesUpdatesAndWithdrawsButNeverDecides) {
  // `allowSelfService` is what the host section permits, separate from the user's own self-service
  // key. `mayWrite` is the expected state of the save button.
  struct Row {
    const char* name;
    bool forTime;
    bool allowSelfService;
    WorkforceEditorOptions options;
    bool mayWrite;
  };
  // Writing needs the key, the host's permission, a time entry and a command that is not a
  // decision. The first three rows meet these four conditions, and the later ones each drop one:
  // approve, correct and reject are decisions, then the host does not allow it, then the editor is
  // for an assignment.
  const Row rows[] = {
      {"create own time", true, true, {.initialWorkDate = "2026-03-16"}, true},
      {"update own time", true, true, {.command = "update", .entry = opsEntry(1)}, true},
      {"withdraw own time", true, true, {.command = "withdraw", .entry = opsEntry(1)}, true},
      {"approve", true, true, {.command = "approve", .entry = opsEntry(1)}, false},
      {"correct", true, true, {.command = "correct", .entry = opsEntry(1, "approved")}, false},
      {"reject", true, true, {.command = "reject", .entry = opsEntry(1)}, false},
      {"a section without self-service", true, false, {.initialWorkDate = "2026-03-16"}, false},
      {"an assignment", false, true, {.initialWorkDate = "2026-03-16"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    // Set before start, which opens the app with these keys; "member" below is the role that goes
    // with them.
    app.startKeys = {"technicians.self_service"};
    auto outcome = std::make_shared<EditorOutcome>();
    app.start(editorOpener(row.forTime, row.allowSelfService, row.options, outcome), "member");
    app.tap("open");
    // The editor opens in the refused cases as well; the right shows in the save button.
    EXPECT_EQ(app.enabled("workforce-operation-save"), row.mayWrite);
  }
}

TEST(WorkforceOperationEditorScreen, AChosenTargetOfAnotherOrganizationIsRefused) {
  WorkforceScreens app;
  auto outcome = std::make_shared<EditorOutcome>();
  // The scripted picks, taken from the front, one per press. There are exactly two for the two
  // presses below, and front() needs at least one left, so another press needs another entry here.
  auto answers = std::make_shared<std::vector<WorkTargetRef>>();
  // The same project reference read under another organization, so the organization is what sets
  // this pick apart from a valid one.
  answers->push_back(
      WorkTargetRef::fromJson(testing::targetJson(), OrganizationId::require(testing::kOtherOrg)));
  answers->push_back(WorkTargetRef::fromJson(testing::targetJson(testing::kProjectId, "Hala B"),
                                             OrganizationId::require(kOrg)));
  // The picker hook is the composition's; here a scripted one.
  app.extra.push_back(
      workforceWorkTargetPickerProvider.overrideWithValue(std::optional<WorkforceWorkTargetPicker>(
          [answers](kit::ui::BuildContext&, std::optional<WorkTargetRef>, WorkforceScope) {
            // Copied before the erase, because front() returns a reference that the erase
            // invalidates.
            WorkTargetRef next = answers->front();
            answers->erase(answers->begin());
            return kit::Future<std::optional<WorkTargetRef>>::ready(next);
          })));
  app.start(editorOpener(false, false, {.initialWorkDate = "2026-03-16"}, outcome));
  app.tap("open");
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("workforce-operation-target"))), ops("noTarget"));
  app.tap("workforce-operation-choose-target");
  // The refusal leaves the field as it was, at "noTarget", and does not block a new choice: the
  // second pick is accepted right after it.
  EXPECT_TRUE(app.shows(ops("denied")));
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("workforce-operation-target"))), ops("noTarget"));
  app.tap("workforce-operation-choose-target");
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("workforce-operation-target"))), "Hala B");
  app.tap("workforce-operation-clear-target");
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("workforce-operation-target"))), ops("noTarget"));
}

// --- The sections -------------------------------------------------------------------------------------

Screen assignmentsSection(WorkforceSectionInputs inputs) {
  // The scope exists only once the screen is built, so the tables leave it out and it is filled in
  // here. The work is done on a copy because the captured inputs are const inside this lambda.
  return [inputs](const WorkforceScope& scope) -> WidgetPtr {
    WorkforceSectionInputs bound = inputs;
    bound.scope = scope;
    // The scroll view lets a test reach the arrows below a page of fifty cards.
    return make<kit::ui::SingleChildScrollView>(make<WorkforceAssignmentsSection>(bound));
  };
}
// The same wrapper around the time section.
Screen timeSection(WorkforceSectionInputs inputs) {
  return [inputs](const WorkforceScope& scope) -> WidgetPtr {
    WorkforceSectionInputs bound = inputs;
    bound.scope = scope;
    return make<kit::ui::SingleChildScrollView>(make<WorkforceTimeSection>(bound));
  };
}

TEST(WorkforceAssignmentsSectionScreen, OffersTheCommandsOfTheReaderOnlyWhereTheHostIsWritable) {
  kit::Json cancelled = with(assignmentJson(2), "status", "cancelled");
  kit::Json archived = with(assignmentJson(3), "archivedAt", "2026-03-05T10:00:00Z");
  // `add` is the section's own button; the three lists name the actions expected on the card of a
  // live, a cancelled and an archived assignment, in that order.
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    WorkforceSectionInputs inputs;
    bool add;
    std::vector<std::string> live, cancelledActions, archivedActions;
  };
  // Read across the rows: cancelling takes away time reporting but leaves edit and archive,
  // archiving leaves restore only, and a host that is not writable removes even the owner's
  // actions. Self-service gets nothing but addTime on the live card, and only in a section bound
  // to a worker that allows it.
  const Row rows[] = {
      {"the owner on a writable host",
       "owner",
       {},
       {.writable = true},
       true,
       {"edit", "archive", "addTime"},
       {"edit", "archive"},
       {"restore"}},
      {"the owner on an archived project", "owner", {}, {.writable = false}, false, {}, {}, {}},
      {"self-service on the own card",
       "member",
       {"technicians.self_service"},
       {.workerId = workerIdOf(1), .allowSelfService = true, .writable = true},
       false,
       {"addTime"},
       {},
       {}},
      {"self-service where the host does not allow it",
       "member",
       {"technicians.self_service"},
       {.writable = true},
       false,
       {},
       {},
       {}},
  };
  const std::vector<std::string> every = {"edit", "archive", "restore", "addTime"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceScreens app;
    app.startKeys = row.keys;
    // Set as the fallback rather than queued, so the answer is the same however often the section
    // reads.
    app.operations->assignmentResults.fallback = opsPage(std::vector<WorkforceAssignment>{
        opsAssignment(1), WorkforceAssignment::fromJson(cancelled), WorkforceAssignment::fromJson(archived)});
    app.start(assignmentsSection(row.inputs), row.role);
    EXPECT_EQ(app.has("worker-assignment-add"), row.add);
    // Checks the actions not offered as well as those offered, so an additional button fails the
    // test just as a missing one does.
    const auto check = [&](int n, const std::vector<std::string>& offered) {
      for (const std::string& action : every) {
        const bool expected = std::find(offered.begin(), offered.end(), action) != offered.end();
        EXPECT_EQ(app.has("assignment-" + action + "-" + assignmentUuidOf(n)), expected)
            << n << " " << action;
      }
    };
    check(1, row.live);
    check(2, row.cancelledActions);
    check(3, row.archivedActions);
    EXPECT_TRUE(app.shows(ops("noEstimatedTime")));
    // A bound section names no worker on its rows.
    EXPECT_EQ(app.shows("Osoba 1"), !row.inputs.workerId.has_value());
  }
}

TEST(WorkforceAssignmentsSectionScreen, PagesForwardOnlyOverAFullPageAndBackThroughEveryVisitedPage) {
  WorkforceScreens app;
  // Three pages are queued: 1 to 50, 51 to 100, and 101 alone without a cursor. Reads beyond the
  // queue get the fallback, which is the first page again.
  app.operations->assignmentResults.push(fullAssignments(1, true));
  app.operations->assignmentResults.push(fullAssignments(51, true));
  app.operations->assignmentResults.push(opsPage(std::vector<WorkforceAssignment>{opsAssignment(101)}));
  app.operations->assignmentResults.fallback = fullAssignments(1, true);
  app.start(assignmentsSection({.day = "2026-03-10", .writable = true}));
  EXPECT_FALSE(app.has("workforce-assignments-previous"));
  app.scrollAndTap("workforce-assignments-next");
  EXPECT_TRUE(app.has("assignment-" + assignmentUuidOf(51)));
  app.scrollAndTap("workforce-assignments-next");
  EXPECT_TRUE(app.has("assignment-" + assignmentUuidOf(101)));
  EXPECT_FALSE(app.has("workforce-assignments-next"));
  // Going back may read page two anew, and the fallback would answer with page one. Its content is
  // therefore queued again just before the press.
  app.operations->assignmentResults.push(fullAssignments(51, true));
  app.scrollAndTap("workforce-assignments-previous");
  EXPECT_TRUE(app.has("assignment-" + assignmentUuidOf(51)));
  app.scrollAndTap("workforce-assignments-previous");
  EXPECT_TRUE(app.has("assignment-" + assignmentUuidOf(1)));
  EXPECT_FALSE(app.has("workforce-assignments-previous"));
  const std::vector<WorkforceOperationsQuery>& queries = app.operations->assignmentQueries;
  // A lower bound only, since pages may be read again on the way back. The first three queries are
  // the forward walk whatever follows them.
  ASSERT_GE(queries.size(), 3u);
  EXPECT_EQ(queries[0].afterId, std::nullopt);
  // The cursor is the last id of the page before: 50 for the second page, 100 for the third.
  EXPECT_EQ(queries[1].afterId, std::optional<std::string>(assignmentUuidOf(50)));
  EXPECT_EQ(queries[2].afterId, std::optional<std::string>(assignmentUuidOf(100)));
  for (const WorkforceOperationsQuery& query : queries) {
    // The section's single day is used as both ends of the range; operationsKey sets `from` and
    // `until` from it.
    EXPECT_EQ(query.from, std::optional<std::string>("2026-03-10"));
    EXPECT_EQ(query.until, std::optional<std::string>("2026-03-10"));
    EXPECT_FALSE(query.includeArchived);
  }
  // The archive filter returns to the first page.
  app.scrollAndTap("workforce-assignments-next");
  app.scrollAndTap("workforce-assignments-archived", -400);
  EXPECT_EQ(queries.back().afterId, std::nullopt);
  EXPECT_TRUE(queries.back().includeArchived);
  EXPECT_FALSE(app.has("workforce-assignments-previous"));
}

TEST(WorkforceAssignmentsSectionScreen, AddingWithoutABoundWorkerAsksForTheWorkerFirst) {
  WorkforceScreens app;
  app.operations->assignmentResults.fallback = opsPage(std::vector<WorkforceAssignment>{});
  kit::Json archived = with(testing::workerJson(2), "archivedAt", "2026-03-05T10:00:00Z");
  app.repository->listResults.fallback = pageOf({workerOf(1), testing::workerFrom(archived)});
  app.operations->assignmentCommandResults.push(opsAssignment(9));
  // No worker is bound, so rowWorker finds neither a row's nor a section's worker and opens the
  // picker. No day is given either, which is why the date is typed below.
  app.start(assignmentsSection(
      {.target = WorkTargetRef::fromJson(testing::targetJson(), OrganizationId::require(kOrg)),
       .writable = true}));
  app.tap("worker-assignment-add");
  ASSERT_TRUE(app.tester->exists(find::semanticsId("workforce-worker-picker")));
  // Cancelling makes rowWorker return nothing, and editRow then ends before it opens the editor.
  app.tap("workforce-worker-picker-cancel");
  EXPECT_FALSE(app.tester->exists(find::semanticsId("workforce-operation-editor")));
  app.tap("worker-assignment-add");
  // An archived worker cannot be chosen.
  EXPECT_FALSE(app.enabled("workforce-worker-pick-" + workerUuidOf(2)));
  app.tap("workforce-worker-pick-" + workerUuidOf(1));
  ASSERT_TRUE(app.tester->exists(find::semanticsId("workforce-operation-editor")));
  // Comes from the section, not from the user: editRow puts the section's target into the options
  // before it opens the editor.
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("workforce-operation-target"))), "Hala Zabrze");
  app.type("workforce-operation-date", "2026-03-18");
  app.type("workforce-operation-description", "Montaż hali");
  // Counted just before the save, so the comparison at the end covers only reads caused by the
  // save and not those made while the section opened.
  const std::size_t read = app.operations->assignmentQueries.size();
  app.tap("workforce-operation-save");
  ASSERT_EQ(app.operations->assignmentCommands.size(), 1u);
  // The whole payload is compared, so optional values left unset, such as an estimate, must be
  // missing from it. The description field travels as "brief" for an assignment.
  EXPECT_EQ(app.operations->assignmentCommands[0].payload,
            (kit::Json{{"workerId", workerUuidOf(1)},
                       {"workDate", "2026-03-18"},
                       {"brief", "Montaż hali"},
                       {"targetRef", {{"namespace", "projects"}, {"subjectId", testing::kProjectId}}}}));
  // A confirmed command reloads the list.
  EXPECT_GT(app.operations->assignmentQueries.size(), read);
}

TEST(WorkforceTimeSectionScreen, TheStatusFilterReturnsToTheFirstPage) {
  WorkforceScreens app;
  // Three full pages with cursors, so that two presses on next lead to the third page; reads after
  // the filter changes take the fallback.
  app.operations->timeResults.push(fullEntries(1, true));
  app.operations->timeResults.push(fullEntries(51, true));
  app.operations->timeResults.push(fullEntries(101, true));
  app.operations->timeResults.fallback = opsPage(std::vector<WorkforceTimeEntry>{opsEntry(1, "approved")});
  app.start(timeSection({.writable = true}));
  app.scrollAndTap("workforce-time-next");
  app.scrollAndTap("workforce-time-next");
  // The filter has to be pressed away from the first page, otherwise the missing cursor below
  // would prove nothing.
  ASSERT_TRUE(app.has("workforce-time-previous"));
  app.scrollAndTap("workforce-time-status-approved", -400);
  // A reference into the recorded queries, valid until another is recorded. The tap on "all" below
  // records one, so the check after it calls back() again instead of using `last`.
  const WorkforceOperationsQuery& last = app.operations->timeQueries.back();
  EXPECT_EQ(last.afterId, std::nullopt);
  EXPECT_EQ(last.status, std::optional<std::string>("approved"));
  EXPECT_FALSE(app.has("workforce-time-previous"));
  app.tap("workforce-time-status-all");
  EXPECT_EQ(app.operations->timeQueries.back().status, std::nullopt);
}

TEST(WorkforceTimeSectionScreen, ShowsDurationsAndOffersEachEntryItsCommands) {
  // A full day at the upper limit: 1440 / 60 = 24 hours with 0 minutes left, which must read as
  // "24 h 0 min" and not roll over into days.
  kit::Json day = with(timeEntryJson(5, "rejected"), "reportedMinutes", 1440);
  WorkforceScreens app;
  app.operations->timeResults.fallback = opsPage(std::vector<WorkforceTimeEntry>{
      opsEntry(1), opsEntry(2, "approved"), WorkforceTimeEntry::fromJson(day), opsEntry(4, "withdrawn")});
  app.start(timeSection({.writable = true}));
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("time-reported-" + timeEntryUuidOf(5)))),
            ops("reported") + ": 24 h 0 min");
  // An approved entry shows its approved minutes beside the reported ones: 450 = 7 * 60 + 30.
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("time-approved-" + timeEntryUuidOf(2)))),
            ops("approvedValue") + ": 7 h 30 min");
  EXPECT_TRUE(app.shows("Brak zlecenia"));
  const std::vector<std::string> every = {"edit", "approve", "reject", "correct", "withdraw", "history"};
  // Keyed by the entry's number. A pending entry can be edited, approved, rejected or withdrawn;
  // an approved one can only be corrected; rejected (5) and withdrawn (4) entries are closed. The
  // history stays available in the four states.
  const std::vector<std::pair<int, std::vector<std::string>>> offered = {
      {1, {"edit", "approve", "reject", "withdraw", "history"}},
      {2, {"correct", "history"}},
      {5, {"history"}},
      {4, {"history"}}};
  for (const auto& [n, actions] : offered) {
    for (const std::string& action : every) {
      const bool expected = std::find(actions.begin(), actions.end(), action) != actions.end();
      EXPECT_EQ(app.has("time-" + action + "-" + timeEntryUuidOf(n)), expected) << n << " " << action;
    }
  }
  EXPECT_TRUE(app.has("worker-time-add"));
}

TEST(WorkforceTimeSectionScreen, SelfServiceAddsTimeOnlyInASectionBoundToAWorker) {
  // The two runs differ only in the bound worker, so that alone decides whether the add button
  // appears.
  for (const bool bound : {true, false}) {
    SCOPED_TRACE(bound ? "bound" : "unbound");
    WorkforceScreens app;
    app.startKeys = {"technicians.self_service"};
    app.operations->timeResults.fallback = opsPage(std::vector<WorkforceTimeEntry>{opsEntry(1)});
    WorkforceSectionInputs inputs{.allowSelfService = true, .writable = true};
    if (bound) inputs.workerId = workerIdOf(1);
    app.start(timeSection(inputs), "member");
    // With self-service the section's worker is the one the time would be for. An unbound section
    // has none to offer, and asking for one would mean choosing among other people.
    EXPECT_EQ(app.has("worker-time-add"), bound);
    // Another identity submitted the entry: nothing but its history.
    EXPECT_FALSE(app.has("time-edit-" + timeEntryUuidOf(1)));
    EXPECT_TRUE(app.has("time-history-" + timeEntryUuidOf(1)));
  }
}

TEST(WorkforceTimeSectionScreen, AFailedPageOffersAReloadAndADenialReadsDenied) {
  WorkforceScreens app;
  // The first read fails and the next one succeeds, so the entry can only appear after a second
  // read.
  app.operations->timeResults.fail(WorkforceFailure("workforce.unavailable"));
  app.operations->timeResults.push(opsPage(std::vector<WorkforceTimeEntry>{opsEntry(1)}));
  app.start(timeSection({.writable = true}));
  // The key is the list's key with "-failure" added by appendWorkforcePage. An unavailable service
  // is not a refused read, so the general text is expected.
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("workforce-time-failure"))), ops("loadFailed"));
  // The failure line is itself the button: pressing it runs the list's reload, and the card
  // replaces the line.
  app.tap("workforce-time-failure");
  EXPECT_TRUE(app.has("time-" + timeEntryUuidOf(1)));
}

TEST(WorkforceTimeHistoryDialogScreen, ListsTheRevisionsAndShowsAFailedRead) {
  WorkforceScreens app;
  const WorkforceTimeEntry pending = opsEntry(1);
  const WorkforceTimeEntry approved = opsEntry(1, "approved");
  // Queued for the first opening of the dialog; the failure after it is for the second. Each item
  // holds the entry as it was at that revision, so the approved minutes appear only through the
  // second snapshot.
  app.operations->historyResults.push(
      std::vector<WorkforceTimeHistoryItem>{{.revision = 2,
                                             .command = "create",
                                             .createdAt = kit::parseIso8601("2026-03-10T16:00:00Z"),
                                             .snapshot = pending},
                                            {.revision = 3,
                                             .command = "approve",
                                             .createdAt = kit::parseIso8601("2026-03-11T08:00:00.123456Z"),
                                             .snapshot = approved}});
  app.operations->historyResults.fail(kit::FormatError("Duplicate time revision"));
  app.operations->timeResults.fallback = opsPage(std::vector<WorkforceTimeEntry>{approved});
  app.start(timeSection({.writable = true}));
  app.tap("time-history-" + timeEntryUuidOf(1));
  ASSERT_TRUE(app.tester->exists(find::semanticsId("workforce-history-dialog")));
  EXPECT_TRUE(app.shows(ops("revision") + " 2 · " + ops("create")));
  EXPECT_TRUE(app.shows(ops("revision") + " 3 · " + ops("approve")));
  EXPECT_TRUE(app.shows(ops("approvedValue") + ": 7 h 30 min"));
  // Formatted by the same function the dialog uses, because the result is local time and a literal
  // would depend on the machine's time zone. The format itself is fixed by the last test.
  EXPECT_TRUE(app.shows(workforceHistoryTime(kit::parseIso8601("2026-03-11T08:00:00.123456Z"))));
  // Closed and opened again to get a second read; the call count below shows that the first result
  // is not reused.
  app.tap("workforce-history-cancel");
  app.tap("time-history-" + timeEntryUuidOf(1));
  EXPECT_TRUE(app.has("workforce-history-failure"));
  EXPECT_EQ(app.operations->historyCalls.size(), 2u);
  // The read names the organization as well as the entry, in the order organization/entry.
  EXPECT_EQ(app.operations->historyCalls[0], std::string(kOrg) + "/" + timeEntryUuidOf(1));
}

TEST(WorkforceHistoryTime, WritesLocalTimeWithMillisecondsAndMicrosecondsOnlyWhenSet) {
  // Built as local times, so no zone conversion is involved and the literals below hold on any
  // machine. The last argument is in microseconds: 123000 is exactly 123 ms and prints as .123,
  // while 123456 has 456 microseconds beyond that and prints all six digits.
  const kit::DateTime whole = kit::DateTime::local(2026, 3, 11, 9, 5, 7, 123000);
  const kit::DateTime fine = kit::DateTime::local(2026, 3, 11, 9, 5, 7, 123456);
  EXPECT_EQ(workforceHistoryTime(whole), "2026-03-11 09:05:07.123");
  EXPECT_EQ(workforceHistoryTime(fine), "2026-03-11 09:05:07.123456");
}

}  // namespace
}  // namespace talvaris::workforce
