// kit's SVG renderer over QSvgRenderer.
//
//   kit::qt::QtSvgRenderer svg;
//   kit::media::Image icon = svg.render(svgText, 48, 0);   // 48 wide, height from the aspect ratio
#pragma once

#include "kit/media/svg_renderer.h"

namespace kit::qt {

class QtSvgRenderer final : public media::SvgRenderer {
 public:
  media::SvgSize intrinsicSize(const std::string& svg) override;
  media::Image render(const std::string& svg, int width, int height) override;
  media::Image renderWindow(const std::string& svg, int width, int height,
                            const media::SvgPlacement& page) override;
};

}  // namespace kit::qt
