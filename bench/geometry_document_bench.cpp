// GeometryDocument::fromJson of a 16 MiB document of 200 entities against the road every tool input takes
// (kit::json::parseStrict plus toolInputHash of the same text): the goal is at most 2.5x. Both start from
// the text; fromJson's own share (parsed tree in hand) is reported beside them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/geometry_contract_document.h"
#include "kit/json/document.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace {

const std::string& documentText() {
  static const std::string text = talvaris::bench::makeGeometryContractText();
  return text;
}

void geometryParseAndHash(benchmark::State& state) {
  const std::string& text = documentText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvaris::toolInputHash(kit::json::parseStrict(text, "geometry")));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(geometryParseAndHash)->Unit(benchmark::kMillisecond)->MinTime(2);

void geometryParseAndFromJson(benchmark::State& state) {
  const std::string& text = documentText();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        talvaris::geometry::GeometryDocument::fromJson(kit::json::parseStrict(text, "geometry")));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(geometryParseAndFromJson)->Unit(benchmark::kMillisecond)->MinTime(2);

void geometryFromJsonOnly(benchmark::State& state) {
  const kit::Json tree = kit::json::parseStrict(documentText(), "geometry");
  for (auto _ : state) benchmark::DoNotOptimize(talvaris::geometry::GeometryDocument::fromJson(tree));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentText().size()));
}
BENCHMARK(geometryFromJsonOnly)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
