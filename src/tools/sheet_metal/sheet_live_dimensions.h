// The live designer's dimensions and picks: the dimension lines drawn over a constructed part for what is
// being edited (the selected shape's width and height or diameter, a picked line's length or arc's radius,
// and in placement mode what the active rule fixes: vertex offsets with leaders, an edge distance, symmetric
// margins, a bolt circle's PCD), the pick of a vertex or edge point of the construction outline near a
// point, and the rule a picked outer vertex or edge becomes.
//
//   std::vector<SheetDimension> lines = safeSheetLiveDimensions(data, view);
//   std::optional<SheetCanvasPick> pick = sheetCanvasPick(data, point, 12 / scale);
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/paint/geometry.h"

namespace talvaris::sheet_metal {

struct SheetCanvasPick {
  std::string ringId;
  std::size_t segment = 0;
  double t = 0;  // along the segment
  bool vertex = false;
  friend bool operator==(const SheetCanvasPick&, const SheetCanvasPick&) = default;
};

struct SheetDimension {
  kit::ui::Offset start;
  kit::ui::Offset end;
  std::optional<kit::ui::Offset> leaderFrom;  // a thin leader from here to `start`
  std::string label;
};

// What the dimensions follow: the designer's mode, selection, last pick and focused field.
struct SheetLiveView {
  std::string mode = "shape";  // or "placement"
  std::string selectedId = "outer";
  std::optional<std::string> patternId;
  std::optional<SheetCanvasPick> pick;
  std::optional<std::string> focusedDimension;
  std::string language = "en";  // of the dimensions' numbers
};

// A length to two decimals in the language's figures, trailing zeros dropped: "12.5", "10", "-2.5"; "12,5"
// in Polish and German.
std::string sheetLengthText(double value, std::string_view language);
std::vector<SheetDimension> sheetLiveDimensions(const kit::Json& data, const SheetLiveView& view);
// The same, or none when they cannot be made (a stale anchor, a missing member, a value that is no number).
std::vector<SheetDimension> safeSheetLiveDimensions(const kit::Json& data, const SheetLiveView& view);

// A vertex within 0.65 × `tolerance` of `point`, else the nearest edge point within `tolerance`, of the
// construction rings (last ring first); none for an imported or a version 1/2 part.
std::optional<SheetCanvasPick> sheetCanvasPick(const kit::Json& data, kit::ui::Offset point,
                                               double tolerance);
// A pick on the outer made the rule of `targetId` (version 4): a vertex rule 15 mm into the part from the
// picked corner, or an edge rule 15 mm from the picked edge, measured to `reference`.
kit::Json withSheetReferencePick(const kit::Json& data, const std::string& targetId,
                                 const SheetCanvasPick& pick, const std::string& reference);
// The shape field a tap on `contourId` (picked as `pick`) points at in shape mode: "innerDiameter",
// "shapeWidth", "shapeHeight", "radius", "corner0".."corner3", or none.
std::optional<std::string> sheetPickedDimension(const kit::Json& data, const std::string& contourId,
                                                const kit::Json& shape,
                                                const std::optional<SheetCanvasPick>& pick);

}  // namespace talvaris::sheet_metal
