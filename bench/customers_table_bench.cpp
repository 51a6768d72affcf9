// The customers table inside a material app: one frame built, laid out and painted with 100 and with
// 10,000 customers. The rows are a lazy list, so both figures cost about the rows on screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/table_frame.h"
#include "src/modules/customers/ui/customer_table.h"

namespace {

using namespace kit::ui;

std::vector<talvaris::Customer> customers(int count) {
  std::vector<talvaris::Customer> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    talvaris::Customer c{.id = talvaris::CustomerId::require("customer-" + std::to_string(i)),
                         .serviceCompanyId = talvaris::OrganizationId::require("org-1")};
    c.name = (i % 2 == 0 ? "Mleczarnia " : "Piekarnia ") + std::to_string(i);
    if (i % 3 != 0) c.nip = std::to_string(8340000000LL + i);
    if (i % 4 != 0) c.phone = "+48 46 830 " + std::to_string(1000 + i % 9000);
    c.email = "biuro" + std::to_string(i) + "@example.pl";
    out.push_back(std::move(c));
  }
  return out;
}

WidgetPtr app(std::vector<talvaris::Customer> rows) {
  // The table widget itself (taking the list and keying its content) is made here.
  talvaris::CustomerTableActions actions{.openCard = [](const talvaris::Customer&) {},
                                         .edit = [](const talvaris::Customer&) {},
                                         .archive = [](const talvaris::Customer&) {}};
  WidgetPtr table = make<talvaris::CustomerTable>(std::move(rows), false, std::move(actions));
  return talvaris::bench::inPolishMaterialApp(std::move(table));
}

void BM_CustomersTableFirstFrame(benchmark::State& state) {
  talvaris::bench::measureFirstFrame(state, app(customers(static_cast<int>(state.range(0)))), "customers");
}
BENCHMARK(BM_CustomersTableFirstFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page's share on top: copying the filtered list into a new table widget and keying its content,
// which is linear in the customers.
void BM_CustomersTableWidget(benchmark::State& state) {
  const std::vector<talvaris::Customer> rows = customers(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(app(rows));
  state.counters["customers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CustomersTableWidget)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
