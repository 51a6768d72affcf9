// Painting: paths (fill rules, arcs, bounds, transforms), the recording canvas over a tree of boxes, and
// custom painters with triangle lists.
#include "kit/ui/path.h"

#include <gtest/gtest.h>

#include <numbers>

#include "kit/ui/basic_layout.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/recording_canvas.h"
#include "kit/ui/render_box.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"

namespace kit::ui {
namespace {

TEST(Path, FillRulesDecideWhetherNestedContoursAreHoles) {
  Path p;
  p.addRect(Rect::fromLTWH(0, 0, 10, 10));
  p.addRect(Rect::fromLTWH(2, 2, 6, 6));  // same winding direction as the outer square
  struct Case {
    FillType rule;
    Offset point;
    bool inside;
  };
  for (const Case& c : {Case{FillType::nonZero, {5, 5}, true}, Case{FillType::evenOdd, {5, 5}, false},
                        Case{FillType::evenOdd, {1, 5}, true}, Case{FillType::nonZero, {11, 5}, false}}) {
    SCOPED_TRACE(toString(c.point));
    p.setFillType(c.rule);
    EXPECT_EQ(p.contains(c.point), c.inside);
  }
}

TEST(Path, ArcsOvalsAndPolygonsHaveTheirBoundsAndTransform) {
  Path oval;
  oval.addOval(Rect::fromLTWH(10, 20, 40, 20));
  Rect b = oval.bounds();
  EXPECT_NEAR(b.left, 10, 1e-9);
  EXPECT_NEAR(b.right, 50, 1e-9);
  EXPECT_NEAR(b.top, 20, 0.01);
  EXPECT_NEAR(b.bottom, 40, 0.01);
  EXPECT_TRUE(oval.contains({30, 30}));
  EXPECT_FALSE(oval.contains({11, 21}));  // the corner of the bounds is outside the oval

  // A quarter arc from 3 o'clock to 6 o'clock, closed through the centre: a pie slice.
  Path pie;
  pie.moveTo({50, 50});
  pie.arcTo(Rect::fromLTWH(0, 0, 100, 100), 0, std::numbers::pi / 2);
  pie.close();
  EXPECT_TRUE(pie.contains({70, 70}));
  EXPECT_FALSE(pie.contains({30, 70}));

  Path tri;
  tri.addPolygon({{0, 0}, {10, 0}, {0, 10}}, true);
  Path moved = tri.transformed(Affine::translation(100, 0) * Affine::scaling(2, 2));
  EXPECT_EQ(moved.bounds(), (Rect{100, 0, 120, 20}));
  EXPECT_TRUE(moved.contains({104, 4}));
  EXPECT_FALSE(moved.contains({118, 18}));
}

TEST(Affine, InvertsAndComposes) {
  Affine t = Affine::translation(10, 5) * Affine::rotation(std::numbers::pi / 2);
  Offset p = t.apply(Offset{1, 0});
  EXPECT_NEAR(p.dx, 10, 1e-9);
  EXPECT_NEAR(p.dy, 6, 1e-9);
  Offset back = t.inverted()->apply(p);
  EXPECT_NEAR(back.dx, 1, 1e-9);
  EXPECT_NEAR(back.dy, 0, 1e-9);
  EXPECT_FALSE(Affine::scaling(0, 1).inverted().has_value());
}

class Mesh final : public CustomPainter {
 public:
  void paint(Canvas& canvas, Size size) const override {
    Vertices v;
    v.positions = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    v.indices = {0, 1, 2, 1, 3, 2};
    v.colors = {Color::fromRgb(255, 0, 0), Color::fromRgb(0, 0, 255)};
    v.colorMode = Vertices::ColorMode::perTriangle;
    canvas.drawVertices(v, Paint{});
  }
  bool shouldRepaint(const CustomPainter&) const override { return false; }
};

TEST(RecordingCanvas, RecordsTheTreeInPaintOrderWithOffsetsAndOpacity) {
  WidgetTester tester;
  BoxDecoration card{.color = Color::fromRgb(0xF5, 0xF5, 0xF5), .borderRadius = BorderRadius::circular(18)};
  tester.pumpWidget(make<Align>(
      make<Padding>(
          EdgeInsets::all(10),
          make<Column>(WidgetList{make<DecoratedBox>(card, make<SizedBox>(100, 40, make<Text>("Karta"))),
                                  make<Opacity>(0.5, make<Text>("półprzezroczysty")),
                                  make<CustomPaint>(std::make_shared<Mesh>(), Size{30, 20})},
                       FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                   .mainAxisSize = MainAxisSize::min})),
      Alignment::topLeft()));
  RecordingCanvas canvas;
  tester.root().renderView().paint(canvas, {});
  const auto& cmds = canvas.commands();
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].kind, CanvasCommand::Kind::rrect);
  EXPECT_EQ(cmds[0].rect, Rect::fromLTWH(10, 10, 100, 40));
  EXPECT_EQ(cmds[0].radius, BorderRadius::circular(18));
  EXPECT_EQ(cmds[1].kind, CanvasCommand::Kind::text);
  EXPECT_EQ(cmds[1].text, "Karta");
  EXPECT_EQ(cmds[1].rect.topLeft(), (Offset{10, 10}));
  EXPECT_EQ(cmds[2].text, "półprzezroczysty");
  EXPECT_EQ(cmds[2].opacity, 0.5);
  EXPECT_EQ(cmds[2].rect.topLeft(), (Offset{10, 50}));
  EXPECT_EQ(cmds[3].kind, CanvasCommand::Kind::vertices);
  EXPECT_EQ(cmds[3].triangles, 2u);
  EXPECT_EQ(cmds[3].deviceRect, Rect::fromLTWH(10, 67.5, 30, 20));
  EXPECT_EQ(canvas.saveDepth(), 0);
}

TEST(DecoratedBox, PaintsItsShadowsBelowTheBoxWithinTheirExtent) {
  const Color shade = Color::fromArgb(0x40, 0, 0, 0);
  BoxDecoration d{.color = Color::white(),
                  .borderRadius = BorderRadius::circular(8),
                  .boxShadow = {BoxShadow{.color = shade, .offset = {0, 4}, .blurRadius = 4}}};
  EdgeInsets reach = shadowExtent(d);
  EXPECT_EQ(reach.left, 4);
  EXPECT_EQ(reach.top, 0);
  EXPECT_EQ(reach.right, 4);
  EXPECT_EQ(reach.bottom, 8);

  RenderDecoratedBox box(d);
  box.layout(BoxConstraints::tight({100, 50}));
  RecordingCanvas canvas;
  box.paint(canvas, {});
  const std::vector<CanvasCommand>& drawn = canvas.commands();
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn.back().rect, (Rect{0, 0, 100, 50}));  // the box itself last, above its shadow
  EXPECT_EQ(drawn.back().paint.color, Color::white());
  for (std::size_t i = 0; i + 1 < drawn.size(); ++i) {
    SCOPED_TRACE(i);
    const Rect& r = drawn[i].rect;
    EXPECT_GE(r.left, -reach.left);
    EXPECT_GE(r.top, -reach.top);
    EXPECT_LE(r.right, 100 + reach.right);
    EXPECT_LE(r.bottom, 50 + reach.bottom);
    EXPECT_LT(drawn[i].paint.color.alpha(), shade.alpha());
  }
}

TEST(TextMeasurer, BreaksLongWordsNewlinesAndCutsWithAnEllipsis) {
  FixedTextMeasurer m;
  TextStyle s;  // 14 px: 7 px per character
  struct Case {
    std::string name, text;
    double width;
    int maxLines;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases = {
      {"fits", "ab cd", 100, 0, {"ab cd"}},
      {"breaks at the space", "ab cd", 28, 0, {"ab", "cd"}},
      {"breaks inside a long word", "abcdefgh", 28, 0, {"abcd", "efgh"}},
      {"keeps explicit newlines", "ab\n\ncd", 100, 0, {"ab", "", "cd"}},
      {"ellipsis on the last kept line", "one two three", 42, 2, {"one", "two\u2026"}},
      {"ellipsis replaces characters that do not fit", "abcdefghij", 35, 1, {"abcd\u2026"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextLayout l = m.layout(c.text, s, c.width, c.maxLines, true);
    std::vector<std::string> lines;
    for (const auto& line : l.lines) lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(l.size.height, 17.5 * static_cast<double>(c.lines.size()));
  }
}

}  // namespace
}  // namespace kit::ui
