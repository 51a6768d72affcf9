// Painting a tree of boxes: the recording canvas in paint order, decorations and their shadows.
#include <gtest/gtest.h>

#include "kit/paint/recording_canvas.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/render_box.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"

namespace kit::ui {
namespace {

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

}  // namespace
}  // namespace kit::ui
