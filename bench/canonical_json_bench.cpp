// Canonical JSON (RFC 8785) encoding plus SHA-256 of 1 MiB and 16 MiB documents: the cost of a tool input
// hash for large inputs. Reports bytes per second of the standard encoding's size.
#include <benchmark/benchmark.h>

#include <string>

#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/json/json.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace {

// A geometry-like document: rows of mixed members (texts with non-ASCII, integers, reals, nested lists),
// member names in non-sorted order, grown until its standard encoding reaches `targetBytes`.
kit::Json makeDocument(std::size_t targetBytes) {
  kit::JsonArrayBuilder rows;
  std::size_t size = 0;
  for (int i = 0; size < targetBytes; ++i) {
    kit::JsonObjectBuilder row;
    row.set("zIndex", i);
    std::string label = "Część nr ";
    label.append(std::to_string(i)).append(" — blacha ø").append(std::to_string(i % 97));
    row.set("label", std::move(label));
    row.set("x", i * 0.125 + 1.0 / 3.0);
    row.set("y", -i * 1e-7);
    row.set("big", static_cast<double>(i) * 1e21);
    std::string point = "p";
    point.append(std::to_string(i));
    row.set("points", kit::Json::array({i, i + 1.5, i * 2.25, std::move(point)}));
    row.set("flags", kit::Json{{"visible", i % 2 == 0}, {"locked", nullptr}, {"Alpha", "A"}, {"alpha", "a"}});
    kit::Json built = row.build();
    size += kit::json::compact(built).size() + 1;
    rows.push(std::move(built));
  }
  return kit::Json{{"schemaVersion", 1}, {"rows", std::move(rows).build()}};
}

void canonicalEncodingAndHash(benchmark::State& state) {
  const std::size_t target = static_cast<std::size_t>(state.range(0)) << 20;
  const kit::Json document = makeDocument(target);
  const std::size_t standardBytes = kit::json::compact(document).size();
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvaris::toolInputHash(document));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * standardBytes));
  state.counters["canonicalBytes"] = static_cast<double>(talvaris::canonicalize(document).size());
}
BENCHMARK(canonicalEncodingAndHash)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void canonicalEncodingOnly(benchmark::State& state) {
  const std::size_t target = static_cast<std::size_t>(state.range(0)) << 20;
  const kit::Json document = makeDocument(target);
  const std::size_t standardBytes = kit::json::compact(document).size();
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvaris::canonicalize(document));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * standardBytes));
}
BENCHMARK(canonicalEncodingOnly)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void sha256Only(benchmark::State& state) {
  const std::string text =
      talvaris::canonicalize(makeDocument(static_cast<std::size_t>(state.range(0)) << 20));
  for (auto _ : state) {
    benchmark::DoNotOptimize(kit::sha256Hex(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(sha256Only)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
