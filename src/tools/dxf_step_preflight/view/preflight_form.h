// The preflight's input form: the two files picked and read on the device (stopping past the size the
// picker reports), the comparison options, the upload consent and the compare button. A change of the
// signed-in identity empties it and drops a pick still running.
//
//   makePreflightForm(binding, "pl");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/ui/widget.h"
#include "src/tools/platform/sdk/tool_bindings.h"

namespace talvaris::dxf_step_preflight {

std::shared_ptr<const kit::ui::Widget> makePreflightForm(const ToolInputBinding& binding,
                                                         const std::string& locale);

// A number field's text as a real: trimmed, "," read as "."; none unless the whole text is a number.
std::optional<double> preflightDecimal(std::string_view text);

}  // namespace talvaris::dxf_step_preflight
