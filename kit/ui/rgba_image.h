// RgbaImage: raw pixels (4 x width x height bytes of 8-bit RGBA, row by row from the top left) drawn into
// the box with `fit` (fill: stretched to the box exactly). The pixels are wrapped once per buffer into an
// uncompressed bitmap that the host draws like any image; another buffer (another object) is wrapped anew,
// the same one is not. Fewer bytes than the size needs show nothing.
//
//   make<RgbaImage>(pixels, 2048, 2048)
#pragma once

#include <memory>
#include <string>

#include "kit/ui/image.h"
#include "kit/ui/state.h"

namespace kit::ui {

class RgbaImage final : public StatefulWidget {
 public:
  RgbaImage(std::shared_ptr<const std::string> rgba, int width, int height, BoxFit fit = BoxFit::fill)
      : rgba(std::move(rgba)), width(width), height(height), fit(fit) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::shared_ptr<const std::string> rgba;
  const int width;
  const int height;
  const BoxFit fit;
};

// The pixels as a 32-bit top-down BMP with an alpha channel (BITMAPV4HEADER, bit fields); empty when the
// bytes are fewer than 4 x width x height or a side is not positive.
std::string bitmapOfRgba(const std::string& rgba, int width, int height);

}  // namespace kit::ui
