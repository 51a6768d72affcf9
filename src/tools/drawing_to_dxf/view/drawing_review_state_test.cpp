// The review screen's state, scripted: selection of questions, features, contours and sketch details under
// the unsaved-edit guard, adoption of run results, submission with the draft reference, and the staleness
// of late replies (a newer edit, a new session, the screen's end).
#include "src/tools/drawing_to_dxf/view/drawing_review_state.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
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
  // Undone: selection works again.
  state->unchanged();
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

}  // namespace review_state_test
}  // namespace talvaris::drawing_to_dxf
