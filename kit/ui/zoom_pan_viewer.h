// A zoom-and-pan viewer: its child fills the viewport at scale 1; the wheel (or a pinch reported as scroll)
// and a two-finger pinch zoom about the pointer (the pinch's focal point) up to the largest scale (never
// below 1) and a drag pans. The child always covers the viewport, so nothing outside it shows.
// ZoomPanController holds the transform (scale, then translation) and can be driven on its own; a viewer
// given one uses it, so its owner can read the zoom or reset it (and rebuild).
//
//   make<ZoomPanViewer>(make<Stack>(...), ZoomPanOptions{.maxScale = 12})
#pragma once

#include <memory>

#include "kit/paint/affine.h"
#include "kit/paint/geometry.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"

namespace kit::ui {

class ZoomPanController {
 public:
  // maxScale below 1 counts as 1.
  explicit ZoomPanController(double maxScale = 4);

  double scale() const { return scale_; }
  Offset translation() const { return translation_; }
  double maxScale() const { return maxScale_; }
  // The viewport's size; the translation is clamped to it.
  void setViewport(Size viewport);
  // Multiplies the scale by `factor` (kept within 1 and maxScale) so that the child point under `focal`
  // (viewport coordinates) stays under it.
  void zoomAt(Offset focal, double factor);
  void panBy(Offset delta);
  void reset();
  // Child to viewport coordinates.
  Affine transform() const;

 private:
  void clamp();
  double maxScale_;
  double scale_ = 1;
  Offset translation_{};
  Size viewport_{};
};

struct ZoomPanOptions {
  double maxScale = 4;
  // Scale change per wheel notch (120 units of scroll).
  double wheelFactor = 1.25;
};

class ZoomPanViewer final : public StatefulWidget {
 public:
  ZoomPanViewer(WidgetPtr child, ZoomPanOptions options = {},
                std::shared_ptr<ZoomPanController> controller = nullptr)
      : child(std::move(child)), options(options), controller(std::move(controller)) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const ZoomPanOptions options;
  // None: the viewer's own, made with options.maxScale.
  const std::shared_ptr<ZoomPanController> controller;
};

}  // namespace kit::ui
