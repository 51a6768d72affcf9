// The SVG check of DXF to document against references in the same run, on a 20 MiB drawing of paths:
// `validateDxfSvg` (size, UTF-8, doctype scan, kit's libxml2 parse and the walk over every element and
// attribute) against a bare libxml2 `xmlReadMemory` parse and free of the same bytes (goal: at most 1.3×),
// and against `xmllint --noout` on the same file (goal: no slower). Each benchmark reports both times and
// their ratio as counters.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/thread_cpu_clock.h"
#include "src/tools/dxf_to_document/dxf_document_model.h"

namespace {

using talvaris::bench::threadCpuMicros;

// A drawing as the converter writes it: layers of paths just under 20 MiB.
std::string drawingSvg() {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"420mm\" "
      "height=\"297mm\" viewBox=\"0 0 420 297\">\n<style>.cut{stroke:#000}.hole{fill:url(#h)}</style>\n";
  const std::size_t limit = static_cast<std::size_t>(talvaris::dxf_to_document::kDxfSvgLimit) - 64;
  for (int layer = 0; svg.size() < limit; ++layer) {
    svg += "<g id=\"layer" + std::to_string(layer) + "\" fill=\"none\" stroke-width=\"0.25\">\n";
    for (int i = 0; i < 200 && svg.size() < limit - 200; ++i) {
      svg += "<path class=\"cut\" d=\"M" + std::to_string(i) + ".125 10.5 L" + std::to_string(i + 40) +
             ".75 80.25 L120.5 " + std::to_string(i) + ".5 Z\" stroke-linecap=\"round\"/>\n";
    }
    svg += "</g>\n";
  }
  return svg + "</svg>\n";
}

const std::string& drawing() {
  static const std::string svg = drawingSvg();
  return svg;
}

void BM_CheckAgainstBareParse(benchmark::State& state) {
  const std::string& svg = drawing();
  xmlInitParser();
  double check = 0, bare = 0;
  for (auto _ : state) {
    const double checkStart = threadCpuMicros();
    talvaris::dxf_to_document::validateDxfSvg(svg);
    check += threadCpuMicros() - checkStart;

    const double bareStart = threadCpuMicros();
    xmlDocPtr document = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), nullptr, "UTF-8",
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    benchmark::DoNotOptimize(document);
    xmlFreeDoc(document);
    bare += threadCpuMicros() - bareStart;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(svg.size());
  state.counters["check_us"] = check / n;
  state.counters["bare_parse_us"] = bare / n;
  state.counters["check_per_parse"] = check / bare;  // goal: at most 1.3
}
BENCHMARK(BM_CheckAgainstBareParse)->Unit(benchmark::kMillisecond);

void BM_CheckAgainstXmllint(benchmark::State& state) {
  const std::string& svg = drawing();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "talvaris-dxf-svg-bench";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "drawing.svg", std::ios::binary) << svg;
  const std::string command = "xmllint --noout --nonet " + (folder / "drawing.svg").string();
  double check = 0, lint = 0;
  for (auto _ : state) {
    const auto checkStart = std::chrono::steady_clock::now();
    talvaris::dxf_to_document::validateDxfSvg(svg);
    check += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - checkStart).count();

    const auto lintStart = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("xmllint failed");
    lint += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - lintStart).count();
  }
  std::filesystem::remove_all(folder);
  const double n = static_cast<double>(state.iterations());
  state.counters["check_us"] = check / n;
  state.counters["xmllint_us"] = lint / n;
  state.counters["check_per_xmllint"] = check / lint;  // goal: at most 1
}
BENCHMARK(BM_CheckAgainstXmllint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
