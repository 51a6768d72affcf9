// The organization's commerce catalogue with its products in four collapsed preset groups: the first
// frame's build, layout and paint of 200 products, whose goal is at most 1.5 times the frame of 20 products
// (the counter `over20`, both timed in the same loop). A collapsed group costs its title, not its cards.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/table_frame.h"
#include "kit/state/provider_container.h"
#include "kit/ui/consumer.h"
#include "kit/ui/scroll_view.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/commerce/testing/commerce_fakes.h"
#include "src/modules/commerce/ui/organization_commerce_catalog.h"

namespace {

using kit::Json;
using Clock = std::chrono::steady_clock;

constexpr int kGroups = 4;  // the presets the products fall into, in turn

// Product i falls to preset i % kGroups, so 20 products give four groups of 5 and 200 give four
// groups of 50. The number of group titles is the same in both catalogues; only what lies under
// them grows tenfold.
Json catalogOf(int products) {
  kit::JsonArrayBuilder rows;
  for (int i = 0; i < products; ++i) {
    const std::string n = std::to_string(i);
    const std::string group = std::to_string(i % kGroups);
    rows.push(Json{
        {"priceVersionId", "pv-" + n},
        {"presetVersionId", "ps-" + group},
        {"presetName", "Serwis CMMS " + group},
        {"moduleKeys", Json::array({"customers", "devices", "maintenance"})},
        {"requiredModules", Json::array()},
        {"group", Json{{"regionCurrencies", Json{{"PL", "PLN"}}}, {"defaultCurrency", "EUR"}}},
        {"definition",
         Json{{"kind", "preset_variant"},
              {"visibility", "public"},
              {"period", Json{{"unit", "month"}, {"count", 1}}},
              {"names", Json{{"pl", "Wariant " + n}, {"en", "Variant " + n}}},
              {"descriptions", Json{{"pl", "Do 5 kont i 500 urządzeń."}, {"en", "Up to 5 accounts."}}},
              {"limits",
               Json{{"maxUsers", 5}, {"maxEmployees", 10}, {"maxCustomers", 200}, {"maxDevices", 500}}},
              {"prices",
               Json::array({Json{{"currency", "PLN"}, {"amountMinor", 24900 + i}, {"taxFacts", "VAT 23%"}},
                            Json{{"currency", "EUR"}, {"amountMinor", 5900 + i}}})}}}});
  }
  return Json{{"products", rows.build()},
              {"licensedModuleKeys", Json::array({"customers"})},
              {"excludedModuleKeys", Json::array()},
              {"organizationId", talvaris::commerce::fakes::kOrg},
              {"currentSnapshotId", "snap-1"},
              {"renewalRevision", 1},
              {"addonAccessVersion", 1}};
}

// The members are destroyed in reverse order: the app first, then the container it was built on,
// then the sources whose overrides the container took. Reordering the fields would change that.
struct CatalogFrame {
  talvaris::commerce::fakes::CommerceSources sources;
  std::unique_ptr<kit::ProviderContainer> container;
  kit::ui::WidgetPtr app;

  explicit CatalogFrame(int products) {
    std::vector<kit::Override> overrides = sources.overrides();
    overrides.push_back(talvaris::platformLanguageTagProvider.overrideWithValue(std::string("pl-PL")));
    // The overrides are moved in here, so the language tag has to be appended before this line.
    container = std::make_unique<kit::ProviderContainer>(std::move(overrides));
    app = kit::ui::make<kit::ui::UncontrolledProviderScope>(
        *container,
        talvaris::bench::inPolishMaterialApp(kit::ui::make<kit::ui::SingleChildScrollView>(
            kit::ui::make<talvaris::commerce::OrganizationCommerceCatalog>(
                talvaris::commerce::OrganizationCommerceCatalogOptions{.catalog = catalogOf(products)}))));
  }
  // The first frame of a fresh root, and the time it took.
  Clock::duration draw() {
    // Made before the clock starts, and destroyed only after the return value is computed, so
    // neither setting up nor tearing down the root counts as frame time.
    auto frame = std::make_unique<talvaris::bench::HeadlessFrame>();
    const Clock::time_point start = Clock::now();
    frame->root.setRootWidget(app);
    frame->root.drawFrameNow();
    benchmark::DoNotOptimize(frame->root.renderView().size());
    return Clock::now() - start;
  }
};

void BM_CommerceCatalogCollapsedFirstFrame(benchmark::State& state) {
  // Catalogue, container and widget are built once per size and reused by each draw; only the root
  // is new, which keeps the catalogue's JSON out of the timing.
  CatalogFrame small(20);
  CatalogFrame large(200);
  small.draw();  // formatters cached once
  large.draw();
  Clock::duration twenty{};
  Clock::duration twoHundred{};
  for (auto _ : state) {
    // The two sizes alternate within one iteration, so a slower spell of the machine weighs on
    // both sums alike.
    twenty += small.draw();
    twoHundred += large.draw();
  }
  // A ratio of summed times: 40 ms for the small frames and 50 ms for the large ones give 1.25,
  // inside the goal. A zero sum is replaced by 1 tick to avoid dividing by zero.
  state.counters["over20"] =
      static_cast<double>(twoHundred.count()) / static_cast<double>(twenty.count() > 0 ? twenty.count() : 1);
}
// The time printed per iteration covers both frames and the making of their roots, so it is not
// the cost of the large catalogue alone.
BENCHMARK(BM_CommerceCatalogCollapsedFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
