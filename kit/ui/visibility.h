// Showing, hiding and pointer control: Offstage, Visibility, Opacity, IgnorePointer, AbsorbPointer and
// the clips ClipRect and ClipRRect.
//
//   make<Visibility>(loaded, table)                     // gone while not loaded
//   make<IgnorePointer>(busy, form)                     // taps pass through while busy
#pragma once

#include "kit/ui/basic_layout.h"

namespace kit::ui {

// Lays its child out but neither shows it nor lets it be hit while `offstage`; takes no space then.
class Offstage final : public SingleChildRenderWidget {
 public:
  Offstage(bool offstage, WidgetPtr child) : SingleChildRenderWidget(std::move(child)), offstage(offstage) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const bool offstage;
};

// Shows `child` when visible; otherwise `replacement` (an empty box), or keeps the child's state offstage
// when `maintainState`.
class Visibility final : public StatelessWidget {
 public:
  Visibility(bool visible, WidgetPtr child, bool maintainState = false, WidgetPtr replacement = nullptr)
      : visible(visible),
        child(std::move(child)),
        maintainState(maintainState),
        replacement(std::move(replacement)) {}
  WidgetPtr build(BuildContext&) const override;
  const bool visible;
  const WidgetPtr child;
  const bool maintainState;
  const WidgetPtr replacement;
};

// Keeps every child built and laid out (their state lives on) and shows only the one at `index`.
class IndexedStack final : public StatelessWidget {
 public:
  IndexedStack(std::size_t index, WidgetList children) : index(index), children(std::move(children)) {}
  WidgetPtr build(BuildContext&) const override;
  const std::size_t index;
  const WidgetList children;
};

class Opacity final : public SingleChildRenderWidget {
 public:
  Opacity(double opacity, WidgetPtr child) : SingleChildRenderWidget(std::move(child)), opacity(opacity) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const double opacity;
};

class RenderOpacity final : public RenderProxyBox {
 public:
  explicit RenderOpacity(double o) : opacity_(o) {}
  double opacity() const { return opacity_; }
  void setOpacity(double o);
  void paint(Canvas& canvas, Offset offset) const override;
  // A translucent subtree is composited by one host view.
  HostViewSpec hostViewSpec() const override {
    if (opacity_ >= 1) return {};
    return ContainerHostView{.opacity = opacity_};
  }

 private:
  double opacity_;
};

// While ignoring, neither it nor its subtree can be hit: pointers reach what lies behind.
class IgnorePointer final : public SingleChildRenderWidget {
 public:
  IgnorePointer(bool ignoring, WidgetPtr child)
      : SingleChildRenderWidget(std::move(child)), ignoring(ignoring) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const bool ignoring;
};

// While absorbing, it is hit but its subtree is not: pointers stop here.
class AbsorbPointer final : public SingleChildRenderWidget {
 public:
  AbsorbPointer(bool absorbing, WidgetPtr child)
      : SingleChildRenderWidget(std::move(child)), absorbing(absorbing) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const bool absorbing;
};

class RenderIgnorePointer final : public RenderProxyBox {
 public:
  RenderIgnorePointer(bool ignoring, bool absorbing) : ignoring(ignoring), absorbing(absorbing) {}
  bool hitTest(HitTestResult& result, Offset position) override;
  bool ignoring;
  bool absorbing;
};

class ClipRect final : public SingleChildRenderWidget {
 public:
  explicit ClipRect(WidgetPtr child) : SingleChildRenderWidget(std::move(child)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
};

class ClipRRect final : public SingleChildRenderWidget {
 public:
  ClipRRect(BorderRadius radius, WidgetPtr child)
      : SingleChildRenderWidget(std::move(child)), radius(radius) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const BorderRadius radius;
};

class RenderClip final : public RenderProxyBox {
 public:
  explicit RenderClip(BorderRadius r) : radius_(r) {}
  const BorderRadius& radius() const { return radius_; }
  void setRadius(BorderRadius r);
  void paint(Canvas& canvas, Offset offset) const override;
  std::optional<Rect> clipRect() const override { return Rect::fromOffsetSize({}, size()); }
  HostViewSpec hostViewSpec() const override { return ContainerHostView{.cornerRadius = radius_}; }

 private:
  BorderRadius radius_;
};

}  // namespace kit::ui
