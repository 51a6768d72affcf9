// Documents the sheet model's tests build on: a constructed part of schema version 3 or 4 with the given
// outer, cuts, patterns and rules, shape maps, an imported profile, and the issue code a document is read
// with. Test code only (no test framework here).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"

namespace talvaris::sheet_metal::testing {

// Test documents are assembled here as JSON values, and the answer SheetSpecification::fromJson
// gives to one is reduced to a string. Small builders for shapes, cuts, patterns and profile
// contours supply the parts that constructed, importedDocument and version2Part put into whole
// documents. with, without and withOption then derive a variant from a finished value by returning
// a changed copy, so one base document can serve several cases. readCode ends the path: it gives
// the error's text, or "" when the document was read.
inline constexpr const char* kTestPartId = "3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a";

// The builder starts from a copy of the object, so the argument keeps its members and calls can be
// nested, as importedDocument does. A key that is already there gets the new value.
inline kit::Json with(const kit::Json& object, std::string_view key, kit::Json value) {
  return kit::JsonObjectBuilder(object).set(key, std::move(value)).build();
}
// Removing a key is a different case from setting it to null: version2Part carries importedProfile
// as null, while this yields a document in which the key does not occur.
inline kit::Json without(const kit::Json& object, std::string_view key) {
  return kit::JsonObjectBuilder(object).remove(key).build();
}
// Changes one option and keeps the others: the options object is rebuilt first and then put back
// into the shape. It suits shapes from outerShape and cutShape, which carry an options member; the
// outer in version2Part has none.
inline kit::Json withOption(const kit::Json& shape, std::string_view key, kit::Json value) {
  return with(shape, "options", with(shape["options"], key, std::move(value)));
}
inline kit::Json pt(double x, double y) {
  return kit::Json::array({x, y});
}

// An outer has no id, position or rotation; those belong to cutShape. The options member is
// written even when empty.
inline kit::Json outerShape(std::string_view kind, double width, double height,
                            kit::Json options = kit::Json::object()) {
  return kit::Json{{"kind", kind}, {"width", width}, {"height", height}, {"options", std::move(options)}};
}
// Width, height, x, y and rotation are neighbouring doubles, so swapped arguments still compile
// and give another cut.
inline kit::Json cutShape(std::string_view id, std::string_view kind, double width, double height, double x,
                          double y, double rotation = 0, kit::Json options = kit::Json::object()) {
  return kit::Json{
      {"id", id}, {"kind", kind}, {"width", width},      {"height", height}, {"options", std::move(options)},
      {"x", x},   {"y", y},       {"rotation", rotation}};
}

// A version 2 part: 100 by 60, no cuts, DC01 1.5 mm, 12 pieces, DXF and STEP.
inline kit::Json version2Part() {
  // This layout has no patterns, documentSettings or placements member, unlike the one constructed
  // builds.
  return kit::Json{{"schemaVersion", 2},
                   {"partId", kTestPartId},
                   {"revision", 9},
                   {"name", "Plate"},
                   {"outer", kit::Json{{"kind", "rectangle"}, {"width", 100}, {"height", 60}}},
                   {"cuts", kit::Json::array()},
                   {"material", "DC01"},
                   {"thickness", 1.5},
                   {"quantity", 12},
                   {"importedProfile", nullptr},
                   {"exportFormats", kit::Json::array({"dxf_2d", "step"})}};
}

// The version is written as given, without a check. Patterns and document settings go into the
// document whatever the version is.
inline kit::Json constructed(int version, kit::Json outer, std::vector<kit::Json> cuts = {},
                             std::vector<kit::Json> patterns = {}, std::vector<kit::Json> placements = {}) {
  kit::JsonObjectBuilder document;
  document.set("schemaVersion", version)
      .set("partId", kTestPartId)
      .set("revision", 3)
      .set("name", "Bracket")
      .set("outer", std::move(outer))
      .set("cuts", kit::Json::array(std::move(cuts)))
      .set("material", "S235")
      .set("thickness", 2)
      .set("quantity", 1)
      .set("importedProfile", nullptr)
      .set("exportFormats", kit::Json::array({"dxf_2d"}))
      .set("patterns", kit::Json::array(std::move(patterns)))
      .set("documentSettings", defaultSheetDocumentSettings());
  // For version 4 the member is written even when the list is empty; for version 3 a list passed
  // in is dropped without notice.
  if (version == 4) document.set("placements", kit::Json::array(std::move(placements)));
  return document.build();
}

// Both pattern kinds carry the same members, so a grid also gets a radius, angles and a rotation
// mode, with fixed values.
inline kit::Json gridPattern(std::string_view id, kit::Json shape, kit::Json origin, int countX, int countY,
                             double spacingX, double spacingY) {
  return kit::Json{
      {"id", id},         {"kind", "grid"},   {"shape", std::move(shape)}, {"origin", std::move(origin)},
      {"countX", countX}, {"countY", countY}, {"spacingX", spacingX},      {"spacingY", spacingY},
      {"radius", 10},     {"startAngle", 0},  {"sweepAngle", 360},         {"rotationMode", "fixed"}};
}
// The count goes into countX, with countY held at 1 and both spacings at 0. The mode is written
// unchecked.
inline kit::Json circlePattern(std::string_view id, kit::Json shape, kit::Json origin, int count,
                               double radius, double startAngle, double sweepAngle,
                               std::string_view mode = "fixed") {
  return kit::Json{{"id", id},
                   {"kind", "circle"},
                   {"shape", std::move(shape)},
                   {"origin", std::move(origin)},
                   {"countX", count},
                   {"countY", 1},
                   {"spacingX", 0},
                   {"spacingY", 0},
                   {"radius", radius},
                   {"startAngle", startAngle},
                   {"sweepAngle", sweepAngle},
                   {"rotationMode", mode}};
}

// Nothing here joins lines: the caller repeats the end of one as the start of the next, and closes
// a contour by ending at its first point.
inline kit::Json profileLine(std::string_view id, kit::Json start, kit::Json end) {
  return kit::Json{{"id", id}, {"kind", "line"}, {"start", std::move(start)}, {"end", std::move(end)}};
}
inline kit::Json profileContour(std::string_view id, std::vector<kit::Json> segments) {
  return kit::Json{{"id", id}, {"segments", kit::Json::array(std::move(segments))}};
}
// A 100 by 50 outline with one round hole.
inline kit::Json importedProfile() {
  // The outline runs (0,0), (100,0), (100,50), (0,50) and back to (0,0). The hole, centre (12,10)
  // and radius 4, spans x 8 to 16 and y 6 to 14, so it lies inside. Segment ids repeat across
  // contours: both have an "a".
  return kit::Json{
      {"schemaVersion", 1},
      {"units", "mm"},
      {"outer",
       profileContour("outer",
                      {profileLine("a", pt(0, 0), pt(100, 0)), profileLine("b", pt(100, 0), pt(100, 50)),
                       profileLine("c", pt(100, 50), pt(0, 50)), profileLine("d", pt(0, 50), pt(0, 0))})},
      {"holes",
       kit::Json::array({profileContour(
           "cut_h1", {kit::Json{{"id", "a"}, {"kind", "circle"}, {"center", pt(12, 10)}, {"radius", 4}}})})},
      {"source", kit::Json{{"safeFileName", "bracket.step"},
                           {"mimeType", "model/step"},
                           {"byteLength", 2048},
                           {"sha256", std::string(64, 'a')},
                           {"sourceUnits", kit::Json::array({"millimetre"})}}},
      {"frame", kit::Json{{"originMm", kit::Json::array({0, 0, 0})},
                          {"xAxis", kit::Json::array({1, 0, 0})},
                          {"yAxis", kit::Json::array({0, 1, 0})},
                          {"normal", kit::Json::array({0, 0, 1})}}}};
}
// Any version below 3 gives a version 2 document. There material and thickness are null, while
// from 3 up they are the S235 and 2 that constructed sets.
inline kit::Json importedDocument(int version) {
  kit::Json document = version >= 3 ? constructed(version, nullptr)
                                    : kit::Json{{"schemaVersion", 2},
                                                {"partId", kTestPartId},
                                                {"revision", 3},
                                                {"name", "Bracket"},
                                                {"outer", nullptr},
                                                {"cuts", kit::Json::array()},
                                                {"material", nullptr},
                                                {"thickness", nullptr},
                                                {"quantity", 1},
                                                {"importedProfile", nullptr},
                                                {"exportFormats", kit::Json::array({"dxf_2d"})}};
  // An imported part has its geometry in importedProfile and a null outer; a drawn part has it the
  // other way round.
  return with(with(document, "outer", nullptr), "importedProfile", importedProfile());
}

// The issue code a failing call throws; "" when it returns.
template <class F>
std::string codeOfCall(F&& call) {
  // Only FormatError becomes a code. Any other exception passes through to the test, so it cannot
  // be mistaken for a refused document.
  try {
    call();
  } catch (const kit::FormatError& error) {
    return error.what();
  }
  return "";
}
inline std::string readCode(const kit::Json& document) {
  return codeOfCall([&] { (void)SheetSpecification::fromJson(document); });
}

}  // namespace talvaris::sheet_metal::testing
