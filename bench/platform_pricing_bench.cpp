// The pricing editors' change detection: the canonical JSON of an organization price draft with 100 price
// entries, against the first frame (built, laid out, painted) of a pricing editor showing those 100 entries,
// in the same run. Change detection may cost at most a tenth of that frame: Cancel compares the snapshot
// on every press, so it must stay far below drawing the editor once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/table_frame.h"
#include "kit/ui/consumer.h"
#include "kit/ui/key.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/platform_pricing/logic/organization_price_draft.h"
#include "src/modules/platform_pricing/ui/price_input_fields.h"
#include "src/modules/platform_pricing/ui/pricing_editor_frame.h"

namespace {

using talvaris::platform_pricing::PriceEntry;

std::vector<std::shared_ptr<PriceEntry>> entries(int count) {
  std::vector<std::shared_ptr<PriceEntry>> prices;
  for (int i = 0; i < count; ++i) {
    auto entry = std::make_shared<PriceEntry>(PriceEntry::pln());
    entry->amount = std::to_string(100 + i) + ",50";
    entry->basis = i % 2 == 0 ? "gross" : "net";
    entry->rate = "23";
    prices.push_back(std::move(entry));
  }
  return prices;
}

// An editor on the pricing frame with one price entry control per price.
class BenchEditor final : public kit::ui::StatefulWidget {
 public:
  explicit BenchEditor(std::vector<std::shared_ptr<PriceEntry>> prices) : prices(std::move(prices)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::vector<std::shared_ptr<PriceEntry>> prices;
};

class BenchEditorState final : public talvaris::platform_pricing::PricingEditorState<BenchEditor> {
 protected:
  talvaris::platform_pricing::SaveCallback persist() override { return {}; }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    kit::ui::WidgetList children{input("name_pl", "Nazwa", 1, std::string("Serwis Pro"))};
    for (const auto& price : widget().prices) {
      children.push_back(kit::ui::keyed<talvaris::platform_pricing::PriceInputFields>(
          talvaris::platform_pricing::priceInputKey(*price),
          talvaris::platform_pricing::PriceInputFieldsOptions{.price = price}));
    }
    return shell("Cena organizacji", std::move(children), [] {});
  }
};

std::unique_ptr<kit::ui::StateBase> BenchEditor::createState() const {
  return std::make_unique<BenchEditorState>();
}

void BM_PricingEditorFirstFrame(benchmark::State& state) {
  kit::ui::WidgetPtr editor = kit::ui::make<kit::ui::ProviderScope>(
      kit::ui::make<BenchEditor>(entries(static_cast<int>(state.range(0)))), std::vector<kit::Override>{});
  talvaris::bench::measureFirstFrame(state, talvaris::bench::inPolishMaterialApp(std::move(editor)),
                                     "prices");
}
// The reference of the same run.
BENCHMARK(BM_PricingEditorFirstFrame)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_DraftChangeDetection(benchmark::State& state) {
  talvaris::platform_pricing::OrganizationPriceInputs inputs;
  inputs.kind = "module";
  inputs.initialModuleKey = "devices";
  inputs.requestId = [] { return std::string("0f0e0d0c-0b0a-4908-8706-050403020100"); };
  auto draft = talvaris::platform_pricing::OrganizationPriceDraft::open(inputs);
  draft.prices.clear();
  for (const auto& entry : entries(static_cast<int>(state.range(0)))) draft.prices.push_back(*entry);
  for (int i = 0; i < 12; ++i) draft.fields.set("field_" + std::to_string(i), "wartość " + std::to_string(i));
  const std::string baseline = talvaris::platform_pricing::draftSnapshot(draft.draftState());
  for (auto _ : state) {
    const bool unchanged = talvaris::platform_pricing::draftSnapshot(draft.draftState()) == baseline;
    benchmark::DoNotOptimize(unchanged);
  }
  state.counters["prices"] = static_cast<double>(state.range(0));
}
// At most a tenth of BM_PricingEditorFirstFrame/100 of the same run.
BENCHMARK(BM_DraftChangeDetection)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
