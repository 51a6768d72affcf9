// The review's three grouped-review support tests (hole pattern, readings, source readings) on a
// 10,000-feature document whose every reading awaits the source review, against
// GeometryDocument::fromJson of the same document, in the same run: drawingGroupedReview (the three in
// order over one pass of the features, as each rebuild of the review runs them) and the three functions
// called one by one. fromJson walks the whole document (the freezing check) before it refuses the feature
// count, so the reference is that full walk. Goal: drawingGroupedReview at most a tenth of the reference.
//
//   taskset -c 5 build/release/bench/bench_drawing_review_supports --benchmark_repetitions=7 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include "kit/core/errors.h"
#include "src/tools/drawing_to_dxf/testing/review_documents.h"
#include "src/tools/drawing_to_dxf/view/grouped_review_supports.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"

namespace {

using kit::Json;
namespace dxf = talvaris::drawing_to_dxf;
namespace geometry = talvaris::geometry;

const Json& document() {
  static const Json made = [] {
    Json d = geometry::testing::baseDocument();
    const Json review = dxf::testing::largeSourceReviewDocument(9999);
    d = geometry::testing::edited(d, "features", review["features"]);
    d = geometry::testing::edited(d, "entities", Json::array());
    d = geometry::testing::edited(d, "dimensions", Json::array());
    d = geometry::testing::edited(d, "constraints", Json::array());
    d = geometry::testing::edited(d, "derivations", Json::array());
    d = geometry::testing::edited(d, "units", Json());
    return geometry::testing::sealed(d);
  }();
  return made;
}

void reviewSupportTests(benchmark::State& state) {
  const Json& d = document();
  if (d["features"].size() != 10000 || !dxf::sourceReadingsReviewSupports(d)) {
    state.SkipWithError("not a 10,000-feature source review document");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(dxf::holePatternReviewSupports(d));
    benchmark::DoNotOptimize(dxf::readingsReviewSupports(d));
    benchmark::DoNotOptimize(dxf::sourceReadingsReviewSupports(d));
  }
}
BENCHMARK(reviewSupportTests)->Unit(benchmark::kMicrosecond)->MinTime(1);

void groupedReviewOfTheRebuild(benchmark::State& state) {
  const Json& d = document();
  if (dxf::drawingGroupedReview(d) != dxf::DrawingGroupedReview::sourceReadings) {
    state.SkipWithError("not a source review document");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(dxf::drawingGroupedReview(d));
}
BENCHMARK(groupedReviewOfTheRebuild)->Unit(benchmark::kMicrosecond)->MinTime(1);

void geometryDocumentFromJson(benchmark::State& state) {
  const Json& d = document();
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(geometry::GeometryDocument::fromJson(d));
    } catch (const kit::FormatError& refused) {
      benchmark::DoNotOptimize(refused.what());
    }
  }
}
BENCHMARK(geometryDocumentFromJson)->Unit(benchmark::kMicrosecond)->MinTime(1);

}  // namespace
