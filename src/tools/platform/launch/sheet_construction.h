// The construction geometry of a sheet part (schema versions 3 and 4): shape maps turned into boundary
// segment records, their bounds, the rings laid out on the sheet, the full construction check, pattern
// expansion and placement rules, anchors on the outer contour, and a hole's support and contact. Everything
// works on kit::Json maps and lists and keeps no state; failures are kit::FormatError with an issue code of
// sheet_codes.h (wrong JSON types where a map, list or integer is needed fail without a code).
//
//   kit::Json segments = sheetShapeSegments(shape);          // [{"kind":"line","start":[0,0],...}, ...]
//   SheetBounds box = sheetSegmentBounds(segments);
//   kit::Json rings = sheetConstructionRings(document);      // [{"id":"outer","segments":[...]}, ...]
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::sheet_metal {

struct SheetVector {
  double x = 0;
  double y = 0;
  friend bool operator==(SheetVector, SheetVector) = default;
};

// [minimum x, minimum y, maximum x, maximum y].
using SheetBounds = std::array<double, 4>;

// --- Shapes and segment records ---

// The 17 shape kinds, in the order the construction check lists them.
const std::vector<std::string_view>& sheetShapeKinds();
// The closed boundary of a shape map in its own frame. A custom shape gives its own records.
kit::Json sheetShapeSegments(const kit::Json& shape);
// The vertices of a shape whose boundary is a polygon (sheetPoly of them gives its segments); none for the
// kinds with arcs, circles or ellipses and for custom shapes.
std::optional<std::vector<SheetVector>> sheetPolygonPoints(const kit::Json& shape);
// The axis-aligned bounds of segment records; an empty list fails with an empty-message FormatError.
SheetBounds sheetSegmentBounds(const kit::Json& segments);
// n line records "s0".."s(n-1)" joining the points in order, the last back to the first.
kit::Json sheetPoly(const std::vector<SheetVector>& points);
kit::Json sheetLine(SheetVector start, SheetVector end);
kit::Json sheetArc(SheetVector center, const kit::Json& startAngle, const kit::Json& endAngle, double radius,
                   bool clockwise = false);

// --- Rings and the construction check ---

// The outer ring, the "cut_ring" circle of a ring-shaped outer, then one ring per expanded cut: each
// {"id", "segments"} in sheet coordinates with the records renumbered "s0", "s1", ...
kit::Json sheetConstructionRings(const kit::Json& specification);
// The full check of a version 3 or 4 document; the first rule broken decides the code.
void validateSheetConstruction(const kit::Json& specification);

// --- Patterns and placements ---

// The cuts, then every pattern's generated cuts (ids cut_<pattern>_r<row>c<column>).
kit::Json expandedSheetCuts(const kit::Json& specification);
// Resolves the placement rules of a version 4 document: writes the positions they give into `specification`
// (verify false), or only confirms the stored ones agree to within 1e-7 ("sheet.placement_mismatch").
void applySheetPlacements(kit::Json& specification, bool verify = false);

// --- Anchors and frames ---

struct SheetSegmentFrame {
  SheetVector point;
  SheetVector direction;  // unit, in the segment's running direction
};
struct SheetAnchorFrame {
  SheetVector normal;  // unit, into the part
  SheetVector point;   // from the lower-left corner of the outer's bounding box
  SheetVector direction;
};

// "circle", "ellipse", "sole:arc", "side:left|right|bottom|top", else the positional "s<index>".
std::string sheetAnchorKey(const kit::Json& shape, std::size_t index);
// The anchor map of segment `index` of the shape; a picked vertex snaps to the nearer end.
kit::Json sheetAnchor(const kit::Json& shape, std::size_t index, bool vertex, const kit::Json& parameter);
SheetAnchorFrame sheetAnchorFrame(const kit::Json& outer, const kit::Json& anchor);
SheetSegmentFrame sheetSegmentFrame(const kit::Json& segment, double t);
// The signed sweep of a segment in degrees (360 for anything but an arc).
double sheetSegmentSpan(const kit::Json& segment);
// `v` turned counter-clockwise by `radians`.
SheetVector sheetRotate(SheetVector v, double radians);
// A point: a list of exactly two finite numbers of magnitude at most 100000, else
// "sheet.placement_invalid".
SheetVector sheetReadPoint(const kit::Json& value);

// --- Hole support and contact ---

// [lo, hi] of (q - c) . u over the cut's outline, u the direction in the cut's own axes, c the centre of
// its segment bounds.
std::array<double, 2> sheetHoleSupport(const kit::Json& shape, SheetVector direction);
// The outline point of least (minimum) or greatest projection on the direction, as an offset from the
// cut's position in the sheet's axes; ties keep the order the points are collected in.
SheetVector sheetHoleContact(const kit::Json& shape, SheetVector direction, bool minimum = true);

}  // namespace talvaris::sheet_metal
