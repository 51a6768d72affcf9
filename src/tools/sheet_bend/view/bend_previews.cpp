// The fold and blank painters and the preview panels.
#include "src/tools/sheet_bend/view/bend_previews.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/exclude_semantics.h"
#include "kit/ui/flex.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"
#include "src/tools/sheet_bend/bend_text.h"

namespace talvaris::sheet_bend {

namespace {

using kit::ui::Canvas;
using kit::ui::Color;
using kit::ui::make;
using kit::ui::Offset;
using kit::ui::Paint;
using kit::ui::PaintStyle;
using kit::ui::Rect;
using kit::ui::Size;
using kit::ui::WidgetPtr;

// Indexed by the leg's place in the plan, in the same order as the outside lengths it is printed
// with.
const char* const kFoldLegLetters[] = {"A", "B", "C"};

Paint fill(Color color) {
  return Paint{.color = color, .style = PaintStyle::fill};
}
Paint stroke(Color color, double width) {
  return Paint{.color = color, .style = PaintStyle::stroke, .strokeWidth = width};
}

// An 11 px, weight 600 label centred on `anchor` (its width estimated from its characters).
void label(Canvas& canvas, const std::string& text, Offset anchor, Color color) {
  kit::ui::TextStyle style;
  style.fontSize = 11;
  style.fontWeight = 600;
  style.color = color;
  style.height = 1.2;
  std::size_t characters = 0;
  // Counts UTF-8 characters by leaving out continuation bytes, which have the form 10xxxxxx. "A ·
  // 40" is 7 bytes but 6 characters, since the dot takes two, giving an estimated width of 6 * 11
  // * 0.56 ≈ 37 px.
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
  const double width = static_cast<double>(characters) * 11 * 0.56;
  // The text is placed by its upper left corner, so half the estimated width and half the 13.2 px
  // line height are taken off the anchor.
  canvas.drawText(text, {anchor.dx - width / 2, anchor.dy - 11 * 1.2 / 2}, style);
}

Offset plus(Offset a, Offset b) {
  return {a.dx + b.dx, a.dy + b.dy};
}
Offset times(Offset a, double f) {
  return {a.dx * f, a.dy * f};
}

}  // namespace

// Fits the section into the canvas, then draws the outline, the leg dimensions and the numbered
// bend marks in that order. Plan coordinates grow upwards and canvas coordinates downwards; the
// local mapping at() turns them over, and everything after it works in canvas pixels.
void FoldPainter::paint(Canvas& canvas, Size size) const {
  const BendPlan& plan = *plan_;
  // Starts the bounds from a real point rather than from zero, so a section far from the origin is
  // still framed tightly. The section must have at least one point.
  double minX = plan.section().front().x, maxX = minX, minY = plan.section().front().y, maxY = minY;
  const auto grow = [&](BendPoint p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  };
  for (const BendPoint& p : plan.section()) grow(p);
  // The dimension lines start at the leg ends, so these count towards the bounds even where they
  // lie off the rounded outline.
  for (const FoldLeg& leg : plan.legs()) grow(leg.from), grow(leg.to);
  const double w = size.width, h = size.height;
  // One scale for both axes keeps angles true, and the tighter direction decides. The 70 and 64 px
  // held back leave 35 px at each side and 32 px above and below for dimensions and labels. A 40
  // mm wide section on a 268 px canvas allows at most 198 / 40 = 4.95 px per mm.
  const double s = std::min((w - 70) / (maxX - minX), (h - 64) / (maxY - minY));
  // Centres the drawing and turns y over: the lowest plan point lands at (h + height) / 2, near
  // the bottom, and the highest at (h - height) / 2.
  const auto at = [&](BendPoint p) {
    return Offset{(w - (maxX - minX) * s) / 2 + (p.x - minX) * s,
                  (h + (maxY - minY) * s) / 2 - (p.y - minY) * s};
  };

  std::vector<Offset> outline;
  for (const BendPoint& p : plan.section()) outline.push_back(at(p));
  kit::ui::Path path;
  path.addPolygon(outline, true);
  canvas.drawPath(path, fill(colors_.primaryContainer));
  canvas.drawPath(path, stroke(colors_.primary, 1.4));

  const Paint dimension = stroke(colors_.onSurfaceVariant, 0.85);
  for (std::size_t i = 0; i < plan.legs().size(); ++i) {
    const Offset a = at(plan.legs()[i].from), b = at(plan.legs()[i].to);
    const double length = std::hypot(b.dx - a.dx, b.dy - a.dy);
    // A leg without length has no direction, and the divisions below would fail on it. Written as
    // a negation, the test also skips NaN, which length <= 0 would let through.
    if (!(length > 0)) continue;
    const Offset u{(b.dx - a.dx) / length, (b.dy - a.dy) / length};
    // The direction turned by a quarter: for a leg running right, u = (1, 0) gives (0, -1), which
    // is up on the canvas. The side thus depends on the order of from and to, and swapping them
    // would move the dimension across the leg.
    const Offset nrm{u.dy, -u.dx};
    // The extension lines run 18 px out and the dimension line sits at 15, so they pass it by 3 px
    // as on a technical drawing.
    canvas.drawLine(a, plus(a, times(nrm, 18)), dimension);
    canvas.drawLine(b, plus(b, times(nrm, 18)), dimension);
    const Offset da = plus(a, times(nrm, 15)), db = plus(b, times(nrm, 15));
    canvas.drawLine(da, db, dimension);
    // Arrowheads of two strokes, 5 px along the line and 2 px to either side. The direction is
    // reversed at the second end so that both heads open towards the middle.
    for (const auto& [end, inward] : {std::pair{da, u}, std::pair{db, times(u, -1)}}) {
      canvas.drawLine(end, plus(plus(end, times(inward, 5)), times(nrm, 2)), dimension);
      canvas.drawLine(end, plus(plus(end, times(inward, 5)), times(nrm, -2)), dimension);
    }
    // Another 9 px beyond the dimension line, so the label's centre is 24 px from the leg.
    const Offset middle = plus(times(plus(da, db), 0.5), times(nrm, 9));
    // Prints the length from the input, not one measured off the drawing, so rounding in the
    // geometry cannot alter the figure. Leg i must therefore match outside[i].
    label(canvas, std::string(kFoldLegLetters[i]) + " · " + bendNumber(locale_, plan.input().outside[i]),
          middle, colors_.onSurface);
  }

  // Drawn last so that the marks stay on top of the outline and the dimension lines. An index
  // outside the plan's bends simply lights none of them.
  for (std::size_t i = 0; i < plan.bends().size(); ++i) {
    const bool lit = static_cast<int>(i) == highlighted_;
    const Offset centre = at(plan.bends()[i].arcMid);
    canvas.drawCircle(centre, 7.5, fill(lit ? colors_.tertiary : colors_.primary));
    label(canvas, std::to_string(i + 1), centre, lit ? colors_.onTertiary : colors_.onPrimary);
  }
}

// Plans are compared by pointer, not by content. The editor makes a new plan each time it solves,
// so that repaints, while a stale preview that keeps its old plan does not. The locale counts
// because the leg labels are written in its figures.
bool FoldPainter::shouldRepaint(const kit::ui::CustomPainter& old) const {
  const auto* before = dynamic_cast<const FoldPainter*>(&old);
  return before == nullptr || before->plan_ != plan_ || before->highlighted_ != highlighted_ ||
         before->colors_ != colors_ || before->locale_ != locale_;
}

// Draws the blank with its length across and its width down, again at a single scale so the
// proportions hold. The order matters: sheet, bend zones, axes, and the border last.
void BlankPainter::paint(Canvas& canvas, Size size) const {
  const BendPlan& plan = *plan_;
  const double length = plan.flatLength(), width = plan.input().width;
  // Leaves 26 px at the left and right and 22 px above and below. The "A" and the bend signs are
  // centred 10 px outside the blank and need that room.
  const double s = std::min((size.width - 52) / length, (size.height - 44) / width);
  const Rect blank =
      Rect::fromLTWH((size.width - length * s) / 2, (size.height - width * s) / 2, length * s, width * s);
  canvas.drawRect(blank, fill(colors_.surfaceContainerLow));
  for (std::size_t i = 0; i < plan.bends().size(); ++i) {
    const FlatBend& bend = plan.bends()[i];
    const bool lit = static_cast<int>(i) == highlighted_;
    // The zone covers the strip of sheet the bend uses up: it starts at zoneStart and is as wide
    // as the allowance, so 4.4 mm at 3 px per mm is about 13 px.
    canvas.drawRect(
        Rect::fromLTWH(blank.left + bend.zoneStart * s, blank.top, bend.allowance * s, blank.height()),
        fill(lit ? colors_.tertiaryContainer : colors_.primaryContainer));
    const double axis = blank.left + bend.axis() * s;
    canvas.drawLine({axis, blank.top}, {axis, blank.bottom},
                    stroke(lit ? colors_.tertiary : colors_.primary, 1.4));
    label(canvas, std::to_string(i + 1) + (bend.direction < 1 ? "\u2212" : "+"), {axis, blank.top - 10},
          colors_.onSurface);
  }
  // The border follows the zones because they reach its full height and would otherwise cover its
  // inner half.
  canvas.drawRect(blank, stroke(colors_.primary, 1.5));
  label(canvas, "A", {blank.left - 10, blank.top + blank.height() / 2}, colors_.onSurface);
}

// The locale is left out on purpose-neutral grounds: the labels here are bend numbers, signs and
// the letter A, which do not change with the language.
bool BlankPainter::shouldRepaint(const kit::ui::CustomPainter& old) const {
  const auto* before = dynamic_cast<const BlankPainter*>(&old);
  return before == nullptr || before->plan_ != plan_ || before->highlighted_ != highlighted_ ||
         before->colors_ != colors_;
}

WidgetPtr BendPreview::build(kit::ui::BuildContext& context) const {
  const kit::ui::material::ThemeData& theme = kit::ui::material::Theme::of(context);
  const kit::ui::material::ColorScheme& colors = theme.colorScheme;
  const auto t = [&](std::string_view key) { return bendText(key, locale); };
  const auto n = [&](double x) { return bendNumber(locale, x); };
  const auto panel = [&, colors](const std::string& title,
                                 std::shared_ptr<const kit::ui::CustomPainter> painter,
                                 double width) -> WidgetPtr {
    kit::ui::BoxDecoration decoration;
    decoration.color = colors.surfaceContainerLowest;
    decoration.border = kit::ui::BorderSide{.color = colors.outlineVariant, .width = 1};
    decoration.borderRadius = kit::ui::BorderRadius::circular(12);
    // The canvas is 16 px narrower than the panel to make up for the 8 px padding on both sides: a
    // 284 px panel holds a 268 px drawing.
    return make<kit::ui::Container>(
        kit::ui::ContainerOptions{
            .padding = kit::ui::EdgeInsets::all(8), .decoration = decoration, .width = width},
        make<kit::ui::Column>(
            kit::ui::WidgetList{
                make<kit::ui::Text>(title, kit::ui::TextOptions{.style = theme.textTheme.titleSmall,
                                                                .align = kit::ui::TextAlign::center}),
                kit::ui::SizedBox::ofHeight(4),
                make<kit::ui::CustomPaint>(std::move(painter), Size{width - 16, kBendCanvasHeight}),
            },
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::center,
                                 .mainAxisSize = kit::ui::MainAxisSize::min}));
  };
  // The painters are made once, outside the layout callback, so a change from side by side to
  // stacked reuses the same two.
  auto fold = std::make_shared<const FoldPainter>(plan, highlighted, colors, locale);
  auto blank = std::make_shared<const BlankPainter>(plan, highlighted, colors);
  const std::string folded = t("folded"), flat = t("flat");
  // The choice of layout needs the width the parent really offers, which is known during layout
  // and not yet in build.
  WidgetPtr panels = make<kit::ui::LayoutBuilder>(
      [panel, fold, blank, folded, flat](kit::ui::BuildContext&,
                                         const kit::ui::BoxConstraints& constraints) -> WidgetPtr {
        // A parent may leave the width unbounded, as a horizontal scroll view does. Panels need a
        // finite size, so 600 stands in for it.
        const double width = std::isfinite(constraints.maxWidth) ? constraints.maxWidth : 600;
        if (width >= kBendPanelsSideBySide) {
          const double each = (width - 12) / 2;
          return make<kit::ui::Row>(
              kit::ui::WidgetList{panel(folded, fold, each), kit::ui::SizedBox::ofWidth(12),
                                  panel(flat, blank, each)},
              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
        }
        return make<kit::ui::Column>(
            kit::ui::WidgetList{panel(folded, fold, width), kit::ui::SizedBox::ofHeight(12),
                                panel(flat, blank, width)},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                                 .mainAxisSize = kit::ui::MainAxisSize::min});
      });
  // A stale plan can have fewer bends than the selected profile. If an L solved last and bend 2 of
  // an unsolvable U is highlighted, clamp(1, 0, 0) gives 0 and the text names bend 1. The plan
  // must have a bend, since clamp needs its upper limit not to be below the lower.
  const int shown = std::clamp(highlighted, 0, static_cast<int>(plan->bends().size()) - 1);
  const FlatBend& bend = plan->bends()[static_cast<std::size_t>(shown)];
  WidgetPtr preview = make<kit::ui::Column>(
      kit::ui::WidgetList{
          panels,
          kit::ui::SizedBox::ofHeight(10),
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key(stale ? "blank-size-stale" : "blank-size"),
                                        n(plan->flatLength()) + " × " + n(plan->input().width) + " mm",
                                        kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
          make<kit::ui::Text>(t("bend") + " " + std::to_string(shown + 1) + " · " + t("axis") + " " +
                              n(bend.axis()) + " mm"),
          make<kit::ui::Text>(t("axes"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
      },
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
  // A stale preview keeps its full size, so the fields below it do not move. It is faded to 35 %,
  // takes no pointer input and is hidden from screen readers, which would otherwise read out the
  // old blank size as if it were current.
  if (!stale) return preview;
  return make<kit::ui::ExcludeSemantics>(
      make<kit::ui::IgnorePointer>(true, make<kit::ui::Opacity>(0.35, std::move(preview))));
}

}  // namespace talvaris::sheet_bend
