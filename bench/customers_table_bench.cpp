// The customers table inside a material app: one frame built, laid out and painted with 100 and with
// 10,000 customers. The rows are a lazy list, so both figures cost about the rows on screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/customer_rows.h"
#include "bench/table_frame.h"
#include "src/modules/customers/ui/customer_table.h"

namespace {

using namespace kit::ui;

WidgetPtr app(std::vector<talvaris::customers::Customer> rows) {
  // The table widget itself (taking the list and keying its content) is made here.
  talvaris::customers::CustomerTableActions actions{.openCard = [](const talvaris::customers::Customer&) {},
                                                    .edit = [](const talvaris::customers::Customer&) {},
                                                    .archive = [](const talvaris::customers::Customer&) {}};
  WidgetPtr table = make<talvaris::customers::CustomerTable>(std::move(rows), false, std::move(actions));
  return talvaris::bench::inPolishMaterialApp(std::move(table));
}

void BM_CustomersTableFirstFrame(benchmark::State& state) {
  talvaris::bench::measureFirstFrame(
      state, app(talvaris::bench::demoCustomers(static_cast<int>(state.range(0)))), "customers");
}
BENCHMARK(BM_CustomersTableFirstFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page's share on top: copying the filtered list into a new table widget and keying its content,
// which is linear in the customers.
void BM_CustomersTableWidget(benchmark::State& state) {
  const std::vector<talvaris::customers::Customer> rows =
      talvaris::bench::demoCustomers(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(app(rows));
  state.counters["customers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CustomersTableWidget)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
