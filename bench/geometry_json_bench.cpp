// A 16 MiB geometry document from text to its tool input hash: parse, canonical form, SHA-256, and the
// whole road at once. The document has nested arrays of coordinates, integers and reals of every size,
// exponents, escapes and non-ASCII names.
//
// TALVARIS_GEOMETRY_JSON=<path> also writes the document there (to time other tools on the same bytes).
// TALVARIS_KEEP_FREED_MEMORY=1 keeps freed memory in the process (glibc's trim and mmap thresholds), for
// machines where touching fresh pages costs more than the work measured. Each benchmark runs once before
// it is timed.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/geometry_document.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace {

const std::string& geometryText() {
  static const std::string text = [] {
    if (const char* keep = std::getenv("TALVARIS_KEEP_FREED_MEMORY"); keep != nullptr && *keep == '1') {
      mallopt(M_TRIM_THRESHOLD, 1 << 30);
      mallopt(M_MMAP_THRESHOLD, 32 << 20);
    }
    std::string made = talvaris::bench::makeGeometryText();
    if (const char* path = std::getenv("TALVARIS_GEOMETRY_JSON")) {
      std::ofstream(path, std::ios::binary) << made;
    }
    return made;
  }();
  return text;
}

void geometryParse(benchmark::State& state) {
  const std::string& text = geometryText();
  benchmark::DoNotOptimize(kit::json::parseStrict(text, "geometry"));
  for (auto _ : state) benchmark::DoNotOptimize(kit::json::parseStrict(text, "geometry"));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(geometryParse)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same text through nlohmann-json, the library kit/json parsed with before (without its depth check).
void geometryParseFormerLibrary(benchmark::State& state) {
  const std::string& text = geometryText();
  benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(geometryParseFormerLibrary)->Unit(benchmark::kMillisecond)->MinTime(2);

void geometryCanonicalize(benchmark::State& state) {
  const auto document = kit::json::parseStrict(geometryText(), "geometry");
  benchmark::DoNotOptimize(talvaris::canonicalize(document));
  for (auto _ : state) benchmark::DoNotOptimize(talvaris::canonicalize(document));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * geometryText().size()));
}
BENCHMARK(geometryCanonicalize)->Unit(benchmark::kMillisecond)->MinTime(2);

void geometryHash(benchmark::State& state) {
  const std::string canonical = talvaris::canonicalize(kit::json::parseStrict(geometryText(), "geometry"));
  for (auto _ : state) benchmark::DoNotOptimize(kit::sha256Hex(canonical));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * canonical.size()));
}
BENCHMARK(geometryHash)->Unit(benchmark::kMillisecond)->MinTime(2);

// Text in memory to the hash: what a tool run pays for a large input.
void geometryWhole(benchmark::State& state) {
  const std::string& text = geometryText();
  benchmark::DoNotOptimize(talvaris::toolInputHash(kit::json::parseStrict(text, "geometry")));
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvaris::toolInputHash(kit::json::parseStrict(text, "geometry")));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel(talvaris::toolInputHash(kit::json::parseStrict(text, "geometry")).substr(0, 16));
}
BENCHMARK(geometryWhole)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
