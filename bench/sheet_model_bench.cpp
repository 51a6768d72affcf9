// The sheet part model's costs against references in the same run, on the largest part the model holds
// (40 features, 200 segments, a placement rule on every cut): reading it (fromJson, with every check and
// the placement verification) and building its drawing contours against its bare parse plus
// toolInputHash (goal: at most 6×), and the construction check's ring step (building the rings and
// counting their segments) against GEOS's GEOSisValid on the same rings, sampled (goal: at most 2×).
// Each benchmark reports both times and their ratio as counters.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/thread_cpu_clock.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"

namespace {

using talvaris::sheet_metal::SheetSpecification;

using talvaris::bench::threadCpuMicros;

std::string largestPart() {
  std::ifstream file(std::string(SHEET_METAL_TESTDATA) + "/largest_v4.json");
  std::stringstream text;
  text << file.rdbuf();
  return kit::json::compact(kit::json::parseStrict(text.str(), "fixture")["specification"]);
}

void BM_ReadAndContoursAgainstParseAndHash(benchmark::State& state) {
  const std::string text = largestPart();
  double model = 0, bare = 0;
  for (auto _ : state) {
    const double modelStart = threadCpuMicros();
    const SheetSpecification spec = SheetSpecification::fromJson(kit::json::parseStrict(text, "part"));
    benchmark::DoNotOptimize(talvaris::sheet_metal::sheetContours(spec.toJson()).size());
    model += threadCpuMicros() - modelStart;

    const double bareStart = threadCpuMicros();
    benchmark::DoNotOptimize(talvaris::toolInputHash(kit::json::parseStrict(text, "part")).size());
    bare += threadCpuMicros() - bareStart;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_and_contours_us"] = model / n;
  state.counters["parse_and_hash_us"] = bare / n;
  state.counters["read_per_parse_and_hash"] = model / bare;  // goal: at most 6
}
BENCHMARK(BM_ReadAndContoursAgainstParseAndHash)->Unit(benchmark::kMicrosecond);

void BM_RingCheckAgainstGeosIsValid(benchmark::State& state) {
  const kit::Json part = kit::json::parseStrict(largestPart(), "part");
  GEOSContextHandle_t geos = GEOS_init_r();
  std::vector<GEOSGeometry*> polygons;
  for (const auto& contour : talvaris::sheet_metal::sheetContours(part)) {
    GEOSCoordSequence* sequence =
        GEOSCoordSeq_create_r(geos, static_cast<unsigned>(contour.points.size() + 1), 2);
    for (std::size_t i = 0; i <= contour.points.size(); ++i) {
      const auto p = contour.points[i % contour.points.size()];
      GEOSCoordSeq_setXY_r(geos, sequence, static_cast<unsigned>(i), p.dx, p.dy);
    }
    polygons.push_back(
        GEOSGeom_createPolygon_r(geos, GEOSGeom_createLinearRing_r(geos, sequence), nullptr, 0));
  }
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    const double oursStart = threadCpuMicros();
    const kit::Json rings = talvaris::sheet_metal::sheetConstructionRings(part);
    std::size_t segments = 0;
    for (const kit::Json& ring : rings.elements()) segments += ring["segments"].size();
    benchmark::DoNotOptimize(segments);
    ours += threadCpuMicros() - oursStart;

    const double theirsStart = threadCpuMicros();
    int valid = 0;
    for (GEOSGeometry* polygon : polygons) valid += GEOSisValid_r(geos, polygon);
    benchmark::DoNotOptimize(valid);
    theirs += threadCpuMicros() - theirsStart;
  }
  for (GEOSGeometry* polygon : polygons) GEOSGeom_destroy_r(geos, polygon);
  GEOS_finish_r(geos);
  const double n = static_cast<double>(state.iterations());
  state.counters["ring_check_us"] = ours / n;
  state.counters["geos_is_valid_us"] = theirs / n;
  state.counters["ring_check_per_geos"] = ours / theirs;  // goal: at most 2
}
BENCHMARK(BM_RingCheckAgainstGeosIsValid)->Unit(benchmark::kMicrosecond);

}  // namespace
