// The reconstruction review's state.
#include "src/tools/drawing_to_dxf/view/drawing_review_state.h"

#include "kit/core/errors.h"
#include "src/tools/drawing_to_dxf/drawing_review_flow.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

const Json kNoFeature;

std::optional<std::string> optionalText(const Json& value) {
  if (!value.isString()) return std::nullopt;
  return std::string(value.asString());
}

bool startsWith(const Json& value, std::string_view prefix) {
  return value.isString() && value.asString().starts_with(prefix);
}

// The parameter a click on a sketch detail of this kind focuses.
std::optional<std::string> kindParameter(const Json& kind) {
  if (kind == Json("fillet") || kind == Json("arc") || kind == Json("circle")) return "radius";
  if (kind == Json("hole")) return "diameter";
  if (kind == Json("line") || kind == Json("slot")) return "length";
  if (kind == Json("rectangle")) return "width";
  return std::nullopt;
}

}  // namespace

DrawingReviewState::DrawingReviewState(ToolInputBinding binding, Effects effects)
    : binding_(std::move(binding)), effects_(std::move(effects)) {
  adopt();
}

DrawingReviewState::~DrawingReviewState() {
  dispose();
}

void DrawingReviewState::notify() const {
  if (effects_.onChanged) effects_.onChanged();
}

const Json& DrawingReviewState::feature(const std::string& id) const {
  return document_ ? drawingFeatureById(document_->document(), Json(id)) : kNoFeature;
}

void DrawingReviewState::update(ToolInputBinding binding) {
  if (disposed_) return;
  const bool newSession = binding.sessionFingerprint != binding_.sessionFingerprint;
  binding_ = std::move(binding);
  if (newSession) reset();
  adopt();
}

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
  ++sessionGeneration_;
  ++editGeneration_;
  adoptedRunId_ = binding_.result ? std::optional<std::string>(binding_.result->runId()) : std::nullopt;
  notify();
}

void DrawingReviewState::dispose() {
  if (disposed_) return;
  cancelPreview();
  ++sessionGeneration_;
  disposed_ = true;
}

bool DrawingReviewState::canEdit() const {
  return binding_.enabled && !picking_ && !previewLoading_;
}

void DrawingReviewState::setPicking(bool picking) {
  picking_ = picking;
  notify();
}

std::vector<Json> DrawingReviewState::reviewQuestions() const {
  std::vector<Json> out;
  if (!document_) return out;
  for (Json& question : drawingOrderedQuestions(document_->document())) {
    const Json& parameter = question["parameter"];
    if (parameter != Json("thickness") && parameter != Json("sourceDetails"))
      out.push_back(std::move(question));
  }
  return out;
}

bool DrawingReviewState::mayEdit(const std::string& owner) const {
  return canEdit() && (!unsavedChanges_ || unsavedOwner_ == owner);
}

void DrawingReviewState::focusCurrentQuestion(bool afterSave) {
  if (!document_) return;
  const Json& features = document_->document()["features"];
  if (!selectedFeatureId_ || feature(*selectedFeatureId_).isNull()) {
    selectedFeatureId_ = features.empty() ? std::nullopt : optionalText(features[0]["id"]);
  }
  const std::vector<Json> questions = reviewQuestions();
  const Json selectedFeature = selectedFeatureId_ ? Json(*selectedFeatureId_) : Json();
  const auto candidate = [&](const Json& q) {
    return q["featureId"] == Json("document") ||
           (!selectedFeature.isNull() && q["featureId"] == selectedFeature);
  };
  const Json* currentQuestion = nullptr;
  if (selectedQuestionId_) {
    for (const Json& q : questions) {
      if (candidate(q) && q["id"] == Json(*selectedQuestionId_)) currentQuestion = &q;
    }
  }
  if (currentQuestion == nullptr && !questions.empty()) {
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
  if (currentQuestion == nullptr && !selectedFeatureId_ && !questions.empty())
    currentQuestion = &questions.front();
  if (currentQuestion != nullptr && (*currentQuestion)["featureId"] != Json("document"))
    selectedFeatureId_ = optionalText((*currentQuestion)["featureId"]);
  selectedQuestionId_ = currentQuestion != nullptr ? optionalText((*currentQuestion)["id"]) : std::nullopt;
  selectedParameter_ = currentQuestion != nullptr && selectedFeatureId_ &&
                               (*currentQuestion)["featureId"] == Json(*selectedFeatureId_)
                           ? optionalText((*currentQuestion)["parameter"])
                           : std::nullopt;
}

void DrawingReviewState::selectQuestion(const std::string& questionId) {
  if (!canEdit()) return;
  if (questionId != selectedQuestionId_) {
    if (unsavedChanges_) {
      unsavedNotice_ = true;
      notify();
      return;
    }
    const std::vector<Json> questions = reviewQuestions();
    const Json* question = nullptr;
    for (const Json& q : questions) {
      if (q["id"] == Json(questionId)) question = &q;
    }
    if (question == nullptr) return;  // the panel offers only listed ids
    if (effects_.unfocus) effects_.unfocus();
    editorFocusRequest_ = 0;
    clearPlacement();
    selectedQuestionId_ = questionId;
    if ((*question)["featureId"] != Json("document"))
      selectedFeatureId_ = optionalText((*question)["featureId"]);
    focusCurrentQuestion();
    notify();
  }
  if (effects_.scrollToQuestion) effects_.scrollToQuestion();
}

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
  selectedQuestionId_.reset();
  focusCurrentQuestion();
  drawingLayer_ = true;
  notify();
}

void DrawingReviewState::selectContour(const std::string& featureId) {
  if (!document_ || feature(featureId).isNull()) return;
  const Json* current = &feature(featureId);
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
  if (selectedFeatureId_ == reached && effects_.openFeatureEditor) effects_.openFeatureEditor(reached);
}

void DrawingReviewState::selectDetail(const DrawingSketchSelection& selection) {
  selectFeature(selection.featureId);
  if (selectedFeatureId_ != selection.featureId || unsavedNotice_) return;
  const Json& selected = feature(selection.featureId);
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
  ++editorFocusRequest_;
  notify();
}

void DrawingReviewState::clearPlacement() {
  placementPicking_ = false;
  placementShown_ = false;
  placementFeatureId_.reset();
  placementPreview_.reset();
  placementMessage_.reset();
}

void DrawingReviewState::cancelPreview() {
  if (previewToken_) previewToken_->cancel();
  previewToken_.reset();
  previewLoading_ = false;
  previewError_.reset();
}

void DrawingReviewState::beginPreview(std::shared_ptr<ToolCancellationToken> token) {
  cancelPreview();
  previewToken_ = std::move(token);
  previewLoading_ = true;
  notify();
}

void DrawingReviewState::finishPreview(const std::shared_ptr<ToolCancellationToken>& token, Json preview,
                                       std::optional<std::string> errorKey) {
  if (disposed_ || token == nullptr || token != previewToken_) return;
  previewToken_.reset();
  previewLoading_ = false;
  previewError_ = std::move(errorKey);
  if (!previewError_) preview3d_ = std::move(preview);
  notify();
}

void DrawingReviewState::changed(const std::string& owner) {
  if (!mayEdit(owner)) return;
  cancelPreview();
  unsavedChanges_ = true;
  unsavedOwner_ = owner;
  ++editGeneration_;
  if (binding_.invalidateInput) binding_.invalidateInput();
  notify();
}

void DrawingReviewState::unchanged() {
  if (!unsavedChanges_) return;
  unsavedChanges_ = false;
  unsavedOwner_.reset();
  unsavedNotice_ = false;
  ++editGeneration_;
  notify();
}

void DrawingReviewState::adopt() {
  if (disposed_) return;
  const std::shared_ptr<const ToolRunResult> result = binding_.result;
  if (!result || result->runId() == adoptedRunId_) return;
  const Json& payload = result->payload();
  if (payload["mode"] != Json("reconstruct")) return;
  std::optional<geometry::GeometryDocument> next;
  try {
    next = geometry::GeometryDocument::fromJson(payload["document"]);
  } catch (const kit::Error&) {
    return;  // the run controller validated it; a document it let through unread is not taken over
  }
  const bool sameDocument = document_ && document_->documentId() == next->documentId();
  const bool sameContent = document_ && document_->documentHash() == next->documentHash();
  if (!sameContent) {
    cancelPreview();
    preview3d_ = Json();
  }
  document_ = std::move(next);
  if (payload["preview3d"].isObject()) preview3d_ = payload["preview3d"];
  if (!sameDocument) stage_ = 1;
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
  const bool edit = payload["operation"] != Json("solve");
  if (stage_ == 1 && edit) focusCurrentQuestion(true);
  if (selectedFeatureId_ && feature(*selectedFeatureId_).isNull()) selectedFeatureId_.reset();
  notify();
  if (stage_ == 1 && edit && effects_.scrollToReview) effects_.scrollToReview(result->runId());
}

bool DrawingReviewState::current(std::int64_t sessionGeneration, std::int64_t editGeneration,
                                 const std::optional<std::string>& fingerprint) const {
  return !disposed_ && sessionGeneration == sessionGeneration_ && editGeneration == editGeneration_ &&
         fingerprint == binding_.sessionFingerprint && binding_.enabled;
}

void DrawingReviewState::submit(const Json& envelope, bool includeDraftReference) {
  if (!canEdit() || !binding_.run) return;
  const Json& request = envelope["request"];
  kit::JsonObjectBuilder payload(request["payload"].isObject() ? request["payload"] : Json::object());
  if (includeDraftReference && !draftRef_.isNull()) payload.set("draftRef", draftRef_);
  const Json payloadCopy = payload.build();
  const Json requestCopy = kit::JsonObjectBuilder(request)
                               .set("payload", payloadCopy)
                               .set("inputHash", toolInputHash(payloadCopy))
                               .build();
  const std::int64_t session = sessionGeneration_, edit = editGeneration_;
  const std::optional<std::string> fingerprint = binding_.sessionFingerprint;
  try {
    binding_.run(kit::JsonObjectBuilder(envelope).set("request", requestCopy).build());
  } catch (...) {
    submissionFailed(std::current_exception(), session, edit, fingerprint);
  }
}

void DrawingReviewState::submissionFailed(std::exception_ptr error, std::int64_t sessionGeneration,
                                          std::int64_t editGeneration,
                                          const std::optional<std::string>& fingerprint) {
  if (!current(sessionGeneration, editGeneration, fingerprint)) return;
  failureKey_ = failureMessageKey(std::move(error));
  notify();
}

std::string DrawingReviewState::questionLabel(const Json& question, const std::string& locale) const {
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
    body = t("placementTitle");
    const std::string axis = drawingPlacementAxis(doc, question);
    if (!axis.empty()) body += " \u00b7 " + t(axis == "x" ? "placementAlongX" : "placementAlongY");
  } else if (startsWith(parameter, "relation:")) {
    body = t("sourceRelation");
  } else if (parameter.isString() && reconstructionHasText(parameter.asString())) {
    body = t(parameter.asString());
  } else {
    body = t("constraint");
  }
  return prefix + body;
}

}  // namespace talvaris::drawing_to_dxf
