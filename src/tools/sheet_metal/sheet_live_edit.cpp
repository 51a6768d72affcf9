// The live construction editor's operations.
#include "src/tools/sheet_metal/sheet_live_edit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "kit/core/errors.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/sheet_metal/sheet_editor_model.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"
#include "src/tools/sheet_metal/sheet_shape_edit.h"
#include "src/tools/sheet_metal/sheet_templates.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;

// Returns a reference into `data`, or to the shared empty array when `key` holds no list, so
// callers can loop without checking. The reference lives only as long as `data` does.
const Json& listOf(const Json& data, std::string_view key) {
  static const Json empty = Json::array();
  return data[key].isArray() ? data[key] : empty;
}

// The list `key` with the element whose id is `id` replaced by `edit(element)`.
Json withElement(const Json& data, std::string_view key, const std::string& id,
                 const std::function<Json(const Json&)>& edit) {
  kit::JsonArrayBuilder next;
  bool found = false;
  for (const Json& element : listOf(data, key).elements()) {
    // Comparing against Json(id) means an id that isn't a string never matches. The loop doesn't
    // stop at a match, so `edit` runs for every element that carries the id.
    if (element["id"] == Json(id)) {
      next.push(edit(element));
      found = true;
    } else {
      next.push(element);
    }
  }
  // An unknown id is an error here, unlike in withoutElement, because an edit that changed nothing
  // would look like a success to the caller.
  if (!found) throw kit::FormatError("sheet.shape_options");
  return withSheetKey(data, key, std::move(next).build());
}

// Removing an id that isn't in the list is no error: the list is rebuilt with the same elements.
Json withoutElement(const Json& data, std::string_view key, const std::string& id) {
  kit::JsonArrayBuilder next;
  for (const Json& element : listOf(data, key).elements()) {
    if (element["id"] != Json(id)) next.push(element);
  }
  return withSheetKey(data, key, std::move(next).build());
}

// Finds only cuts stored in the "cuts" list. An id that exists just as an expanded pattern member
// gives the shared null value, which callers test with isNull().
const Json& cutOf(const Json& data, const std::string& id) {
  static const Json none;
  for (const Json& cut : listOf(data, "cuts").elements()) {
    if (cut["id"] == Json(id)) return cut;
  }
  return none;
}

// The rule goes to the end of "placements" and the entries already there are kept. A part without
// the list gets one.
Json withRule(const Json& data, Json rule) {
  kit::JsonArrayBuilder rules(listOf(data, "placements"));
  rules.push(std::move(rule));
  return withSheetKey(data, "placements", std::move(rules).build());
}

}  // namespace

// A part with no contours gets the box 0, 0, 1, 1 from sheetBounds, so its width and height are 1.
// With y up, the Rect's `top` is the smallest y and becomes minY.
SheetPartBounds sheetPartBounds(const Json& data) {
  const kit::ui::Rect box = sheetBounds(sheetContours(data));
  return {box.left, box.top, box.right, box.bottom};
}

// No pattern id and an unknown id both give the shared null value. A found pattern is a reference
// into `data`, so `data` must outlive it.
const Json& sheetPatternOf(const Json& data, const std::optional<std::string>& patternId) {
  static const Json none;
  if (!patternId) return none;
  for (const Json& pattern : listOf(data, "patterns").elements()) {
    if (pattern["id"] == Json(*patternId)) return pattern;
  }
  return none;
}

const Json& sheetRuleOf(const Json& data, const std::string& targetId) {
  static const Json none;
  for (const Json& rule : listOf(data, "placements").elements()) {
    // Entries that aren't objects are skipped, and the first rule with the target wins.
    if (rule.isObject() && rule["targetId"] == Json(targetId)) return rule;
  }
  return none;
}

Json withDuplicatedSheetCut(const Json& data, const std::string& id, std::string* copyId) {
  const Json& cut = cutOf(data, id);
  if (cut.isNull()) throw kit::FormatError("sheet.shape_options");
  // The new id is what leaves the copy without a rule: rules find their hole by targetId, and none
  // names this id yet. The source cut and its rule aren't touched.
  const std::string fresh = "cut_" + newSheetHexId();
  Json copy = kit::JsonObjectBuilder(copySheet(cut))
                  .set("id", fresh)
                  .set("x", sn(cut["x"]) + 15)
                  .set("y", sn(cut["y"]) + 15)
                  .build();
  kit::JsonArrayBuilder cuts(listOf(data, "cuts"));
  cuts.push(std::move(copy));
  if (copyId) *copyId = fresh;
  return withSheetKey(data, "cuts", std::move(cuts).build());
}

// The bounds are measured on `data` before the rule is detached, and only one axis is written. In
// a part 200 wide, x becomes (0 + 200) / 2 = 100 while y and the rotation stay. An unknown id
// throws from withElement.
Json withCentredSheetCut(const Json& data, const std::string& id, bool horizontally) {
  const SheetPartBounds box = sheetPartBounds(data);
  return withElement(withoutSheetRule(data, id), "cuts", id, [&](const Json& cut) {
    return horizontally ? withSheetKey(cut, "x", Json((box.minX + box.maxX) / 2))
                        : withSheetKey(cut, "y", Json((box.minY + box.maxY) / 2));
  });
}

Json withMirroredSheetCut(const Json& data, const std::string& id, bool leftRight) {
  const SheetPartBounds box = sheetPartBounds(data);
  return withElement(withoutSheetRule(data, id), "cuts", id, [&](const Json& cut) {
    // The rotation has to change along with the position, or a tilted slot would keep its old
    // slant on the other side. In a 200 wide part, a cut at x 30 turned 20 goes to x 170 turned
    // 160.
    const double rotation = sn(cut["rotation"]);
    if (leftRight)
      return withSheetKey(withSheetKey(cut, "x", Json(box.minX + box.maxX - sn(cut["x"]))), "rotation",
                          Json(180 - rotation));
    return withSheetKey(withSheetKey(cut, "y", Json(box.minY + box.maxY - sn(cut["y"]))), "rotation",
                        Json(-rotation));
  });
}

// The shape to repeat is chosen in order: the selected pattern's, then the selected hole's, then a
// circle. A selection of "outer" or of an id that isn't a stored cut falls through to the circle.
Json withFourSheetCornerHoles(const Json& data, const std::string& selectedId,
                              const std::optional<std::string>& patternId, const std::string& reference,
                              std::string* newPatternId) {
  const Json& pattern = sheetPatternOf(data, patternId);
  Json shape;
  // The upgrade comes first so that the removals, the new grid and its rule are all applied to the
  // upgraded part. `pattern` still refers into `data`, which these edits leave alone.
  Json next = upgradeSheetLive(data);
  if (!pattern.isNull()) {
    shape = copySheet(pattern["shape"]);
    // The source goes together with its rule; a rule left behind would name a target that no
    // longer exists.
    next = withoutSheetRule(withoutElement(next, "patterns", *patternId), *patternId);
  } else if (selectedId != "outer" && !cutOf(data, selectedId).isNull()) {
    shape = copySheet(cutOf(data, selectedId));
    next = withoutSheetRule(withoutElement(next, "cuts", selectedId), selectedId);
  } else {
    shape = smallSheetCut("circle");
  }
  const SheetPartBounds box = sheetPartBounds(data);
  const Json grid = withSheetKey(defaultSheetPattern("grid", box.width(), box.height()), "shape", shape);
  const std::string id(grid["id"].asString());
  next = withSheetPattern(next, grid);
  // The rule is tied to the grid through the id that defaultSheetPattern gave it. The offset is
  // one entry for x and one for y.
  next = withRule(next, Json{{"targetId", id},
                             {"kind", "symmetric"},
                             {"reference", reference},
                             {"offset", Json::array({15, 15})}});
  if (newPatternId) *newPatternId = id;
  return next;
}

Json withSheetPattern(const Json& data, const Json& pattern) {
  kit::JsonArrayBuilder patterns(listOf(data, "patterns"));
  patterns.push(pattern);
  return withSheetKey(data, "patterns", std::move(patterns).build());
}

Json withSplitSheetPattern(const Json& data, const std::string& patternId,
                           std::vector<std::string>* memberIds) {
  if (sheetPatternOf(data, patternId).isNull()) throw kit::FormatError("sheet.shape_options");
  const std::string prefix = "cut_" + patternId + "_";
  std::vector<Json> members;
  // The pattern is expanded while it is still in the part, since its members can't be worked out
  // once it has been removed. For "p_one" the members are the cuts whose ids begin with
  // "cut_p_one_".
  const Json expanded = expandedSheetCuts(data);
  for (const Json& cut : expanded.elements()) {
    if (cut["id"].isString() && cut["id"].asString().starts_with(prefix)) members.push_back(cut);
  }
  if (members.empty()) throw kit::FormatError("sheet.shape_options");  // nothing to split into
  // Only now is the pattern dropped, with its rule. The members take its place at the end of
  // "cuts" and keep the ids they had in the expansion.
  Json next = withoutSheetRule(withoutElement(data, "patterns", patternId), patternId);
  kit::JsonArrayBuilder cuts(listOf(next, "cuts"));
  for (const Json& member : members) {
    cuts.push(member);
    // Ids are appended to the caller's vector, which isn't cleared first.
    if (memberIds) memberIds->push_back(std::string(member["id"].asString()));
  }
  return withSheetKey(next, "cuts", std::move(cuts).build());
}

// The rule is detached before the kind changes. Only "kind" and "countY" are written, so the
// pattern keeps its other values when it is switched back and forth.
Json withSheetPatternKind(const Json& data, const std::string& patternId, std::string_view kind) {
  return withElement(withoutSheetRule(data, patternId), "patterns", patternId, [&](const Json& pattern) {
    return withSheetKey(withSheetKey(pattern, "kind", Json(kind)), "countY", Json(kind == "circle" ? 1 : 2));
  });
}

Json withCentredSheetPattern(const Json& data, const std::string& patternId) {
  // Checked before anything is added, so that no rule is made for a pattern that doesn't exist.
  if (sheetPatternOf(data, patternId).isNull()) throw kit::FormatError("sheet.shape_options");
  return withRule(upgradeSheetLive(data), Json{{"targetId", patternId},
                                               {"kind", "center"},
                                               {"reference", "center"},
                                               {"offset", Json::array({0, 0})}});
}

Json withSheetPatternValue(const Json& data, const std::string& patternId, std::string_view key, Json value,
                           std::optional<std::size_t> index) {
  // Without `index` the whole value of `key` is replaced. With it the list is rebuilt with at
  // least two entries, and those not present become null: entry 1 set to 55 in [100, 60] gives
  // [100, 55], and in a missing list [null, 55]. The pattern's rule stays.
  return withElement(data, "patterns", patternId, [&](const Json& pattern) {
    if (!index) return withSheetKey(pattern, key, value);
    const Json& list = pattern[key];
    kit::JsonArrayBuilder entries;
    for (std::size_t i = 0; i < std::max<std::size_t>(2, list.isArray() ? list.size() : 0); ++i)
      entries.push(i == *index ? value : (list.isArray() && i < list.size() ? list[i] : Json()));
    return withSheetKey(pattern, key, std::move(entries).build());
  });
}

// Rules of other targets pass through unchanged and in order. If none matches, the list is rebuilt
// as it was, without an error.
Json withSheetRuleOffset(const Json& data, const std::string& targetId, std::size_t index, Json value) {
  kit::JsonArrayBuilder rules;
  for (const Json& rule : listOf(data, "placements").elements()) {
    if (!rule.isObject() || rule["targetId"] != Json(targetId)) {
      rules.push(rule);
      continue;
    }
    // The new offset has exactly two entries. The one not being set is copied over, or is null
    // when the old offset lacks it.
    const Json& offset = rule["offset"];
    kit::JsonArrayBuilder entries;
    for (std::size_t i = 0; i < 2; ++i)
      entries.push(i == index ? value : (offset.isArray() && i < offset.size() ? offset[i] : Json()));
    rules.push(withSheetKey(rule, "offset", std::move(entries).build()));
  }
  return withSheetKey(data, "placements", std::move(rules).build());
}

std::optional<SheetPositioning> sheetPositioning(const Json& data, const std::string& id,
                                                 const std::string& side, bool edge) {
  const std::vector<SheetContour> contours = sheetContours(data);
  const SheetContour* contour = nullptr;
  for (const SheetContour& c : contours) {
    if (c.id == id) {
      contour = &c;
      break;
    }
  }
  // Both a contour and a stored cut are needed: the contour gives the outline, the cut its centre.
  // The part's own outline has a contour but no cut, so it gives nullopt.
  const Json& feature = cutOf(data, id);
  if (!contour || feature.isNull()) return std::nullopt;
  const kit::ui::Rect part = sheetBounds(contours);
  const kit::ui::Rect hole = contour->path.bounds();
  const double x = sn(feature["x"]);
  const double y = sn(feature["y"]);
  double distance = 0;
  if (side == "left") {
    distance = (edge ? hole.left : x) - part.left;
  } else if (side == "right") {
    distance = part.right - (edge ? hole.right : x);
  } else if (side == "bottom") {
    // The Rect's `top` is its smallest y, which is the bottom side with y up. For a 10 mm circle
    // at y 40 in a part starting at 0, the edge distance is 35 - 0 = 35. A side with any other
    // name than the first three is measured as the top.
    distance = (edge ? hole.top : y) - part.top;
  } else {
    distance = part.bottom - (edge ? hole.bottom : y);
  }
  return SheetPositioning{.id = id, .side = side, .distance = distance};
}

// The hole is shifted by the difference between the two distances, so this works alike for centre
// and edge measurements. `at` must have been measured on this same `data`. From the top, 60 to 50
// gives y = 40 - (50 - 60) = 50.
Json withSheetPositionDistance(const Json& data, const SheetPositioning& at, double distance) {
  const bool horizontal = at.side == "left" || at.side == "right";
  const double sign = at.side == "left" || at.side == "bottom" ? 1 : -1;
  return withElement(data, "cuts", at.id, [&](const Json& cut) {
    const char* axis = horizontal ? "x" : "y";
    return withSheetKey(cut, axis, Json(sn(cut[axis]) + sign * (distance - at.distance)));
  });
}

}  // namespace talvaris::sheet_metal
