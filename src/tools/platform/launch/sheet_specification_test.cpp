// The sheet specification's reader: the key sets of every version, the bounds of every top-level value,
// the simple shapes, imported outlines, the blank part and the upgrade to later versions.
#include "src/tools/platform/launch/sheet_specification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_test_documents.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;

// Checks the reader by changing small valid documents and comparing the issue code that comes
// back, then checks the blank part and the upgrades by their values. The version 1 document here
// is the base: the version 2 document is built from it, and helpers derive each variant as a new
// value, so no test can disturb another. Later versions start from the shared builders for
// constructed and imported documents. Its single cut is a circle of 8 by 8, which the cut cases
// rely on when they change one key at a time.
Json version1() {
  return Json{{"schemaVersion", 1},
              {"partId", "3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a"},
              {"revision", 0},
              {"name", "Wspornik"},
              {"outer", Json{{"kind", "rectangle"}, {"width", 100}, {"height", 60}}},
              {"cuts", Json::array({Json{{"id", "cut_1"},
                                         {"kind", "circle"},
                                         {"x", 20},
                                         {"y", 30},
                                         {"width", 8},
                                         {"height", 8},
                                         {"rotation", 0}}})},
              {"material", "S235"},
              {"thickness", 2},
              {"quantity", 4}};
}

using namespace testing;

// Puts a changed copy of the first cut in place of the whole list, so the document must have a
// cut. Calls can be nested, each keeping the change of the one inside it.
Json withCut(const Json& document, const char* key, Json value) {
  return with(document, "cuts", Json::array({with(document["cuts"][0], key, std::move(value))}));
}
Json version2() {
  // Adds the two keys that version 2 requires, giving 11. Changing the version number alone would
  // be refused for its key set.
  return with(with(with(version1(), "schemaVersion", 2), "importedProfile", nullptr), "exportFormats",
              Json::array({"dxf_2d"}));
}

// The issue code the document is refused with; "" when it is read.
std::string codeOf(const Json& document) {
  return testing::readCode(document);
}

// Each row pairs a document with the code of the first rule it breaks, so a row may also fail when
// the order of the reader's checks changes and not only when a rule does.
TEST(SheetSpecification, ReadsTheDocumentsOfVersionsOneAndTwo) {
  const std::string invalid = "sheet.invalid_specification";
  const std::string dimensions = "sheet.shape_dimensions";
  struct Case {
    const char* name;
    Json document;
    // Empty when the document is expected to be read.
    std::string code;
  };
  // Limits are tested from both sides where that matters: 160 and 161 units for a name, 1000000
  // and 1000001 for a revision, 0.01 and 0.009 for a thickness. The cut id with 77 characters
  // after its prefix is one over the limit of 76. The 20 by 21 circle and the 30 by 30 slot have
  // sides within range, so they reach the dimension code and not the general one.
  const Case cases[] = {
      {"version 1", version1(), ""},
      {"version 2", version2(), ""},
      {"version 2 asking for STEP", with(version2(), "exportFormats", Json::array({"dxf_2d", "step"})), ""},
      {"version 2 with the formats turned round",
       with(version2(), "exportFormats", Json::array({"step", "dxf_2d"})), invalid},
      {"version 1 carrying importedProfile", with(version1(), "importedProfile", nullptr), invalid},
      {"no material key", without(version1(), "material"), invalid},
      {"an imported outline that is no profile",
       with(with(with(version2(), "outer", nullptr), "cuts", Json::array()), "importedProfile",
            Json::object()),
       "sheet.invalid_profile"},
      {"version 3 with the keys of version 1", with(version1(), "schemaVersion", 3), invalid},
      {"a version written as 1.0", with(version1(), "schemaVersion", 1.0), invalid},
      {"a name of 160 units", with(version1(), "name", std::string(160, 'a')), ""},
      {"a name of 161 units", with(version1(), "name", std::string(161, 'a')), invalid},
      {"a blank name", with(version1(), "name", "  \t "), invalid},
      {"a material with a tab", with(version1(), "material", "S235\tJR"), invalid},
      {"a material of 121 units", with(version1(), "material", std::string(121, 'm')), invalid},
      {"no material", with(version1(), "material", nullptr), ""},
      {"revision 1,000,000", with(version1(), "revision", 1000000), ""},
      {"revision 1,000,001", with(version1(), "revision", 1000001), invalid},
      {"revision 3.0", with(version1(), "revision", 3.0), invalid},
      {"quantity 1,000,000", with(version1(), "quantity", 1000000), ""},
      {"quantity 0", with(version1(), "quantity", 0), invalid},
      {"thickness 0.01", with(version1(), "thickness", 0.01), ""},
      {"thickness 0.009", with(version1(), "thickness", 0.009), invalid},
      {"no thickness", with(version1(), "thickness", nullptr), ""},
      {"an upper-case part id", with(version1(), "partId", "3F2B9C1E-8D4A-4F6E-B1C2-0A9E8D7C6B5A"), invalid},
      {"a circle of 20 by 21", withCut(withCut(version1(), "width", 20), "height", 21), dimensions},
      {"a slot of 30 by 30", withCut(withCut(withCut(version1(), "kind", "slot"), "width", 30), "height", 30),
       dimensions},
      {"a cut rotated by 45", withCut(version1(), "rotation", 45), invalid},
      {"a cut id of 77 characters after cut_", withCut(version1(), "id", "cut_" + std::string(77, 'a')),
       invalid},
      {"two cuts with one id",
       with(version1(), "cuts", Json::array({version1()["cuts"][0], version1()["cuts"][0]})), invalid},
      {"an outline of 100,001 mm",
       with(version1(), "outer", Json{{"kind", "rectangle"}, {"width", 100001}, {"height", 60}}), invalid},
      {"version 2 with an imported outline, no outer and no cuts", importedDocument(2), ""},
      {"version 2 with an imported outline and an outer",
       with(importedDocument(2), "outer", Json{{"kind", "rectangle"}, {"width", 10}, {"height", 6}}),
       invalid},
      {"version 2 with an imported outline and a cut", with(importedDocument(2), "cuts", version1()["cuts"]),
       invalid},
      {"version 3 with its 13 keys", constructed(3, outerShape("rectangle", 100, 60)), ""},
      {"version 4 with its 14 keys", constructed(4, outerShape("rectangle", 100, 60)), ""},
      {"version 3 with the placements of version 4",
       with(constructed(3, outerShape("rectangle", 100, 60)), "placements", Json::array()), invalid},
      {"version 4 without placements",
       without(constructed(4, outerShape("rectangle", 100, 60)), "placements"), invalid},
      {"version 5", with(constructed(4, outerShape("rectangle", 100, 60)), "schemaVersion", 5), invalid},
      {"version 3 with export formats null (its value is not read)",
       with(constructed(3, outerShape("rectangle", 100, 60)), "exportFormats", nullptr), ""},
      {"version 4 with unknown export formats",
       with(constructed(4, outerShape("rectangle", 100, 60)), "exportFormats", Json::array({"gif", "gif"})),
       ""},
      {"version 3 with an imported outline", importedDocument(3), ""},
      {"version 4 with an imported outline that is no profile",
       with(importedDocument(4), "importedProfile", Json::object()), "sheet.invalid_profile"},
      {"version 4 with no outer and no imported outline",
       with(constructed(4, outerShape("rectangle", 100, 60)), "outer", nullptr), invalid},
      {"version 4 with a 160-unit name in Polish letters",
       with(constructed(4, outerShape("rectangle", 100, 60)), "name",
            [] {
              std::string name;
              // Each round adds one letter of two bytes, so the name has 320 bytes but 160 UTF-16
              // units. It is read only because the limit counts units; a count of bytes would
              // refuse it.
              for (int i = 0; i < 160; ++i) name += "\xc5\x82";
              return name;
            }()),
       ""},
      {"a real that is not finite", with(version1(), "thickness", std::nan("")), invalid},
      {"an outline with a further key",
       with(version1(), "outer",
            Json{{"kind", "rectangle"}, {"width", 10}, {"height", 6}, {"options", Json::object()}}),
       invalid},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since every row fails on the same line below.
    SCOPED_TRACE(c.name);
    // EXPECT and not ASSERT, so one wrong row does not hide the rows after it.
    EXPECT_EQ(codeOf(c.document), c.code);
  }
}

TEST(SheetSpecification, ABlankPartIsAHundredBySixtyRectangleNamedPart) {
  const SheetSpecification blank = SheetSpecification::blank();
  // A reference into the specification, valid because blank lives to the end of the test.
  const Json& json = blank.toJson();
  EXPECT_EQ(json["schemaVersion"].asInt(), 1);
  EXPECT_EQ(json["name"].asString(), "Part");
  EXPECT_EQ(json["quantity"].asInt(), 1);
  EXPECT_EQ(blank.revision(), 0);
  // The outer parentheses are needed: the macro would otherwise split its arguments at the commas
  // inside the braces.
  EXPECT_EQ(json["outer"], (Json{{"kind", "rectangle"}, {"width", 100}, {"height", 60}}));
  EXPECT_TRUE(json["cuts"].empty());
  EXPECT_TRUE(json["material"].isNull());
  EXPECT_TRUE(json["thickness"].isNull());
  EXPECT_FALSE(blank.isImported());
  // A second blank part is made here only to compare ids; a fixed or cached id would make the two
  // equal.
  EXPECT_NE(SheetSpecification::blank().toJson()["partId"], json["partId"]) << "a new part id each time";
}

TEST(SheetSpecification, AsVersionFourAndTheUpgradesKeepThePartAndAddTheLaterKeys) {
  const SheetSpecification blank = SheetSpecification::blank();
  // Goes from version 1 straight to 4, so the checks below see the defaults of every key added on
  // the way, while part id and revision must stay the same.
  const SheetSpecification four = blank.asVersion4();
  const Json& json = four.toJson();
  EXPECT_EQ(json["schemaVersion"], Json(4));
  EXPECT_EQ(json["partId"], blank.toJson()["partId"]);
  EXPECT_EQ(four.revision(), blank.revision());
  // The blank outline has no options key, so the empty map can only come from the upgrade.
  EXPECT_EQ(json["outer"]["options"], Json::object());
  EXPECT_TRUE(json["importedProfile"].isNull());
  EXPECT_EQ(json["exportFormats"], Json::array({"dxf_2d"}));
  EXPECT_EQ(json["patterns"], Json::array());
  EXPECT_EQ(json["placements"], Json::array());
  EXPECT_EQ(json["documentSettings"], defaultSheetDocumentSettings());
  // The default export formats hold "dxf_2d" alone, so an upgrade must not switch STEP on.
  EXPECT_FALSE(four.wantsStep());

  struct Case {
    const char* name;
    Json document;
    // The version expected from upgradeSheet, which stops at 3 unless the document is already at
    // 4.
    int version;
    bool placements;
  };
  // Differs from the defaults in its formats, page size and revision, so an upgrade that overwrote
  // given values would show up in the checks after the loop.
  const Json own = with(with(with(constructed(4, outerShape("rectangle", 100, 60)), "exportFormats",
                                  Json::array({"dxf_2d", "step"})),
                             "documentSettings", with(defaultSheetDocumentSettings(), "pageSize", "A3")),
                        "revision", 17);
  const Case cases[] = {
      {"version 1", version1(), 3, false},
      {"version 2", version2(), 3, false},
      {"version 4", own, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json upgraded = upgradeSheet(c.document);
    EXPECT_EQ(upgraded["schemaVersion"], Json(c.version));
    // upgradeSheet never adds placements, so they are present only where the document brought
    // them; upgradeSheetLive is the one that adds them.
    EXPECT_EQ(upgraded.contains("placements"), c.placements);
    EXPECT_EQ(upgraded["partId"], c.document["partId"]);
    EXPECT_EQ(upgraded["revision"], c.document["revision"]);
    EXPECT_EQ(upgraded["quantity"], c.document["quantity"]);
    // A document with cuts must come out with an options map on the first one. With an empty list
    // there is no first cut, and the lookup must then find no object.
    EXPECT_EQ(upgraded["cuts"][0]["options"].isObject(), !c.document["cuts"].empty());
    // The upgrade checks nothing itself, so its result is read here to show that the added keys
    // and defaults satisfy the reader. The document is printed when it does not.
    EXPECT_EQ(codeOf(upgraded), "") << upgraded;
    // Read separately from the line above, because version 4 has its own key set and needs the
    // placements as well.
    EXPECT_EQ(codeOf(upgradeSheetLive(c.document)), "");
    EXPECT_EQ(upgradeSheetLive(c.document)["schemaVersion"], Json(4));
  }
  // Upgrading a document already at version 4 must leave its own values in place, here both
  // formats and the A3 page.
  const Json keptOwn = upgradeSheet(own);
  EXPECT_EQ(keptOwn["exportFormats"], own["exportFormats"]);
  EXPECT_EQ(keptOwn["documentSettings"]["pageSize"], Json("A3"));
  // wantsStep belongs to the specification and not to plain JSON, so the upgraded document is read
  // first.
  EXPECT_TRUE(SheetSpecification::fromJson(keptOwn).wantsStep());
}

}  // namespace
}  // namespace talvaris::sheet_metal
