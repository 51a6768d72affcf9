// A picked 6000 x 4000 JPEG prepared as the photo tool's working image (header read, decoded at 2048 wide
// through kit's Qt codec, encoded as PNG) against djpeg (libjpeg-turbo) decoding the same file at full size
// to /dev/null, process start included, in the same run. Goal: at most 0.4x djpeg.
//
//   taskset -c 5 build/release/bench/bench_photo_source --benchmark_repetitions=7 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/async/manual_event_loop.h"
#include "kit/qt/qt_image_codec.h"
#include "src/tools/photo_to_documentation/photo_source.h"

namespace {

namespace photo = talvaris::photo_to_documentation;

// A photo-like 6000 x 4000 JPEG: smooth gradients with some texture, quality 90.
const std::string& largeJpeg() {
  static const std::string bytes = [] {
    kit::media::Image image{.width = 6000, .height = 4000, .rgba = {}};
    image.rgba.resize(static_cast<std::size_t>(6000) * 4000 * 4);
    for (int y = 0; y < 4000; ++y) {
      for (int x = 0; x < 6000; ++x) {
        std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * 6000 + x) * 4];
        p[0] = static_cast<std::uint8_t>(x * 255 / 6000);
        p[1] = static_cast<std::uint8_t>(y * 255 / 4000);
        p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) % 256);
        p[3] = 255;
      }
    }
    kit::qt::QtImageCodec codec;
    return codec.encode(image, {.format = kit::media::ImageFormat::jpeg, .quality = 90});
  }();
  return bytes;
}

std::string jpegFile() {
  static const std::string path = [] {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("talvaris-photo-bench-" + std::to_string(::getpid()) + ".jpg");
    std::ofstream(file, std::ios::binary) << largeJpeg();
    return file.string();
  }();
  return path;
}

void BM_PreparePhotoSource6000x4000(benchmark::State& state) {
  kit::qt::QtImageCodec codec;
  const std::string& bytes = largeJpeg();
  kit::ManualEventLoop loop;
  for (auto _ : state) {
    kit::Future<photo::PreparedPhotoSource> prepared = photo::preparePhotoSource(codec, bytes);
    loop.runUntilIdle();
    if (prepared.value().workingWidth != 2048) state.SkipWithError("not 2048 wide");
  }
}
BENCHMARK(BM_PreparePhotoSource6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DjpegFullDecode6000x4000(benchmark::State& state) {
  const std::string command = "djpeg -outfile /dev/null " + jpegFile();
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("djpeg failed");
  }
}
BENCHMARK(BM_DjpegFullDecode6000x4000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
