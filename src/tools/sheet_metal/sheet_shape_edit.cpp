// Shape map edits of the shape fields and the outline dialog.
#include "src/tools/sheet_metal/sheet_shape_edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <system_error>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/sheet_metal/sheet_templates.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;

// Edits the JSON maps of sheet shapes. The withSheet functions leave their input alone and return
// a new map, most of them by way of withSheetKey. SheetContourList holds a working copy of a
// polygon's vertices or a contour's segments. Its adding and removing methods run through
// structural(), which undoes a failed change, while setCoordinate and setValue store what they get
// without checking. accepted() decides whether the list is usable, and withSheetContour writes a
// list back into a shape together with the new width and height.
std::string segmentId() {
  return "s" + newSheetHexId();
}

Json point(double x, double y) {
  return Json::array({Json(x), Json(y)});
}

// A finite coordinate of a point list, else the dialog's shape-options failure.
double finite(const Json& value) {
  if (!value.isNumber() || !std::isfinite(value.asDouble())) throw kit::FormatError("sheet.shape_options");
  return value.asDouble();
}

}  // namespace

// An outer shape is replaced whole by the default of the new kind. A cut takes size and options
// from the small default but keeps its id, position and rotation, so it stays the same cut in the
// same place.
Json withSheetShapeKind(const Json& shape, std::string_view kind, bool outer) {
  if (outer) return defaultSheetShape(kind);
  kit::JsonObjectBuilder next(smallSheetCut(kind));
  for (std::string_view keep : {"id", "x", "y", "rotation"}) {
    // A key the old shape lacks leaves the default's value standing.
    if (const Json* value = shape.find(keep)) next.set(keep, *value);
  }
  return next.build();
}

Json withSheetShapeValue(const Json& shape, std::string_view key, Json value) {
  // Passes a copy of `value`, because the height below may still need it.
  Json next = withSheetKey(shape, key, value);
  const Json& kind = shape["kind"];
  // These kinds have a single size: setting the width of a circle to 50 sets its height to 50 too.
  // Setting the height does not touch the width.
  if (key == "width" && (kind == Json("circle") || kind == Json("ring") || kind == Json("regular_polygon")))
    next = withSheetKey(next, "height", std::move(value));
  return next;
}

// Options that are not an object are replaced by a new one with just this key.
Json withSheetShapeOption(const Json& shape, std::string_view key, Json value) {
  return withSheetKey(shape, "options", withSheetKey(shape["options"], key, std::move(value)));
}

// The list grows as far as the index asks and fills gaps with null: radii [5] with index 2 become
// [5, null, value]. A longer list keeps its length.
Json withSheetCornerRadius(const Json& shape, std::size_t index, Json value) {
  const Json& radii = shape["options"]["radii"];
  kit::JsonArrayBuilder next;
  const std::size_t size = std::max<std::size_t>(radii.isArray() ? radii.size() : 0, index + 1);
  for (std::size_t i = 0; i < size; ++i) {
    if (i == index) {
      next.push(value);
    } else {
      next.push(radii.isArray() && i < radii.size() ? radii[i] : Json());
    }
  }
  return withSheetShapeOption(shape, "radii", std::move(next).build());
}

// Vertices are moved so that the smallest x and y become 0: (10, 20), (40, 20), (10, 60) turn into
// (0, 0), (30, 0), (0, 40) with width 30 and height 40. Segments are stored where they are, and
// only the size is taken from their bounds.
Json withSheetContour(const Json& shape, const Json& list) {
  kit::JsonObjectBuilder next(shape);
  if (shape["kind"] == Json("polygon")) {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // Kept until the list has been read to its end, because the shift needs the final minima.
    std::vector<std::pair<double, double>> vertices;
    for (const Json& vertex : list.elements()) {
      if (!vertex.isArray() || vertex.size() != 2) throw kit::FormatError("sheet.shape_dimensions");
      const double x = sn(vertex[0]);
      const double y = sn(vertex[1]);
      vertices.emplace_back(x, y);
      minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    }
    // Without a vertex the limits are still infinite and the size would be minus infinity.
    if (vertices.empty()) throw kit::FormatError("sheet.shape_dimensions");
    kit::JsonArrayBuilder moved;
    for (const auto& [x, y] : vertices) moved.push(point(x - minX, y - minY));
    return next.set("options", withSheetKey(shape["options"], "vertices", std::move(moved).build()))
        .set("width", maxX - minX)
        .set("height", maxY - minY)
        .build();
  }
  const SheetBounds bounds = sheetSegmentBounds(list);
  return next.set("options", withSheetKey(shape["options"], "segments", list))
      .set("width", bounds[2] - bounds[0])
      .set("height", bounds[3] - bounds[1])
      .build();
}

// Anything that is not an object counts as an empty one, so a missing map can be filled without
// creating it first.
Json withSheetKey(const Json& object, std::string_view key, Json value) {
  return kit::JsonObjectBuilder(object.isObject() ? object : Json::object())
      .set(key, std::move(value))
      .build();
}

std::string sheetFieldText(const Json& value) {
  if (const std::optional<std::int64_t> whole = kit::json::intIfWithin(value)) return std::to_string(*whole);
  if (!value.isReal()) return {};
  const double number = value.asDouble();
  if (!std::isfinite(number)) return {};
  // Fixed notation has no exponent, so the text can be long: the largest double has 309 digits and
  // the smallest takes 326 characters.
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed);
  std::string shown(text, written.ec == std::errc() ? written.ptr : text);
  // Marks a real that is whole but does not fit the integer branch: 1e20 is shown as
  // 100000000000000000000.0.
  if (shown.find('.') == std::string::npos) shown += ".0";
  return shown;
}

// Every kind but a line is read as an arc with angles in degrees: centre (0, 10), radius 10 and
// angle -90 give (0, 0). A missing or non-finite number throws, which structural() turns into a
// refused edit.
std::pair<double, double> sheetSegmentPoint(const Json& segment, bool end) {
  if (segment["kind"] == Json("line")) {
    const Json& at = segment[end ? "end" : "start"];
    return {finite(at[0]), finite(at[1])};
  }
  const Json& centre = segment["center"];
  const double radius = finite(segment["radius"]);
  const double angle = finite(segment[end ? "endAngle" : "startAngle"]) * std::numbers::pi / 180;
  return {finite(centre[0]) + radius * std::cos(angle), finite(centre[1]) + radius * std::sin(angle)};
}

// The shape's kind fixes whether the items are vertices or segments. Options without a list start
// an empty one.
SheetContourList::SheetContourList(const Json& shape) : polygon_(shape["kind"] == Json("polygon")) {
  const Json list = copySheet(shape["options"][polygon_ ? "vertices" : "segments"]);
  if (list.isArray()) items_.assign(list.elements().begin(), list.elements().end());
}

// The copy taken beforehand makes a change all or nothing. The version rises only on success, and
// edits of single values do not pass through here, so they leave it as it is.
bool SheetContourList::structural(const std::function<void()>& operation) {
  std::vector<Json> before = items_;
  try {
    operation();
  } catch (const std::exception&) {
    items_ = std::move(before);
    return false;
  }
  ++version_;
  return true;
}

bool SheetContourList::remove(std::size_t index) {
  return structural([&] {
    // Thrown inside the operation, so a bad index ends as false with list and version unchanged.
    if (index >= items_.size()) throw kit::FormatError("sheet.shape_options");
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  });
}

bool SheetContourList::addVertex() {
  if (!canAdd()) return false;
  return structural([&] { items_.push_back(point(0, 0)); });
}

// The new line starts where the last segment ends, or at the origin in an empty list, and runs to
// the origin. If that end cannot be read, nothing is added.
bool SheetContourList::addLine() {
  if (!canAdd()) return false;
  return structural([&] {
    const auto [x, y] = items_.empty() ? std::pair{0.0, 0.0} : sheetSegmentPoint(items_.back(), true);
    items_.push_back(
        Json{{"id", segmentId()}, {"kind", "line"}, {"start", point(x, y)}, {"end", point(0, 0)}});
  });
}

// Adds a quarter turn that begins at the joint (x, y): the centre lies 10 above it, so angle -90
// gives (x, y) and angle 0 ends the arc at (x + 10, y + 10).
bool SheetContourList::addArc() {
  if (!canAdd()) return false;
  return structural([&] {
    const auto [x, y] = items_.empty() ? std::pair{0.0, 0.0} : sheetSegmentPoint(items_.back(), true);
    items_.push_back(Json{{"id", segmentId()},
                          {"kind", "arc"},
                          {"center", point(x, y + 10)},
                          {"radius", 10},
                          {"startAngle", -90},
                          {"endAngle", 0},
                          {"clockwise", false}});
  });
}

// An empty list has no start to return to. With a single segment, first and last are the same, and
// the line runs from its end back to its start.
bool SheetContourList::closeWithLine() {
  if (!canAdd() || items_.empty()) return false;
  return structural([&] {
    const auto [ex, ey] = sheetSegmentPoint(items_.back(), true);
    const auto [sx, sy] = sheetSegmentPoint(items_.front(), false);
    items_.push_back(
        Json{{"id", segmentId()}, {"kind", "line"}, {"start", point(ex, ey)}, {"end", point(sx, sy)}});
  });
}

// An empty key means the item itself is the point, as with a vertex; otherwise the key names a
// point within a segment. The other axis keeps its value, or becomes null if there was no list.
void SheetContourList::setCoordinate(std::size_t index, std::string_view key, std::size_t axis, Json value) {
  if (index >= items_.size() || axis > 1) return;
  Json& item = items_[index];
  // Refers into the item, so the new list must be finished before the item is overwritten.
  const Json& old = key.empty() ? item : item[key];
  kit::JsonArrayBuilder next;
  for (std::size_t i = 0; i < 2; ++i) next.push(i == axis ? value : (old.isArray() ? old[i] : Json()));
  if (key.empty()) {
    // Surplus values are carried along, so a vertex of the wrong length stays wrong and accepted()
    // still refuses it.
    for (std::size_t i = 2; old.isArray() && i < old.size(); ++i) next.push(old[i]);
    item = std::move(next).build();
  } else {
    item = withSheetKey(item, key, std::move(next).build());
  }
}

// Stores the value unchecked and ignores an index past the end.
void SheetContourList::setValue(std::size_t index, std::string_view key, Json value) {
  if (index < items_.size()) items_[index] = withSheetKey(items_[index], key, std::move(value));
}

std::optional<Json> SheetContourList::accepted() const {
  // A copy, so the working list stays as it is whatever the answer.
  Json list = Json::array(std::vector<Json>(items_));
  if (polygon_) {
    // Fewer than three vertices enclose no area.
    if (items_.size() < 3) return std::nullopt;
    for (const Json& vertex : items_) {
      if (!vertex.isArray() || vertex.size() != 2) return std::nullopt;
      for (const Json& coordinate : vertex.elements()) {
        if (!coordinate.isNumber() || !std::isfinite(coordinate.asDouble())) return std::nullopt;
      }
    }
    return list;
  }
  if (items_.empty()) return std::nullopt;
  // Called only to see whether it throws. withSheetContour measures segments with the same
  // function, so a list accepted here can be measured there.
  try {
    (void)sheetSegmentBounds(list);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return list;
}

}  // namespace talvaris::sheet_metal
