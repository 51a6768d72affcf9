// The grouped reviews' support tests over one table: which review (if any) takes each document.
#include "src/tools/drawing_to_dxf/view/grouped_review_supports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "kit/json/testing/json_edit.h"
#include "src/tools/drawing_to_dxf/testing/review_documents.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::Json;
using kit::testing::jsonAppended;
using kit::testing::jsonWith;
using kit::testing::jsonWithout;
using testing::annotationReading;
using G = DrawingGroupedReview;

// The rounded-end plate once every reading, interpretation and the end are settled.
Json resolvedRoundedEnd() {
  // Features 0 to 3 are the plate, its two fillets and its slot. Each edit closes one of the
  // reasons readingsSupports has for answering true, so a case can reopen a single one.
  Json d = testing::roundedEndReviewDocument();
  d = jsonWith(d, {"features", 0, "options", "interpretationConfirmed"}, true);
  d = jsonWith(d, {"features", 0, "options", "roundedEndInterpretation"}, "circular_arc");
  // Each pair names a feature index and the one parameter on it whose reading has to be confirmed.
  for (auto [f, p] : {std::pair{0, "width"}, {1, "radius"}, {2, "radius"}, {3, "width"}})
    d = jsonWith(d, {"features", f, "parameters", p, "reviewStatus"}, "confirmed");
  // The confirmed dimension both measures the plate and settles its extent. The other one is
  // rejected rather than confirmed, which takes it out of the count; left proposed, it would keep
  // the end open.
  d = jsonWith(d, {"dimensions", 0, "value", "reviewStatus"}, "confirmed");
  d = jsonWith(d, {"dimensions", 1, "value", "reviewStatus"}, "rejected");
  // The readings test also looks at the thickness, so the plate is not settled until this is
  // confirmed too.
  return jsonWith(d, {"thickness", "reviewStatus"}, "confirmed");
}

// The source-review plate with every feature interpretation and reading confirmed.
Json settledSource() {
  // Leaves the thickness alone, since the source readings test does not read it. One case relies
  // on that to show that a proposed thickness by itself brings up no review.
  Json d = testing::sourceReviewDocument();
  for (int f = 0; f < 3; ++f) {
    d = jsonWith(d, {"features", f, "options", "interpretationConfirmed"}, true);
    // Held by value because `d` is replaced inside the loop that walks these members; a reference
    // into `d` would not survive the first assignment.
    const Json parameters = d["features"][f]["parameters"];
    for (const kit::JsonMember& p : parameters.members())
      d = jsonWith(d, {"features", f, "parameters", p.key, "reviewStatus"}, "confirmed");
  }
  return d;
}

// Goes through drawingGroupedReview alone, so each row checks the three tests and their order
// together. A row that expects sourceReadings on a pattern or rounded-end plate shows the earlier
// test refusing and the later one taking over.
TEST(GroupedReviewSupports, WhichReviewTakesADocument) {
  const double inf = std::numeric_limits<double>::infinity();
  const Json pattern = testing::holePatternReviewDocument();
  const Json rounded = testing::roundedEndReviewDocument();
  const Json source = testing::sourceReviewDocument();
  // A copy of an existing hole under a new id, so that the count is the only thing that changes:
  // six features fail the pattern test's count of five, and the source readings test takes the
  // plate.
  const Json sixth = jsonWith(pattern["features"][1], {"id"}, "hole-5");
  struct Case {
    const char* name;
    Json document;
    G expected;
  };
  // Rows start from one of the three sample documents or a settled form of them and usually change
  // one thing, so a wrong answer points at the condition named in the row. Where the change leaves
  // a lower test satisfied, the expected value is that test's review and not none.
  const Case cases[] = {
      // Five features with a proposed pattern: the pattern review, though the others would also pass.
      {"proposed pattern", pattern, G::holePattern},
      {"a sixth feature", jsonAppended(pattern, {"features"}, sixth), G::sourceReadings},
      {"an adopted pattern",
       jsonWith(pattern, {"features", 0, "options", "recognition", "holePattern"}, Json::object()),
       G::sourceReadings},
      {"a rejected feature", jsonWith(pattern, {"features", 2, "options", "rejected"}, true), G::none},
      {"a segmentation question",
       jsonAppended(pattern, {"questions"}, Json::object({{"id", "q"}, {"parameter", "segmentation"}})),
       G::none},
      {"a pattern not proposed",
       jsonWith(pattern, {"features", 0, "options", "recognition", "holePatternProposal", "status"},
                "rejected"),
       G::sourceReadings},
      // The rounded-end family.
      {"rounded end awaiting readings", rounded, G::readings},
      {"one fillet", jsonWith(rounded, {"features", 2, "kind"}, "chamfer"), G::sourceReadings},
      {"a feature without source review",
       jsonWith(rounded, {"features", 3, "options", "sourceReviewRequired"}, false), G::none},
      {"no candidate", jsonWithout(rounded, {"features", 0, "options", "roundedEndCandidate"}),
       G::sourceReadings},
      {"the candidate on a rectangle not outer", jsonWith(rounded, {"features", 0, "role"}, "inner"),
       G::none},
      {"resolved end", resolvedRoundedEnd(), G::none},
      {"resolved but the straight reading still proposed",
       jsonWith(resolvedRoundedEnd(), {"dimensions", 1, "value", "reviewStatus"}, "proposed"), G::readings},
      {"resolved without an interpretation",
       jsonWithout(resolvedRoundedEnd(), {"features", 0, "options", "roundedEndInterpretation"}),
       G::readings},
      {"resolved, a feature interpretation open",
       jsonWith(resolvedRoundedEnd(), {"features", 3, "options", "interpretationConfirmed"}, false),
       G::readings},
      // Only the thickness awaits: the readings test takes it, the source test never looks at it.
      {"resolved, thickness proposed",
       jsonWith(resolvedRoundedEnd(), {"thickness", "reviewStatus"}, "proposed"), G::readings},
      {"source settled, thickness proposed", settledSource(), G::none},
      // A reading that is not finite counts for the readings test, not for the source test.
      {"resolved, an infinite reading",
       jsonWith(resolvedRoundedEnd(), {"features", 3, "parameters", "width"},
                annotationReading("s-width", inf)),
       G::readings},
      {"source settled but an infinite reading",
       jsonWith(settledSource(), {"features", 1, "parameters", "x"}, annotationReading("x", inf)), G::none},
      // The source review.
      {"source review", source, G::sourceReadings},
      {"a kind outside the eight", jsonWith(source, {"features", 2, "kind"}, "polygon"), G::none},
      {"two outer features", jsonWith(source, {"features", 1, "role"}, "outer"), G::none},
      {"no outer feature", jsonWith(source, {"features", 0, "role"}, "inner"), G::none},
      {"no features", jsonWith(source, {"features"}, Json::array()), G::none},
      {"a source segmentation question",
       jsonAppended(source, {"questions"}, Json::object({{"id", "q"}, {"parameter", "segmentation"}})),
       G::none},
      {"a proposal without a nominal kind",
       jsonWith(settledSource(), {"features", 1, "parameters", "x"},
                jsonWith(annotationReading("x", 3), {"valueKind"}, "measured")),
       G::none},
      // A feature lacking its options or parameters map: every test answers false.
      {"pattern feature without options", jsonWithout(pattern, {"features", 3, "options"}), G::none},
      {"rounded feature without options", jsonWithout(rounded, {"features", 1, "options"}), G::none},
      {"rounded feature without parameters", jsonWithout(rounded, {"features", 3, "parameters"}), G::none},
      {"source feature without parameters", jsonWithout(source, {"features", 2, "parameters"}), G::none},
      {"source feature not a map", jsonWith(source, {"features", 2}, 7), G::none},
      {"features not a list", jsonWith(source, {"features"}, "plate"), G::none},
  };
  for (const Case& c : cases) {
    // Puts the row's name into any failure below, since all rows share the same two checks.
    SCOPED_TRACE(c.name);
    // Keeps a row that expects none from passing only because its document is not a map. Being an
    // ASSERT, it ends the test, whereas the EXPECT below lets the remaining rows run.
    ASSERT_TRUE(c.document.isObject());
    EXPECT_EQ(drawingGroupedReview(c.document), c.expected);
  }
  // The review's outer feature and the readings test name the same feature: the first rectangle without a
  // base that carries the candidate, not the first rectangle.
  const Json inner = jsonWith(jsonWith(rounded["features"][0], {"id"}, "frame"), {"options"}, Json::object());
  const Json& f = rounded["features"];
  // Puts a second outer rectangle with empty options in front of the plate. Picking the first
  // outer would give "frame"; only the candidate check leads on to "plate".
  const Json framed = jsonWith(rounded, {"features"}, Json::array({inner, f[0], f[1], f[2], f[3]}));
  EXPECT_EQ(drawingRoundedEndOuter(framed)["id"], Json("plate"));
  // Covers both results of the extent: the sample's own edge gives "width", and the same feature
  // with its edge set to "top" gives "height".
  EXPECT_STREQ(drawingRoundedEndExtent(drawingRoundedEndOuter(rounded)), "width");
  EXPECT_STREQ(drawingRoundedEndExtent(
                   jsonWith(rounded["features"][0], {"options", "roundedEndCandidate", "edge"}, "top")),
               "height");
}

// Starts from a reading that passes with and without `finite`, then spoils one field at a time,
// which shows that each condition is needed by itself.
TEST(GroupedReviewSupports, ADeclaredReadingAwaitingConfirmation) {
  const Json reading = annotationReading("r", 12.5);
  EXPECT_TRUE(drawingReadingAwaitsConfirmation(reading));
  EXPECT_TRUE(drawingReadingAwaitsConfirmation(reading, true));
  // The value "12,5" is text, so it fails for its type although it looks like a number. The null
  // unit shows that a reading without a text unit is refused as well.
  for (const auto& [path, value] :
       std::vector<std::pair<const char*, Json>>{{"origin", Json("sketch")},
                                                 {"reviewStatus", Json("confirmed")},
                                                 {"value", Json("12,5")},
                                                 {"unit", Json()},
                                                 {"valueKind", Json("estimate")}}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(drawingReadingAwaitsConfirmation(jsonWith(reading, {path}, value)));
  }
  // NaN is still a number to the JSON type check, so only `finite` tells it apart: the reading
  // awaits confirmation without the flag and does not with it.
  const Json nan = jsonWith(reading, {"value"}, std::nan(""));
  EXPECT_TRUE(drawingReadingAwaitsConfirmation(nan));
  EXPECT_FALSE(drawingReadingAwaitsConfirmation(nan, true));
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
