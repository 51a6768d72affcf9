// The check of a downloaded 32 MiB part result file (project-part-results: the descriptor, the Base64
// decode, the length, the SHA-256 and the name with its type) against its two unavoidable steps measured
// alone: the Base64 decode and the SHA-256 of the decoded bytes. The check may cost at most 1.25x the sum
// of the two; it decodes into one buffer and hands that buffer on, so it holds one decoded copy (compare
// the maximum resident size of a run of the check alone with one of the decode alone).
//
//   taskset -c 5 build/release/bench/bench_part_result --benchmark_repetitions=7 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/json.h"
#include "src/backend_adapters/part_result_file.h"

namespace {

using kit::Json;

constexpr std::size_t kArtifactBytes = 33554432;  // the largest part result file

const std::string& artifactBytes() {
  static const std::string bytes = [] {
    std::string made(kArtifactBytes, '\0');
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return made;
  }();
  return bytes;
}

const Json& artifactReply() {
  static const Json reply{{"descriptor", Json{{"artifactId", "dxf"},
                                              {"safeFileName", "part.dxf"},
                                              {"mimeType", "application/dxf"},
                                              {"byteLength", static_cast<std::int64_t>(kArtifactBytes)},
                                              {"sha256", kit::sha256Hex(artifactBytes())}}},
                          {"bytesBase64", kit::base64Encode(artifactBytes())}};
  return reply;
}

void BM_PartResultBase64DecodeAlone(benchmark::State& state) {
  const std::string_view text = artifactReply()["bytesBase64"].asString();
  for (auto _ : state) benchmark::DoNotOptimize(kit::base64Decode(text));
}
BENCHMARK(BM_PartResultBase64DecodeAlone)->Unit(benchmark::kMillisecond);

void BM_PartResultSha256Alone(benchmark::State& state) {
  const std::string& bytes = artifactBytes();
  for (auto _ : state) benchmark::DoNotOptimize(kit::sha256Hex(bytes));
}
BENCHMARK(BM_PartResultSha256Alone)->Unit(benchmark::kMillisecond);

void BM_PartResultCheck(benchmark::State& state) {
  const Json& reply = artifactReply();
  const talvaris::ToolArtifactId artifact = talvaris::ToolArtifactId::require("dxf");
  for (auto _ : state) benchmark::DoNotOptimize(talvaris::readPartResult(reply, artifact));
}
BENCHMARK(BM_PartResultCheck)->Unit(benchmark::kMillisecond);

}  // namespace
