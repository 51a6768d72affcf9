// The EXIF orientation of a JPEG and turning an image the way it says, so that it shows as taken.
//
//   const int orientation = jpegOrientation(bytes);   // 1..8, 1 without a tag
//   Image shown = orientedImage(std::move(stored), orientation);
#pragma once

#include <string>

#include "kit/media/image_codec.h"

namespace kit::media {

// The orientation tag (1..8) of the first EXIF segment before the JPEG's scan; 1 when there is none or it
// cannot be read. Never throws.
int jpegOrientation(const std::string& bytes);

// True when `orientation` shows the image with its sides swapped (5 to 8).
bool orientationSwapsSides(int orientation);

// `image` as `orientation` shows it (2 mirrored, 3 turned half, 4 flipped, 5 transposed, 6 turned a quarter
// clockwise, 7 transversed, 8 turned a quarter anticlockwise); other values leave it as it is.
Image orientedImage(Image image, int orientation);

}  // namespace kit::media
