// JPEG decoding with libjpeg-turbo straight to a set size: the decoder scales in the DCT domain to the
// smallest of its M/8 sizes that covers the target, and the rest is area-averaged while the rows arrive, so
// a large photo is never held at full size.
//
//   std::optional<Image> stored = decodeJpeg(bytes, 2048, 1365);  // stored orientation
#pragma once

#include <optional>
#include <string>

#include "kit/media/image_codec.h"

namespace kit::media {

// `bytes` (baseline or progressive JPEG) decoded to exactly `width` x `height` in its stored orientation,
// opaque. No value for a colour space it does not turn into RGB (CMYK, YCCK); kit::FormatError for data it
// cannot decode, kit::ArgumentError for a side below 1.
std::optional<Image> decodeJpeg(const std::string& bytes, int width, int height);

}  // namespace kit::media
