// The solver on the planner's worked examples, its range edges, every problem code with its index, the
// JSON form and the overlap test.
#include "src/tools/sheet_bend/bend_plan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace talvaris::sheet_bend {
namespace {

using kit::Json;

// Checks the solver against numbers worked by hand, mostly by building a small BendInput, altering
// a field or two and running BendPlan::solve on it. Cases sit in local tables, and SCOPED_TRACE
// puts the case name or angle into a failure message. Where a case may fail, an empty expected
// code means the input must solve; otherwise the thrown BendProblem must carry that code. The JSON
// tests feed fromJson's result to the same solver, and the overlap tests hold
// polygonSelfIntersects against a plain pair-by-pair reference.
constexpr double kPi = std::numbers::pi;

// Width 120, thickness 2, k 0.4 and the estimatedK basis come from BendInput's own initialisers,
// so changing those defaults shifts the expected numbers below. At 90 degrees the outside setback
// is (2 + 2) * tan 45 = 4, which leaves 36 and 26 of flat leg.
BendInput defaultL() {
  BendInput input;
  input.profile = BendProfile::l;
  input.outside = {40, 30};
  input.bends = {{90, 2, {}}};
  return input;
}

// Replaces both the legs and the bends of the L, since a two-bend profile needs three legs and two
// bends. The middle leg loses a setback at each end, so 30 keeps 22 flat.
BendInput defaultU(double middle = 30) {
  BendInput input = defaultL();
  input.profile = BendProfile::u;
  input.outside = {40, middle, 40};
  input.bends = {{90, 2, {}}, {90, 2, {}}};
  return input;
}

struct Expected {
  double flat;
  std::vector<double> zoneStarts;
  std::vector<double> allowances;
};

TEST(BendPlanSolve, SolvesTheWorkedExamples) {
  // The Z keeps the U's legs and bends: turning the second bend the other way changes neither the
  // blank's length nor its zones.
  BendInput zed = defaultU();
  zed.profile = BendProfile::z;
  BendInput wideU = defaultU(100);
  wideU.bends = {{15, 2, {}}, {15, 2, {}}};
  // Bend allowance is the turn in radians times the neutral radius, here 2 + 0.4 * 2 = 2.8.
  const double ba90 = 2.8 * kPi / 2;
  // The turn is 180 minus the inside angle, so a 15 degree bend turns through 165 degrees.
  const double ba15 = 2.8 * (165 * kPi / 180);
  // Outside setback, (radius + thickness) * tan(turn / 2), about 30.38. Dividing by 360 rather
  // than 180 halves the turn. Leg A then keeps 40 - 30.38 = 9.62 flat, which is where the first
  // zone starts.
  const double sb15 = std::tan(165 * kPi / 360) * 4;
  struct Case {
    const char* name;
    BendInput input;
    Expected expected;
  } cases[] = {
      {"default L", defaultL(), {66.39822972, {36}, {ba90}}},
      {"U 40/30/40", defaultU(), {102.79646, {36, 62.39823}, {ba90, ba90}}},
      {"U middle 8.02", defaultU(8.02), {80.81646, {36, 40.41823}, {ba90, ba90}}},
      {"Z 40/30/40", zed, {102.79646, {36, 62.39823}, {ba90, ba90}}},
      {"U 40/100/40 at 15 degrees",
       wideU,
       {74.595, {40 - sb15, 40 - sb15 + ba15 + 100 - 2 * sb15}, {ba15, ba15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BendPlan plan = BendPlan::solve(c.input);
    // Looser than the other tolerances because some expected lengths are written with only three
    // decimals.
    EXPECT_NEAR(plan.flatLength(), c.expected.flat, 1e-3);
    // Must stop the test on a mismatch, as the loop below indexes the expected vectors by the
    // plan's bend count.
    ASSERT_EQ(plan.bends().size(), c.expected.zoneStarts.size());
    for (std::size_t i = 0; i < plan.bends().size(); ++i) {
      EXPECT_NEAR(plan.bends()[i].zoneStart, c.expected.zoneStarts[i], 1e-4);
      EXPECT_NEAR(plan.bends()[i].allowance, c.expected.allowances[i], 1e-9);
    }
    EXPECT_EQ(plan.legs().size(), c.input.outside.size());
    for (std::size_t j = 0; j < plan.legs().size(); ++j) {
      const FoldLeg& leg = plan.legs()[j];
      // A leg's line lies on the mid-plane but is as long as the outside dimension, not as the
      // flat part between bends.
      EXPECT_NEAR(std::hypot(leg.to.x - leg.from.x, leg.to.y - leg.from.y), c.input.outside[j], 1e-9);
    }
  }
}

TEST(BendPlanSolve, DefaultLHasItsSetbackAxisAndSection) {
  const BendPlan plan = BendPlan::solve(defaultL());
  EXPECT_NEAR(plan.bends()[0].allowance, 4.39823, 1e-5);
  // Zone start 36 plus half the allowance, 4.39823 / 2.
  EXPECT_NEAR(plan.bends()[0].axis(), 38.19911, 1e-5);
  EXPECT_EQ(plan.bends()[0].direction, 1);
  // Leg A runs from edge A along x; leg B leaves upwards (counter-clockwise) and ends 40 to the right.
  EXPECT_NEAR(plan.legs()[0].from.x, 0, 1e-12);
  EXPECT_NEAR(plan.legs()[0].to.x, 40, 1e-12);
  // Leg A's mid-plane is y = 0 and the sheet is 2 thick. Leg B's outer face stands at x = 40, so
  // its mid-plane is at 39. The leg is measured from leg A's outer face at y = -1, so its 30 end
  // at y = 29.
  EXPECT_NEAR(plan.legs()[1].from.x, 39, 1e-12);
  EXPECT_NEAR(plan.legs()[1].from.y, -1, 1e-12);
  EXPECT_NEAR(plan.legs()[1].to.x, 39, 1e-12);
  EXPECT_NEAR(plan.legs()[1].to.y, 29, 1e-12);
  // 90 degrees in 18 steps: start, two straight ends and 18 arc points, on both sides.
  EXPECT_EQ(plan.section().size(), 2u * (1 + 2 + 18));
  EXPECT_NEAR(plan.section().front().y, 1, 1e-12);  // T/2 left of the start
  EXPECT_NEAR(plan.section().back().y, -1, 1e-12);
}

// The number of arc steps follows the turn, not the inside angle: 90 gives 90 / 5 = 18 and 165
// gives 15 / 5 = 3. The 30 degree case expects 31 although 150 / 5 is 30, so a step count that
// rounds differently fails here.
TEST(BendPlanSolve, ArcStepsFollowTheFiveDegreeDivisor) {
  const struct {
    double angle;
    std::size_t steps;
  } cases[] = {{30, 31}, {15, 33}, {90, 18}, {165, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    BendInput input = defaultL();
    // At 15 degrees the setback is about 30.38, more than the default leg B of 30, so the default
    // legs would fail as too short.
    input.outside = {200, 200};
    input.bends[0].insideAngle = c.angle;
    EXPECT_EQ(BendPlan::solve(input).section().size(), 2 * (3 + c.steps));
  }
}

TEST(BendPlanSolve, DirectionsFollowProfileAndFlip) {
  const struct {
    const char* name;
    BendProfile profile;
    bool flip;
    std::vector<int> directions;
  } cases[] = {
      {"L", BendProfile::l, false, {1}},     {"L flipped", BendProfile::l, true, {-1}},
      {"U", BendProfile::u, false, {1, 1}},  {"U flipped", BendProfile::u, true, {-1, -1}},
      {"Z", BendProfile::z, false, {1, -1}}, {"Z flipped", BendProfile::z, true, {-1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the leg and bend counts matter here; U and Z share them, and the profile is set on the
    // next line.
    BendInput input = c.profile == BendProfile::l ? defaultL() : defaultU();
    input.profile = c.profile;
    input.flip = c.flip;
    const BendPlan plan = BendPlan::solve(input);
    std::vector<int> directions;
    for (const FlatBend& bend : plan.bends()) directions.push_back(bend.direction);
    EXPECT_EQ(directions, c.directions);
    // The mirror image: every section point's y is negated.
    if (c.flip) {
      input.flip = false;
      const BendPlan plain = BendPlan::solve(input);
      ASSERT_EQ(plain.section().size(), plan.section().size());
      EXPECT_NEAR(plan.bends()[0].arcMid.y, -plain.bends()[0].arcMid.y, 1e-9);
    }
  }
}

TEST(BendPlanSolve, RangeEdgesPassAndOneStepBeyondFails) {
  const auto with = [](auto change) {
    BendInput input = defaultL();
    // Long legs keep legTooShort out of the range cases. The largest setback is at radius 1000,
    // where (1000 + 2) * tan 45 = 1002 still fits in 2000.
    input.outside = {2000, 2000};
    input.width = 120;
    change(input);
    return input;
  };
  const struct {
    const char* name;
    BendInput input;
    std::optional<std::string> code;
  } cases[] = {
      {"angle 15", with([](BendInput& i) { i.bends[0].insideAngle = 15; }), {}},
      {"angle 165", with([](BendInput& i) { i.bends[0].insideAngle = 165; }), {}},
      {"angle 14.999", with([](BendInput& i) { i.bends[0].insideAngle = 14.999; }), "bendBounds"},
      {"angle 165.001", with([](BendInput& i) { i.bends[0].insideAngle = 165.001; }), "bendBounds"},
      {"radius 0.1", with([](BendInput& i) { i.bends[0].radius = 0.1; }), {}},
      {"radius 1000", with([](BendInput& i) { i.bends[0].radius = 1000; }), {}},
      {"radius 0.09", with([](BendInput& i) { i.bends[0].radius = 0.09; }), "bendBounds"},
      {"radius 1000.01", with([](BendInput& i) { i.bends[0].radius = 1000.01; }), "bendBounds"},
      {"thickness 100", with([](BendInput& i) { i.thickness = 100; }), {}},
      {"thickness 100.01", with([](BendInput& i) { i.thickness = 100.01; }), "dimensions"},
      {"thickness 0.09", with([](BendInput& i) { i.thickness = 0.09; }), "dimensions"},
      {"K 0", with([](BendInput& i) { i.k = 0; }), {}},
      {"K 1", with([](BendInput& i) { i.k = 1; }), {}},
      {"K -0.01", with([](BendInput& i) { i.k = -0.01; }), "dimensions"},
      {"K 1.01", with([](BendInput& i) { i.k = 1.01; }), "dimensions"},
      {"width 10000", with([](BendInput& i) { i.width = 10000; }), {}},
      {"width 10000.1", with([](BendInput& i) { i.width = 10000.1; }), "dimensions"},
      {"leg 10000", with([](BendInput& i) { i.outside[1] = 10000; }), {}},
      {"leg 0.09", with([](BendInput& i) { i.outside[1] = 0.09; }), "dimensions"},
      {"NaN width", with([](BendInput& i) { i.width = std::nan(""); }), "dimensions"},
      {"infinite angle",
       with([](BendInput& i) { i.bends[0].insideAngle = std::numeric_limits<double>::infinity(); }),
       "bendBounds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      BendPlan::solve(c.input);
      EXPECT_FALSE(c.code) << "solved";
    } catch (const BendProblem& problem) {
      // Comparing optionals also fails a case that should have solved, because an empty expected
      // code never equals a thrown one.
      EXPECT_EQ(std::optional<std::string>(problem.code()), c.code);
    }
  }
}

TEST(BendPlanSolve, ProblemsCarryTheirCodeAndIndex) {
  // For radius 2, thickness 2 and a 90 degree turn, the allowance must lie between the arc of the
  // inside face, 2 * pi / 2 = pi, and that of the outside face, 4 * pi / 2 = 2 pi. Hence 3.14 and
  // 6.2832 fall just outside, while both exact limits pass.
  const auto measured = [](std::optional<double> allowance) {
    BendInput input = defaultL();
    input.basis = BendBasis::measuredAllowance;
    input.k = 0;
    input.bends[0].allowance = allowance;
    return input;
  };
  // Two faults at once: leg A of 3 is below its setback of 4, and bend 2's angle is out of range.
  // The expected bendBounds with index 1 fixes the order, with both bends' ranges checked before
  // leg lengths.
  BendInput secondAngleAndShortA = defaultU();
  secondAngleAndShortA.outside[0] = 3;
  secondAngleAndShortA.bends[1].insideAngle = 10;
  BendInput shortC = defaultU();
  // Exactly one setback, so no flat part is left, and that already counts as too short. In the
  // same way a middle leg of 8 fails, while 8.02 leaves 0.02 and passes.
  shortC.outside[2] = 4;
  BendInput lWithTwoBends = defaultL();
  lWithTwoBends.bends.push_back({90, 2, {}});
  // Legs and bends agree with each other here, so the refusal can only come from the profile,
  // which allows an L one bend.
  lWithTwoBends.outside.push_back(40);
  BendInput uWithTwoLegs = defaultU();
  uWithTwoLegs.outside.pop_back();
  // The middle leg keeps 70 - 2 * 30.38 = 9.23 flat, so it isn't too short. But each outer leg
  // leans back over it by about 40 * cos 15 = 38.6, together 77.3, more than 70, so the legs
  // cross. At 100 they clear each other.
  BendInput folded = defaultU(70);
  folded.bends = {{15, 2, {}}, {15, 2, {}}};
  const struct {
    const char* name;
    BendInput input;
    std::optional<std::string> code;
    std::optional<int> index;
  } cases[] = {
      {"middle leg 8", defaultU(8), "legTooShort", 1},
      {"middle leg 8.02", defaultU(8.02), {}, {}},
      {"leg C 4", shortC, "legTooShort", 2},
      {"bad angle on bend 2 beats short leg A", secondAngleAndShortA, "bendBounds", 1},
      {"allowance pi", measured(kPi), {}, {}},
      {"allowance 2 pi", measured(2 * kPi), {}, {}},
      {"allowance 3.14", measured(3.14), "allowanceBounds", 0},
      {"allowance 6.2832", measured(6.2832), "allowanceBounds", 0},
      {"no allowance", measured(std::nullopt), "allowanceBounds", 0},
      {"L with two bends", lWithTwoBends, "dimensions", {}},
      {"U with two legs", uWithTwoLegs, "dimensions", {}},
      {"U 40/70/40 at 15 degrees", folded, "overlap", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      BendPlan::solve(c.input);
      EXPECT_FALSE(c.code) << "solved";
    } catch (const BendProblem& problem) {
      EXPECT_EQ(std::optional<std::string>(problem.code()), c.code);
      EXPECT_EQ(problem.index(), c.index);
      // what() repeats the code itself, not a readable sentence.
      EXPECT_STREQ(problem.what(), problem.code().c_str());
    }
  }
}

// The same L as defaultL, so it must give the same flat length of 66.398.
Json defaultJson() {
  return Json::parse(R"({"profile":"l","width":120,"thickness":2,"outside":[40,30],"basis":"estimatedK",
    "k":0.4,"flip":false,"bends":[{"insideAngle":90,"radius":2,"allowance":null}]})");
}

// An empty optional removes the member, while a Json() value sets it to null. The malformed cases
// use both, since a missing key and a null one are different faults.
Json withMember(const Json& base, std::string_view key, std::optional<Json> value) {
  kit::JsonObjectBuilder builder(base);
  value ? builder.set(key, *value) : builder.remove(key);
  return builder.build();
}

TEST(BendInputJson, ReadsWellFormedInputAndRefusesEveryMalformedOne) {
  const Json base = defaultJson();
  const BendInput read = BendInput::fromJson(base);
  EXPECT_EQ(read.outside, (std::vector<double>{40, 30}));
  EXPECT_EQ(read.bends.size(), 1u);
  EXPECT_FALSE(read.bends[0].allowance);
  EXPECT_NEAR(BendPlan::solve(read).flatLength(), 66.39822972, 1e-8);

  const struct {
    const char* name;
    Json input;
  } malformed[] = {
      {"not an object", Json::array({})},
      {"profile L", withMember(base, "profile", Json("L"))},
      {"profile missing", withMember(base, "profile", std::nullopt)},
      {"basis unknown", withMember(base, "basis", Json("measured"))},
      {"flip as 0", withMember(base, "flip", Json(0))},
      {"width as text", withMember(base, "width", Json("120"))},
      {"thickness null", withMember(base, "thickness", Json())},
      {"k missing", withMember(base, "k", std::nullopt)},
      {"k missing with measured allowance",
       withMember(withMember(base, "basis", Json("measuredAllowance")), "k", std::nullopt)},
      {"outside not an array", withMember(base, "outside", Json(40))},
      {"four legs", withMember(base, "outside", Json::array({1, 2, 3, 4}))},
      {"leg as text", withMember(base, "outside", Json::array({40, "30"}))},
      {"three bends", withMember(base, "bends", Json::parse(R"([{"insideAngle":90,"radius":2},
        {"insideAngle":90,"radius":2},{"insideAngle":90,"radius":2}])"))},
      {"bend not an object", withMember(base, "bends", Json::array({90}))},
      {"bend without radius", withMember(base, "bends", Json::parse(R"([{"insideAngle":90}])"))},
      {"allowance as text",
       withMember(base, "bends", Json::parse(R"([{"insideAngle":90,"radius":2,"allowance":"3"}])"))},
  };
  for (const auto& c : malformed) {
    SCOPED_TRACE(c.name);
    try {
      // Reading and solving run together because a wrong number of legs or bends may be refused at
      // either stage; both must report "dimensions" without an index.
      BendPlan::solve(BendInput::fromJson(c.input));
      ADD_FAILURE() << "accepted";
    } catch (const BendProblem& problem) {
      EXPECT_EQ(problem.code(), "dimensions");
      EXPECT_FALSE(problem.index());
    }
  }
}

TEST(BendInputJson, WritesTheSchemaInOrderAndReadsBack) {
  BendInput input = defaultU();
  input.profile = BendProfile::z;
  input.basis = BendBasis::measuredAllowance;
  input.k = 0;
  input.flip = true;
  input.bends[0].allowance = 4.2;
  const Json json = input.toJson();
  std::vector<std::string> keys;
  // Collected into a vector so that the comparison checks the order of the keys as well as their
  // names.
  for (const auto& member : json.members()) keys.emplace_back(member.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"profile", "width", "thickness", "outside", "basis", "k", "flip",
                                            "bends"}));
  EXPECT_EQ(json["profile"].asString(), "z");
  EXPECT_EQ(json["basis"].asString(), "measuredAllowance");
  EXPECT_TRUE(json["bends"][1].contains("allowance"));
  // A bend without a measured allowance still writes the key, with null, and reads back as an
  // empty optional.
  EXPECT_TRUE(json["bends"][1]["allowance"].isNull());
  // A whole number such as 120 must still be written as a real.
  EXPECT_TRUE(json["width"].isReal());
  const BendInput back = BendInput::fromJson(json);
  EXPECT_EQ(back.profile, BendProfile::z);
  EXPECT_TRUE(back.flip);
  EXPECT_EQ(back.bends[0].allowance, 4.2);
  EXPECT_EQ(back.bends[1].allowance, std::nullopt);
  EXPECT_EQ(back.toJson(), json);
}

// The collinear cases have zero cross products throughout, so only the segments' extents tell
// overlap from a gap. In the last case the gap of 1e-6 against a segment of length 2 gives a cross
// product of 2e-6, above the 1e-8 tolerance, so it counts as a miss.
TEST(BendOverlap, SegmentsCrossTouchOrMiss) {
  const struct {
    const char* name;
    BendPoint a, b, c, d;
    bool meet;
  } cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
      {"apart", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
      {"end touches the middle", {0, 0}, {2, 0}, {1, 0}, {1, 1}, true},
      {"collinear overlap", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
      {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
      {"nearly touching beyond the tolerance", {0, 0}, {2, 0}, {1, 1e-6}, {1, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(segmentsIntersect(c.a, c.b, c.c, c.d), c.meet);
  }
  // Neighbouring edges share a corner, which must not count as a meeting, or even this square
  // would fail.
  EXPECT_FALSE(polygonSelfIntersects({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_TRUE(polygonSelfIntersects({{0, 0}, {1, 1}, {1, 0}, {0, 1}}));  // a bow tie
}

// The edge pairs of the overlap test as written: every edge against each later one but its neighbour,
// the first and the last (which share point 0) left out.
bool selfIntersectsPairByPair(const std::vector<BendPoint>& points) {
  const std::size_t n = points.size();
  // Written as i + 3 <= n because n - 3 would wrap round for an unsigned n below 3. It also keeps
  // i + 1 inside the vector; only j + 1 needs the modulo to close the polygon.
  for (std::size_t i = 0; i + 3 <= n; ++i) {
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (segmentsIntersect(points[i], points[i + 1], points[j], points[(j + 1) % n])) return true;
    }
  }
  return false;
}

TEST(BendOverlap, AgreesWithThePairByPairTestOnManyPolygons) {
  // The fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> coordinate(0, 12);  // a small grid: many touching and collinear edges
  // Four points are the fewest that give a polygon edges which aren't neighbours.
  std::uniform_int_distribution<std::size_t> size(4, 14);
  int crossing = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<BendPoint> polygon(size(random));
    // Halves are exact in binary, so cross products here are exact multiples of 0.25: either zero
    // or far above the tolerance, and rounding can't make the two tests disagree.
    for (BendPoint& p : polygon) p = {coordinate(random) * 0.5, coordinate(random) * 0.5};
    const bool expected = selfIntersectsPairByPair(polygon);
    crossing += expected ? 1 : 0;
    ASSERT_EQ(polygonSelfIntersects(polygon), expected) << "round " << round;
  }
  // Both bounds guard the sample itself: agreement would prove little if nearly no polygon
  // crossed, or if none were free of crossings.
  EXPECT_GT(crossing, 100);
  EXPECT_LT(crossing, 3000);
  // The solver's own sections, with and without an overlap.
  for (const double middle : {70.0, 100.0}) {
    BendInput input = defaultU(middle);
    input.bends = {{15, 2, {}}, {15, 2, {}}};
    input.basis = BendBasis::measuredK;
    try {
      EXPECT_FALSE(selfIntersectsPairByPair(BendPlan::solve(input).section()));
      // Reached only when solve returned, so the middle leg of 70 must have thrown instead.
      EXPECT_EQ(middle, 100.0);
    } catch (const BendProblem& problem) {
      EXPECT_EQ(problem.code(), "overlap");
      EXPECT_EQ(middle, 70.0);
    }
  }
}

TEST(BendBetween, IsInclusiveAndRefusesNonFiniteValues) {
  EXPECT_TRUE(bendBetween(1, 1, 2));
  EXPECT_TRUE(bendBetween(2, 1, 2));
  // The largest double below 1, so the lower bound allows no tolerance.
  EXPECT_FALSE(bendBetween(std::nextafter(1.0, 0.0), 1, 2));
  EXPECT_FALSE(bendBetween(std::nan(""), -1e300, 1e300));
  // Infinity would satisfy both comparisons here, so this passes only with an explicit check for
  // finite values.
  EXPECT_FALSE(
      bendBetween(std::numeric_limits<double>::infinity(), 0, std::numeric_limits<double>::infinity()));
}

}  // namespace
}  // namespace talvaris::sheet_bend
