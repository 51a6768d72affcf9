// PNG decoding with libpng straight to a set size: rows are decoded one at a time and area-averaged into the
// result as they come, so an 8000 x 8000 PNG read at 2048 wide never holds its full-size pixels (an
// interlaced PNG, whose rows come in seven passes, is read whole first).
//
//   Image image = decodePng(bytes, 2048, 2048);
#pragma once

#include <string>

#include "kit/media/image_codec.h"

namespace kit::media {

// `bytes` decoded to exactly `width` x `height`, RGBA (palette, grey, 16-bit and transparency expanded).
// kit::FormatError for data it cannot decode, kit::ArgumentError for a side below 1.
Image decodePng(const std::string& bytes, int width, int height);

}  // namespace kit::media
