// The preview painters on a recording canvas: the section polygon scaled and centred, leg dimensions with
// extension lines and arrowheads, numbered bend circles, shaded zones with their axes and the highlighted
// bend in the tertiary colours.
#include "src/tools/sheet_bend/view/bend_previews.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/paint/recording_canvas.h"

namespace talvaris::sheet_bend {
namespace {

using kit::ui::CanvasCommand;
using kit::ui::Color;
using Kind = CanvasCommand::Kind;

// Gives an L two legs and one bend, and any other profile three legs and two bends, so there is
// one bend fewer than legs. A new plan object comes out of each call, even for the same profile,
// and the repaint test relies on that.
std::shared_ptr<const BendPlan> planOf(BendProfile profile) {
  BendInput input;
  input.profile = profile;
  input.outside = profile == BendProfile::l ? std::vector<double>{40, 30} : std::vector<double>{40, 30, 40};
  input.bends.assign(profile == BendProfile::l ? 1 : 2, BendSpec{90, 2, {}});
  return std::make_shared<const BendPlan>(BendPlan::solve(input));
}

kit::ui::material::ColorScheme scheme() {
  return kit::ui::material::ThemeData::light().colorScheme;
}

// Commands come back in the order they were recorded, and the tests index into that order. The
// pointers lead into the canvas's own command list, so the canvas must outlive them and take no
// more drawing while they are in use.
std::vector<const CanvasCommand*> drawn(const kit::ui::RecordingCanvas& canvas, Kind kind, Color color) {
  std::vector<const CanvasCommand*> out;
  for (const CanvasCommand& c : canvas.commands()) {
    // Text carries its colour in the text style and the other kinds in the paint, so the field to
    // compare depends on the kind.
    if (c.kind == kind && (kind == Kind::text ? c.textStyle.color == color : c.paint.color == color))
      out.push_back(&c);
  }
  return out;
}

// at() throws for a line with fewer than two points, which fails the test instead of reading past
// the end.
double lengthOf(const CanvasCommand& line) {
  return std::hypot(line.points.at(1).dx - line.points.at(0).dx, line.points.at(1).dy - line.points.at(0).dy);
}

TEST(FoldPainter, DrawsTheSectionDimensionsAndNumberedBends) {
  const auto plan = planOf(BendProfile::u);
  const kit::ui::material::ColorScheme colors = scheme();
  kit::ui::RecordingCanvas canvas;
  // The highlighted index counts from 0, so 1 lights the bend that is numbered 2 on the drawing.
  FoldPainter(plan, 1, colors, "pl").paint(canvas, {400, 170});

  const auto fills = drawn(canvas, Kind::path, colors.primaryContainer);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->paint.style, kit::ui::PaintStyle::fill);
  const auto outlines = drawn(canvas, Kind::path, colors.primary);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0]->paint.strokeWidth, 1.4);
  // Scaled into 400 - 70 by 170 - 64 (legs included) and centred on the canvas.
  const kit::ui::Rect section = fills[0]->rect;
  EXPECT_LE(section.width(), 330 + 1e-9);
  EXPECT_LE(section.height(), 106 + 1e-9);
  // left + right is twice the centre, so 400 means centred at x = 200, and the tolerance of 4 lets
  // the centre sit up to 2 off.
  EXPECT_NEAR(section.left + section.right, 400, 4);

  // Per leg: two extension lines of 18, the dimension line and two arrowheads of two strokes each.
  const auto lines = drawn(canvas, Kind::line, colors.onSurfaceVariant);
  ASSERT_EQ(lines.size(), 3u * 7);
  for (std::size_t leg = 0; leg < 3; ++leg) {
    SCOPED_TRACE(leg);
    const CanvasCommand* const* group = &lines[leg * 7];
    EXPECT_NEAR(lengthOf(*group[0]), 18, 1e-9);
    EXPECT_NEAR(lengthOf(*group[1]), 18, 1e-9);
    for (int stroke = 3; stroke < 7; ++stroke) EXPECT_NEAR(lengthOf(*group[stroke]), std::hypot(5, 2), 1e-9);
    EXPECT_EQ(group[2]->paint.strokeWidth, 0.85);
  }
  // Leg labels in the screen's language.
  const auto labels = drawn(canvas, Kind::text, colors.onSurface);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0]->text, "A · 40");
  EXPECT_EQ(labels[2]->text, "C · 40");
  EXPECT_EQ(labels[0]->textStyle.fontSize, 11);
  EXPECT_EQ(labels[0]->textStyle.fontWeight, 600);

  // Bend 1 in the primary colour, the highlighted bend 2 in the tertiary one, each numbered.
  const auto plain = drawn(canvas, Kind::oval, colors.primary);
  const auto lit = drawn(canvas, Kind::oval, colors.tertiary);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_NEAR(lit[0]->rect.width(), 15, 1e-9);
  // Each circle's number follows it.
  const auto numberAfter = [&](const CanvasCommand* circle) {
    // Stepping the pointer by one reaches the next recorded command, because the pointers from
    // drawn() lead into the canvas's list and not into a copy. The painter must therefore record a
    // number directly after its circle.
    const CanvasCommand* next = circle + 1;
    EXPECT_EQ(next->kind, Kind::text);
    return next;
  };
  EXPECT_EQ(numberAfter(plain[0])->text, "1");
  EXPECT_EQ(numberAfter(plain[0])->textStyle.color, colors.onPrimary);
  EXPECT_EQ(numberAfter(lit[0])->text, "2");
  EXPECT_EQ(numberAfter(lit[0])->textStyle.color, colors.onTertiary);
}

TEST(BlankPainter, ShadesZonesDrawsAxesAndMarksEdgeA) {
  const auto plan = planOf(BendProfile::z);
  const kit::ui::material::ColorScheme colors = scheme();
  kit::ui::RecordingCanvas canvas;
  BlankPainter(plan, 0, colors).paint(canvas, {400, 170});

  const auto blank = drawn(canvas, Kind::rect, colors.surfaceContainerLow);
  ASSERT_EQ(blank.size(), 1u);
  const kit::ui::Rect r = blank[0]->rect;
  // The smaller of the two scales fits the blank into 348 by 126, which is the canvas less 52 and
  // 44. The height gives 126 / 120 = 1.05, and the width takes over only for a flat length above
  // about 331.
  const double s = std::min(348 / plan->flatLength(), 126 / 120.0);
  EXPECT_NEAR(r.width(), plan->flatLength() * s, 1e-9);
  EXPECT_NEAR(r.height(), 120 * s, 1e-9);
  EXPECT_NEAR(r.left + r.right, 400, 1e-9);
  EXPECT_NEAR(r.top + r.bottom, 170, 1e-9);

  const auto litZone = drawn(canvas, Kind::rect, colors.tertiaryContainer);
  const auto plainZone = drawn(canvas, Kind::rect, colors.primaryContainer);
  ASSERT_EQ(litZone.size(), 1u);
  ASSERT_EQ(plainZone.size(), 1u);
  // Zones and axes are measured from the blank's left edge and share its scale, so subtracting
  // r.left and dividing by s gives back the plan's own lengths.
  EXPECT_NEAR(litZone[0]->rect.left - r.left, plan->bends()[0].zoneStart * s, 1e-9);
  EXPECT_NEAR(plainZone[0]->rect.width(), plan->bends()[1].allowance * s, 1e-9);
  const auto litAxis = drawn(canvas, Kind::line, colors.tertiary);
  const auto plainAxis = drawn(canvas, Kind::line, colors.primary);
  ASSERT_EQ(litAxis.size(), 1u);
  ASSERT_EQ(plainAxis.size(), 1u);
  EXPECT_NEAR(plainAxis[0]->rect.left - r.left, plan->bends()[1].axis() * s, 1e-9);
  EXPECT_EQ(plainAxis[0]->paint.strokeWidth, 1.4);
  EXPECT_NEAR(plainAxis[0]->rect.height(), r.height(), 1e-9);
  const auto outline = drawn(canvas, Kind::rect, colors.primary);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0]->paint.strokeWidth, 1.5);

  std::vector<std::string> labels;
  for (const CanvasCommand* c : drawn(canvas, Kind::text, colors.onSurface)) labels.push_back(c->text);
  // The list also fixes the drawing order. The two bends of a Z carry opposite signs, and the
  // minus is U+2212, not the ASCII hyphen.
  EXPECT_EQ(labels, (std::vector<std::string>{"1+", "2\u2212", "A"}));
}

TEST(PreviewPainters, RepaintOnlyWhenTheirInputsChange) {
  const auto plan = planOf(BendProfile::l);
  const auto other = planOf(BendProfile::l);
  const kit::ui::material::ColorScheme colors = scheme();
  const FoldPainter fold(plan, 0, colors, "en");
  EXPECT_FALSE(FoldPainter(plan, 0, colors, "en").shouldRepaint(fold));
  // Both plans are solved from the same input, so this expects a repaint for a different plan
  // object even when its contents are equal.
  EXPECT_TRUE(FoldPainter(other, 0, colors, "en").shouldRepaint(fold));
  EXPECT_TRUE(FoldPainter(plan, 1, colors, "en").shouldRepaint(fold));
  EXPECT_TRUE(FoldPainter(plan, 0, colors, "pl").shouldRepaint(fold));
  EXPECT_TRUE(
      FoldPainter(plan, 0, kit::ui::material::ThemeData::dark().colorScheme, "en").shouldRepaint(fold));
  const BlankPainter blank(plan, 0, colors);
  EXPECT_FALSE(BlankPainter(plan, 0, colors).shouldRepaint(blank));
  EXPECT_TRUE(BlankPainter(plan, 1, colors).shouldRepaint(blank));
  EXPECT_TRUE(BlankPainter(other, 0, colors).shouldRepaint(blank));
}

}  // namespace
}  // namespace talvaris::sheet_bend
