// Images from bytes: the header is read through the ImageCodec port (given by an ImageCodecScope), the box
// is sized from it, and bytes that do not decode show a fallback. The host draws the pixels into the box.
//
//   make<ImageCodecScope>(&codec, app)                      // once, near the root
//   make<ImageFromBytes>(logoBytes, ImageOptions{.height = 48, .fit = BoxFit::contain})
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/media/image_codec.h"
#include "kit/ui/inherited_widget.h"
#include "kit/ui/render_box.h"
#include "kit/ui/render_widget.h"

namespace kit::ui {

enum class BoxFit { contain, cover, fill, fitWidth, fitHeight, none, scaleDown };

// Where an image of `image` size is drawn inside a box of `box` size (centred), for `fit`.
Rect fittedRect(BoxFit fit, Size image, Size box);

class ImageCodecScope final : public InheritedWidget {
 public:
  ImageCodecScope(media::ImageCodec* codec, WidgetPtr child)
      : InheritedWidget(std::move(child)), codec(codec) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const ImageCodecScope&>(old).codec != codec;
  }
  media::ImageCodec* const codec;
};

struct ImageOptions {
  std::optional<double> width{};
  std::optional<double> height{};
  BoxFit fit = BoxFit::contain;
  WidgetPtr fallback{};  // default: a "broken_image" icon
  std::string semanticLabel{};
};

class ImageFromBytes final : public StatelessWidget {
 public:
  ImageFromBytes(std::shared_ptr<const std::string> bytes, ImageOptions options = {})
      : bytes(std::move(bytes)), options(std::move(options)) {}
  WidgetPtr build(BuildContext& context) const override;
  const std::shared_ptr<const std::string> bytes;
  const ImageOptions options;
};

// The leaf box the host draws the decoded pixels into.
class RenderImageBytes final : public RenderBox {
 public:
  RenderImageBytes(std::shared_ptr<const std::string> bytes, Size imageSize, BoxFit fit)
      : bytes_(std::move(bytes)), imageSize_(imageSize), fit_(fit) {}
  const std::string& bytes() const { return *bytes_; }
  Size imageSize() const { return imageSize_; }
  BoxFit fit() const { return fit_; }
  Rect imageRect() const { return fittedRect(fit_, imageSize_, size()); }
  void set(std::shared_ptr<const std::string> bytes, Size imageSize, BoxFit fit);
  HostViewSpec hostViewSpec() const override { return ImageHostView{*bytes_, imageRect()}; }
  bool hitTestSelf(Offset) const override { return true; }
  double maxIntrinsicWidth(double) const override { return imageSize_.width; }
  double minIntrinsicWidth(double) const override { return 0; }
  double maxIntrinsicHeight(double) const override { return imageSize_.height; }
  double minIntrinsicHeight(double) const override { return 0; }

 protected:
  void performLayout() override;

 private:
  std::shared_ptr<const std::string> bytes_;
  Size imageSize_;
  BoxFit fit_;
};

}  // namespace kit::ui
