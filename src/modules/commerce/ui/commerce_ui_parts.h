// Small pieces the commerce screens share: a reply's text, its list of keys, a plain line and a column.
//
//   lines.push_back(commerceLine(commerceText(order["plan_name_snapshot"]), theme.textTheme.titleMedium));
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/flex.h"
#include "kit/ui/text.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::commerce {

// The value when it is a text, else "".
inline std::string commerceText(const kit::Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

// The texts of a list, in order; other elements are skipped.
inline std::vector<std::string> commerceKeys(const kit::Json& list) {
  std::vector<std::string> keys;
  for (const kit::Json& item : list.elements()) {
    if (item.isString()) keys.emplace_back(item.asString());
  }
  return keys;
}

inline kit::ui::WidgetPtr commerceLine(std::string text,
                                       std::optional<kit::ui::TextStyle> style = std::nullopt) {
  return kit::ui::make<kit::ui::Text>(std::move(text), kit::ui::TextOptions{.style = style});
}

inline kit::ui::WidgetPtr commerceColumn(
    kit::ui::WidgetList children, double gap,
    kit::ui::CrossAxisAlignment cross = kit::ui::CrossAxisAlignment::start) {
  return shared::controls::spacedColumn(std::move(children), gap, cross);
}

}  // namespace talvaris::commerce
