// The edits of one shape map the designer's shape fields and outline dialog make: a kind change (an outer
// replaced by the kind's default, a cut refilled with a small cut of the kind keeping its id, place and
// rotation), a size (circles, rings and regular polygons stay as tall as wide), an option, a corner radius,
// and the outline dialog's working list with its acceptance and its write-back (a polygon moved so that its
// smallest x and y are 0; a custom outline kept, sized by its bounds).
//
//   kit::Json slot = withSheetShapeKind(cut, "slot", false);         // id, x, y, rotation kept
//   SheetContourList list(shape);                                     // a deep copy of the outline
//   list.addArc();
//   if (auto accepted = list.accepted()) shape = withSheetContour(shape, *accepted);
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::sheet_metal {

inline constexpr std::size_t kSheetContourLimit = 200;

kit::Json withSheetShapeKind(const kit::Json& shape, std::string_view kind, bool outer);
// `width`, `height` or `rotation`; a width stored on a circle, ring or regular polygon is its height too.
kit::Json withSheetShapeValue(const kit::Json& shape, std::string_view key, kit::Json value);
kit::Json withSheetShapeOption(const kit::Json& shape, std::string_view key, kit::Json value);
// Corner radius `index` (0 to 3) of `options.radii`.
kit::Json withSheetCornerRadius(const kit::Json& shape, std::size_t index, kit::Json value);
// The accepted working list written back: a polygon's vertices moved to start at (0, 0) with width and
// height their extent, a custom outline's segments as they are with width and height of their bounds.
// A vertex that is no pair of finite numbers fails with "sheet.shape_dimensions".
kit::Json withSheetContour(const kit::Json& shape, const kit::Json& list);

// The outline dialog's working list: the vertices of a "polygon" or the segment records of a "custom"
// shape. A structural operation that fails leaves the list as it was and answers false; each that succeeds
// raises the version.
class SheetContourList {
 public:
  explicit SheetContourList(const kit::Json& shape);

  bool polygon() const { return polygon_; }
  const std::vector<kit::Json>& items() const { return items_; }
  int version() const { return version_; }
  // The add buttons' condition: fewer than 200 elements.
  bool canAdd() const { return items_.size() < kSheetContourLimit; }

  bool remove(std::size_t index);
  bool addVertex();
  bool addLine();
  bool addArc();
  bool closeWithLine();
  // A typed entry, stored as it is (null for text that is no number): coordinate `axis` (0 or 1) of vertex
  // `index` (`key` empty) or of the element's point `key`; or the element's value `key`.
  void setCoordinate(std::size_t index, std::string_view key, std::size_t axis, kit::Json value);
  void setValue(std::size_t index, std::string_view key, kit::Json value);
  // The list as a JSON list when it may be accepted: 3 vertices of two finite numbers each, or segments
  // whose bounds can be read.
  std::optional<kit::Json> accepted() const;

 private:
  bool structural(const std::function<void()>& operation);

  bool polygon_ = false;
  std::vector<kit::Json> items_;
  int version_ = 0;
};

// The map (an empty one for anything else) with `key` set to `value`.
kit::Json withSheetKey(const kit::Json& object, std::string_view key, kit::Json value);

// The shortest decimal text that reads back as the number (a real always with a decimal point, so ten
// stored as a real shows as 10.0); empty for anything else.
std::string sheetFieldText(const kit::Json& value);

// End and start points of a segment record (a line's `end`/`start`, otherwise an arc's point at
// `endAngle`/`startAngle`); fails with "sheet.shape_options" on a missing or non-finite value.
std::pair<double, double> sheetSegmentPoint(const kit::Json& segment, bool end);

}  // namespace talvaris::sheet_metal
