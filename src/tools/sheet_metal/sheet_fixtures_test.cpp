// The shared fixtures of testdata/ (valid parts and one-mutation variants with their codes), read back
// by an independent reader: GEOS checks every sampled contour, that the holes lie inside the outer and
// apart, and the distance of each edge-placed hole to its reference edge.
#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/launch/sheet_test_documents.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;

// Loads the JSON fixtures and checks them in two independent ways. The first test reads each part,
// writes it and reads it again, then applies each listed mutation to the original document and
// compares the code the reader gives. The second turns the sampled contours into GEOS polygons and
// checks validity, containment, separation and edge distances against the fixture's expectations.
// Paths are sorted because a directory is listed in no fixed order.
std::vector<Json> fixtures() {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(SHEET_METAL_TESTDATA)) {
    if (entry.path().extension() == ".json") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<Json> read;
  for (const auto& path : paths) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    read.push_back(kit::json::parseStrict(text.str(), path.filename().string()));
  }
  return read;
}

// The value with `value` set at `path` (an index equal to a list's size appends), or the key removed.
Json mutated(const Json& value, std::span<const Json> path, const Json& replacement, bool remove) {
  // The path must hold at least one step. Each call handles one step and rebuilds its own level on
  // the way back, so for "cuts", 0, "x" the cut, the list and the document are made anew and the
  // original stays whole for the next mutation.
  const Json& step = path.front();
  const bool last = path.size() == 1;
  if (step.isString()) {
    // Removal applies to object keys only; when the last step is an index, the replacement is
    // stored whatever the flag says.
    if (last && remove) return kit::JsonObjectBuilder(value).remove(step.asString()).build();
    const Json next =
        last ? replacement : mutated(value[step.asString()], path.subspan(1), replacement, remove);
    return kit::JsonObjectBuilder(value).set(step.asString(), next).build();
  }
  const auto index = static_cast<std::size_t>(step.asInt());
  std::vector<Json> elements(value.elements().begin(), value.elements().end());
  const Json next = last ? replacement : mutated(value[index], path.subspan(1), replacement, remove);
  // With three elements, index 3 appends and index 2 replaces the last; a final index of 4 makes
  // at() throw, so a wrong path fails the test.
  if (index == elements.size()) {
    elements.push_back(next);
  } else {
    elements.at(index) = next;
  }
  return Json::array(std::move(elements));
}

TEST(SheetFixtures, EveryValidPartReadsAndEveryMutationGivesItsCode) {
  const std::vector<Json> all = fixtures();
  // Without this an empty folder would pass, as the loop would check nothing.
  ASSERT_FALSE(all.empty());
  for (const Json& fixture : all) {
    SCOPED_TRACE(fixture["name"].asString());
    const Json& document = fixture["specification"];
    // An empty code means the document reads. It is asserted first because fromJson below would
    // otherwise throw.
    ASSERT_EQ(testing::readCode(document), "");
    const SheetSpecification spec = SheetSpecification::fromJson(document);
    // Goes through text, so the hash comparison covers writing and parsing as well as the
    // in-memory value.
    const Json again = kit::json::parseStrict(kit::json::compact(spec.toJson()), "written specification");
    EXPECT_EQ(toolInputHash(SheetSpecification::fromJson(again).toJson()), toolInputHash(document));
    for (const Json& mutation : fixture["mutations"].elements()) {
      SCOPED_TRACE(mutation["name"].asString());
      const Json changed =
          mutated(document, mutation["path"].elements(), mutation["value"], mutation["remove"] == Json(true));
      // Catches a mutation that has no effect here, before it shows up as a puzzling mismatch of
      // codes.
      EXPECT_NE(changed, document);
      EXPECT_EQ(testing::readCode(changed), mutation["code"].asString());
    }
  }
}

// Owns one GEOS context for the scope; the handle is passed to each reentrant call and must
// outlive every geometry made with it.
struct GeosContext {
  GEOSContextHandle_t handle = GEOS_init_r();
  ~GeosContext() { GEOS_finish_r(handle); }
};
// Carries the handle because GEOS needs the context to destroy a geometry, and unique_ptr passes
// only the pointer.
struct GeometryDeleter {
  GEOSContextHandle_t handle;
  void operator()(GEOSGeometry* geometry) const { GEOSGeom_destroy_r(handle, geometry); }
};
using Geometry = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

// Read to the nanometre: the shared end of a line and an arc is sampled twice, and sin(pi) leaves the
// second copy a few 1e-15 mm off the first, which GEOS would take for a spike.
double nanometres(double millimetres) {
  // Scaling by 1e6 makes one unit a nanometre: 12.3456784 mm becomes 12.345678.
  return std::round(millimetres * 1e6) / 1e6;
}

// Needs at least one point, since the index is taken modulo the count. GEOS wants a closed ring,
// so four points fill five places and index 4 wraps to point 0.
Geometry polygonOf(GEOSContextHandle_t h, const std::vector<kit::ui::Offset>& points) {
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(h, static_cast<unsigned>(points.size() + 1), 2);
  for (std::size_t i = 0; i <= points.size(); ++i) {
    const kit::ui::Offset p = points[i % points.size()];
    GEOSCoordSeq_setXY_r(h, sequence, static_cast<unsigned>(i), nanometres(p.dx), nanometres(p.dy));
  }
  // The ring takes over the sequence and the polygon takes over the ring, so only the polygon is
  // destroyed.
  GEOSGeometry* shell = GEOSGeom_createLinearRing_r(h, sequence);
  return Geometry(GEOSGeom_createPolygon_r(h, shell, nullptr, 0), GeometryDeleter{h});
}

// The edge is a pair of [x, y] points; the line string takes over the sequence.
Geometry lineOf(GEOSContextHandle_t h, const Json& edge) {
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(h, 2, 2);
  for (unsigned i = 0; i < 2; ++i) {
    GEOSCoordSeq_setXY_r(h, sequence, i, edge[i][0].asDouble(), edge[i][1].asDouble());
  }
  return Geometry(GEOSGeom_createLineString_r(h, sequence), GeometryDeleter{h});
}

std::string invalidity(GEOSContextHandle_t h, const GEOSGeometry* geometry) {
  char* reason = GEOSisValidReason_r(h, geometry);
  // Copied before the free, because GEOS allocates the text and the caller must release it.
  std::string text = reason ? reason : "";
  GEOSFree_r(h, reason);
  return text;
}

TEST(SheetFixtures, GeosReadsTheContoursAsTheFixturesSay) {
  // Declared before the polygons, so it is destroyed after them.
  const GeosContext geos;
  const GEOSContextHandle_t h = geos.handle;
  for (const Json& fixture : fixtures()) {
    SCOPED_TRACE(fixture["name"].asString());
    const std::vector<SheetContour> contours = sheetContours(fixture["specification"]);
    ASSERT_FALSE(contours.empty());
    std::vector<Geometry> polygons;
    for (const SheetContour& contour : contours) {
      SCOPED_TRACE(contour.id);
      // Checked before polygonOf, because a ring with fewer than three points encloses no area.
      ASSERT_GE(contour.points.size(), 3u);
      polygons.push_back(polygonOf(h, contour.points));
      // GEOS predicates return 1 for true, 0 for false and 2 for an error, so comparing with 1
      // also fails on an error. The reason is worked out only if the check fails.
      EXPECT_EQ(GEOSisValid_r(h, polygons.back().get()), 1) << invalidity(h, polygons.back().get());
    }
    const Json& expect = fixture["expect"];
    // Index 0 is taken as the outer contour, so the holes begin at 1.
    for (std::size_t i = 1; i < polygons.size(); ++i) {
      SCOPED_TRACE(contours[i].id);
      if (expect["cutsInside"] == Json(true))
        EXPECT_EQ(GEOSWithin_r(h, polygons[i].get(), polygons[0].get()), 1);
      // Only a literal true asks for the check; a missing entry skips it.
      if (expect["cutsApart"] != Json(true)) continue;
      // Starting after i tests each pair once: three holes give 1-2, 1-3 and 2-3.
      for (std::size_t j = i + 1; j < polygons.size(); ++j) {
        EXPECT_EQ(GEOSDisjoint_r(h, polygons[i].get(), polygons[j].get()), 1) << "and " << contours[j].id;
      }
    }
    for (const Json& rule : expect["edgeRules"].elements()) {
      SCOPED_TRACE(rule["targetId"].asString());
      const auto hole = std::find_if(contours.begin(), contours.end(), [&](const SheetContour& c) {
        return c.id == rule["targetId"].asString();
      });
      ASSERT_NE(hole, contours.end());
      const Geometry edge = lineOf(h, rule["edge"]);
      double distance = -1;
      // Contours and polygons were filled in the same order, so the hole's position in one list
      // finds its polygon in the other.
      ASSERT_EQ(GEOSDistance_r(h, polygons[static_cast<std::size_t>(hole - contours.begin())].get(),
                               edge.get(), &distance),
                1);
      // The tolerance of 1e-6 mm matches the nanometre grid the polygon's points were rounded to.
      EXPECT_NEAR(distance, rule["distance"].asDouble(), 1e-6);
    }
  }
}

}  // namespace
}  // namespace talvaris::sheet_metal
