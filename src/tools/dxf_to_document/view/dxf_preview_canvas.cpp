// The preview canvas: zoom, pan and the rendered SVG.
#include "src/tools/dxf_to_document/view/dxf_preview_canvas.h"

#include <algorithm>
#include <cmath>

#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/media/svg_renderer.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/consumer.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/rgba_image.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"
#include "kit/ui/wrap.h"
#include "src/core/svg_renderer_provider.h"
#include "src/tools/dxf_to_document/dxf_text.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::dxf_to_document {

namespace {

using namespace screen_names;

// Shows a base64 SVG page in a frame of fixed height, zoomed by buttons and panned by dragging.
// build lays out the buttons and hands the layout width to frame, which asks pixels for the
// unzoomed picture and, when zoomed and not dragging, zoomedPixels for a sharp redraw. They share
// one transform, view_, whose next value zoomPreview and panPreview compute and setState stores.
// Both pictures are cached in the state, and a new preview drops them. pixels has to run before
// zoomedPixels because it sets page_, the placement the zoom starts from.
double scaleOf(const kit::ui::Affine& view) {
  // The longer of the two transformed axes; the offset plays no part. A view {2, 0, 0, 2, -300,
  // -220} gives 2.
  return std::max(std::hypot(view.a, view.b), std::hypot(view.c, view.d));
}

class PreviewCanvas final : public kit::ui::ConsumerStatefulWidget {
 public:
  PreviewCanvas(std::optional<std::string> preview, std::string locale)
      : preview(std::move(preview)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  // Base64 text of the SVG. Without it the frame shows a text and the zoom buttons are left out.
  const std::optional<std::string> preview;
  const std::string locale;
};

// `image` over white in a `width` x `height` frame, its top-left corner at (left, top).
std::shared_ptr<const std::string> onWhite(const kit::media::Image& image, int width, int height, int left,
                                           int top) {
  // Filled with 0xFF, so pixels outside the image stay white. The loops write colour bytes only,
  // which keeps alpha at 255 over the whole frame.
  std::string rgba(static_cast<std::size_t>(width) * height * 4, static_cast<char>(0xFF));
  // Visits only rows that lie in both image and frame: with top = -10 it starts at image row 10.
  // The column loop does the same, so an image larger than the frame is cut instead of written out
  // of range.
  for (int y = std::max(0, -top); y < image.height && y + top < height; ++y) {
    for (int x = std::max(0, -left); x < image.width && x + left < width; ++x) {
      const std::size_t from = (static_cast<std::size_t>(y) * image.width + x) * 4;
      // left may be negative here. The loop bounds keep x + left at 0 or more, so the unsigned sum
      // still lands on the right column.
      const std::size_t to = (static_cast<std::size_t>(y + top) * width + x + left) * 4;
      const unsigned alpha = image.rgba[from + 3];
      // Blends straight alpha over white: a channel of 0 at alpha 128 becomes 255 × 127 / 255 =
      // 127, and alpha 0 leaves 255.
      for (int c = 0; c < 3; ++c)
        rgba[to + c] = static_cast<char>((image.rgba[from + c] * alpha + 255 * (255 - alpha)) / 255);
    }
  }
  return std::make_shared<const std::string>(std::move(rgba));
}

class PreviewCanvasState final : public kit::ui::ConsumerState<PreviewCanvas> {
 public:
  // A change of locale alone keeps the zoom and the caches. A changed preview must drop rendered_,
  // because pixels compares only the width and would otherwise return the old page.
  void didUpdateWidget(const PreviewCanvas& old) override {
    if (old.preview != widget().preview) {
      view_ = kit::ui::Affine::identity();
      rendered_.reset();
      sharp_.reset();
    }
  }
  WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  std::string t(std::string_view key) const { return dxfText(key, widget().locale); }
  std::shared_ptr<kit::media::SvgRenderer> renderer();
  // The SVG as pixels of `width` × 440, drawn once per preview and width; none when it cannot be drawn.
  std::shared_ptr<const std::string> pixels(int width);
  // The frame's pixels at the current zoom, the page drawn again at that scale (scaling the pixels of
  // `pixels` would blur lines and text); none at scale 1 or when it cannot be drawn.
  std::shared_ptr<const std::string> zoomedPixels(int width);
  WidgetPtr frame(double width);

  kit::ui::Affine view_ = kit::ui::Affine::identity();
  // Width of the last layout. The zoom buttons are built outside the LayoutBuilder and take the
  // frame's centre from here.
  double width_ = 0;
  std::shared_ptr<const std::string> rendered_;
  int renderedWidth_ = 0;
  kit::media::SvgPlacement page_;  // where `rendered_` holds the page
  std::shared_ptr<const std::string> sharp_;
  // The view and width that sharp_ was drawn for; both must match before it is reused.
  kit::ui::Affine sharpView_ = kit::ui::Affine::identity();
  int sharpWidth_ = 0;
  bool panning_ = false;  // while dragging, the scaled pixels follow; the page is drawn again at the end
};

std::unique_ptr<kit::ui::StateBase> PreviewCanvas::createState() const {
  return std::make_unique<PreviewCanvasState>();
}

// A provider in a state that cannot be read counts as no renderer, so the canvas falls back to
// text instead of failing the build.
std::shared_ptr<kit::media::SvgRenderer> PreviewCanvasState::renderer() {
  try {
    return ref().read(appSvgRendererProvider);
  } catch (const kit::StateError&) {
    return nullptr;
  }
}

std::shared_ptr<const std::string> PreviewCanvasState::pixels(int width) {
  if (rendered_ && renderedWidth_ == width) return rendered_;
  rendered_.reset();
  // The sharp picture was placed from page_, which is about to change, so it goes together with
  // rendered_.
  sharp_.reset();
  renderedWidth_ = width;
  const std::shared_ptr<kit::media::SvgRenderer> svgRenderer = renderer();
  if (!svgRenderer || !widget().preview || width <= 0) return nullptr;
  try {
    // The page in its own proportions, as large as the frame holds, centred on white.
    const std::string svg = kit::base64Decode(*widget().preview);
    // Rendered at the full frame width with height 0; the height that comes back tells the page's
    // proportions.
    const kit::media::Image probe = svgRenderer->render(svg, width, 0);
    const int frameHeight = static_cast<int>(kPreviewHeight);
    int w = width, h = probe.height;
    // A page too tall for the frame is narrowed instead: 600 wide with a probe 880 high gives w =
    // 600 × 440 / 880 = 300 and h = 440. The max keeps a very tall page at least one pixel wide.
    if (h > frameHeight) {
      w = std::max(1, static_cast<int>(static_cast<double>(width) * frameHeight / h));
      h = frameHeight;
    }
    const kit::media::Image page =
        (w == probe.width && h == probe.height) ? probe : svgRenderer->render(svg, w, h);
    // For that 300 × 440 page in a 600 wide frame, left is 150 and top is 0.
    const int left = (width - page.width) / 2, top = (frameHeight - page.height) / 2;
    page_ = {.x = static_cast<double>(left),
             .y = static_cast<double>(top),
             .width = static_cast<double>(page.width),
             .height = static_cast<double>(page.height)};
    rendered_ = onWhite(page, width, frameHeight, left, top);
  } catch (const std::exception&) {
    // A failure while decoding or rendering leaves no pixels, and frame then shows a text. Nothing
    // is cached, so the next build tries again.
    rendered_.reset();
  }
  return rendered_;
}

std::shared_ptr<const std::string> PreviewCanvasState::zoomedPixels(int width) {
  // A present rendered_ also means that page_ is set and the preview has a value, which the code
  // below dereferences.
  if (scaleOf(view_) <= 1 || !rendered_) return nullptr;
  if (sharp_ && sharpWidth_ == width && sharpView_ == view_) return sharp_;
  sharp_.reset();
  const std::shared_ptr<kit::media::SvgRenderer> svgRenderer = renderer();
  if (!svgRenderer) return nullptr;
  try {
    // Moves the page's unzoomed corner through the view: at scale 2 with e = -300, a corner at x =
    // 150 lands at 2 × 150 - 300 = 0, and a width of 300 becomes 600. Using only a and d for the
    // size holds because zoomPreview builds views without rotation or skew.
    const kit::ui::Offset corner = view_.apply(kit::ui::Offset{page_.x, page_.y});
    const kit::media::SvgPlacement page{
        .x = corner.dx, .y = corner.dy, .width = view_.a * page_.width, .height = view_.d * page_.height};
    const int frameHeight = static_cast<int>(kPreviewHeight);
    sharp_ =
        onWhite(svgRenderer->renderWindow(kit::base64Decode(*widget().preview), width, frameHeight, page),
                width, frameHeight, 0, 0);
    sharpView_ = view_;
    sharpWidth_ = width;
  } catch (const std::exception&) {
    sharp_.reset();
  }
  return sharp_;
}

WidgetPtr PreviewCanvasState::frame(double width) {
  width_ = width;
  WidgetPtr content;
  if (!widget().preview) {
    content = make<kit::ui::Center>(make<kit::ui::Text>(t("preview")));
  } else if (std::shared_ptr<const std::string> rgba = pixels(static_cast<int>(width))) {
    kit::ui::GestureDetector::Callbacks pan;
    if (scaleOf(view_) > 1) {
      // Set without setState, so a press that does not move causes no rebuild by itself.
      pan.onPanStart = [this](const kit::ui::DragStartDetails&) { panning_ = true; };
      pan.onPanUpdate = [this](const kit::ui::DragUpdateDetails& d) {
        setState([this, d] {
          panning_ = true;
          view_ = panPreview(view_, d.delta.dx, d.delta.dy);
        });
      };
      // The rebuild from this setState is the one in which zoomedPixels draws the page at its
      // final position.
      pan.onPanEnd = [this](const kit::ui::DragEndDetails&) { setState([this] { panning_ = false; }); };
    }
    const int w = static_cast<int>(width), h = static_cast<int>(kPreviewHeight);
    // Each drag step changes view_ and would miss the sharp cache, costing a full render per step.
    std::shared_ptr<const std::string> zoomed = panning_ ? nullptr : zoomedPixels(w);
    // The sharp picture already contains zoom and offset and is shown as it is. The fallback
    // applies view_ to the unzoomed pixels, which covers scale 1, dragging and a failed redraw.
    WidgetPtr image = zoomed ? WidgetPtr(make<kit::ui::RgbaImage>(std::move(zoomed), w, h))
                             : make<kit::ui::Transform>(view_, make<kit::ui::RgbaImage>(rgba, w, h));
    content = make<kit::ui::GestureDetector>(std::move(pan), std::move(image));
  } else {
    content = make<kit::ui::Center>(make<kit::ui::Text>(t("previewTitle")));
  }
  // The clip is needed because a transformed picture is larger than the frame and would paint over
  // its surroundings.
  return keyed<kit::ui::Container>(
      Key("dxf-preview-frame"),
      kit::ui::ContainerOptions{
          .decoration =
              kit::ui::BoxDecoration{.color = kit::ui::Color{0xFFFFFFFF},
                                     .border = kit::ui::BorderSide{.color = kit::ui::Color{0x42000000}}},
          .height = kPreviewHeight},
      make<kit::ui::ClipRect>(std::move(content)));
}

WidgetPtr PreviewCanvasState::build(kit::ui::BuildContext&) {
  WidgetList column;
  if (widget().preview) {
    // Presses of zoom-in from 1 give 2, 4, 8, 12; zoom-out from 12 gives 6, 3, 1.5, 1, because
    // zoomPreview clamps the result.
    const auto zoom = [this](double factor) {
      setState([this, factor] { view_ = zoomPreview(view_, factor, width_); });
    };
    column.push_back(make<kit::ui::Wrap>(
        WidgetList{
            keyed<material::IconButton>(Key("dxf-zoom-out"), "remove",
                                        material::IconButtonOptions{.onPressed = [zoom] { zoom(0.5); },
                                                                    .tooltip = t("zoomOut"),
                                                                    .semanticsIdentifier = "dxf-zoom-out"}),
            keyed<material::IconButton>(Key("dxf-zoom-in"), "add",
                                        material::IconButtonOptions{.onPressed = [zoom] { zoom(2); },
                                                                    .tooltip = t("zoomIn"),
                                                                    .semanticsIdentifier = "dxf-zoom-in"}),
            keyed<material::OutlinedButton>(
                Key("dxf-zoom-reset"), t("zoomReset"),
                material::ButtonOptions{
                    .onPressed = [this] { setState([this] { view_ = kit::ui::Affine::identity(); }); },
                    .icon = make<kit::ui::Icon>("fit_screen", kit::ui::IconOptions{.size = 18}),
                    .semanticsIdentifier = "dxf-zoom-reset"})},
        kit::ui::WrapOptions{.spacing = 8,
                             .alignment = kit::ui::WrapAlignment::center,
                             .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
  }
  // The width is known only during layout, so the frame is built in this callback and not directly
  // in build.
  column.push_back(make<kit::ui::LayoutBuilder>(
      [this](kit::ui::BuildContext&, const kit::ui::BoxConstraints& c) -> WidgetPtr {
        return frame(c.maxWidth);
      }));
  return make<kit::ui::Column>(
      std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch});
}

}  // namespace

kit::ui::Affine zoomPreview(const kit::ui::Affine& view, double factor, double width) {
  const double s0 = scaleOf(view);
  const double s1 = std::clamp(factor * s0, 1.0, kPreviewMaxScale);
  // The exact comparison works because clamp returns its bound 1.0 itself. Returning the identity
  // also discards any pan left from the zoomed state.
  if (s1 == 1) return kit::ui::Affine::identity();
  const double ratio = s1 / s0;
  const double cx = width / 2;
  const double cy = kPreviewHeight / 2;
  // Scaling the distance between offset and centre by the ratio keeps the centre point in place.
  // From the identity in a 600 wide frame, factor 2 gives e = 300 + 2 × (0 - 300) = -300 and f =
  // 220 + 2 × (0 - 220) = -220.
  return kit::ui::Affine{s1, 0, 0, s1, cx + ratio * (view.e - cx), cy + ratio * (view.f - cy)};
}

kit::ui::Affine panPreview(const kit::ui::Affine& view, double dx, double dy) {
  if (scaleOf(view) <= 1) return view;
  kit::ui::Affine moved = view;
  // The offset is in frame pixels and applies after the scale, so a drag of 10 moves the picture
  // by 10 at every zoom.
  moved.e += dx;
  moved.f += dy;
  return moved;
}

std::shared_ptr<const kit::ui::Widget> makeDxfPreviewCanvas(std::optional<std::string> previewSvgBase64,
                                                            std::string locale) {
  return make<PreviewCanvas>(std::move(previewSvgBase64), std::move(locale));
}

}  // namespace talvaris::dxf_to_document
