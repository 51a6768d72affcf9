// Raw RGBA pixels as an image box.
#include "kit/ui/rgba_image.h"

#include <cstdint>
#include <cstring>

#include "kit/ui/basic_layout.h"
#include "kit/ui/render_widget.h"

namespace kit::ui {

namespace {

// Wraps raw RGBA pixels in an in-memory BMP file, so that they can be shown by the box for encoded
// images. The state builds the bitmap at the start and again when the pixels or dimensions change,
// and passes it by shared pointer to the leaf widget and its box. An empty bitmap stands for
// unusable input, for which the state builds an empty SizedBox.
void putLittle(std::string& out, std::size_t at, std::uint32_t value, int bytes) {
  // Shifting gives the same bytes on any host: 122 in four bytes becomes 7A 00 00 00.
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

class RgbaLeaf final : public LeafRenderWidget {
 public:
  RgbaLeaf(std::shared_ptr<const std::string> bitmap, Size size, BoxFit fit)
      : bitmap(std::move(bitmap)), size(size), fit(fit) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override {
    return std::make_unique<RenderImageBytes>(bitmap, size, fit);
  }
  void updateRenderBox(BuildContext&, RenderBox& box) const override {
    static_cast<RenderImageBytes&>(box).set(bitmap, size, fit);
  }
  const std::shared_ptr<const std::string> bitmap;
  const Size size;
  const BoxFit fit;
};

class RgbaImageState final : public State<RgbaImage> {
 protected:
  void initState() override { wrap(); }
  void didUpdateWidget(const RgbaImage& old) override {
    // A new fit needs no new bitmap, as build hands it to the leaf each time.
    if (old.rgba != widget().rgba || old.width != widget().width || old.height != widget().height) wrap();
  }
  WidgetPtr build(BuildContext&) override {
    if (!bitmap_) return make<SizedBox>(-1, -1);
    return make<RgbaLeaf>(bitmap_,
                          Size{static_cast<double>(widget().width), static_cast<double>(widget().height)},
                          widget().fit);
  }

 private:
  void wrap() {
    // Dropped first, so missing or unusable pixels do not leave the previous image showing.
    bitmap_.reset();
    if (!widget().rgba) return;
    std::string bitmap = bitmapOfRgba(*widget().rgba, widget().width, widget().height);
    if (!bitmap.empty()) bitmap_ = std::make_shared<const std::string>(std::move(bitmap));
  }
  std::shared_ptr<const std::string> bitmap_;
};

}  // namespace

std::string bitmapOfRgba(const std::string& rgba, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  // Widened before multiplying: 50000 x 50000 would overflow an int.
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // A longer buffer is accepted and its tail ignored. A 2x3 image needs 24 bytes and gives a file
  // of 122 + 24 = 146.
  if (rgba.size() < pixels * 4) return {};
  constexpr std::size_t kHeader = 14 + 108;
  // The zero fill also supplies the header fields not written below.
  std::string out(kHeader + pixels * 4, '\0');
  out[0] = 'B';
  out[1] = 'M';
  putLittle(out, 2, static_cast<std::uint32_t>(out.size()), 4);
  putLittle(out, 10, kHeader, 4);
  putLittle(out, 14, 108, 4);  // BITMAPV4HEADER
  putLittle(out, 18, static_cast<std::uint32_t>(width), 4);
  // A height of 3 is stored as FFFFFFFD, which is -3 in two's complement.
  putLittle(out, 22, static_cast<std::uint32_t>(-height), 4);  // negative: rows from the top
  putLittle(out, 26, 1, 2);                                    // planes
  putLittle(out, 28, 32, 2);                                   // bits per pixel
  putLittle(out, 30, 3, 4);                                    // BI_BITFIELDS
  putLittle(out, 34, static_cast<std::uint32_t>(pixels * 4), 4);
  putLittle(out, 38, 2835, 4);  // 72 dpi
  putLittle(out, 42, 2835, 4);
  // Masks of the little-endian pixel R, G, B, A in byte order.
  putLittle(out, 54, 0x000000FFu, 4);
  putLittle(out, 58, 0x0000FF00u, 4);
  putLittle(out, 62, 0x00FF0000u, 4);
  putLittle(out, 66, 0xFF000000u, 4);
  putLittle(out, 70, 0x73524742u, 4);  // "sRGB"
  // One copy is enough: the masks describe the source's byte order, and rows of four-byte pixels
  // already meet BMP's four-byte row alignment.
  std::memcpy(out.data() + kHeader, rgba.data(), pixels * 4);
  return out;
}

std::unique_ptr<StateBase> RgbaImage::createState() const {
  return std::make_unique<RgbaImageState>();
}

}  // namespace kit::ui
