// The review's 2D/3D switch: the flat view, or the shaded solid of the engine's preview mesh with orbit
// (drag), zoom (wheel, + and −) and fit, the loading, failure and no-solid states and the mesh facts. The
// mesh is parsed once per preview object (held by pointer) and shown only while it belongs to the current
// document (its id, revision and geometry hash).
//
//   make<DrawingModelPreview>(DrawingModelPreview::Inputs{.document = doc, .locale = "pl", .flatView = flat,
//                                                         .preview = reply, .onLoad = [this] { load(); }});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/paint/geometry.h"
#include "kit/ui/widget.h"
#include "src/tools/drawing_to_dxf/drawing_preview_mesh.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::drawing_to_dxf {

// The camera of the 3D preview and its rules: drag turns (0.012 rad per px, pitch held in ±1.5), a pinch
// (or the wheel) scales from the zoom at the gesture's start, buttons zoom by 1.25; zoom stays in 0.3..5.
struct DrawingOrbit {
  double yaw = -0.65;
  double pitch = 0.75;
  double zoom = 1;
  double zoomAtGestureStart = 1;

  void start() { zoomAtGestureStart = zoom; }
  void update(kit::ui::Offset delta, double scale);
  // One wheel movement (120 units a notch, upwards zooms in), as a pinch of its own.
  void wheel(double scrollDy);
  void fit() { *this = DrawingOrbit{}; }
  void zoomIn();
  void zoomOut();
};

// The preview object was made for this document: same id, revision and geometry hash.
bool drawingPreviewBelongs(const kit::Json& preview, const geometry::GeometryDocument& document);
// "2 mm · holes: 4 · mesh chord error: 0.05 mm", numbers in their plain form.
std::string drawingMeshFacts(const DrawingPreviewMesh& mesh, const std::string& locale);

class DrawingModelPreview final : public kit::ui::StatefulWidget {
 public:
  struct Inputs {
    geometry::GeometryDocument document;
    std::string locale;
    kit::ui::WidgetPtr flatView;
    std::shared_ptr<const kit::Json> preview;  // the last accepted preview object, or none
    std::function<void()> onLoad;              // none: loading is not allowed
    bool threeDLocked = false;
    bool unsavedChanges = false;
    bool loading = false;
    std::optional<std::string> errorText;
  };
  explicit DrawingModelPreview(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

}  // namespace talvaris::drawing_to_dxf
