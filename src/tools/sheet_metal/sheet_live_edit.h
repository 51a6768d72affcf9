// The live construction editor's operations on a draft map (each one undoable edit of the designer):
// a hole duplicated, centred or mirrored in the part's bounds (its placement rule detached first), four
// symmetric corner holes, a pattern split into single holes, a pattern's kind, centring and values, and
// the positioning of a hole by its distance from one side of the part's bounds.
//
//   kit::Json next = withMirroredSheetCut(data, "cut_a", true);    // x = minX + maxX − x, rotation 180 − r
//   SheetPositioning at = sheetPositioning(data, "cut_a", "top", false);
//   next = withSheetPositionDistance(data, at, 50);                 // the hole 50 from the top
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::sheet_metal {

// The part's bounds: the outer contour's (x right, y up).
struct SheetPartBounds {
  double minX = 0, minY = 0, maxX = 1, maxY = 1;
  double width() const { return maxX - minX; }
  double height() const { return maxY - minY; }
};
SheetPartBounds sheetPartBounds(const kit::Json& data);

// The copy's id ("cut_" and 32 hexadecimal digits) through `copyId`; x + 15, y + 15, no rule.
kit::Json withDuplicatedSheetCut(const kit::Json& data, const std::string& id, std::string* copyId);
kit::Json withCentredSheetCut(const kit::Json& data, const std::string& id, bool horizontally);
// Left-right: x = minX + maxX − x, rotation = 180 − rotation; top-bottom: y = minY + maxY − y,
// rotation = −rotation.
kit::Json withMirroredSheetCut(const kit::Json& data, const std::string& id, bool leftRight);
// A 2 × 2 grid of the selected pattern's shape, the selected hole or a 10 mm circle (the selection removed
// with its rule), held 15 mm from the sides by a symmetric rule measured to `reference`; version 4.
kit::Json withFourSheetCornerHoles(const kit::Json& data, const std::string& selectedId,
                                   const std::optional<std::string>& patternId, const std::string& reference,
                                   std::string* newPatternId);
// The pattern replaced by its members as single holes at their places; their ids through `memberIds`.
kit::Json withSplitSheetPattern(const kit::Json& data, const std::string& patternId,
                                std::vector<std::string>* memberIds);
// A grid pattern made a circle (countY 1) or back (countY 2), its rule detached.
kit::Json withSheetPatternKind(const kit::Json& data, const std::string& patternId, std::string_view kind);
// A circle pattern held at the part's centre by a "center" rule; version 4.
kit::Json withCentredSheetPattern(const kit::Json& data, const std::string& patternId);
// A pattern value: `key` ("countX", "spacingX", "radius", "rotationMode", ...) or, with `index`, an entry
// of `origin`.
kit::Json withSheetPatternValue(const kit::Json& data, const std::string& patternId, std::string_view key,
                                kit::Json value, std::optional<std::size_t> index = std::nullopt);
// An entry of the rule's offset of `targetId`.
kit::Json withSheetRuleOffset(const kit::Json& data, const std::string& targetId, std::size_t index,
                              kit::Json value);
kit::Json withSheetPattern(const kit::Json& data, const kit::Json& pattern);
const kit::Json& sheetPatternOf(const kit::Json& data, const std::optional<std::string>& patternId);
const kit::Json& sheetRuleOf(const kit::Json& data, const std::string& targetId);

// A hole's distance from one side of the part's bounds, to its centre or (edge) its outline.
struct SheetPositioning {
  std::string id;
  std::string side;  // "left", "right", "bottom" or "top"
  double distance = 0;
};
std::optional<SheetPositioning> sheetPositioning(const kit::Json& data, const std::string& id,
                                                 const std::string& side, bool edge);
// The hole moved so that its distance becomes `distance`.
kit::Json withSheetPositionDistance(const kit::Json& data, const SheetPositioning& at, double distance);

}  // namespace talvaris::sheet_metal
