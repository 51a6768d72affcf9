// Texts drawn from the runs their measuring kept against the same texts drawn by QPainter::drawText.
#include "kit/qt/qt_text_runs.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "kit/paint/geometry.h"
#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_painter_canvas.h"
#include "kit/qt/qt_text_measurer.h"

namespace kit::qt {
namespace {

// Measures a text through QtTextMeasurer, which fills a QtTextRuns store as a side effect, then
// looks at what the store holds. One test paints each text from its kept runs and again without a
// store and compares the pixels; the others check which texts must stay out of the store and which
// parts of the style separate one entry from another. A fresh store per case keeps earlier entries
// from answering a later lookup.
ui::TextStyle styleOf(double size, int weight = 400, bool italic = false, double letterSpacing = 0,
                      std::optional<double> height = std::nullopt) {
  ui::TextStyle style;
  style.fontSize = size;
  style.fontWeight = weight;
  style.italic = italic;
  style.letterSpacing = letterSpacing;
  style.height = height;
  style.color = ui::Color::fromArgb(0xE0, 0x20, 0x30, 0x40);
  return style;
}

// The text drawn at `at` on a white image, from `texts` when given.
QImage drawn(const std::string& text, const ui::TextStyle& style, ui::Offset at, QtTextRuns* texts) {
  // Size, format and render hints are the same for both pictures of a comparison, so a pixel can
  // differ only through the way the text is drawn.
  QImage image(360, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QPainterCanvas canvas(painter, nullptr, texts);
  canvas.drawText(text, at, style);
  return image;
}

TEST(QtTextRunsTest, AMeasuredTextDrawsTheSamePixelsAsDrawText) {
  loadApplicationFonts();
  struct Case {
    const char* name;
    std::string text;
    ui::TextStyle style;
    ui::Offset at;
  };
  const Case cases[] = {
      {"plain", "Urządzenie 42", styleOf(14), {4, 6}},
      {"a fraction of a pixel across and down", "Kątownik 40×40", styleOf(13), {10.3, 5.75}},
      {"a layout's rounding just below a whole pixel", "Serwis 12:30", styleOf(14), {10.999999999999998, 3}},
      {"bold", "Straße Ösen", styleOf(16, 700), {2.5, 4}},
      {"italic", "zażółć gęślą jaźń", styleOf(12, 400, true), {0.4, 0.4}},
      {"letter spacing", "ABC def 123", styleOf(14, 500, false, 0.6), {3, 2}},
      {"its own line height", "Płyta czołowa", styleOf(14, 400, false, 0, 1.6), {1, 1}},
      {"a fallback font", "管道 支架 Профиль Z", styleOf(14), {6.2, 8}},
      {"ligatures and contextual forms", "fi ffl 10:45 -> 3x4", styleOf(15), {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtTextRuns texts;
    QtTextMeasurer measurer(&texts);
    // The unbounded width leaves the text on one line, which is the condition for keeping its
    // runs. The returned layout is ignored.
    measurer.layout(c.text, c.style, ui::kInfinity, 0, false);
    // The resolution is part of the lookup, so it is taken from a QImage, the kind of device
    // drawn() paints on, and not from the screen.
    ASSERT_NE(texts.find(c.text, c.style, QImage(1, 1, QImage::Format_ARGB32).logicalDpiY()), nullptr);
    // Read after the lookup above, which counts as a find too; the drawing must then add exactly
    // one.
    const std::size_t found = texts.foundCount();
    const QImage fromRuns = drawn(c.text, c.style, c.at, &texts);
    EXPECT_EQ(texts.foundCount(), found + 1) << "drawn from its runs";
    // Without this count check above, a canvas that fell back to drawText would pass the pixel
    // comparison trivially.
    EXPECT_TRUE(fromRuns == drawn(c.text, c.style, c.at, nullptr));
  }
}

TEST(QtTextRunsTest, TextsRunsWouldDrawOtherwiseAreNotKept) {
  loadApplicationFonts();
  struct Case {
    const char* name;
    std::string text;
    double width;
    int maxLines;
    bool ellipsis;
  };
  const Case cases[] = {
      {"a tab", "Nr\t42", ui::kInfinity, 0, false},
      {"a line break", "Pierwsza\ndruga", ui::kInfinity, 0, false},
      {"right to left", "مرحبا 42", ui::kInfinity, 0, false},
      {"a bidirectional mark", "abc\u202Edef", ui::kInfinity, 0, false},
      {"wrapped on two lines", "Zażółć gęślą jaźń, czyli pchnąć", 80, 0, false},
      {"cut with an ellipsis", "Zażółć gęślą jaźń, czyli pchnąć", 80, 1, true},
      {"empty", "", ui::kInfinity, 0, false},
  };
  const ui::TextStyle style = styleOf(14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtTextRuns texts;
    QtTextMeasurer measurer(&texts);
    const ui::TextLayout layout = measurer.layout(c.text, style, c.width, c.maxLines, c.ellipsis);
    EXPECT_EQ(texts.find(c.text, style, screenDpi()), nullptr);
    // A wrapped or shortened text could also be kept wrongly under the text of one of its lines,
    // so those are looked up as well.
    for (const ui::TextLine& line : layout.lines)
      EXPECT_EQ(texts.find(line.text, style, screenDpi()), nullptr);
  }
}

TEST(QtTextRunsTest, RunsAreFoundForTheirTextStyleAndResolutionOnly) {
  loadApplicationFonts();
  QtTextRuns texts;
  QtTextMeasurer measurer(&texts);
  const ui::TextStyle style = styleOf(14);
  measurer.layout("Urządzenie", style, ui::kInfinity, 0, false);
  EXPECT_NE(texts.find("Urządzenie", style, screenDpi()), nullptr);
  // Runs hold glyphs and positions but no colour, so one entry serves the same text in any colour.
  ui::TextStyle recoloured = style;
  recoloured.color = ui::Color::fromRgb(0xFF, 0, 0);
  EXPECT_NE(texts.find("Urządzenie", recoloured, screenDpi()), nullptr) << "the colour is the pen's";
  // Each lookup from here changes one thing against the kept entry, such as size 15 for 14 or
  // weight 600 for 400, so a lookup that ignored that property would be caught.
  EXPECT_EQ(texts.find("Urządzenia", style, screenDpi()), nullptr);
  EXPECT_EQ(texts.find("Urządzenie", styleOf(15), screenDpi()), nullptr);
  EXPECT_EQ(texts.find("Urządzenie", styleOf(14, 600), screenDpi()), nullptr);
  EXPECT_EQ(texts.find("Urządzenie", styleOf(14, 400, true), screenDpi()), nullptr);
  EXPECT_EQ(texts.find("Urządzenie", styleOf(14, 400, false, 0.5), screenDpi()), nullptr);
  EXPECT_EQ(texts.find("Urządzenie", style, 2 * screenDpi()), nullptr);
}

}  // namespace
}  // namespace kit::qt
