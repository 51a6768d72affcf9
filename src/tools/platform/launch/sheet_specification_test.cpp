// The sheet specification's reader: the key sets of versions 1 and 2, the bounds of every top-level value,
// the simple shapes, the blank part, and the versions this build leaves to the designer's own checks.
#include "src/tools/platform/launch/sheet_specification.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/core/errors.h"
#include "kit/json/json.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;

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

Json with(const Json& object, const char* key, Json value) {
  return kit::JsonObjectBuilder(object).set(key, std::move(value)).build();
}
Json without(const Json& object, const char* key) {
  return kit::JsonObjectBuilder(object).remove(key).build();
}
Json withCut(const Json& document, const char* key, Json value) {
  return with(document, "cuts", Json::array({with(document["cuts"][0], key, std::move(value))}));
}
Json version2() {
  return with(with(with(version1(), "schemaVersion", 2), "importedProfile", nullptr), "exportFormats",
              Json::array({"dxf_2d"}));
}

// The issue code the document is refused with; "" when it is read.
std::string codeOf(const Json& document) {
  try {
    (void)SheetSpecification::fromJson(document);
  } catch (const kit::FormatError& error) {
    return error.what();
  }
  return "";
}

TEST(SheetSpecification, ReadsTheDocumentsOfVersionsOneAndTwo) {
  const std::string invalid = "sheet.invalid_specification";
  const std::string dimensions = "sheet.shape_dimensions";
  struct Case {
    const char* name;
    Json document;
    std::string code;
  };
  const Case cases[] = {
      {"version 1", version1(), ""},
      {"version 2", version2(), ""},
      {"version 2 asking for STEP", with(version2(), "exportFormats", Json::array({"dxf_2d", "step"})), ""},
      {"version 2 with the formats turned round",
       with(version2(), "exportFormats", Json::array({"step", "dxf_2d"})), invalid},
      {"version 1 carrying importedProfile", with(version1(), "importedProfile", nullptr), invalid},
      {"no material key", without(version1(), "material"), invalid},
      {"an imported outline (the designer's profile rules)",
       with(with(with(version2(), "outer", nullptr), "cuts", Json::array()), "importedProfile",
            Json::object()),
       invalid},
      {"version 3 (the designer's construction rules)", with(version1(), "schemaVersion", 3), invalid},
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
      {"an outline with a further key",
       with(version1(), "outer",
            Json{{"kind", "rectangle"}, {"width", 10}, {"height", 6}, {"options", Json::object()}}),
       invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf(c.document), c.code);
  }
}

TEST(SheetSpecification, ABlankPartIsAHundredBySixtyRectangleNamedPart) {
  const SheetSpecification blank = SheetSpecification::blank();
  const Json& json = blank.toJson();
  EXPECT_EQ(json["schemaVersion"].asInt(), 1);
  EXPECT_EQ(json["name"].asString(), "Part");
  EXPECT_EQ(json["quantity"].asInt(), 1);
  EXPECT_EQ(blank.revision(), 0);
  EXPECT_EQ(json["outer"], (Json{{"kind", "rectangle"}, {"width", 100}, {"height", 60}}));
  EXPECT_TRUE(json["cuts"].empty());
  EXPECT_TRUE(json["material"].isNull());
  EXPECT_TRUE(json["thickness"].isNull());
  EXPECT_FALSE(blank.isImported());
  EXPECT_NE(SheetSpecification::blank().toJson()["partId"], json["partId"]) << "a new part id each time";
}

}  // namespace
}  // namespace talvaris::sheet_metal
