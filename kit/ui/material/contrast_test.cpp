// Contrast: the ratio of two colours, and every text-on-background role pair of kit's themes readable.
#include <gtest/gtest.h>

#include "kit/ui/material/theme.h"

namespace kit::ui::material {
namespace {

// Checks contrastRatio against known ratios in both argument orders, then holds each text pair
// that the light and dark themes list to a minimum ratio.
TEST(Contrast, RatioOfKnownPairsEitherWayRound) {
  struct Case {
    const char* name;
    Color a, b;
    double ratio;
  };
  const Case cases[] = {
      {"black on white", Color{0xFF000000}, Color{0xFFFFFFFF}, 21.0},
      {"the same colour", Color{0xFF2589E8}, Color{0xFF2589E8}, 1.0},
      {"the grey that just passes on white", Color{0xFF767676}, Color{0xFFFFFFFF}, 4.54},
      {"a green on a dark blue", Color{0xFF2E7D32}, Color{0xFF0C294B}, 2.86},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ratios in the table are rounded to two decimals, hence the tolerance.
    EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01);
    EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
  }
}

TEST(Contrast, EveryTextRolePairOfBothThemesReads) {
  for (const ThemeData& theme : {ThemeData::light(), ThemeData::dark()}) {
    const std::vector<ThemeData::TextPair> pairs = theme.textPairs();
    // An empty list would otherwise pass, because the loop below would check nothing.
    ASSERT_FALSE(pairs.empty());
    for (const ThemeData::TextPair& p : pairs) {
      SCOPED_TRACE((theme.brightness == Brightness::dark ? "dark: " : "light: ") + p.name);
      // 4.5 to 1 is the WCAG AA minimum for text of normal size.
      EXPECT_GE(contrastRatio(p.text, p.background), 4.5);
    }
  }
}

}  // namespace
}  // namespace kit::ui::material
