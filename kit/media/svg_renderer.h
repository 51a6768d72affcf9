// kit::media::SvgRenderer: draws SVG documents into images. Bound in kit/qt over QSvgRenderer.
//
//   kit::media::Image icon = svg.render(svgText, 48, 48);
//   kit::media::Image part = svg.renderWindow(svgText, 600, 440, {-900, -600, 4800, 3520});
#pragma once

#include <string>

#include "kit/media/image_codec.h"

namespace kit::media {

struct SvgSize {
  double width = 0;
  double height = 0;
};

// Where the whole document lands, in the pixels of an image: its top-left corner and its size.
struct SvgPlacement {
  double x = 0;
  double y = 0;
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
  // A `width` x `height` window of the document drawn at `page` (which may reach far past the window, as a
  // zoomed-in view does), transparent where the document does not reach; only the window is drawn.
  // kit::FormatError for invalid SVG, kit::ArgumentError for window sides over 16384 pixels or a page that
  // is empty or not finite.
  virtual Image renderWindow(const std::string& svg, int width, int height, const SvgPlacement& page) = 0;
};

}  // namespace kit::media
