// The rental schedule of a 31-day window holding 500 rentals of ten days each (5,000 calendar entries): the
// bare JSON parse of the reply, and its strict projection into the calendar's entries. The projection should
// cost at most twice the parse. Both report the allocations and bytes of one round (`allocs`, `bytes`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/allocation_counters.h"
#include "kit/json/document.h"
#include "kit/time/date_time.h"
#include "src/modules/calendar_sources/logic/rental_calendar_projection.h"

namespace {

using kit::Json;

constexpr const char* kOrganization = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
constexpr int kDays = 31;
constexpr int kRentals = 500;
constexpr int kRentalDays = 10;

// January 2026 in Warsaw: midnight is 23:00 UTC of the day before.
kit::DateTime warsawMidnight(int day) {
  return kit::DateTime::utc(2026, 1, 1) + std::chrono::hours(24 * (day - 1) - 1);
}

std::string scheduleReply() {
  kit::JsonArrayBuilder days;
  for (int d = 1; d <= kDays; ++d) {
    char day[16];
    std::snprintf(day, sizeof day, "2026-01-%02d", d);
    days.push(Json{
        {"day", day}, {"start", warsawMidnight(d).toIso8601()}, {"end", warsawMidnight(d + 1).toIso8601()}});
  }
  kit::JsonArrayBuilder entries;
  for (int i = 0; i < kRentals; ++i) {
    char id[40];
    std::snprintf(id, sizeof id, "e4f6a8b0-2c3d-4000-8000-%012d", i);
    // Ten days each, from 08:00 on its first day to 16:00 on its tenth.
    const int first = 1 + i % (kDays - kRentalDays + 1);
    entries.push(
        Json{{"id", id},
             {"startsAt", (warsawMidnight(first) + std::chrono::hours(8)).toIso8601()},
             {"endsAt", (warsawMidnight(first + kRentalDays - 1) + std::chrono::hours(16)).toIso8601()},
             {"status", i % 3 == 0 ? "reserved" : "issued"},
             {"resourceName", i % 5 == 0 ? Json(nullptr) : Json("Koparka gąsienicowa CAT 301")},
             {"number", "NAJ/2026/" + std::to_string(100 + i)}});
  }
  return kit::json::compact(Json{{"organizationId", kOrganization},
                                 {"timeZone", "Europe/Warsaw"},
                                 {"days", std::move(days).build()},
                                 {"entries", std::move(entries).build()}});
}

talvaris::calendar::CalendarWindow january() {
  const kit::DateTime from = kit::DateTime::local(2026, 1, 1);
  return talvaris::calendar::CalendarWindow{from, talvaris::calendar::calendarShiftDays(from, kDays), {}};
}

void BM_RentalScheduleParseOnly(benchmark::State& state) {
  const std::string reply = scheduleReply();
  const AllocationCounters counters;
  for (auto _ : state) benchmark::DoNotOptimize(kit::json::parseStrict(reply, "rental schedule"));
  counters.report(state);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(reply.size()));
}
BENCHMARK(BM_RentalScheduleParseOnly)->Unit(benchmark::kMicrosecond);

void BM_RentalScheduleProjectOnly(benchmark::State& state) {
  const Json reply = kit::json::parseStrict(scheduleReply(), "rental schedule");
  const talvaris::calendar::CalendarWindow window = january();
  const talvaris::OrganizationId organization = talvaris::OrganizationId::require(kOrganization);
  const AllocationCounters counters;
  for (auto _ : state) {
    const auto entries = talvaris::calendar_sources::projectRentalCalendar(reply, window, organization);
    if (entries.size() != static_cast<std::size_t>(kRentals * kRentalDays)) {
      state.SkipWithError("Rental projection size mismatch");
    }
    benchmark::DoNotOptimize(entries);
  }
  counters.report(state);
}
BENCHMARK(BM_RentalScheduleProjectOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
