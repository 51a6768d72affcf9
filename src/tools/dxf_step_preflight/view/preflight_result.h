// The preflight's result view: the status banner, the outline overlay with its legend, the measurements,
// the issues (as plain text) and the two report downloads.
//
//   makePreflightResult(binding, "de");
//   preflightMetric(kit::Json(0.0125), "outline_distance_mm", "de");   // "0,0125 mm"
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"

namespace talvaris::dxf_step_preflight {

std::shared_ptr<const kit::ui::Widget> makePreflightResult(const ToolResultBinding& binding,
                                                           const std::string& locale);

// A metric's shown value: texts as they are, integers without decimals, reals with up to six (trailing
// zeros dropped), a decimal comma in Polish and German, " mm²" after *_mm2 and " mm" after *_mm keys.
std::string preflightMetric(const kit::Json& value, std::string_view key, std::string_view locale);

}  // namespace talvaris::dxf_step_preflight
