// The part description field's reader: a short text in Polish, English or German ("Rectangle 800 x 300 mm;
// thickness 5 mm; hole Ø18 mm x=30 y=40") read by a small fixed grammar of keywords and numbers into a
// proposal. Nothing is converted, inferred or guessed: every doubt is an issue code of the sheet text table,
// and a proposal with an issue, or without an outer, is not applied.
//
//   const SheetDescriptionProposal proposal = parseSheetDescription(text);
//   if (proposal.applicable()) draft.change(...withSheetDescription(data, proposal)...);
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::sheet_metal {

// Checked on the text as typed (UTF-16 units, as the field counts them).
inline constexpr std::size_t kSheetDescriptionLimit = 4000;

// A number as the text wrote it: an integer, or a real when it has a fraction (or no integer holds it).
struct SheetDescriptionNumber {
  bool real = false;
  std::int64_t integer = 0;  // when not real
  double value = 0;          // when real

  static SheetDescriptionNumber ofInteger(std::int64_t n) { return {false, n, 0}; }
  static SheetDescriptionNumber ofReal(double v) { return {true, 0, v}; }
  double asDouble() const { return real ? value : static_cast<double>(integer); }
  kit::Json toJson() const { return real ? kit::Json(value) : kit::Json(integer); }
  bool operator==(const SheetDescriptionNumber&) const = default;
};

// A hole or cutout read from a clause; toJson() is its cut in a part, {id, kind, x, y, width, height,
// rotation}, with the id "cut_description_<number>".
struct SheetDescriptionCut {
  std::size_t number = 0;  // 1, 2, 3 ... in the order the cuts were read
  std::string_view kind;   // "circle", "rectangle" or "slot" (static texts)
  SheetDescriptionNumber x;
  SheetDescriptionNumber y;
  SheetDescriptionNumber width;
  SheetDescriptionNumber height;
  SheetDescriptionNumber rotation;

  std::string id() const;
  kit::Json toJson() const;
  bool operator==(const SheetDescriptionCut&) const = default;
};

struct SheetDescriptionProposal {
  kit::Json outer;                        // null, or {kind, width, height}: a rectangle, slot or circle
  std::vector<SheetDescriptionCut> cuts;  // in clause order
  std::vector<std::string> issues;        // each code once, in the order first raised
  std::vector<std::string> warnings;      // only "description.thickness_missing"
  kit::Json thickness;                    // a number, or null
  std::optional<std::int64_t> quantity;
  std::optional<std::string> material;  // as typed, trimmed

  bool applicable() const { return outer.isObject() && issues.empty(); }
  bool operator==(const SheetDescriptionProposal&) const = default;
};

// Never fails: every problem of the text is an issue code.
SheetDescriptionProposal parseSheetDescription(std::string_view text);
// The same reading done wholly by ICU's patterns and case mapping, which parseSheetDescription leaves to
// texts beyond ASCII and the Polish and German letters (and its tests compare it with).
SheetDescriptionProposal parseSheetDescriptionByPatterns(std::string_view text);

// The draft with the proposal's outer, cuts, thickness and material (none when the text named none) and its
// quantity when it named one; version 3 and 4 drafts are upgraded again and lose their patterns (and rules),
// versions 1 and 2 become 2; the imported profile is dropped.
kit::Json withSheetDescription(const kit::Json& data, const SheetDescriptionProposal& proposal);

}  // namespace talvaris::sheet_metal
