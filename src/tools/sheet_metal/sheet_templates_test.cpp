// Templates over parts of every generation, default shapes, small cuts, default patterns, typed numbers.
#include <gtest/gtest.h>

#include <string>

#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/launch/sheet_test_documents.h"
#include "src/tools/sheet_metal/sheet_templates.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using namespace testing;

TEST(SheetTemplates, EveryTemplateKeepsThePartAndReadsBack) {
  struct Case {
    const char* name;
    Json current;
    // The version expected after the template is applied, not the one the part starts with:
    // version 2 parts come out as 3.
    int version;
  };
  const Json v4 = with(constructed(4, outerShape("rectangle", 100, 60)), "placements", Json::array());
  const Case parts[] = {{"a version 2 part", version2Part(), 3},
                        {"a version 4 part", v4, 4},
                        {"an imported part", testing::importedDocument(4), 4},
                        {"an imported version 2 part", testing::importedDocument(2), 3}};
  struct Shape {
    const char* name;
    const char* outerKind;
    double width, height;
    // Counts single cuts only. Holes that come from a pattern are not in it, so the foot has 0.
    std::size_t cuts;
    const char* pattern;  // "" for none
  };
  // The last name is not a template and stands for the fallback, a plain rounded rectangle.
  const Shape templates[] = {
      {"foot", "rounded_rectangle", 120, 120, 0, "grid"},
      {"flange", "ring", 200, 200, 0, "circle"},
      {"fence", "slot", 160, 50, 0, "grid"},
      {"washer", "ring", 80, 80, 0, ""},
      {"grid", "rounded_rectangle", 200, 120, 0, "grid"},
      {"l", "l_profile", 160, 100, 4, ""},
      {"t", "t_profile", 160, 100, 3, ""},
      {"u", "u_profile", 160, 100, 4, ""},
      {"triangle", "triangle", 120, 100, 3, ""},
      {"anything else", "rounded_rectangle", 160, 100, 0, ""},
  };
  for (const Case& part : parts) {
    for (const Shape& t : templates) {
      SCOPED_TRACE(std::string(part.name) + " / " + t.name);
      const Json spec = sheetTemplate(t.name, part.current);
      EXPECT_EQ(spec["schemaVersion"], Json(part.version));
      // Checks both directions: version 4 parts must have the key, and the upgraded version 3
      // parts must not gain it.
      EXPECT_EQ(spec.contains("placements"), part.version == 4);
      if (part.version == 4) EXPECT_EQ(spec["placements"], Json::array());
      // Compared with the part as it was passed in, so neither the upgrade nor the template may
      // touch these values.
      for (const char* kept : {"partId", "revision", "name", "material", "thickness", "quantity"}) {
        EXPECT_EQ(spec[kept], part.current[kept]) << kept;
      }
      EXPECT_TRUE(spec["importedProfile"].isNull());
      EXPECT_EQ(spec["outer"]["kind"], Json(t.outerKind));
      EXPECT_EQ(spec["outer"]["width"].asDouble(), t.width);
      EXPECT_EQ(spec["outer"]["height"].asDouble(), t.height);
      EXPECT_EQ(spec["cuts"].size(), t.cuts);
      EXPECT_EQ(spec["patterns"].size(), std::string(t.pattern).empty() ? 0u : 1u);
      if (!std::string(t.pattern).empty()) EXPECT_EQ(spec["patterns"][0]["kind"], Json(t.pattern));
      // An empty code means that the specification was read without an error, so the template's
      // geometry has to be valid as a whole and not just hold the expected values.
      EXPECT_EQ(testing::readCode(spec), "");
    }
  }
  EXPECT_EQ(sheetTemplate("foot", version2Part())["exportFormats"], version2Part()["exportFormats"]);

  const Json foot = sheetTemplate("foot", version2Part())["patterns"][0];
  EXPECT_EQ(foot["origin"], Json::array({20, 20}));
  EXPECT_EQ(foot["spacingX"], Json(80));
  // The template does not set a radius for its grid, so the default stays: 0.32 * 120 = 38.4.
  EXPECT_NEAR(foot["radius"].asDouble(), 38.4, 1e-12);
  const Json again = sheetTemplate("foot", version2Part())["patterns"][0];
  // Two runs over the same part must not share ids, neither for the pattern nor for the cut it
  // repeats.
  EXPECT_NE(again["id"], foot["id"]) << "a new pattern id each time";
  EXPECT_NE(again["shape"]["id"], foot["shape"]["id"]) << "and a new cut id inside";
  const Json flange = sheetTemplate("flange", version2Part())["patterns"][0];
  EXPECT_EQ(flange["shape"]["width"], Json(12));
  EXPECT_EQ(flange["spacingX"].asDouble(), 100);
  EXPECT_EQ(flange["radius"], Json(75));
  const Json fence = sheetTemplate("fence", version2Part())["patterns"][0];
  EXPECT_EQ(fence["shape"]["kind"], Json("slot"));
  EXPECT_EQ(fence["shape"]["height"], Json(12));
  // The fence leaves the vertical spacing at the default, half of its height of 50.
  EXPECT_EQ(fence["spacingY"].asDouble(), 25);
  // The shorter side counts: 0.32 * 50 = 16, not 0.32 * 160.
  EXPECT_NEAR(fence["radius"].asDouble(), 16, 1e-12);
  const Json l = sheetTemplate("l", version2Part())["cuts"];
  // The last of the four points, (15, 85), which shows that the cuts keep the order of the
  // template's list.
  EXPECT_EQ(l[3]["x"], Json(15.0));
  EXPECT_EQ(l[3]["y"], Json(85.0));
  EXPECT_EQ(l[3]["width"].asDouble(), 10);
}

TEST(SheetTemplates, DefaultShapesSmallCutsAndPatterns) {
  // Runs over the full list of kinds, so a newly added one is tested here without a change, as an
  // outer and as a small cut.
  for (std::string_view kind : sheetShapeKinds()) {
    SCOPED_TRACE(kind);
    const Json outer = defaultSheetShape(kind);
    const std::string code = testing::readCode(constructed(4, outer));
    EXPECT_EQ(code, "");
    if (kind == "ring") continue;  // a ring is only an outer
    const Json small = smallSheetCut(kind);
    EXPECT_EQ(small["width"].asDouble(), kind == "circle" ? 10 : 30);
    // The sheet is 200 by 200, which leaves ample room for a cut 30 wide at (20, 20).
    EXPECT_EQ(testing::readCode(constructed(4, outerShape("rectangle", 200, 200), {small})), "");
  }
  const Json unknown = defaultSheetShape("star");
  // An unknown kind is not refused when the shape is built: it gets the fallback size and empty
  // options. The refusal comes when the part is read, as the next check shows.
  EXPECT_EQ(unknown, (Json{{"kind", "star"}, {"width", 160}, {"height", 100}, {"options", Json::object()}}));
  EXPECT_EQ(testing::readCode(constructed(4, unknown)), "sheet.invalid_specification");
  const Json cut = defaultSheetShape("circle", true);
  // "cut_" and 32 digits make 36 characters.
  EXPECT_EQ(cut["id"].asString().size(), 36u);
  EXPECT_EQ(cut["x"], Json(40));
  EXPECT_NE(defaultSheetShape("circle", true)["id"], cut["id"]);

  struct Small {
    const char* kind;
    double width, height;
    const char* option;
    double value;
  };
  // The factor is the new width over the default one. For the d_end it is 30 / 160 = 0.1875, so
  // its radius of 65 becomes 12.1875; for the arc_slot it is 0.3, so 50 becomes 15. The ring can
  // be scaled too, though the loop above does not read it as a cut.
  const Small smalls[] = {{"circle", 10, 10, "", 0},
                          {"rectangle", 30, 18.75, "", 0},
                          {"slot", 30, 9, "", 0},
                          {"regular_polygon", 30, 30, "", 0},
                          {"custom", 30, 30, "", 0},
                          {"arc_slot", 30, 3, "radius", 15},
                          {"ring", 30, 30, "innerDiameter", 15},
                          {"d_end", 30, 18.75, "radius", 12.1875}};
  for (const Small& s : smalls) {
    SCOPED_TRACE(s.kind);
    const Json small = smallSheetCut(s.kind);
    EXPECT_DOUBLE_EQ(small["width"].asDouble(), s.width);
    EXPECT_DOUBLE_EQ(small["height"].asDouble(), s.height);
    EXPECT_EQ(small["x"], Json(20));
    // An empty option name starts with the terminating zero, so rows without an option skip this
    // check.
    if (*s.option) EXPECT_DOUBLE_EQ(small["options"][s.option].asDouble(), s.value);
  }
  // A count is not a length, so the factor of 0.3 must leave it alone.
  EXPECT_EQ(smallSheetCut("regular_polygon")["options"]["sides"], Json(6));
  // The second segment starts at the corner (100, 0), which 0.3 moves to (30, 0). This shows that
  // points inside the segments are scaled along with the size.
  EXPECT_DOUBLE_EQ(smallSheetCut("custom")["options"]["segments"][1]["start"][0].asDouble(), 30);

  const Json grid = defaultSheetPattern("grid", 120, 80);
  // A quarter of 120 and of 80. The circle further down starts at half of each instead.
  EXPECT_EQ(grid["origin"], Json::array({30.0, 20.0}));
  EXPECT_EQ(grid["spacingX"], Json(60.0));
  EXPECT_EQ(grid["spacingY"], Json(40.0));
  EXPECT_NEAR(grid["radius"].asDouble(), 25.6, 1e-12);
  // "p_" and the first 16 of the 32 digits.
  EXPECT_EQ(grid["id"].asString().size(), 18u);
  const Json circle = defaultSheetPattern("circle", 120, 80);
  EXPECT_EQ(circle["origin"], Json::array({60.0, 40.0}));
  EXPECT_EQ(circle["countX"], Json(6));
  EXPECT_EQ(circle["countY"], Json(1));
}

TEST(SheetTemplates, TypedNumbersReadCommaOrPoint) {
  struct Case {
    const char* text;
    Json value;
  };
  // Expected integers and reals are written apart: "1e3" is a real although its value is whole,
  // and "0x10" is an integer. "1,234.5" ends up with two points and gives null, so a thousands
  // separator is not supported.
  const Case cases[] = {
      {"12,5", Json(12.5)}, {"  7 ", Json(7)}, {"1e3", Json(1000.0)}, {"0x10", Json(16)},
      {"-0x10", Json(-16)}, {"-3", Json(-3)},  {"+2.5", Json(2.5)},   {".5", Json(0.5)},
      {"1,234.5", Json()},  {"", Json()},      {"   ", Json()},       {"abc", Json()},
      {"1e999", Json()},    {"inf", Json()},   {"nan", Json()},       {"0x", Json()},
      {"--1", Json()},      {"12mm", Json()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseSheetNumber(c.text), c.value);
  }
}

}  // namespace
}  // namespace talvaris::sheet_metal
