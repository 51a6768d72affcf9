// The preflight's input against references in the same run: reading two 8 MiB files into the tool input
// (each file's 64 KiB chunks read from a stream by kit's announced-file reader into its source, then SHA-256
// and Base64 in one pass over the chunks into the input object) against OpenSSL's
// bare EVP_EncodeBlock plus SHA256 of the same bytes into a buffer of their own (goal: at most 1.3×), and
// against coreutils' `base64` plus `sha256sum` on the two files (goal: no slower). Each benchmark reports
// both times and their ratio as counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include "bench/thread_cpu_clock.h"
#include "kit/async/manual_event_loop.h"
#include "kit/async/stream.h"
#include "kit/os/announced_file_reader.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"

namespace {

namespace preflight = talvaris::dxf_step_preflight;
using talvaris::bench::threadCpuMicros;

constexpr std::size_t kFileBytes = 8388608;

std::string randomBytes(unsigned seed) {
  std::mt19937_64 random(seed);
  std::string bytes(kFileBytes, '\0');
  for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const std::uint64_t word = random();
    std::memcpy(bytes.data() + i, &word, 8);
  }
  return bytes;
}

// A file as the picker's stream delivers it: 64 KiB chunks (made before the timing).
std::vector<std::string> chunksOf(const std::string& file) {
  std::vector<std::string> chunks;
  for (std::size_t at = 0; at < file.size(); at += 65536) chunks.push_back(file.substr(at, 65536));
  return chunks;
}

// A picked file whose stream holds the chunks (made before the timing, as the picker's reads of the disk
// would be).
kit::PickedFile pickedFile(const std::string& name, const std::vector<std::string>& chunks) {
  kit::StreamController<std::string> controller;
  for (const std::string& chunk : chunks) controller.add(chunk);
  controller.close();
  return kit::PickedFile{
      .name = name, .size = kFileBytes, .openRead = [stream = controller.stream()] { return stream; }};
}

// The file read as the form reads it: kit's announced-file reader over the stream, the source kept in the
// chunks it delivered.
preflight::PreflightSource streamed(kit::PickedFile file) {
  kit::ManualEventLoop loop;
  const std::string name = file.name;
  kit::Future<kit::PickedFileChunks> read =
      kit::readAnnouncedFileChunks(std::move(file), [] { return true; });
  loop.runUntilIdle();
  return preflight::PreflightSource(name, read.value().chunks);
}

void BM_InputAgainstOpenSslBase64AndSha256(benchmark::State& state) {
  const std::string dxf = randomBytes(1), step = randomBytes(2);
  const std::vector<std::string> dxfChunks = chunksOf(dxf), stepChunks = chunksOf(step);
  double input = 0, bare = 0;
  for (auto _ : state) {
    kit::PickedFile dxfFile = pickedFile("plate.dxf", dxfChunks),
                    stepFile = pickedFile("plate.step", stepChunks);
    const double inputStart = threadCpuMicros();
    const kit::Json built = preflight::makePreflightInput(
        streamed(std::move(dxfFile)), preflight::defaultPreflightOptions(), streamed(std::move(stepFile)));
    benchmark::DoNotOptimize(built["sources"]["step"]["sha256"].asString().size());
    input += threadCpuMicros() - inputStart;

    const double bareStart = threadCpuMicros();
    for (const std::string* file : {&dxf, &step}) {
      std::string text((file->size() + 2) / 3 * 4 + 1, '\0');
      const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                          reinterpret_cast<const unsigned char*>(file->data()),
                                          static_cast<int>(file->size()));
      unsigned char digest[SHA256_DIGEST_LENGTH];
      SHA256(reinterpret_cast<const unsigned char*>(file->data()), file->size(), digest);
      benchmark::DoNotOptimize(written);
      benchmark::DoNotOptimize(digest[0]);
    }
    bare += threadCpuMicros() - bareStart;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["input_us"] = input / n;
  state.counters["openssl_base64_sha256_us"] = bare / n;
  state.counters["input_per_openssl"] = input / bare;  // goal: at most 1.3
}
BENCHMARK(BM_InputAgainstOpenSslBase64AndSha256)->Unit(benchmark::kMillisecond);

void BM_InputAgainstCoreutils(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "talvaris-preflight-bench";
  std::filesystem::create_directories(folder);
  const std::string dxf = randomBytes(1), step = randomBytes(2);
  const std::vector<std::string> dxfChunks = chunksOf(dxf), stepChunks = chunksOf(step);
  std::ofstream(folder / "plate.dxf", std::ios::binary) << dxf;
  std::ofstream(folder / "plate.step", std::ios::binary) << step;
  const std::string command = "cd " + folder.string() +
                              " && base64 plate.dxf > /dev/null && sha256sum plate.dxf > /dev/null"
                              " && base64 plate.step > /dev/null && sha256sum plate.step > /dev/null";
  double input = 0, tools = 0;
  for (auto _ : state) {
    kit::PickedFile dxfFile = pickedFile("plate.dxf", dxfChunks),
                    stepFile = pickedFile("plate.step", stepChunks);
    const auto inputStart = std::chrono::steady_clock::now();
    const kit::Json built = preflight::makePreflightInput(
        streamed(std::move(dxfFile)), preflight::defaultPreflightOptions(), streamed(std::move(stepFile)));
    benchmark::DoNotOptimize(built["sources"]["dxf"]["sha256"].asString().size());
    input += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inputStart).count();

    const auto toolsStart = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("coreutils failed");
    tools += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - toolsStart).count();
  }
  std::filesystem::remove_all(folder);
  const double n = static_cast<double>(state.iterations());
  state.counters["input_us"] = input / n;
  state.counters["coreutils_us"] = tools / n;
  state.counters["input_per_coreutils"] = input / tools;  // goal: at most 1
}
BENCHMARK(BM_InputAgainstCoreutils)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
