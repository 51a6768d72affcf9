// The part description reader on a 4,000-character text (a plate, its thickness, quantity and material,
// then hole clauses up to the limit) against one ICU case-folding pass over the same text (goal: at most
// 2×). Both times and their ratio are reported as counters.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/thread_cpu_clock.h"
#include "kit/text/case_mapping.h"
#include "kit/text/utf8.h"
#include "src/tools/sheet_metal/sheet_description.h"

namespace {

using talvaris::bench::threadCpuMicros;

std::string longestDescription() {
  std::string text = "Prostokąt 800 x 300 mm; grubość 5 mm; ilość 4; Materiał: S235";
  for (int i = 1; talvaris::sheet_metal::kSheetDescriptionLimit - kit::text::utf16Length(text) > 40; ++i)
    text += "; otwór Ø10 mm x=" + std::to_string(20 + i) + " y=40";
  while (kit::text::utf16Length(text) < talvaris::sheet_metal::kSheetDescriptionLimit) text += " ";
  return text;
}

void BM_ParseAgainstCaseFolding(benchmark::State& state) {
  const std::string text = longestDescription();
  double parse = 0, fold = 0;
  for (auto _ : state) {
    const double parseStart = threadCpuMicros();
    benchmark::DoNotOptimize(talvaris::sheet_metal::parseSheetDescription(text).cuts.size());
    parse += threadCpuMicros() - parseStart;

    const double foldStart = threadCpuMicros();
    benchmark::DoNotOptimize(kit::text::foldCase(text).size());
    fold += threadCpuMicros() - foldStart;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["parse_us"] = parse / n;
  state.counters["fold_us"] = fold / n;
  state.counters["parse_per_fold"] = parse / fold;  // goal: at most 2
}
BENCHMARK(BM_ParseAgainstCaseFolding)->Unit(benchmark::kMicrosecond);

}  // namespace
