// PNG encoding into memory over libdeflate.
//
//   std::string png = encodePng(image, {.fast = true});
#pragma once

#include <string>

#include "kit/media/image_codec.h"

namespace kit::media {

// `image` as PNG, every row behind the "Sub" filter: RGBA at a middle deflate level, or with `options.fast`
// the fastest level and an opaque image without its alpha channel (for images sent on at once).
// kit::ArgumentError for an empty or inconsistent image.
std::string encodePng(const Image& image, const EncodeOptions& options);

}  // namespace kit::media
