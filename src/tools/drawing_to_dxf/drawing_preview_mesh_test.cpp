// The engine's 3D preview reader: the size limits (3/4 and 24,000/24,001 vertices, 60,000/60,001 faces),
// bad indices, the ±1e9 coordinate bound and the metadata rules, as one table of one-change objects.
#include "src/tools/drawing_to_dxf/drawing_preview_mesh.h"

#include <gtest/gtest.h>

#include <functional>

#include "kit/json/document.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"

namespace talvaris::drawing_to_dxf {
namespace {

using geometry::testing::edited;
using kit::Json;

// A ready preview: `vertices` points on a line of four corners, `faces` copies of [0, 1, 2].
Json previewObject(std::size_t vertices = 4, std::size_t faces = 2) {
  kit::JsonArrayBuilder points, triangles;
  // Point i is the origin when i % 4 is 0 and a unit point on x, y or z for 1, 2 and 3. Above four
  // vertices the points therefore repeat, which the reader accepts.
  for (std::size_t i = 0; i < vertices; ++i)
    points.push(Json::array(
        {static_cast<double>(i % 4 == 1), static_cast<double>(i % 4 == 2), static_cast<double>(i % 4 == 3)}));
  // Even faces use corners 0 to 2 and odd ones reach index 3, so two or more faces need four
  // vertices. previewObject(3, 1) holds a single even face, which leaves the vertex count as its
  // one broken rule.
  for (std::size_t i = 0; i < faces; ++i)
    triangles.push(i % 2 == 0 ? Json::array({0, 1, 2}) : Json::array({0, 2, 3}));
  // The reader does not look at the last three keys; they show that extra fields do not spoil a
  // mesh.
  return Json::object(
      {{"status", "ready"},
       {"vertices", std::move(points).build()},
       {"faces", std::move(triangles).build()},
       {"metadata",
        Json::object({{"units", "mm"}, {"thicknessMm", 2}, {"holes", 4}, {"chordErrorMm", 0.05}})},
       {"documentId", "doc-1"},
       {"revision", 3},
       {"geometryHash", "h"}});
}

TEST(DrawingPreviewMesh, ReadsAReadyMeshAsReceived) {
  const auto mesh = DrawingPreviewMesh::parse(previewObject());
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertices.size(), 4u);
  // Vertex 3 is the unit point on z, and face 1, being odd, is the one that reaches index 3.
  EXPECT_EQ(mesh->vertices[3], (std::array<double, 3>{0, 0, 1}));
  EXPECT_EQ(mesh->faces[1], (std::array<std::uint32_t, 3>{0, 2, 3}));
  EXPECT_EQ(mesh->thicknessMm, Json(2));
  EXPECT_EQ(mesh->holes, Json(4));
  EXPECT_EQ(mesh->chordErrorMm, Json(0.05));
}

TEST(DrawingPreviewMesh, RefusesEveryBrokenRule) {
  // A valid object of 4 vertices and 2 faces, so index 4 is the first one out of range.
  const Json base = previewObject();
  struct Case {
    const char* name;
    Json object;
    bool accepted;
  };
  // A dotted path reaches into the object: "faces.0" replaces the first face, and std::nullopt
  // takes a key away. Bounds are tried on both sides: 1e9 and -1e9 pass, while 1e9 + 1, which a
  // double holds exactly, does not. The index 18446744073709551615 is 2^64 - 1, above the int64_t
  // range, and comes from JSON text. Indices and the hole count must be integers, so 1.0 and 2.0
  // are refused although their values are whole.
  const Case cases[] = {
      {"3 vertices", previewObject(3, 1), false},
      {"24,000 vertices", previewObject(24000), true},
      {"24,001 vertices", previewObject(24001), false},
      {"60,000 faces", previewObject(4, 60000), true},
      {"60,001 faces", previewObject(4, 60001), false},
      {"no faces", previewObject(4, 0), false},
      {"status unavailable", edited(base, "status", Json("unavailable")), false},
      {"not a map", Json::array({base}), false},
      {"faces a map", edited(base, "faces", Json::object()), false},
      {"no metadata", edited(base, "metadata", std::nullopt), false},
      {"units cm", edited(base, "metadata.units", Json("cm")), false},
      {"thickness 0", edited(base, "metadata.thicknessMm", Json(0)), false},
      {"thickness a text", edited(base, "metadata.thicknessMm", Json("2")), false},
      {"no holes", edited(base, "metadata.holes", std::nullopt), false},
      {"holes 2.0", edited(base, "metadata.holes", Json(2.0)), false},
      {"chord error 0", edited(base, "metadata.chordErrorMm", Json(0)), true},
      {"chord error a text", edited(base, "metadata.chordErrorMm", Json("0")), false},
      {"repeated index", edited(base, "faces.0", Json::array({0, 0, 1})), false},
      {"index = vertex count", edited(base, "faces.0", Json::array({0, 1, 4})), false},
      {"negative index", edited(base, "faces.0", Json::array({-1, 1, 2})), false},
      {"index 1.0", edited(base, "faces.0", Json::array({0, 1.0, 2})), false},
      {"index 1.5", edited(base, "faces.0", Json::array({0, 1.5, 2})), false},
      {"index above int64",
       edited(base, "faces.0", kit::json::parseStrict("[0, 1, 18446744073709551615]", "face")), false},
      {"two indices", edited(base, "faces.0", Json::array({0, 1})), false},
      {"coordinate 1e9", edited(base, "vertices.0", Json::array({1e9, -1e9, 0})), true},
      {"coordinate above 1e9", edited(base, "vertices.0", Json::array({1e9 + 1, 0, 0})), false},
      {"coordinate below -1e9", edited(base, "vertices.0", Json::array({0, -1.0000001e9, 0})), false},
      {"coordinate a text", edited(base, "vertices.0", Json::array({0, "1", 0})), false},
      {"four coordinates", edited(base, "vertices.0", Json::array({0, 0, 0, 0})), false},
  };
  // Acceptance alone is compared here; the test above checks the contents of an accepted mesh.
  for (const Case& c : cases)
    EXPECT_EQ(DrawingPreviewMesh::parse(c.object).has_value(), c.accepted) << c.name;
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
