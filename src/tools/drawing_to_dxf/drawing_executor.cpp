// The trace executor and its output document.
#include "src/tools/drawing_to_dxf/drawing_executor.h"

#include <chrono>
#include <set>

#include "src/tools/drawing_to_dxf/contour_tracer.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/dxf_writer.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

// Throws ToolExecutionCancelled once the token is set; a context without a token never stops here.
// traceDocument calls it after the trace and after the DXF text is written, because nothing past
// the trace yields.
void stopWhenCancelled(const ToolRunContext& context) {
  if (context.cancellation && context.cancellation->isCancelled()) throw ToolExecutionCancelled();
}

// Both parameters are taken by value: they live in the coroutine's frame, so execute may return
// its future while the trace is still suspended, whatever becomes of the references it was given.
kit::Future<Json> executeMapped(Json input, ToolRunContext context) {
  // Only these keys may leave as failure codes; a DrawingException with another key is rethrown
  // unchanged.
  static const std::set<std::string> known = {"complexity",   "geometry",   "empty",
                                              "invalidInput", "resolution", "calibration"};
  try {
    // The await has to stay inside the try: a failure of the trace surfaces here, and returning
    // the inner future unawaited would carry it past the catch.
    co_return co_await traceDocument(std::move(input), std::move(context));
  } catch (const DrawingException& failure) {
    if (!known.contains(failure.key())) throw;
    throw ToolExecutionFailure({{failure.key(), std::nullopt}});
  }
}

}  // namespace

kit::Future<Json> traceDocument(Json input, ToolRunContext context) {
  const auto started = std::chrono::steady_clock::now();
  const DrawingInput parsed = DrawingInput::parse(input);
  std::vector<Contour> contours = co_await traceContours(parsed, context);
  stopWhenCancelled(context);
  std::size_t vertices = 0;
  for (Contour& contour : contours) {
    // Both new values are computed from the old point before it is assigned. Flipping y mirrors
    // the contour, so an outer contour with positive signedArea in the raster has a negative one
    // from here on. With height 40 and scale 0.5, (10, 4) becomes (5, 18).
    for (DrawingPoint& p : contour) p = {p.x * parsed.scale, (parsed.height - p.y) * parsed.scale};
    vertices += contour.size();
  }
  std::string dxf = writeDxf(contours, !parsed.unitless);
  stopWhenCancelled(context);

  kit::JsonArrayBuilder geometry;
  geometry.reserve(contours.size());
  for (const Contour& contour : contours) {
    kit::JsonArrayBuilder points;
    points.reserve(contour.size());
    for (const DrawingPoint& p : contour) points.push(p.toJson());
    geometry.push(Json::object({{"points", std::move(points).build()}, {"closed", true}}));
  }
  // Taken after the scaling, so the bounds are in output units like the points.
  const GeometryBounds bounds = geometryBounds(contours);
  // Read before the text is moved into the document below.
  const std::size_t dxfBytes = dxf.size();
  const auto duration =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
          .count();
  // The source, the calibration and the raster are handed back as they came in; the warnings are
  // the same for every run.
  co_return Json::object(
      {{"geometry", std::move(geometry).build()},
       {"bounds",
        Json::object(
            {{"minX", bounds.minX}, {"minY", bounds.minY}, {"maxX", bounds.maxX}, {"maxY", bounds.maxY}})},
       {"units", parsed.unitless ? "unitless" : "mm"},
       {"calibration", parsed.calibration},
       {"source", parsed.source},
       {"rasterWidth", parsed.width},
       {"rasterHeight", parsed.height},
       {"scale", parsed.scale},
       {"parameters", Json::object({{"threshold", parsed.threshold},
                                    {"simplificationPx", parsed.simplificationPx},
                                    {"algorithm", kTraceAlgorithm}})},
       {"missingInformation",
        Json::array({Json::object({{"code", "real_world_scale"},
                                   {"requiredFor", "millimeter_export"},
                                   {"status", parsed.unitless ? "explicit_unitless" : "resolved"},
                                   {"source", parsed.unitless ? "user_choice" : "user_calibration"}})})},
       {"warnings", Json::array({"rasterized", "stroke_outlines", "perspective_uncorrected"})},
       {"metrics", Json::object({{"durationMs", static_cast<std::int64_t>(duration)},
                                 {"dxfBytes", static_cast<std::int64_t>(dxfBytes)},
                                 {"contours", static_cast<std::int64_t>(contours.size())},
                                 {"vertices", static_cast<std::int64_t>(vertices)}})},
       {"dxfText", std::move(dxf)},
       {"raster", input["raster"]}});
}

kit::Future<Json> DrawingExecutor::execute(const Json& input, const ToolRunContext& context) {
  return executeMapped(input, context);
}

}  // namespace talvaris::drawing_to_dxf
