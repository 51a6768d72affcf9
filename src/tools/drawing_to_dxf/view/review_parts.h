// Small pieces the review's painters and cards share: a stroke or fill paint of a colour, a column
// stretched to the full width that takes only the height of its children, and a JSON text or "".
#pragma once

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

inline kit::ui::WidgetPtr reviewColumn(kit::ui::WidgetList children) {
  return kit::ui::make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::drawing_to_dxf
