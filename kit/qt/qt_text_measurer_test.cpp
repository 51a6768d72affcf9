// The Qt text measurer against what QTextLayout lays out with the same font.
#include "kit/qt/qt_text_measurer.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTextLayout>

#include "kit/qt/qt_fonts.h"

namespace kit::qt {
namespace {

// Single spaces and no newline: the first test rebuilds the text by joining its lines with one
// space, which works only for such a text.
const std::string kPolish =
    "Zażółć gęślą jaźń, czyli pchnąć w tę łódź jeża lub ośm skrzyń fig. Źdźbło żółte, łąka świeża, "
    "a w Łodzi gżegżółka śpiewa nad rzeką.";

// `lines` and `widths` run in parallel: index i is the same line in both.
struct Reference {
  std::vector<QString> lines;
  std::vector<double> widths;
  double lineHeight = 0;
};

// Lays the text out with QTextLayout directly, in the same font and wrap mode as the measurer but
// without its code, to give the expected values. Lines can be created only between `beginLayout`
// and `endLayout`, and each needs its width set before it is read. Newlines are not turned into
// line separators here, so it suits texts without them.
Reference layOut(const std::string& text, const ui::TextStyle& style, double width) {
  QFont font = toQFont(style);
  QTextLayout layout(QString::fromStdString(text), font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  Reference out;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // The space a line breaks at still belongs to that line; the measurer drops it from its text,
    // so it is trimmed here as well.
    out.lines.push_back(layout.text().mid(line.textStart(), line.textLength()).trimmed());
    out.widths.push_back(line.naturalTextWidth());
    // Overwritten on each turn, so the last line's height stays.
    out.lineHeight = line.height();
  }
  layout.endLayout();
  return out;
}

// An empty `height` leaves the line height to the font; a set one is a factor of the font size.
ui::TextStyle textStyle(double size, int weight = 400, bool italic = false, std::optional<double> height = {},
                        double letterSpacing = 0) {
  ui::TextStyle s;
  s.fontSize = size;
  s.fontWeight = weight;
  s.italic = italic;
  s.height = height;
  s.letterSpacing = letterSpacing;
  return s;
}

class QtTextMeasurerTest : public ::testing::Test {
 protected:
  // Runs once, before the first test, so that both sides of a comparison find the same fonts.
  // `measurer_` is new for each test, so no kept layout passes from one test to the next.
  static void SetUpTestSuite() { loadApplicationFonts(); }
  QtTextMeasurer measurer_;
};

TEST_F(QtTextMeasurerTest, WrappedPolishParagraphAgreesWithQTextLayout) {
  struct Case {
    const char* name;
    ui::TextStyle style;
    double width;
  };
  const Case cases[] = {
      {"body 14 in 160", textStyle(14), 160},
      {"bold 16 in 233.5", textStyle(16, 700), 233.5},
      {"italic 12 with line height in 300", textStyle(12, 400, true, 1.5), 300},
      {"spaced 14 in 180", textStyle(14, 400, false, {}, 0.5), 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TextLayout measured = measurer_.layout(kPolish, c.style, c.width, 0, false);
    Reference drawn = layOut(kPolish, c.style, c.width);
    // At least three lines, so the text really wrapped; a text on one line would agree without
    // testing any break.
    ASSERT_GT(drawn.lines.size(), 2u);
    // Stops the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(measured.lines.size(), drawn.lines.size());
    double widest = 0;
    std::string joined;
    for (std::size_t i = 0; i < drawn.lines.size(); ++i) {
      EXPECT_EQ(QString::fromStdString(measured.lines[i].text), drawn.lines[i]) << "line " << i;
      EXPECT_NEAR(measured.lines[i].width, drawn.widths[i], 0.01) << "line " << i;
      EXPECT_LE(measured.lines[i].width, c.width + 0.01) << "line " << i;
      widest = std::max(widest, drawn.widths[i]);
      // Puts back the space dropped at each break, from the second line on. A break inside a word
      // would leave an extra space in `joined`, and a lost letter would shorten it.
      joined += (i ? " " : "") + measured.lines[i].text;
    }
    EXPECT_EQ(joined, kPolish);  // broken at spaces only, no letter lost
    // The italic case has its own height: 1.5 x 12 = 18 for each line. The others take what
    // QTextLayout gives.
    double lineHeight = c.style.height ? *c.style.height * c.style.fontSize : drawn.lineHeight;
    EXPECT_NEAR(measured.lineHeight, lineHeight, 0.01);
    EXPECT_NEAR(measured.size.width, widest, 0.01);
    EXPECT_NEAR(measured.size.height, lineHeight * static_cast<double>(drawn.lines.size()), 0.01);
  }
}

TEST_F(QtTextMeasurerTest, CutsAtMaxLinesWithAnEllipsisThatFits) {
  ui::TextStyle style = textStyle(14);
  ui::TextLayout all = measurer_.layout(kPolish, style, 160, 0, false);
  ui::TextLayout two = measurer_.layout(kPolish, style, 160, 2, true);
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_TRUE(two.didExceedMaxLines);
  EXPECT_EQ(two.lines[0].text, all.lines[0].text);
  EXPECT_TRUE(two.lines[1].text.ends_with("\u2026")) << two.lines[1].text;
  EXPECT_LE(two.lines[1].width, 160.01);
  EXPECT_NEAR(two.size.height, 2 * all.lineHeight, 0.01);

  // The width is unbounded, so nothing needs shortening: the cut comes from the line limit alone.
  // The rest of the text fits as it is, and the ellipsis is then added to the first line's own
  // text, which gives `Zażółć…` with no part of the second word.
  ui::TextLayout oneLine = measurer_.layout("Zażółć\ngęślą", style, ui::kInfinity, 1, true);
  ASSERT_EQ(oneLine.lines.size(), 1u);
  EXPECT_EQ(oneLine.lines[0].text, "Zażółć\u2026");
}

TEST_F(QtTextMeasurerTest, BreaksAtNewlinesAndKeepsEmptyLines) {
  // The middle line holds nothing but its separator, which is stripped from the text, so an empty
  // string of width 0 remains and still counts as a line.
  ui::TextLayout l = measurer_.layout("Gdańsk\n\nSopot", ui::TextStyle{}, ui::kInfinity, 0, false);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.lines[0].text, "Gdańsk");
  EXPECT_EQ(l.lines[1].text, "");
  EXPECT_EQ(l.lines[1].width, 0);
  EXPECT_EQ(l.lines[2].text, "Sopot");
  EXPECT_FALSE(l.didExceedMaxLines);

  // A text ending in a newline has an empty last line (where the cursor of an input goes next).
  ui::TextLayout ended = measurer_.layout("Sopot\n", ui::TextStyle{}, ui::kInfinity, 0, false);
  ASSERT_EQ(ended.lines.size(), 2u);
  EXPECT_EQ(ended.lines[1].text, "");
  // No text still gives one line, so the height is one line height and not 0.
  ui::TextLayout empty = measurer_.layout("", ui::TextStyle{}, 100, 0, false);
  ASSERT_EQ(empty.lines.size(), 1u);
  EXPECT_GT(empty.size.height, 0);
}

// A measurer that laid out texts before gives for each what a fresh one does: every part of the text, style
// and limits that decides the lines tells the kept layouts apart.
TEST_F(QtTextMeasurerTest, KeptLayoutsAreTheirTextsStylesAndLimitsOwn) {
  // Each case after the first differs from it in one respect, save the last, which differs from
  // the one before it only in the ellipsis. Were one of these left out of the key, two cases would
  // share an entry and one would get the other's lines.
  struct Case {
    const char* name;
    std::string text;
    ui::TextStyle style;
    double width;
    int maxLines;
    bool ellipsis;
  };
  const std::string shorter = kPolish.substr(0, 60);
  const Case cases[] = {
      {"body 14 in 160", kPolish, textStyle(14), 160, 0, false},
      {"another text", shorter, textStyle(14), 160, 0, false},
      {"size 16", kPolish, textStyle(16), 160, 0, false},
      {"bold", kPolish, textStyle(14, 700), 160, 0, false},
      {"italic", kPolish, textStyle(14, 400, true), 160, 0, false},
      {"line height", kPolish, textStyle(14, 400, false, 1.5), 160, 0, false},
      {"spaced", kPolish, textStyle(14, 400, false, {}, 0.5), 160, 0, false},
      {"in 200", kPolish, textStyle(14), 200, 0, false},
      {"two lines", kPolish, textStyle(14), 160, 2, false},
      {"two lines with an ellipsis", kPolish, textStyle(14), 160, 2, true},
  };
  // Fills the measurer with all the cases first, so that the second loop is answered from what it
  // kept.
  for (const Case& c : cases) (void)measurer_.layout(c.text, c.style, c.width, c.maxLines, c.ellipsis);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so it has nothing kept and must measure.
    QtTextMeasurer fresh;
    const ui::TextLayout kept = measurer_.layout(c.text, c.style, c.width, c.maxLines, c.ellipsis);
    const ui::TextLayout alone = fresh.layout(c.text, c.style, c.width, c.maxLines, c.ellipsis);
    ASSERT_EQ(kept.lines.size(), alone.lines.size());
    for (std::size_t i = 0; i < kept.lines.size(); ++i) {
      EXPECT_EQ(kept.lines[i].text, alone.lines[i].text) << "line " << i;
      // Compared exactly, with no tolerance: the same input goes through the same calculation, and
      // a kept layout is returned as it was stored.
      EXPECT_EQ(kept.lines[i].width, alone.lines[i].width) << "line " << i;
    }
    EXPECT_EQ(kept.lineHeight, alone.lineHeight);
    EXPECT_EQ(kept.size, alone.size);
    EXPECT_EQ(kept.didExceedMaxLines, alone.didExceedMaxLines);
  }
}

}  // namespace
}  // namespace kit::qt
