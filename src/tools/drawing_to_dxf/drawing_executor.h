// The trace mode's executor: parses the input, traces and simplifies, turns raster pixels into output
// units (x * scale, (height - y) * scale: origin bottom left, y up), writes the DXF and returns the output
// document ("drawing_to_dxf.output" version 2, its 14 keys in their fixed order). The trace failures
// become ToolExecutionFailure with the key as failure code; cancellation passes through.
//
//   kit::Json output = co_await DrawingExecutor().execute(input, context);
#pragma once

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/tools/platform/sdk/talvaris_tool.h"

namespace talvaris::drawing_to_dxf {

class DrawingExecutor final : public ToolExecutor {
 public:
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;
};

// The output document of a trace; DrawingException for the trace's refusals.
kit::Future<kit::Json> traceDocument(kit::Json input, ToolRunContext context);

}  // namespace talvaris::drawing_to_dxf
