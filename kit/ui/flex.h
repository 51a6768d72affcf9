// Rows and columns: children in a line with main and cross alignment; Expanded and Flexible share the
// remaining space by their flex factors, Spacer is an empty Expanded.
//
//   make<Row>(WidgetList{make<Text>("Name"), make<Spacer>(), make<Expanded>(field, 2)},
//             FlexOptions{.crossAxisAlignment = CrossAxisAlignment::center})
#pragma once

#include "kit/ui/basic_layout.h"

namespace kit::ui {

enum class MainAxisAlignment { start, end, center, spaceBetween, spaceAround, spaceEvenly };
enum class CrossAxisAlignment { start, end, center, stretch };
enum class MainAxisSize { min, max };

struct FlexOptions {
  MainAxisAlignment mainAxisAlignment = MainAxisAlignment::start;
  CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::center;
  MainAxisSize mainAxisSize = MainAxisSize::max;
  friend bool operator==(const FlexOptions&, const FlexOptions&) = default;
};

class Flex : public MultiChildRenderWidget {
 public:
  Flex(Axis direction, WidgetList children, FlexOptions options = {})
      : MultiChildRenderWidget(std::move(children)), direction(direction), options(options) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const Axis direction;
  const FlexOptions options;
};

class Row final : public Flex {
 public:
  explicit Row(WidgetList children, FlexOptions options = {})
      : Flex(Axis::horizontal, std::move(children), options) {}
};

class Column final : public Flex {
 public:
  explicit Column(WidgetList children, FlexOptions options = {})
      : Flex(Axis::vertical, std::move(children), options) {}
};

// A child of a row or column with a share of the free space; a loose fit lets it be smaller.
class Flexible : public ParentDataWidget {
 public:
  explicit Flexible(WidgetPtr child, int flex = 1, FlexFit fit = FlexFit::loose)
      : ParentDataWidget(std::move(child)), flex(flex), fit(fit) {}
  bool applyParentData(RenderBox& box) const override;
  const int flex;
  const FlexFit fit;
};

class Expanded final : public Flexible {
 public:
  explicit Expanded(WidgetPtr child, int flex = 1) : Flexible(std::move(child), flex, FlexFit::tight) {}
};

class Spacer final : public StatelessWidget {
 public:
  explicit Spacer(int flex = 1) : flex(flex) {}
  WidgetPtr build(BuildContext&) const override;
  const int flex;
};

// The children (none skipped but null ones) with a `gap`-high box between each two, for a column.
WidgetList withVerticalGaps(WidgetList children, double gap);

}  // namespace kit::ui
