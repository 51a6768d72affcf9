// The operator's organization register against the customers table, both inside a material app: one frame
// built, laid out and painted with 2,000 rows each, in the same run. Both build their rows lazily, so the
// register's first frame should stay within 1.5x the customers table's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/customer_rows.h"
#include "bench/table_frame.h"
#include "kit/time/date_time.h"
#include "src/modules/customers/ui/customer_table.h"
#include "src/modules/platform_admin/ui/organization_register_table.h"

namespace {

using kit::ui::WidgetPtr;

std::vector<talvaris::ServiceCompany> organizations(int count) {
  std::vector<talvaris::ServiceCompany> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    talvaris::ServiceCompany c{.id = talvaris::OrganizationId::require("sc-" + std::to_string(i))};
    c.name = (i % 2 == 0 ? "Serwis Maszyn " : "Chłodnictwo ") + std::to_string(i);
    if (i % 4 != 0) c.email = "biuro" + std::to_string(i) + "@example.pl";
    c.status = static_cast<talvaris::ServiceCompanyStatus>(i % 3);
    c.createdAt = kit::DateTime::utc(2026, 1 + i % 12, 1 + i % 28);
    out.push_back(std::move(c));
  }
  return out;
}

void BM_OrganizationRegisterFirstFrame(benchmark::State& state) {
  const auto none = [](const talvaris::ServiceCompany&) {};
  WidgetPtr table = kit::ui::make<talvaris::platform_admin::OrganizationRegisterTable>(
      organizations(static_cast<int>(state.range(0))), false,
      talvaris::platform_admin::OrganizationRowActions{
          .openDetails = none, .statusAction = none, .edit = none, .archive = none, .restore = none});
  talvaris::bench::measureFirstFrame(state, talvaris::bench::inPolishMaterialApp(std::move(table)),
                                     "organizations");
}
BENCHMARK(BM_OrganizationRegisterFirstFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

// The reference: the customers table of as many rows.
void BM_CustomersTableReferenceFirstFrame(benchmark::State& state) {
  talvaris::customers::CustomerTableActions actions{.openCard = [](const talvaris::customers::Customer&) {},
                                                    .edit = [](const talvaris::customers::Customer&) {},
                                                    .archive = [](const talvaris::customers::Customer&) {}};
  WidgetPtr table = kit::ui::make<talvaris::customers::CustomerTable>(
      talvaris::bench::demoCustomers(static_cast<int>(state.range(0))), false, std::move(actions));
  talvaris::bench::measureFirstFrame(state, talvaris::bench::inPolishMaterialApp(std::move(table)),
                                     "customers");
}
BENCHMARK(BM_CustomersTableReferenceFirstFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
