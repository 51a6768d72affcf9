// Wrap: children in runs that break to the next line when full, with spacing inside and between runs.
//
//   make<Wrap>(chips, WrapOptions{.spacing = 8, .runSpacing = 8})
#pragma once

#include "kit/ui/basic_layout.h"

namespace kit::ui {

enum class WrapAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
enum class WrapCrossAlignment { start, end, center };

struct WrapOptions {
  Axis direction = Axis::horizontal;
  double spacing = 0;     // between children of a run
  double runSpacing = 0;  // between runs
  WrapAlignment alignment = WrapAlignment::start;
  WrapAlignment runAlignment = WrapAlignment::start;
  WrapCrossAlignment crossAxisAlignment = WrapCrossAlignment::start;
  friend bool operator==(const WrapOptions&, const WrapOptions&) = default;
};

class Wrap final : public MultiChildRenderWidget {
 public:
  explicit Wrap(WidgetList children, WrapOptions options = {})
      : MultiChildRenderWidget(std::move(children)), options(options) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const WrapOptions options;
};

}  // namespace kit::ui
