// Rasters and trace inputs for the tests, the fuzz target and the benchmark, and the 2048 x 2048 drawing
// fixture: plates with round and square holes, lines of several widths and block lettering, black on white.
//
//   const std::string rgba = rasterOf(5, 5, [](int x, int y) { return x != 2 || y != 2; });
//   kit::Json input = traceInput(5, 5, rgba);   // unitless, threshold 128, tolerance 0
#pragma once

#include <functional>
#include <string>

#include "kit/json/json.h"

namespace talvaris::drawing_to_dxf::testing {

// RGBA bytes, opaque black where `ink` holds and white elsewhere.
std::string rasterOf(int width, int height, const std::function<bool(int x, int y)>& ink);

struct TraceOptions {
  int threshold = 128;
  double simplificationPx = 0;
  bool unitless = true;
  kit::Json calibration = nullptr;
};
// A trace input map over the raster (source: a PNG of the raster's size).
kit::Json traceInput(int width, int height, const std::string& rgba, const TraceOptions& options = {});

// An artifact descriptor {artifactId, safeFileName, mimeType, sha256, byteLength} that fits `bytes`.
kit::Json artifactJson(const std::string& id, const std::string& name, const std::string& mime,
                       const std::string& bytes);

inline constexpr int kFixtureSide = 2048;
// The fixture's RGBA bytes (the same on every call) and its ink pixel count.
const std::string& drawingFixtureRgba();
std::size_t drawingFixtureInkPixels();

}  // namespace talvaris::drawing_to_dxf::testing
