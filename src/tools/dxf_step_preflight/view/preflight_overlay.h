// The outline overlay of a preflight report's preview: each layer one even-odd path (y up), the areas
// only in one file filled, then the DXF and STEP outlines stroked at widths that do not scale, all within
// a margin of 12 and clipped to the canvas.
//
//   make<kit::ui::CustomPaint>(std::make_shared<PreflightOverlay>(report["preview"]));
#pragma once

#include <optional>
#include <string_view>

#include "kit/json/json.h"
#include "kit/paint/color.h"
#include "kit/ui/custom_paint.h"

namespace talvaris::dxf_step_preflight {

// The colour of a preview layer ("dxf", "step", "dxf_only", "step_only"), also the legend's.
kit::ui::Color preflightLayerColor(std::string_view layer);

class PreflightOverlay final : public kit::ui::CustomPainter {
 public:
  explicit PreflightOverlay(kit::Json preview) : preview_(std::move(preview)) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // Only for another preview.
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;

 private:
  kit::Json preview_;
};

}  // namespace talvaris::dxf_step_preflight
