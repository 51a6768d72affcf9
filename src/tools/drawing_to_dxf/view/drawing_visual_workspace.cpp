// The review canvas.
#include "src/tools/drawing_to_dxf/view/drawing_visual_workspace.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/exclude_semantics.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_workspace_layout.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;
using ui::Offset;

using Frames = std::vector<DrawingDimensionFrame>;
using Contours = std::vector<DrawingSourceContour>;

// One layout pass of the model pane: both layouts, the hit contours and the pane's dimension frames.
struct PanePass {
  // Whether this layout is valid picks the source of the frames in panePass and the drawn layer in
  // modelPaneArea, so both follow the same decision.
  GeometryPreviewLayout document;
  DrawingHypothesisLayout fit;
  // Never null: panePass puts an empty list here when the inputs carry none, so later code
  // dereferences it without a check.
  std::shared_ptr<const Contours> hypotheses;
  // Both the sketch hit test and the highlight painter get this same list, so what a tap finds and
  // what is highlighted refer to the same contours.
  std::shared_ptr<const Contours> contours;
  std::shared_ptr<const Frames> frames;
  std::optional<Offset> secondTapDown;  // forgotten with the pass
};

// Gathers what depends on the pane's size, so painters and gesture callbacks work in one set of
// pane coordinates. The result is shared because the callbacks go on using it after the builder
// returns, and it is not const because a double tap stores its position in it.
std::shared_ptr<PanePass> panePass(const DrawingVisualWorkspace::Inputs& in, ui::Size size) {
  auto hypotheses = in.hypotheses ? in.hypotheses : std::make_shared<const Contours>();
  // The contours and frames start as null because they are derived from the two layouts, which
  // have to exist first. Both are filled before the pass is returned.
  auto pass = std::make_shared<PanePass>(PanePass{GeometryPreviewLayout(in.document, size),
                                                  DrawingHypothesisLayout(*hypotheses, size), hypotheses,
                                                  nullptr, nullptr, std::nullopt});
  pass->contours =
      std::make_shared<const Contours>(drawingWorkspaceContours(pass->document, *hypotheses, pass->fit));
  // With a valid layout the frames are computed from the document and the caller's dimensionFrames
  // are ignored. Otherwise the caller's frames, which are in source coordinates, go through the
  // same fit as the hypotheses.
  if (pass->document.valid()) {
    // The lambda below captures by value, which copies the layout object itself and not the
    // reference, so the projection does not depend on the pass staying alive.
    const GeometryPreviewLayout& layout = pass->document;
    pass->frames = std::make_shared<const Frames>(
        drawingComputedDimensionFrames(in.document, [layout](Offset p) { return layout.project(p); }));
  } else {
    Frames mapped;
    const DrawingHypothesisLayout fit = pass->fit;
    for (const DrawingDimensionFrame& frame : in.dimensionFrames)
      mapped.push_back(frame.mapped([fit](Offset p) { return fit.project(p); }));
    pass->frames = std::make_shared<const Frames>(std::move(mapped));
  }
  return pass;
}

ui::WidgetPtr paneText(const std::string& text, const material::ThemeData& theme) {
  return make<ui::Center>(make<ui::Padding>(
      ui::EdgeInsets::all(16), make<ui::Text>(text, ui::TextOptions{.style = theme.textTheme.bodyMedium,
                                                                    .align = ui::TextAlign::center})));
}

// The pane's width is known only from the constraints, so all layouts are made inside the builder.
// The inputs and the theme are copied into it and do not depend on the arguments' lifetime.
ui::WidgetPtr modelPaneArea(const DrawingVisualWorkspace::Inputs& in, const material::ThemeData& theme) {
  return make<ui::LayoutBuilder>([in, theme](ui::BuildContext&,
                                             const ui::BoxConstraints& constraints) -> ui::WidgetPtr {
    // This size feeds the layouts and also the box under the gesture detector, which keeps tap
    // positions comparable with projected points. Changing one without the other would shift the
    // hits.
    const ui::Size size{constraints.maxWidth, kWorkspacePaneHeight};
    const std::shared_ptr<PanePass> pass = panePass(in, size);
    // Captures by reference, so it may be used only while the builder runs. The gesture callbacks
    // below outlive that and must not capture it.
    const auto t = [&](std::string_view key) { return reconstructionText(key, in.locale); };
    const auto paint = [](std::shared_ptr<const ui::CustomPainter> painter) {
      return make<ui::CustomPaint>(std::move(painter));
    };

    // The order of the list is the order of painting: background, geometry or text, dimension
    // frames, then the sketch highlight on top.
    ui::WidgetList layers;
    layers.push_back(make<ui::Container>(ui::ContainerOptions{.color = theme.colorScheme.surface}));
    // A valid document layout wins over hypotheses. A document with entities can still fail to lay
    // out, and then the hypotheses are drawn if there are some, else a text.
    if (pass->document.valid()) {
      layers.push_back(
          paint(std::make_shared<GeometryPainter>(in.document, pass->document, theme.colorScheme.primary,
                                                  theme.colorScheme.error, in.selectedFeatureId)));
    } else if (!pass->hypotheses->empty()) {
      layers.push_back(paint(
          std::make_shared<DrawingHypothesisPainter>(pass->hypotheses, in.sourceSize, in.selectedFeatureId,
                                                     theme.colorScheme.primary, theme.colorScheme.error)));
    } else {
      // The entity count tells the two reasons apart: no geometry yet, or geometry that could not
      // be laid out.
      layers.push_back(ui::keyed<ui::Container>(
          Key("drawing-workspace-empty"), ui::ContainerOptions{},
          paneText(
              t(in.document.entities().size() == 0 ? "previewAwaitingGeometry" : "previewDisplayUnavailable"),
              theme)));
    }
    // Added in all three cases above, so frames and a placement preview also appear over
    // hypotheses or over the text. The preview pointer is null when nothing is being placed.
    layers.push_back(paint(std::make_shared<DrawingDimensionPainter>(DrawingDimensionPainter::Inputs{
        pass->frames,
        in.placementPreview ? std::make_shared<const DrawingPlacementPreview>(*in.placementPreview) : nullptr,
        in.placementFeatureId, theme.colorScheme.error, theme.colorScheme.surface, in.placementLabel})));
    // A selection whose highlight flag is off is not painted, even though it is present in the
    // inputs.
    if (in.sketchSelection && in.sketchSelection->highlight) {
      layers.push_back(paint(std::make_shared<DrawingSketchSelectionPainter>(
          pass->contours, std::make_shared<const DrawingSketchSelection>(*in.sketchSelection), size)));
    }

    // The feature hit of a tap (16 px) or of a double tap (20 px).
    const auto featureAt = [pass](Offset p, double radius) {
      // The radius is in pane pixels, and both layouts are passed so that the hit works for a
      // document and for hypotheses alike.
      return drawingWorkspaceFeatureAt(pass->document, *pass->hypotheses, pass->fit, p, radius);
    };
    ui::GestureDetector::Callbacks gestures;
    // The order is the priority: a placement pick, then a sketch detail, then a feature. While
    // placing, the branch returns even on a miss, so a tap cannot change the selection by
    // accident.
    gestures.onTapUp = [in, pass, featureAt](Offset p) {
      if (in.onPlacementPick) {
        in.onPlacementPick(drawingPlacementHit(*pass->frames, p, in.placementFeatureId));
        return;
      }
      if (in.onDetailSelected) {
        // A miss here falls through to the feature test below; only a found detail ends the tap.
        if (auto detail = drawingSketchHit(*pass->contours, p)) {
          // The flag is set on the reported detail, so an owner that passes the selection back
          // unchanged gets it highlighted.
          detail->highlight = true;
          in.onDetailSelected(*detail);
          return;
        }
      }
      if (auto feature = featureAt(p, kWorkspaceTapRadius)) {
        if (in.onFeatureSelected) in.onFeatureSelected(*feature);
      }
    };
    // Registered only when needed, because a single tap is held back until the double-tap time has
    // run out. While placing, two quick taps have to stay two separate picks.
    if (in.onContourSelected && !in.onPlacementPick) {
      // onDoubleTap receives no position, so the one from the second tap's press is kept in the
      // pass for it.
      gestures.onDoubleTapDown = [pass](Offset p) { pass->secondTapDown = p; };
      gestures.onDoubleTap = [in, pass, featureAt] {
        if (!pass->secondTapDown) return;
        if (auto feature = featureAt(*pass->secondTapDown, kWorkspaceDoubleTapRadius))
          in.onContourSelected(*feature);
      };
    }
    // One gesture area over the whole pane, left out of the accessibility tree.
    return make<ui::ExcludeSemantics>(ui::keyed<ui::GestureDetector>(
        Key("drawing-workspace-model"), std::move(gestures),
        make<ui::SizedBox>(
            size.width, size.height,
            make<ui::Stack>(std::move(layers), ui::Alignment::topLeft(), ui::StackFit::expand)),
        ui::HitTestBehavior::opaque));
  });
}

ui::WidgetPtr modelColumn(const DrawingVisualWorkspace::Inputs& in, const material::ThemeData& theme) {
  const auto t = [&](std::string_view key) { return reconstructionText(key, in.locale); };
  ui::WidgetList children;
  children.push_back(
      make<ui::Text>(t("workspaceModel"), ui::TextOptions{.style = theme.textTheme.titleMedium}));
  children.push_back(ui::SizedBox::ofHeight(4));
  // The status goes by the entity count and not by the layout, so geometry that cannot be laid out
  // still reads as computed while the pane says that it cannot be shown.
  children.push_back(ui::keyed<ui::Text>(
      Key("drawing-workspace-status"),
      t(in.document.entities().size() == 0 ? "workspaceProvisional" : "workspaceComputed"),
      ui::TextOptions{.style = theme.textTheme.bodySmall}));
  if (drawingPlaneCorrected(in.document)) {
    children.push_back(ui::keyed<ui::Text>(Key("drawing-workspace-plane-corrected"),
                                           t("workspacePlaneCorrected"),
                                           ui::TextOptions{.style = theme.textTheme.bodySmall}));
  }
  children.push_back(ui::SizedBox::ofHeight(8));
  // The height has to be the one modelPaneArea uses for its layouts, or the drawing and the box
  // around it would no longer match.
  children.push_back(make<ui::SizedBox>(-1, kWorkspacePaneHeight, modelPaneArea(in, theme)));
  return reviewColumn(std::move(children));
}

ui::WidgetPtr sourceColumn(const DrawingVisualWorkspace::Inputs& in, const material::ThemeData& theme) {
  const auto t = [&](std::string_view key) { return reconstructionText(key, in.locale); };
  ui::WidgetList children;
  children.push_back(
      make<ui::Text>(t("workspaceSource"), ui::TextOptions{.style = theme.textTheme.titleMedium}));
  children.push_back(ui::SizedBox::ofHeight(4));
  children.push_back(
      make<ui::Text>(t("workspaceSelect"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
  children.push_back(ui::SizedBox::ofHeight(8));
  // Without a source pane the column still shows its title and hint.
  if (in.sourcePane) children.push_back(in.sourcePane);
  return reviewColumn(std::move(children));
}

// Keeps which of the two panes is chosen. Only that pane is in the tree; the other one is left
// out, not hidden.
class DimensionPanesState final : public ui::State<DrawingDimensionPanes> {
 protected:
  ui::WidgetPtr build(ui::BuildContext&) override {
    const DrawingDimensionPanes& w = widget();
    ui::WidgetList chips;
    // Each chip sets a fixed value and ignores the bool it is given, so tapping the chosen chip
    // again does not switch the pane.
    chips.push_back(ui::keyed<material::ChoiceChip>(
        Key("drawing-workspace-tab-source"), w.sourceTitle,
        material::ChipOptions{.selected = !showModel_,
                              .onSelected = [this](bool) { setState([&] { showModel_ = false; }); }}));
    chips.push_back(ui::keyed<material::ChoiceChip>(
        Key("drawing-workspace-tab-model"), w.modelTitle,
        material::ChipOptions{.selected = showModel_,
                              .onSelected = [this](bool) { setState([&] { showModel_ = true; }); }}));
    ui::WidgetList children;
    children.push_back(make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(showModel_ ? w.model : w.source);
    return ui::keyed<ui::Column>(Key("drawing-workspace-dimension-tabs"), std::move(children),
                                 ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = ui::MainAxisSize::min});
  }

 private:
  bool showModel_ = false;
};

}  // namespace

bool drawingPlaneCorrected(const geometry::GeometryDocument& document) {
  const kit::Json& features = document.document()["features"];
  for (std::size_t i = 0; i < features.size(); ++i) {
    const kit::Json& status = features[i]["options"]["recognition"]["rectification"]["status"];
    // One applied feature is enough: statuses "skipped" and "applied" give true. The type test
    // comes first, so a missing or non-string status is passed over.
    if (status.isString() && status.asString() == "applied") return true;
  }
  return false;
}

ui::WidgetPtr DrawingVisualWorkspace::build(ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  ui::WidgetPtr column = modelColumn(in, theme);
  // The wrapper is applied before the arrangement is chosen, so the model element is the same with
  // or without the source column.
  ui::WidgetPtr model = in.modelPane ? in.modelPane(column) : column;
  if (!in.showSource) return model;
  return make<ui::LayoutBuilder>(
      [in = in, model, theme](ui::BuildContext&, const ui::BoxConstraints& constraints) -> ui::WidgetPtr {
        // A visible preview counts as placing here even without a pick callback, whereas the
        // routing of taps in the pane looks at the callback alone.
        const bool placing = in.onPlacementPick || in.placementPreview;
        const auto t = [&](std::string_view key) { return reconstructionText(key, in.locale); };
        ui::WidgetPtr source = sourceColumn(in, theme);
        // The first argument is true because a hidden source has already returned above. At 640 px
        // the columns stand side by side; at 639 px they are stacked, or on tabs while placing.
        switch (drawingWorkspaceArrangement(true, constraints.maxWidth, placing)) {
          case DrawingWorkspaceArrangement::sideBySide:
            return ui::keyed<ui::Row>(Key("drawing-workspace-side-by-side"),
                                      ui::WidgetList{make<ui::Expanded>(source), ui::SizedBox::ofWidth(16),
                                                     make<ui::Expanded>(model)},
                                      ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::start});
          case DrawingWorkspaceArrangement::dimensionTabs:
            return make<DrawingDimensionPanes>(source, model, t("workspaceSource"), t("workspaceModel"));
          // modelOnly is not expected with the source shown; if it came, it would be stacked like
          // the narrow case.
          case DrawingWorkspaceArrangement::stacked:
          case DrawingWorkspaceArrangement::modelOnly:
            break;
        }
        return ui::keyed<ui::Column>(Key("drawing-workspace-stacked"),
                                     ui::WidgetList{source, ui::SizedBox::ofHeight(16), model},
                                     ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                                     .mainAxisSize = ui::MainAxisSize::min});
      });
}

std::unique_ptr<ui::StateBase> DrawingDimensionPanes::createState() const {
  return std::make_unique<DimensionPanesState>();
}

}  // namespace talvaris::drawing_to_dxf
