// SheetEditor: the sheet-metal tool's input screen. Its state keeps the working part (SheetDraft), tied to
// the context it was opened in (the tools session and, from a project part, the launch's context stamp):
// when either changes the draft is discarded and the launch part (or a blank one) loaded again. Every edit
// runs through the draft's `change` and invalidates the host's result; "preview" and "deliver" hand a
// request envelope to the binding's run; "attach" hands a delivered result to the launching part.
//
//   make<SheetEditor>(binding, "pl");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/paint/geometry.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/sheet_metal/sheet_description.h"
#include "src/tools/sheet_metal/sheet_editor_model.h"
#include "src/tools/sheet_metal/sheet_live_dimensions.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"
#include "src/tools/sheet_metal/sheet_requests.h"

namespace talvaris::sheet_metal {

class SheetLaunchService;

// The most holes the editor adds.
inline constexpr std::size_t kSheetCutLimit = 40;

std::shared_ptr<const kit::ui::Widget> makeSheetEditor(const ToolInputBinding& binding,
                                                       const std::string& languageCode);

// The workspace's layout for an available width: preview above (below 700), else beside an editor 300
// wide (below 900) or 340 wide.
struct SheetWorkspaceLayout {
  bool sideBySide = false;
  double editorWidth = 0;
  static SheetWorkspaceLayout forWidth(double width);
};

class SheetEditor final : public kit::ui::StatefulWidget {
 public:
  SheetEditor(ToolInputBinding binding, std::string locale)
      : binding(std::move(binding)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolInputBinding binding;
  const std::string locale;
};

class SheetEditorState final : public kit::ui::State<SheetEditor> {
 public:
  const SheetDraft& draft() const { return *draft_; }
  // The session and launch context are those the draft was opened in.
  bool current() const;
  bool canEdit() const;
  // One edit of the draft (SheetDraft::change), then the host's input invalidated; false when the edit
  // failed (nothing changed).
  bool change(const std::function<void(SheetEdit&)>& mutation);
  // One edit of the shape of the feature `id` (the outer or a cut).
  bool changeShape(const std::string& id, const std::function<kit::Json(const kit::Json&)>& edit,
                   bool structural = false);
  // Asks before the draft is replaced when it is dirty or imported (title t(titleKey); "cancel" answers
  // false, "apply" true); true at once otherwise. A true answer after the screen went or its context
  // changed is false.
  kit::Future<bool> confirmReplace(std::string titleKey = "replaceDraft");
  // A named example over the draft (one undo step); a dirty draft asks first.
  void applyTemplate(const std::string& name);
  // The leave guard's question for a dirty draft: "leave" marks it clean and closes the route again.
  void confirmLeave();
  // The fields of a shape (kind, sizes, options, corner radii, the right-triangle box, the outline button,
  // a cut's rotation and slot directions); every edit is one undo step.
  kit::ui::WidgetPtr shapeFields(kit::ui::BuildContext& context, const kit::Json& shape, bool isOuter);
  // The outline dialog of the selected polygon or custom shape; the accepted outline written back as one
  // undo step when the editor is still current (a failed write shows the shape-parameters text).
  void editContour(const kit::Json& shape);
  // The live construction section of a version 3/4 part without an imported outline: pattern chips,
  // the shape and placement modes, the selection's operations (split; centre, mirror, duplicate, remove),
  // four corner holes, add a hole, a grid or a bolt circle.
  kit::ui::WidgetPtr liveConstructionEditor(kit::ui::BuildContext& context);
  const std::string& liveMode() const { return liveMode_; }
  void setLiveMode(std::string mode);
  void selectPattern(const std::string& id);
  void addHole();
  void addPattern(const std::string& kind);
  void quickSymmetry();
  void splitPattern();
  // A tap on a constructed part's preview before plain selection: while picking a reference, an outer
  // vertex or edge becomes the selection's rule; otherwise the tapped contour is selected and, in shape
  // mode, the field of the tapped element focused. False when the tap is left to plain selection.
  bool handleLivePick(kit::ui::Offset point, kit::ui::Size size);
  SheetLiveView liveView() const;
  // A contour selected from the canvas (a pattern member selects its pattern); the pick, the reference
  // picking, the placing tool and the focused field cleared.
  void selectContour(const std::string& id);
  // The cut with `id` in the draft (null when there is none).
  const kit::Json& cutOf(const std::string& id) const;
  const std::optional<std::string>& focusedDimension() const { return focusedDimension_; }
  bool pickingReference() const { return pickingReference_; }
  // One edit of the whole draft map; `select` may set the selection of the same edit.
  bool changeData(const std::function<kit::Json(const kit::Json&)>& edit,
                  const std::function<void(SheetEdit&)>& select = {});
  // The export settings: a check box per format (DXF always, SKP only shown), the SKP hint, and with a PDF
  // or SVG the drawing's page size, orientation, scale mode, explicit scale and margins.
  kit::ui::WidgetPtr exportSettings(kit::ui::BuildContext& context);
  // A format ticked or not (STEP, STL, PDF, SVG), the list kept in the formats' order (one undo step);
  // the thickness then insists when a solid is asked for.
  void switchExportFormat(const std::string& format, bool on);
  // Opens the live editor's tile of quantity, material, thickness and exports.
  void showMetadata() { metadataExpansion_->expand(); }
  // Opens the preview's tile of canvas tools.
  void showCanvasOptions() { canvasOptions_->expand(); }
  // A number field bound to a value; `integer` passes whole numbers as integers.
  kit::ui::WidgetPtr numeric(const std::string& label, const kit::Json& value,
                             std::function<void(kit::Json)> onChanged, bool integer = false,
                             std::string key = {});
  // Runs "preview" or "deliver" for the draft; a delivery that needs a thickness shows its field's error
  // and takes the field's focus instead; one whose files exist for exactly this draft does nothing.
  void submit(const std::string& kind);
  void undo();
  void redo();
  // Hands the current durable result to the launching part.
  void attach();
  bool thicknessHint() const { return thicknessHint_; }
  const std::optional<std::string>& errorMessage() const { return errorMessage_; }
  // Whether the current message is a STEP import's own, shown under the import's buttons.
  bool stepErrorShown() const { return errorMessage_ && stepErrorMessage_ == errorMessage_; }
  bool filesReady() const;
  // The canvas: a tap (a point of the outline being drawn, a hole added or the selection moved with the
  // placing tool, else a live pick or a selection), a drag of a hole or a pattern (one undo step; its
  // placement rule detached). Points snap to whole millimetres while `snap` holds.
  void canvasTap(kit::ui::Offset point, kit::ui::Size size);
  // The press before a drag: the drag is anchored there.
  void canvasDown(kit::ui::Offset point) { panDownPosition_ = point; }
  void beginDrag(kit::ui::Offset point, kit::ui::Size size);
  void updateDrag(kit::ui::Offset point, kit::ui::Size size);
  void endDrag();
  const std::optional<std::string>& placingMode() const { return placingMode_; }
  // "add" or "move": the next tap places; drawing an outline goes on until it ends.
  void startPlacing(std::string mode);
  // Drawing an outline: taps add points (a repeated point adds nothing); closing needs 3 points spanning a
  // width and a height and makes them the outer polygon, from its lower-left corner (one undo step).
  void drawOutline();
  void finishOutline();
  // Ends drawing and the placing tool.
  void cancelPlacing();
  const std::optional<std::vector<kit::ui::Offset>>& outlineDraft() const { return outlineDraft_; }
  bool snap() const { return snap_; }
  void setSnap(bool on);
  // What the preview shows selected: the picked pattern member, "pattern:" and the selected pattern, or
  // the selected feature.
  std::string paintSelection() const;
  // The description field: typing drops the last proposal; reading parses the field's text; applying
  // replaces the draft's geometry, thickness and material by an applicable proposal (one undo step).
  void describe(std::string text);
  void readDescription();
  void applyDescription();
  const std::optional<SheetDescriptionProposal>& descriptionProposal() const { return descriptionProposal_; }
  // STEP import: choose a file through the host's "sheet_step_picker", upload it to the engine with the
  // consent, and adopt the imported part only when the result answers that upload (same part, the sent
  // revision + 1, the file's digest) while the draft has not moved on. Adopting is no undo step.
  void importStep();
  void uploadStep();
  const std::optional<SheetStepSource>& stepSource() const { return stepSource_; }
  bool stepBusy() const { return stepBusy_; }
  // A kept part opened from the history as a new part (new id, revision 1 after the one undo step).
  void openSaved(const kit::Json& specification);
  bool retainInHistory() const { return retainInHistory_; }
  // The imported outline's editor: the selected hole moved so that its box's centre is at the typed values
  // (an empty value keeps that coordinate), or the outline (about (0, 0)) or one hole (about its centre)
  // scaled; no undo step. Text that is no number, or a transform refused, shows the invalid-profile text.
  void moveImportedHole();
  void scaleImported();
  const std::optional<std::string>& retainInputHash() const { return retainInputHash_; }

 protected:
  void initState() override;
  void didUpdateWidget(const SheetEditor& old) override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  std::shared_ptr<SheetLaunchService> launch() const;
  std::optional<std::string> launchStamp() const;
  void reset();
  bool resultMatches() const;
  std::string t(std::string_view key) const;

  std::optional<SheetDraft> draft_;
  std::optional<std::string> sessionFingerprint_;
  std::optional<std::string> contextStamp_;
  bool solidPreview_ = false;
  double viewAngle_ = 0.65;
  double lastCanvasWidth_ = 0;  // the 2D canvas width of the last layout, for taps
  bool thicknessHint_ = false;
  bool attaching_ = false;
  std::optional<std::string> errorMessage_;
  // The message of a STEP import's own failure: shown under the import's buttons, not with the others.
  std::optional<std::string> stepErrorMessage_;
  std::shared_ptr<kit::ui::FocusNode> thicknessFocus_;
  std::optional<std::string> placingMode_;  // "add" or "move"
  std::optional<std::vector<kit::ui::Offset>> outlineDraft_;
  bool snap_ = true;
  std::optional<kit::ui::Offset> panDownPosition_;
  int revealToken_ = 0;      // raised when a picked dimension's field is to be brought into view
  int thicknessReveal_ = 0;  // raised when a delivery asks for the thickness
  void focusThicknessAfterFrame();
  // The pick, the picked member, the focused field, reference picking, the placing tool and the outline
  // being drawn cleared (the draft was replaced under them).
  void clearCanvasContext();
  std::shared_ptr<kit::ui::material::ExpansionTileController> canvasOptions_ =
      std::make_shared<kit::ui::material::ExpansionTileController>();
  // The live editor's tile of quantity, material, thickness and exports.
  std::shared_ptr<kit::ui::material::ExpansionTileController> metadataExpansion_ =
      std::make_shared<kit::ui::material::ExpansionTileController>();
  // A canvas point in sheet millimetres (the draft's fit; snapped while `snap_` holds).
  kit::ui::Offset canvasPoint(kit::ui::Offset point, kit::ui::Size size) const;
  // Adopts the current result when it answers the pending upload; true when anything changed.
  bool adoptImport();
  // The centre of the selected contour's box (the first contour when none is selected).
  kit::ui::Offset importedCentre(const std::vector<SheetContour>& contours) const;
  void transformImported(const std::function<SheetSpecification::ProfileTransform(
                             const std::vector<SheetContour>&, kit::ui::Offset)>& make);

  struct PendingImport {
    std::string partId;
    std::int64_t revision = 0;
    std::string sha256;
  };
  std::shared_ptr<kit::ui::TextEditingController> descriptionController_;
  std::optional<SheetStepSource> stepSource_;
  std::optional<PendingImport> pendingImport_;
  bool stepBusy_ = false;
  bool retainInHistory_ = false;
  std::string scaleText_ = "1";
  std::string moveXText_;
  std::string moveYText_;
  std::optional<std::string> retainInputHash_;
  bool uploading_ = false;
  bool uploadRan_ = false;                             // the upload's run was seen in progress
  std::shared_ptr<const ToolRunResult> uploadResult_;  // the result before the upload
  kit::Future<std::optional<SheetStepSource>> stepPick_;
  std::optional<SheetDescriptionProposal> descriptionProposal_;
  std::optional<kit::ui::Offset> dragStartPoint_;
  std::optional<kit::ui::Offset> dragStartOrigin_;
  std::map<std::string, std::shared_ptr<kit::ui::FocusNode>> dimensionFocusNodes_;
  std::string liveMode_ = "shape";
  std::optional<std::string> focusedDimension_;
  std::optional<SheetCanvasPick> livePick_;
  std::optional<std::string> pickedPatternItem_;
  bool pickingReference_ = false;
  std::optional<std::string> referencePickMessage_;
  std::string positionReference_ = "center";
  std::string positionSide_ = "left";
  kit::ui::WidgetPtr livePlacement(kit::ui::BuildContext& context);
  kit::ui::WidgetPtr patternEditor(kit::ui::BuildContext& context, const kit::Json& pattern);
  kit::ui::WidgetPtr positioning(kit::ui::BuildContext& context);
  kit::ui::WidgetPtr referenceChoices(const kit::Json& rule);
  // A drop-down of `options` (texts t(option) or `text(option)`), disabled while editing is not possible.
  kit::ui::WidgetPtr choice(const std::string& label, const std::string& value,
                            const std::vector<std::string>& options,
                            std::function<void(const std::string&)> onChanged,
                            std::function<std::string(const std::string&)> text = {});
};

}  // namespace talvaris::sheet_metal
