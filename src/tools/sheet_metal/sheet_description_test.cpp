// The description reader over the three languages, its issues in order, and applying a proposal.
#include "src/tools/sheet_metal/sheet_description.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/text/utf8.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/launch/sheet_test_documents.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using Codes = std::vector<std::string>;
using testing::with;

// Builds the expected JSON of one cut in the shape SheetDescriptionCut::toJson() gives. A circle
// still needs both sizes: one diameter of 18 is written as width 18 and height 18. The rotation
// defaults to 0 because a clause that names no rotation yields 0.
Json cut(int number, std::string_view kind, Json x, Json y, Json width, Json height, Json rotation = 0) {
  return Json{{"id", "cut_description_" + std::to_string(number)},
              {"kind", kind},
              {"x", x},
              {"y", y},
              {"width", width},
              {"height", height},
              {"rotation", rotation}};
}

// The fourth text also swaps the separators: line ends close its clauses instead of ";", and "×"
// stands for "x". All four must give one proposal, so neither case nor separator may leak into the
// result.
TEST(SheetDescription, TheFieldsExampleReadsTheSameInEveryLanguage) {
  const Json outer{{"kind", "rectangle"}, {"width", 800}, {"height", 300}};
  for (const char* text : {"Rectangle 800 x 300 mm; thickness 5 mm; hole Ø18 mm x=30 y=40",
                           "Prostokąt 800 x 300 mm; grubość 5 mm; otwór Ø18 mm x=30 y=40",
                           "Rechteck 800 x 300 mm; Dicke 5 mm; Bohrung Ø18 mm x=30 y=40",
                           "RECHTECK 800 × 300 MM\nDICKE 5 MM\nLOCH Ø18 MM X=30 Y=40"}) {
    const SheetDescriptionProposal p = parseSheetDescription(text);
    EXPECT_EQ(p.outer, outer) << text;
    // ASSERT, since cuts[0] is read next and an empty vector would make that undefined. A failure
    // here leaves the whole test, so the later texts are not tried.
    ASSERT_EQ(p.cuts.size(), 1u) << text;
    EXPECT_EQ(p.cuts[0].toJson(), cut(1, "circle", 30, 40, 18, 18)) << text;
    EXPECT_EQ(p.thickness, Json(5)) << text;
    EXPECT_FALSE(p.quantity.has_value()) << text;
    EXPECT_FALSE(p.material.has_value()) << text;
    EXPECT_EQ(p.issues, Codes{}) << text;
    EXPECT_EQ(p.warnings, Codes{}) << text;
    EXPECT_TRUE(p.applicable()) << text;
  }
}

// The lists are compared whole, so an additional code, a repeated one or a changed order fails a
// row. Missing thickness shows up in none of them, because it is a warning.
TEST(SheetDescription, IssuesComeOnceAndInTheOrderRaised) {
  struct Case {
    const char* text;
    Codes issues;
    // Expected even when issues are raised, since a shape that was read stays in the proposal.
    // nullptr stands for JSON null, meaning that no outer was read.
    Json outer;
  };
  const Json rect{{"kind", "rectangle"}, {"width", 800}, {"height", 300}};
  // An issue does not always cost the outer. "Slot 20 x 40 mm" is wider across than along and
  // raises description.dimensions, yet keeps 20 and 40, while "Circle 100 mm" lacks a diameter
  // word and yields null. Only applicable() joins the two conditions, so code using outer alone
  // would accept the bad slot.
  const std::vector<Case> cases = {
      {"",
       {"description.empty", "description.units", "description.shape", "description.dimensions"},
       nullptr},
      {" \n\t\u3000 ",
       {"description.empty", "description.units", "description.shape", "description.dimensions"},
       nullptr},
      {"Rectangle 800x300mm", {"description.units"}, rect},
      {"Rectangle 80 x 30 cm",
       {"description.units"},
       Json{{"kind", "rectangle"}, {"width", 80}, {"height", 30}}},
      {"circle dia 100 mm", {}, Json{{"kind", "circle"}, {"width", 100}, {"height", 100}}},
      {"Kreis Durchmesser: 12,5 mm", {}, Json{{"kind", "circle"}, {"width", 12.5}, {"height", 12.5}}},
      {"Circle 100 mm", {"description.dimensions"}, nullptr},
      {"dia 100 mm", {"description.shape", "description.dimensions"}, nullptr},
      {"Slot 20 x 40 mm", {"description.dimensions"}, Json{{"kind", "slot"}, {"width", 20}, {"height", 40}}},
      {"Slot 40 x 20 mm", {}, Json{{"kind", "slot"}, {"width", 40}, {"height", 20}}},
      {"rectangle circle 10 x 10 mm",
       {"description.ambiguous_shape", "description.shape", "description.dimensions"},
       nullptr},
      {"rectangle 100 x 50 or 120 x 60 mm",
       {"description.ambiguous_dimensions", "description.dimensions"},
       nullptr},
      {"rectangle 800 x 300 mm; thickness 2 or 3 mm", {"description.ambiguous_thickness"}, rect},
      {"rectangle 800 x 300 mm; qty 2 or 3", {"description.ambiguous_quantity"}, rect},
      {"rectangle 800 x 300 mm; thickness 2 mm; Dicke 3", {"description.ambiguous_thickness"}, rect},
      {"rectangle 800 x 300 mm; gięcie 90", {"description.unsupported"}, rect},
      {"rectangle 0 x 300 mm",
       {"description.dimensions"},
       Json{{"kind", "rectangle"}, {"width", 0}, {"height", 300}}},
      {"rectangle 800 x 300 mm; thickness -2 mm", {"description.thickness"}, rect},
      {"plate 100 x 50 mm with hole dia 10 x=20 y=20",
       {"description.shape", "description.dimensions"},
       nullptr},
      {"rectangle 800 x 300 mm; 4 holes dia 10", {"description.hole_positions"}, rect},
      {"rectangle 800 x 300 mm; hole dia 10 x=20", {"description.hole_positions"}, rect},
      {"rectangle 800 x 300 mm; hole x=20 y=20",
       {"description.hole_dimensions", "description.hole_positions"},
       rect},
      {"rectangle 800 x 300 mm; cutout rectangle 20 x 10 x=50 y=30 rotation 45",
       {"description.rotation"},
       rect},
      {"rectangle 800 x 300 mm; cutout slot 20 x 10 x=50 y=30 rotation 090", {"description.rotation"}, rect},
      {"rectangle 800 x 300 mm; cutout slot 20 x 10 x=50 y=30 rotation 90", {}, rect},
  };
  for (const Case& c : cases) {
    const SheetDescriptionProposal p = parseSheetDescription(c.text);
    EXPECT_EQ(p.issues, c.issues) << c.text;
    EXPECT_EQ(p.outer, c.outer) << c.text;
  }
  EXPECT_EQ(parseSheetDescription("").warnings, Codes{"description.thickness_missing"});
  // With two candidates neither is picked: the thickness stays null instead of taking the first,
  // 2.
  EXPECT_TRUE(parseSheetDescription("thickness 2 or 3 mm").thickness.isNull());
  // A number out of range is kept as read. Thickness -2 raises description.thickness in the table
  // above and still stands in the proposal, so a thickness that is not null is no proof of a valid
  // one.
  EXPECT_EQ(parseSheetDescription("rectangle 8 x 3 mm; thickness -2 mm").thickness, Json(-2));
}

TEST(SheetDescription, ReadsQuantitiesMaterialsRotationsAndHoles) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> quantity;
    std::optional<std::string> material;
    // Needed beside quantity because a refused quantity and an unnamed one both leave nullopt;
    // only the issue code tells them apart.
    bool quantityIssue;
  };
  // A quantity must be whole, but may be written with a zero fraction: "5,0" gives 5 and "2.5" is
  // refused. 0 and 1000001 fall outside the range, 1000000 is still inside. A material needs ":"
  // or "=" after its keyword, so "material S235" names none. Its value keeps its capitals, loses
  // the outer spaces and ends with the clause, here at "\n".
  const std::vector<Case> cases = {
      {"rectangle 8 x 3 mm; quantity 5,0", 5, std::nullopt, false},
      {"rectangle 8 x 3 mm; ilość: 1000000", 1000000, std::nullopt, false},
      {"rectangle 8 x 3 mm; quantity 0", std::nullopt, std::nullopt, true},
      {"rectangle 8 x 3 mm; quantity 2.5", std::nullopt, std::nullopt, true},
      {"rectangle 8 x 3 mm; Stück 1000001", std::nullopt, std::nullopt, true},
      {"rectangle 8 x 3 mm; Materiał: S235; thickness 2 mm", std::nullopt, "S235", false},
      {"rectangle 8 x 3 mm; MATERIAŁ =  Stal Nierdzewna 1.4301 \nqty 3", 3, "Stal Nierdzewna 1.4301", false},
      {"rectangle 8 x 3 mm; Werkstoff: AlMg3", std::nullopt, "AlMg3", false},
      {"rectangle 8 x 3 mm; material S235", std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const SheetDescriptionProposal p = parseSheetDescription(c.text);
    EXPECT_EQ(p.quantity, c.quantity) << c.text;
    EXPECT_EQ(p.material, c.material) << c.text;
    // Looks for this one code and ignores the rest of the list, so the rows pin down quantity and
    // material only.
    EXPECT_EQ(std::find(p.issues.begin(), p.issues.end(), "description.quantity") != p.issues.end(),
              c.quantityIssue)
        << c.text;
  }

  // The same clause raises description.rotation in the issue table. The cut is nevertheless kept
  // with its 45, so the proposal shows what was read although it cannot be applied.
  const SheetDescriptionProposal rotated =
      parseSheetDescription("rectangle 800 x 300 mm; cutout rectangle 20 x 10 x=50 y=30 rotation 45");
  ASSERT_EQ(rotated.cuts.size(), 1u);
  EXPECT_EQ(rotated.cuts[0].toJson(), cut(1, "rectangle", 50, 30, 20, 10, 45));
  // "090" becomes the number 90 in the cut, while the issue table shows that this spelling is
  // refused. The check therefore depends on the written digits and cannot be made from the parsed
  // number alone.
  EXPECT_EQ(parseSheetDescription("rectangle 8 x 3 mm; wycięcie fasolka 20 x 10 x=5 y=3 obrót 090")
                .cuts.at(0)
                .toJson(),
            cut(1, "slot", 5, 3, 20, 10, 90));
  // Comma and point both mark a fraction, even within one clause: "4,5" gives 4.5 for both sizes
  // and "-1.5" stays negative.
  EXPECT_EQ(parseSheetDescription("rectangle 8 x 3 mm; hole dia 4,5 x=-1.5 y=2").cuts.at(0).toJson(),
            cut(1, "circle", -1.5, 2, 4.5, 4.5));

  // Holes at x=1 to x=41 go one past what is accepted. The code comes once for the whole text and
  // the cuts are not shortened, so the last one still has number 41.
  std::string many = "rectangle 800 x 300 mm";
  for (int i = 1; i <= 41; ++i) many += "; hole dia 5 x=" + std::to_string(i) + " y=10";
  const SheetDescriptionProposal limit = parseSheetDescription(many);
  EXPECT_EQ(limit.cuts.size(), 41u);
  EXPECT_EQ(limit.cuts.back().toJson()["id"], Json("cut_description_41"));
  EXPECT_EQ(limit.issues, Codes{"description.feature_limit"});
}

TEST(SheetDescription, TheLimitCountsTheTextAsTyped) {
  // "ß" becomes "ss" and "ø" "dia " when read: neither may push a text the field took over the limit;
  // every letter of two bytes counts as the one character typed.
  for (const std::string_view letter : {"ß", "Ł", "ż", "Ä", "x", " "}) {
    // The closing ";" puts the padding in a clause of its own, where it cannot run into the hole's
    // numbers or keywords. The "ø10" before it also grows when read, as "ß" does.
    std::string text = "rectangle 800 x 300 mm; hole ø10 x=5 y=5; ";
    while (kit::text::utf16Length(text) < kSheetDescriptionLimit) text += letter;
    // Holds because each letter is one UTF-16 unit, so the loop stops exactly on the limit. A
    // letter of two units could step from 3999 to 4001.
    ASSERT_EQ(kit::text::utf16Length(text), 4000u);
    EXPECT_EQ(parseSheetDescription(text).issues, Codes{}) << letter;
    // One unit over the limit gives description.empty alone. A text that really is empty gives
    // three further codes, for units, shape and dimensions.
    EXPECT_EQ(parseSheetDescription(text + std::string(letter)).issues, Codes{"description.empty"}) << letter;
  }
}

TEST(SheetDescription, NumbersKeepTheirKindAndRange) {
  // The integer range is that of int64: 9223372036854775807 stays an integer and the next number
  // up becomes a real. Leading zeros are dropped, so "007" is 7, and "-0" is plain 0. The smallest
  // value comes from numeric_limits because C++ has no negative literals and its digits without
  // the sign do not fit int64.
  const std::vector<std::pair<const char*, Json>> cases = {
      {"007", 7},
      {"-0", 0},
      {"2,50", 2.5},
      {"123456789012345678", std::int64_t{123456789012345678}},
      {"9223372036854775807", std::int64_t{9223372036854775807}},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", 9223372036854775808.0},
  };
  for (const auto& [written, value] : cases) {
    const std::string text = std::string("rectangle 8 x 3 mm; thickness ") + written + " mm";
    EXPECT_EQ(parseSheetDescription(text).thickness, value) << written;
    // The tests that compare the two readers would pass if both were wrong in the same way. Here
    // each one is held to a written value.
    EXPECT_EQ(parseSheetDescriptionByPatterns(text).thickness, value) << written;
    // Reads the same number again as a coordinate, which has to keep the kind and range that a
    // thickness keeps.
    const SheetDescriptionProposal hole =
        parseSheetDescription(std::string("rectangle 8 x 3 mm; hole dia 2 x=") + written + " y=1");
    ASSERT_EQ(hole.cuts.size(), 1u) << written;
    EXPECT_EQ(hole.cuts[0].toJson()["x"], value) << written;
  }
}

// Capitals, letters and clause ends at every place of a group of eight characters, and clauses ended by
// ";", "\n", "\r" or both line ends.
TEST(SheetDescription, ReadsTheSameWhereverTheTextStarts) {
  // Each body describes the same part, so one set of expectations serves them all. The third has
  // ";;" and "\n\n", whose empty clauses must raise nothing.
  for (const char* body : {"RECHTECK 800 × 300 MM\r\nDICKE 5 MM;LOCH Ø18 MM X=30 Y=40\nSTÜCK 2",
                           "Prostokąt 800 x 300 mm\rGRUBOŚĆ 5 mm; OTWÓR ø18 mm x=30 y=40;ilość 2",
                           "Rectangle 800 x 300 mm;;thickness 5 mm\n\nhole dia 18 mm x=30 y=40; qty: 2"}) {
    // Seventeen shifts move each character through every place of a group of eight at least twice,
    // and the added spaces must not change the result.
    for (std::size_t shift = 0; shift <= 16; ++shift) {
      const std::string text = std::string(shift, ' ') + body;
      const SheetDescriptionProposal p = parseSheetDescription(text);
      EXPECT_EQ(p.outer, (Json{{"kind", "rectangle"}, {"width", 800}, {"height", 300}})) << text;
      ASSERT_EQ(p.cuts.size(), 1u) << text;
      EXPECT_EQ(p.cuts[0].toJson(), cut(1, "circle", 30, 40, 18, 18)) << text;
      EXPECT_EQ(p.thickness, Json(5)) << text;
      EXPECT_EQ(p.quantity, 2) << text;
      EXPECT_EQ(p.issues, Codes{}) << text;
      // Compares the whole proposal, which also covers the warnings and the material not checked
      // above.
      EXPECT_TRUE(p == parseSheetDescriptionByPatterns(text)) << text;
    }
  }
}

// The scanner that reads ASCII texts against ICU's patterns, which read every text: texts made of the
// grammar's words in either case, its letters, numbers of every form and the separators between them.
TEST(SheetDescription, TheScannerReadsEveryTextAsTheIcuPatternsDo) {
  // Near misses such as "rectang", "kreisel" and "camx" stand beside the real keywords to test
  // where a word begins and ends. The space and ";" are listed several times to be drawn more
  // often; without them most pieces would run together into one word.
  const std::vector<std::string> pieces = {
      "rectangle", "Prostokąt", "RECHTECK", "rectang", "circle", "Circle", "circular", "kolo", "KREIS",
      "kreisel", "slot", "slots", "fasolka", "langloch", "hole", "holes", "HOLES", "loch", "Löcher", "locher",
      "otwór", "OTWORY", "bohrung", "wycięcie", "cutout", "Ausschnitt", "dia", "diameter", "DIA:", "średnica",
      "Durchmesser", "media", "Ø", "ø", "thickness", "grubość", "Dicke", "quantity", "qty", "ilość", "Anzahl",
      "Stück", "rotation", "obrót", "Drehung", "Material", "MATERIAŁ", "materiał", "Werkstoff", "material",
      "material:\n", ": \n", "gięcie", "bend", "cam", "camx", "xcam", "cone", "spline", "nesting", "mm", "MM",
      "mmx", "cm", "inch", "inches", "zoll", "or", "lub", "oder", "albo", "x", "X", "y", "x=", "y:", "×", "ß",
      "_", "a", "0", "1", "090", "800", "-2", "-", "12,5", "1.5", "2.", "5,0", "0.01", "4", "1000001",
      "20x10", "3x", "-1.5", " ", " ", " ", "  ", "\t", "\n", "\r", "\v", "\f", "\x1f", ";", ";", ":", "=",
      ",", ".", "#", "é",
      // the long keywords' first eight letters alone
      "thicknes", "prostoka", "ausschni", "durchmes"};
  // The fixed seed repeats the same texts on every run with the same standard library, so a
  // failure can be reproduced. Adding or moving a piece changes the texts drawn.
  std::mt19937 random(1229);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(1, 14);
  // Short texts, then some up to the limit and past it.
  std::uniform_int_distribution<int> longLength(200, 900);
  // Rounds 0 to 3999 join 1 to 14 pieces, the last 40 join 200 to 900. At 900 pieces an average of
  // about 4.5 characters is enough to pass the limit of 4000.
  for (int round = 0; round < 4040; ++round) {
    std::string text;
    for (int n = round < 4000 ? length(random) : longLength(random); n > 0; --n)
      text += pieces[piece(random)];
    const SheetDescriptionProposal fast = parseSheetDescription(text);
    const SheetDescriptionProposal reference = parseSheetDescriptionByPatterns(text);
    // The issues first, whose difference says the most.
    ASSERT_EQ(fast.issues, reference.issues) << text;
    ASSERT_TRUE(fast == reference) << text;
  }
}

// A version 4 part with a hole pattern.
Json version4Draft() {
  // The pattern matters: without one in the draft, finding an empty patterns array after applying
  // would not show that anything was cleared.
  return testing::constructed(4, testing::outerShape("rectangle", 200, 100), {},
                              {testing::gridPattern("pattern_a", testing::cutShape("p", "circle", 8, 8, 0, 0),
                                                    testing::pt(20, 20), 2, 2, 30, 30)});
}

TEST(SheetDescription, ApplyingReplacesGeometryThicknessAndMaterialButKeepsAnUnnamedQuantity) {
  // Thickness is set to 3 first, so the null found after applying proves that the old value was
  // removed.
  const Json v2 = with(testing::version2Part(), "thickness", 3);
  // The text names no thickness, which is only a warning, so this proposal is applicable.
  // Thickness and material are overwritten even when unnamed, while the quantity of 12 stays.
  const Json applied = withSheetDescription(v2, parseSheetDescription("Rectangle 800 x 300 mm"));
  EXPECT_EQ(applied["outer"], (Json{{"kind", "rectangle"}, {"width", 800}, {"height", 300}}));
  EXPECT_TRUE(applied["thickness"].isNull());
  EXPECT_TRUE(applied["material"].isNull());
  EXPECT_EQ(applied["quantity"], Json(12));
  EXPECT_EQ(applied["exportFormats"], v2["exportFormats"]);
  // A draft without thickness or material must still be readable as a specification.
  EXPECT_NO_THROW(SheetSpecification::fromJson(applied));

  const Json named = withSheetDescription(
      v2, parseSheetDescription("Rectangle 800 x 300 mm; qty 4; Material: S235; hole dia 10 x=30 y=40"));
  EXPECT_EQ(named["quantity"], Json(4));
  EXPECT_EQ(named["material"], Json("S235"));
  // Compares the whole array, so a cut left over from the draft would fail as well as a wrong new
  // one.
  EXPECT_EQ(named["cuts"], Json::array({cut(1, "circle", 30, 40, 10, 10)}));
  EXPECT_NO_THROW(SheetSpecification::fromJson(named));
}

TEST(SheetDescription, ApplyingKeepsEveryVersionAndClearsPatternsAndRules) {
  const SheetDescriptionProposal proposal =
      parseSheetDescription("Rectangle 200 x 100 mm; thickness 2 mm; hole dia 12 x=30 y=40");
  struct Case {
    Json draft;
    // The version expected after applying, which is not always the one the draft came with.
    int version;
  };
  const std::vector<Case> cases = {
      {SheetSpecification::blank().toJson(), 2},
      {testing::constructed(3, testing::outerShape("rectangle", 100, 60)), 3},
      {version4Draft(), 4},
      {testing::importedDocument(4), 4},
  };
  for (const Case& c : cases) {
    const Json applied = withSheetDescription(c.draft, proposal);
    EXPECT_EQ(applied["schemaVersion"], Json(c.version));
    // Each array is looked at only from the version that is expected to carry it: patterns from 3
    // on, placements in 4.
    if (c.version >= 3) EXPECT_EQ(applied["patterns"], Json::array());
    if (c.version == 4) EXPECT_EQ(applied["placements"], Json::array());
    EXPECT_TRUE(applied["importedProfile"].isNull());
    EXPECT_NO_THROW(SheetSpecification::fromJson(applied)) << c.version;
  }
}

}  // namespace
}  // namespace talvaris::sheet_metal
