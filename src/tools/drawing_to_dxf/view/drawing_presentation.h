// The trace mode's result view, DrawingResultView: the source raster under the traced outlines in a
// zoom-and-pan preview (up to 12x), how the scale was settled, the tracing warning, the frame warning, the
// skipped simplification, the counts, the time and the DXF download (or the note that this host cannot save
// files). No screen builds a trace input.
//
//   auto view = kit::ui::make<DrawingResultView>(binding, "pl");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/custom_paint.h"
#include "kit/ui/state.h"
#include "src/tools/drawing_to_dxf/contour_tracer.h"
#include "src/tools/platform/sdk/talvaris_tool.h"

namespace talvaris::drawing_to_dxf {

// What the view shows of one output document, read once per result.
struct DrawingResultFacts {
  int rasterWidth = 0;
  int rasterHeight = 0;
  std::shared_ptr<const std::string> rgba;
  std::shared_ptr<const std::vector<Contour>> contours;  // raster pixels, y down
  bool millimetres = false;
  bool frameSuspected = false;
  bool simplificationSkipped = false;  // a tolerance above 0 with more than 4,000 vertices
  std::int64_t contourCount = 0;
  std::int64_t vertexCount = 0;
  std::int64_t durationMs = 0;

  // From an output document the output check accepted.
  static DrawingResultFacts of(const kit::Json& payload);
};

class DrawingResultView final : public kit::ui::StatefulWidget {
 public:
  DrawingResultView(ToolResultBinding binding, std::string languageCode)
      : binding(std::move(binding)), languageCode(std::move(languageCode)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ToolResultBinding binding;
  const std::string languageCode;
};

// The contours as closed red strokes (208, 0, 64), 1 logical pixel wide, scaled from raster pixels to the
// box.
class DrawingOverlayPainter final : public kit::ui::CustomPainter {
 public:
  DrawingOverlayPainter(int rasterWidth, int rasterHeight,
                        std::shared_ptr<const std::vector<Contour>> contours)
      : rasterWidth_(rasterWidth), rasterHeight_(rasterHeight), contours_(std::move(contours)) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  bool shouldRepaint(const kit::ui::CustomPainter&) const override { return true; }

 private:
  int rasterWidth_;
  int rasterHeight_;
  std::shared_ptr<const std::vector<Contour>> contours_;
};

}  // namespace talvaris::drawing_to_dxf
