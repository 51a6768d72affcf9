// The state under the reconstruction review screen: the document the engine returned last, the draft
// reference, the workflow stage and the user's selection (feature, question, parameter, sketch detail),
// kept consistent whenever one of them changes; the owner of unsaved edits; `submit`, which sends an
// editor's engine request as a tool run (with the draft reference and a fresh input hash), and `adopt`,
// which takes the run's result when the host presents it. What must happen after the next frame (scroll
// to the question or the review, open a feature's editor, take the keyboard focus away) goes out through
// `Effects`; every change calls `onChanged`.
//
//   DrawingReviewState state(binding, {.onChanged = [this] { markNeedsBuild(); }});
//   state.update(newBinding);   // the host's rebuild: a new session resets, then the result is adopted
//   state.selectQuestion("q-2");
//
// The stage, the new drawing and source replacement (through the screen's confirmation dialog), the 3D
// preview solve (45 s at most), the placement pick on the canvas and the readiness tests live here too, so
// the screen only draws and forwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/core/weak_ref.h"
#include "kit/json/json.h"
#include "src/tools/drawing_to_dxf/view/drawing_dimension_overlay.h"
#include "src/tools/drawing_to_dxf/view/drawing_review_panel.h"
#include "src/tools/drawing_to_dxf/view/source_preview.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"

namespace talvaris::drawing_to_dxf {

class DrawingImportDraft;

class DrawingReviewState {
 public:
  struct Effects {
    std::function<void()> onChanged;
    std::function<void()> scrollToQuestion;
    std::function<void(const std::string& runId)> scrollToReview;
    // Expand the feature's editor, then (still selected) call raiseEditorFocus.
    std::function<void(const std::string& featureId)> openFeatureEditor;
    std::function<void()> unfocus;
    // After the next frame: the header card scrolled into view; the source tile expanded.
    std::function<void()> scrollToTop;
    std::function<void()> expandSourceTile;
    // The replacement dialog (reset: "Start a new drawing?"); true for its affirmative button. None: no.
    std::function<kit::Future<bool>(bool reset)> confirmReplacement;
    // A new drawing collapsed the review: every tile closes at once.
    std::function<void()> collapseTiles;
    // Whether one of the grouped reviews (hole pattern, readings, source readings) takes the document.
    std::function<bool(const kit::Json& document)> groupedReview;
  };

  DrawingReviewState(ToolInputBinding binding, Effects effects,
                     std::shared_ptr<DrawingImportDraft> draft = nullptr);
  ~DrawingReviewState();
  DrawingReviewState(const DrawingReviewState&) = delete;
  DrawingReviewState& operator=(const DrawingReviewState&) = delete;

  // The host rebuilt the screen with this binding: a changed session fingerprint starts afresh (the
  // result it presents is not taken over), then the result is adopted.
  void update(ToolInputBinding binding);
  // The screen went away: the preview request is cancelled and late results are dropped.
  void dispose();

  // No run is going, no source pick and no 3D preview request runs.
  bool canEdit() const;
  // The ordered questions without those on "thickness" and "sourceDetails" (kept per document content).
  const std::vector<kit::Json>& reviewQuestions() const;
  // Their ids and labels in `locale`, kept per document content and locale.
  const DrawingReviewQuestions& reviewQuestionRows(const std::string& locale) const;
  // The document's question of this id (a review question found by its index), or null.
  const kit::Json* documentQuestion(const std::string& id) const;
  // Whether the editor of `owner` ("feature:<id>", "question:<id>", "metadata", "readings-review",
  // "geometry") may submit now.
  bool mayEdit(const std::string& owner) const;
  std::string questionLabel(const kit::Json& question, const std::string& locale) const;

  void selectQuestion(const std::string& questionId);
  void selectFeature(const std::string& featureId);
  void selectContour(const std::string& featureId);
  void selectDetail(const DrawingSketchSelection& selection);
  void focusCurrentQuestion(bool afterSave = false);
  // The second frame of opening an editor: the selected feature's form takes the focus.
  void raiseEditorFocus(const std::string& featureId);
  void clearPlacement();
  void cancelPreview();
  // A 3D preview request starts (its token is cancelled by the next one, a new content and the end).
  void beginPreview(std::shared_ptr<ToolCancellationToken> token);
  // The request of `token` ended with the engine's preview or a failure's text key; a superseded one is
  // dropped.
  void finishPreview(const std::shared_ptr<ToolCancellationToken>& token, std::optional<kit::Json> preview,
                     std::optional<std::string> errorKey);
  const std::optional<std::string>& previewError() const { return previewError_; }

  // An editor reports unsaved values (ignored unless it may edit); `unchanged` releases the metadata
  // editor's (the only one that can tell it holds nothing to save).
  void changed(const std::string& owner);
  void unchanged();

  // Refused unless editing, nothing unsaved, 0..3, and a document for 1..3.
  void selectStage(int stage);
  // The engine's 3D preview of the current document; its reply only for the document sent.
  kit::Future<void> loadPreview();
  // Asks before the current work is replaced (nothing to lose: yes at once); stale or running: no.
  kit::Future<bool> confirmReplacement(bool reset = false);
  kit::Future<void> newDrawing();
  // The review back to its empty start for a new source.
  void acceptSource();
  // A drawing file through the import holder; this platform's fails (its text is the failure line).
  kit::Future<void> pick();
  // Whether a file can be picked here at all (this platform's importer cannot).
  bool importAvailable() const;
  // A saved draft the picker loaded, unless the review moved on since `documentGeneration` or may not edit.
  void openDraft(const kit::Json& document, const kit::Json& draftRef, std::int64_t documentGeneration);

  void startPlacementPick(std::optional<std::string> featureId = std::nullopt);
  void cancelPlacementPick();
  void placementPicked(const std::optional<DrawingPlacementPick>& pick);
  void placementPreviewChanged(const DrawingPlacementPreview& preview);
  // The document's question the placement answers, or the one made for it.
  kit::Json placementQuestion(const DrawingPlacementPreview& preview) const;

  static std::vector<std::string> sourceDiagnosisKeys(const kit::Json& recognition);
  // Every feature's recognition keys, first appearance first.
  std::vector<std::string> sourceDiagnosis() const;
  bool hasGroupedReview() const;
  bool dimensionsReady() const;

  void setSheetEditorOpen();
  enum class Layer { original, recognition, values, model };
  void setLayer(Layer layer, bool on);
  bool layer(Layer layer) const;
  // A question, value or grouped review points at a feature's parameter (a feature id of none or
  // "document" keeps the selected feature); the Original and the Model layers may come on with it.
  void highlight(const std::optional<std::string>& featureId, std::optional<std::string> parameter,
                 bool original = false, bool model = false);
  // An entry of the values list chosen: its feature ("document" for the thickness, which highlights no
  // feature) becomes the selected one, no parameter, and the Original layer comes on.
  void selectValue(const std::string& featureId);
  // "Return to entered values": the notice goes and the selected feature's editor opens.
  void returnToEditor();

  void adopt();
  // Sends the editor's envelope ({mode, request}) as a run; the draft reference joins the payload.
  // False when nothing was sent (the review cannot edit, or the host has no run).
  bool submit(const kit::Json& envelope, bool includeDraftReference = true);
  // submit, answered once the run is over: the host gave the input back after taking it, or presented
  // another result or other issues; at once when nothing was sent, and on a reset or disposal.
  kit::Future<void> submitAndSettle(const kit::Json& envelope);
  // A failure of a submission begun under these values; kept only while they are current.
  void submissionFailed(std::exception_ptr error, std::int64_t sessionGeneration, std::int64_t editGeneration,
                        const std::optional<std::string>& fingerprint);
  // Whether a result begun with these values is still wanted.
  bool current(std::int64_t sessionGeneration, std::int64_t editGeneration,
               const std::optional<std::string>& fingerprint) const;
  // A source pick starts or ends.
  void setPicking(bool picking);

  const ToolInputBinding& binding() const { return binding_; }
  const std::optional<geometry::GeometryDocument>& document() const { return document_; }
  const kit::Json& draftRef() const { return draftRef_; }
  const std::optional<std::string>& adoptedRunId() const { return adoptedRunId_; }
  int stage() const { return stage_; }
  const std::optional<std::string>& selectedFeatureId() const { return selectedFeatureId_; }
  const std::optional<std::string>& selectedQuestionId() const { return selectedQuestionId_; }
  const std::optional<std::string>& selectedParameter() const { return selectedParameter_; }
  const std::optional<DrawingSketchSelection>& sketchSelection() const { return sketchSelection_; }
  bool placementPicking() const { return placementPicking_; }
  bool placementShown() const { return placementShown_; }
  const std::optional<DrawingPlacementPreview>& placementPreview() const { return placementPreview_; }
  bool unsavedChanges() const { return unsavedChanges_; }
  const std::optional<std::string>& unsavedOwner() const { return unsavedOwner_; }
  bool unsavedNotice() const { return unsavedNotice_; }
  int editorFocusRequest() const { return editorFocusRequest_; }
  const kit::Json& preview3d() const { return preview3d_; }
  bool previewLoading() const { return previewLoading_; }
  const std::optional<std::string>& failureKey() const { return failureKey_; }
  bool drawingLayer() const { return drawingLayer_; }
  std::int64_t sessionGeneration() const { return sessionGeneration_; }
  std::int64_t editGeneration() const { return editGeneration_; }
  bool disposed() const { return disposed_; }
  std::int64_t formGeneration() const { return formGeneration_; }
  // Raised by every binding the host hands over (a form's press is busy until the next one).
  std::int64_t bindingGeneration() const { return bindingGeneration_; }
  bool picking() const { return picking_; }
  bool sheetEditorOpen() const { return sheetEditorOpen_; }
  const std::optional<std::string>& placementFeatureId() const { return placementFeatureId_; }
  const std::optional<std::string>& placementError() const { return placementMessage_; }
  int placementPickCount() const { return placementPickCount_; }

 private:
  void notify() const;
  void reset();
  struct Ticket {
    std::int64_t session = 0;
    std::int64_t edit = 0;
    std::optional<std::string> fingerprint;
  };
  Ticket ticket() const { return {sessionGeneration_, editGeneration_, binding_.sessionFingerprint}; }
  bool current(const Ticket& t) const { return current(t.session, t.edit, t.fingerprint); }
  static kit::Future<void> solve(kit::WeakRef<DrawingReviewState> self, Ticket ticket, kit::Json request,
                                 geometry::GeometryDocument sent,
                                 std::shared_ptr<ToolCancellationToken> token);
  const kit::Json& feature(const std::string& id) const;
  // What the review derives from the document, recomputed when its content changes.
  struct Derived {
    std::string documentHash;
    std::vector<kit::Json> reviewQuestions;
    std::string locale;
    DrawingReviewQuestions rows;
    std::unordered_map<std::string, std::size_t> indexById;
  };
  const Derived& derived() const;
  std::string computeQuestionLabel(const kit::Json& question, const std::string& locale) const;

  ToolInputBinding binding_;
  Effects effects_;
  std::optional<geometry::GeometryDocument> document_;
  kit::Json draftRef_;
  std::optional<std::string> adoptedRunId_;
  int stage_ = 0;
  std::optional<std::string> selectedFeatureId_;
  std::optional<std::string> selectedQuestionId_;
  std::optional<std::string> selectedParameter_;
  std::optional<DrawingSketchSelection> sketchSelection_;
  bool placementPicking_ = false;
  bool placementShown_ = false;
  std::optional<std::string> placementFeatureId_;
  std::optional<std::string> placementMessage_;
  std::optional<DrawingPlacementPreview> placementPreview_;
  bool unsavedChanges_ = false;
  std::optional<std::string> unsavedOwner_;
  bool unsavedNotice_ = false;
  int editorFocusRequest_ = 0;
  kit::Json preview3d_;
  std::shared_ptr<ToolCancellationToken> previewToken_;
  bool previewLoading_ = false;
  std::optional<std::string> previewError_;
  bool picking_ = false;
  std::optional<std::string> failureKey_;
  bool drawingLayer_ = true;
  std::int64_t sessionGeneration_ = 0;
  std::int64_t editGeneration_ = 0;
  bool disposed_ = false;
  struct PendingRun {
    kit::Completer<void> done{};
    bool sawDisabled = false;
    std::shared_ptr<const ToolRunResult> result{};
    std::vector<ToolValidationIssue> issues{};
  };
  std::optional<PendingRun> pendingRun_;
  void settlePendingRun();
  std::int64_t formGeneration_ = 0;
  std::int64_t bindingGeneration_ = 0;
  bool sheetEditorOpen_ = false;
  bool recognitionLayer_ = true;
  bool valuesLayer_ = true;
  bool modelLayer_ = true;
  int placementPickCount_ = 0;
  std::shared_ptr<DrawingImportDraft> draft_;
  mutable Derived derived_;
  kit::WeakFactory<DrawingReviewState> weak_{this};  // last member, so it dies first
};

}  // namespace talvaris::drawing_to_dxf
