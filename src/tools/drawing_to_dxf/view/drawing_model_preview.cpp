// The review's 2D/3D switch and 3D preview.
#include "src/tools/drawing_to_dxf/view/drawing_model_preview.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/basic_layout.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/pointer_listener.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_mesh_painter.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// Builds the flat/solid switch of the review and holds the camera arithmetic behind it. Each build
// first decides whether the preview fits the current document and parses a newly arrived one, then
// returns early for the flat view or when there is no mesh, so everything below that point can
// rely on one. Drags, pinches, the wheel and the buttons change a single DrawingOrbit inside
// setState, and the rebuild hands its values to a new painter. The chosen view, the parsed mesh
// and the camera live in the state, so they outlast a change of inputs.
constexpr double kTurnPerPixel = 0.012;
// In radians, just short of a quarter turn (about 1.571), which the pitch therefore never reaches.
constexpr double kPitchLimit = 1.5;
constexpr double kZoomMin = 0.3;
constexpr double kZoomMax = 5.0;
// Shared by the buttons and the wheel, so one notch of 120 units zooms exactly as far as one
// press.
constexpr double kZoomStep = 1.25;
constexpr double kMeshHeight = 300;

double zoomClamped(double zoom) {
  return std::clamp(zoom, kZoomMin, kZoomMax);
}

class DrawingModelPreviewState final : public ui::State<DrawingModelPreview> {
 protected:
  ui::WidgetPtr build(ui::BuildContext& context) override {
    const DrawingModelPreview::Inputs& in = widget().in;
    const material::ThemeData& theme = material::Theme::of(context);
    const auto t = [&](std::string_view key) { return reconstructionText(key, in.locale); };
    // The null test has to come first, because the preview is dereferenced for the comparison.
    const bool belongs = in.preview && drawingPreviewBelongs(*in.preview, in.document);
    // Compared by pointer, not content: an equal preview in a new object is parsed again. Holding
    // the pointer also keeps its address from being reused by a later preview. One that does not
    // belong leaves the cache as it is.
    if (belongs && in.preview != cachedPreview_) {
      cachedPreview_ = in.preview;
      auto mesh = DrawingPreviewMesh::parse(*in.preview);
      // A failed parse is cached as null, so a preview without a usable mesh is not parsed again
      // at every build.
      cachedMesh_ = mesh ? std::make_shared<const DrawingPreviewMesh>(std::move(*mesh)) : nullptr;
    }
    // The cache may still hold the mesh of an earlier revision; this condition keeps it off the
    // screen.
    const std::shared_ptr<const DrawingPreviewMesh> mesh = belongs ? cachedMesh_ : nullptr;
    // The lock only overrides the choice and leaves showSolid_ as it was, so the solid returns
    // once the lock is lifted.
    const bool solid = showSolid_ && !in.threeDLocked;

    ui::WidgetList children;
    ui::WidgetList chips;
    chips.push_back(ui::keyed<material::ChoiceChip>(
        Key("drawing-view-2d"), "2D", material::ChipOptions{.selected = !solid, .onSelected = [this](bool) {
                                                              setState([&] { showSolid_ = false; });
                                                            }}));
    material::ChipOptions threeD{.selected = solid};
    // While locked the chip gets no callback, which disables it.
    if (!in.threeDLocked) {
      threeD.onSelected = [this, belongs, onLoad = in.onLoad](bool) {
        setState([&] { showSolid_ = true; });
        // Loads only when the preview is absent or made for another document state. A matching
        // preview without a mesh is not requested again here; the refresh button below does that.
        if (!belongs && onLoad) onLoad();
      };
    }
    chips.push_back(ui::keyed<material::ChoiceChip>(Key("drawing-view-3d"), "3D", std::move(threeD)));
    children.push_back(make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    if (in.unsavedChanges) {
      children.push_back(ui::keyed<ui::Text>(Key("drawing-model-unsaved"), t("modelUnsavedPreview"),
                                             ui::TextOptions{.style = theme.textTheme.bodySmall}));
    }
    if (!solid) {
      if (in.flatView) children.push_back(in.flatView);
      return reviewColumn(std::move(children));
    }
    // Neither progress nor an error returns early, so a mesh that still belongs stays visible
    // beneath them.
    if (in.loading) {
      children.push_back(make<material::LinearProgressIndicator>());
      children.push_back(ui::keyed<ui::Text>(Key("drawing-model-loading"), t("model3dLoading")));
    }
    if (in.errorText) {
      ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      children.push_back(
          ui::keyed<ui::Text>(Key("drawing-model-error"), *in.errorText, ui::TextOptions{.style = error}));
    }
    if (!mesh) {
      // The order matters: the preview may be null unless it belongs, so its code is read only
      // after that test.
      const char* help = !belongs ? "model3dLoadHelp"
                         : (*in.preview)["code"] == Json("drawing.reconstruct.solid_thickness_required")
                             ? "model3dThickness"
                             : "model3dGeometry";
      children.push_back(ui::keyed<ui::Text>(Key(std::string("drawing-model-help:") + help), t(help)));
      children.push_back(ui::keyed<material::OutlinedButton>(
          Key("drawing-load-3d"), t("model3dRefresh"),
          material::ButtonOptions{.onPressed = in.onLoad,
                                  .icon = make<ui::Icon>("refresh", ui::IconOptions{.size = 18})}));
      return reviewColumn(std::move(children));
    }
    children.push_back(make<ui::Text>(t("model3dHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
    ui::GestureDetector::Callbacks orbit;
    // A pan passes scale 1, which sets the zoom back to the one stored at the start. Without
    // start(), a drag after a press on zoom in would jump from 1.25 back to 1.
    orbit.onPanStart = [this](const ui::DragStartDetails&) { orbit_.start(); };
    orbit.onPanUpdate = [this](const ui::DragUpdateDetails& d) {
      setState([&] { orbit_.update(d.delta, 1); });
    };
    orbit.onScaleStart = [this](const ui::ScaleStartDetails&) { orbit_.start(); };
    orbit.onScaleUpdate = [this](const ui::ScaleUpdateDetails& d) {
      setState([&] { orbit_.update(d.focalDelta, d.scale); });
    };
    ui::Listener::Callbacks wheel;
    wheel.onPointerScroll = [this](const ui::PointerEvent& e) {
      setState([&] { orbit_.wheel(e.scrollDelta.dy); });
    };
    // The painter receives the camera values of this build, so a camera change shows only through
    // setState and a rebuild.
    auto painter = std::make_shared<DrawingMeshPainter>(mesh, orbit_.yaw, orbit_.pitch, orbit_.zoom,
                                                        theme.colorScheme.primary);
    children.push_back(make<ui::Semantics>(
        ui::SemanticsProperties{.label = t("model3dLabel")},
        make<ui::Listener>(wheel, ui::keyed<ui::GestureDetector>(
                                      Key("drawing-mesh-orbit"), orbit,
                                      make<ui::CustomPaint>(std::move(painter), ui::Size{0, kMeshHeight})))));
    ui::WidgetList buttons;
    buttons.push_back(ui::keyed<material::TextButton>(
        Key("drawing-mesh-fit"), t("model3dFit"),
        material::ButtonOptions{.onPressed = [this] { setState([&] { orbit_.fit(); }); }}));
    buttons.push_back(ui::keyed<material::IconButton>(
        Key("drawing-mesh-zoom-out"), "remove",
        material::IconButtonOptions{.onPressed = [this] { setState([&] { orbit_.zoomOut(); }); },
                                    .tooltip = t("model3dZoomOut")}));
    buttons.push_back(ui::keyed<material::IconButton>(
        Key("drawing-mesh-zoom-in"), "add",
        material::IconButtonOptions{.onPressed = [this] { setState([&] { orbit_.zoomIn(); }); },
                                    .tooltip = t("model3dZoomIn")}));
    children.push_back(make<ui::Wrap>(std::move(buttons), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    children.push_back(ui::keyed<ui::Text>(Key("drawing-mesh-facts"), drawingMeshFacts(*mesh, in.locale)));
    // Only a literal true counts as ready; a missing or different value shows the draft note.
    if ((*in.preview)["exportReady"] != Json(true)) {
      children.push_back(ui::keyed<ui::Text>(Key("drawing-model-draft"), t("model3dDraft"),
                                             ui::TextOptions{.style = theme.textTheme.bodySmall}));
    }
    return reviewColumn(std::move(children));
  }

 private:
  bool showSolid_ = false;
  std::shared_ptr<const Json> cachedPreview_;
  std::shared_ptr<const DrawingPreviewMesh> cachedMesh_;
  // Not reset when another preview arrives, so the viewing angle survives a new revision of the
  // drawing.
  DrawingOrbit orbit_;
};

}  // namespace

// The two arguments work differently: delta is the movement since the last call and adds up, while
// scale is the total since the gesture began and multiplies the zoom stored by start().
void DrawingOrbit::update(ui::Offset delta, double scale) {
  yaw += delta.dx * kTurnPerPixel;
  // Screen y grows downwards, hence the minus: dragging up raises the pitch. The clamped value is
  // stored, so reversing a drag at the limit takes effect at once.
  pitch = std::clamp(pitch - delta.dy * kTurnPerPixel, -kPitchLimit, kPitchLimit);
  zoom = zoomClamped(zoomAtGestureStart * scale);
}

void DrawingOrbit::wheel(double scrollDy) {
  start();
  update({}, std::pow(kZoomStep, -scrollDy / 120));
}

// Leaves zoomAtGestureStart alone, so the next gesture has to call start() to pick up the new
// zoom.
void DrawingOrbit::zoomIn() {
  zoom = zoomClamped(zoom * kZoomStep);
}

void DrawingOrbit::zoomOut() {
  zoom = zoomClamped(zoom / kZoomStep);
}

// Every part must match; a newer revision is refused just like an older one. The object test
// precedes the key lookups, and a revision that is not an integer is refused before it is
// compared.
bool drawingPreviewBelongs(const Json& preview, const geometry::GeometryDocument& document) {
  return preview.isObject() && preview["documentId"] == Json(document.documentId()) &&
         preview["revision"].isInteger() && preview["revision"] == Json(document.revision()) &&
         preview["geometryHash"] == Json(document.geometryHash());
}

std::string drawingMeshFacts(const DrawingPreviewMesh& mesh, const std::string& locale) {
  // Only the labels follow the locale; the numbers and the unit are written the same way in each
  // language.
  return geometryPlainNumber(mesh.thicknessMm) + " mm \u00b7 " + reconstructionText("model3dHoles", locale) +
         ": " + geometryPlainNumber(mesh.holes) + " \u00b7 " + reconstructionText("model3dChord", locale) +
         ": " + geometryPlainNumber(mesh.chordErrorMm) + " mm";
}

std::unique_ptr<ui::StateBase> DrawingModelPreview::createState() const {
  return std::make_unique<DrawingModelPreviewState>();
}

}  // namespace talvaris::drawing_to_dxf
