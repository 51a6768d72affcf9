// The bend input's JSON form and the bend-plan solver.
#include "src/tools/sheet_bend/bend_plan.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace talvaris::sheet_bend {

namespace {

constexpr double kArcStep = 0.08726646259971647;  // 5 degrees in radians
// Slack for rounding in the intersection test, applied both to cross products and to box edges, so
// contours that merely touch count as intersecting.
constexpr double kTouch = 1e-8;

// Both the JSON reader and the solver end here, so a wrong shape and a value out of range give the
// same code. Being noreturn, it lets callers use a pointer straight after the check that guards
// it.
[[noreturn]] void malformed() {
  throw BendProblem("dimensions");
}

// Accepts the result of find directly: a null pointer, a non-number and a non-finite number are
// all refused alike.
double finiteNumber(const kit::Json* value) {
  if (value == nullptr || !value->isNumber()) malformed();
  const double number = value->asDouble();
  if (!std::isfinite(number)) malformed();
  return number;
}

BendPoint along(BendPoint p, double heading, double length) {
  return {p.x + std::cos(heading) * length, p.y + std::sin(heading) * length};
}

// The point `offset` to the left of `p` for a path running along `heading`.
BendPoint leftOf(BendPoint p, double heading, double offset) {
  // A negative offset gives the right side. At heading 0, an offset of 1 moves the point from (0,
  // 0) to (0, 1).
  return {p.x - std::sin(heading) * offset, p.y + std::cos(heading) * offset};
}

// Positive when b points counterclockwise from a, zero when the two are parallel;
// segmentsIntersect reads sides from the sign.
double cross(BendPoint a, BendPoint b) {
  return a.x * b.y - a.y * b.x;
}
BendPoint minus(BendPoint a, BendPoint b) {
  return {a.x - b.x, a.y - b.y};
}

// Says only that p is within the segment's box, so it proves a touch only together with a cross
// product near zero.
bool inGrownBox(BendPoint p, BendPoint a, BendPoint b) {
  return p.x >= std::min(a.x, b.x) - kTouch && p.x <= std::max(a.x, b.x) + kTouch &&
         p.y >= std::min(a.y, b.y) - kTouch && p.y <= std::max(a.y, b.y) + kTouch;
}

}  // namespace

// These names are the JSON values that fromJson compares against and also the keys of the printed
// texts, so renaming one affects both.
const char* profileName(BendProfile profile) {
  switch (profile) {
    case BendProfile::l:
      return "l";
    case BendProfile::u:
      return "u";
    case BendProfile::z:
      return "z";
  }
  return "l";
}

const char* basisName(BendBasis basis) {
  switch (basis) {
    case BendBasis::estimatedK:
      return "estimatedK";
    case BendBasis::measuredK:
      return "measuredK";
    case BendBasis::measuredAllowance:
      return "measuredAllowance";
  }
  return "estimatedK";
}

// The number of legs is always one more than this.
int bendCountOf(BendProfile profile) {
  return profile == BendProfile::l ? 1 : 2;
}

// The index counts from zero and names a bend or a leg, depending on the code; it stays empty when
// the problem concerns the input as a whole. The base class is initialised first, so it copies the
// code before the move.
BendProblem::BendProblem(std::string code, std::optional<int> index)
    : std::runtime_error(code), code_(std::move(code)), index_(index) {}

// Both ends are included. NaN and infinities fail whatever the bounds are.
bool bendBetween(double value, double low, double high) {
  return std::isfinite(value) && low <= value && value <= high;
}

// Checks the shape and types only. Ranges, and whether the leg and bend counts suit the profile,
// are left to solve, so an input that parses can still be refused there.
BendInput BendInput::fromJson(const kit::Json& json) {
  if (!json.isObject()) malformed();
  const kit::Json* outside = json.find("outside");
  const kit::Json* bends = json.find("bends");
  const kit::Json* flip = json.find("flip");
  // Caps the list before any element is read; three legs and two bends are the most a profile has.
  if (outside == nullptr || !outside->isArray() || outside->size() > 3) malformed();
  if (bends == nullptr || !bends->isArray() || bends->size() > 2) malformed();
  if (flip == nullptr || !flip->isBool()) malformed();

  BendInput input;
  const kit::Json* profile = json.find("profile");
  const kit::Json* basis = json.find("basis");
  if (profile == nullptr || !profile->isString() || basis == nullptr || !basis->isString()) malformed();
  // Input already holds a default profile, so an unknown name has to be tracked separately or it
  // would silently pass as that default.
  bool known = false;
  for (BendProfile p : {BendProfile::l, BendProfile::u, BendProfile::z}) {
    if (profile->asString() == profileName(p)) input.profile = p, known = true;
  }
  if (!known) malformed();
  known = false;
  for (BendBasis b : {BendBasis::estimatedK, BendBasis::measuredK, BendBasis::measuredAllowance}) {
    if (basis->asString() == basisName(b)) input.basis = b, known = true;
  }
  if (!known) malformed();

  input.width = finiteNumber(json.find("width"));
  input.thickness = finiteNumber(json.find("thickness"));
  for (const kit::Json& leg : outside->elements()) input.outside.push_back(finiteNumber(&leg));
  for (const kit::Json& bend : bends->elements()) {
    if (!bend.isObject()) malformed();
    BendSpec spec;
    spec.insideAngle = finiteNumber(bend.find("insideAngle"));
    spec.radius = finiteNumber(bend.find("radius"));
    const kit::Json* allowance = bend.find("allowance");
    // A missing allowance and a null one both leave the field empty, which lets the null written
    // by toJson read back as the same value.
    if (allowance != nullptr && !allowance->isNull()) spec.allowance = finiteNumber(allowance);
    input.bends.push_back(spec);
  }
  input.k = finiteNumber(json.find("k"));
  input.flip = flip->asBool();
  return input;
}

kit::Json BendInput::toJson() const {
  kit::JsonArrayBuilder legs;
  for (double leg : outside) legs.push(kit::Json(leg));
  kit::JsonArrayBuilder specs;
  for (const BendSpec& bend : bends) {
    specs.push(kit::JsonObjectBuilder()
                   .set("insideAngle", kit::Json(bend.insideAngle))
                   .set("radius", kit::Json(bend.radius))
                   .set("allowance", bend.allowance ? kit::Json(*bend.allowance) : kit::Json())
                   .build());
  }
  return kit::JsonObjectBuilder()
      .set("profile", profileName(profile))
      .set("width", kit::Json(width))
      .set("thickness", kit::Json(thickness))
      .set("outside", std::move(legs).build())
      .set("basis", basisName(basis))
      .set("k", kit::Json(k))
      .set("flip", flip)
      .set("bends", std::move(specs).build())
      .build();
}

// Works in stages: check the input, find each bend's turn, setback and allowance, shorten the
// legs, add up the flat length, then trace the section and test it for overlap. The first problem
// met is thrown, so a plan is returned only when every stage has passed.
BendPlan BendPlan::solve(const BendInput& input) {
  const std::size_t bendCount = static_cast<std::size_t>(bendCountOf(input.profile));
  // Must come first, because the loops below index both lists by the profile's bend count.
  if (input.bends.size() != bendCount || input.outside.size() != bendCount + 1) malformed();
  for (double leg : input.outside) {
    if (!bendBetween(leg, 0.1, 10000)) malformed();
  }
  if (!bendBetween(input.width, 0.1, 10000) || !bendBetween(input.thickness, 0.1, 100) ||
      !bendBetween(input.k, 0, 1)) {
    malformed();
  }

  const double t = input.thickness;
  std::vector<double> turn(bendCount), setback(bendCount), allowance(bendCount);
  for (std::size_t i = 0; i < bendCount; ++i) {
    const BendSpec& bend = input.bends[i];
    const int index = static_cast<int>(i);
    if (!bendBetween(bend.radius, 0.1, 1000) || !bendBetween(bend.insideAngle, 15, 165)) {
      throw BendProblem("bendBounds", index);
    }
    // The sheet turns by what the inside angle lacks to 180 degrees: 120 inside is a 60 degree
    // turn. The 15 degree minimum above keeps theta / 2 at 82.5 degrees or less, clear of the
    // tangent's pole.
    const double theta = ((180 - bend.insideAngle) * std::numbers::pi) / 180;
    double sign = 1;
    // Z's second bend goes the opposite way; flip then reverses every bend, so a flipped Z starts
    // with a negative turn.
    if (input.profile == BendProfile::z && i == 1) sign = -sign;
    if (input.flip) sign = -sign;
    turn[i] = sign * theta;
    // Distance from the bend's start to the sharp corner where the outer faces would meet. For 90
    // degrees, radius 2 and thickness 2 it is tan(45°) × 4 = 4.
    setback[i] = std::tan(theta / 2) * (bend.radius + t);
    if (input.basis == BendBasis::measuredAllowance) {
      if (!bend.allowance) throw BendProblem("allowanceBounds", index);
      allowance[i] = *bend.allowance;
    } else {
      // Arc length at depth K through the sheet: (2 + 0.4 × 2) × π / 2 = 4.398 for the default
      // bend.
      allowance[i] = (bend.radius + input.k * t) * theta;
    }
    // The limits are the arc lengths of the inner and outer faces, 3.14 to 6.28 for that bend. A K
    // from 0 to 1 stays between them, so this mainly tests measured values.
    if (!bendBetween(allowance[i], bend.radius * theta, (bend.radius + t) * theta)) {
      throw BendProblem("allowanceBounds", index);
    }
  }

  const std::size_t legCount = bendCount + 1;
  std::vector<double> straight(legCount);
  for (std::size_t j = 0; j < legCount; ++j) {
    // Outside lengths reach to the sharp corners, so a middle leg loses two setbacks and an end
    // leg one: in the default U, 30 - 4 - 4 = 22.
    const double before = j == 0 ? 0 : setback[j - 1];
    const double after = j + 1 == legCount ? 0 : setback[j];
    straight[j] = input.outside[j] - before - after;
    // Written as a negated comparison so that NaN would be refused too. The index here is a leg's,
    // not a bend's.
    if (!(straight[j] > 0.01)) throw BendProblem("legTooShort", static_cast<int>(j));
  }

  BendPlan plan;
  plan.input_ = input;
  double position = 0;
  for (std::size_t j = 0; j < legCount; ++j) {
    position += straight[j];
    if (j < bendCount) {
      // The zone starts where the straight part ends. The last field, arcMid, stays empty until
      // the section is traced below.
      plan.bends_.push_back({position, allowance[j], turn[j] >= 0 ? 1 : -1, {}});
      position += allowance[j];
    }
  }
  plan.flatLength_ = position;

  std::vector<BendPoint> left, right;
  // Room for the start, the leg ends and up to 33 arc steps per bend, which is the largest turn of
  // 165 degrees in 5 degree steps.
  left.reserve(2 + legCount + 2 * 33);
  right.reserve(left.capacity());
  // Takes a point on the sheet's centre line and adds one point on each face, so both lists grow
  // together and stay paired.
  const auto contribute = [&](BendPoint p, double heading) {
    left.push_back(leftOf(p, heading, t / 2));
    right.push_back(leftOf(p, heading, -t / 2));
  };
  BendPoint at{0, 0};
  double heading = 0;
  contribute(at, heading);
  for (std::size_t j = 0; j < legCount; ++j) {
    const double before = j == 0 ? 0 : setback[j - 1];
    const double after = j + 1 == legCount ? 0 : setback[j];
    const BendPoint end = along(at, heading, straight[j]);
    // Extends the straight part by the setbacks on either side, so the stored line has the full
    // outside length.
    plan.legs_.push_back({along(at, heading, -before), along(end, heading, after)});
    contribute(end, heading);
    at = end;
    if (j == bendCount) break;
    const double s = turn[j] >= 0 ? 1 : -1;
    const double theta = std::abs(turn[j]);
    // The centre line's radius is half a thickness more than the inside radius. With s negative
    // the centre falls on the right of the path, and the arc turns clockwise.
    const double r = input.bends[j].radius + t / 2;
    const BendPoint centre = leftOf(end, heading, r * s);
    const auto arcPoint = [&](double psi) {
      // Putting the current heading in for psi gives back the end of the straight part, so the arc
      // joins it without a gap.
      return BendPoint{centre.x + r * s * std::sin(psi), centre.y - r * s * std::cos(psi)};
    };
    // Rounds up so that no step exceeds 5 degrees: a turn of 87 degrees takes 18 steps of 4.83.
    const int steps = static_cast<int>(std::ceil(theta / kArcStep));
    // Starts at 1 because the leg's end is already in the lists. The last step leaves `at` on the
    // point where the next leg begins.
    for (int k = 1; k <= steps; ++k) {
      const double psi = heading + k * s * theta / steps;
      at = arcPoint(psi);
      contribute(at, psi);
    }
    plan.bends_[j].arcMid = arcPoint(heading + s * theta / 2);
    // Must come after the arc, which measures its angles from the old heading.
    heading += s * theta;
  }
  plan.section_ = std::move(left);
  // One face forwards and the other backwards make a single closed ring around the sheet; without
  // the reversal the outline would cross itself.
  plan.section_.insert(plan.section_.end(), right.rbegin(), right.rend());

  // Needs the finished ring, since the sheet can run into itself even when every bend and leg is
  // valid alone.
  if (polygonSelfIntersects(plan.section_)) throw BendProblem("overlap");
  return plan;
}

bool segmentsIntersect(BendPoint p1, BendPoint p2, BendPoint p3, BendPoint p4) {
  const double d1 = cross(minus(p2, p1), minus(p3, p1));
  const double d2 = cross(minus(p2, p1), minus(p4, p1));
  const double d3 = cross(minus(p4, p3), minus(p1, p3));
  const double d4 = cross(minus(p4, p3), minus(p2, p3));
  // A proper crossing: each segment has the other's ends strictly on opposite sides. The tests
  // below add the cases where an end lies on the other segment.
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (std::abs(d1) < kTouch && inGrownBox(p3, p1, p2)) ||
         (std::abs(d2) < kTouch && inGrownBox(p4, p1, p2)) ||
         (std::abs(d3) < kTouch && inGrownBox(p1, p3, p4)) ||
         (std::abs(d4) < kTouch && inGrownBox(p2, p3, p4));
}

bool polygonSelfIntersects(const std::vector<BendPoint>& points) {
  const std::size_t n = points.size();
  // In a triangle every two edges share a point, so there is no pair left to test.
  if (n < 4) return false;
  // Two edges whose boxes, grown by the tolerance, are apart can neither cross nor touch. The edges are
  // swept in the order of their boxes' left sides, so that each meets only those its box reaches; the
  // pairs tested are the same (edges that share a point are left out), only their order differs, which a
  // yes-or-no answer does not see.
  struct Box {
    double left, right, bottom, top;
    std::size_t edge;
  };
  std::vector<Box> boxes(n);
  for (std::size_t i = 0; i < n; ++i) {
    const BendPoint a = points[i], b = points[(i + 1) % n];
    boxes[i] = {std::min(a.x, b.x) - kTouch, std::max(a.x, b.x) + kTouch, std::min(a.y, b.y) - kTouch,
                std::max(a.y, b.y) + kTouch, i};
  }
  std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.left < b.left; });
  for (std::size_t p = 0; p < n; ++p) {
    const Box& first = boxes[p];
    // The boxes are sorted by left side, so the first one that starts beyond this box's right side
    // ends the search: all later ones start at least as far right.
    for (std::size_t q = p + 1; q < n && boxes[q].left <= first.right; ++q) {
      const Box& second = boxes[q];
      if (second.bottom > first.top || second.top < first.bottom) continue;
      const std::size_t i = std::min(first.edge, second.edge), j = std::max(first.edge, second.edge);
      // Neighbouring edges always touch at their common point and would count as hits. Edges 0 and
      // n - 1 are neighbours too, through the closing point.
      if (j < i + 2 || (i == 0 && j == n - 1)) continue;
      // Only j can be the last edge and need the wrap to point 0; i is smaller, so i + 1 stays in
      // range.
      if (segmentsIntersect(points[i], points[i + 1], points[j], points[(j + 1) % n])) return true;
    }
  }
  return false;
}

}  // namespace talvaris::sheet_bend
