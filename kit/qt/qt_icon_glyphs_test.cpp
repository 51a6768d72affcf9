// Icons drawn from the icon glyphs look exactly as Qt draws their names in the icon font.
#include "kit/qt/qt_icon_glyphs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "kit/paint/text_style.h"
#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_painter_canvas.h"

namespace kit::qt {
namespace {

// A null `height` leaves the style without a line height of its own. The colour has alpha 224, so
// inked pixels also depend on blending with the white beneath them.
ui::TextStyle iconStyle(double size, std::optional<double> height) {
  ui::TextStyle style;
  style.fontFamily = kMaterialIconsFamily;
  style.fontSize = size;
  style.height = height;
  style.color = ui::Color::fromArgb(224, 21, 101, 192);
  return style;
}

// Draws `name` once on a 96 by 96 image. With null `icons` the canvas has no glyph source and
// gives the reference image; `at` and the font size are in units before `scale`, so size 18 at
// scale 2 covers 36 device pixels.
QImage drawn(const std::string& name, const ui::TextStyle& style, ui::Offset at, double scale,
             QtIconGlyphs* icons) {
  QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels; without the fill, neither comparing images nor counting ink
  // would mean anything.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale, scale);
  QPainterCanvas canvas(painter, icons);
  canvas.drawText(name, at, style);
  return image;
}

// Counts pixels that differ from opaque white, the colour drawn() fills with.
int inked(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) != 0xFFFFFFFFu;
  return count;
}

TEST(QtIconGlyphs, IconsLookAsTheirNamesDrawnInTheIconFont) {
  ASSERT_TRUE(loadApplicationFonts().materialIcons);
  struct Case {
    const char* name;
    const char* icon;
    double size;
    std::optional<double> height;
    ui::Offset at;
    double scale = 1;
    bool inks = true;
  };
  // Fractional sizes are the product mark's gears; Qt loads those at whole pixels.
  const Case cases[] = {
      {"a whole size", "lock", 24, 1, {4, 4}},
      {"a size Qt rounds down", "settings", 21.12, 1, {3.25, 7.5}},
      {"a size Qt rounds up", "settings", 17.64, 1, {10, 10}},
      {"half a pixel", "settings", 14.5, 1, {0, 0}},
      {"no line height", "visibility", 20, std::nullopt, {6, 2}},
      {"large", "person", 64, 1, {0, 0}},
      {"scaled device", "mail", 18, 1, {2.5, 3}, 2},
      {"a name the font has no glyph for", "no such icon", 18, 1, {2, 30}, 1, false},
  };
  // Shared by all cases, so the later "settings" sizes run against a name and a base font that are
  // already cached.
  QtIconGlyphs icons;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ui::TextStyle style = iconStyle(c.size, c.height);
    const QImage expected = drawn(c.icon, style, c.at, c.scale, nullptr);
    // Two blank images would compare equal, so the reference must show ink first.
    if (c.inks) ASSERT_GT(inked(expected), 20);
    EXPECT_EQ(drawn(c.icon, style, c.at, c.scale, &icons), expected);
  }
}

TEST(QtIconGlyphs, ANameIsOneGlyphAndEachSizeItsOwn) {
  ASSERT_TRUE(loadApplicationFonts().materialIcons);
  // Taken before the first glyph() call, which is what loads the base font.
  const std::size_t added = addedApplicationFontFiles().size();
  QtIconGlyphs icons;
  // 14.28 pixels at 96 dpi are 10.71 points, which come back as 14.28 and round to 14.
  std::optional<QtIconGlyphs::Glyph> small = icons.glyph("settings", 14.28, 96);
  std::optional<QtIconGlyphs::Glyph> large = icons.glyph("settings", 40, 96);
  ASSERT_TRUE(small && large);
  EXPECT_EQ(small->run.glyphIndexes(), large->run.glyphIndexes());
  ASSERT_EQ(small->run.glyphIndexes().size(), 1);
  EXPECT_EQ(small->run.rawFont().pixelSize(), 14);
  EXPECT_EQ(large->run.rawFont().pixelSize(), 40);
  EXPECT_NE(icons.glyph("lock", 24, 96)->run.glyphIndexes(), small->run.glyphIndexes());
  // Letters that make no ligature are text, not an icon.
  EXPECT_FALSE(icons.glyph("no such icon", 24, 96).has_value());
  // Underscores keep this a plain name, which the ligature tables can answer; the spaces in the
  // one above send it to the text layout instead.
  EXPECT_FALSE(icons.glyph("no_such_icon", 24, 96).has_value());
  // Read from the icon font's file: the font database is not asked to add it.
  EXPECT_EQ(addedApplicationFontFiles().size(), added);
}

TEST(QtIconGlyphs, PixelSizeIsTheOneQtLoadsAFontOfThatManyPoints) {
  struct Case {
    double points;
    int dpi;
    double pixels;
  };
  // 13.23 points at 96 dpi are 17.64 pixels, so 18; 12 points at 144 dpi are exactly 24.
  const Case cases[] = {{15.84, 96, 21}, {13.23, 96, 18}, {10.5, 96, 14},
                        {18, 96, 24},    {12, 144, 24},   {11.25, 96, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    // Exact equality holds because the result is already rounded to a whole number.
    EXPECT_EQ(fontEnginePixelSize(c.points, c.dpi), c.pixels);
  }
}

}  // namespace
}  // namespace kit::qt
