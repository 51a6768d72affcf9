// The print preview: the SVG drawn by the platform's renderer into a frame 440 high, zoomed by buttons
// (1 to 12, about the frame's centre) and panned by dragging only while zoomed in.
//
//   make<DxfPreviewCanvas>(previewSvgBase64, "en")
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/paint/affine.h"
#include "kit/ui/widget.h"

namespace talvaris::dxf_to_document {

inline constexpr double kPreviewHeight = 440;
inline constexpr double kPreviewMaxScale = 12;

// The view after zooming `view` by `factor` in a frame `width` wide: scale s1 = factor × s0 within 1..12,
// re-centred about the frame's centre; exactly the identity when s1 is 1.
kit::ui::Affine zoomPreview(const kit::ui::Affine& view, double factor, double width);
// The view moved by (dx, dy) when it is zoomed in; unchanged at scale 1.
kit::ui::Affine panPreview(const kit::ui::Affine& view, double dx, double dy);

std::shared_ptr<const kit::ui::Widget> makeDxfPreviewCanvas(std::optional<std::string> previewSvgBase64,
                                                            std::string locale);

}  // namespace talvaris::dxf_to_document
