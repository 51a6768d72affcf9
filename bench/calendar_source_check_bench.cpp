// Checking a 5000-entry calendar source answer against its window (organization, source, ids unique,
// days inside) beside making those entries: the check should cost well under half of the making, so that
// the duplicate-id test is not quadratic. Both report the allocations and bytes of one round (`allocs`,
// `bytes`).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/allocation_counters.h"
#include "kit/time/date_time.h"
#include "src/modules/calendar/logic/calendar_source_entries.h"

namespace {

using talvaris::calendar::CalendarDayEntry;
using talvaris::calendar::CalendarWindow;

constexpr const char* kOrganization = "0c9e4b6a-1f2d-4a3b-8c5d-6e7f8a9b0c01";

std::vector<CalendarDayEntry> makeEntries(std::size_t n, const CalendarWindow& window) {
  std::vector<CalendarDayEntry> entries;
  entries.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    entries.push_back(CalendarDayEntry{
        .sourceKey = kit::SharedText(std::string("projects")),
        .entryId = kit::SharedText(std::string("deadline-" + std::to_string(i) + "-0c9e4b6a-1f2d-4a3b")),
        .organizationId = talvaris::OrganizationId::require(kOrganization),
        .title = kit::SharedText(std::string("Project deadline " + std::to_string(i))),
        .detail = kit::SharedText(std::string("Acceptance")),
        .presentationKey = kit::SharedText(std::string("deadline.open")),
        .targetId = kit::SharedText(std::string("project-" + std::to_string(i))),
        .day = talvaris::calendar::calendarShiftDays(window.from, static_cast<int>(i % 7)),
        .exportable = true});
  }
  return entries;
}

CalendarWindow weekWindow() {
  const kit::DateTime from = kit::DateTime::utc(2024, 3, 4);
  return CalendarWindow{from, talvaris::calendar::calendarShiftDays(from, 7), {}};
}

void BM_MakeSourceAnswer(benchmark::State& state) {
  const CalendarWindow window = weekWindow();
  const AllocationCounters counters;
  for (auto _ : state) benchmark::DoNotOptimize(makeEntries(5000, window));
  counters.report(state);
}
BENCHMARK(BM_MakeSourceAnswer)->Unit(benchmark::kMicrosecond);

void BM_CheckSourceAnswer(benchmark::State& state) {
  const CalendarWindow window = weekWindow();
  const std::vector<CalendarDayEntry> entries = makeEntries(5000, window);
  const talvaris::OrganizationId organization = talvaris::OrganizationId::require(kOrganization);
  const AllocationCounters counters;
  for (auto _ : state) {
    talvaris::calendar::checkCalendarSourceAnswer(entries, "projects", organization, window);
    benchmark::ClobberMemory();
  }
  counters.report(state);
}
BENCHMARK(BM_CheckSourceAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
