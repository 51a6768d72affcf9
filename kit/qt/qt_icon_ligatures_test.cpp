// Icon names ligated from the icon font's own tables give the glyph the shaper gives, and tables that hold
// more than plain ligatures are left to the shaper.
#include "kit/qt/qt_icon_ligatures.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <string>

#include "kit/paint/text_style.h"
#include "kit/qt/qt_fonts.h"

namespace kit::qt {
namespace {

std::string_view view(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The glyphs Qt's shaper makes of `name` in the icon font.
std::vector<std::uint32_t> shaped(const std::string& name) {
  ui::TextStyle style;
  style.fontFamily = kMaterialIconsFamily;
  style.fontSize = 24;
  QTextLayout layout(QString::fromStdString(name), toQFont(style));
  layout.beginLayout();
  layout.createLine().setLineWidth(1e6);
  layout.endLayout();
  std::vector<std::uint32_t> glyphs;
  for (const QGlyphRun& run : layout.glyphRuns())
    for (quint32 glyph : run.glyphIndexes()) glyphs.push_back(glyph);
  return glyphs;
}

TEST(IconLigatures, NamesBecomeTheGlyphTheShaperMakesOfThem) {
  ASSERT_TRUE(loadApplicationFonts().materialIcons);
  QRawFont font(QString::fromStdString(iconFontFile()), 24);
  ASSERT_TRUE(font.isValid());
  const QByteArray gsub = font.fontTable("GSUB");
  const QByteArray gpos = font.fontTable("GPOS");
  std::optional<IconLigatures> ligatures = IconLigatures::read(view(gsub), view(gpos));
  ASSERT_TRUE(ligatures.has_value());
  // Names that begin other names ("lock", "lock_open"), digits first, one letter, and no icon's name.
  const char* const names[] = {"settings",
                               "settings_applications",
                               "lock",
                               "lock_open",
                               "lock_outline",
                               "visibility",
                               "visibility_off",
                               "arrow_back",
                               "arrow_drop_down",
                               "mail",
                               "person",
                               "login",
                               "logout",
                               "add",
                               "add_box",
                               "10k",
                               "3d_rotation",
                               "x",
                               "delete",
                               "no_such_icon"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::vector<std::uint32_t> expected = shaped(name);
    const QList<quint32> letters = font.glyphIndexesForString(QString::fromUtf8(name));
    const std::optional<std::uint32_t> glyph =
        ligatures->ligate(std::vector<std::uint32_t>(letters.begin(), letters.end()));
    if (expected.size() == 1) {
      EXPECT_EQ(glyph, expected.front());
    } else {
      EXPECT_EQ(glyph, std::nullopt);
    }
  }
}

// A GSUB table of one lookup (a ligature substitution unless told otherwise) in feature `tag`: the glyphs
// 10, 11 become 50, and 10, 11, 12 become 51 (listed in `order`).
class TableBuilder {
 public:
  std::string gsub(const char* tag = "liga", std::uint16_t lookupType = 4, std::uint16_t lookupFlags = 0,
                   bool longestFirst = false) const {
    std::string t;
    put(t, 1), put(t, 0), put(t, 10), put(t, 12), put(t, 26);       // header: scripts at 10 (empty)
    put(t, 0);                                                      // 10: script list, no scripts
    put(t, 1), t += tag, put(t, 8);                                 // 12: feature list, its feature at +8
    put(t, 0), put(t, 1), put(t, 0);                                // 20: feature: lookup 0
    put(t, 1), put(t, 4);                                           // 26: lookup list, the lookup at +4
    put(t, lookupType), put(t, lookupFlags), put(t, 1), put(t, 8);  // 30: lookup, its subtable at +8
    // 38: ligature substitution: coverage at +8, one ligature set at +14
    put(t, 1), put(t, 8), put(t, 1), put(t, 14);
    put(t, 1), put(t, 1), put(t, 10);  // 46: coverage: glyph 10
    put(t, 2);                         // 52: ligature set of two
    put(t, 6), put(t, 14);
    const std::uint16_t first = longestFirst ? 51 : 50, second = longestFirst ? 50 : 51;
    ligature(t, first), ligature(t, second);
    return t;
  }

 private:
  static void put(std::string& t, std::uint16_t v) {
    t += static_cast<char>(v >> 8);
    t += static_cast<char>(v & 0xFF);
  }
  static void ligature(std::string& t, std::uint16_t glyph) {
    put(t, glyph);
    if (glyph == 50) {
      put(t, 2), put(t, 11), put(t, 0);  // padded to the same size as the other
    } else {
      put(t, 3), put(t, 11), put(t, 12);
    }
  }
};

TEST(IconLigatures, TheFirstLigatureThatMatchesIsTheOneTaken) {
  const std::string table = TableBuilder().gsub();
  std::optional<IconLigatures> ligatures = IconLigatures::read(table, {});
  ASSERT_TRUE(ligatures.has_value());
  EXPECT_EQ(ligatures->ligate({10, 11}), 50u);
  // 10, 11 is listed first: it takes the first two glyphs and leaves 12 apart.
  EXPECT_EQ(ligatures->ligate({10, 11, 12}), std::nullopt);
  const std::string longestFirst = TableBuilder().gsub("liga", 4, 0, true);
  EXPECT_EQ(IconLigatures::read(longestFirst, {})->ligate({10, 11, 12}), 51u);
  EXPECT_EQ(ligatures->ligate({10}), 10u) << "one glyph stays itself";
  EXPECT_EQ(ligatures->ligate({11, 12}), std::nullopt);
  EXPECT_EQ(ligatures->ligate({10, 13}), std::nullopt);
  EXPECT_EQ(ligatures->ligate({}), std::nullopt);
  EXPECT_EQ(ligatures->ligate({0}), std::nullopt) << "a character the font lacks";
}

TEST(IconLigatures, TablesWithMoreThanPlainLigaturesAreLeftToTheShaper) {
  struct Case {
    const char* name;
    std::string gsub;
    std::string gpos;
  };
  TableBuilder b;
  const std::string plain = b.gsub();
  // GPOS with one feature: positioning the shaper would apply.
  std::string gpos("\x00\x01\x00\x00\x00\x0a\x00\x0a\x00\x0c\x00\x01", 12);
  const Case cases[] = {
      {"another feature", b.gsub("smcp"), {}},    {"another kind of lookup", b.gsub("liga", 1), {}},
      {"lookup flags", b.gsub("liga", 4, 8), {}}, {"positioning", plain, gpos},
      {"cut short", plain.substr(0, 36), {}},     {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(IconLigatures::read(c.gsub, c.gpos).has_value());
  }
  EXPECT_TRUE(IconLigatures::read(plain, {}).has_value());
}

TEST(IconLigatures, ATableCutInsideALigatureSetLigatesNothing) {
  const std::string table = TableBuilder().gsub();
  std::optional<IconLigatures> ligatures = IconLigatures::read(table.substr(0, 56), {});
  ASSERT_TRUE(ligatures.has_value());
  EXPECT_EQ(ligatures->ligate({10, 11}), std::nullopt);
}

}  // namespace
}  // namespace kit::qt
