// Conversions between kit's RGBA images and QImage, for the Qt media adapters.
#pragma once

#include <QImage>

#include "kit/media/image_codec.h"

namespace kit::qt {

// Copies `image` into kit's straight-alpha RGBA rows.
media::Image toKitImage(const QImage& image);
// A QImage holding a copy of `image`; kit::ArgumentError when its pixel buffer does not match its size.
QImage toQImage(const media::Image& image);

}  // namespace kit::qt
