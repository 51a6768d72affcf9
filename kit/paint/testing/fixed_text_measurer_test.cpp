// The fixed measurer's line breaking, which every layout test relies on.
#include "kit/paint/testing/fixed_text_measurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit::ui {
namespace {

// Runs a table of texts through layout() with the ellipsis switched on and compares the broken
// lines and the total height with the expected ones. Widths are multiples of the 7 px advance, so
// a width of 28 holds exactly four characters.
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
    // Every line counts at 14 x 1.25 = 17.5 px, the empty one between two newlines too: "ab\n\ncd"
    // is three lines, 52.5 px high.
    EXPECT_EQ(l.size.height, 17.5 * static_cast<double>(c.lines.size()));
  }
}

}  // namespace
}  // namespace kit::ui
