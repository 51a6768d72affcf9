// Drawing contours of a sheet part.
#include "src/tools/sheet_metal/sheet_profile_view.h"

#include <cmath>
#include <numbers>

#include "kit/core/errors.h"
#include "kit/paint/affine.h"
#include "src/tools/platform/launch/sheet_codes.h"
#include "src/tools/platform/launch/sheet_construction.h"

namespace talvaris::sheet_metal {
namespace {

constexpr double kPi = std::numbers::pi;

// Entries after the second are ignored. A value that isn't a list, or is too short, is reported
// before either entry is read.
kit::ui::Offset contourPoint(const kit::Json& point) {
  if (!point.isArray() || point.size() < 2) sheetTypeError("a point is not a list of two");
  return {point.at(0).asDouble(), point.at(1).asDouble()};
}

double contourNumber(const kit::Json& value) {
  return value.asDouble();
}

SheetCurve lineCurve(kit::ui::Offset start, kit::ui::Offset end) {
  return {.kind = SheetCurve::Kind::line, .start = start, .end = end};
}

// Angles are in radians, and the sign of `sweep` gives the direction, positive being anticlockwise
// with y up. The end points are derived here so that they agree with the angles: radius 5 about 0,
// 0 from 0 through π/2 runs from 5, 0 to 0, 5.
SheetCurve arcCurve(kit::ui::Offset center, double radius, double startAngle, double sweep) {
  const double end = startAngle + sweep;
  return {.kind = SheetCurve::Kind::arc,
          .start = {center.dx + radius * std::cos(startAngle), center.dy + radius * std::sin(startAngle)},
          .end = {center.dx + radius * std::cos(end), center.dy + radius * std::sin(end)},
          .center = center,
          .radius = radius,
          .startAngle = startAngle,
          .sweep = sweep};
}

// A negative width would give a negative radius, so the absolute value is stored. `start` and
// `end` aren't set for a circle.
SheetCurve circleCurve(kit::ui::Offset center, double radius) {
  return {.kind = SheetCurve::Kind::circle, .center = center, .radius = std::fabs(radius)};
}

// A finite number, else 0 (the simple shapes of versions 1 and 2).
double simpleNumber(const kit::Json& value) {
  return sheetIsFinite(value) ? value.asDouble() : 0.0;
}

// Fills the path, the points and the curves with the same shape in three forms, so a change to one
// form needs the same change in the others. The outline is centred on half its size, which puts
// its lower left corner at 0, 0; a cut is centred on its own x and y.
SheetContour simpleContour(const kit::Json& shape, bool outer) {
  const double w = simpleNumber(shape["width"]);
  const double h = simpleNumber(shape["height"]);
  const kit::ui::Offset c = outer ? kit::ui::Offset{w / 2, h / 2}
                                  : kit::ui::Offset{simpleNumber(shape["x"]), simpleNumber(shape["y"])};
  const kit::ui::Rect box{c.dx - std::fabs(w) / 2, c.dy - std::fabs(h) / 2, c.dx + std::fabs(w) / 2,
                          c.dy + std::fabs(h) / 2};
  SheetContour contour;
  const kit::Json& kind = shape["kind"];
  // A circle takes its diameter from the width alone; the height is ignored.
  if (kind == kit::Json("circle")) {
    contour.path.addOval(
        {c.dx - std::fabs(w) / 2, c.dy - std::fabs(w) / 2, c.dx + std::fabs(w) / 2, c.dy + std::fabs(w) / 2});
    // The 64 steps of π/32 make one full turn. The last point stops one step short of the first,
    // so no point is repeated.
    for (int i = 0; i < 64; ++i) {
      const double a = i * kPi / 32;
      contour.points.push_back({c.dx + w / 2 * std::cos(a), c.dy + w / 2 * std::sin(a)});
    }
    contour.curves.push_back(circleCurve(c, w / 2));
  } else if (kind == kit::Json("slot")) {
    // The ends are half circles of half the height. A slot of 20 by 8 has r = 4 and its end
    // centres 10 - 4 = 6 to either side of the middle.
    const double r = std::fabs(h) / 2;
    contour.path.addRRect(box, r);
    // The right end runs from -90° to 90° and the left end from 90° to 270°, each with 25 points.
    // The straight sides need no points of their own, being the gaps between the two ends.
    for (int i = 0; i <= 24; ++i) {
      const double a = -kPi / 2 + i * kPi / 24;
      contour.points.push_back({c.dx + w / 2 - r + r * std::cos(a), c.dy + r * std::sin(a)});
    }
    for (int i = 0; i <= 24; ++i) {
      const double a = kPi / 2 + i * kPi / 24;
      contour.points.push_back({c.dx - w / 2 + r + r * std::cos(a), c.dy + r * std::sin(a)});
    }
    const kit::ui::Offset right{c.dx + w / 2 - r, c.dy}, left{c.dx - w / 2 + r, c.dy};
    // The order matters: right end, upper side, left end, lower side, each starting where the one
    // before it stops, so the curves form a closed loop.
    contour.curves = {arcCurve(right, r, -kPi / 2, kPi), lineCurve({right.dx, c.dy + r}, {left.dx, c.dy + r}),
                      arcCurve(left, r, kPi / 2, kPi), lineCurve({left.dx, c.dy - r}, {right.dx, c.dy - r})};
  } else {
    contour.path.addRect(box);
    contour.points = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    // The modulo joins the fourth corner to the first.
    for (std::size_t i = 0; i < 4; ++i)
      contour.curves.push_back(lineCurve(contour.points[i], contour.points[(i + 1) % 4]));
  }
  // Only a rotation of exactly 90 is applied, and only to cuts; the outline is never turned.
  if (!outer && shape["rotation"].isNumber() && shape["rotation"].asDouble() == 90) {
    // Read from right to left: the centre is moved to the origin, the shape is turned, and the
    // centre is moved back.
    const kit::ui::Affine turn = kit::ui::Affine::translation(c.dx, c.dy) *
                                 kit::ui::Affine::rotation(kPi / 2) *
                                 kit::ui::Affine::translation(-c.dx, -c.dy);
    contour.path = contour.path.transformed(turn);
    // The same quarter turn written out for single points, to match the transformed path. About
    // 30, 30 the point 40, 30 goes to 30, 40.
    const auto turned = [&](kit::ui::Offset p) {
      return kit::ui::Offset{c.dx - (p.dy - c.dy), c.dy + (p.dx - c.dx)};
    };
    for (kit::ui::Offset& p : contour.points) p = turned(p);
    for (SheetCurve& curve : contour.curves) {
      curve.start = turned(curve.start), curve.end = turned(curve.end), curve.center = turned(curve.center);
      // The start angle has to turn with the points, or an arc's angles would no longer fit its
      // end points. The sweep is relative and stays.
      curve.startAngle += kPi / 2;
    }
  }
  if (outer) {
    contour.id = "outer";
  } else {
    contour.id = std::string(shape["id"].asString());
  }
  return contour;
}

}  // namespace

// Line segments add both of their ends to a contour's points, so shared corners come twice. Each
// point is compared with the last one kept, and end points that meet the first are dropped: 0,0
// 10,0 10,0 10,5 0,0 leaves three corners. At least one point stays unless the input is empty.
std::vector<kit::ui::Offset> sheetPolygon(const std::vector<kit::ui::Offset>& points) {
  const auto same = [](kit::ui::Offset a, kit::ui::Offset b) {
    return std::hypot(a.dx - b.dx, a.dy - b.dy) <= 1e-7;
  };
  std::vector<kit::ui::Offset> polygon;
  for (const kit::ui::Offset& p : points) {
    if (polygon.empty() || !same(p, polygon.back())) polygon.push_back(p);
  }
  while (polygon.size() > 1 && same(polygon.front(), polygon.back())) polygon.pop_back();
  return polygon;
}

// Adds each segment to the path, points and curves in the order given. The segments are expected
// to follow one another, since a line or arc sets its starting point in the path only when it is
// the first.
SheetContour sheetRingContour(const kit::Json& ring) {
  SheetContour contour;
  bool starting = true;
  for (const kit::Json& segment : ring["segments"].elements()) {
    const kit::Json& kind = segment["kind"];
    if (kind == kit::Json("line")) {
      const kit::ui::Offset start = contourPoint(segment["start"]);
      const kit::ui::Offset end = contourPoint(segment["end"]);
      if (starting) contour.path.moveTo(start);
      contour.path.lineTo(end);
      contour.points.push_back(start);
      contour.points.push_back(end);
      contour.curves.push_back(lineCurve(start, end));
    } else if (kind == kit::Json("circle")) {
      const kit::ui::Offset c = contourPoint(segment["center"]);
      const double r = contourNumber(segment["radius"]);
      contour.path.addOval({c.dx - r, c.dy - r, c.dx + r, c.dy + r});
      for (int i = 0; i < 64; ++i) {
        const double a = i * kPi / 32;
        contour.points.push_back({c.dx + r * std::cos(a), c.dy + r * std::sin(a)});
      }
      contour.curves.push_back(circleCurve(c, r));
    } else if (kind == kit::Json("ellipse")) {
      const kit::Json& majorValue = segment["majorRadius"];
      const kit::Json& minorValue = segment["minorRadius"];
      const kit::Json& rotationValue = segment["rotation"];
      // The three values are checked before they are read or used in any calculation; a failure is
      // reported as kSheetDimensions.
      if (!sheetIsFinite(majorValue) || !sheetIsFinite(minorValue) || !sheetIsFinite(rotationValue))
        sheetFail(kSheetDimensions);
      const double major = majorValue.asDouble(), minor = minorValue.asDouble();
      const double r = rotationValue.asDouble() * kPi / 180;
      const kit::ui::Offset c = contourPoint(segment["center"]);
      // The oval is built around the origin so that the rotation turns it about its own centre;
      // the move to `c` comes after the turn.
      kit::ui::Path oval;
      oval.addOval({-major, -minor, major, minor});
      const kit::ui::Path placed =
          oval.transformed(kit::ui::Affine::translation(c.dx, c.dy) * kit::ui::Affine::rotation(r));
      // The turned oval is copied point by point into the ring's path, starting a new contour for
      // each part.
      for (const kit::ui::Path::Contour& part : placed.contours()) {
        for (std::size_t i = 0; i < part.points.size(); ++i) {
          if (i == 0) {
            contour.path.moveTo(part.points[i]);
          } else {
            contour.path.lineTo(part.points[i]);
          }
        }
        contour.path.close();
      }
      SheetCurve curve{.kind = SheetCurve::Kind::ellipse, .center = c};
      // 96 samples over a full turn, from the ellipse's parametric form turned by `r` and moved to
      // the centre. They serve both as the curve's samples and as the contour's points, and are
      // copied to the latter before `curve` is moved from.
      for (int i = 0; i < 96; ++i) {
        const double t = i * kPi / 48;
        curve.samples.push_back(
            {major * std::cos(t) * std::cos(r) - minor * std::sin(t) * std::sin(r) + c.dx,
             major * std::cos(t) * std::sin(r) + minor * std::sin(t) * std::cos(r) + c.dy});
      }
      contour.points.insert(contour.points.end(), curve.samples.begin(), curve.samples.end());
      contour.curves.push_back(std::move(curve));
    } else {
      // Any other kind is read as an arc, with its angles in degrees.
      const double s = contourNumber(segment["startAngle"]) * kPi / 180;
      double sweep = std::fmod(contourNumber(segment["endAngle"]) * kPi / 180 - s, 2 * kPi);
      // fmod keeps the sign of its first argument, so a negative result is brought into 0 to 2π.
      // From 350° to 10° the difference is -340°, which becomes 20°.
      if (sweep < 0) sweep += 2 * kPi;
      const kit::Json& clockwise = segment["clockwise"];
      if (clockwise == kit::Json(true)) {
        // Clockwise is the rest of the turn with a negative sign: 20° becomes -340°. Equal start
        // and end angles mean a full circle in either direction, not an empty arc.
        sweep = sweep == 0 ? -2 * kPi : sweep - 2 * kPi;
      } else if (clockwise == kit::Json(false) && sweep == 0) {
        sweep = 2 * kPi;
      }
      const kit::ui::Offset c = contourPoint(segment["center"]);
      const double radius = contourNumber(segment["radius"]);
      const kit::ui::Rect oval{c.dx - radius, c.dy - radius, c.dx + radius, c.dy + radius};
      if (starting) contour.path.moveTo({c.dx + radius * std::cos(s), c.dy + radius * std::sin(s)});
      contour.path.arcTo(oval, s, sweep);
      // About 12 steps per radian and never fewer than 2. A quarter turn gives ceil(18.85) = 19
      // steps and so 20 points, both ends included.
      const int n = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) * 12)));
      for (int i = 0; i <= n; ++i) {
        const double a = s + i * sweep / n;
        contour.points.push_back({c.dx + radius * std::cos(a), c.dy + radius * std::sin(a)});
      }
      contour.curves.push_back(arcCurve(c, radius, s, sweep));
    }
    starting = false;
  }
  contour.path.close();
  // With the even-odd rule, what is filled doesn't depend on the direction in which a ring was
  // drawn.
  contour.path.setFillType(kit::ui::FillType::evenOdd);
  contour.id = std::string(ring["id"].asString());
  return contour;
}

// The source is chosen in order: an imported profile, then construction rings for versions 3 and
// 4, then the simple shapes. sheetBounds takes the first contour as the part's outline, so the
// outline must stay in front.
std::vector<SheetContour> sheetContours(const kit::Json& specification) {
  std::vector<SheetContour> contours;
  const kit::Json& profile = specification["importedProfile"];
  if (profile.isObject()) {
    contours.push_back(sheetRingContour(profile["outer"]));
    const kit::Json& holes = profile["holes"];
    if (!holes.isArray()) sheetTypeError("holes is not a list");
    for (const kit::Json& hole : holes.elements()) contours.push_back(sheetRingContour(hole));
    return contours;
  }
  const kit::Json& version = specification["schemaVersion"];
  if (version == kit::Json(3) || version == kit::Json(4)) {
    try {
      const kit::Json rings = sheetConstructionRings(specification);
      for (const kit::Json& ring : rings.elements()) contours.push_back(sheetRingContour(ring));
    } catch (const kit::Error&) {
      // A construction that can't be resolved gives no contours at all, including any already
      // added in the loop. Errors in an imported profile or in the simple shapes aren't caught
      // here and reach the caller.
      return {};
    }
    return contours;
  }
  const kit::Json& outer = specification["outer"];
  // Without an outline the cuts aren't read either, as the first of them would be taken for the
  // part's bounds.
  if (!outer.isObject()) return contours;
  contours.push_back(simpleContour(outer, true));
  const kit::Json& cuts = specification["cuts"];
  if (!cuts.isArray()) sheetTypeError("cuts is not a list");
  for (const kit::Json& cut : cuts.elements()) contours.push_back(simpleContour(cut, false));
  return contours;
}

kit::ui::Rect sheetBounds(const std::vector<SheetContour>& contours) {
  // Gives an empty part a box of size 1 instead of 0.
  if (contours.empty()) return {0, 0, 1, 1};
  return contours.front().path.bounds();
}

}  // namespace talvaris::sheet_metal
