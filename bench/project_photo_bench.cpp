// A camera photo made ready to send (a 6000 x 4000 JPEG decoded at most 2048 px on its long side, turned
// upright and encoded again) against a bare decode of the same file at its full size: scaling while
// decoding keeps the preparation below one full decode; compare the medians of one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/media/image_codec.h"
#include "kit/qt/qt_image_codec.h"
#include "src/modules/project_documents/logic/project_photo_upload.h"

namespace {

const std::string& cameraJpeg() {
  static const std::string bytes = [] {
    const int w = 6000;
    const int h = 4000;
    kit::media::Image image{
        .width = w, .height = h, .rgba = std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = &image.rgba[(std::size_t(y) * w + x) * 4];
        p[0] = static_cast<std::uint8_t>(x * 7 + y);
        p[1] = static_cast<std::uint8_t>(y * 3);
        p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        p[3] = 255;
      }
    }
    kit::qt::QtImageCodec codec;
    return codec.encode(image, {.format = kit::media::ImageFormat::jpeg, .quality = 92});
  }();
  return bytes;
}

void BM_PrepareProjectPhoto(benchmark::State& state) {
  kit::qt::QtImageCodec codec;
  const std::string& bytes = cameraJpeg();
  for (auto _ : state)
    benchmark::DoNotOptimize(talvaris::project_documents::prepareProjectPhoto(codec, bytes));
}
BENCHMARK(BM_PrepareProjectPhoto)->Unit(benchmark::kMillisecond);

void BM_FullSizeDecodeReference(benchmark::State& state) {
  kit::qt::QtImageCodec codec;
  const std::string& bytes = cameraJpeg();
  for (auto _ : state) benchmark::DoNotOptimize(codec.decode(bytes, {.maxPixels = 65'000'000}));
}
BENCHMARK(BM_FullSizeDecodeReference)->Unit(benchmark::kMillisecond);

}  // namespace
