// The contracts tool's check of a delivered draft (a 20 MiB PDF and an 8 MiB DOCX in Base64, the bundle
// manifest, the draft read) against its unavoidable work measured alone: the Base64 decode and the
// SHA-256 of the same bytes. The check may cost at most 1.3x the two.
//
//   taskset -c 5 build/release/bench/bench_contract_output --benchmark_repetitions=7 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/tools/contracts_b2b/contract_checks.h"
#include "src/tools/contracts_b2b/contract_test_support.h"

namespace {

using kit::Json;
namespace contracts = talvaris::contracts_b2b;

std::string filled(std::size_t size, int seed) {
  std::string made(size, '\0');
  for (std::size_t i = 0; i < made.size(); ++i) made[i] = static_cast<char>((i * 131 + seed) & 0xFF);
  return made;
}

const Json& delivery() {
  static const Json output = [] {
    std::vector<contracts::testing::TestFile> files = contracts::testing::testFiles();
    files[0].bytes = filled(20u << 20, 7);
    files[1].bytes = filled(8u << 20, 11);
    return contracts::testing::testDeliveryOutput(contracts::testing::testImportedDraft(), files);
  }();
  return output;
}

void BM_ContractDeliveryDecodeAndHashAlone(benchmark::State& state) {
  const Json& artifacts = delivery()["artifacts"];
  for (auto _ : state) {
    for (const Json& artifact : artifacts.elements()) {
      const std::string bytes = kit::base64Decode(artifact["bytesBase64"].asString());
      benchmark::DoNotOptimize(kit::sha256Hex(std::string_view(bytes)));
    }
  }
}
BENCHMARK(BM_ContractDeliveryDecodeAndHashAlone)->Unit(benchmark::kMillisecond);

void BM_ContractDeliveryCheck(benchmark::State& state) {
  const Json& output = delivery();
  if (!contracts::validateContractOutput(output).isValid()) state.SkipWithError("the delivery must be valid");
  for (auto _ : state) benchmark::DoNotOptimize(contracts::validateContractOutput(output).isValid());
}
BENCHMARK(BM_ContractDeliveryCheck)->Unit(benchmark::kMillisecond);

}  // namespace
