// A free run's reply of 32 MiB (two files of 16 MiB) read as the personal tools adapter reads it: each file
// decoded from Base64, hashed with SHA-256 and checked into its descriptor, against a bare Base64 decode
// plus SHA-256 of the same texts. "ratio" is the reader's time over the bare work's, both timed in this run
// (the reader must stay within 1.3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/noise_bytes.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"

namespace {

constexpr std::size_t kFileBytes = 16u << 20;
constexpr const char* kRequestId = "b1111111-1111-4111-8111-111111111111";

const std::vector<std::string>& encodedFiles() {
  static const std::vector<std::string> files{
      kit::base64Encode(std::string_view(noiseBytes(kFileBytes, 2463534242u))),
      kit::base64Encode(std::string_view(noiseBytes(kFileBytes, 88675123u)))};
  return files;
}

const kit::Json& reply() {
  static const kit::Json value = [] {
    kit::JsonArrayBuilder files;
    int index = 0;
    for (const std::string& text : encodedFiles()) {
      files.push(kit::Json{{"artifactId", "part_" + std::to_string(index)},
                           {"safeFileName", "part-" + std::to_string(index) + ".bin"},
                           {"mimeType", "application/octet-stream"},
                           {"bytesBase64", text}});
      ++index;
    }
    return kit::Json{{"storageMode", "ephemeral"},
                     {"operationId", kRequestId},
                     {"files", files.build()},
                     {"provenance", kit::Json{{"engine", "bench"}}}};
  }();
  return value;
}

double bareSeconds() {
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& text : encodedFiles()) {
    const std::string bytes = kit::base64Decode(text);
    benchmark::DoNotOptimize(kit::sha256Hex(std::string_view(bytes)));
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double readerSeconds() {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(talvaris::readFreeRunReply(reply(), kRequestId, std::string(64, 'a')));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FreeRunReply32MiB(benchmark::State& state) {
  (void)reply();
  double bare = 0;
  double reader = 0;
  for (auto _ : state) {
    // Alternated, so that both see the same machine.
    bare += bareSeconds();
    reader += readerSeconds();
  }
  state.counters["bare_ms"] = 1000 * bare / static_cast<double>(state.iterations());
  state.counters["reader_ms"] = 1000 * reader / static_cast<double>(state.iterations());
  state.counters["ratio"] = reader / bare;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * kFileBytes));
}
BENCHMARK(FreeRunReply32MiB)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace
