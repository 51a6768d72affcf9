// The operator's customer operations with 2,000 cases: a keystroke in the search filters the cases by the
// search text each case got once per reply; the reference is the card's first frame with them (built,
// laid out and painted), in the same run. The filter should cost at most a tenth of that frame. Reading
// the reply into cases (once per reply) is measured beside them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/table_frame.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/platform_admin/logic/customer_operations.h"
#include "src/modules/platform_admin/ui/platform_operations_section.h"

namespace {

using kit::Json;

Json demoReply(int count) {
  kit::JsonArrayBuilder cases;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    cases.push(Json{
        {"caseId", "case-" + n},
        {"revision", 1 + i % 5},
        {"orderId", "order-" + n},
        {"purpose", i % 3 == 0 ? "invoice" : "support"},
        {"workflow", i % 4 == 0 ? "new" : "in_progress"},
        {"content",
         Json{{"email", "klient" + n + "@example.pl"},
              {"customerNote", "Prośba o fakturę do zamówienia " + n},
              {"buyerSnapshot", Json{{"fields", Json{{"displayName", "Firma Serwisowa " + n},
                                                     {"registeredAddress", Json{{"line1", "ul. Polna " + n},
                                                                                {"postalCode", "00-001"},
                                                                                {"city", "Warszawa"}}},
                                                     {"countryCode", "PL"}}}}}}},
        {"order", Json{{"orderNumber", "ZAM/2026/" + n},
                       {"status", "paid"},
                       {"amountMinor", 1000 + i},
                       {"currency", "PLN"}}},
        {"paymentEvidence", Json::array({Json{{"state", "succeeded"}}})},
        {"delivery", Json::array()},
        {"history", Json::array()}});
  }
  return Json{{"newCount", count / 4}, {"cases", cases.build()}};
}

// One keystroke: the query as typed, then the cases that match it (about one in a hundred).
void BM_CustomerCasesFilterOnKeystroke(benchmark::State& state) {
  const talvaris::platform_admin::CustomerOperations operations =
      talvaris::platform_admin::customerOperationsOf(demoReply(static_cast<int>(state.range(0))));
  std::size_t found = 0;
  for (auto _ : state) {
    const std::string query = talvaris::platform_admin::customerSearchQuery(" Zamówienia 12");
    found = talvaris::platform_admin::matchingCases(operations, query).size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["cases"] = static_cast<double>(state.range(0));
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_CustomerCasesFilterOnKeystroke)->Arg(2000)->Unit(benchmark::kMillisecond);

// Once per reply: every case taken apart with its search text.
void BM_CustomerCasesReadOncePerReply(benchmark::State& state) {
  const Json reply = demoReply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvaris::platform_admin::customerOperationsOf(reply).cases.size());
  }
  state.counters["cases"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CustomerCasesReadOncePerReply)->Arg(2000)->Unit(benchmark::kMillisecond);

// The reference: the card's first frame with the same cases.
void BM_CustomerOperationsCardReferenceFirstFrame(benchmark::State& state) {
  auto operations = std::make_shared<const talvaris::platform_admin::CustomerOperations>(
      talvaris::platform_admin::customerOperationsOf(demoReply(static_cast<int>(state.range(0)))));
  kit::ui::WidgetPtr card = kit::ui::make<kit::ui::ProviderScope>(
      kit::ui::make<kit::ui::SingleChildScrollView>(
          kit::ui::make<talvaris::platform_admin::PlatformCustomerOperations>()),
      std::vector<kit::Override>{
          talvaris::platform_admin::platformCustomerOperationsProvider.overrideWithValue(
              std::shared_ptr<const talvaris::platform_admin::CustomerOperations>(operations))});
  talvaris::bench::measureFirstFrame(state, talvaris::bench::inPolishMaterialApp(std::move(card)), "cases");
}
BENCHMARK(BM_CustomerOperationsCardReferenceFirstFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
