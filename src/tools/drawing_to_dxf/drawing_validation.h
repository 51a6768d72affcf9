// The drawing tool's input and output checks. Both dispatch on `mode`: absent, null or "trace" is the
// trace mode, "reconstruct" the reconstruct mode, anything else is refused at once. Every refusal is one
// issue: the trace input's DrawingException key ("empty" for a raster without ink), "invalidInput" for a
// reconstruct request or an unknown mode, "invalidOutput" for any output fault. The trace output is
// recomputed from its own members; every delivered file must match its descriptor in length and SHA-256.
//
//   const ToolValidationResult checked = validateDrawingInput(input);
#pragma once

#include <string_view>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::drawing_to_dxf {

inline constexpr std::int64_t kMaxImportSourceBytes = 10485760;

ToolValidationResult validateDrawingInput(const kit::Json& input);
ToolValidationResult validateDrawingOutput(const kit::Json& output);

// The MIME type of a further export by its file name ("sheet-metal.step", "sheet-metal.stl",
// "drawing.pdf", "drawing.svg"); empty for any other name.
std::string_view additionalExportMimeType(std::string_view safeFileName);

}  // namespace talvaris::drawing_to_dxf
