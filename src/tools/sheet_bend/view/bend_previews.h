// The bend planner's live previews: the folded section with its leg dimensions and numbered bends, and
// the flat blank with its shaded bend zones and axes, side by side from 580 logical pixels on.
//
//   make<BendPreview>(plan, highlightedBend, "pl");
#pragma once

#include <memory>
#include <string>

#include "kit/paint/canvas.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/widget.h"
#include "src/tools/sheet_bend/bend_plan.h"

namespace talvaris::sheet_bend {

inline constexpr double kBendPanelsSideBySide = 580;
inline constexpr double kBendCanvasHeight = 170;

class FoldPainter final : public kit::ui::CustomPainter {
 public:
  FoldPainter(std::shared_ptr<const BendPlan> plan, int highlighted, kit::ui::material::ColorScheme colors,
              std::string locale)
      : plan_(std::move(plan)), highlighted_(highlighted), colors_(colors), locale_(std::move(locale)) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;

 private:
  std::shared_ptr<const BendPlan> plan_;
  int highlighted_;
  kit::ui::material::ColorScheme colors_;
  std::string locale_;
};

class BlankPainter final : public kit::ui::CustomPainter {
 public:
  BlankPainter(std::shared_ptr<const BendPlan> plan, int highlighted, kit::ui::material::ColorScheme colors)
      : plan_(std::move(plan)), highlighted_(highlighted), colors_(colors) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;

 private:
  std::shared_ptr<const BendPlan> plan_;
  int highlighted_;
  kit::ui::material::ColorScheme colors_;
};

// The two panels, the blank size (key "blank-size"), the highlighted bend's axis line and the legend.
class BendPreview final : public kit::ui::StatelessWidget {
 public:
  BendPreview(std::shared_ptr<const BendPlan> plan, int highlighted, std::string locale, bool stale = false)
      : plan(std::move(plan)), highlighted(highlighted), locale(std::move(locale)), stale(stale) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::shared_ptr<const BendPlan> plan;
  const int highlighted;
  const std::string locale;
  // The last plan that solved, shown faded in its place while the fields do not solve.
  const bool stale;
};

}  // namespace talvaris::sheet_bend
