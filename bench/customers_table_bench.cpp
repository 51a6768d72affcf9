// The customers table inside a material app: one frame built, laid out and painted with 100 and with
// 10,000 customers. The rows are a lazy list, so both figures cost about the rows on screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/customer_rows.h"
#include "bench/table_frame.h"

namespace {

using namespace kit::ui;

void BM_CustomersTableFirstFrame(benchmark::State& state) {
  talvaris::bench::measureFirstFrame(
      state,
      talvaris::bench::customersTableApp(talvaris::bench::demoCustomers(static_cast<int>(state.range(0)))),
      "customers");
}
BENCHMARK(BM_CustomersTableFirstFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page's share on top: copying the filtered list into a new table widget and keying its content,
// which is linear in the customers.
void BM_CustomersTableWidget(benchmark::State& state) {
  const std::vector<talvaris::customers::Customer> rows =
      talvaris::bench::demoCustomers(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(talvaris::bench::customersTableApp(rows));
  state.counters["customers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CustomersTableWidget)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
