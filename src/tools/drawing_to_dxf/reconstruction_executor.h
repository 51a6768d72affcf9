// The reconstruct mode's requests and executors. drawingRequest makes the engine request envelope of one
// review edit; DrawingReconstructionExecutor sends every operation but "deliver" to the drawing engine
// (the run's "drawing_engine" service) and answers its validated document, and runs "deliver" through the
// server capability "drawing.reconstruct", whose files it hands back as Base64 (the main "drawing.dxf",
// the solid "sheet-metal-3d.dxf", and the four known further exports; anything else is ignored).
// DrawingProductExecutor dispatches on `mode`. failureMessageKey and executionMessageKey turn failures into
// keys of the reconstruction texts.
//
//   const kit::Json input = drawingRequest("solve", kit::Json::object({{"document", document}}));
#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/tools/drawing_to_dxf/drawing_executor.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_request_ids.h"

namespace talvaris::drawing_to_dxf {

inline constexpr const char* kDrawingToolKey = "drawing_to_dxf";
inline constexpr const char* kDrawingProductVersion = "2.7.2";
inline constexpr const char* kDrawingEngineKey = "drawing_engine";
inline constexpr const char* kReconstructCapability = "drawing.reconstruct";

// {mode "reconstruct", request {apiVersion 1, operation, payload, inputHash, requestId (a new UUID),
// documentId (the payload document's, else null), expectedRevision (its revision, else 0)}}. A payload
// `document` that is neither a map nor absent is a kit::ArgumentError.
kit::Json drawingRequest(std::string_view operation, const kit::Json& payload);

class DrawingReconstructionExecutor final : public ToolExecutor {
 public:
  // A deliver left unconfirmed (pending, timed out, unreachable) keeps its request id per document hash in
  // `requestIds`, so the retry of the same document resumes the first operation.
  explicit DrawingReconstructionExecutor(
      std::shared_ptr<ToolRequestIds> requestIds = std::make_shared<ToolRequestIds>())
      : requestIds_(std::move(requestIds)) {}
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;

 private:
  std::shared_ptr<ToolRequestIds> requestIds_;
};

// "reconstruct" to the reconstruction executor, anything else to the trace executor.
class DrawingProductExecutor final : public ToolExecutor {
 public:
  explicit DrawingProductExecutor(std::shared_ptr<DrawingReconstructionExecutor> reconstruction =
                                      std::make_shared<DrawingReconstructionExecutor>())
      : reconstruction_(std::move(reconstruction)) {}
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;

 private:
  std::shared_ptr<DrawingReconstructionExecutor> reconstruction_;
  DrawingExecutor trace_;
};

// The drawing engine's direct calls (the 3D preview solve) end after this long.
inline constexpr std::chrono::seconds kDrawingEngineCallLimit{45};

// The text key of one failure code of a ToolExecutionFailure; none when it has no key of its own.
std::optional<std::string> executionMessageKey(std::string_view code);
// The text key of any failure the review catches: a DrawingException's key mapped, the first issue of a
// ToolExecutionFailure that executionMessageKey maps, else `fallback`.
std::string failureMessageKey(std::exception_ptr error, std::string_view fallback = "serviceError");

}  // namespace talvaris::drawing_to_dxf
