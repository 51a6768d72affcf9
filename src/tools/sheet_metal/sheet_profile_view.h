// The closed contours every painter and hit test of the sheet part reads: the outer boundary first, then
// every hole, each as a path in sheet millimetres (x right, y up; painters flip y) and as points sampled
// along the same outline (12 intervals per radian of an arc, 64 per circle, 96 per ellipse).
//
//   std::vector<SheetContour> contours = sheetContours(spec.toJson());
//   kit::ui::Rect box = sheetBounds(contours);   // the outer's path bounds
#pragma once

#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/paint/path.h"

namespace talvaris::sheet_metal {

// One piece of a contour as a CAD file draws it: a line from `start` to `end`, an arc about `center` from
// `startAngle` through `sweep` (radians, negative clockwise), a whole circle, or an ellipse (its `samples`).
struct SheetCurve {
  enum class Kind { line, arc, circle, ellipse };
  Kind kind = Kind::line;
  kit::ui::Offset start;
  kit::ui::Offset end;
  kit::ui::Offset center;
  double radius = 0;
  double startAngle = 0;
  double sweep = 0;
  std::vector<kit::ui::Offset> samples;
};

struct SheetContour {
  std::string id;  // "outer", a cut's id, "cut_ring", or an imported contour's id
  kit::ui::Path path;
  std::vector<kit::ui::Offset> points;  // a closed polygon: the last point joins the first
  std::vector<SheetCurve> curves;       // the same outline, in the same order and direction
};

// From the imported profile when there is one, else the construction rings (versions 3 and 4; an empty
// list when they cannot be built), else the simple shapes of versions 1 and 2.
std::vector<SheetContour> sheetContours(const kit::Json& specification);
// The bounds of the first contour's path; (0, 0, 1, 1) for no contour.
kit::ui::Rect sheetBounds(const std::vector<SheetContour>& contours);
// A contour's points as a polygon: where one segment ends and the next begins, and a last point that is
// again the first, kept once (walls, meshes and files need no edge of length 0).
std::vector<kit::ui::Offset> sheetPolygon(const std::vector<kit::ui::Offset>& points);
// One ring {"id", "segments"} of lines, arcs, circles and ellipses as a contour.
SheetContour sheetRingContour(const kit::Json& ring);

}  // namespace talvaris::sheet_metal
