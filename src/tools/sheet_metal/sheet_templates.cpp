// The designer's starting values: default shapes, small cuts, default patterns, templates, typed numbers.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "kit/text/trim.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/launch/sheet_codes.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/sheet_metal/sheet_templates.h"

namespace talvaris::sheet_metal {
namespace {

// The lengths here fit the sizes in defaultSize and have to change together with them: the
// trapezoid's top of 80 at offset 40 is centred over a width of 160, and the ring's hole of 60 is
// half of 120. Kinds without options, such as circle or slot, and unknown kinds get an empty
// object.
kit::Json defaultOptions(std::string_view kind) {
  if (kind == "rounded_rectangle") return kit::Json{{"radii", kit::Json::array({10, 10, 10, 10})}};
  if (kind == "chamfered_rectangle") return kit::Json{{"chamfer", 10}};
  if (kind == "ring") return kit::Json{{"innerDiameter", 60}};
  if (kind == "triangle") return kit::Json{{"right", false}};
  if (kind == "trapezoid") return kit::Json{{"topWidth", 80}, {"topOffset", 40}};
  if (kind == "regular_polygon") return kit::Json{{"sides", 6}, {"angle", 0}};
  if (kind == "l_profile" || kind == "t_profile" || kind == "u_profile") return kit::Json{{"web", 20}};
  if (kind == "d_end") return kit::Json{{"radius", 65}};
  if (kind == "arc_slot") return kit::Json{{"radius", 50}, {"startAngle", 0}, {"sweepAngle", 120}};
  if (kind == "polygon") {
    // Starts at (0, 0) and spans 160 by 100, the fallback size in defaultSize, so the stored width
    // and height match the outline.
    return kit::Json{
        {"vertices", kit::Json::array({kit::Json::array({0, 0}), kit::Json::array({160, 0}),
                                       kit::Json::array({160, 100}), kit::Json::array({0, 100})})}};
  }
  // Spans 100 by 100, the size defaultSize gives this kind.
  if (kind == "custom") return kit::Json{{"segments", sheetPoly({{0, 0}, {100, 0}, {100, 100}, {0, 100}})}};
  return kit::Json::object();
}

std::pair<int, int> defaultSize(std::string_view kind) {
  if (kind == "circle") return {80, 80};
  if (kind == "ring") return {120, 120};
  if (kind == "slot") return {100, 30};
  if (kind == "regular_polygon" || kind == "custom") return {100, 100};
  if (kind == "arc_slot") return {100, 10};
  // Kinds not named above, unknown ones included, get this size, so no kind fails here.
  return {160, 100};
}

// A null or text passes through unchanged. A number comes back as a real even if it was stored as
// an integer.
kit::Json scaledNumber(const kit::Json& value, double f) {
  return value.isNumber() ? kit::Json(value.asDouble() * f) : value;
}

// Scales a list of any length, so it serves both coordinate pairs and the four corner radii.
kit::Json scaledPoint(const kit::Json& point, double f) {
  if (!point.isArray()) return point;
  kit::JsonArrayBuilder scaled;
  for (const kit::Json& coordinate : point.elements()) scaled.push(scaledNumber(coordinate, f));
  return std::move(scaled).build();
}

// Starts from a copy of the options and overwrites just the lengths. Angles, the number of sides
// and the "right" flag keep their values, since scaling them would change the form and not the
// size: a hexagon shrunk by 0.3 must still have 6 sides.
kit::Json scaledOptions(const kit::Json& options, double f) {
  kit::JsonObjectBuilder scaled(options);
  // A new option that is a length has to be added to this list, or small cuts would keep it at
  // full size.
  for (std::string_view key : {"radius", "innerDiameter", "web", "chamfer", "topWidth", "topOffset"}) {
    if (const kit::Json* value = options.find(key)) scaled.set(key, scaledNumber(*value, f));
  }
  if (const kit::Json* radii = options.find("radii")) scaled.set("radii", scaledPoint(*radii, f));
  if (const kit::Json* vertices = options.find("vertices"); vertices != nullptr && vertices->isArray()) {
    kit::JsonArrayBuilder list;
    for (const kit::Json& vertex : vertices->elements()) list.push(scaledPoint(vertex, f));
    scaled.set("vertices", std::move(list).build());
  }
  if (const kit::Json* segments = options.find("segments"); segments != nullptr && segments->isArray()) {
    kit::JsonArrayBuilder list;
    for (const kit::Json& segment : segments->elements()) {
      // Copies the segment first, so its other keys, such as an arc's angles and direction, stay
      // as they are.
      kit::JsonObjectBuilder record(segment);
      for (std::string_view key : {"start", "end", "center"}) {
        if (const kit::Json* point = segment.find(key)) record.set(key, scaledPoint(*point, f));
      }
      for (std::string_view key : {"radius", "majorRadius", "minorRadius"}) {
        if (const kit::Json* value = segment.find(key)) record.set(key, scaledNumber(*value, f));
      }
      list.push(record.build());
    }
    scaled.set("segments", std::move(list).build());
  }
  return scaled.build();
}

// The id comes from smallSheetCut, so each call gives a cut with its own id.
kit::Json smallCircleAt(double x, double y) {
  return kit::JsonObjectBuilder(smallSheetCut("circle")).set("x", x).set("y", y).build();
}

// The options replace the default ones whole and are not merged, so the caller has to pass all
// that the kind needs.
kit::Json templateOuter(std::string_view kind, double width, double height, kit::Json options) {
  return kit::JsonObjectBuilder(defaultSheetShape(kind))
      .set("width", width)
      .set("height", height)
      .set("options", std::move(options))
      .build();
}

kit::Json radiiTen() {
  return kit::Json{{"radii", kit::Json::array({10, 10, 10, 10})}};
}

}  // namespace

std::string newSheetHexId() {
  std::string id = newOperationRequestId();
  // std::remove moves the kept characters to the front and returns the new end; erase then cuts
  // off what is left behind it.
  id.erase(std::remove(id.begin(), id.end(), '-'), id.end());
  return id;
}

kit::Json defaultSheetShape(std::string_view kind, bool cut) {
  const auto [width, height] = defaultSize(kind);
  kit::JsonObjectBuilder shape;
  shape.set("kind", kind).set("width", width).set("height", height).set("options", defaultOptions(kind));
  // An outer gets none of these keys, which also means that no random id goes into it at this
  // level. Each cut gets a new id, so two calls for the same kind differ.
  if (cut) shape.set("id", "cut_" + newSheetHexId()).set("x", 40).set("y", 40).set("rotation", 0);
  return shape.build();
}

kit::Json smallSheetCut(std::string_view kind) {
  const kit::Json shape = defaultSheetShape(kind, true);
  // One factor for both directions and the options keeps the proportions. A rectangle of 160 by
  // 100 gives 30 / 160 = 0.1875 and becomes 30 by 18.75; a circle of 80 gives 0.125 and becomes 10
  // by 10.
  const double f = (kind == "circle" ? 10.0 : 30.0) / shape["width"].asDouble();
  // Building on the default cut keeps its id and rotation; the place of (40, 40) is overwritten.
  return kit::JsonObjectBuilder(shape)
      .set("width", shape["width"].asDouble() * f)
      .set("height", shape["height"].asDouble() * f)
      .set("options", scaledOptions(shape["options"], f))
      .set("x", 20)
      .set("y", 20)
      .build();
}

// A grid starts at a quarter of the sheet with half the sheet as spacing: on 120 by 80 it starts
// at (30, 20) with steps of 60 and 40, so its second column is at 90, as far from the right edge
// as the first is from the left. A circle starts at the middle instead. The spacing and radius are
// filled in for both kinds.
kit::Json defaultSheetPattern(std::string_view kind, double width, double height) {
  const bool circle = kind == "circle";
  return kit::JsonObjectBuilder()
      .set("id", "p_" + newSheetHexId().substr(0, 16))
      .set("kind", kind)
      .set("shape", smallSheetCut("circle"))
      .set("origin",
           circle ? kit::Json::array({width / 2, height / 2}) : kit::Json::array({width / 4, height / 4}))
      .set("countX", circle ? 6 : 2)
      .set("countY", circle ? 1 : 2)
      .set("spacingX", width / 2)
      .set("spacingY", height / 2)
      .set("radius", 0.32 * std::min(width, height))
      .set("startAngle", 0)
      .set("sweepAngle", 360)
      .set("rotationMode", "fixed")
      .build();
}

kit::Json sheetTemplate(std::string_view name, const kit::Json& current) {
  // Works on the upgraded part, so a version 2 part comes out as version 3, and keys not set below
  // are carried over.
  kit::JsonObjectBuilder spec(upgradeSheet(current));
  // The old geometry has to go along with the outline: cuts, patterns or an imported profile left
  // over would belong to another sheet.
  spec.set("importedProfile", nullptr).set("cuts", kit::Json::array()).set("patterns", kit::Json::array());
  // Placements are reset only in version 4 parts. In others the key is not added, so the part
  // keeps the form of its version.
  if (spec.find("schemaVersion") != nullptr && *spec.find("schemaVersion") == kit::Json(4))
    spec.set("placements", kit::Json::array());
  kit::Json outer;
  kit::JsonArrayBuilder cuts;
  std::optional<kit::Json> pattern;
  // Returns a changed copy. Keys not listed keep the values of the default pattern or cut,
  // including its new id.
  const auto set = [](const kit::Json& map,
                      std::initializer_list<std::pair<std::string_view, kit::Json>> values) {
    kit::JsonObjectBuilder changed(map);
    for (const auto& [key, value] : values) changed.set(key, value);
    return changed.build();
  };
  if (name == "foot") {
    outer = templateOuter("rounded_rectangle", 120, 120, radiiTen());
    // 20 + 80 = 100 leaves 20 to the far edge of 120, the same margin as at the start.
    pattern = set(defaultSheetPattern("grid", 120, 120), {{"origin", kit::Json::array({20, 20})},
                                                          {"countX", 2},
                                                          {"countY", 2},
                                                          {"spacingX", 80},
                                                          {"spacingY", 80}});
  } else if (name == "flange") {
    outer = templateOuter("ring", 200, 200, kit::Json{{"innerDiameter", 80}});
    const kit::Json shape = set(smallSheetCut("circle"), {{"width", 12}, {"height", 12}});
    // The radius of 75 lies between the ring's inner radius of 40 and its outer radius of 100, and
    // a hole 12 wide reaches from 69 to 81.
    pattern = set(defaultSheetPattern("circle", 200, 200), {{"origin", kit::Json::array({100, 100})},
                                                            {"countX", 6},
                                                            {"countY", 1},
                                                            {"spacingX", 100},
                                                            {"spacingY", 100},
                                                            {"radius", 75},
                                                            {"shape", shape}});
  } else if (name == "fence") {
    outer = templateOuter("slot", 160, 50, kit::Json::object());
    const kit::Json shape = set(smallSheetCut("slot"), {{"width", 30}, {"height", 12}});
    // The vertical spacing is not set, so it stays at the default 50 / 2 = 25; with a count of 1
    // there is no second row to use it.
    pattern = set(defaultSheetPattern("grid", 160, 50), {{"origin", kit::Json::array({40, 25})},
                                                         {"countX", 2},
                                                         {"countY", 1},
                                                         {"spacingX", 80},
                                                         {"shape", shape}});
  } else if (name == "washer") {
    outer = templateOuter("ring", 80, 80, kit::Json{{"innerDiameter", 40}});
  } else if (name == "grid") {
    outer = templateOuter("rounded_rectangle", 200, 120, radiiTen());
    // Three columns end at 30 + 2 * 70 = 170 and two rows at 30 + 60 = 90, which leaves 30 to the
    // edges of 200 and 120.
    pattern = set(defaultSheetPattern("grid", 200, 120), {{"origin", kit::Json::array({30, 30})},
                                                          {"countX", 3},
                                                          {"countY", 2},
                                                          {"spacingX", 70},
                                                          {"spacingY", 60}});
  } else if (name == "l" || name == "t" || name == "u") {
    outer = templateOuter(std::string(name) + "_profile", 160, 100, kit::Json{{"web", 30}});
    // 15 is half the web of 30, and 85 and 145 are the same distance from the edges at 100 and
    // 160. A change of web or size needs new points.
    const std::vector<SheetVector> at =
        name == "l"   ? std::vector<SheetVector>{{15, 15}, {80, 15}, {145, 15}, {15, 85}}
        : name == "t" ? std::vector<SheetVector>{{80, 15}, {20, 85}, {140, 85}}
                      : std::vector<SheetVector>{{15, 15}, {145, 15}, {15, 85}, {145, 85}};
    for (SheetVector p : at) cuts.push(smallCircleAt(p.x, p.y));
  } else if (name == "triangle") {
    outer = templateOuter("triangle", 120, 100, kit::Json{{"right", true}});
    for (SheetVector p : {SheetVector{25, 25}, SheetVector{80, 20}, SheetVector{20, 60}})
      cuts.push(smallCircleAt(p.x, p.y));
  } else {
    // An unknown name is no error; it gives a plain plate without cuts or patterns.
    outer = templateOuter("rounded_rectangle", 160, 100, radiiTen());
  }
  spec.set("outer", outer).set("cuts", std::move(cuts).build());
  if (pattern) spec.set("patterns", kit::Json::array({*pattern}));
  return spec.build();
}

kit::Json parseSheetNumber(std::string_view input) {
  std::string text(input);
  // Commas become points before anything is read, so "1,234.5" turns into "1.234.5" and is refused
  // later instead of being read as a thousand.
  std::replace(text.begin(), text.end(), ',', '.');
  const std::string_view trimmed = kit::text::trim(text);
  if (trimmed.empty()) return nullptr;
  std::string_view digits = trimmed;
  bool negative = false;
  // The sign is taken off here because std::from_chars accepts no leading plus and the magnitude
  // below is unsigned.
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  // std::from_chars does not read the prefix itself. A bare "0x" is too short for this branch and
  // fails further down on its "x".
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (!digits.empty() && digits.front() != '+' && digits.front() != '-') {
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // The whole text must be used up. For "1e3" the read stops after the 1, and the text goes on
    // to be read as a real.
    if (error == std::errc() && end == digits.data() + digits.size()) {
      if (!negative && magnitude <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(magnitude);
      // Negative values reach one further than positive ones. Subtracting as unsigned yields the
      // smallest 64-bit integer without a signed overflow. Decimal integers beyond either limit
      // fall through and become reals.
      if (negative && magnitude <= static_cast<std::uint64_t>(INT64_MAX) + 1)
        return static_cast<std::int64_t>(0 - magnitude);
    }
  }
  // Without this stop, "0x1.5" would go on as "1.5", its prefix already removed, and be read as a
  // decimal real.
  if (base == 16) return nullptr;
  // A real in decimal or exponent notation, with an optional sign.
  if (digits.empty() || digits.front() == '+' || digits.front() == '-') return nullptr;
  // std::from_chars would take "inf" and "nan" as numbers; this keeps them out, along with units
  // such as "12mm". Plus and minus are allowed for exponents, as in "1e-3".
  const bool wordLike = std::any_of(digits.begin(), digits.end(), [](char c) {
    return !((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-');
  });
  if (wordLike) return nullptr;
  double value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
  // A value out of range such as "1e999" reports an error, and "1.234.5" stops at its second
  // point; both give null.
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return nullptr;
  return negative ? -value : value;
}

}  // namespace talvaris::sheet_metal
