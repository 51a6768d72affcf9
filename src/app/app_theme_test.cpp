// The application's themes: every role pair drawn as text on a background reads in light and dark.
#include "src/app/app_theme.h"

#include <gtest/gtest.h>

namespace talvaris {
namespace {

using kit::ui::material::ThemeData;

TEST(AppTheme, EveryTextRolePairReadsInLightAndDark) {
  for (const auto& [name, theme] :
       {std::pair{"light", AppTheme::lightTheme()}, std::pair{"dark", AppTheme::darkTheme()}}) {
    for (const ThemeData::TextPair& p : theme.textPairs()) {
      SCOPED_TRACE(std::string(name) + ": " + p.name);
      EXPECT_GE(kit::ui::material::contrastRatio(p.text, p.background), 4.5);
    }
  }
}

}  // namespace
}  // namespace talvaris
