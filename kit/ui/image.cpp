// Images from bytes: header, size, fit and fallback.
#include "kit/ui/image.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/semantics.h"

namespace kit::ui {

// Turns encoded image bytes into a sized box that the host can draw into. ImageFromBytes::build
// looks up the codec, reads the header and hands the pixel size to ImageLeaf, or shows the
// fallback when no positive size comes back. ImageLeaf creates a RenderImageBytes and later passes
// changes to it through set(), which decides whether layout must run again. performLayout chooses
// the box size, and fittedRect then places the image inside that box for the chosen fit.
Rect fittedRect(BoxFit fit, Size image, Size box) {
  if (image.isEmpty() || box.isEmpty()) return Rect::fromOffsetSize({}, box);
  double sx = box.width / image.width, sy = box.height / image.height;
  double s = 1;
  switch (fit) {
    case BoxFit::fill:
      return Rect::fromOffsetSize({}, box);
    case BoxFit::contain:
      s = std::min(sx, sy);
      break;
    case BoxFit::cover:
      s = std::max(sx, sy);
      break;
    case BoxFit::fitWidth:
      s = sx;
      break;
    case BoxFit::fitHeight:
      s = sy;
      break;
    case BoxFit::none:
      s = 1;
      break;
    case BoxFit::scaleDown:
      // The 1.0 caps the scale: a 100x50 image in a 400x400 box has sx 4 and sy 8 but keeps its
      // own size.
      s = std::min({1.0, sx, sy});
      break;
  }
  Size drawn{image.width * s, image.height * s};
  return Rect::fromOffsetSize(Alignment::center().inscribe(box, drawn), drawn);
}

void RenderImageBytes::set(std::shared_ptr<const std::string> bytes, Size imageSize, BoxFit fit) {
  // Must be compared before imageSize_ is overwritten, or a new size would go unnoticed.
  bool relayout = imageSize != imageSize_;
  bytes_ = std::move(bytes);
  imageSize_ = imageSize;
  fit_ = fit;
  if (relayout) markNeedsLayout();
  // Needed even when the size is the same, since the host view spec also depends on the bytes and
  // the fit.
  markNeedsHostUpdate();
}

void RenderImageBytes::performLayout() {
  const BoxConstraints& c = constraints();
  if (imageSize_.isEmpty()) {
    setSize(c.smallest());
    return;
  }
  // The image's own size, scaled down (keeping its aspect) to fit the constraints.
  double s = 1;
  // The two limits combine through min: 400x200 under a maximum of 200x50 gives 0.5, then 0.25, so
  // the box is 100x50.
  if (imageSize_.width > c.maxWidth) s = std::min(s, c.maxWidth / imageSize_.width);
  if (imageSize_.height > c.maxHeight) s = std::min(s, c.maxHeight / imageSize_.height);
  setSize(c.constrain({imageSize_.width * s, imageSize_.height * s}));
}

namespace {

class ImageLeaf final : public LeafRenderWidget {
 public:
  ImageLeaf(std::shared_ptr<const std::string> bytes, Size size, BoxFit fit)
      : bytes(std::move(bytes)), size(size), fit(fit) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override {
    return std::make_unique<RenderImageBytes>(bytes, size, fit);
  }
  void updateRenderBox(BuildContext&, RenderBox& box) const override {
    static_cast<RenderImageBytes&>(box).set(bytes, size, fit);
  }
  const std::shared_ptr<const std::string> bytes;
  const Size size;
  const BoxFit fit;
};

}  // namespace

WidgetPtr ImageFromBytes::build(BuildContext& context) const {
  const auto* scope = context.dependOnInheritedWidgetOfExactType<ImageCodecScope>();
  std::optional<media::ImageInfo> info;
  // Null or empty bytes never reach the codec; they leave info empty, as a missing scope does.
  if (scope && scope->codec && bytes && !bytes->empty()) {
    try {
      info = scope->codec->readInfo(*bytes);
    } catch (const std::exception&) {
      info.reset();  // not an image the codec knows: the fallback shows
    }
  }
  WidgetPtr body;
  if (info && info->width > 0 && info->height > 0) {
    body = make<ImageLeaf>(bytes, Size{static_cast<double>(info->width), static_cast<double>(info->height)},
                           options.fit);
  } else {
    body = options.fallback ? options.fallback : make<Icon>("broken_image");
  }
  if (options.width || options.height) {
    // A side that was not given is passed as -1, so one option alone can fix just the width or the
    // height.
    body = make<SizedBox>(options.width.value_or(-1), options.height.value_or(-1), body);
  }
  return options.semanticLabel.empty()
             ? body
             : make<Semantics>(SemanticsProperties{.label = options.semanticLabel}, body);
}

}  // namespace kit::ui
