// A picked 6000 x 4000 JPEG prepared as the photo tool's working image (header read, decoded at 2048 wide
// through kit's codec, encoded as PNG) against djpeg (libjpeg-turbo) decoding the same file at full size
// to /dev/null, process start included, in the same run. Goal: at most 0.4x djpeg.
// And the peak memory of preparing an 8000 x 8000 PNG against a 2048 x 2048 one (both end 2048 x 2048),
// each in a child process: the growth of its resident set over what it held before (VmHWM after a reset of
// it through /proc/self/clear_refs). Goal: at most 3x.
//
//   taskset -c 5 build/release/bench/bench_photo_source --benchmark_repetitions=7 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The JPEG as a file for djpeg, removed when the benchmark ends.
struct JpegFile {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("talvaris-photo-bench-" + std::to_string(::getpid()) + ".jpg");
  JpegFile() { std::ofstream(path, std::ios::binary) << largeJpeg(); }
  ~JpegFile() { std::filesystem::remove(path); }
};

std::string jpegFile() {
  static const JpegFile file;
  return file.path.string();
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

// kB of a /proc/self/status line ("VmHWM:", "VmRSS:").
long statusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return -1;
}

// In a child process: a side x side PNG (smooth gradients, compressed far below the 10 MiB limit) prepared
// as the working image; the growth of the peak resident set over the resident set before, in kB.
long preparedPeakKilobytes(int side) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    kit::qt::QtImageCodec codec;
    std::string png;
    {
      kit::media::Image image{.width = side, .height = side, .rgba = {}};
      image.rgba.resize(static_cast<std::size_t>(side) * side * 4);
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * side + x) * 4];
          p[0] = static_cast<std::uint8_t>(x * 255 / side);
          p[1] = static_cast<std::uint8_t>(y * 255 / side);
          p[2] = static_cast<std::uint8_t>(x + y);
          p[3] = 255;
        }
      }
      png = codec.encode(image, {.format = kit::media::ImageFormat::png, .fast = true});
    }
    long growth = -1;
    if (png.size() <= photo::kPhotoSourceByteLimit) {
      std::ofstream("/proc/self/clear_refs") << "5";
      const long before = statusKilobytes("VmRSS:");
      kit::ManualEventLoop loop;
      kit::Future<photo::PreparedPhotoSource> prepared = photo::preparePhotoSource(codec, png);
      loop.runUntilIdle();
      if (prepared.value().workingWidth == 2048) growth = statusKilobytes("VmHWM:") - before;
    }
    [[maybe_unused]] const auto written = ::write(pipe[1], &growth, sizeof growth);
    ::_exit(0);
  }
  ::close(pipe[1]);
  long growth = -1;
  if (::read(pipe[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  ::close(pipe[0]);
  ::waitpid(child, nullptr, 0);
  return growth;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Rounds of both sizes interleaved; the counters are the medians in MiB and their ratio.
void BM_PreparedPngPeakMemory8000vs2048(benchmark::State& state) {
  std::vector<double> large, small;
  for (auto _ : state) {
    for (int round = 0; round < 5; ++round) {
      small.push_back(static_cast<double>(preparedPeakKilobytes(2048)) / 1024);
      large.push_back(static_cast<double>(preparedPeakKilobytes(8000)) / 1024);
    }
  }
  if (*std::min_element(large.begin(), large.end()) < 0 ||
      *std::min_element(small.begin(), small.end()) < 0) {
    state.SkipWithError("a child failed");
    return;
  }
  state.counters["peak_8000_MiB"] = median(large);
  state.counters["peak_2048_MiB"] = median(small);
  state.counters["ratio"] = median(large) / median(small);
}
BENCHMARK(BM_PreparedPngPeakMemory8000vs2048)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
