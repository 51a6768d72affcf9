// A picked photo's bytes from outside through the photo tool's header read and preparation (over a codec
// that decodes nothing, so only our own reading runs): the header read either gives a size or refuses with
// PhotoImportException "photo.invalid_source"; the preparation fails with no other error than a
// PhotoImportException of its four codes.
#include <set>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/async/manual_event_loop.h"
#include "kit/media/image_codec.h"
#include "src/tools/photo_to_documentation/photo_source.h"

namespace {

namespace photo = talvaris::photo_to_documentation;

class EmptyCodec final : public kit::media::ImageCodec {
 public:
  kit::media::ImageInfo readInfo(const std::string&) override { return {}; }
  kit::media::Image decode(const std::string&, const kit::media::DecodeOptions& options) override {
    const int width = options.targetWidth > 0 ? options.targetWidth : 1;
    return kit::media::Image{.width = width, .height = width, .rgba = {}};
  }
  std::string encode(const kit::media::Image&, const kit::media::EncodeOptions&) override { return "png"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  const std::string bytes(talvaris::fuzz::asText(data, size));
  try {
    const auto [width, height] = photo::encodedPhotoSize(bytes);
    require(width >= 0 && height >= 0 && width <= 0xFFFFFFFFLL && height <= 0xFFFFFFFFLL, "a stored size");
  } catch (const photo::PhotoImportException& failure) {
    require(failure.code() == "photo.invalid_source", "a header refusal is invalid_source");
  }
  kit::ManualEventLoop loop;
  EmptyCodec codec;
  kit::Future<photo::PreparedPhotoSource> prepared = photo::preparePhotoSource(codec, bytes);
  loop.runUntilIdle();
  require(prepared.isReady(), "the preparation ends");
  try {
    const photo::PreparedPhotoSource source = prepared.value();
    require(source.workingWidth >= 1 && std::max(source.workingWidth, source.workingHeight) <= 2048,
            "a working image within 2048");
  } catch (const photo::PhotoImportException& failure) {
    static const std::set<std::string> codes{"photo.source_size", "photo.invalid_source",
                                             "photo.original_resolution", "photo.prepared_source_size"};
    require(codes.contains(failure.code()), "one of the four codes");
  }
  return 0;
}
