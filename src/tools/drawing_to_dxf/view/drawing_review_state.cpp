// The reconstruction review's state.
#include "src/tools/drawing_to_dxf/view/drawing_review_state.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/drawing_preview_mesh.h"
#include "src/tools/drawing_to_dxf/drawing_review_flow.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_import_draft.h"
#include "src/tools/drawing_to_dxf/view/drawing_model_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/tool_service_call.h"

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

// Keeps one drawing review: the document under review, the selected feature and question, the
// unsaved edit with its owner, the placement pick and the preview. Documents come in from run
// results through adopt() and from saved drafts through openDraft(); requests go out through
// submit() and loadPreview(). Waiting work notes the session and edit counters and the session
// fingerprint first, and its answer counts only while they still match. User actions check
// canEdit(), and a move away from another owner's unsaved edit raises a notice. Screen work such
// as scrolling is left to optional effects.
const Json kNoFeature;

// A value that is not a string becomes nullopt, so a null id reads as no selection and not as an
// empty id.
std::optional<std::string> optionalText(const Json& value) {
  if (!value.isString()) return std::nullopt;
  return std::string(value.asString());
}

bool startsWith(const Json& value, std::string_view prefix) {
  return value.isString() && value.asString().starts_with(prefix);
}

// The parameter a click on a sketch detail of this kind focuses.
std::optional<std::string> kindParameter(const Json& kind) {
  // Comparing whole Json values lets a null or non-string kind fall through to nullopt. A polygon
  // has no entry, because selectDetail() names its vertex.
  if (kind == Json("fillet") || kind == Json("arc") || kind == Json("circle")) return "radius";
  if (kind == Json("hole")) return "diameter";
  if (kind == Json("line") || kind == Json("slot")) return "length";
  if (kind == Json("rectangle")) return "width";
  return std::nullopt;
}

}  // namespace

// A null draft is replaced by a new one, so later code uses draft_ without a check. A result
// already in the binding is adopted here, so onChanged can be called before the constructor
// returns.
DrawingReviewState::DrawingReviewState(ToolInputBinding binding, Effects effects,
                                       std::shared_ptr<DrawingImportDraft> draft)
    : binding_(std::move(binding)),
      effects_(std::move(effects)),
      draft_(draft ? std::move(draft) : std::make_shared<DrawingImportDraft>()) {
  adopt();
}

DrawingReviewState::~DrawingReviewState() {
  dispose();
}

void DrawingReviewState::notify() const {
  if (effects_.onChanged) effects_.onChanged();
}

// Gives the shared null value when there is no document, so callers need only test isNull().
const Json& DrawingReviewState::feature(const std::string& id) const {
  return document_ ? drawingFeatureById(document_->document(), Json(id)) : kNoFeature;
}

// Takes in the host's new binding. The order matters: waiters on a finished run are released
// first, then a new session clears the state, and only then is the result looked at.
void DrawingReviewState::update(ToolInputBinding binding) {
  if (disposed_) return;
  // Compared before the next line overwrites the old fingerprint.
  const bool newSession = binding.sessionFingerprint != binding_.sessionFingerprint;
  binding_ = std::move(binding);
  ++bindingGeneration_;
  // A run ends when the binding is enabled again after being disabled, even with the same result,
  // or when the result or issues differ from those noted at submission. While it is disabled, only
  // that fact is noted.
  if (pendingRun_) {
    if (!binding_.enabled) {
      pendingRun_->sawDisabled = true;
    } else if (pendingRun_->sawDisabled || binding_.result != pendingRun_->result ||
               binding_.issues != pendingRun_->issues) {
      settlePendingRun();
    }
  }
  // reset() marks the binding's current result as already adopted, so the adopt() that follows
  // does not bring that result into the new session.
  if (newSession) reset();
  adopt();
}

void DrawingReviewState::settlePendingRun() {
  if (!pendingRun_) return;
  // The completer is copied out and pendingRun_ cleared before completing, so code resumed by
  // complete() finds no pending run and may start its own.
  const kit::Completer<void> done = pendingRun_->done;
  pendingRun_.reset();
  done.complete();
}

// Returns to the state of a new session. Unlike acceptSource(), it also clears the import draft,
// ends picking, turns all layers on and releases a waiting submission.
void DrawingReviewState::reset() {
  document_.reset();
  draftRef_ = Json();
  selectedFeatureId_.reset();
  selectedQuestionId_.reset();
  selectedParameter_.reset();
  sketchSelection_.reset();
  clearPlacement();
  unsavedChanges_ = false;
  unsavedOwner_.reset();
  unsavedNotice_ = false;
  editorFocusRequest_ = 0;
  cancelPreview();
  preview3d_ = Json();
  failureKey_.reset();
  stage_ = 0;
  draft_->clear();
  picking_ = false;
  sheetEditorOpen_ = false;
  drawingLayer_ = recognitionLayer_ = valuesLayer_ = modelLayer_ = true;
  // Raising the session and edit counters makes the tickets of work still under way stale, so late
  // answers are dropped.
  ++sessionGeneration_;
  ++editGeneration_;
  ++formGeneration_;
  adoptedRunId_ = binding_.result ? std::optional<std::string>(binding_.result->runId()) : std::nullopt;
  settlePendingRun();
  notify();
}

// Can be called again without effect, which the destructor relies on. disposed_ is set before the
// pending run is settled, so code resumed by it already sees a disposed state.
void DrawingReviewState::dispose() {
  if (disposed_) return;
  cancelPreview();
  ++sessionGeneration_;
  draft_->dispose();
  disposed_ = true;
  settlePendingRun();
}

// A file pick or a preview under way blocks editing too, so whatever sets those flags must clear
// them on every way out.
bool DrawingReviewState::canEdit() const {
  return binding_.enabled && !picking_ && !previewLoading_;
}

void DrawingReviewState::setPicking(bool picking) {
  picking_ = picking;
  notify();
}

// Keeps the ordered question list for one document hash and rebuilds it when the hash differs.
// References into the list are valid only until such a rebuild.
const DrawingReviewState::Derived& DrawingReviewState::derived() const {
  const std::string_view hash = document_ ? document_->documentHash() : std::string_view();
  // Without a document the hash is empty, and the kept value counts only if its list is empty as
  // well.
  if (derived_.documentHash == hash && (document_ || derived_.reviewQuestions.empty())) return derived_;
  // Replacing the whole value also drops the label rows and their locale, so they cannot outlive
  // their document.
  derived_ = Derived{.documentHash = std::string(hash)};
  if (!document_) return derived_;
  for (Json& question : drawingOrderedQuestions(document_->document())) {
    const Json& parameter = question["parameter"];
    if (parameter != Json("thickness") && parameter != Json("sourceDetails")) {
      // The size before the push is the position the question is about to take: with two listed,
      // the third gets 2. emplace() keeps the first position if an id occurs twice. The id is read
      // before the question is moved.
      derived_.indexById.emplace(reviewJsonText(question["id"]), derived_.reviewQuestions.size());
      derived_.reviewQuestions.push_back(std::move(question));
    }
  }
  return derived_;
}

const std::vector<Json>& DrawingReviewState::reviewQuestions() const {
  return derived().reviewQuestions;
}

// Returns the same shared list until the document or the locale changes. A change makes a new list
// and leaves the old one intact for a panel that still holds it.
const DrawingReviewQuestions& DrawingReviewState::reviewQuestionRows(const std::string& locale) const {
  const Derived& d = derived();
  if (!d.rows || d.locale != locale) {
    std::vector<DrawingReviewQuestion> rows;
    for (const Json& q : d.reviewQuestions)
      rows.push_back({reviewJsonText(q["id"]), computeQuestionLabel(q, locale)});
    derived_.locale = locale;
    derived_.rows = std::make_shared<const std::vector<DrawingReviewQuestion>>(std::move(rows));
  }
  return derived_.rows;
}

// While an edit is unsaved, only the editor that owns it may go on; without one, any owner may
// start.
bool DrawingReviewState::mayEdit(const std::string& owner) const {
  return canEdit() && (!unsavedChanges_ || unsavedOwner_ == owner);
}

// Brings feature, question and parameter into agreement, in that order, after the document or the
// selection has changed. It does not notify; the callers do.
void DrawingReviewState::focusCurrentQuestion(bool afterSave) {
  if (!document_) return;
  const Json& features = document_->document()["features"];
  // No selected feature, or one the document no longer has, falls back to the first feature, or to
  // none in a document without features.
  if (!selectedFeatureId_ || feature(*selectedFeatureId_).isNull()) {
    selectedFeatureId_ = features.empty() ? std::nullopt : optionalText(features[0]["id"]);
  }
  const std::vector<Json>& questions = reviewQuestions();
  const Json selectedFeature = selectedFeatureId_ ? Json(*selectedFeatureId_) : Json();
  // Questions about the whole document fit whichever feature is selected.
  const auto candidate = [&](const Json& q) {
    return q["featureId"] == Json("document") ||
           (!selectedFeature.isNull() && q["featureId"] == selectedFeature);
  };
  const Json* currentQuestion = nullptr;
  // The selected question is kept as long as it still exists and fits the feature.
  if (selectedQuestionId_) {
    for (const Json& q : questions) {
      if (candidate(q) && q["id"] == Json(*selectedQuestionId_)) currentQuestion = &q;
    }
  }
  if (currentQuestion == nullptr && !questions.empty()) {
    // After a save the review moves to the first open question, even on another feature. If
    // feature B is selected and the list holds a question on A and then one on B, a save leads to
    // A's and a plain selection to B's.
    if (afterSave) {
      currentQuestion = &questions.front();
    } else {
      for (const Json& q : questions) {
        if (candidate(q)) {
          currentQuestion = &q;
          break;
        }
      }
    }
  }
  // Without any feature no feature question can be a candidate, so the first question is taken and
  // the next step lets it choose the feature.
  if (currentQuestion == nullptr && !selectedFeatureId_ && !questions.empty())
    currentQuestion = &questions.front();
  // The feature follows the question; a document question leaves the feature as it is.
  if (currentQuestion != nullptr && (*currentQuestion)["featureId"] != Json("document"))
    selectedFeatureId_ = optionalText((*currentQuestion)["featureId"]);
  selectedQuestionId_ = currentQuestion != nullptr ? optionalText((*currentQuestion)["id"]) : std::nullopt;
  // Only a question about the selected feature names a parameter; a document question or no
  // question clears it.
  selectedParameter_ = currentQuestion != nullptr && selectedFeatureId_ &&
                               (*currentQuestion)["featureId"] == Json(*selectedFeatureId_)
                           ? optionalText((*currentQuestion)["parameter"])
                           : std::nullopt;
}

// Moves to another listed question. Any unsaved edit stops the move and raises the notice, whoever
// owns the edit.
void DrawingReviewState::selectQuestion(const std::string& questionId) {
  if (!canEdit()) return;
  if (questionId != selectedQuestionId_) {
    if (unsavedChanges_) {
      unsavedNotice_ = true;
      notify();
      return;
    }
    const std::vector<Json>& questions = reviewQuestions();
    const Json* question = nullptr;
    for (const Json& q : questions) {
      if (q["id"] == Json(questionId)) question = &q;
    }
    if (question == nullptr) return;  // the panel offers only listed ids
    if (effects_.unfocus) effects_.unfocus();
    editorFocusRequest_ = 0;
    clearPlacement();
    selectedQuestionId_ = questionId;
    // The feature must be set before focusCurrentQuestion(), which would otherwise find that the
    // question does not fit the old feature and choose a different one.
    if ((*question)["featureId"] != Json("document"))
      selectedFeatureId_ = optionalText((*question)["featureId"]);
    focusCurrentQuestion();
    notify();
  }
  // Outside the branch, so choosing the question already shown still scrolls to it.
  if (effects_.scrollToQuestion) effects_.scrollToQuestion();
}

// Selecting the feature that owns the unsaved edit is allowed; any other is refused with the
// notice. An unknown id is ignored without one.
void DrawingReviewState::selectFeature(const std::string& featureId) {
  if (!canEdit() || feature(featureId).isNull()) return;
  if (unsavedChanges_ && unsavedOwner_ != "feature:" + featureId) {
    unsavedNotice_ = true;
    notify();
    return;
  }
  unsavedNotice_ = false;
  sketchSelection_.reset();
  clearPlacement();
  selectedFeatureId_ = featureId;
  // With the question cleared, focusCurrentQuestion() takes the first one that fits this feature
  // or the whole document.
  selectedQuestionId_.reset();
  focusCurrentQuestion();
  drawingLayer_ = true;
  notify();
}

// Follows baseFeatureId from an outer contour to the feature it builds on, and opens the editor
// there. For a chain C to B to A, with C and B outer and A without a base, a click on C selects A.
void DrawingReviewState::selectContour(const std::string& featureId) {
  if (!document_ || feature(featureId).isNull()) return;
  const Json* current = &feature(featureId);
  // The walk takes at most as many steps as there are features, so bases that point at each other
  // in a circle cannot keep it running.
  const std::size_t steps = document_->document()["features"].size();
  for (std::size_t i = 0; i < steps; ++i) {
    const Json& base = (*current)["baseFeatureId"];
    if (!base.isString() || (*current)["role"] != Json("outer")) break;
    const Json& next = drawingFeatureById(document_->document(), base);
    if (next.isNull()) break;
    current = &next;
  }
  const std::string reached(*optionalText((*current)["id"]));
  selectFeature(reached);
  // selectFeature() can refuse without saying so, so the selected id is compared before the editor
  // is opened.
  if (selectedFeatureId_ == reached && effects_.openFeatureEditor) effects_.openFeatureEditor(reached);
}

// Selects the feature first and sets the detail afterwards, because selectFeature() clears the
// sketch selection and sets the parameter from a question.
void DrawingReviewState::selectDetail(const DrawingSketchSelection& selection) {
  selectFeature(selection.featureId);
  // The id alone is not enough: the feature may have been selected before and this call refused,
  // which the notice shows.
  if (selectedFeatureId_ != selection.featureId || unsavedNotice_) return;
  const Json& selected = feature(selection.featureId);
  // A polygon's vertex wins over the edge, and the edge over the default for the kind. Vertex 2 of
  // a polygon gives "x2"; a vertex index on another kind is ignored.
  std::optional<std::string> parameter = selection.edge;
  if (selection.vertexIndex && selected["kind"] == Json("polygon"))
    parameter = "x" + std::to_string(*selection.vertexIndex);
  if (!parameter) parameter = kindParameter(selected["kind"]);
  sketchSelection_ = selection;
  selectedParameter_ = parameter;
  notify();
  if (effects_.openFeatureEditor) effects_.openFeatureEditor(selection.featureId);
}

void DrawingReviewState::raiseEditorFocus(const std::string& featureId) {
  if (disposed_ || selectedFeatureId_ != featureId) return;
  // A counter and not a flag, so a second request for the same feature is a change too.
  ++editorFocusRequest_;
  notify();
}

// Does not notify, so callers can make further changes first and report them all at once.
void DrawingReviewState::clearPlacement() {
  placementPicking_ = false;
  placementShown_ = false;
  placementFeatureId_.reset();
  placementPreview_.reset();
  placementMessage_.reset();
}

// Dropping the token also shuts out the late answer, since finishPreview() accepts only the token
// held here. The preview already shown is kept; callers clear it when the document changes.
void DrawingReviewState::cancelPreview() {
  if (previewToken_) previewToken_->cancel();
  previewToken_.reset();
  previewLoading_ = false;
  previewError_.reset();
}

void DrawingReviewState::beginPreview(std::shared_ptr<ToolCancellationToken> token) {
  // Must come before the two assignments, as it clears the token and the loading flag. It also
  // leaves at most one preview under way.
  cancelPreview();
  previewToken_ = std::move(token);
  previewLoading_ = true;
  notify();
}

void DrawingReviewState::finishPreview(const std::shared_ptr<ToolCancellationToken>& token,
                                       std::optional<Json> preview, std::optional<std::string> errorKey) {
  // A null token is refused by name, as it would otherwise equal an empty previewToken_ and pass
  // as current.
  if (disposed_ || token == nullptr || token != previewToken_) return;
  previewToken_.reset();
  previewLoading_ = false;
  // An error leaves the earlier preview in place. With neither an error nor a preview the call
  // just ends the loading state.
  if (errorKey)
    previewError_ = std::move(errorKey);
  else if (preview)
    preview3d_ = std::move(*preview);
  notify();
}

// Records an edit by one owner. canEdit() has already ruled out a running preview, so
// cancelPreview() here clears an earlier preview error.
void DrawingReviewState::changed(const std::string& owner) {
  if (!mayEdit(owner)) return;
  cancelPreview();
  unsavedChanges_ = true;
  unsavedOwner_ = owner;
  ++editGeneration_;
  if (binding_.invalidateInput) binding_.invalidateInput();
  notify();
}

// Only the "metadata" owner can take its edit back this way; an edit owned by a feature stays
// marked as unsaved.
void DrawingReviewState::unchanged() {
  if (disposed_ || unsavedOwner_ != "metadata" || !canEdit()) return;
  unsavedChanges_ = false;
  unsavedOwner_.reset();
  unsavedNotice_ = false;
  ++editGeneration_;
  notify();
}

// Takes over the document of a new reconstruct result. It runs on every binding update, so a run
// id already adopted returns early and does not wipe edits made since.
void DrawingReviewState::adopt() {
  if (disposed_) return;
  const std::shared_ptr<const ToolRunResult> result = binding_.result;
  if (!result || result->runId() == adoptedRunId_) return;
  const Json& payload = result->payload();
  if (payload["mode"] != Json("reconstruct")) return;
  std::optional<geometry::GeometryDocument> next;
  // Parsed into a local first, so a failure leaves the present document and selection untouched.
  try {
    next = geometry::GeometryDocument::fromJson(payload["document"]);
  } catch (const kit::Error&) {
    return;  // the run controller validated it; a document it let through unread is not taken over
  }
  // The id tells whether this is the same drawing, the hash whether anything in it changed. Both
  // must be compared before `next` is moved from.
  const bool sameDocument = document_ && document_->documentId() == next->documentId();
  const bool sameContent = document_ && document_->documentHash() == next->documentHash();
  // The preview belongs to the exact content, so it survives a result that leaves the document
  // unchanged.
  if (!sameContent) {
    cancelPreview();
    preview3d_ = Json();
  }
  document_ = std::move(next);
  if (payload["preview3d"].isObject()) preview3d_ = payload["preview3d"];
  // A different document starts at stage 1; a new version of the same one leaves the user at the
  // current stage.
  if (!sameDocument) stage_ = 1;
  // A new reference wins. Without one, the same document keeps its reference and a different
  // document drops the old one.
  if (const Json* ref = payload.find("draftRef"); ref != nullptr && !ref->isNull())
    draftRef_ = *ref;
  else if (!sameDocument)
    draftRef_ = Json();
  adoptedRunId_ = result->runId();
  sketchSelection_.reset();
  clearPlacement();
  unsavedNotice_ = false;
  editorFocusRequest_ = 0;
  unsavedChanges_ = false;
  unsavedOwner_.reset();
  ++editGeneration_;
  // A solve is not an edit, so it neither moves the selection to another question nor scrolls.
  const bool edit = payload["operation"] != Json("solve");
  if (stage_ == 1 && edit) focusCurrentQuestion(true);
  // Covers results that skipped the focus step, where the selected feature may no longer exist.
  if (selectedFeatureId_ && feature(*selectedFeatureId_).isNull()) selectedFeatureId_.reset();
  notify();
  if (stage_ == 1 && edit && effects_.scrollToReview) effects_.scrollToReview(result->runId());
}

// True while the session, the edits and the fingerprint are as noted and the binding is enabled.
// Any edit in between therefore makes an answer stale.
bool DrawingReviewState::current(std::int64_t sessionGeneration, std::int64_t editGeneration,
                                 const std::optional<std::string>& fingerprint) const {
  return !disposed_ && sessionGeneration == sessionGeneration_ && editGeneration == editGeneration_ &&
         fingerprint == binding_.sessionFingerprint && binding_.enabled;
}

// Sends an edit request, with the draft reference added if there is one. False means that it was
// refused or that the run threw.
bool DrawingReviewState::submit(const Json& envelope, bool includeDraftReference) {
  if (!canEdit() || !binding_.run) return false;
  const Json& request = envelope["request"];
  kit::JsonObjectBuilder payload(request["payload"].isObject() ? request["payload"] : Json::object());
  if (includeDraftReference && !draftRef_.isNull()) payload.set("draftRef", draftRef_);
  const Json payloadCopy = payload.build();
  // The input hash must cover the payload as sent, so it is computed after the draft reference has
  // been added.
  const Json requestCopy = kit::JsonObjectBuilder(request)
                               .set("payload", payloadCopy)
                               .set("inputHash", toolInputHash(payloadCopy))
                               .build();
  // Noted before the call: if run() changes the state and then throws, submissionFailed() sees the
  // difference and drops the message.
  const std::int64_t session = sessionGeneration_, edit = editGeneration_;
  const std::optional<std::string> fingerprint = binding_.sessionFingerprint;
  try {
    binding_.run(kit::JsonObjectBuilder(envelope).set("request", requestCopy).build());
  } catch (...) {
    submissionFailed(std::current_exception(), session, edit, fingerprint);
    return false;
  }
  return true;
}

// The future completes when the run ends or the submission is refused, and it carries no result.
// An earlier waiter is released first, as only one pending run is kept.
kit::Future<void> DrawingReviewState::submitAndSettle(const Json& envelope) {
  settlePendingRun();
  // Must be in place before submit(), so an update that arrives during the call can settle it. The
  // present result and issues are what update() compares with.
  pendingRun_.emplace(PendingRun{.result = binding_.result, .issues = binding_.issues});
  // Taken now because a refused submission clears pendingRun_ before the return.
  const kit::Future<void> done = pendingRun_->done.future();
  if (!submit(envelope)) settlePendingRun();
  return done;
}

void DrawingReviewState::submissionFailed(std::exception_ptr error, std::int64_t sessionGeneration,
                                          std::int64_t editGeneration,
                                          const std::optional<std::string>& fingerprint) {
  if (!current(sessionGeneration, editGeneration, fingerprint)) return;
  failureKey_ = failureMessageKey(std::move(error));
  notify();
}

// Looks in the listed questions first, then through the whole document, where the left-out
// thickness and sourceDetails questions are found. In that second search the last match wins.
const Json* DrawingReviewState::documentQuestion(const std::string& id) const {
  const Derived& d = derived();
  if (const auto found = d.indexById.find(id); found != d.indexById.end())
    return &d.reviewQuestions[found->second];
  if (!document_) return nullptr;
  const Json* last = nullptr;
  for (const Json& q : document_->questions().elements()) {
    if (q["id"] == Json(id)) last = &q;
  }
  return last;
}

// reviewQuestionRows() must run first, as it brings derived_ up to date for the direct reads that
// follow.
std::string DrawingReviewState::questionLabel(const Json& question, const std::string& locale) const {
  // A listed question's label is the one kept for its row.
  const DrawingReviewQuestions& rows = reviewQuestionRows(locale);
  const auto found = derived_.indexById.find(reviewJsonText(question["id"]));
  // A question can share an id and still differ in content, so the kept label is used only if the
  // two are equal.
  if (found != derived_.indexById.end() && derived_.reviewQuestions[found->second] == question)
    return (*rows)[found->second].label;
  return computeQuestionLabel(question, locale);
}

// Joins the owning feature's label and a text for the parameter, as in "Hole 1 · Diameter".
// Without an owner only the second part is left. The branches are tried in order, so the special
// cases must stay ahead of the general text lookup.
std::string DrawingReviewState::computeQuestionLabel(const Json& question, const std::string& locale) const {
  if (!document_) return {};
  const Json& doc = document_->document();
  const auto t = [&](std::string_view key) { return reconstructionText(key, locale); };
  std::string prefix;
  const Json& owner = drawingFeatureById(doc, question["featureId"]);
  if (!owner.isNull()) prefix = drawingFeatureLabel(doc, owner, locale) + " \u00b7 ";
  const Json& parameter = question["parameter"];
  std::string body;
  if (parameter == Json("interpretation")) {
    body = t("sketchConfirmShape");
  } else if (parameter == Json("sourceDetails")) {
    body = t("sketchCheckCompleteness");
  } else if (parameter == Json("units")) {
    body = t("sketchChooseUnits");
  } else if (startsWith(parameter, "annotationTarget:") || startsWith(parameter, "intentAnnotation:")) {
    body = t("assignReading");
  } else if (startsWith(parameter, "intentTangent:")) {
    body = t("tangentConnection");
  } else if (parameter == Json("sourceTopology")) {
    body = t("joinedSketch");
  } else if (startsWith(parameter, "intentAngle:")) {
    body = t("angleBetween");
  } else if (drawingPlacementQuestion(doc, question)) {
    // Comes before the lookup by parameter name, so a placement question gets this title even if
    // the text table has an entry for its parameter.
    body = t("placementTitle");
    const std::string axis = drawingPlacementAxis(doc, question);
    if (!axis.empty()) body += " \u00b7 " + t(axis == "x" ? "placementAlongX" : "placementAlongY");
  } else if (startsWith(parameter, "relation:")) {
    // A parameter with its own entry in the text table uses it; anything else, a non-string
    // included, reads as a general constraint.
    body = t("sourceRelation");
  } else if (parameter.isString() && reconstructionHasText(parameter.asString())) {
    body = t(parameter.asString());
  } else {
    body = t("constraint");
  }
  return prefix + body;
}

// Stages run from 0 to 3, and those above 0 need a document. An unsaved edit blocks the change
// without raising the notice.
void DrawingReviewState::selectStage(int stage) {
  if (!canEdit() || unsavedChanges_ || stage < 0 || stage > 3 || (stage > 0 && !document_)) return;
  stage_ = stage;
  notify();
  if (stage == 0 && document_ && effects_.expandSourceTile) effects_.expandSourceTile();
  if (effects_.scrollToTop) effects_.scrollToTop();
}

// Asks the drawing engine to solve the present document with a 3D preview. A missing engine is
// reported as a preview error and starts no loading.
kit::Future<void> DrawingReviewState::loadPreview() {
  if (!canEdit() || unsavedChanges_ || !document_ || previewLoading_) co_return;
  const std::shared_ptr<ToolExternalServicePort> engine =
      binding_.externalServices ? binding_.externalServices->find(kDrawingEngineKey) : nullptr;
  if (engine == nullptr) {
    previewError_ = "serviceUnavailable";
    notify();
    co_return;
  }
  // A copy of what is sent, so the answer can be compared with it after document_ may have
  // changed.
  const geometry::GeometryDocument sent = *document_;
  // beginPreview() does not raise the counters, so the ticket is still current once loading has
  // begun.
  const Ticket noted = ticket();
  auto token = std::make_shared<ToolCancellationToken>();
  beginPreview(token);
  kit::JsonObjectBuilder payload;
  payload.set("document", sent.document()).set("preview3d", true);
  if (!draftRef_.isNull()) payload.set("draftRef", draftRef_);
  Json request = drawingRequest("solve", payload.build())["request"];
  co_await solve(weak_.get(), noted, std::move(request), sent, std::move(token));
}

// Waits for the engine and works through a weak reference, because the state may be gone when the
// answer comes. Failures are kept until it is known whether anyone still wants the answer.
kit::Future<void> DrawingReviewState::solve(kit::WeakRef<DrawingReviewState> self, Ticket noted, Json request,
                                            geometry::GeometryDocument sent,
                                            std::shared_ptr<ToolCancellationToken> token) {
  Json reply;
  std::exception_ptr failure;
  bool timedOut = false;
  try {
    DrawingReviewState* state = self.get();
    reply = co_await invokeToolService(state->binding_.externalServices->find(kDrawingEngineKey), request,
                                       token, kDrawingEngineCallLimit, state->binding_.externalServices);
  } catch (const kit::TimeoutError&) {
    timedOut = true;  // the call cancelled the token itself
    failure = std::current_exception();
  } catch (...) {
    failure = std::current_exception();
  }
  DrawingReviewState* state = self.get();
  if (state == nullptr) co_return;
  std::optional<Json> preview;
  std::optional<std::string> errorKey;
  // A timeout cancels the token too, yet the user must see it, so it counts as wanted. Any other
  // cancelled call, a changed ticket or a different document makes the answer unwanted.
  const bool wanted = (timedOut || !token->isCancelled()) && state->current(noted) && state->document_ &&
                      state->document_->documentHash() == sent.documentHash();
  if (wanted && !failure) {
    try {
      const geometry::GeometryDocument echoed = geometry::GeometryDocument::fromJson(reply["document"]);
      const Json& mesh = reply["preview3d"];
      // The answer must echo the document that was sent, and its mesh must belong to that document
      // and be readable. A mesh marked "unavailable" is accepted without parsing.
      if (echoed.documentHash() != sent.documentHash() || !mesh.isObject() ||
          !drawingPreviewBelongs(mesh, sent) ||
          (mesh["status"] != Json("unavailable") && !DrawingPreviewMesh::parse(mesh)))
        throw ToolExecutionFailure(
            {ToolValidationIssue{.failureCode = "drawing.reconstruct.invalid_preview"}});
      // Reached only after all checks, so a rejected answer does not replace the draft reference
      // either.
      preview = mesh;
      if (reply["draftRef"].isObject()) state->draftRef_ = reply["draftRef"];
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (wanted && failure) errorKey = failureMessageKey(failure);
  // finishPreview() compares which token it is and not whether it was cancelled, so it still
  // recognises this one.
  token->cancel();
  if (wanted) {
    state->finishPreview(token, std::move(preview), std::move(errorKey));
  } else if (state->previewToken_ == token) {
    state->finishPreview(token, std::nullopt, std::nullopt);
  }
}

// Asks before work is replaced; with no document and no unsaved edit there is nothing to ask.
// Without a confirm effect the answer is no.
kit::Future<bool> DrawingReviewState::confirmReplacement(bool reset) {
  if (!document_ && !unsavedChanges_) co_return true;
  const Ticket noted = ticket();
  const kit::WeakRef<DrawingReviewState> self = weak_.get();
  const std::function<kit::Future<bool>(bool)> ask = effects_.confirmReplacement;
  const bool yes = ask ? co_await ask(reset) : false;
  DrawingReviewState* state = self.get();
  // The yes applies to the state the user was asked about, so any edit or session change during
  // the question turns it into a no.
  if (!yes || state == nullptr || state->disposed_ || noted.session != state->sessionGeneration_ ||
      noted.edit != state->editGeneration_ || noted.fingerprint != state->binding_.sessionFingerprint)
    co_return false;
  // Starting a new drawing is allowed while the binding is disabled; replacing the source is not.
  co_return reset || state->binding_.enabled;
}

kit::Future<void> DrawingReviewState::newDrawing() {
  if (picking_) co_return;
  // Outdates the answers still under way. It comes before confirmReplacement(), which takes its
  // own ticket and would otherwise see a changed session.
  ++sessionGeneration_;
  const kit::WeakRef<DrawingReviewState> self = weak_.get();
  const bool yes = co_await confirmReplacement(true);
  DrawingReviewState* state = self.get();
  if (!yes || state == nullptr || state->disposed_) co_return;
  const ToolInputBinding& binding = state->binding_;
  // Noted now because acceptSource() clears adoptedRunId_. Putting it back afterwards keeps the
  // next update() from adopting the discarded drawing's result again.
  const std::optional<std::string> shown =
      binding.result ? std::optional<std::string>(binding.result->runId()) : std::nullopt;
  state->draft_->clear();
  state->acceptSource();
  state->adoptedRunId_ = shown;
  state->selectedParameter_.reset();
  state->drawingLayer_ = state->recognitionLayer_ = state->valuesLayer_ = state->modelLayer_ = true;
  if (state->effects_.collapseTiles) state->effects_.collapseTiles();
  state->notify();
  if (binding.invalidateInput) binding.invalidateInput();
  if (state->effects_.scrollToTop) state->effects_.scrollToTop();
}

// Clears what belonged to the old document but leaves draft_ alone, as pick() has just loaded the
// new source into it. It does not notify.
void DrawingReviewState::acceptSource() {
  sketchSelection_.reset();
  clearPlacement();
  unsavedNotice_ = false;
  editorFocusRequest_ = 0;
  document_.reset();
  stage_ = 0;
  cancelPreview();
  preview3d_ = Json();
  draftRef_ = Json();
  adoptedRunId_.reset();
  selectedFeatureId_.reset();
  selectedQuestionId_.reset();
  sheetEditorOpen_ = false;
  unsavedChanges_ = false;
  unsavedOwner_.reset();
  failureKey_.reset();
  ++formGeneration_;
  ++editGeneration_;
}

bool DrawingReviewState::importAvailable() const {
  return draft_->importer() != nullptr && draft_->importer()->available();
}

// Picks, confirms and loads a source. picking_ makes canEdit() false meanwhile, so the steps check
// their ticket with current() instead.
kit::Future<void> DrawingReviewState::pick() {
  if (!canEdit()) co_return;
  ++sessionGeneration_;
  const Ticket noted = ticket();
  picking_ = true;
  failureKey_.reset();
  notify();
  const kit::WeakRef<DrawingReviewState> self = weak_.get();
  // Held here as well, so the draft lives through its own load even if the state is destroyed.
  const std::shared_ptr<DrawingImportDraft> draft = draft_;
  std::exception_ptr failure;
  try {
    const std::optional<std::string> bytes = co_await draft->importer()->pick();
    DrawingReviewState* state = self.get();
    if (state != nullptr && state->current(noted) && bytes) {
      const bool yes = co_await state->confirmReplacement();
      // Fetched again after each wait, since the state may have gone in the meantime.
      state = self.get();
      if (yes && state != nullptr && state->current(noted)) {
        const bool loaded = co_await draft->load(*bytes);
        state = self.get();
        if (loaded && state != nullptr && state->current(noted)) {
          // A source that loads with an error leaves the present document in place and only sets
          // the failure message.
          if (!draft->error()) {
            state->acceptSource();
            state->notify();
            if (state->binding_.invalidateInput) state->binding_.invalidateInput();
          } else {
            state->failureKey_ =
                failureMessageKey(std::make_exception_ptr(DrawingException(*draft->error())));
          }
        }
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  DrawingReviewState* state = self.get();
  if (state == nullptr || state->disposed_) co_return;
  if (failure && state->current(noted)) state->failureKey_ = failureMessageKey(failure);
  // Cleared only for the session this pick began; a later session manages the flag itself. An edit
  // change does not matter here, or the screen would stay in picking.
  if (state->sessionGeneration_ == noted.session) state->picking_ = false;
  state->notify();
}

void DrawingReviewState::openDraft(const Json& document, const Json& draftRef,
                                   std::int64_t documentGeneration) {
  // The caller passes the edit counter it saw when it began, so a draft chosen before a later
  // change is ignored.
  if (disposed_ || documentGeneration != editGeneration_ || !canEdit()) return;
  std::optional<geometry::GeometryDocument> opened;
  try {
    opened = geometry::GeometryDocument::fromJson(document);
  } catch (const kit::Error&) {
    return;  // the picker's normaliser already refused it
  }
  clearPlacement();
  sketchSelection_.reset();
  document_ = std::move(opened);
  stage_ = 1;
  cancelPreview();
  preview3d_ = Json();
  draftRef_ = draftRef;
  adoptedRunId_.reset();
  unsavedChanges_ = false;
  unsavedOwner_.reset();
  ++editGeneration_;
  ++formGeneration_;
  ++sessionGeneration_;
  draft_->clear();
  failureKey_.reset();
  selectedFeatureId_.reset();
  selectedQuestionId_.reset();
  sheetEditorOpen_ = false;
  // The selection has been cleared, so this starts at the first feature and the first question
  // that fits it.
  focusCurrentQuestion();
  notify();
}

// Begins a placement pick, for a given hole or for one still to be clicked. An unsaved edit allows
// it only for the hole whose placement is being set.
void DrawingReviewState::startPlacementPick(std::optional<std::string> featureId) {
  if (!canEdit()) return;
  if (unsavedChanges_ && (!featureId || !placementPreview_ || placementPreview_->featureId != *featureId)) {
    unsavedNotice_ = true;
    notify();
    return;
  }
  if (effects_.unfocus) effects_.unfocus();
  unsavedNotice_ = false;
  placementPicking_ = true;
  placementFeatureId_ = std::move(featureId);
  placementMessage_.reset();
  // Turns on both layers, so they are visible while the user picks.
  drawingLayer_ = modelLayer_ = true;
  notify();
}

// Leaves placementPreview_ alone, so cancelling returns to the placement set before.
void DrawingReviewState::cancelPlacementPick() {
  placementPicking_ = false;
  placementMessage_.reset();
  notify();
}

// Handles two kinds of click: one without an edge chooses the hole, one with an edge measures the
// chosen hole from it. A miss leaves picking on, so the user can try again.
void DrawingReviewState::placementPicked(const std::optional<DrawingPlacementPick>& pick) {
  if (!canEdit() || !placementPicking_ || !document_) return;
  if (!pick) {
    placementMessage_ = "placementPickMiss";
    notify();
    return;
  }
  if (!pick->edge) {
    if (unsavedChanges_ && (!placementPreview_ || placementPreview_->featureId != pick->featureId)) {
      unsavedNotice_ = true;
    } else {
      placementFeatureId_ = pick->featureId;
      selectedFeatureId_ = pick->featureId;
      placementMessage_.reset();
    }
    notify();
    return;
  }
  const Json& hole = placementFeatureId_ ? feature(*placementFeatureId_) : kNoFeature;
  // The edge must belong to the feature the hole sits on; without a chosen hole each edge is a
  // miss.
  if (hole.isNull() || hole["baseFeatureId"] != Json(pick->featureId)) {
    placementMessage_ = "placementPickMiss";
    notify();
    return;
  }
  // A left or right edge gives a distance along x, any other edge one along y.
  const std::string axis = *pick->edge == "left" || *pick->edge == "right" ? "x" : "y";
  // An unsaved value may move to another edge on the same axis but not to the other axis.
  if (unsavedChanges_ && (!placementPreview_ || placementPreview_->axis != axis)) {
    unsavedNotice_ = true;
    notify();
    return;
  }
  const std::optional<DrawingPlacementPreview>& before = placementPreview_;
  // The reading is tied to one hole, axis and edge, so it is dropped if any of them changes. The
  // reference and the value carry over.
  const bool sameSpan = before && before->featureId == *placementFeatureId_ && before->axis == axis &&
                        before->edge == *pick->edge;
  // `before` refers to placementPreview_ itself, so the new value must be complete before it is
  // assigned.
  DrawingPlacementPreview next{.featureId = *placementFeatureId_,
                               .axis = axis,
                               .edge = *pick->edge,
                               .reference = before ? before->reference : "center",
                               .value = before ? before->value : "",
                               .readingId = sameSpan ? before->readingId : std::nullopt};
  placementPreview_ = next;
  placementPicking_ = false;
  placementShown_ = true;
  // Rises for each accepted edge, even the same one again, so a repeated pick can be told apart.
  ++placementPickCount_;
  placementMessage_.reset();
  selectedFeatureId_ = next.featureId;
  sketchSelection_.reset();
  selectedQuestionId_ = optionalText(placementQuestion(next)["id"]);
  notify();
}

void DrawingReviewState::placementPreviewChanged(const DrawingPlacementPreview& preview) {
  // An equal preview is not reported, so an editor that sends the same value again causes no
  // change.
  if (disposed_ || placementPreview_ == preview) return;
  placementPreview_ = preview;
  notify();
}

// Prefers the document's own question for this hole and axis. If there is none it builds one of
// the same shape, whose id for hole h1 along x would be "placement:h1:x".
Json DrawingReviewState::placementQuestion(const DrawingPlacementPreview& preview) const {
  if (document_) {
    const Json& doc = document_->document();
    for (const Json& q : document_->questions().elements()) {
      if (q["featureId"] == Json(preview.featureId) && drawingPlacementQuestion(doc, q) &&
          drawingPlacementAxis(doc, q) == preview.axis)
        return q;
    }
  }
  return Json::object({{"id", "placement:" + preview.featureId + ":" + preview.axis},
                       {"featureId", preview.featureId},
                       {"parameter", preview.axis},
                       {"kind", "value"},
                       {"choices", Json::array()},
                       {"relatedIds", Json::array()}});
}

// Several keys can apply at once: a raster outline with a PDF source id and text mode
// "pdf_text_ocr" gives sourcePdfRaster, sourcePdfText and sourceOcr, in that order.
std::vector<std::string> DrawingReviewState::sourceDiagnosisKeys(const Json& recognition) {
  std::vector<std::string> keys;
  const Json& outline = recognition["outlineMode"];
  const Json& text = recognition["textMode"];
  const auto textIs = [&](std::initializer_list<const char*> modes) {
    for (const char* mode : modes) {
      if (text == Json(mode)) return true;
    }
    return false;
  };
  if (outline == Json("pdf_vector")) keys.emplace_back("sourcePdfVector");
  if (recognition["originalPdfSourceId"].isString() && outline == Json("raster"))
    keys.emplace_back("sourcePdfRaster");
  if (textIs({"pdf_text", "pdf_text_ocr", "pdf_text_partial"})) keys.emplace_back("sourcePdfText");
  if (textIs({"ocr", "pdf_text_ocr"})) keys.emplace_back("sourceOcr");
  if (textIs({"unavailable", "pdf_text_partial"})) keys.emplace_back("sourceOcrFailed");
  return keys;
}

// Merges the keys of all features, each key once, in the order first met. Features without a
// recognition object are passed over.
std::vector<std::string> DrawingReviewState::sourceDiagnosis() const {
  std::vector<std::string> keys;
  if (!document_) return keys;
  for (const Json& f : document_->document()["features"].elements()) {
    const Json& recognition = f["options"]["recognition"];
    if (!recognition.isObject()) continue;
    for (std::string& key : sourceDiagnosisKeys(recognition)) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
  }
  return keys;
}

bool DrawingReviewState::hasGroupedReview() const {
  return document_ && effects_.groupedReview && effects_.groupedReview(document_->document());
}

// An underconstrained document counts as ready when no listed question is open. An open thickness
// question does not hold it back, as that list leaves it out.
bool DrawingReviewState::dimensionsReady() const {
  if (!document_) return false;
  const std::string_view status = document_->status();
  return (status == "complete" || status == "underconstrained") && reviewQuestions().empty() &&
         !hasGroupedReview();
}

void DrawingReviewState::setSheetEditorOpen() {
  if (!canEdit()) return;
  sheetEditorOpen_ = true;
  notify();
}

// Not tied to canEdit(), so layers can be switched while a pick or a preview is under way.
void DrawingReviewState::setLayer(Layer which, bool on) {
  switch (which) {
    case Layer::original:
      drawingLayer_ = on;
      break;
    case Layer::recognition:
      recognitionLayer_ = on;
      break;
    case Layer::values:
      valuesLayer_ = on;
      break;
    case Layer::model:
      modelLayer_ = on;
      break;
  }
  notify();
}

bool DrawingReviewState::layer(Layer which) const {
  switch (which) {
    case Layer::original:
      return drawingLayer_;
    case Layer::recognition:
      return recognitionLayer_;
    case Layer::values:
      return valuesLayer_;
    case Layer::model:
      return modelLayer_;
  }
  return false;
}

// Points at a feature or parameter without changing the question or checking for unsaved edits.
// The id "document" keeps the selected feature, and the layer flags only turn layers on.
void DrawingReviewState::highlight(const std::optional<std::string>& featureId,
                                   std::optional<std::string> parameter, bool original, bool model) {
  if (disposed_) return;
  if (featureId && *featureId != "document") selectedFeatureId_ = featureId;
  selectedParameter_ = std::move(parameter);
  if (original) drawingLayer_ = true;
  if (model) modelLayer_ = true;
  notify();
}

// Unlike selectFeature() this keeps the current question and any placement, and clears only the
// parameter.
void DrawingReviewState::selectValue(const std::string& featureId) {
  if (disposed_) return;
  selectedFeatureId_ = featureId;
  selectedParameter_.reset();
  drawingLayer_ = true;
  notify();
}

// A refused move left the selection as it was, so the selected feature's editor is the one to
// reopen.
void DrawingReviewState::returnToEditor() {
  unsavedNotice_ = false;
  notify();
  if (selectedFeatureId_ && effects_.openFeatureEditor) effects_.openFeatureEditor(*selectedFeatureId_);
}

}  // namespace talvaris::drawing_to_dxf
