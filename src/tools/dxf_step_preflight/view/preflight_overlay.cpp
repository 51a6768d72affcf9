// The preflight's outline overlay.
#include "src/tools/dxf_step_preflight/view/preflight_overlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "kit/paint/canvas.h"
#include "kit/paint/path.h"

namespace talvaris::dxf_step_preflight {

namespace {

kit::ui::Color withAlpha(kit::ui::Color color, double alpha) {
  return kit::ui::Color::fromArgb(static_cast<std::uint8_t>(std::lround(alpha * 255)), color.red(),
                                  color.green(), color.blue());
}

}  // namespace

// The last return serves "step_only" and also any name not listed, so an unknown layer still gets
// a colour.
kit::ui::Color preflightLayerColor(std::string_view layer) {
  if (layer == "dxf") return kit::ui::Color::fromRgb(0x17, 0x5D, 0xA7);
  if (layer == "step") return kit::ui::Color::fromRgb(0x67, 0x43, 0xA5);
  if (layer == "dxf_only") return kit::ui::Color::fromRgb(0xBC, 0x3A, 0x19);
  return kit::ui::Color::fromRgb(0x13, 0x71, 0x5C);
}

void PreflightOverlay::paint(kit::ui::Canvas& canvas, kit::ui::Size size) const {
  std::map<std::string, kit::ui::Path> paths;
  // Inverted infinities, so the first layer kept sets all four sides.
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (const kit::Json& layer : preview_["layers"].elements()) {
    kit::ui::Path path;
    // Even-odd makes a ring inside another a hole whichever way either of them winds.
    path.setFillType(kit::ui::FillType::evenOdd);
    for (const kit::Json& polygon : layer["polygons"].elements()) {
      for (const kit::Json& ring : polygon.elements()) {
        bool first = true;
        for (const kit::Json& point : ring.elements()) {
          // Canvas y grows downwards, so y is negated here and the bounds below are already in
          // canvas direction.
          const kit::ui::Offset at{point[0].asDouble(), -point[1].asDouble()};
          if (first) {
            path.moveTo(at);
          } else {
            path.lineTo(at);
          }
          first = false;
        }
        if (!first) path.close();
      }
    }
    const kit::ui::Rect bounds = path.bounds();
    // Written as negated comparisons so that NaN is skipped too. A skipped layer neither widens
    // the common bounds nor gets drawn.
    if (!(bounds.width() > 0) || !(bounds.height() > 0)) continue;
    left = std::min(left, bounds.left), top = std::min(top, bounds.top);
    right = std::max(right, bounds.right), bottom = std::max(bottom, bounds.bottom);
    paths[std::string(layer["id"].isString() ? layer["id"].asString() : "")] = std::move(path);
  }
  if (paths.empty() || size.width <= 24 || size.height <= 24) return;
  // One scale for both axes keeps the proportions. A 200 by 100 drawing on 424 by 212 gives
  // min(400 / 200, 188 / 100) = 1.88.
  const double s = std::min((size.width - 24) / (right - left), (size.height - 24) / (bottom - top));
  if (!std::isfinite(s) || s <= 0) return;
  canvas.save();
  canvas.clipRect(kit::ui::Rect::fromLTWH(0, 0, size.width, size.height));
  canvas.translate(size.width / 2, size.height / 2);
  canvas.scale(s, s);
  // The last transform applies first: the centre of the bounds moves to the origin, is scaled
  // there, then goes to the middle of the canvas.
  canvas.translate(-(left + right) / 2, -(top + bottom) / 2);
  for (const char* id : {"dxf_only", "step_only"}) {
    const auto found = paths.find(id);
    if (found == paths.end()) continue;
    kit::ui::Paint fill;
    fill.color = withAlpha(preflightLayerColor(id), 0.32);
    canvas.drawPath(found->second, fill);
    kit::ui::Paint stroke;
    stroke.color = preflightLayerColor(id);
    stroke.style = kit::ui::PaintStyle::stroke;
    stroke.strokeWidth = 1.5 / s;
    canvas.drawPath(found->second, stroke);
  }
  // Drawn after the fills, and DXF before STEP: the thinner STEP line lies on the wider DXF one,
  // so both show where they coincide.
  for (const char* id : {"dxf", "step"}) {
    const auto found = paths.find(id);
    if (found == paths.end()) continue;
    kit::ui::Paint stroke;
    stroke.color = withAlpha(preflightLayerColor(id), 0.85);
    stroke.style = kit::ui::PaintStyle::stroke;
    stroke.strokeWidth = (std::string_view(id) == "dxf" ? 3.0 : 1.3) / s;
    canvas.drawPath(found->second, stroke);
  }
  canvas.restore();
}

bool PreflightOverlay::shouldRepaint(const kit::ui::CustomPainter& old) const {
  const auto* previous = dynamic_cast<const PreflightOverlay*>(&old);
  return previous == nullptr || !(previous->preview_ == preview_);
}

}  // namespace talvaris::dxf_step_preflight
