// kit's Canvas on QPainter, checked pixel by pixel on an image.
#include "kit/qt/qt_painter_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace kit::qt {
namespace {

constexpr QRgb kCanvasRed = 0xFFFF0000;
constexpr QRgb kCanvasClear = 0x00000000;

ui::Paint redFill() {
  ui::Paint p;
  p.color = ui::Color::fromRgb(255, 0, 0);
  p.antiAlias = false;
  return p;
}

class QPainterCanvasTest : public ::testing::Test {
 protected:
  QPainterCanvasTest() : image_(40, 40, QImage::Format_ARGB32) { image_.fill(Qt::transparent); }

  template <class Draw>
  void draw(Draw&& drawing) {
    QPainter painter(&image_);
    QPainterCanvas canvas(painter);
    drawing(canvas);
  }
  QRgb at(int x, int y) const { return image_.pixel(x, y); }

  QImage image_;
};

TEST_F(QPainterCanvasTest, TransformsAndClipsApplyInOrder) {
  draw([](ui::Canvas& c) {
    c.translate(10, 10);
    c.clipRect(ui::Rect::fromLTWH(0, 0, 5, 5));
    c.drawRect(ui::Rect::fromLTWH(0, 0, 20, 20), redFill());
  });
  EXPECT_EQ(at(12, 12), kCanvasRed);
  EXPECT_EQ(at(9, 9), kCanvasClear);
  EXPECT_EQ(at(17, 17), kCanvasClear) << "clipped";
}

TEST_F(QPainterCanvasTest, RestoreUndoesTheTransformAndExtraRestoresAreHarmless) {
  draw([](ui::Canvas& c) {
    c.save();
    c.scale(2, 2);
    c.restore();
    c.restore();  // unbalanced
    c.save();
    c.translate(30, 30);  // left unrestored: the canvas undoes it when it goes
    c.drawRect(ui::Rect::fromLTWH(0, 0, 4, 4), redFill());
  });
  EXPECT_EQ(at(31, 31), kCanvasRed);
  EXPECT_EQ(at(5, 5), kCanvasClear);
  QPainter painter(&image_);
  EXPECT_TRUE(painter.transform().isIdentity());
}

TEST_F(QPainterCanvasTest, EvenOddPathsLeaveTheirHoles) {
  draw([](ui::Canvas& c) {
    ui::Path p;
    p.addRect(ui::Rect::fromLTWH(0, 0, 30, 30));
    p.addRect(ui::Rect::fromLTWH(10, 10, 10, 10));
    p.setFillType(ui::FillType::evenOdd);
    c.drawPath(p, redFill());
  });
  EXPECT_EQ(at(5, 5), kCanvasRed);
  EXPECT_EQ(at(15, 15), kCanvasClear);
}

TEST_F(QPainterCanvasTest, VerticesTakeTheirTriangleColoursAndSkipBadIndices) {
  draw([](ui::Canvas& c) {
    ui::Vertices v;
    v.positions = {{0, 0}, {40, 0}, {0, 40}, {40, 40}};
    v.indices = {0, 1, 2, 1, 3, 2, 0, 1, 99};
    v.colorMode = ui::Vertices::ColorMode::perTriangle;
    v.colors = {ui::Color::fromRgb(255, 0, 0), ui::Color::fromRgb(0, 0, 255), ui::Color::fromRgb(0, 255, 0)};
    c.drawVertices(v, redFill());
  });
  EXPECT_EQ(at(5, 5), kCanvasRed);
  EXPECT_EQ(at(35, 35), 0xFF0000FFu);
}

}  // namespace
}  // namespace kit::qt
