// Single-child layout widgets: padding, alignment, fixed and constrained sizes, fractions, aspect ratio,
// intrinsic sizing and transforms.
//
//   make<Center>(make<ConstrainedBox>(BoxConstraints{.maxWidth = 480}, form))
//   make<Padding>(EdgeInsets::all(16), make<SizedBox>(120, 40, button))
#pragma once

#include <optional>

#include "kit/paint/affine.h"
#include "kit/ui/render_widget.h"

namespace kit::ui {

using WidgetList = std::vector<WidgetPtr>;

class Padding final : public SingleChildRenderWidget {
 public:
  Padding(EdgeInsets padding, WidgetPtr child)
      : SingleChildRenderWidget(std::move(child)), padding(padding) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const EdgeInsets padding;
};

// Places its child by `alignment`; as large as allowed unless a factor sizes it by the child.
class Align : public SingleChildRenderWidget {
 public:
  explicit Align(WidgetPtr child, Alignment alignment = Alignment::center(),
                 std::optional<double> widthFactor = {}, std::optional<double> heightFactor = {})
      : SingleChildRenderWidget(std::move(child)),
        alignment(alignment),
        widthFactor(widthFactor),
        heightFactor(heightFactor) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const Alignment alignment;
  const std::optional<double> widthFactor, heightFactor;
};

class Center final : public Align {
 public:
  explicit Center(WidgetPtr child) : Align(std::move(child)) {}
};

// A box of a fixed width and/or height (negative: unset), within the parent's constraints.
class SizedBox final : public SingleChildRenderWidget {
 public:
  SizedBox(double width, double height, WidgetPtr child = nullptr)
      : SingleChildRenderWidget(std::move(child)), width(width), height(height) {}
  static std::shared_ptr<const SizedBox> expand(WidgetPtr child = nullptr);
  static std::shared_ptr<const SizedBox> shrink(WidgetPtr child = nullptr);
  static std::shared_ptr<const SizedBox> ofWidth(double width, WidgetPtr child = nullptr);
  static std::shared_ptr<const SizedBox> ofHeight(double height, WidgetPtr child = nullptr);
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const double width, height;
};

// Adds constraints (kept within the parent's) on its child.
class ConstrainedBox final : public SingleChildRenderWidget {
 public:
  ConstrainedBox(BoxConstraints constraints, WidgetPtr child)
      : SingleChildRenderWidget(std::move(child)), constraints(constraints) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const BoxConstraints constraints;
};

// Sizes its child to a fraction of the space available (unset factor: the child's own size on that axis).
class FractionallySizedBox final : public SingleChildRenderWidget {
 public:
  FractionallySizedBox(std::optional<double> widthFactor, std::optional<double> heightFactor, WidgetPtr child,
                       Alignment alignment = Alignment::center())
      : SingleChildRenderWidget(std::move(child)),
        widthFactor(widthFactor),
        heightFactor(heightFactor),
        alignment(alignment) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const std::optional<double> widthFactor, heightFactor;
  const Alignment alignment;
};

// Width / height = `ratio`, as large as the constraints allow.
class AspectRatio final : public SingleChildRenderWidget {
 public:
  AspectRatio(double ratio, WidgetPtr child) : SingleChildRenderWidget(std::move(child)), ratio(ratio) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const double ratio;
};

// Sizes its child to the child's maximum intrinsic width (or height).
class IntrinsicWidth final : public SingleChildRenderWidget {
 public:
  explicit IntrinsicWidth(WidgetPtr child) : SingleChildRenderWidget(std::move(child)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
};
class IntrinsicHeight final : public SingleChildRenderWidget {
 public:
  explicit IntrinsicHeight(WidgetPtr child) : SingleChildRenderWidget(std::move(child)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
};

// Paints and hit tests its child through `transform` (layout is not affected).
class Transform final : public SingleChildRenderWidget {
 public:
  Transform(Affine transform, WidgetPtr child)
      : SingleChildRenderWidget(std::move(child)), transform(transform) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const Affine transform;
};

}  // namespace kit::ui
