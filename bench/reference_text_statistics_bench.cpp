// The text-statistics tool's count of a 4 MiB mixed-script text (Latin with Polish letters, Cyrillic, Greek,
// CJK, emoji, spaces of several kinds and CR LF / LF line breaks) against one bare validation pass of the
// same bytes with kit's isValidUtf8, in the same run: the count should cost at most 2× the validation.
// The benchmark reports both times and their ratio as counters.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/thread_cpu_clock.h"
#include "kit/text/utf8.h"
#include "src/tools/reference_text_statistics/text_statistics.h"

namespace {

using talvaris::bench::threadCpuMicros;

std::string mixedText() {
  const char* const pieces[] = {"Zażółć gęślą jaźń",
                                "quick brown fox",
                                "Съешь же ещё этих",
                                "Γαζέες καὶ",
                                "日本語のテキスト",
                                "😀🚀",
                                "naïve café",
                                "\u00A0",
                                "\u3000",
                                "\t"};
  std::string text;
  for (std::size_t i = 0; text.size() < 4 * 1024 * 1024; ++i) {
    text += pieces[i % 10];
    text += i % 7 == 6 ? (i % 2 ? "\r\n" : "\n") : " ";
  }
  text.resize(4 * 1024 * 1024);
  // Cut back to the last whole code point.
  while (!kit::text::isValidUtf8(text)) text.pop_back();
  return text;
}

void BM_CountAgainstUtf8Validation(benchmark::State& state) {
  const std::string text = mixedText();
  double counting = 0, validating = 0;
  for (auto _ : state) {
    const double countStart = threadCpuMicros();
    benchmark::DoNotOptimize(talvaris::reference_text_statistics::countTextStatistics(text));
    counting += threadCpuMicros() - countStart;
    const double validStart = threadCpuMicros();
    benchmark::DoNotOptimize(kit::text::isValidUtf8(text));
    validating += threadCpuMicros() - validStart;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["count_us"] = counting / n;
  state.counters["validate_us"] = validating / n;
  state.counters["count_per_validate"] = counting / validating;  // goal: at most 2
}
BENCHMARK(BM_CountAgainstUtf8Validation)->Unit(benchmark::kMillisecond);

}  // namespace
