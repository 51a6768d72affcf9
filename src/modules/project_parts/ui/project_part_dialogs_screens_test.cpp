// The result choice and CAD dialogs as a member meets them, opened from the parts section: paging the
// results, previews that arrive late or describe another result, what attaching returns, the CAD pickers
// over the project's documents, the choices that ask for a new report, the comparison with its report
// saved once under one request id, and the dialog kept open while a comparison runs.
#include <gtest/gtest.h>

#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/testing/material_tester.h"
#include "src/modules/project_documents/model/project_document.h"
#include "src/modules/project_parts/testing/project_parts_screens.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/testing/screen_action.h"

namespace talvaris::project_parts {
namespace {

using kit::Json;
using namespace testing;
namespace material = kit::ui::material;
using project_documents::ProjectDocument;
using project_documents::ProjectDocumentPage;
using project_documents::testing::documentJson;

// Wraps the failure as an exception_ptr, so a case table can hold it and a queued answer can throw
// it later. Comparisons and result previews fail with this type, while document lists and uploads
// use the type from documentFailure.
std::exception_ptr projectFailure(const char* code) {
  return std::make_exception_ptr(projects::ProjectFailure(code));
}
std::exception_ptr documentFailure(const char* code) {
  return std::make_exception_ptr(project_documents::ProjectDocumentFailure(code));
}

// The cursor is given as a result number and turned into that result's id. Without one the page is
// the last, and the dialog then offers no "result-more".
ProjectPartCandidatePage candidates(std::vector<int> ids, std::optional<int> cursor = std::nullopt) {
  std::vector<ProjectPartCandidate> items;
  for (int id : ids) items.push_back(candidateOf(id));
  return ProjectPartCandidatePage::of(std::move(items),
                                      cursor ? ToolResultId::from(resultUuidOf(*cursor)) : std::nullopt);
}

// With share true the dialog shows the sharing hint, with false the retained one. The null default
// for suggested stands for a result that proposes no part fields.
ProjectPartReusePreview previewOf(int n, bool share = true, Json suggested = nullptr) {
  return ProjectPartReusePreview::fromJson(previewJson(n, share, std::move(suggested)));
}

// Runs two separate apps. The first joins two distinct pages; the second gets a page that overlaps
// the one before and has to keep what it already showed.
TEST(ResultChoiceDialog, PagesThroughTheResultsAndRefusesARepeatedOne) {
  PartsScreens app;
  app.results->listResults.push(candidates({1, 2}, 2));
  app.results->listResults.push(candidates({3}));
  app.start();
  app.tap("parts-choose");
  EXPECT_TRUE(app.hasDialog("result-choice"));
  EXPECT_TRUE(app.has("result-" + resultUuidOf(2)));
  // Both results of the first page carry the same label, hence two matches rather than one.
  EXPECT_EQ(app.tester->count(kit::ui::find::text(partsText("drawing_to_dxf") + " · 2.4.1")), 2u);
  app.tap("result-more");
  ASSERT_EQ(app.results->listCalls.size(), 2u);
  // The first request carries no cursor. The second must carry the one the first page returned,
  // result 2, and since the page {3} has no cursor the button disappears.
  EXPECT_FALSE(app.results->listCalls[0]);
  EXPECT_EQ(app.results->listCalls[1], ToolResultId::from(resultUuidOf(2)));
  EXPECT_TRUE(app.has("result-" + resultUuidOf(3)));
  EXPECT_FALSE(app.has("result-more"));

  PartsScreens repeated;
  repeated.results->listResults.push(candidates({1, 2}, 2));
  // Result 2 is already on the first page {1, 2}. The whole second page is refused, so result 3
  // stays out as well although it is new, and result 1 remains listed.
  repeated.results->listResults.push(candidates({2, 3}));
  repeated.start();
  repeated.tap("parts-choose");
  repeated.tap("result-more");
  EXPECT_EQ(repeated.textAt("result-error"), partsText("resultFailed"));
  EXPECT_TRUE(repeated.has("result-" + resultUuidOf(1)));
  EXPECT_FALSE(repeated.has("result-" + resultUuidOf(3)));
}

// An empty page without a cursor is a valid answer, not a failure: the dialog explains it, offers
// no further page and can still be cancelled.
TEST(ResultChoiceDialog, AnEmptyFirstPageSaysSo) {
  PartsScreens app;
  app.results->listResults.push(candidates({}));
  app.start();
  app.tap("parts-choose");
  EXPECT_EQ(app.textAt("result-empty"), partsText("resultEmpty"));
  EXPECT_TRUE(app.has("result-cancel"));
  EXPECT_FALSE(app.has("result-more"));
  app.tap("result-cancel");
  EXPECT_FALSE(app.hasDialog("result-choice"));
}

// Covers an answer that arrives after the member has gone back. The preview must not open over the
// list, and the result must be selectable again.
TEST(ResultChoiceDialog, ALatePreviewIsIgnoredAfterBack) {
  PartsScreens app;
  app.results->listResults.push(candidates({1}));
  app.start();
  app.openPart(1);
  app.tap("part-choose-" + partUuidOf(1));
  // Holding has to come before the tap, because the tap sends the preview request. The request
  // then stays unanswered until complete is called below, after the step back.
  kit::Completer<ProjectPartReusePreview> held = app.results->previewResults.hold();
  app.tap("result-" + resultUuidOf(1));
  EXPECT_TRUE(app.has("result-loading"));
  app.tap("result-back");
  EXPECT_FALSE(app.has("result-loading"));
  held.complete(previewOf(1));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.hasDialog("result-choice"));
  EXPECT_FALSE(app.hasDialog("result-preview"));
  EXPECT_TRUE(app.enabled("result-" + resultUuidOf(1)));
}

// Opened from an existing part, the choice leads to the plain preview instead of the fields form,
// since the part already has its name and quantity.
TEST(ResultChoiceDialog, AttachingToAPartReturnsOnlyTheReference) {
  PartsScreens app;
  app.results->listResults.push(candidates({1}));
  app.results->previewResults.push(previewOf(1, false));
  app.start();
  app.openPart(1);
  app.tap("part-choose-" + partUuidOf(1));
  app.tap("result-" + resultUuidOf(1));
  EXPECT_TRUE(app.hasDialog("result-preview"));
  EXPECT_FALSE(app.hasDialog("part-fields"));
  EXPECT_EQ(app.textAt("result-share-hint"), partsText("retainedHint"));
  EXPECT_TRUE(app.shows(partsText("existingHint")));
  EXPECT_TRUE(app.shows("part.dxf"));
  EXPECT_TRUE(app.shows("application/dxf · 120 B"));
  // The answer is queued before the tap that sends the command.
  app.parts->commandResults.push(partOf(1));
  app.tap("result-attach");
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  EXPECT_EQ(app.parts->commandCalls[0].command, "attach_output");
  // Compares the whole payload, so a name, quantity or other extra field sent along with the
  // reference would fail here.
  EXPECT_EQ(app.parts->commandCalls[0].payload,
            (Json{{"outputReference", Json{{"kind", "tool_result"}, {"resultId", resultUuidOf(1)}}}}));
}

// Opened from the section instead of a part, the same choice creates a part. The preview therefore
// comes with the fields form, filled from the suggestion, and saving sends "create" rather than
// "attach_output".
TEST(ResultChoiceDialog, ANewPartIsNamedInTheFormWithTheSuggestedFields) {
  PartsScreens app;
  app.results->listResults.push(candidates({1}));
  app.results->previewResults.push(
      previewOf(1, true, Json{{"name", "Kątownik"}, {"quantity", 8}, {"thickness", 3}}));
  app.start();
  app.tap("parts-choose");
  app.tap("result-" + resultUuidOf(1));
  EXPECT_TRUE(app.hasDialog("part-fields"));
  EXPECT_EQ(app.textAt("result-share-hint"), partsText("shareHint"));
  EXPECT_EQ(app.fieldText("name"), "Kątownik");
  EXPECT_EQ(app.fieldText("quantity"), "8");
  EXPECT_EQ(app.textAt("part-fields-save"), partsText("shareAttach"));
  app.parts->commandResults.push(partOf(2));
  app.tap("part-fields-save");
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  const Json& payload = app.parts->commandCalls[0].payload;
  EXPECT_EQ(app.parts->commandCalls[0].command, "create");
  // Must stop the test when the payload is empty, because the next check reads its first member by
  // index.
  ASSERT_FALSE(payload.members().empty());
  // Reads by position on purpose: looking the key up by name would not show that the reference
  // comes first.
  EXPECT_EQ(payload.members()[0].key, "outputReference");
  EXPECT_EQ(payload["outputReference"]["resultId"], Json(resultUuidOf(1)));
  EXPECT_EQ(payload["name"], Json("Kątownik"));
  // The suggestion gives thickness as the whole number 3, and the form sends it back as the double
  // 3.0.
  EXPECT_EQ(payload["thickness"], Json(3.0));
}

// Attaching a chosen result sends one create; while it is unanswered the button is off and a second press
// sends nothing; the answer closes the form.
TEST(ResultChoiceDialog, AttachingSendsOneCreateWhileItIsUnanswered) {
  PartsScreens app;
  app.results->listResults.push(candidates({1}));
  app.results->previewResults.push(previewOf(1, true, Json{{"name", "Kątownik"}, {"quantity", 8}}));
  app.start();
  app.tap("parts-choose");
  app.tap("result-" + resultUuidOf(1));
  // Keeps the create unanswered, so the presses made by the helper below fall in the time when the
  // button has to be off.
  kit::Completer<ProjectPart> held = app.parts->commandResults.hold();
  // The helper reads the number of calls through the lambda, which looks at the live list each
  // time. It is asserted, because the next check indexes the first call.
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *app.tester, {.button = kit::ui::find::byKey("part-fields-save"),
                    .calls = [&] { return app.parts->commandCalls.size(); }}));
  EXPECT_EQ(app.parts->commandCalls[0].payload["name"], Json("Kątownik"));
  held.complete(partOf(2));
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.hasDialog("part-fields"));
  // Counted again after the answer, so a second press that was merely postponed until then would
  // show up as a second call.
  EXPECT_EQ(app.parts->commandCalls.size(), 1u);
}

// Going back uses the list already loaded: result 2 is still there and the number of list requests
// stays at one.
TEST(ResultChoiceDialog, BackFromTheFormReturnsToTheResults) {
  PartsScreens app;
  app.results->listResults.push(candidates({1, 2}));
  app.results->previewResults.push(previewOf(1));
  app.start();
  app.tap("parts-choose");
  app.tap("result-" + resultUuidOf(1));
  app.tap("part-fields-back");
  EXPECT_TRUE(app.hasDialog("result-choice"));
  EXPECT_TRUE(app.has("result-" + resultUuidOf(2)));
  EXPECT_EQ(app.results->listCalls.size(), 1u);
}

// Each case answers the first preview badly and the second one well, so the same run covers the
// error text and the recovery. Only the access denial may be recorded in denials; the other two
// cases expect none.
TEST(ResultChoiceDialog, AFailedOrMismatchedPreviewSaysSoAndRetriesThatResult) {
  const struct {
    const char* name;
    std::exception_ptr error;  // none: the preview of another result
    std::string text;
    std::size_t denials;
  } cases[] = {
      {"a denial", projectFailure("projects.access_denied"), partsText("resultDenied"), 1},
      {"unavailable", projectFailure("projects.unavailable"), partsText("resultFailed"), 0},
      {"another result's preview", nullptr, partsText("resultFailed"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartsScreens app;
    app.results->listResults.push(candidates({1}));
    if (c.error) {
      app.results->previewResults.fail(c.error);
    } else {
      // Result 1 is tapped but the preview describes result 2. The dialog has to treat this as a
      // failure, or the member would attach something other than what was chosen.
      app.results->previewResults.push(previewOf(2));
    }
    // Queued second, so it answers the retry.
    app.results->previewResults.push(previewOf(1));
    app.start();
    app.tap("parts-choose");
    app.tap("result-" + resultUuidOf(1));
    EXPECT_EQ(app.textAt("result-error"), c.text);
    EXPECT_EQ(app.denials->size(), c.denials);
    app.tap("result-retry");
    // The retry asks for the same result again without a new choice from the list, hence result 1
    // twice.
    EXPECT_EQ(app.results->previewCalls, (std::vector<std::string>{resultUuidOf(1), resultUuidOf(1)}));
    EXPECT_TRUE(app.hasDialog("part-fields"));
  }
}

// Starts with the right to manage, which is needed to get into the choice, and takes it away while
// the dialog is open. The dialog has to follow the current rights, not those it was opened with.
TEST(ResultChoiceDialog, WithoutTheWriteRightThePreviewCannotAttach) {
  PartsScreens app;
  app.results->listResults.push(candidates({1}));
  app.results->previewResults.push(previewOf(1));
  app.start(true, "member", {"projects.view", "projects.manage"});
  app.tap("parts-choose");
  // Replaces the whole set of rights, leaving just viewing. The pump lets the open dialog rebuild
  // before a result is chosen.
  app.tester->container().read(app.keys.notifier())->setState(std::set<std::string>{"projects.view"});
  app.tester->pumpAndSettle();
  app.tap("result-" + resultUuidOf(1));
  EXPECT_TRUE(app.hasDialog("result-preview"));
  // With the right this path would open the fields form, as in the tests above. Without it the
  // member still gets the preview, but with attaching switched off.
  EXPECT_FALSE(app.hasDialog("part-fields"));
  EXPECT_FALSE(app.enabled("result-attach"));
}

// --- The CAD dialog ---------------------------------------------------------------------------------------

ProjectDocument cadDocument(int document, int version, const char* mime, const char* name,
                            const char* state = "verified", bool archived = false) {
  // Document and version numbers are independent, so two documents can carry the same version:
  // documents 1 and 7 below both have version 1.
  Json json = withMember(documentJson(document), "currentVersion",
                         project_documents::testing::versionJson(version, "bytes", mime, state, name));
  if (archived) json = withMember(json, "archivedAt", "2026-12-01T08:00:00Z");
  return ProjectDocument::fromJson(json);
}

ProjectDocumentPage documentsPage(std::vector<ProjectDocument> items,
                                  std::optional<project_documents::ProjectDocumentId> cursor) {
  return ProjectDocumentPage{
      .budget = OrganizationFileBudget::fromJson(project_documents::testing::availableBudget()),
      .items = std::move(items),
      .nextCursor = std::move(cursor)};
}

// A part whose review pins DXF version 1, STEP 2 and report 3.
ProjectPart reviewedPart() {
  return ProjectPart::fromJson(withMember(partJson(1), "cadReview", reviewJson("ready", "match")));
}

// Prepares a part with a review and a project with two pages of documents. The constructor
// installs the answers, so a test adds or replaces its own before openCad. The callbacks depend on
// this object: the upload one captures this, so the fixture must stay where it was built.
struct CadScreens : PartsScreens {
  CadScreens() {
    parts->listResults.fallback = partPage({reviewedPart()});
    // The first page mixes three usable documents with an archived DXF, a pending DXF and an
    // image. They are returned whatever the query asks for, so the pickers stay correct only if
    // the dialog filters the items itself. Cursor 6 leads to the second page.
    documents->onList = [](const project_documents::ProjectDocumentListQuery& query) {
      if (!query.afterId)
        return kit::Future<ProjectDocumentPage>::ready(documentsPage(
            {cadDocument(1, 1, "application/dxf", "rzut.dxf"), cadDocument(2, 2, "model/step", "model.step"),
             cadDocument(3, 3, "application/pdf", "dxf-step-preflight.pdf"),
             cadDocument(4, 4, "application/dxf", "stary.dxf", "verified", true),
             cadDocument(5, 5, "application/dxf", "w-toku.dxf", "pending"),
             cadDocument(6, 6, "image/png", "zdjecie.png")},
            project_documents::testing::documentIdOf(6)));
      // Document 7 repeats version 1 under another document id and must not give a second DXF
      // entry. Version 8 is a new STEP, used where a test needs another model.
      return kit::Future<ProjectDocumentPage>::ready(documentsPage(
          {cadDocument(7, 1, "application/dxf", "rzut.dxf"), cadDocument(8, 8, "model/step", "model-b.step")},
          std::nullopt));
    };
    // Takes the queued answers in order and, once they run out, returns a saved report with
    // version 9. A test that queues one failure therefore gets a successful second upload without
    // further setup.
    documents->onUpload = [this](const project_documents::ProjectDocumentUpload&) {
      if (uploadAnswers.empty())
        return kit::Future<ProjectDocument>::ready(
            cadDocument(9, 9, "application/pdf", "dxf-step-preflight.pdf"));
      kit::Future<ProjectDocument> next = uploadAnswers.front();
      uploadAnswers.pop_front();
      return next;
    };
  }
  // Loads the section, opens part 1 and then its CAD dialog, which lists documents at once.
  // Anything queued for that first list must be in place before this call.
  void openCad() {
    start();
    openPart(1);
    tap("part-cad-" + partUuidOf(1));
  }
  // Returns an empty list both for a picker with no entries and for one that is not on screen.
  std::vector<std::string> itemsOf(const std::string& picker) {
    std::vector<std::string> labels;
    const auto* dropdown = tester->widget<material::DropdownButton<std::string>>(
        kit::ui::find::byKey(kit::ui::Key("cad-" + picker)));
    if (dropdown != nullptr)
      for (const auto& item : dropdown->options.items) labels.push_back(item.label);
    return labels;
  }
  // None means that nothing is chosen or that the picker is absent. Otherwise the value is the
  // version id, not the label shown.
  std::optional<std::string> chosen(const std::string& picker) {
    const auto* dropdown = tester->widget<material::DropdownButton<std::string>>(
        kit::ui::find::byKey(kit::ui::Key("cad-" + picker)));
    return dropdown ? dropdown->options.value : std::nullopt;
  }
  // Tells whether the picker accepts a choice, which a dropdown does when it has an onChanged
  // callback. It does not tell whether its menu is unfolded.
  bool pickerOpen(const std::string& picker) {
    const auto* dropdown = tester->widget<material::DropdownButton<std::string>>(
        kit::ui::find::byKey(kit::ui::Key("cad-" + picker)));
    return dropdown != nullptr && static_cast<bool>(dropdown->options.onChanged);
  }
  // Takes the full label as versionLabel builds it. A failed ASSERT here leaves just this helper,
  // and the calling test goes on.
  void choose(const std::string& picker, const std::string& label) {
    ASSERT_TRUE(
        material::selectDropdownItem(*tester, kit::ui::find::byKey(kit::ui::Key("cad-" + picker)), label));
    tester->pumpAndSettle();
  }
  std::deque<kit::Future<ProjectDocument>> uploadAnswers;
};

// Has to match the dialog's own entry text exactly: the file name, a dot separator, the translated
// word and the number.
std::string versionLabel(const std::string& name, int version) {
  return name + " · " + partsText("cadVersion") + " " + std::to_string(version);
}

// Of the eight documents on the two pages, four distinct versions qualify: DXF 1, STEP 2 and 8,
// and report 3. The test ends by attaching the review's own versions, which needs no new
// comparison.
TEST(ProjectPartCadDialog, PickersListActiveVerifiedCadVersionsOnceAcrossPages) {
  CadScreens app;
  app.openCad();
  EXPECT_TRUE(app.hasDialog("part-cad"));
  EXPECT_EQ(app.itemsOf("dxf"), (std::vector<std::string>{versionLabel("rzut.dxf", 1)}));
  EXPECT_EQ(app.itemsOf("step"), (std::vector<std::string>{versionLabel("model.step", 2)}));
  EXPECT_EQ(app.itemsOf("report"), (std::vector<std::string>{versionLabel("dxf-step-preflight.pdf", 3)}));
  // The review's versions start chosen.
  EXPECT_EQ(app.chosen("dxf"), std::optional<std::string>(versionUuidOf(1)));
  EXPECT_EQ(app.chosen("report"), std::optional<std::string>(versionUuidOf(3)));
  EXPECT_EQ(app.textAt("cad-more"), partsText("cadMore"));
  app.tap("cad-more");
  // Still one entry, although the second page brought version 1 again under document 7.
  EXPECT_EQ(app.itemsOf("dxf"), (std::vector<std::string>{versionLabel("rzut.dxf", 1)}));
  EXPECT_EQ(app.itemsOf("step"),
            (std::vector<std::string>{versionLabel("model.step", 2), versionLabel("model-b.step", 8)}));
  EXPECT_FALSE(app.has("cad-more"));
  ASSERT_EQ(app.documents->lists.size(), 2u);
  // The second request continues after document 6, the cursor of the first page.
  EXPECT_EQ(app.documents->lists[1].afterId, std::optional(project_documents::testing::documentIdOf(6)));
  EXPECT_FALSE(app.documents->lists[1].includeArchived);
  app.tap("cad-attach");
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  EXPECT_EQ(app.parts->commandCalls[0].command, "attach_cad");
  EXPECT_EQ(app.parts->commandCalls[0].payload, (Json{{"dxfVersionId", versionUuidOf(1)},
                                                      {"stepVersionId", versionUuidOf(2)},
                                                      {"reportVersionId", versionUuidOf(3)}}));
}

// A report is valid for one pair of files and one choice of layers. Changing either must drop the
// chosen report and block attaching until a new comparison is made, so both changes are run
// through the same checks.
TEST(ProjectPartCadDialog, AnotherModelOrTheGeometryLayerAsksForANewReport) {
  for (const bool toggle : {false, true}) {
    SCOPED_TRACE(toggle ? "the GEOMETRY toggle" : "another STEP");
    CadScreens app;
    app.openCad();
    app.tap("cad-more");
    // Checked before the change as well, which ties the disabled button below to that change and
    // not to the starting state.
    EXPECT_TRUE(app.enabled("cad-attach"));
    if (toggle) {
      ASSERT_TRUE(app.tester->tap(kit::ui::find::semanticsId("cad-geometry")));
      app.tester->pumpAndSettle();
    } else {
      app.choose("step", versionLabel("model-b.step", 8));
    }
    EXPECT_FALSE(app.chosen("report"));
    EXPECT_FALSE(app.enabled("cad-attach"));
    EXPECT_TRUE(app.enabled("cad-compare"));
  }
}

// Follows a report whose save ends unconfirmed: the first press compares and fails to save, the
// second only saves. Repeating the id and bytes lets both attempts count as one request.
TEST(ProjectPartCadDialog, ComparesThenSavesTheReportOnceUnderOneRequestId) {
  CadScreens app;
  app.parts->compareResults.push(
      ProjectCadReport{.pdf = "%PDF-report", .verdict = ProjectCadVerdict::different});
  // Just one failure is queued, so the second upload gets the default answer, version 9.
  app.uploadAnswers.push_back(
      kit::Future<ProjectDocument>::failed(documentFailure("project_documents.unconfirmed")));
  app.openCad();
  // Toggled before comparing, so the request must carry "geometry" as its layers. The review's DXF
  // 1 and STEP 2 remain chosen.
  ASSERT_TRUE(app.tester->tap(kit::ui::find::semanticsId("cad-geometry")));
  app.tester->pumpAndSettle();
  app.tap("cad-compare");
  ASSERT_EQ(app.parts->compareCalls.size(), 1u);
  const ProjectCadComparison& compared = app.parts->compareCalls[0];
  EXPECT_EQ(compared.layers, "geometry");
  EXPECT_EQ(compared.expectedRevision, 2);
  EXPECT_EQ(compared.dxfVersionId, versionUuidOf(1));
  EXPECT_EQ(compared.stepVersionId, versionUuidOf(2));
  EXPECT_EQ(app.textAt("cad-compare-error"), partsText("cadFailed"));
  // The same button now stands for saving again, which is why the test presses "cad-compare" a
  // second time below.
  EXPECT_EQ(app.textAt("cad-compare"), partsText("cadSaveRetry"));
  // While a report waits to be saved, the inputs are locked. Another file or layer choice would
  // leave the waiting report describing a different comparison.
  EXPECT_FALSE(app.pickerOpen("dxf"));
  EXPECT_FALSE(app.tester->isEnabled(kit::ui::find::semanticsId("cad-geometry")));
  EXPECT_FALSE(app.enabled("cad-attach"));
  app.tap("cad-compare");
  ASSERT_EQ(app.documents->uploads.size(), 2u);
  // Two uploads but still one comparison: the retry reuses the report in hand.
  EXPECT_EQ(app.parts->compareCalls.size(), 1u);
  const auto& first = app.documents->uploads[0];
  const auto& second = app.documents->uploads[1];
  EXPECT_EQ(second.requestId, first.requestId);
  EXPECT_FALSE(first.requestId.empty());
  EXPECT_EQ(second.bytes, "%PDF-report");
  EXPECT_EQ(first.bytes, second.bytes);
  EXPECT_EQ(first.fileName, "dxf-step-preflight.pdf");
  EXPECT_EQ(first.kind, project_documents::ProjectDocumentKind::protocol);
  // Revision 0 and no document id: the report is sent as a new document, even though the project
  // already holds one with this file name.
  EXPECT_EQ(first.expectedRevision, 0);
  EXPECT_FALSE(first.documentId);
  EXPECT_EQ(app.textAt("cad-compare"), partsText("cadCompare"));
  EXPECT_EQ(app.textAt("cad-verdict"), partsText("cadVerdict_different"));
  // The saved version becomes the chosen report, replacing version 3 from the review, and
  // attaching then sends version 9.
  EXPECT_EQ(app.chosen("report"), std::optional<std::string>(versionUuidOf(9)));
  app.tap("cad-attach");
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  EXPECT_EQ(app.parts->commandCalls[0].payload["reportVersionId"], Json(versionUuidOf(9)));
}

// The verdict belongs to the files that were compared. After another STEP is chosen, a verdict
// left on screen would seem to judge a model that was not compared.
TEST(ProjectPartCadDialog, AnotherModelClearsTheVerdictOfTheLastComparison) {
  CadScreens app;
  app.parts->compareResults.push(ProjectCadReport{.pdf = "%PDF", .verdict = ProjectCadVerdict::blocked});
  app.openCad();
  app.tap("cad-more");
  app.tap("cad-compare");
  EXPECT_EQ(app.textAt("cad-verdict"), partsText("cadVerdict_blocked"));
  app.choose("step", versionLabel("model-b.step", 8));
  EXPECT_FALSE(app.has("cad-verdict"));
  EXPECT_FALSE(app.chosen("report"));
}

// A failed comparison leaves nothing to keep, so the button still offers to compare. A failed save
// leaves a finished report, so it offers saving again and a way to discard.
TEST(ProjectPartCadDialog, EachFailureHasItsTextAndOnlyASaveFailureKeepsTheReport) {
  const struct {
    const char* name;
    std::exception_ptr compare;  // none: the comparison succeeds and the save fails
    std::exception_ptr save;
    std::string text;
    bool reportPending;
  } cases[] = {
      {"a stale comparison", projectFailure("parts.cad_stale"), nullptr, partsText("cadStale"), false},
      {"a refused comparison", projectFailure("projects.access_denied"), nullptr, partsText("cadDenied"),
       false},
      {"a broken delivery", std::make_exception_ptr(kit::FormatError("CAD report integrity failure")),
       nullptr, partsText("cadFailed"), false},
      {"a full document store", nullptr, documentFailure("project_documents.quota_exceeded"),
       partsText("cadQuota"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CadScreens app;
    // Each case sets one of the two errors. When the comparison fails no upload answer is needed,
    // since there is no report to save.
    if (c.compare) {
      app.parts->compareResults.fail(c.compare);
    } else {
      app.parts->compareResults.push(ProjectCadReport{.pdf = "%PDF", .verdict = ProjectCadVerdict::match});
      app.uploadAnswers.push_back(kit::Future<ProjectDocument>::failed(c.save));
    }
    app.openCad();
    app.tap("cad-compare");
    EXPECT_EQ(app.textAt("cad-compare-error"), c.text);
    EXPECT_EQ(app.textAt("cad-compare"), partsText(c.reportPending ? "cadSaveRetry" : "cadCompare"));
    EXPECT_EQ(app.has("cad-discard"), c.reportPending);
    if (c.reportPending) {
      // Discarding drops the waiting report together with its error and brings the button back to
      // a fresh comparison.
      app.tap("cad-discard");
      EXPECT_EQ(app.textAt("cad-compare"), partsText("cadCompare"));
      EXPECT_FALSE(app.has("cad-compare-error"));
    }
  }
}

// Tries both ways out, the cancel button and the page's back action, while the comparison is
// unanswered. Once it ends, even with a failure, the dialog can be closed again.
TEST(ProjectPartCadDialog, StaysOpenWhileAComparisonRuns) {
  CadScreens app;
  kit::Completer<ProjectCadReport> held = app.parts->compareResults.hold();
  app.openCad();
  app.tap("cad-compare");
  EXPECT_FALSE(app.enabled("cad-cancel"));
  EXPECT_FALSE(app.enabled("cad-compare"));
  material::pageBack(*app.tester);
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.hasDialog("part-cad"));
  held.completeError(projectFailure("parts.cad_unavailable"));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.enabled("cad-cancel"));
  app.tap("cad-cancel");
  EXPECT_FALSE(app.hasDialog("part-cad"));
  // Cancelling returns no choice, so the section sends no attach command.
  EXPECT_TRUE(app.parts->commandCalls.empty());
}

TEST(ProjectPartCadDialog, AFailedDocumentsPageOffersItsRetry) {
  CadScreens app;
  int calls = 0;
  // Copied before onList is replaced, so the wrapper can still reach the original answers. The
  // counter is captured by reference and outlives the calls, all made within this test.
  const auto normal = app.documents->onList;
  app.documents->onList = [&calls, normal](const project_documents::ProjectDocumentListQuery& query) {
    if (++calls == 1)
      return kit::Future<ProjectDocumentPage>::failed(documentFailure("project_documents.unconfirmed"));
    return normal(query);
  };
  app.openCad();
  EXPECT_EQ(app.textAt("cad-load-error"), partsText("cadFailed"));
  // The button that loads more pages doubles as the retry: same key, different text.
  EXPECT_EQ(app.textAt("cad-more"), projectsText("retry"));
  app.tap("cad-more");
  EXPECT_FALSE(app.has("cad-load-error"));
  EXPECT_EQ(app.itemsOf("dxf"), (std::vector<std::string>{versionLabel("rzut.dxf", 1)}));
}

}  // namespace
}  // namespace talvaris::project_parts
