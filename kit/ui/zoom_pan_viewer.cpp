// The zoom-and-pan viewer.
#include "kit/ui/zoom_pan_viewer.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/pointer_listener.h"
#include "kit/ui/render_widget.h"
#include "kit/ui/visibility.h"

namespace kit::ui {

// Keeps a scale and a translation that map the child into the viewport, and a viewer state that
// drives them from wheel, drag and pinch. Input handlers change the controller inside setState,
// and the rebuild that follows reads its transform. The viewport must be set before panning or
// zooming off the origin, since clamp() limits the translation by its size and an empty viewport
// forces it to zero.
ZoomPanController::ZoomPanController(double maxScale) : maxScale_(std::max(1.0, maxScale)) {}

void ZoomPanController::setViewport(Size viewport) {
  viewport_ = viewport;
  clamp();
}

void ZoomPanController::zoomAt(Offset focal, double factor) {
  // Written as a negated comparison so that NaN is refused along with zero and negative factors.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const double next = std::clamp(scale_ * factor, 1.0, maxScale_);
  // The child point under the focal point: (focal - translation) / scale.
  const Offset child{(focal.dx - translation_.dx) / scale_, (focal.dy - translation_.dy) / scale_};
  // The child point above needs the old scale, so the scale changes only now. With scale 2,
  // translation -100 and focal 150, the point is 125; a factor of 1.5 gives scale 3 and
  // translation 150 - 375 = -225.
  scale_ = next;
  translation_ = {focal.dx - child.dx * scale_, focal.dy - child.dy * scale_};
  clamp();
}

void ZoomPanController::panBy(Offset delta) {
  translation_ = {translation_.dx + delta.dx, translation_.dy + delta.dy};
  clamp();
}

void ZoomPanController::reset() {
  scale_ = 1;
  translation_ = {};
}

Affine ZoomPanController::transform() const {
  // The right-hand factor applies first. At scale 2 and translation -40, point 30 lands on 20;
  // swapped, the translation would be scaled too and give -20.
  return Affine::translation(translation_.dx, translation_.dy) * Affine::scaling(scale_, scale_);
}

// A width of 200 at scale 3 allows -400 to 0. The inner min keeps the lower bound from exceeding
// 0, which std::clamp requires.
void ZoomPanController::clamp() {
  // The scaled child (viewport size times the scale) covers the viewport: translation in [size - scaled, 0].
  const double minX = viewport_.width - viewport_.width * scale_;
  const double minY = viewport_.height - viewport_.height * scale_;
  translation_ = {std::clamp(translation_.dx, std::min(minX, 0.0), 0.0),
                  std::clamp(translation_.dy, std::min(minY, 0.0), 0.0)};
}

namespace {

class ZoomPanViewerState final : public State<ZoomPanViewer> {
 protected:
  void initState() override { own_ = ZoomPanController(widget().options.maxScale); }

  void didUpdateWidget(const ZoomPanViewer& old) override {
    if (old.options.maxScale != widget().options.maxScale) {
      ZoomPanController next(widget().options.maxScale);
      // A new controller starts at scale 1, so the old scale serves as the factor and is cut to
      // the new maximum: 6 becomes 4 if that is the limit.
      next.zoomAt({}, own_.scale());
      own_ = next;
    }
  }

  WidgetPtr build(BuildContext&) override {
    return make<LayoutBuilder>([this](BuildContext&, const BoxConstraints& constraints) -> WidgetPtr {
      // Must precede the transform() call below, so that the translation is already clamped to the
      // current size.
      controller().setViewport({constraints.maxWidth, constraints.maxHeight});
      Listener::Callbacks pointer;
      pointer.onPointerScroll = [this](const PointerEvent& event) {
        // A scrollDelta.dy of -240 is 2 notches, a factor of 1.5625 at the default wheelFactor;
        // +120 gives 0.8.
        const double notches = -event.scrollDelta.dy / 120.0;
        setState([&] {
          controller().zoomAt(event.localPosition, std::pow(widget().options.wheelFactor, notches));
        });
      };
      GestureDetector::Callbacks gestures;
      gestures.onPanUpdate = [this](const DragUpdateDetails& details) {
        setState([&] { controller().panBy(details.delta); });
      };
      gestures.onScaleStart = [this](const ScaleStartDetails&) { pinchScale_ = 1; };
      gestures.onScaleUpdate = [this](const ScaleUpdateDetails& details) {
        setState([&] {
          controller().panBy(details.focalDelta);
          // details.scale counts from the start of the pinch while zoomAt wants a step: 1.5
          // followed by 1.8 zooms by 1.2. Panning first brings the content along to the new focal
          // point.
          controller().zoomAt(details.focalPoint, details.scale / pinchScale_);
          pinchScale_ = details.scale;
        });
      };
      return make<ClipRect>(
          make<Listener>(std::move(pointer),
                         make<GestureDetector>(std::move(gestures),
                                               make<Transform>(controller().transform(), widget().child),
                                               HitTestBehavior::opaque),
                         HitTestBehavior::opaque));
    });
  }

 private:
  // Looked up on each call, so a controller given by a later widget takes over at once.
  ZoomPanController& controller() { return widget().controller ? *widget().controller : own_; }
  ZoomPanController own_;
  double pinchScale_ = 1;
};

}  // namespace

std::unique_ptr<StateBase> ZoomPanViewer::createState() const {
  return std::make_unique<ZoomPanViewerState>();
}

}  // namespace kit::ui
