// DecoratedBox paints a colour, gradient, border and corner radius behind its child; Container combines
// it with padding, margin, size, constraints and alignment.
//
//   make<Container>(ContainerOptions{.padding = EdgeInsets::all(12),
//                                    .decoration = BoxDecoration{.color = Color::white(), .borderRadius =
//                                    BorderRadius::circular(18)}},
//                   child)
#pragma once

#include <optional>
#include <vector>

#include "kit/paint/paint.h"
#include "kit/ui/basic_layout.h"

namespace kit::ui {

class Canvas;

struct BorderSide {
  Color color = Color::black();
  double width = 1;
  friend bool operator==(const BorderSide&, const BorderSide&) = default;
};

// A shadow cast by a box: its shape moved by `offset`, grown by `spread` and softened over `blurRadius`.
struct BoxShadow {
  Color color = Color::fromArgb(0x33, 0, 0, 0);
  Offset offset{};
  double blurRadius = 0;
  double spreadRadius = 0;
  friend bool operator==(const BoxShadow&, const BoxShadow&) = default;
};

struct BoxDecoration {
  std::optional<Color> color{};
  std::optional<LinearGradient> gradient{};
  std::optional<BorderSide> border{};  // the same on all sides
  BorderRadius borderRadius{};
  bool circle = false;
  std::vector<BoxShadow> boxShadow{};  // painted below the box, first one lowest
  friend bool operator==(const BoxDecoration&, const BoxDecoration&) = default;
};

// How far the shadows of `d` reach beyond the box on each side.
EdgeInsets shadowExtent(const BoxDecoration& d);
// Paints the shadows of `d` for a box at `r` (a blur drawn as fading rings of the box's shape).
void paintBoxShadows(Canvas& canvas, const BoxDecoration& d, const Rect& r);
// What a decorated box at `r` paints below its child (shadows, colour or gradient) and above it (the
// border, stroked inside the box).
void paintDecorationBackground(Canvas& canvas, const BoxDecoration& d, const Rect& r);
void paintDecorationBorder(Canvas& canvas, const BoxDecoration& d, const Rect& r);

class DecoratedBox final : public SingleChildRenderWidget {
 public:
  DecoratedBox(BoxDecoration decoration, WidgetPtr child)
      : SingleChildRenderWidget(std::move(child)), decoration(std::move(decoration)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const BoxDecoration decoration;
};

class RenderDecoratedBox final : public RenderProxyBox {
 public:
  explicit RenderDecoratedBox(BoxDecoration d) : decoration_(std::move(d)) {}
  const BoxDecoration& decoration() const { return decoration_; }
  void setDecoration(BoxDecoration d);
  void paint(Canvas& canvas, Offset offset) const override;
  // Paints its background and border; an opaque one takes the pointer from native inputs below it.
  HostViewSpec hostViewSpec() const override;
  void paintHostView(Canvas& canvas, Offset offset) const override;
  bool hitTestSelf(Offset) const override { return decoration_.color || decoration_.gradient; }

 private:
  BoxDecoration decoration_;
};

struct ContainerOptions {
  std::optional<Alignment> alignment{};
  EdgeInsets padding{};
  EdgeInsets margin{};
  std::optional<Color> color{};
  std::optional<BoxDecoration> decoration{};
  double width = -1;  // negative: unset
  double height = -1;
  std::optional<BoxConstraints> constraints{};
};

class Container final : public StatelessWidget {
 public:
  explicit Container(ContainerOptions options, WidgetPtr child = nullptr)
      : options(std::move(options)), child(std::move(child)) {}
  WidgetPtr build(BuildContext&) const override;
  const ContainerOptions options;
  const WidgetPtr child;
};

}  // namespace kit::ui
