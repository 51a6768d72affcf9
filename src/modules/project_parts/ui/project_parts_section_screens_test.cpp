// The parts section as a member meets it: the list and its pages, the actions a right or a bound hook
// offers, the pending command after each kind of answer, the approval, the history, the downloads and the
// part card import.
#include <gtest/gtest.h>

#include "kit/async/stream.h"
#include "kit/json/document.h"
#include "src/modules/project_parts/testing/project_parts_screens.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using namespace testing;

// Goes through JSON, so the copy is parsed by the same model code as a stored part and differs
// from the given one in its revision only.
ProjectPart withRevision(const ProjectPart& part, int revision) {
  return ProjectPart::fromJson(withMember(part.json(), "revision", revision));
}

// The archive date is the only change from partOf(n): name, quantity and material stay the same,
// so a difference on screen comes from that date.
ProjectPart archivedPart(int n) {
  return ProjectPart::fromJson(withMember(partJson(n), "archivedAt", "2026-12-01T08:00:00Z"));
}

// The file ids "dxf" and "svg" matter here: the section builds its button keys from them
// ("part-file-<part id>-dxf") and sends the id as artifactId when the file is downloaded.
ProjectPart partWithFiles(int n) {
  return ProjectPart::fromJson(
      partWithOutput(partJson(n), snapshotJson(n, {fileJson("dxf", "part.dxf", "application/dxf", 120),
                                                   fileJson("svg", "drawing.svg", "image/svg+xml", 80)})));
}

// State and permission are separate arguments, so a case can break one while the other still
// allows approval. The comparison follows the state: "ready" gives "match", any other state gives
// "different".
ProjectPart approvablePart(int n, const char* state = "ready", bool canApprove = true) {
  Json json = withMember(partJson(n), "cadReview",
                         reviewJson(state, state == std::string("ready") ? "match" : "different"));
  // Approval is a flag on the part itself, not one of the member's rights.
  return ProjectPart::fromJson(withMember(json, "canApproveCad", canApprove));
}

// Wraps a failure code the way a store future delivers it, so one helper serves list, command and
// download failures.
std::exception_ptr partFailure(const char* code) {
  return std::make_exception_ptr(projects::ProjectFailure(code));
}

// The row title joins name and quantity ("Wspornik 1 · 4"), the line below joins material and
// thickness, and an archived part gets the archived word as a third segment. Opening a row decides
// the actions: an archived part offers restore and loses edit.
TEST(ProjectPartsSection, ListsThePartsWithTheirFacts) {
  PartsScreens app;
  app.parts->listResults.fallback = partPage({partOf(1), archivedPart(2)});
  app.start();
  EXPECT_TRUE(app.shows("Wspornik 1 · 4"));
  EXPECT_TRUE(app.shows("S235 · 2.5 mm"));
  EXPECT_TRUE(app.shows("S235 · 2.5 mm · " + projectsText("archived")));
  EXPECT_FALSE(app.has("parts-empty"));
  app.openPart(1);
  EXPECT_TRUE(app.has("part-edit-" + partUuidOf(1)));
  EXPECT_TRUE(app.has("part-archive-" + partUuidOf(1)));
  app.openPart(2);
  EXPECT_FALSE(app.has("part-edit-" + partUuidOf(2)));
  EXPECT_TRUE(app.has("part-restore-" + partUuidOf(2)));
}

// The empty text depends on the whole list, not on the last answer: a first page with no parts
// shows it, while an empty second page after part 1 must not.
TEST(ProjectPartsSection, AnEmptyFirstPageSaysSoAndAnEmptyLaterPageDoesNot) {
  PartsScreens app;
  // With the fallback gone, the answers come from the queue in the order the pages are asked for.
  app.parts->listResults.fallback.reset();
  app.parts->listResults.push(partPage({}));
  app.start();
  EXPECT_EQ(app.textAt("parts-empty"), partsText("empty"));

  PartsScreens paged;
  paged.parts->listResults.fallback.reset();
  // The second argument is the cursor. The section sends it back as afterId with the next request,
  // and a page without one ends the list, so the "more" button goes.
  paged.parts->listResults.push(partPage({partOf(1)}, partUuidOf(1)));
  paged.parts->listResults.push(partPage({}));
  paged.start();
  paged.tap("parts-more");
  EXPECT_FALSE(paged.has("parts-empty"));
  EXPECT_FALSE(paged.has("parts-more"));
  ASSERT_EQ(paged.parts->listCalls.size(), 2u);
  EXPECT_EQ(paged.parts->listCalls[1].afterId, ProjectPartId::from(partUuidOf(1)));
}

// Tapping "more" must add to the rows, while changing the filter must replace them. A cursor kept
// across the filter change would skip the parts before it.
TEST(ProjectPartsSection, PagesAppendAndTheArchivedFilterStartsAgain) {
  PartsScreens app;
  // Answers by cursor instead of by call count: no afterId gives part 1 and a cursor, any afterId
  // gives part 2. A restarted list therefore shows part 1 alone, however many requests came
  // earlier.
  app.parts->pages = [](const FakeProjectPartStore::ListCall& call) {
    if (!call.afterId) return kit::Future<ProjectPartPage>::ready(partPage({partOf(1)}, partUuidOf(1)));
    return kit::Future<ProjectPartPage>::ready(partPage({partOf(2)}));
  };
  app.start();
  app.tap("parts-more");
  EXPECT_TRUE(app.shows("Wspornik 1 · 4"));
  EXPECT_TRUE(app.shows("Wspornik 2 · 4"));
  // Counted just before the tap, so the later check proves that the filter sends exactly one
  // request.
  const std::size_t before = app.parts->listCalls.size();
  app.tap("parts-archived-filter");
  EXPECT_TRUE(app.shows("Wspornik 1 · 4"));
  EXPECT_FALSE(app.shows("Wspornik 2 · 4"));
  ASSERT_EQ(app.parts->listCalls.size(), before + 1);
  EXPECT_TRUE(app.parts->listCalls.back().includeArchived);
  // No cursor goes out with the changed filter, which is what makes it a first page.
  EXPECT_FALSE(app.parts->listCalls.back().afterId);
}

// A failed later page reports in its own place, "parts-load-failed", and must not clear the parts
// that were already loaded.
TEST(ProjectPartsSection, AFailedPageSaysSoAndTheOthersStay) {
  PartsScreens app;
  app.parts->listResults.fallback.reset();
  app.parts->listResults.push(partPage({partOf(1)}, partUuidOf(1)));
  app.parts->listResults.fail(partFailure("projects.unavailable"));
  app.start();
  app.tap("parts-more");
  EXPECT_EQ(app.textAt("parts-load-failed"), projectsText("loadFailed"));
  EXPECT_TRUE(app.shows("Wspornik 1 · 4"));
}

TEST(ProjectPartsSection, HooksThatAreNotBoundOfferNothing) {
  PartsScreens app;
  // The bindings are chosen before start(), because the section reads them when it is built.
  // Without a comparator, results or a saver the matching buttons are absent.
  app.bindComparator = app.bindResults = app.bindSaver = false;
  app.parts->listResults.fallback = partPage({partWithFiles(1)});
  app.start();
  app.openPart(1);
  EXPECT_FALSE(app.has("parts-choose"));
  EXPECT_FALSE(app.has("parts-creator"));
  EXPECT_FALSE(app.has("part-cad-" + partUuidOf(1)));
  EXPECT_FALSE(app.has("part-choose-" + partUuidOf(1)));
  // A file stays listed without a saver, since it is still a fact about the part, but its button
  // is disabled because the bytes would have nowhere to go.
  EXPECT_TRUE(app.has("part-file-" + partUuidOf(1) + "-dxf"));
  EXPECT_FALSE(app.enabled("part-file-" + partUuidOf(1) + "-dxf"));

  // The same part with the default bindings, to show that the hooks and not the part's data made
  // the difference above.
  PartsScreens bound;
  bound.parts->listResults.fallback = partPage({partWithFiles(1)});
  bound.start();
  bound.openPart(1);
  EXPECT_TRUE(bound.has("parts-choose"));
  EXPECT_TRUE(bound.has("part-cad-" + partUuidOf(1)));
  EXPECT_TRUE(bound.enabled("part-file-" + partUuidOf(1) + "-dxf"));
}

TEST(ProjectPartsSection, AReadOnlyProjectOffersOnlyHistoryAndFiles) {
  // Two separate causes must lead to the same screen: the widget's writable flag is false, or the
  // project is writable but the member holds only "projects.view".
  for (const bool archivedProject : {true, false}) {
    SCOPED_TRACE(archivedProject ? "an archived project" : "a member without the write right");
    PartsScreens app;
    app.parts->listResults.fallback = partPage({partWithFiles(1)});
    app.parts->historyResults.push({ProjectPartVersion::fromJson(historyVersionJson(2))});
    if (archivedProject) {
      app.start(false);
    } else {
      app.start(true, "member", {"projects.view"});
    }
    app.openPart(1);
    // The write actions must not be usable, whether they are hidden or disabled. Files and history
    // only read, so they are checked below as still working.
    for (const std::string& key :
         std::vector<std::string>{"parts-add", "parts-import", "parts-choose", "part-edit-" + partUuidOf(1),
                                  "part-choose-" + partUuidOf(1), "part-archive-" + partUuidOf(1)})
      EXPECT_FALSE(app.enabled(key)) << key;
    EXPECT_FALSE(app.has("part-cad-" + partUuidOf(1)));
    EXPECT_TRUE(app.enabled("part-file-" + partUuidOf(1) + "-dxf"));
    app.tap("part-history-" + partUuidOf(1));
    EXPECT_TRUE(app.hasDialog("part-history"));
  }
}

// The pending command after each answer: kept for a resend (writes blocked) or dropped, and its text.
TEST(ProjectPartsSection, OnlyAnUnconfirmedWriteStaysPending) {
  // What decides is whether the outcome is known. "projects.unavailable" and a timeout leave open
  // whether the write happened, so the command is kept; a conflict, denial, quota or CAD refusal
  // is a definite answer and drops it. The same unavailable code shows a different text for
  // approve_cad ("cadFailed") than for archive ("unconfirmed"), yet both are kept.
  const struct {
    const char* name;
    const char* command;  // "archive" or "approve_cad"
    std::exception_ptr error;
    std::string text;
    bool kept;
  } cases[] = {
      {"unconfirmed", "archive", partFailure("projects.unavailable"), partsText("unconfirmed"), true},
      {"a transport fault", "archive", std::make_exception_ptr(kit::TimeoutError()), partsText("unconfirmed"),
       true},
      {"a conflict", "archive", partFailure("projects.revision_conflict"), projectsText("changed"), false},
      {"invalid input", "archive", partFailure("projects.invalid_input"), projectsText("invalid"), false},
      {"a denial", "archive", partFailure("projects.access_denied"), projectsText("denied"), false},
      {"a quota", "archive", partFailure("parts.quota_exceeded"), partsText("quota"), false},
      {"a CAD refusal", "approve_cad", partFailure("parts.cad_blocked"), partsText("cadApprovalBlocked"),
       false},
      {"a stale CAD review", "approve_cad", partFailure("parts.cad_stale"), partsText("cadStale"), false},
      {"an unconfirmed CAD command", "approve_cad", partFailure("projects.unavailable"),
       partsText("cadFailed"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartsScreens app;
    // An approvable part offers both archive and approve, so one starting screen serves every case
    // in the table.
    app.parts->listResults.fallback = partPage({approvablePart(1)});
    app.start();
    app.openPart(1);
    const std::string id = partUuidOf(1);
    // The answer is queued before the tap, because the command is sent during the tap.
    app.parts->commandResults.fail(c.error);
    if (std::string(c.command) == "archive") {
      app.tap("part-archive-" + id);
    } else {
      app.tap("part-approve-" + id);
      // Approval takes two taps: the first opens the question and only the confirmation sends the
      // command.
      app.tap("part-approve-confirm");
    }
    ASSERT_EQ(app.parts->commandCalls.size(), 1u);
    EXPECT_EQ(app.parts->commandCalls[0].command, c.command);
    EXPECT_EQ(app.textAt("parts-error"), c.text);
    // Retry and the blocked "add" button go together: a kept command shows the first and disables
    // the second, a dropped one does the opposite.
    EXPECT_EQ(app.has("parts-retry"), c.kept);
    EXPECT_EQ(app.enabled("parts-add"), !c.kept);
    if (c.kept) {
      app.openPart(1);
      // While a command is kept, archive stays visible but disabled, whereas approve is not
      // offered at all.
      EXPECT_FALSE(app.enabled("part-archive-" + id));
      EXPECT_FALSE(app.has("part-approve-" + id));
      app.parts->commandResults.push(approvablePart(1));
      app.tap("parts-retry");
      ASSERT_EQ(app.parts->commandCalls.size(), 2u);
      // Commands are compared as a whole. A resend with a new request id or a fresher revision
      // would be a different write, and the first one may already have taken effect.
      EXPECT_EQ(app.parts->commandCalls[1], app.parts->commandCalls[0]);
      EXPECT_FALSE(app.has("parts-retry"));
      EXPECT_FALSE(app.has("parts-error"));
    }
  }
}

// A denial is passed on to the scope's listener as well as shown, while a conflict is no denial:
// it means the shown revision is old, so the list is loaded again.
TEST(ProjectPartsSection, ADenialIsReportedAndAConflictReloads) {
  PartsScreens app;
  app.start();
  app.openPart(1);
  app.parts->commandResults.fail(partFailure("projects.access_denied"));
  app.tap("part-archive-" + partUuidOf(1));
  EXPECT_EQ(app.denials->size(), 1u);
  // Counted after the denial, so only the reload caused by the conflict can raise it by one.
  const std::size_t lists = app.parts->listCalls.size();
  app.openPart(1);
  app.parts->commandResults.fail(partFailure("projects.revision_conflict"));
  app.tap("part-archive-" + partUuidOf(1));
  EXPECT_EQ(app.denials->size(), 1u);
  EXPECT_EQ(app.parts->listCalls.size(), lists + 1);
}

// Discarding gives up on learning the outcome, so the list has to be loaded again to show what the
// store really holds.
TEST(ProjectPartsSection, DiscardingAPendingWriteReloadsAndTheNextWriteIsNew) {
  PartsScreens app;
  app.start();
  app.openPart(1);
  app.parts->commandResults.fail(partFailure("projects.unavailable"));
  app.tap("part-archive-" + partUuidOf(1));
  const std::size_t lists = app.parts->listCalls.size();
  app.tap("parts-discard");
  EXPECT_FALSE(app.has("parts-retry"));
  EXPECT_FALSE(app.has("parts-error"));
  EXPECT_EQ(app.parts->listCalls.size(), lists + 1);
  app.openPart(1);
  app.parts->commandResults.push(partOf(1));
  app.tap("part-archive-" + partUuidOf(1));
  ASSERT_EQ(app.parts->commandCalls.size(), 2u);
  // Both taps archive the same part, yet the ids must differ: the second is a new decision by the
  // member, not a resend of the discarded command.
  EXPECT_NE(app.parts->commandCalls[1].requestId, app.parts->commandCalls[0].requestId);
}

TEST(ProjectPartsSection, WritesWaitWhileOneIsInFlight) {
  PartsScreens app;
  app.start();
  app.openPart(1);
  // hold() leaves the command unanswered until the completer is used, which keeps the section in
  // its in-flight state long enough to inspect it.
  kit::Completer<ProjectPart> held = app.parts->commandResults.hold();
  app.tap("part-archive-" + partUuidOf(1));
  EXPECT_TRUE(app.has("parts-busy"));
  EXPECT_FALSE(app.enabled("parts-add"));
  EXPECT_FALSE(app.enabled("parts-import"));
  EXPECT_FALSE(app.enabled("parts-choose"));
  held.complete(withRevision(partOf(1), 3));
  // Completing the future is not enough: the tree has to be pumped before the answer shows.
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.has("parts-busy"));
  EXPECT_TRUE(app.enabled("parts-add"));
  const ProjectPartCommand& sent = app.parts->commandCalls[0];
  // The command carries the revision the member was looking at, 2, and not the 3 that comes back
  // in the answer. An archive needs no other data, so its payload is an empty object.
  EXPECT_EQ(sent.expectedRevision, 2);
  EXPECT_EQ(sent.partId, std::optional<std::string>(partUuidOf(1)));
  EXPECT_EQ(sent.organizationId, kOrg);
  EXPECT_EQ(sent.payload, Json::object());
}

TEST(ProjectPartsSection, ApprovalIsOfferedOnlyForAReadyReviewTheMemberMayApprove) {
  // Three conditions must hold together: the review is ready, the part allows approval, and the
  // part is not archived. Each refused case starts from the approvable part and breaks one of
  // them, except "no review", which uses the plain part.
  const struct {
    const char* name;
    ProjectPart part;
    bool offered;
  } cases[] = {
      {"ready and allowed", approvablePart(1), true},
      {"ready, not allowed", approvablePart(1, "ready", false), false},
      {"blocked", approvablePart(1, "blocked"), false},
      {"no review", partOf(1), false},
      {"archived",
       ProjectPart::fromJson(withMember(approvablePart(1).json(), "archivedAt", "2026-12-01T08:00:00Z")),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartsScreens app;
    app.parts->listResults.fallback = partPage({c.part});
    app.start();
    app.tapText("Wspornik 1 · 4");
    EXPECT_EQ(app.has("part-approve-" + partUuidOf(1)), c.offered);
  }
  // The second half follows the question itself: cancelling sends nothing, and the same button can
  // open it again. The payload stays empty, so the command names the part and revision but not the
  // reviewed state.
  PartsScreens app;
  app.parts->listResults.fallback = partPage({approvablePart(1)});
  app.start();
  app.openPart(1);
  app.tap("part-approve-" + partUuidOf(1));
  EXPECT_TRUE(app.shows(partsText("cadApproveQuestion")));
  EXPECT_TRUE(app.shows(partsText("cadState_ready")));
  app.tap("part-approve-cancel");
  EXPECT_TRUE(app.parts->commandCalls.empty());
  app.tap("part-approve-" + partUuidOf(1));
  app.parts->commandResults.push(approvablePart(1));
  app.tap("part-approve-confirm");
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  EXPECT_EQ(app.parts->commandCalls[0].command, "approve_cad");
  EXPECT_EQ(app.parts->commandCalls[0].payload, Json::object());
}

// The rights list holds only "projects.view", so editing is disabled, but approval follows
// canApproveCad on the part. Tying approval to the write right would lock this member out.
TEST(ProjectPartsSection, AMemberWhoMayApproveButNotEditApproves) {
  PartsScreens app;
  app.parts->listResults.fallback = partPage({approvablePart(1)});
  app.start(true, "member", {"projects.view"});
  app.openPart(1);
  EXPECT_FALSE(app.enabled("part-edit-" + partUuidOf(1)));
  app.tap("part-approve-" + partUuidOf(1));
  app.parts->commandResults.push(approvablePart(1));
  app.tap("part-approve-confirm");
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  EXPECT_EQ(app.parts->commandCalls[0].command, "approve_cad");
}

TEST(ProjectPartsSection, HistoryShowsTheCheckedVersions) {
  PartsScreens app;
  // Two answers are queued for two openings: a list of two versions, then a version that could not
  // be parsed. Only the first version has a review, so the CAD state on screen comes from it.
  app.parts->historyResults.push(
      {ProjectPartVersion::fromJson(historyVersionJson(2, "Wspornik L", reviewJson())),
       ProjectPartVersion::fromJson(historyVersionJson(1))});
  app.parts->historyResults.fail(std::make_exception_ptr(kit::FormatError("Invalid part history version")));
  app.start();
  app.openPart(1);
  app.tap("part-history-" + partUuidOf(1));
  EXPECT_TRUE(app.shows("2 · Wspornik L"));
  EXPECT_TRUE(app.shows("4 · 2026-11-30T10:02:00Z"));
  EXPECT_TRUE(app.shows(partsText("cadState_ready")));
  EXPECT_TRUE(app.shows("1 · Wspornik 1"));
  app.tap("part-history-close");
  app.tap("part-history-" + partUuidOf(1));
  // A history that fails its check opens no dialog, not even a partial one. The failure appears in
  // the section's common error place, with the text used for an unconfirmed outcome.
  EXPECT_FALSE(app.hasDialog("part-history"));
  EXPECT_EQ(app.textAt("parts-error"), partsText("unconfirmed"));
}

TEST(ProjectPartsSection, AFileGoesToTheSaverAndAFailedDownloadSaysSo) {
  PartsScreens app;
  app.parts->listResults.fallback = partPage({partWithFiles(1)});
  // Queued in the order of the taps below: the svg download succeeds, the dxf download fails.
  app.parts->downloadResults.push(
      ProjectPartFile{.bytes = "svg", .mimeType = "image/svg+xml", .safeFileName = "drawing.svg"});
  app.parts->downloadResults.fail(partFailure("projects.unavailable"));
  app.start();
  app.openPart(1);
  app.tap("part-file-" + partUuidOf(1) + "-svg");
  ASSERT_EQ(app.parts->downloadCalls.size(), 1u);
  EXPECT_EQ(app.parts->downloadCalls[0].artifactId, "svg");
  // The download names the part's revision as well as the file id, so the request is tied to the
  // output shown in the row.
  EXPECT_EQ(app.parts->downloadCalls[0].revision, 2);
  EXPECT_EQ(app.parts->downloadCalls[0].partId, partUuidOf(1));
  ASSERT_EQ(app.saved.size(), 1u);
  EXPECT_EQ(app.saved[0].safeFileName, "drawing.svg");
  app.tap("part-file-" + partUuidOf(1) + "-dxf");
  EXPECT_TRUE(app.tester->exists(kit::ui::find::text(partsText("downloadFailed"))));
  // Still one saved file: the saver is called only after the bytes have arrived, never for a
  // failed download.
  EXPECT_EQ(app.saved.size(), 1u);
}

// The form cleans its input before sending: outer spaces are cut, a field of spaces only becomes
// null, and "2,5" with a decimal comma becomes the number 2.5.
TEST(ProjectPartsSection, AddingAPartSendsTheFormsPayloadAsCreate) {
  PartsScreens app;
  app.start();
  app.tap("parts-add");
  EXPECT_TRUE(app.hasDialog("part-fields"));
  app.type("name", "  Osłona  ");
  app.type("quantity", "12");
  app.type("thickness", "2,5");
  app.type("material", "   ");
  app.type("notes", " gięta ");
  app.parts->commandResults.push(partOf(2));
  app.tap("part-fields-save");
  EXPECT_FALSE(app.hasDialog("part-fields"));
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  const ProjectPartCommand& sent = app.parts->commandCalls[0];
  EXPECT_EQ(sent.command, "create");
  EXPECT_FALSE(sent.partId);
  // A part that does not exist yet has no id and expects revision 0.
  EXPECT_EQ(sent.expectedRevision, 0);
  // The parentheses around the Json value are needed: the macro would otherwise split its argument
  // at the commas inside the braces.
  EXPECT_EQ(sent.payload, (Json{{"name", "Osłona"},
                                {"quantity", 12},
                                {"material", nullptr},
                                {"thickness", 2.5},
                                {"notes", "gięta"}}));
}

TEST(ProjectPartsSection, TheFormRefusesBrokenFieldsAndKeepsWhatWasTyped) {
  // Each case spoils one field of an otherwise acceptable form. Quantity has to be a whole number
  // above zero and may not be empty, a name of spaces counts as missing, and "0,009" is read as a
  // number but refused as a thickness.
  const struct {
    const char* field;
    const char* text;
  } cases[] = {
      {"thickness", "0,009"}, {"quantity", "0"}, {"quantity", "1.5"}, {"quantity", ""}, {"name", "  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
    PartsScreens app;
    app.start();
    app.tap("parts-add");
    // Typed first, so the name is valid unless the case itself overwrites it.
    app.type("name", "Osłona");
    app.type(c.field, c.text);
    app.tap("part-fields-save");
    EXPECT_TRUE(app.hasDialog("part-fields"));
    EXPECT_TRUE(app.shows(projectsText("invalid")));
    EXPECT_TRUE(app.parts->commandCalls.empty());
  }
}

TEST(ProjectPartsSection, EditingAPartStartsFromItsValuesAndSendsUpdate) {
  PartsScreens app;
  // Set before start(). Polish matters for the thickness field, which must show the decimal comma
  // ("2,5") and turn it back into 2.5 on saving.
  app.language = "pl";
  app.start();
  app.openPart(1);
  EXPECT_EQ(app.textAt("part-edit-" + partUuidOf(1)), ProjectPartStrings("pl").text("editPart"));
  app.tap("part-edit-" + partUuidOf(1));
  // Two matches are expected: the button in the row beneath and the dialog opened over it carry
  // the same text.
  EXPECT_EQ(app.tester->count(kit::ui::find::text(std::string(ProjectPartStrings("pl").text("editPart")))),
            2u);
  EXPECT_EQ(app.fieldText("thickness"), "2,5");
  EXPECT_EQ(app.fieldText("quantity"), "4");
  app.type("quantity", "6");
  app.parts->commandResults.push(partOf(1));
  app.tap("part-fields-save");
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  EXPECT_EQ(app.parts->commandCalls[0].command, "update");
  EXPECT_EQ(app.parts->commandCalls[0].expectedRevision, 2);
  EXPECT_EQ(app.parts->commandCalls[0].payload["quantity"], Json(6));
  // Only the quantity was changed, but the untouched thickness is sent too: an update carries the
  // form's values and not just the difference.
  EXPECT_EQ(app.parts->commandCalls[0].payload["thickness"], Json(2.5));
}

// A dialog lives outside the section's own subtree, so it would stay open over the new
// organization if the section did not take it away when the scope stops being current.
TEST(ProjectPartsSection, TheDialogsGoWithTheOrganization) {
  PartsScreens app;
  app.start();
  app.tap("parts-add");
  EXPECT_TRUE(app.hasDialog("part-fields"));
  app.switchOrganization();
  EXPECT_FALSE(app.hasDialog("part-fields"));
  EXPECT_FALSE(app.has("project-parts"));
}

// --- The part card ----------------------------------------------------------------------------------------

std::string cardText(Json name = "Wspornik z karty", Json quantity = 3) {
  // A valid card has exactly these five keys. Name and quantity are Json values, so a case can
  // pass a type the card must refuse, such as 3.0 where 3 is accepted.
  return kit::json::compact(Json{{"schema", "brevanto-part-1"},
                                 {"name", std::move(name)},
                                 {"quantity", std::move(quantity)},
                                 {"projectId", "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"},
                                 {"generation", 5}});
}

TEST(ProjectPartsSection, ACardFillsTheFormThenIsCreated) {
  PartsScreens app;
  app.start();
  // The picker's answer is set before the tap that opens it, and each import needs its own.
  app.fakePicker().answerOpen(kit::testing::FakeFile{"wspornik.brevanto-part.json", cardText()});
  app.tap("parts-import");
  ASSERT_EQ(app.fakePicker().openRequests().size(), 1u);
  EXPECT_EQ(app.fakePicker().openRequests()[0].filters[0].extensions, std::vector<std::string>{"json"});
  EXPECT_TRUE(app.hasDialog("part-fields"));
  EXPECT_EQ(app.textAt("part-card-confirm"), partsText("brevantoConfirm"));
  EXPECT_EQ(app.fieldText("name"), "Wspornik z karty");
  EXPECT_EQ(app.fieldText("quantity"), "3");
  EXPECT_EQ(app.fieldText("material"), "");
  // The card's project id and generation have no fields of their own in the form; they are kept in
  // the notes, where generation 5 becomes "r5".
  EXPECT_EQ(app.fieldText("notes"), "BREVANTO · 0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d · r5");
  app.tap("part-fields-cancel");
  // Importing only fills the form. Nothing is written until the member saves, and then it goes out
  // as an ordinary create.
  EXPECT_TRUE(app.parts->commandCalls.empty());

  app.fakePicker().answerOpen(kit::testing::FakeFile{"wspornik.brevanto-part.json", cardText()});
  app.tap("parts-import");
  app.parts->commandResults.push(partOf(2));
  app.tap("part-fields-save");
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  EXPECT_EQ(app.parts->commandCalls[0].command, "create");
  EXPECT_EQ(app.parts->commandCalls[0].payload["notes"],
            Json("BREVANTO · 0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d · r5"));
}

TEST(ProjectPartsSection, ACardThatIsNotOneShowsOneText) {
  std::string padded = cardText();
  // Pads with spaces, which JSON allows after the value, so the 4096 and 4097 byte cases differ in
  // length alone. The card must be shorter than 4096 bytes, since the subtraction is unsigned and
  // would wrap.
  padded.append(4096 - padded.size(), ' ');
  const struct {
    const char* name;
    std::string bytes;
    bool accepted;
  } cases[] = {
      {"4096 bytes", padded, true},
      {"4097 bytes", padded + " ", false},
      {"an empty file", "", false},
      {"a sixth key", kit::json::compact(withMember(Json::parse(cardText()), "extra", 1)), false},
      {"another schema", kit::json::compact(withMember(Json::parse(cardText()), "schema", "x")), false},
      {"a decimal quantity", cardText("Wspornik", 3.0), false},
      {"not JSON", "PK\x03\x04", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartsScreens app;
    app.start();
    app.fakePicker().answerOpen(kit::testing::FakeFile{"karta.brevanto-part.json", c.bytes});
    app.tap("parts-import");
    EXPECT_EQ(app.hasDialog("part-fields"), c.accepted);
    EXPECT_EQ(app.has("parts-error"), !c.accepted);
    if (!c.accepted) EXPECT_EQ(app.textAt("parts-error"), partsText("brevantoInvalid"));
    // Checked for refused cards too: a file that fails must not leave the section busy and its
    // writes blocked.
    EXPECT_FALSE(app.has("parts-busy"));
  }
  // Closing the picker without a file is not a failure, so no error appears and the section is
  // ready again.
  PartsScreens cancelled;
  cancelled.start();
  cancelled.fakePicker().answerOpen(std::nullopt);
  cancelled.tap("parts-import");
  EXPECT_FALSE(cancelled.has("parts-error"));
  EXPECT_TRUE(cancelled.enabled("parts-add"));
}

// A picker whose one file streams chunks the test adds.
class StreamingPicker final : public kit::FilePicker {
 public:
  // The file is handed over at once, but its content arrives only through the controller. The
  // lambdas keep a plain pointer to this picker, so the test must hold it for as long as the
  // stream may be read or cancelled.
  kit::Future<std::optional<kit::PickedFile>> pickFileToOpen(kit::OpenFileOptions) override {
    kit::PickedFile file{.name = "karta.brevanto-part.json", .size = size, .openRead = [this] {
                           controller.setOnCancel([this] { cancelled = true; });
                           return controller.stream();
                         }};
    return kit::Future<std::optional<kit::PickedFile>>::ready(std::move(file));
  }
  kit::Future<std::vector<kit::PickedFile>> pickFilesToOpen(kit::OpenFileOptions) override {
    return kit::Future<std::vector<kit::PickedFile>>::ready({});
  }
  kit::Future<std::optional<std::string>> saveFile(kit::SaveFileOptions, std::string) override {
    return kit::Future<std::optional<std::string>>::ready(std::nullopt);
  }
  // The announced size, which the section compares with what really arrives. It is set before the
  // import is started.
  std::uint64_t size = 100;
  kit::StreamController<std::string> controller;
  bool cancelled = false;
};

TEST(ProjectPartsSection, AnOrganizationSwitchStopsTheCardsStreamWithoutAText) {
  PartsScreens app;
  auto streaming = std::make_shared<StreamingPicker>();
  app.picker = streaming;
  app.start();
  app.tap("parts-import");
  // 40 of the 100 announced bytes: the read is still waiting for more, so it must not be cancelled
  // yet.
  streaming->controller.add(std::string(40, ' '));
  app.tester->pumpAndSettle();
  EXPECT_FALSE(streaming->cancelled);
  app.switchOrganization();
  // With this chunk 80 bytes have been sent, still under the announced 100. The cancellation can
  // therefore only come from the switch, not from the size check.
  streaming->controller.add(std::string(40, ' '));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(streaming->cancelled);
  EXPECT_FALSE(app.hasDialog("part-fields"));
  EXPECT_TRUE(app.parts->commandCalls.empty());
}

TEST(ProjectPartsSection, AStreamLongerThanAnnouncedIsRefused) {
  PartsScreens app;
  auto streaming = std::make_shared<StreamingPicker>();
  streaming->size = 10;
  app.picker = streaming;
  app.start();
  app.tap("parts-import");
  // One byte more than the 10 announced. The section stops at once and cancels the stream instead
  // of waiting for its end, far below the 4096 byte limit.
  streaming->controller.add(std::string(11, ' '));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(streaming->cancelled);
  EXPECT_EQ(app.textAt("parts-error"), partsText("brevantoInvalid"));
}

}  // namespace
}  // namespace talvaris::project_parts
