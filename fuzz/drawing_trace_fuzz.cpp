// The tracer and the DXF writer over small rasters: the first bytes give the size, the threshold and the
// tolerance, the rest the pixels' grey levels. Only the trace's own keys escape; at tolerance 0 the signed
// areas of the contours sum to the ink pixel count, and every traced result writes a DXF with one polyline
// per contour.
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/async/manual_event_loop.h"
#include "src/tools/drawing_to_dxf/contour_tracer.h"
#include "src/tools/drawing_to_dxf/dxf_writer.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talvaris::drawing_to_dxf;
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  const int width = 1 + talvaris::fuzz::takeByte(text) % 24;
  const int height = 1 + talvaris::fuzz::takeByte(text) % 24;
  const int threshold = talvaris::fuzz::takeByte(text);
  const double tolerance = (talvaris::fuzz::takeByte(text) % 31) / 10.0;
  std::string rgba(static_cast<std::size_t>(width) * height * 4, '\xFF');
  for (std::size_t p = 0; p < static_cast<std::size_t>(width) * height && p < text.size(); ++p) {
    rgba[p * 4] = rgba[p * 4 + 1] = rgba[p * 4 + 2] = text[p];
  }
  const DrawingInput input = DrawingInput::parse(testing::traceInput(
      width, height, rgba, testing::TraceOptions{.threshold = threshold, .simplificationPx = tolerance}));
  std::size_t ink = 0;
  for (std::size_t p = 0; p < static_cast<std::size_t>(width) * height; ++p) ink += input.isInk(p) ? 1 : 0;
  kit::ManualEventLoop loop;
  auto traced = traceContours(input, {});
  loop.runUntilIdle();
  require(traced.isReady(), "the trace ends on an idle loop");
  std::vector<Contour> contours;
  try {
    contours = traced.value();
  } catch (const DrawingException& failure) {
    require(failure.key() == "empty" && ink == 0, "a small raster fails only when it has no ink");
    return 0;
  }
  double area = 0;
  for (const Contour& contour : contours) {
    require(contour.size() >= 3 && signedArea(contour) != 0, "every contour is a polygon");
    area += signedArea(contour);
  }
  if (tolerance == 0) require(area == static_cast<double>(ink), "the contours' areas sum to the ink");
  const std::string dxf = writeDxf(contours, true);
  std::size_t polylines = 0;
  for (std::size_t at = dxf.find("\nLWPOLYLINE\n"); at != std::string::npos;
       at = dxf.find("\nLWPOLYLINE\n", at + 1)) {
    ++polylines;
  }
  require(polylines == contours.size(), "one polyline per contour");
  return 0;
}
