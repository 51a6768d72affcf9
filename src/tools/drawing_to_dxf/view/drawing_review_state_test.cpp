// The review screen's state, scripted: selection of questions, features, contours and sketch details under
// the unsaved-edit guard, adoption of run results, submission with the draft reference, and the staleness
// of late replies (a newer edit, a new session, the screen's end).
#include "src/tools/drawing_to_dxf/view/drawing_review_state.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/json/document.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/testing/fake_drawing_engine.h"
#include "src/tools/drawing_to_dxf/view/drawing_import_draft.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::drawing_to_dxf {
namespace review_state_test {

using geometry::testing::edited;
using kit::Json;

Json parse(std::string_view text) {
  return kit::json::parseStrict(text, "test");
}

// A plate with a corner fillet, two holes, a polygon and a cutout, and its open questions.
constexpr const char* kFeatures = R"([
  {"id": "plate", "kind": "rectangle", "role": "outer", "parameters": {}, "options": {}},
  {"id": "corner", "kind": "fillet", "role": "outer", "parameters": {}, "options": {"corner": 2},
   "baseFeatureId": "plate"},
  {"id": "h1", "kind": "circle", "role": "hole", "parameters": {}, "options": {}, "baseFeatureId": "plate"},
  {"id": "h2", "kind": "circle", "role": "hole", "parameters": {}, "options": {}, "baseFeatureId": "plate"},
  {"id": "poly", "kind": "polygon", "role": "cutout", "parameters": {}, "options": {}},
  {"id": "cut", "kind": "cutout", "role": "cutout", "parameters": {}, "options": {}}])";

Json question(const char* id, const char* featureId, const char* parameter, const char* kind = "value") {
  return Json::object({{"id", id},
                       {"featureId", featureId},
                       {"parameter", parameter},
                       {"code", "drawing.reconstruct.unread_dimension"},
                       {"kind", kind},
                       {"choices", Json::array()},
                       {"relatedIds", Json::array()}});
}

const std::vector<Json> kQuestions{question("q-h2x", "h2", "x"), question("q-width", "plate", "width"),
                                   question("q-units", "document", "units", "choice"),
                                   question("q-h1d", "h1", "diameter"),
                                   question("q-thick", "document", "thickness")};

Json documentOf(const std::string& id, std::vector<Json> questions, std::int64_t revision = 3,
                const char* features = kFeatures) {
  Json d = edited(geometry::testing::baseDocument(), "documentId", Json(id));
  d = edited(d, "revision", Json(revision));
  d = edited(d, "parentRevision", Json(revision - 1));
  d = edited(d, "features", parse(features));
  d = edited(d, "entities", Json::array());
  d = edited(d, "dimensions", Json::array());
  d = edited(d, "constraints", Json::array());
  d = edited(d, "derivations", Json::array());
  d = edited(d, "status", Json("underconstrained"));
  d = edited(d, "questions", Json::array(std::move(questions)));
  return geometry::testing::sealed(d);
}

struct StateFixture : ::testing::Test {
  std::shared_ptr<const DrawingToDxfTool> tool = makeDrawingToDxfTool();
  std::vector<Json> runs;
  int invalidated = 0;
  std::vector<std::string> effects;
  ToolInputBinding binding{.run = [this](const Json& input) { runs.push_back(input); },
                           .invalidateInput = [this] { ++invalidated; },
                           .sessionFingerprint = std::string("session-1")};
  std::unique_ptr<DrawingReviewState> state;
  int results = 0;

  std::shared_ptr<const ToolRunResult> result(const Json& document, const char* operation = "applyAnswer",
                                              Json extra = Json::object(), const char* mode = "reconstruct") {
    kit::JsonObjectBuilder payload(extra);
    payload.set("mode", mode).set("operation", operation).set("document", document);
    return std::make_shared<const ToolRunResult>(
        ToolRunResult::fromManifest(tool->manifest(), "run-" + std::to_string(++results), payload.build()));
  }
  void start() {
    state = std::make_unique<DrawingReviewState>(
        binding,
        DrawingReviewState::Effects{
            .scrollToQuestion = [this] { effects.push_back("scroll-question"); },
            .scrollToReview = [this](const std::string& run) { effects.push_back("scroll-review " + run); },
            .openFeatureEditor = [this](const std::string& f) { effects.push_back("open " + f); },
            .unfocus = [this] { effects.push_back("unfocus"); }});
  }
  void present(std::shared_ptr<const ToolRunResult> next) {
    binding.result = std::move(next);
    state->update(binding);
  }
  // A started state on the first document, its result adopted.
  void open(const Json& document) {
    binding.result = result(document, "createDocument");
    start();
    effects.clear();
  }
};

TEST_F(StateFixture, ReviewQuestionsAndLabels) {
  open(documentOf("doc-a", kQuestions));
  std::vector<std::string> ids;
  for (const Json& q : state->reviewQuestions()) ids.emplace_back(q["id"].asString());
  EXPECT_EQ(ids, (std::vector<std::string>{"q-units", "q-width", "q-h1d", "q-h2x"}));
  const std::vector<Json> questions = state->reviewQuestions();
  EXPECT_EQ(state->questionLabel(questions[3], "en"), "Hole 2 \u00b7 Hole placement \u00b7 Horizontal (X)");
  EXPECT_EQ(state->questionLabel(questions[0], "en"), "Which units are used for the dimensions?");
  EXPECT_EQ(state->questionLabel(question("q", "h1", "relation:none"), "en"),
            "Hole 1 \u00b7 Relation proposed by the drawing");
  EXPECT_EQ(state->questionLabel(question("q", "gone", "no such key"), "en"), "constraint");
  EXPECT_EQ(state->questionLabel(question("q", "plate", "intentAngle:a"), "en"),
            "Part outline \u00b7 Angle between highlighted rays");
}

TEST_F(StateFixture, SelectingQuestionsUnderTheUnsavedGuard) {
  open(documentOf("doc-a", kQuestions));
  // A new document: stage 1, the first question current, the review scrolled to.
  EXPECT_EQ(state->stage(), 1);
  EXPECT_EQ(state->selectedQuestionId(), "q-units");
  EXPECT_EQ(state->selectedFeatureId(), "plate");
  EXPECT_EQ(state->selectedParameter(), std::nullopt);

  state->selectQuestion("q-h1d");
  EXPECT_EQ(effects, (std::vector<std::string>{"unfocus", "scroll-question"}));
  EXPECT_EQ(state->selectedFeatureId(), "h1");
  EXPECT_EQ(state->selectedParameter(), "diameter");
  // The same question again only scrolls.
  effects.clear();
  const std::int64_t edits = state->editGeneration();
  state->selectQuestion("q-h1d");
  EXPECT_EQ(effects, (std::vector<std::string>{"scroll-question"}));

  // Unsaved values of the hole's form: another question or feature only sets the notice.
  state->changed("feature:h1");
  EXPECT_EQ(invalidated, 1);
  EXPECT_EQ(state->editGeneration(), edits + 1);
  EXPECT_TRUE(state->mayEdit("feature:h1"));
  EXPECT_FALSE(state->mayEdit("metadata"));
  state->changed("metadata");  // may not edit: ignored
  EXPECT_EQ(state->unsavedOwner(), "feature:h1");
  effects.clear();
  state->selectQuestion("q-width");
  EXPECT_TRUE(state->unsavedNotice());
  EXPECT_EQ(state->selectedQuestionId(), "q-h1d");
  EXPECT_TRUE(effects.empty());
  state->selectFeature("h2");
  EXPECT_EQ(state->selectedFeatureId(), "h1");
  // Its own feature is allowed and clears the notice; the first question of the feature or the document
  // becomes current.
  state->selectFeature("h1");
  EXPECT_FALSE(state->unsavedNotice());
  EXPECT_EQ(state->selectedFeatureId(), "h1");
  EXPECT_EQ(state->selectedQuestionId(), "q-units");
  // Only the metadata editor releases its lock by itself; a new result releases every other.
  state->unchanged();
  EXPECT_EQ(state->unsavedOwner(), "feature:h1");
  present(result(documentOf("doc-a", kQuestions, 4)));
  state->selectQuestion("q-h2x");
  EXPECT_EQ(state->selectedFeatureId(), "h2");
  EXPECT_EQ(state->selectedParameter(), "x");
}

TEST_F(StateFixture, ContoursAndSketchDetailsFocusTheirParameter) {
  open(documentOf("doc-a", {question("q-units", "document", "units", "choice")}));
  // The corner fillet leads to the outline, whose editor opens.
  state->selectContour("corner");
  EXPECT_EQ(state->selectedFeatureId(), "plate");
  EXPECT_EQ(effects, (std::vector<std::string>{"open plate"}));
  EXPECT_EQ(state->selectedQuestionId(), "q-units");  // the document's question belongs to every feature
  struct Case {
    DrawingSketchSelection selection;
    std::optional<std::string> parameter;
  };
  const Case cases[] = {
      {{.featureId = "h1"}, "radius"},
      {{.featureId = "h1", .edge = std::string("diameter")}, "diameter"},
      {{.featureId = "poly", .vertexIndex = 3}, "x3"},
      {{.featureId = "cut"}, std::nullopt},
      {{.featureId = "plate"}, "width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selection.featureId);
    effects.clear();
    state->selectDetail(c.selection);
    EXPECT_EQ(state->selectedFeatureId(), c.selection.featureId);
    EXPECT_EQ(state->selectedParameter(), c.parameter);
    EXPECT_EQ(state->sketchSelection(), c.selection);
    EXPECT_EQ(effects, (std::vector<std::string>{"open " + c.selection.featureId}));
    // The second frame gives the form the focus while the feature is still selected.
    const int focus = state->editorFocusRequest();
    state->raiseEditorFocus(c.selection.featureId);
    EXPECT_EQ(state->editorFocusRequest(), focus + 1);
    state->raiseEditorFocus("other");
    EXPECT_EQ(state->editorFocusRequest(), focus + 1);
  }
  // A detail of another feature while a form holds unsaved values: nothing opens.
  state->changed("feature:cut");
  effects.clear();
  state->selectDetail({.featureId = "h1"});
  EXPECT_TRUE(effects.empty());
  EXPECT_TRUE(state->unsavedNotice());
  EXPECT_EQ(state->selectedFeatureId(), "plate");
}

// An entry of the values list selects its feature with no parameter and brings the Original layer; the
// thickness entry (feature "document") leaves no feature highlighted.
TEST_F(StateFixture, AValueEntrySelectsItsFeatureAndTheThicknessNone) {
  open(documentOf("doc-a", kQuestions));
  state->selectQuestion("q-h2x");
  ASSERT_EQ(state->selectedFeatureId(), "h2");
  ASSERT_EQ(state->selectedParameter(), "x");
  state->setLayer(DrawingReviewState::Layer::original, false);
  state->selectValue("plate");
  EXPECT_EQ(state->selectedFeatureId(), "plate");
  EXPECT_EQ(state->selectedParameter(), std::nullopt);
  EXPECT_TRUE(state->layer(DrawingReviewState::Layer::original));
  state->selectValue("document");
  EXPECT_EQ(state->selectedFeatureId(), "document");
  EXPECT_EQ(state->selectedParameter(), std::nullopt);
}

TEST_F(StateFixture, AdoptingResults) {
  const Json first = documentOf("doc-a", kQuestions);
  open(first);
  const std::string adopted = *state->adoptedRunId();
  // The same run twice changes nothing; a trace payload is not adopted.
  const std::int64_t edits = state->editGeneration();
  state->update(binding);
  EXPECT_EQ(state->editGeneration(), edits);
  present(result(first, "solve", Json::object(), "trace"));
  EXPECT_EQ(state->adoptedRunId(), adopted);

  // An edit keeps the current question while it is still open and belongs to the feature or document.
  state->selectQuestion("q-h1d");
  effects.clear();
  present(result(documentOf("doc-a", kQuestions, 4), "applyAnswer",
                 Json::object({{"draftRef", Json::object({{"draftId", "d-1"}})}})));
  EXPECT_EQ(state->selectedQuestionId(), "q-h1d");
  EXPECT_EQ(state->stage(), 1);
  EXPECT_EQ(effects, (std::vector<std::string>{"scroll-review " + *state->adoptedRunId()}));
  // Answered: the first review question becomes current.
  std::vector<Json> rest{kQuestions[0], kQuestions[1], kQuestions[2]};
  present(result(documentOf("doc-a", rest, 5)));
  EXPECT_EQ(state->selectedQuestionId(), "q-units");
  EXPECT_EQ(state->draftRef(), Json::object({{"draftId", "d-1"}}));  // kept for the same document
  // A solve keeps the current question even when it would move.
  state->selectQuestion("q-width");
  effects.clear();
  present(result(documentOf("doc-a", rest, 6), "solve"));
  EXPECT_EQ(state->selectedQuestionId(), "q-width");
  EXPECT_TRUE(effects.empty());

  // The same content keeps a running 3D preview; new content cancels it.
  const Json same = documentOf("doc-a", rest, 6);
  auto token = std::make_shared<ToolCancellationToken>();
  state->beginPreview(token);
  EXPECT_FALSE(state->canEdit());
  binding.result = result(same, "solve");
  state->update(binding);
  EXPECT_TRUE(state->previewLoading());
  EXPECT_FALSE(token->isCancelled());
  present(result(documentOf("doc-a", rest, 7), "solve"));
  EXPECT_TRUE(token->isCancelled());
  EXPECT_FALSE(state->previewLoading());
  // A late reply of the cancelled request is dropped.
  state->finishPreview(token, Json::object({{"mesh", 1}}), std::nullopt);
  EXPECT_TRUE(state->preview3d().isNull());

  // Another document: stage 1 again and its draft reference forgotten.
  state->changed("metadata");
  present(result(documentOf("doc-b", rest), "createDocument"));
  EXPECT_EQ(state->document()->documentId(), "doc-b");
  EXPECT_TRUE(state->draftRef().isNull());
  EXPECT_FALSE(state->unsavedChanges());
}

// A review's save waits for its run: the host takes the input while the run goes and gives it back when
// it ends, with a result or with issues; nothing sent answers at once.
TEST_F(StateFixture, ASaveIsAnsweredWhenItsRunIsOver) {
  open(documentOf("doc-a", kQuestions));
  const Json envelope = drawingRequest(
      "applyAnswer", Json::object({{"document", state->document()->document()}, {"questionId", "q-units"}}));
  struct Case {
    const char* name;
    std::function<void()> runEnds;
  };
  const Case cases[] = {
      {"a result",
       [&] {
         binding.enabled = false;
         state->update(binding);
         binding.enabled = true;
         present(result(documentOf("doc-a", kQuestions, 4)));
       }},
      {"issues, without a frame between",
       [&] {
         binding.issues = {ToolValidationIssue{.failureCode = "drawing.failed"}};
         state->update(binding);
       }},
      {"the input given back",
       [&] {
         binding.enabled = false;
         state->update(binding);
         binding.enabled = true;
         state->update(binding);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kit::Future<void> saved = state->submitAndSettle(envelope);
    state->update(binding);  // a rebuild while the run has not started
    EXPECT_FALSE(saved.isReady());
    c.runEnds();
    EXPECT_TRUE(saved.isReady());
  }
  binding.enabled = false;
  state->update(binding);
  EXPECT_TRUE(state->submitAndSettle(envelope).isReady());  // not sent
  binding.enabled = true;
  state->update(binding);
  const kit::Future<void> abandoned = state->submitAndSettle(envelope);
  state->dispose();
  EXPECT_TRUE(abandoned.isReady());
  EXPECT_FALSE(abandoned.hasError());
}

TEST_F(StateFixture, SubmitAddsTheDraftReferenceAndAFreshHash) {
  open(documentOf("doc-a", kQuestions));
  present(result(documentOf("doc-a", kQuestions, 4), "applyAnswer",
                 Json::object({{"draftRef", Json::object({{"draftId", "d-1"}})}})));
  const Json envelope = drawingRequest(
      "applyAnswer", Json::object({{"document", state->document()->document()}, {"questionId", "q-units"}}));
  state->submit(envelope);
  ASSERT_EQ(runs.size(), 1u);
  const Json& request = runs[0]["request"];
  EXPECT_EQ(request["payload"]["draftRef"], Json::object({{"draftId", "d-1"}}));
  EXPECT_EQ(request["inputHash"], Json(toolInputHash(request["payload"])));
  EXPECT_EQ(request["requestId"], envelope["request"]["requestId"]);
  state->submit(envelope, false);
  EXPECT_FALSE(runs[1]["request"]["payload"].contains("draftRef"));
  // While a run is going nothing is sent.
  binding.enabled = false;
  state->update(binding);
  state->submit(envelope);
  EXPECT_EQ(runs.size(), 2u);
}

TEST_F(StateFixture, LateFailuresAndSessionsAreDropped) {
  open(documentOf("doc-a", kQuestions));
  const auto failure = std::make_exception_ptr(
      ToolExecutionFailure({ToolValidationIssue{.failureCode = "drawing.reconstruct.service_unavailable"}}));
  std::int64_t session = state->sessionGeneration(), edit = state->editGeneration();
  // A failure after the user changed something else leaves the failure key alone.
  state->changed("metadata");
  state->submissionFailed(failure, session, edit, binding.sessionFingerprint);
  EXPECT_EQ(state->failureKey(), std::nullopt);
  edit = state->editGeneration();
  state->submissionFailed(failure, session, edit, std::string("session-0"));
  EXPECT_EQ(state->failureKey(), std::nullopt);
  state->submissionFailed(failure, session, edit, binding.sessionFingerprint);
  EXPECT_EQ(state->failureKey(), failureMessageKey(failure));

  // A new session forgets the document and does not take over the result it presents.
  auto token = std::make_shared<ToolCancellationToken>();
  state->beginPreview(token);
  binding.sessionFingerprint = "session-2";
  binding.result = result(documentOf("doc-c", kQuestions));
  state->update(binding);
  EXPECT_FALSE(state->document());
  EXPECT_EQ(state->stage(), 0);
  EXPECT_GT(state->sessionGeneration(), session);
  EXPECT_TRUE(token->isCancelled());
  EXPECT_FALSE(state->current(session, edit, std::string("session-1")));

  // The screen's end: late results are dropped.
  session = state->sessionGeneration();
  edit = state->editGeneration();
  EXPECT_TRUE(state->current(session, edit, binding.sessionFingerprint));
  state->dispose();
  EXPECT_FALSE(state->current(session, edit, binding.sessionFingerprint));
}

TEST_F(StateFixture, WithoutFeaturesADocumentQuestionIsCurrent) {
  const char* none = "[]";
  struct Case {
    const char* name;
    std::vector<Json> questions;
    std::optional<std::string> current;
  };
  const Case cases[] = {
      {"document-level first",
       {question("q-a", "document", "other"), question("q-units", "document", "units")},
       "q-units"},
      {"only feature questions", {question("q-x", "gone", "width")}, "q-x"},
      {"none", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(documentOf("doc-empty", c.questions, 3, none));
    EXPECT_EQ(state->selectedFeatureId(), std::nullopt);
    EXPECT_EQ(state->selectedQuestionId(), c.current);
  }
}

using FakeEngine = testing::FakeDrawingEngine;

// A platform that can pick: the bytes the test gives, decoded to a drawing or failing with a code.
struct FakeImporter final : DrawingImporter {
  std::optional<std::string> bytes = std::string("png");
  std::optional<std::string> failure;
  kit::Future<std::optional<std::string>> pick() override {
    return kit::Future<std::optional<std::string>>::ready(bytes);
  }
  kit::Future<Json> decode(std::string) override {
    if (failure) return kit::Future<Json>::failed(std::make_exception_ptr(DrawingException(*failure)));
    return kit::Future<Json>::ready(Json::object({{"source", "drawing"}}));
  }
};

Json mesh(const geometry::GeometryDocument& doc) {
  return testing::readyTestPreview(doc, 0);
}

kit::Future<void> keep(kit::Future<bool> answer, std::shared_ptr<std::optional<bool>> out) {
  *out = co_await answer;
}

struct OperationsFixture : StateFixture {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
  std::vector<bool> asked;  // the reset flag of each confirmation
  std::optional<kit::Completer<bool>> dialog;
  OperationsFixture() {
    binding.externalServices = std::make_shared<const ToolExternalServiceRegistry>(
        ToolExternalServiceRegistry::Services{{"drawing_engine", engine}});
  }
  void startWith(std::shared_ptr<DrawingImporter> importer = nullptr) {
    state = std::make_unique<DrawingReviewState>(
        binding,
        DrawingReviewState::Effects{.scrollToTop = [this] { effects.push_back("top"); },
                                    .expandSourceTile = [this] { effects.push_back("source"); },
                                    .confirmReplacement =
                                        [this](bool reset) {
                                          asked.push_back(reset);
                                          dialog.emplace();
                                          return dialog->future();
                                        },
                                    .collapseTiles = [this] { effects.push_back("collapse"); }},
        importer ? std::make_shared<DrawingImportDraft>(importer) : nullptr);
  }
  void openWith(const Json& document) {
    binding.result = result(document, "createDocument");
    startWith();
    effects.clear();
  }
  void answer(bool yes) {
    dialog->complete(yes);
    loop.runUntilIdle();
  }
  void reply(std::size_t call, Json value) {
    engine->calls[call].reply.complete(std::move(value));
    loop.runUntilIdle();
  }
  Json solved(const Json& preview) {
    return Json::object({{"document", state->document()->document()}, {"preview3d", preview}});
  }
};

TEST_F(OperationsFixture, ThePreviewSolveStartsOnlyWhenItMay) {
  // No engine: nothing sent, never loading, the text says so.
  binding.externalServices = std::make_shared<const ToolExternalServiceRegistry>();
  openWith(documentOf("doc-a", kQuestions));
  kit::spawn(state->loadPreview());
  EXPECT_FALSE(state->previewLoading());
  EXPECT_EQ(state->previewError(), "serviceUnavailable");

  binding.externalServices = std::make_shared<const ToolExternalServiceRegistry>(
      ToolExternalServiceRegistry::Services{{"drawing_engine", engine}});
  state->update(binding);
  // Dirty: nothing.
  state->changed("metadata");
  kit::spawn(state->loadPreview());
  EXPECT_TRUE(engine->calls.empty());
  present(result(documentOf("doc-a", kQuestions, 4)));
  // The request: solve with the document, preview3d and the draft reference; one at a time.
  kit::spawn(state->loadPreview());
  ASSERT_EQ(engine->calls.size(), 1u);
  EXPECT_TRUE(state->previewLoading());
  EXPECT_FALSE(state->canEdit());
  const Json& request = engine->calls[0].request;
  EXPECT_EQ(request["operation"], Json("solve"));
  EXPECT_EQ(request["payload"]["preview3d"], Json(true));
  EXPECT_EQ(request["expectedRevision"], Json(4));
  EXPECT_EQ(request["inputHash"], Json(toolInputHash(request["payload"])));
  kit::spawn(state->loadPreview());
  EXPECT_EQ(engine->calls.size(), 1u);

  // Without a document: nothing.
  binding.result = nullptr;
  startWith();
  kit::spawn(state->loadPreview());
  EXPECT_EQ(engine->calls.size(), 1u);
  EXPECT_EQ(state->previewError(), std::nullopt);
  reply(0, Json::object());  // the first request ends too
}

TEST_F(OperationsFixture, PreviewRepliesAreCheckedAgainstTheDocumentSent) {
  openWith(documentOf("doc-a", kQuestions));
  const geometry::GeometryDocument doc = *state->document();
  kit::spawn(state->loadPreview());
  reply(0, solved(mesh(doc)));
  EXPECT_EQ(state->preview3d(), mesh(doc));
  EXPECT_FALSE(state->previewLoading());
  EXPECT_TRUE(engine->calls[0].token->isCancelled());  // ended

  struct Case {
    const char* name;
    Json preview;
    std::optional<std::string> error;
  };
  const Case cases[] = {
      {"another revision", edited(mesh(doc), "revision", Json(9)), "serviceError"},
      {"another document id", edited(mesh(doc), "documentId", Json("doc-x")), "serviceError"},
      {"another geometry hash", edited(mesh(doc), "geometryHash", Json("0000")), "serviceError"},
      {"not a mesh", edited(mesh(doc), "faces", Json::array()), "serviceError"},
      {"unavailable",
       Json::object({{"status", "unavailable"},
                     {"documentId", doc.documentId()},
                     {"revision", doc.revision()},
                     {"geometryHash", doc.geometryHash()}}),
       std::nullopt},
  };
  std::size_t call = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json before = state->preview3d();
    kit::spawn(state->loadPreview());
    reply(call++, solved(c.preview));
    EXPECT_EQ(state->previewError(), c.error);
    EXPECT_EQ(state->preview3d(), c.error ? before : c.preview);
    EXPECT_FALSE(state->previewLoading());
  }
  // A reply without a readable document, or with another document hash, fails too.
  kit::spawn(state->loadPreview());
  reply(call++, Json::object({{"preview3d", mesh(doc)}}));
  EXPECT_EQ(state->previewError(), "serviceError");
  kit::spawn(state->loadPreview());
  reply(call++, Json::object({{"document", documentOf("doc-a", {}, 3)}, {"preview3d", mesh(doc)}}));
  EXPECT_EQ(state->previewError(), "serviceError");
}

TEST_F(OperationsFixture, LatePreviewRepliesAreDropped) {
  const Json first = documentOf("doc-a", kQuestions);
  openWith(first);
  const geometry::GeometryDocument doc = *state->document();
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
  };
  const Case cases[] = {
      {"a new document", [&] { present(result(documentOf("doc-a", kQuestions, 9))); }},
      {"a new session",
       [&] {
         binding.sessionFingerprint = "session-9";
         binding.result = result(first);
         state->update(binding);
       }},
      {"a new drawing",
       [&] {
         kit::spawn(state->newDrawing());
         answer(true);
       }},
      {"the screen's end", [&] { state->dispose(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    binding.sessionFingerprint = "session-1";
    engine->calls.clear();
    openWith(first);
    kit::spawn(state->loadPreview());
    ASSERT_EQ(engine->calls.size(), 1u);
    c.meanwhile();
    EXPECT_TRUE(engine->calls[0].token->isCancelled());
    reply(0, Json::object({{"document", doc.document()}, {"preview3d", mesh(doc)}}));
    EXPECT_TRUE(state->preview3d().isNull());
    EXPECT_EQ(state->previewError(), std::nullopt);
    EXPECT_FALSE(state->previewLoading());
  }
}

TEST_F(OperationsFixture, ThePreviewSolveEndsAfter45Seconds) {
  openWith(documentOf("doc-a", kQuestions));
  kit::spawn(state->loadPreview());
  loop.advance(std::chrono::seconds(44));
  EXPECT_TRUE(state->previewLoading());
  loop.advance(std::chrono::seconds(1));
  EXPECT_FALSE(state->previewLoading());
  EXPECT_EQ(state->previewError(), "serviceError");
  EXPECT_TRUE(engine->calls[0].token->isCancelled());
  EXPECT_TRUE(state->canEdit());
  // The next change clears the failure.
  state->changed("geometry");
  EXPECT_EQ(state->previewError(), std::nullopt);
}

TEST_F(OperationsFixture, TheEditLockBelongsToOneOwner) {
  openWith(documentOf("doc-a", kQuestions));
  state->changed("question:q-units");
  state->changed("metadata");
  EXPECT_EQ(state->unsavedOwner(), "question:q-units");
  state->unchanged();  // not the metadata editor's lock
  EXPECT_TRUE(state->unsavedChanges());
  present(result(documentOf("doc-a", kQuestions, 4)));
  state->changed("metadata");
  const std::int64_t edits = state->editGeneration();
  state->unchanged();
  EXPECT_FALSE(state->unsavedChanges());
  EXPECT_EQ(state->editGeneration(), edits + 1);
}

TEST_F(OperationsFixture, StagesMoveOnlyWhenAllowed) {
  startWith();
  struct Case {
    const char* name;
    int stage;
    int expected;
  };
  // Without a document only stage 0 exists.
  for (int stage : {1, 2, 3, 4, -1}) {
    state->selectStage(stage);
    EXPECT_EQ(state->stage(), 0) << stage;
  }
  openWith(documentOf("doc-a", kQuestions));
  const Case cases[] = {{"4", 4, 1}, {"-1", -1, 1}, {"3", 3, 3}, {"0", 0, 0}, {"2", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    effects.clear();
    state->selectStage(c.stage);
    EXPECT_EQ(state->stage(), c.expected);
  }
  effects.clear();
  state->selectStage(0);
  EXPECT_EQ(effects, (std::vector<std::string>{"source", "top"}));
  // Dirty or running: refused.
  state->changed("metadata");
  state->selectStage(2);
  EXPECT_EQ(state->stage(), 0);
  present(result(documentOf("doc-a", kQuestions, 4)));
  binding.enabled = false;
  state->update(binding);
  state->selectStage(3);
  EXPECT_EQ(state->stage(), 0);
}

TEST_F(OperationsFixture, ReplacementIsAskedOnlyWhenWorkWouldBeLost) {
  const auto ask = [&](bool reset) {
    auto answerOf = std::make_shared<std::optional<bool>>();
    kit::spawn(keep(state->confirmReplacement(reset), answerOf));
    return answerOf;
  };
  startWith();
  auto nothingToLose = ask(true);
  loop.runUntilIdle();
  EXPECT_EQ(*nothingToLose, true);
  EXPECT_TRUE(asked.empty());

  openWith(documentOf("doc-a", kQuestions));
  auto confirmed = ask(false);
  answer(true);
  EXPECT_EQ(**confirmed, true);
  // Confirmed while the tool runs: a replacement is refused, a reset is not.
  auto running = ask(false);
  binding.enabled = false;
  state->update(binding);
  answer(true);
  EXPECT_EQ(**running, false);
  auto reset = ask(true);
  answer(true);
  EXPECT_EQ(**reset, true);
  // Dismissed, or the review moved on meanwhile: no.
  binding.enabled = true;
  state->update(binding);
  auto dismissed = ask(false);
  answer(false);
  EXPECT_EQ(**dismissed, false);
  auto moved = ask(true);
  state->changed("geometry");
  answer(true);
  EXPECT_EQ(**moved, false);
}

TEST_F(OperationsFixture, ANewDrawingStartsAfresh) {
  openWith(documentOf("doc-a", kQuestions));
  const std::string shown = *state->adoptedRunId();
  state->selectStage(3);
  const std::int64_t session = state->sessionGeneration(), forms = state->formGeneration();
  // A cancelled dialog still leaves the request generation raised.
  kit::spawn(state->newDrawing());
  EXPECT_EQ(asked, (std::vector<bool>{true}));
  answer(false);
  EXPECT_GT(state->sessionGeneration(), session);
  EXPECT_EQ(state->stage(), 3);
  // Confirmed: empty review, fresh forms, the result shown not taken over again.
  state->setLayer(DrawingReviewState::Layer::values, false);
  kit::spawn(state->newDrawing());
  answer(true);
  EXPECT_FALSE(state->document());
  EXPECT_EQ(state->stage(), 0);
  EXPECT_EQ(state->adoptedRunId(), shown);
  EXPECT_GT(state->formGeneration(), forms);
  EXPECT_TRUE(state->layer(DrawingReviewState::Layer::values));
  EXPECT_EQ(invalidated, 1);
  EXPECT_EQ(effects, (std::vector<std::string>{"top", "collapse", "top"}));
  state->update(binding);
  EXPECT_FALSE(state->document());
  // Nothing to lose: no dialog.
  asked.clear();
  kit::spawn(state->newDrawing());
  EXPECT_TRUE(asked.empty());
}

TEST_F(OperationsFixture, PickingASource) {
  // This platform: the button's importer cannot pick; a pick ends with the honest text.
  openWith(documentOf("doc-a", kQuestions));
  EXPECT_FALSE(state->importAvailable());
  kit::spawn(state->pick());
  loop.runUntilIdle();
  EXPECT_EQ(state->failureKey(), "sourceImportUnavailable");
  EXPECT_FALSE(state->picking());
  EXPECT_TRUE(state->document());

  // A platform that can: the replacement is asked, a good file clears the review, a bad one says why.
  auto importer = std::make_shared<FakeImporter>();
  binding.result = result(documentOf("doc-a", kQuestions), "createDocument");
  startWith(importer);
  EXPECT_TRUE(state->importAvailable());
  kit::spawn(state->pick());
  EXPECT_TRUE(state->picking());
  EXPECT_FALSE(state->canEdit());
  loop.runUntilIdle();
  EXPECT_EQ(asked, (std::vector<bool>{false}));
  answer(true);
  EXPECT_FALSE(state->document());
  EXPECT_FALSE(state->picking());
  EXPECT_EQ(state->failureKey(), std::nullopt);
  importer->failure = "encrypted";
  kit::spawn(state->pick());
  loop.runUntilIdle();
  EXPECT_EQ(state->failureKey(), "sourceEncrypted");
  EXPECT_FALSE(state->picking());
  // Cancelled in the file dialog: nothing changes.
  importer->bytes.reset();
  kit::spawn(state->pick());
  loop.runUntilIdle();
  EXPECT_EQ(state->failureKey(), std::nullopt);
  EXPECT_FALSE(state->picking());
}

TEST_F(OperationsFixture, OpeningASavedDraft) {
  openWith(documentOf("doc-a", kQuestions));
  const std::int64_t built = state->editGeneration();
  const Json draft = documentOf("doc-d", {question("q-w", "plate", "width")});
  const Json ref = Json::object({{"draftId", "d-9"}, {"revision", 3}});
  // Built before the review moved on: ignored.
  state->changed("geometry");
  state->openDraft(draft, ref, built);
  EXPECT_EQ(state->document()->documentId(), "doc-a");
  // Current: the draft with its reference, stage 1, the lock released, its first question current.
  state->openDraft(draft, ref, state->editGeneration());
  EXPECT_EQ(state->document()->documentId(), "doc-d");
  EXPECT_EQ(state->draftRef(), ref);
  EXPECT_EQ(state->stage(), 1);
  EXPECT_FALSE(state->unsavedChanges());
  EXPECT_EQ(state->selectedQuestionId(), "q-w");
  EXPECT_EQ(state->adoptedRunId(), std::nullopt);
}

// A plate with a hole on it and a hole on a free outline.
constexpr const char* kPlacementFeatures = R"([
  {"id": "plate", "kind": "rectangle", "role": "outer", "parameters": {}, "options": {}},
  {"id": "h1", "kind": "hole", "role": "hole", "parameters": {}, "options": {}, "baseFeatureId": "plate"},
  {"id": "other", "kind": "rectangle", "role": "outer", "parameters": {}, "options": {}},
  {"id": "h2", "kind": "hole", "role": "hole", "parameters": {}, "options": {}, "baseFeatureId": "other"}])";

TEST_F(OperationsFixture, PlacementPicksOnTheCanvas) {
  openWith(documentOf("doc-p", {question("q-h1x", "h1", "x")}, 3, kPlacementFeatures));
  const DrawingPlacementPick hole{.featureId = "h1"};
  const DrawingPlacementPick left{.featureId = "plate", .edge = std::string("left")};
  // An edge before any hole, or of another part: a miss.
  state->startPlacementPick();
  EXPECT_TRUE(state->placementPicking());
  state->placementPicked(left);
  EXPECT_EQ(state->placementError(), "placementPickMiss");
  state->placementPicked(std::nullopt);
  EXPECT_EQ(state->placementError(), "placementPickMiss");
  state->placementPicked(hole);
  EXPECT_EQ(state->placementError(), std::nullopt);
  EXPECT_EQ(state->placementFeatureId(), "h1");
  state->placementPicked(DrawingPlacementPick{.featureId = "other", .edge = std::string("left")});
  EXPECT_EQ(state->placementError(), "placementPickMiss");
  // The hole's own part: the placement opens on the document's question for that axis.
  const int picks = state->placementPickCount();
  state->placementPicked(left);
  ASSERT_TRUE(state->placementPreview());
  EXPECT_EQ(*state->placementPreview(),
            (DrawingPlacementPreview{.featureId = "h1", .axis = "x", .edge = "left", .reference = "center"}));
  EXPECT_TRUE(state->placementShown());
  EXPECT_FALSE(state->placementPicking());
  EXPECT_EQ(state->placementPickCount(), picks + 1);
  EXPECT_EQ(state->selectedQuestionId(), "q-h1x");
  // The editor publishes a distance and a reading; the same preview again causes no rebuild.
  DrawingPlacementPreview typed = *state->placementPreview();
  typed.value = "15";
  typed.readingId = "r-15";
  int rebuilds = 0;
  state = nullptr;
  binding.result = result(documentOf("doc-p", {question("q-h1x", "h1", "x")}, 3, kPlacementFeatures));
  state = std::make_unique<DrawingReviewState>(binding,
                                               DrawingReviewState::Effects{.onChanged = [&] { ++rebuilds; }});
  state->startPlacementPick(std::string("h1"));
  state->placementPicked(left);
  typed = *state->placementPreview();
  typed.value = "15";
  typed.readingId = "r-15";
  state->placementPreviewChanged(typed);
  const int after = rebuilds;
  state->placementPreviewChanged(typed);
  EXPECT_EQ(rebuilds, after);
  // Re-picking the same edge keeps the reading; another edge keeps reference and distance only.
  state->startPlacementPick(std::string("h1"));
  state->placementPicked(left);
  EXPECT_EQ(state->placementPreview()->readingId, "r-15");
  state->startPlacementPick(std::string("h1"));
  state->placementPicked(DrawingPlacementPick{.featureId = "plate", .edge = std::string("right")});
  EXPECT_EQ(state->placementPreview()->value, "15");
  EXPECT_EQ(state->placementPreview()->readingId, std::nullopt);
  // Dirty with the other axis: only the notice, the placement kept.
  state->changed("question:q-h1x");
  state->startPlacementPick(std::string("h1"));
  state->placementPicked(DrawingPlacementPick{.featureId = "plate", .edge = std::string("bottom")});
  EXPECT_TRUE(state->unsavedNotice());
  EXPECT_EQ(state->placementPreview()->axis, "x");
  // No question on that axis: one is made for it.
  EXPECT_EQ(state->placementQuestion({.featureId = "h1", .axis = "y"})["id"], Json("placement:h1:y"));
}

TEST(DrawingReviewOperations, SourceDiagnosisKeys) {
  const struct {
    Json recognition;
    std::vector<std::string> keys;
  } cases[] = {
      {Json::object({{"outlineMode", "pdf_vector"}}), {"sourcePdfVector"}},
      {Json::object({{"outlineMode", "raster"}, {"originalPdfSourceId", "s1"}}), {"sourcePdfRaster"}},
      {Json::object({{"outlineMode", "raster"}}), {}},
      {Json::object({{"textMode", "pdf_text_ocr"}}), {"sourcePdfText", "sourceOcr"}},
      {Json::object({{"textMode", "pdf_text_partial"}}), {"sourcePdfText", "sourceOcrFailed"}},
      {Json::object({{"textMode", "unavailable"}}), {"sourceOcrFailed"}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(DrawingReviewState::sourceDiagnosisKeys(c.recognition), c.keys);
  }
}

}  // namespace review_state_test
}  // namespace talvaris::drawing_to_dxf
