// The issue codes of the sheet part model and the small JSON readers its sources share. Every failure of
// the model is a kit::FormatError whose message is one of these codes.
//
//   if (!sheetIsNumber(value)) sheetFail(kSheetInvalid);
#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "kit/core/errors.h"
#include "kit/json/json.h"

namespace talvaris::sheet_metal {

inline constexpr std::string_view kSheetInvalid = "sheet.invalid_specification";
inline constexpr std::string_view kSheetDimensions = "sheet.shape_dimensions";
inline constexpr std::string_view kSheetOptions = "sheet.shape_options";
inline constexpr std::string_view kSheetProfile = "sheet.invalid_profile";
inline constexpr std::string_view kSheetSettings = "sheet.invalid_document_settings";
inline constexpr std::string_view kSheetCornerOverlap = "sheet.corner_overlap";
inline constexpr std::string_view kSheetFeatureLimit = "sheet.feature_limit";
inline constexpr std::string_view kSheetPatternInvalid = "sheet.pattern_invalid";
inline constexpr std::string_view kSheetPlacementInvalid = "sheet.placement_invalid";
inline constexpr std::string_view kSheetPlacementNoRoom = "sheet.placement_no_room";
inline constexpr std::string_view kSheetPlacementMismatch = "sheet.placement_mismatch";
inline constexpr std::string_view kSheetPlacementStale = "sheet.placement_stale";

[[noreturn]] inline void sheetFail(std::string_view code) {
  throw kit::FormatError(std::string(code));
}

// A value of the wrong JSON type where a map, list or integer is needed: an error without an issue code.
[[noreturn]] inline void sheetTypeError(std::string_view what) {
  throw kit::FormatError("sheet geometry: " + std::string(what));
}

// Written without fraction or exponent: 3.0 is a real, not an integer.
inline bool sheetIsInteger(const kit::Json& value) {
  return value.kind() == kit::Json::Kind::integer;
}

inline bool sheetIsFinite(const kit::Json& value) {
  return value.isNumber() && std::isfinite(value.asDouble());
}

// Exactly these keys, in any order.
inline bool sameKeys(const kit::Json& map, std::initializer_list<std::string_view> keys) {
  if (!map.isObject() || map.size() != keys.size()) return false;
  for (const kit::JsonMember& member : map.members()) {
    bool known = false;
    for (std::string_view key : keys) known = known || member.key == key;
    if (!known) return false;
  }
  return true;
}

// The remainder of a / b in [0, b).
inline double sheetModulo(double a, double b) {
  const double r = std::fmod(a, b);
  return r < 0 ? r + b : r;
}

}  // namespace talvaris::sheet_metal
