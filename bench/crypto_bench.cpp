// SHA-256 throughput over 32 MiB, whole and fed in 64 KiB chunks.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/noise_bytes.h"
#include "kit/crypto/sha256.h"

namespace {

constexpr std::size_t kTotal = 32u << 20;
// The total is exactly 512 chunks, so no short chunk is left at the end.
constexpr std::size_t kChunk = 64u << 10;

// Built on the first call and then shared. Both benchmarks call it before their loops, so making
// the bytes is not timed.
const std::string& payload() {
  static const std::string bytes = noiseBytes(kTotal, 2463534242u);
  return bytes;
}

void Sha256Whole(benchmark::State& state) {
  const std::string& data = payload();
  for (auto _ : state) benchmark::DoNotOptimize(kit::sha256(data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(Sha256Whole)->Unit(benchmark::kMillisecond);

void Sha256Chunks64KiB(benchmark::State& state) {
  const std::string_view data = payload();
  for (auto _ : state) {
    // A fresh state each round, so each digest covers the payload once.
    kit::Sha256 hash;
    // The chunks are views into the payload, not copies.
    for (std::size_t at = 0; at < data.size(); at += kChunk) hash.update(data.substr(at, kChunk));
    benchmark::DoNotOptimize(hash.finish());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(Sha256Chunks64KiB)->Unit(benchmark::kMillisecond);

}  // namespace
