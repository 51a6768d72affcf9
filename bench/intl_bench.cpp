// Formatting a 5,000-row table with kit::intl (money, date, plural per row) and, for comparison, the
// same rows with a fresh ICU number formatter per cell; plus the UTF-8 and ISO-8601 helpers.
#include <benchmark/benchmark.h>
#include <unicode/numberformatter.h>

#include <string>

#include "kit/intl/date_format.h"
#include "kit/intl/money_format.h"
#include "kit/intl/plural_rules.h"
#include "kit/text/case_mapping.h"
#include "kit/text/utf8.h"
#include "kit/time/date_time.h"
#include "kit/time/time_zone.h"

namespace {

// Times 5,000 rows of formatting or text work per benchmark iteration. The first two benchmarks
// form a pair: one goes through kit::intl's money, date and plural calls, the other builds an ICU
// currency formatter for each money cell and does no dates or plurals. The other three run a text
// search, a UTF-16 length and an ISO-8601 round trip on fixed strings. Each loop folds its results
// into a sum given to DoNotOptimize, so the calls can't be dropped.
constexpr int rows = 5000;

void TableOfMoneyAndDates(benchmark::State& state) {
  const kit::TimeZone warsaw = kit::TimeZone::fromId("Europe/Warsaw");
  const kit::DateTime start = kit::DateTime::utc(2026, 3, 1, 8);
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (int i = 0; i < rows; ++i) {
      bytes += kit::intl::formatMoneyMinor(123450 + i, "PLN", "pl").size();
      // Hourly steps over 5,000 rows run from 1 March to 25 September 2026, so the same date comes
      // up about 24 times in a row and Warsaw's offset changes once, on 29 March.
      bytes += kit::intl::formatDateTime(start + std::chrono::hours(i), "yMMMd", "pl", warsaw).size();
      bytes += kit::intl::pluralCategory(i, "pl") == kit::intl::PluralCategory::few ? 1 : 0;
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(TableOfMoneyAndDates)->Unit(benchmark::kMillisecond);

// What the cache saves: an ICU currency formatter built for every cell.
void TableOfMoneyWithFormatterPerCell(benchmark::State& state) {
  const UChar pln[] = u"PLN";
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (int i = 0; i < rows; ++i) {
      // ICU calls do nothing once status holds a failure, so each cell starts with a fresh one.
      UErrorCode status = U_ZERO_ERROR;
      icu::UnicodeString text = icu::number::NumberFormatter::withLocale(icu::Locale("pl"))
                                    .unit(icu::CurrencyUnit(pln, status))
                                    .formatDouble(1234.5 + i, status)
                                    .toString(status);
      // toUTF8String appends to out, so a string kept across cells would make size() count the
      // earlier cells too.
      std::string out;
      bytes += text.toUTF8String(out).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(TableOfMoneyWithFormatterPerCell)->Unit(benchmark::kMillisecond);

void SearchFilterOverRows(benchmark::State& state) {
  std::string row = "Zakład Usług Serwisowych Łódź, ul. Piotrkowska 120";
  for (auto _ : state) {
    int hits = 0;
    // The needle is in capitals and the row is not, so a hit depends on ignoring case.
    for (int i = 0; i < rows; ++i) hits += kit::text::containsIgnoringCase(row, "PIOTRKOWSKA") ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(SearchFilterOverRows)->Unit(benchmark::kMillisecond);

void Utf16LengthOfRows(benchmark::State& state) {
  // The emoji takes four UTF-8 bytes but two UTF-16 units, and ł takes two bytes but one unit, so
  // the result is neither the byte count nor the code point count.
  const std::string row = "Zakład Usług Serwisowych Łódź 😀, ul. Piotrkowska 120";
  for (auto _ : state) {
    std::size_t units = 0;
    for (int i = 0; i < rows; ++i) units += kit::text::utf16Length(row);
    benchmark::DoNotOptimize(units);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(Utf16LengthOfRows)->Unit(benchmark::kMicrosecond);

void ParseAndFormatIso8601(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (int i = 0; i < rows; ++i) {
      bytes += kit::parseIso8601("2026-03-01T10:15:30.123456+00:00").toIso8601WithOffset().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(ParseAndFormatIso8601)->Unit(benchmark::kMicrosecond);

}  // namespace
