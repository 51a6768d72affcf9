// CustomPaint: a box painted by a screen's own painter (charts, previews, drawings), sized by its child or
// by `size`.
//
//   class Chart : public CustomPainter {
//     void paint(Canvas& c, Size s) const override { c.drawLine({0, s.height}, {s.width, 0}, Paint{}); }
//     bool shouldRepaint(const CustomPainter& old) const override { return true; }
//   };
#pragma once

#include <memory>

#include "kit/ui/render_widget.h"

namespace kit::ui {

class Canvas;

class CustomPainter {
 public:
  virtual ~CustomPainter();
  virtual void paint(Canvas& canvas, Size size) const = 0;
  // True when replacing `old` changes the picture.
  virtual bool shouldRepaint(const CustomPainter& old) const = 0;
  // Whether `position` (local) hits the painting; by default everywhere inside the box.
  virtual bool hitTest(Offset position) const {
    (void)position;
    return true;
  }
};

class CustomPaint final : public SingleChildRenderWidget {
 public:
  CustomPaint(std::shared_ptr<const CustomPainter> painter, Size size = {}, WidgetPtr child = nullptr)
      : SingleChildRenderWidget(std::move(child)), painter(std::move(painter)), size(size) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const std::shared_ptr<const CustomPainter> painter;
  const Size size;
};

class RenderCustomPaint final : public RenderBox {
 public:
  RenderCustomPaint(std::shared_ptr<const CustomPainter> p, Size preferred)
      : painter_(std::move(p)), preferred_(preferred) {}
  const CustomPainter& painter() const { return *painter_; }
  void set(std::shared_ptr<const CustomPainter> p, Size preferred);
  void paint(Canvas& canvas, Offset offset) const override;
  bool hitTestSelf(Offset position) const override { return painter_->hitTest(position); }
  HostViewSpec hostViewSpec() const override { return PaintedHostView{}; }
  void paintHostView(Canvas& canvas, Offset offset) const override;

 protected:
  void performLayout() override;

 private:
  std::shared_ptr<const CustomPainter> painter_;
  Size preferred_;
};

}  // namespace kit::ui
