// kit's Canvas on QPainter, checked pixel by pixel on an image.
#include "kit/qt/qt_painter_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace kit::qt {
namespace {

// Draws through the canvas onto an in-memory image and looks at the pixels that come out. The
// simpler tests probe single points of a transparent image; the two on antialiased fills repeat
// the same scene with a bare QPainter and demand equal images, which guards the canvas's
// shortcuts. Drawing goes through the fixture's draw, which ends the canvas before the image is
// read, so fills still waiting have reached it.
constexpr QRgb kCanvasRed = 0xFFFF0000;
constexpr QRgb kCanvasClear = 0x00000000;

// Antialiasing is off so that the probed pixels hold the exact colour and no blend.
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
    // Declared after the painter and so destroyed before it: the canvas still has an active
    // painter when it draws its waiting fills and undoes open saves.
    QPainterCanvas canvas(painter);
    drawing(canvas);
  }
  QRgb at(int x, int y) const { return image_.pixel(x, y); }

  QImage image_;
};

TEST_F(QPainterCanvasTest, TransformsAndClipsApplyInOrder) {
  draw([](ui::Canvas& c) {
    c.translate(10, 10);
    // The clip is given in translated units and so covers device pixels 10 to 14. The point (17,
    // 17) lies within the drawn rectangle but outside the clip.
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
    // If this scale survived the restore, the later translation would move the square to 60, off
    // the 40 pixel image, and (31, 31) would stay clear.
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

// Antialiased fills draw what Qt's antialiased fill draws, whole-pixel rectangles (drawn without
// blending) and fractional ones (blended at their edges) alike.
TEST_F(QPainterCanvasTest, AntialiasedRectanglesLookAsQtDrawsThem) {
  // The translation is applied after the scale, so dx counts in scaled units.
  struct Case {
    const char* name;
    double scale;
    double dx;
    ui::Rect rect;
    QColor color;
  };
  // The left edge decides most cases: 2.5 + 0.5 = 3 and 1.5 * 2 = 3 fall on whole pixels and take
  // the shortcut without antialiasing, whereas 2.5 + 0.25 = 2.75 and 1.25 * 2 = 2.5 must be
  // blended.
  const Case cases[] = {
      {"whole pixels", 1, 0, ui::Rect::fromLTWH(3, 4, 20, 10), QColor(255, 0, 0)},
      {"translucent on whole pixels", 1, 0, ui::Rect::fromLTWH(3, 4, 20, 10), QColor(0, 0, 255, 120)},
      {"half pixels", 1, 0, ui::Rect::fromLTWH(3.5, 4.5, 20, 10), QColor(255, 0, 0)},
      {"whole after a translation", 1, 0.5, ui::Rect::fromLTWH(2.5, 4, 20, 10), QColor(255, 0, 0)},
      {"half after a translation", 1, 0.25, ui::Rect::fromLTWH(2.5, 4, 20, 10), QColor(255, 0, 0)},
      {"whole after a scale", 2, 0, ui::Rect::fromLTWH(1.5, 2, 10, 5), QColor(0, 128, 0)},
      {"half after a scale", 2, 0, ui::Rect::fromLTWH(1.25, 2, 10, 5), QColor(0, 128, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image_.fill(Qt::white);
    draw([&c](ui::Canvas& canvas) {
      canvas.scale(c.scale, c.scale);
      canvas.translate(c.dx, 0);
      ui::Paint paint;
      paint.color = ui::Color::fromArgb(
          static_cast<std::uint8_t>(c.color.alpha()), static_cast<std::uint8_t>(c.color.red()),
          static_cast<std::uint8_t>(c.color.green()), static_cast<std::uint8_t>(c.color.blue()));
      paint.antiAlias = true;
      canvas.drawRect(c.rect, paint);
    });
    // Size and format match the canvas's image, so the comparison finds differences in drawing and
    // not in how pixels are stored.
    QImage expected(image_.size(), image_.format());
    expected.fill(Qt::white);
    {
      QPainter painter(&expected);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.scale(c.scale, c.scale);
      painter.translate(c.dx, 0);
      painter.setPen(Qt::NoPen);
      painter.setBrush(c.color);
      painter.drawRect(QRectF(c.rect.left, c.rect.top, c.rect.width(), c.rect.height()));
    }
    EXPECT_EQ(image_, expected);
  }
}

TEST_F(QPainterCanvasTest, EvenOddPathsLeaveTheirHoles) {
  draw([](ui::Canvas& c) {
    ui::Path p;
    p.addRect(ui::Rect::fromLTWH(0, 0, 30, 30));
    // A point in the inner square is enclosed twice, an even number, and so counts as outside; a
    // winding fill could paint it.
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
    // Three triangles: the first two split the image along its diagonal in red and blue, and the
    // third names position 99 of four and must be skipped without disturbing the others.
    v.indices = {0, 1, 2, 1, 3, 2, 0, 1, 99};
    v.colorMode = ui::Vertices::ColorMode::perTriangle;
    v.colors = {ui::Color::fromRgb(255, 0, 0), ui::Color::fromRgb(0, 0, 255), ui::Color::fromRgb(0, 255, 0)};
    c.drawVertices(v, redFill());
  });
  EXPECT_EQ(at(5, 5), kCanvasRed);
  EXPECT_EQ(at(35, 35), 0xFF0000FFu);
}

// Fills of one colour as Qt draws them one after the other, every pixel blended, against the canvas, which
// leaves out what an opaque fill covers and fills the inside of a large one in one pass.
TEST_F(QPainterCanvasTest, FillsUnderAnOpaqueFillLookAsWhenAllAreDrawn) {
  struct Fill {
    ui::RRect shape;
    QColor color;
    bool antiAlias = true;
  };
  struct Case {
    const char* name;
    ui::Offset translation;
    double opacity;  // of a layer around the fills
    std::vector<Fill> fills;
  };
  auto rounded = [](double l, double t, double w, double h, double r) {
    return ui::RRect{ui::Rect::fromLTWH(l, t, w, h), ui::BorderRadius::circular(r)};
  };
  auto square = [](double l, double t, double w, double h) {
    return ui::RRect{ui::Rect::fromLTWH(l, t, w, h), {}};
  };
  // The card's alpha defaults to 255, which makes it the opaque fill; the other three are
  // translucent, so the canvas queues them.
  const QColor card(250, 250, 252), shade(0, 0, 0, 19), rim(0, 0, 0, 77), tint(20, 90, 200, 128);
  // The shadow's layers are queued first, and the card drawn last cuts them away beneath its
  // inside. Parts of them reach beyond the card and must still show.
  const std::vector<Fill> shadowed = {{rounded(0.75, 0.75, 198.5, 118.5, 15.25), shade},
                                      {rounded(2.25, 2.25, 195.5, 115.5, 13.75), shade},
                                      {rounded(3, 3, 194, 114, 13), rim},
                                      {rounded(4, 3, 192, 112, 12), card}};
  // The cases cover both outcomes of the split. A card on whole-pixel translations is split; a
  // translation of (0.5, 0.25), a layer opacity of 0.6 and a small card of 30 * 20 = 600 pixels,
  // below the 4096 needed, are not. With edges at 10.5 the 120 by 80 card covers 119 by 79 whole
  // pixels. Translucent fills after the opaque one stay queued until the canvas ends.
  const Case cases[] = {
      {"a card over its shadow", {0, 1}, 1, shadowed},
      {"the same on fractions of a pixel",
       {0, 0},
       1,
       {{rounded(10.3, 8.6, 170.2, 90.7, 9.5), shade},
        {rounded(11.6, 9.1, 168.9, 88.4, 8.25), card},
        {square(30.5, 30.25, 100.5, 40.5), tint}}},
      {"a rectangle over a translucent one",
       {2, 0},
       1,
       {{square(5, 5, 150, 100), tint}, {square(10.5, 10.5, 120, 80), card}}},
      {"without antialiasing",
       {0, 0},
       1,
       {{square(5.5, 5.5, 150, 100), tint, false}, {rounded(10, 10, 120, 80, 6), card, false}}},
      {"translucent fills over the opaque one",
       {0, 0},
       1,
       {{rounded(4, 4, 180, 100, 10), card},
        {square(20, 20, 100, 60), tint},
        {rounded(30, 30, 90, 50, 5), shade}}},
      {"moved by a fraction of a pixel", {0.5, 0.25}, 1, shadowed},
      {"in a translucent layer", {0, 0}, 0.6, shadowed},
      {"a small opaque fill", {0, 0}, 1, {{square(5, 5, 40, 30), tint}, {square(8, 8, 30, 20), card}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the fixture's 40 by 40 image, which would be too small to hold a fill of 4096
    // pixels.
    image_ = QImage(210, 130, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::white);
    draw([&c](ui::Canvas& canvas) {
      canvas.translate(c.translation.dx, c.translation.dy);
      // The layer multiplies the opacity of each drawing inside it, which is why setting the same
      // opacity on the plain painter below gives a fair comparison.
      if (c.opacity < 1) canvas.saveLayer(c.opacity);
      for (const Fill& f : c.fills) {
        ui::Paint paint;
        paint.color = ui::Color::fromArgb(
            static_cast<std::uint8_t>(f.color.alpha()), static_cast<std::uint8_t>(f.color.red()),
            static_cast<std::uint8_t>(f.color.green()), static_cast<std::uint8_t>(f.color.blue()));
        paint.antiAlias = f.antiAlias;
        if (f.shape.radius.isZero()) {
          canvas.drawRect(f.shape.rect, paint);
        } else {
          canvas.drawRRect(f.shape, paint);
        }
      }
      // Draws the fills still waiting while the layer's opacity holds.
      if (c.opacity < 1) canvas.restore();
    });
    QImage expected(image_.size(), image_.format());
    expected.fill(Qt::white);
    {
      // The reference draws the fills in order with nothing left out, so hidden pixels are painted
      // and then painted over.
      QPainter painter(&expected);
      painter.translate(c.translation.dx, c.translation.dy);
      painter.setOpacity(c.opacity);
      painter.setPen(Qt::NoPen);
      for (const Fill& f : c.fills) {
        painter.setRenderHint(QPainter::Antialiasing, f.antiAlias);
        painter.setBrush(f.color);
        const ui::Rect& r = f.shape.rect;
        if (f.shape.radius.isZero()) {
          painter.drawRect(QRectF(r.left, r.top, r.width(), r.height()));
        } else {
          // Uses the canvas's own path function, so that a difference can come from the split and
          // not from the shape of the corners.
          painter.drawPath(roundedRectPath(f.shape));
        }
      }
    }
    EXPECT_TRUE(image_ == expected);
  }
}

}  // namespace
}  // namespace kit::qt
