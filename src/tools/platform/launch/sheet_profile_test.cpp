// The imported outline: its check, case by case from a valid profile, and its move or scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/launch/sheet_test_documents.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using testing::importedProfile;
using testing::profileContour;
using testing::profileLine;
using testing::pt;
using testing::with;

// Tests the outline check and the outline transform with tables of named cases. Each case of the
// check starts from importedProfile() and replaces one part of it, through withHoles, withSource
// or a direct replacement, so a failure can be laid to that part. An empty expected code stands
// for an accepted profile. The transform test uses one specification throughout: first the refused
// transforms by code, then the accepted ones by the coordinates they give.
Json withHoles(const Json& profile, std::vector<Json> holes) {
  return with(profile, "holes", Json::array(std::move(holes)));
}
// Changes one key inside the source and puts that source back into an otherwise valid profile, so
// the outcome depends on this key's value.
Json withSource(const char* key, Json value) {
  return with(importedProfile(), "source", with(importedProfile()["source"], key, std::move(value)));
}
// A hole of `count` line segments (a closed zig-zag polygon).
Json holeOf(const std::string& id, int count) {
  std::vector<Json> segments;
  for (int i = 0; i < count; ++i) {
    // Segment i runs from (i, 0) to (i + 1, 1), so its start differs from its end. The ids s0, s1
    // and so on are unique within the hole but come back in the next hole, which the check allows.
    segments.push_back(profileLine("s" + std::to_string(i), pt(i, 0), pt(i + 1, 1)));
  }
  return profileContour(id, std::move(segments));
}
// Takes a Json rather than a bool so that a case can pass the number 1 where the check wants a
// true or false. The other fields are valid, which leaves clockwise to decide the result.
Json arc(Json clockwise) {
  return Json{{"id", "a"},
              {"kind", "arc"},
              {"center", pt(20, 20)},
              {"radius", 5},
              {"startAngle", 0},
              {"endAngle", 90},
              {"clockwise", std::move(clockwise)}};
}

TEST(SheetProfile, AProfileIsCheckedKeyByKeyAndContourByContour) {
  const std::string invalid = "sheet.invalid_profile";
  const Json circle = Json{{"id", "c"}, {"kind", "circle"}, {"center", pt(12, 10)}, {"radius", 4}};
  // The holes have different ids and one segment each, so with the 4 outer segments the total is
  // 45, far below 200. What remains to refuse the profile is the hole count, one above the limit
  // of 40.
  std::vector<Json> fortyOne;
  for (int i = 0; i < 41; ++i) fortyOne.push_back(holeOf("cut_h" + std::to_string(i), 1));
  struct Case {
    const char* name;
    Json profile;
    std::string code;
  };
  // Several limits are tested from both sides: 2097152 bytes pass and 2097153 fail, 200 segments
  // pass and 201 fail. Moving a limit in the check means changing both cases of the pair.
  const Case cases[] = {
      {"the valid profile", importedProfile(), ""},
      {"a seventh key", with(importedProfile(), "note", "x"), invalid},
      {"units inch", with(importedProfile(), "units", "inch"), invalid},
      {"schema version 2", with(importedProfile(), "schemaVersion", 2), invalid},
      {"41 holes", withHoles(importedProfile(), fortyOne), invalid},
      {"five unit names", withSource("sourceUnits", Json::array({"a", "b", "c", "d", "e"})), invalid},
      {"no unit name", withSource("sourceUnits", Json::array()), invalid},
      {"a unit name of 41 characters", withSource("sourceUnits", Json::array({std::string(41, 'm')})),
       invalid},
      {"an upper-case file name ending", withSource("safeFileName", "BRACKET.STP"), ""},
      {"a file name with ..", withSource("safeFileName", "a..b.step"), invalid},
      {"a file name of another type", withSource("safeFileName", "bracket.dxf"), invalid},
      {"a file name starting with a dot", withSource("safeFileName", ".bracket.step"), invalid},
      {"a byte length of 2 MiB", withSource("byteLength", 2097152), ""},
      {"a byte length above 2 MiB", withSource("byteLength", 2097153), invalid},
      {"an upper-case digest", withSource("sha256", std::string(64, 'A')), invalid},
      {"a frame vector of two numbers",
       with(importedProfile(), "frame", with(importedProfile()["frame"], "normal", Json::array({0, 1}))),
       invalid},
      {"a line whose start is its end",
       withHoles(importedProfile(), {profileContour("cut_h1", {profileLine("a", pt(3, 3), pt(3, 3))})}),
       invalid},
      {"a line from [3, 3] to [3.0, 3.0] (other JSON text)",
       withHoles(importedProfile(),
                 {profileContour("cut_h1", {profileLine("a", pt(3, 3), Json::array({3, 3}))})}),
       ""},
      {"a circle sharing a contour",
       withHoles(importedProfile(),
                 {profileContour("cut_h1", {circle, profileLine("b", pt(0, 0), pt(1, 1))})}),
       invalid},
      {"an arc with clockwise 1", withHoles(importedProfile(), {profileContour("cut_h1", {arc(1)})}),
       invalid},
      {"an arc with clockwise true", withHoles(importedProfile(), {profileContour("cut_h1", {arc(true)})}),
       ""},
      {"an ellipse segment",
       withHoles(importedProfile(),
                 {profileContour("cut_h1", {Json{{"id", "e"}, {"kind", "ellipse"}, {"center", pt(1, 1)}}})}),
       invalid},
      {"two holes with one id", withHoles(importedProfile(), {holeOf("cut_h1", 2), holeOf("cut_h1", 2)}),
       invalid},
      {"a hole named outer", withHoles(importedProfile(), {holeOf("outer", 2)}), invalid},
      {"segment ids repeated across contours",
       withHoles(importedProfile(), {holeOf("cut_h1", 2), holeOf("cut_h2", 2)}), ""},
      {"a segment id repeated within a contour",
       withHoles(importedProfile(), {profileContour("cut_h1", {profileLine("a", pt(0, 0), pt(1, 0)),
                                                               profileLine("a", pt(1, 0), pt(0, 0))})}),
       invalid},
      {"200 segments in all (4 outer, 196 in holes)",
       withHoles(importedProfile(), {holeOf("cut_h1", 100), holeOf("cut_h2", 96)}), ""},
      {"201 segments in all", withHoles(importedProfile(), {holeOf("cut_h1", 100), holeOf("cut_h2", 97)}),
       invalid},
      {"a hole without segments", withHoles(importedProfile(), {profileContour("cut_h1", {})}), invalid},
      {"a coordinate beyond 100,000",
       withHoles(importedProfile(), {profileContour("cut_h1", {profileLine("a", pt(0, 0), pt(100001, 0))})}),
       invalid},
  };
  for (const Case& c : cases) {
    // The refused cases share one code, so without the name in the trace a failed expectation
    // would not tell which rule it was about.
    SCOPED_TRACE(c.name);
    // validateSheetProfile returns nothing, so the code of the call is the whole outcome to
    // compare.
    EXPECT_EQ(testing::codeOfCall([&] { validateSheetProfile(c.profile); }), c.code);
  }
}

TEST(SheetProfile, TheTransformMovesOrScalesTheOutlineOrOneHole) {
  const SheetSpecification spec = SheetSpecification::fromJson(testing::importedDocument(4));
  using T = SheetSpecification::ProfileTransform;
  struct Case {
    const char* name;
    T transform;
    std::string code;
  };
  // A move of 100000 is itself within the coordinate limit, but the outline has a corner at x =
  // 100 that would land on 100100. The id "outer" is refused here as well: the whole outline is
  // meant by giving no holeId.
  const Case failures[] = {
      {"scale 0", T{.scale = 0}, "sheet.invalid_profile"},
      {"a negative scale", T{.scale = -1}, "sheet.invalid_profile"},
      {"an unknown hole", T{.holeId = "cut_nope", .dx = 1}, "sheet.invalid_profile"},
      {"the outline named as a hole", T{.holeId = "outer", .dx = 1}, "sheet.invalid_profile"},
      {"a move beyond 100,000", T{.dx = 100000}, "sheet.invalid_profile"},
      {"a move by infinity", T{.dy = INFINITY}, "sheet.invalid_profile"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::codeOfCall([&] { (void)spec.transformImportedProfile(c.transform); }), c.code);
  }
  // A specification made from a rectangle shape rather than an imported outline is refused even
  // for the default transform, which would change no coordinate.
  EXPECT_EQ(
      testing::codeOfCall([&] {
        (void)SheetSpecification::fromJson(testing::constructed(4, testing::outerShape("rectangle", 9, 9)))
            .transformImportedProfile({});
      }),
      "sheet.invalid_profile");

  const SheetSpecification same = spec.transformImportedProfile({});
  // A transform that moves nothing still counts as a change, so the revision goes up by one.
  EXPECT_EQ(same.revision(), spec.revision() + 1);
  const Json& start = same.toJson()["importedProfile"]["outer"]["segments"][1]["start"];
  EXPECT_EQ(start, Json::array({100.0, 0.0}));
  // The kind of number matters beyond its value: the check compares a segment's start and end as
  // JSON text, where an integer and a real can differ.
  EXPECT_TRUE(start[0].isReal()) << "every coordinate is written as a real";

  const Json scaled = spec.transformImportedProfile({.pivotX = 10, .pivotY = 10, .scale = 2}).toJson();
  // The corner (100, 0) scaled about (10, 10) by 2: x is 10 + 90 * 2 = 190 and y is 10 - 10 * 2 =
  // -10.
  EXPECT_EQ(scaled["importedProfile"]["outer"]["segments"][0]["end"], Json::array({190.0, -10.0}));
  EXPECT_EQ(scaled["importedProfile"]["holes"][0]["segments"][0]["center"], Json::array({14.0, 10.0}))
      << "(12, 10) about (10, 10) by 2";
  // A radius takes the factor but not the pivot: 4 * 2 = 8.
  EXPECT_EQ(scaled["importedProfile"]["holes"][0]["segments"][0]["radius"], Json(8.0));
  // The source describes the imported file, not the geometry, so scaling has to leave it as it
  // was.
  EXPECT_EQ(scaled["importedProfile"]["source"], spec.toJson()["importedProfile"]["source"]);

  const Json moved = spec.transformImportedProfile({.holeId = "cut_h1", .dx = 5, .dy = -2}).toJson();
  // The hole's centre (12, 10) moved by (5, -2) gives (17, 8).
  EXPECT_EQ(moved["importedProfile"]["holes"][0]["segments"][0]["center"], Json::array({17.0, 8.0}));
  EXPECT_EQ(moved["importedProfile"]["outer"], spec.toJson()["importedProfile"]["outer"])
      << "only the hole moves";
}

}  // namespace
}  // namespace talvaris::sheet_metal
