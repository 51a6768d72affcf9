// ToolRouteSelection: what a tools address path selects: nothing of the tools, the catalogue, one tool, or
// the not-found page.
//
//   auto selection = talvaris::ToolRouteSelection::parse("/tools/sheet_metal");   // product, sheet_metal
#pragma once

#include <optional>
#include <string_view>

#include "src/tools/platform/sdk/tool_enums.h"
#include "src/tools/platform/sdk/tool_key.h"

namespace talvaris {

struct ToolRouteSelection {
  ToolRouteKind kind = ToolRouteKind::outside;
  // Present only for product.
  std::optional<ToolKey> toolKey{};

  static ToolRouteSelection parse(std::string_view path);
};

}  // namespace talvaris
