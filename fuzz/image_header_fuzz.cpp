// Image bytes from outside through kit/qt's codec: readInfo and decode refuse with a FormatError (no
// image) or an ArgumentError (over the pixel limit, checked from the header before decoding); a decoded
// image never has more pixels than the limit and its pixel buffer matches its size.
// The first byte picks the target width.
#include <QCoreApplication>

#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/qt/qt_image_codec.h"

namespace {

// Qt finds its image plugins through the application object.
void ensureFuzzApplication() {
  static int argc = 1;
  static char name[] = "image_header_fuzz";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  static_cast<void>(app);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  ensureFuzzApplication();
  std::string_view text = talvaris::fuzz::asText(data, size);
  int targetWidth = talvaris::fuzz::takeByte(text) % 64;
  std::string bytes(text);
  kit::qt::QtImageCodec codec;
  try {
    kit::media::ImageInfo info = codec.readInfo(bytes);
    require(info.width > 0 && info.height > 0, "a read header has a size");
  } catch (const kit::FormatError&) {
  }
  constexpr std::uint64_t kLimit = 1 << 18;
  try {
    kit::media::Image image = codec.decode(bytes, {.maxPixels = kLimit, .targetWidth = targetWidth});
    require(image.width > 0 && image.height > 0, "a decoded image has a size");
    require(std::uint64_t(image.width) * std::uint64_t(image.height) <= kLimit,
            "decoding keeps the pixel limit");
    require(image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4,
            "the pixels fill the image");
  } catch (const kit::FormatError&) {
  } catch (const kit::ArgumentError&) {
  }
  return 0;
}
