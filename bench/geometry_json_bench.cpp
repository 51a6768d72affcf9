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
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/json_canonicalizer/json_canonicalizer.h"
#include "src/tools_sdk/tool_input_hash.h"

namespace {

constexpr std::size_t kGeometryBytes = std::size_t{16} << 20;

// A small deterministic generator, so every run sees the same bytes.
struct GeometryRandom {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

void appendDouble(std::string& out, double value) {
  char buffer[32];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void appendInt(std::string& out, std::int64_t value) {
  char buffer[24];
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string makeGeometryText() {
  static const char* const kNames[] = {
      "Blacha ø12 — gięta",         "Kątownik 40×40",  "Żebro \\\"A\\\"",
      "Straße \\u00fc\\u00df",      "Ösen\\tReihe",    "Профиль Z",
      "管道 \xF0\x9F\x94\xA7 支架", "Płyta\\nczołowa", "Rura \\ud83d\\ude00"};
  GeometryRandom random;
  std::string out;
  out.reserve(kGeometryBytes + 4096);
  out += R"({"schemaVersion":3,"units":"mm","ćwiczenie":"zażółć gęślą jaźń","parts":[)";
  for (int part = 0; out.size() < kGeometryBytes; ++part) {
    if (part > 0) out += ',';
    out += R"({"id":)";
    appendInt(out, part);
    out += R"(,"name":")";
    out += kNames[part % 9];
    out += R"(","serial":)";
    appendInt(out, static_cast<std::int64_t>(random.next() >> 11));  // up to 2^53
    out += R"(,"offset":)";
    appendInt(out, -static_cast<std::int64_t>(random.next() % 100000));
    out += R"(,"thickness":)";
    appendDouble(out, 0.5 + static_cast<double>(random.next() % 40) * 0.25);
    out += R"(,"density":7.85e3,"tolerance":1.5e-7,"scale":)";
    appendDouble(out, random.unit() * 1e21);
    out += R"(,"visible":)";
    out += part % 3 == 0 ? "false" : "true";
    out += R"(,"layer":null,"outline":[)";
    const int rings = 1 + part % 3;
    for (int ring = 0; ring < rings; ++ring) {
      if (ring > 0) out += ',';
      out += '[';
      const int points = 8 + static_cast<int>(random.next() % 24);
      for (int p = 0; p < points; ++p) {
        if (p > 0) out += ',';
        out += '[';
        appendDouble(out, random.unit() * 2000.0 - 1000.0);
        out += ',';
        appendDouble(out, random.unit() * 2000.0 - 1000.0);
        out += ',';
        if (p % 4 == 0) {
          appendInt(out, static_cast<std::int64_t>(random.next() % 5000));
        } else {
          appendDouble(out, static_cast<double>(random.next() % 1000) / 8.0);
        }
        out += ']';
      }
      out += ']';
    }
    out += R"(],"holes":[{"r":)";
    appendDouble(out, random.unit() * 10.0);
    out += R"(,"at":[)";
    appendInt(out, part % 700);
    out += ',';
    appendInt(out, -(part % 300));
    out += R"(]}],"meta":{"zOrder":)";
    appendInt(out, part);
    out += R"(,"Author":"Łukasz","author":"\u0141ukasz"}})";
  }
  out += "]}";
  return out;
}

const std::string& geometryText() {
  static const std::string text = [] {
    if (const char* keep = std::getenv("TALVARIS_KEEP_FREED_MEMORY"); keep != nullptr && *keep == '1') {
      mallopt(M_TRIM_THRESHOLD, 1 << 30);
      mallopt(M_MMAP_THRESHOLD, 32 << 20);
    }
    std::string made = makeGeometryText();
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
