// Small pieces the review's painters and cards share: a stroke or fill paint of a colour, a column
// stretched to the full width that takes only the height of its children, a JSON text or "", a finite
// JSON number, a null to refer to, and a number field's text read with a decimal comma or point.
#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/paint/paint.h"
#include "kit/ui/flex.h"

namespace talvaris::drawing_to_dxf {

inline kit::ui::Paint reviewStroke(kit::ui::Color color, double width) {
  kit::ui::Paint paint;
  paint.color = color;
  paint.style = kit::ui::PaintStyle::stroke;
  paint.strokeWidth = width;
  return paint;
}

inline kit::ui::Paint reviewFill(kit::ui::Color color) {
  kit::ui::Paint paint;
  paint.color = color;
  return paint;
}

// The text a JSON value holds; "" for any other value.
inline std::string reviewJsonText(const kit::Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

// "2. Dimensions and questions" without its leading number, dot and blanks.
inline std::string reviewStageTitle(std::string title) {
  std::size_t i = 0;
  while (i < title.size() && std::isdigit(static_cast<unsigned char>(title[i]))) ++i;
  if (i < title.size() && title[i] == '.') ++i;
  while (i < title.size() && title[i] == ' ') ++i;
  return title.substr(i);
}

inline bool reviewFinite(const kit::Json& value) {
  return value.isNumber() && std::isfinite(value.asDouble());
}

inline const kit::Json& reviewNull() {
  static const kit::Json none;
  return none;
}

// The text as a number once "," is read as "." and blanks around it are dropped ("12,5", " 1e2"); none
// unless all of it reads.
inline std::optional<double> reviewDecimal(std::string text) {
  const auto first = text.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  if (text[0] == '+') text.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A typed number as sent: a whole number typed without a point or exponent stays an integer (12), any other
// a real (12.5, 12.0).
inline kit::Json reviewTypedNumber(const std::string& text, double value) {
  const bool whole = text.find_first_of(".,eE") == std::string::npos && std::abs(value) < 9.0e15;
  if (whole && value == std::floor(value)) return kit::Json(static_cast<std::int64_t>(value));
  return kit::Json(value);
}

inline kit::ui::WidgetPtr reviewColumn(kit::ui::WidgetList children) {
  return kit::ui::make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::drawing_to_dxf
