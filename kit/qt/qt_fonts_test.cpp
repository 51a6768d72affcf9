// The application's fonts load from the system's packages, and icon names draw as single glyphs.
#include "kit/qt/qt_fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kit/paint/text_style.h"
#include "kit/qt/qt_font_match.h"

namespace kit::qt {
namespace {

TEST(ApplicationFonts, AnAliasGetsTheFacesOfItsFamily) {
  loadApplicationFonts();
  ui::TextStyle style;
  style.fontFamily = "AliasedSans";
  EXPECT_NE(QFontInfo(toQFont(style, 96)).family(), QString(kInterFamily));
  addFontFamilyAlias("AliasedSans", kInterFamily);
  EXPECT_EQ(QFontInfo(toQFont(style, 96)).family(), QString(kInterFamily));
}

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

// A scan started early is what the next load finds, only where it read the folder that load names.
TEST(ApplicationFonts, TakeTheReadingStartedEarlyForItsOwnFolder) {
  const std::vector<std::string> installed = loadApplicationFonts().files;
  ASSERT_FALSE(installed.empty());
  struct Case {
    const char* name;
    const char* started;
    const char* loaded;
    bool findsFiles;
  };
  const Case cases[] = {
      {"the same folder", "/usr/share/fonts", "/usr/share/fonts", true},
      {"another folder started", "/nonexistent-font-directory", "/usr/share/fonts", true},
      {"another folder loaded", "/usr/share/fonts", "/nonexistent-font-directory", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startReadingFonts(c.started);
    startReadingFonts("/nonexistent-second-start");  // the first start holds until a load takes it
    const LoadedFonts fonts = loadApplicationFonts(c.loaded);
    EXPECT_EQ(fonts.files, c.findsFiles ? installed : std::vector<std::string>{});
    EXPECT_TRUE(fonts.inter);
    // Taken: the next load reads its folder itself.
    EXPECT_EQ(loadApplicationFonts().files, installed);
  }
}

// The system's folder is read from fontconfig's list, a folder fontconfig does not read by walking it: both
// find the same font files, in folders below too, and nothing of other kinds.
TEST(ApplicationFonts, FindTheSameFilesInAFolderFontconfigReadsOrNot) {
  auto names = [](const std::vector<std::string>& paths) {
    std::set<std::string> out;
    for (const std::string& path : paths) out.insert(path.substr(path.rfind('/') + 1));
    return out;
  };
  const std::vector<std::string> system = loadApplicationFonts(kSystemFontDirectory).files;
  ASSERT_FALSE(system.empty());
  const std::set<std::string> found = names(system);
  for (const char* file : {"Inter-Regular.otf", "Inter-BoldItalic.otf", "MaterialIcons-Regular.ttf"})
    EXPECT_EQ(found.count(file), 1u) << file;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kit-fonts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "nested" / "deeper");
  for (const std::string& path : system)
    std::filesystem::create_symlink(path,
                                    folder / "nested" / "deeper" / std::filesystem::path(path).filename());
  std::filesystem::create_symlink(system.front(), folder / "nested" / "Inter-Regular.woff2");
  const std::vector<std::string> walked = loadApplicationFonts(folder.string()).files;
  std::filesystem::remove_all(folder);
  EXPECT_EQ(names(walked), found);
  for (const std::string& path : walked) EXPECT_EQ(path.rfind(folder.string(), 0), 0u) << path;
}

// The reading thread substitutes ahead the patterns of the styles it is given as Qt asks for them (Inter's
// face of the weight, the size rounded to whole pixels); a style no face has is left to Qt.
TEST(ApplicationFonts, SubstituteTheFirstFramesPatternsAhead) {
  const std::vector<std::string> files = loadApplicationFonts().files;
  auto fileOf = [&files](const std::string& name) {
    auto it = std::find_if(files.begin(), files.end(), [&](const std::string& f) {
      return f.size() > name.size() && f.compare(f.size() - name.size(), name.size(), name) == 0;
    });
    return it == files.end() ? std::string() : *it;
  };
  const std::string bold = fileOf("/Inter-Bold.otf");
  ASSERT_FALSE(bold.empty());
  auto asked = [](const std::string& file, double pixels) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kInterFamily));
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, 0);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
    return pattern;
  };
  auto remembered = [](FcPattern* pattern) {
    const bool answered = substituteRemembered(nullptr, pattern);
    FcPatternDestroy(pattern);
    return answered;
  };
  ui::TextStyle boldStyle;
  boldStyle.fontWeight = 700;
  boldStyle.fontSize = 17.4;  // a size nothing else here asks for
  ui::TextStyle between = boldStyle;
  between.fontWeight = 650;  // no face of its own
  ui::TextStyle other = boldStyle;
  other.fontFamily = "Other Sans";
  startReadingFonts(kSystemFontDirectory, {boldStyle, between, other});
  loadApplicationFonts();
  bool seen = false;
  for (int i = 0; i < 500 && !seen; ++i) {
    seen = remembered(asked(bold, 17));
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(seen) << "the bold face at 17 px was substituted ahead";
  EXPECT_FALSE(remembered(asked(bold, 17.4))) << "Qt asks at whole pixels";
  EXPECT_FALSE(remembered(asked(fileOf("/Inter-SemiBold.otf"), 17)))
      << "nothing was asked of the semi-bold face";
}

// Each face is made available the first time a style needs it, and only the faces around its weight.
TEST(ApplicationFonts, AddEachFaceWhenAStyleFirstNeedsIt) {
  loadApplicationFonts();
  auto added = [] {
    std::vector<std::string> files = availableFontFiles();
    return std::set<std::string>(files.begin(), files.end());
  };
  EXPECT_EQ(added().count("Inter-Regular.otf"), 1u);
  EXPECT_EQ(added().count("Inter-BlackItalic.otf"), 0u);
  struct Case {
    const char* name;
    std::string family;
    int weight;
    bool italic;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {"semi-bold italic", "", 600, true, {"Inter-SemiBoldItalic.otf"}},
      {"between two weights", kInterFamily, 750, false, {"Inter-Bold.otf", "Inter-ExtraBold.otf"}},
      {"beyond the heaviest", "", 1000, false, {"Inter-Black.otf"}},
      {"icons", kMaterialIconsFamily, 400, false, {"MaterialIcons-Regular.ttf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TextStyle style;
    style.fontFamily = c.family;
    style.fontWeight = c.weight;
    style.italic = c.italic;
    toQFont(style, 96);
    for (const std::string& file : c.files) EXPECT_EQ(added().count(file), 1u) << file;
  }
  // Nothing asked for a thin face.
  EXPECT_EQ(added().count("Inter-Thin.otf"), 0u);
  EXPECT_EQ(added().count("Inter-ThinItalic.otf"), 0u);
  const std::size_t before = availableFontFiles().size();
  const std::size_t addedBefore = addedApplicationFontFiles().size();
  loadApplicationFonts();
  EXPECT_EQ(availableFontFiles().size(), before);
  EXPECT_EQ(addedApplicationFontFiles().size(), addedBefore);
}

// The Inter faces that fontconfig lists come from the system's font database: reading one again for the
// application costs FreeType and fontconfig a millisecond a face. The icon font is added all the same.
TEST(ApplicationFonts, TakeTheTextFacesTheSystemListsFromThere) {
  LoadedFonts fonts = loadApplicationFonts();
  FcFontSet* system = FcConfigGetFonts(nullptr, FcSetSystem);
  std::set<std::string> listed;
  for (int i = 0; system != nullptr && i < system->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(system->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
      listed.insert(reinterpret_cast<const char*>(file));
  }
  ASSERT_GT(listed.count("/usr/share/fonts/opentype/inter/Inter-Regular.otf"), 0u)
      << "fonts-inter is installed where fontconfig looks";
  for (int weight : {400, 500, 600, 700}) {
    ui::TextStyle style;
    style.fontWeight = weight;
    EXPECT_EQ(QFontInfo(toQFont(style, 96)).family(), QString(kInterFamily));
  }
  ui::TextStyle icons;
  icons.fontFamily = kMaterialIconsFamily;
  toQFont(icons, 96);
  const std::vector<std::string> addedFiles = addedApplicationFontFiles();
  const std::set<std::string> added(addedFiles.begin(), addedFiles.end());
  for (const std::string& path : fonts.files) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name.rfind("Inter", 0) == 0 && listed.count(path) > 0) EXPECT_EQ(added.count(name), 0u) << name;
  }
  EXPECT_EQ(added.count("MaterialIcons-Regular.ttf"), 1u);
}

// The faces a first frame needs are added before it; drawing those styles afterwards adds no face.
TEST(ApplicationFonts, AddTheFacesOfStylesBeforeTheyAreDrawn) {
  loadApplicationFonts();
  addFontFamilyAlias("EarlySans", kInterFamily);
  auto style = [](std::string family, int weight, bool italic) {
    ui::TextStyle s;
    s.fontFamily = std::move(family);
    s.fontWeight = weight;
    s.italic = italic;
    return s;
  };
  const std::vector<ui::TextStyle> styles = {style("", 300, false), style("EarlySans", 200, true),
                                             style(kMaterialIconsFamily, 400, false)};
  addFontFaces(styles);
  const std::vector<std::string> files = availableFontFiles();
  const std::set<std::string> added(files.begin(), files.end());
  for (const char* file : {"Inter-Light.otf", "Inter-ExtraLightItalic.otf", "MaterialIcons-Regular.ttf"})
    EXPECT_EQ(added.count(file), 1u) << file;
  for (const ui::TextStyle& s : styles) toQFont(s, 96);
  EXPECT_EQ(availableFontFiles(), files);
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
