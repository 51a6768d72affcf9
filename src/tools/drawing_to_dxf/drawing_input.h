// The trace mode's input ("drawing_to_dxf.input" version 2): an RGBA raster of at most 2048 x 2048 with the
// ink threshold and the simplification tolerance, the source description and a two-point calibration (or
// an explicit unitless export). DrawingInput::parse checks the map in a fixed order and fails with one
// DrawingException whose key is "invalidInput", "resolution" or "calibration".
//
//   const DrawingInput input = DrawingInput::parse(map);
//   input.isInk(y * input.width + x);   // luminance on white below the threshold
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "kit/json/json.h"

namespace talvaris::drawing_to_dxf {

inline constexpr int kMaxRasterSide = 2048;
inline constexpr std::size_t kMaxRgbaBase64 = 33554432;

// A point of the tracer (raster pixels, y down) or of the output (output units, y up).
struct DrawingPoint {
  double x = 0;
  double y = 0;
  kit::Json toJson() const { return kit::Json::array({x, y}); }
  friend bool operator==(const DrawingPoint&, const DrawingPoint&) = default;
};

// The drawing tool's failure: one key of its message table.
class DrawingException : public std::runtime_error {
 public:
  explicit DrawingException(std::string key) : std::runtime_error(key), key_(std::move(key)) {}
  const std::string& key() const { return key_; }

 private:
  std::string key_;
};

// (0.2126 R + 0.7152 G + 0.0722 B) a + (1 - a) 255 with a = A / 255: a transparent pixel reads as white.
inline double drawingLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const double alpha = a / 255.0;
  return (0.2126 * r + 0.7152 * g + 0.0722 * b) * alpha + (1 - alpha) * 255;
}

struct DrawingInput {
  int width = 0;
  int height = 0;
  std::shared_ptr<const std::string> rgba;  // 4 x width x height bytes, row by row from the top left
  int threshold = 0;
  double simplificationPx = 0;
  double scale = 1;  // output units per pixel: mm when calibrated, 1 when unitless
  bool unitless = false;
  kit::Json calibration;  // null when unitless
  kit::Json source;

  static DrawingInput parse(const kit::Json& input);

  // Whether the pixel (its index y * width + x) is ink.
  bool isInk(std::size_t pixel) const;
  // Ink on more than 60 % of the sampled pixels and more than 85 % of each border's samples.
  bool backgroundFrameSuspected() const;
};

}  // namespace talvaris::drawing_to_dxf
