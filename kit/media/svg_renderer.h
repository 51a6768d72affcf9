// kit::media::SvgRenderer: draws SVG documents into images. Bound in kit/qt over QSvgRenderer.
//
//   kit::media::Image icon = svg.render(svgText, 48, 48);
#pragma once

#include <string>

#include "kit/media/image_codec.h"

namespace kit::media {

struct SvgSize {
  double width = 0;
  double height = 0;
};

class SvgRenderer {
 public:
  virtual ~SvgRenderer() = default;

  // The document's own size (width/height, else the view box); kit::FormatError when it is no valid SVG.
  virtual SvgSize intrinsicSize(const std::string& svg) = 0;
  // The document scaled to `width` x `height` pixels on a transparent background. A zero side follows from
  // the other and the document's aspect ratio; both zero: the intrinsic size. kit::FormatError for invalid
  // SVG, kit::ArgumentError for sizes over 16384 pixels a side.
  virtual Image render(const std::string& svg, int width = 0, int height = 0) = 0;
};

}  // namespace kit::media
