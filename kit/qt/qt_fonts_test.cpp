// The application's fonts load from the system's packages, and icon names draw as single glyphs.
#include "kit/qt/qt_fonts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>

#include "kit/paint/text_style.h"

namespace kit::qt {
namespace {

TEST(ApplicationFonts, LoadInterAndTheIconFontFromThePackages) {
  LoadedFonts fonts = loadApplicationFonts();
  EXPECT_TRUE(fonts.inter);
  EXPECT_TRUE(fonts.materialIcons);
  EXPECT_TRUE(fonts.missing.empty());
  EXPECT_FALSE(fonts.files.empty());
  EXPECT_EQ(defaultFontFamily(), kInterFamily);
  EXPECT_EQ(QFontInfo(toQFont(ui::TextStyle{})).family(), QString(kInterFamily));

  // An icon's name is a ligature of the icon font: one glyph one em wide, not the letters.
  ui::TextStyle icon;
  icon.fontFamily = kMaterialIconsFamily;
  icon.fontSize = 24;
  QFontMetricsF metrics(toQFont(icon));
  EXPECT_NEAR(metrics.horizontalAdvance("delete"), 24, 0.5);
}

TEST(ApplicationFonts, ReportWhatIsMissing) {
  LoadedFonts fonts = loadApplicationFonts("/nonexistent-font-directory");
  EXPECT_TRUE(fonts.files.empty());
  // Families loaded before stay available.
  EXPECT_TRUE(fonts.inter);
}

TEST(TextStyleFonts, MapSizeWeightAndSlantInLogicalPixels) {
  ui::TextStyle style;
  style.fontSize = 18;
  style.fontWeight = 600;
  style.italic = true;
  QFont f = toQFont(style, 144);
  EXPECT_DOUBLE_EQ(f.pointSizeF(), 9.0);
  EXPECT_EQ(f.weight(), QFont::DemiBold);
  EXPECT_TRUE(f.italic());
}

}  // namespace
}  // namespace kit::qt
