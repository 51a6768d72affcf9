// The pricing editors' change detection: the canonical JSON of an organization price draft with 100 price
// entries, against the first frame (built, laid out, painted) of a pricing editor showing those 100 entries,
// in the same run. Change detection may cost at most a tenth of that frame: Cancel compares the snapshot
// on every press, so it must stay far below drawing the editor once.
// The bulk tool price editor: one keystroke in a price of its 100 rows (all ticked, each showing its price
// control) and the frame after it, against the editor's first frame with those 100 rows, in the same run.
// Goal: at most a tenth.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/table_frame.h"
#include "kit/ui/consumer.h"
#include "kit/ui/key.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/platform_pricing/logic/organization_price_draft.h"
#include "src/modules/platform_pricing/ui/bulk_tool_price_editor.h"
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

std::vector<kit::Json> bulkFamilies(int count) {
  std::vector<kit::Json> families;
  for (int i = 0; i < count; ++i) {
    const std::string id = "f-" + std::to_string(i);
    kit::Json definition = kit::Json::object(
        {{"kind", "capability_units"},
         {"billingModel", "one_time"},
         {"capabilityKey", "sheet.generate"},
         {"names", kit::Json::object({{"pl", "Cena " + id}, {"en", "Price " + id}, {"de", "Preis " + id}})},
         {"unitsPerPack", 1},
         {"prices", kit::Json::array({kit::Json::object({{"currency", "PLN"},
                                                         {"amountMinor", 1900 + i},
                                                         {"netAmountMinor", 1545},
                                                         {"taxBehavior", "inclusive"}})})}});
    families.push_back(kit::Json::object(
        {{"id", id},
         {"code", "tool_" + id},
         {"revision", 1},
         {"bulkPublicationAllowed", true},
         {"versions",
          kit::Json::array({kit::Json::object({{"id", "v-" + id}, {"definition", definition}})})}}));
  }
  return families;
}

kit::ui::WidgetPtr bulkEditor(int rows) {
  return kit::ui::make<talvaris::platform_pricing::BulkToolPriceEditor>(
      bulkFamilies(rows), [](kit::Json) { return kit::Future<bool>::ready(true); });
}

void BM_BulkEditorFirstFrame(benchmark::State& state) {
  talvaris::bench::measureFirstFrame(
      state,
      talvaris::bench::inPolishMaterialApp(
          kit::ui::make<kit::ui::SingleChildScrollView>(bulkEditor(static_cast<int>(state.range(0))))),
      "rows");
}
// The reference of the same run.
BENCHMARK(BM_BulkEditorFirstFrame)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BulkEditorKeystroke(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  kit::ui::WidgetTester tester(kit::ui::WidgetTester::Options{.surfaceSize = {1400, 900}});
  tester.pumpWidget(
      talvaris::bench::inPolishMaterialApp(kit::ui::make<kit::ui::SingleChildScrollView>(bulkEditor(rows))));
  for (int i = 0; i < rows; ++i) {
    const auto* tick = tester.widget<kit::ui::material::CheckboxListTile>(
        kit::ui::find::byKey(kit::ui::Key("bulk-price-f-" + std::to_string(i))));
    if (tick == nullptr || !tick->options.onChanged) {
      state.SkipWithError("no tick box");
      return;
    }
    tick->options.onChanged(true);
  }
  tester.pump();
  const std::vector<kit::ui::Element*> amounts =
      tester.findAll(kit::ui::find::byKey(kit::ui::Key("price-input-amount")));
  const auto* field = amounts.size() == static_cast<std::size_t>(rows)
                          ? dynamic_cast<const kit::ui::material::TextField*>(&amounts[rows / 2]->widget())
                          : nullptr;
  if (field == nullptr || !field->options.controller) {
    state.SkipWithError("no price field in every row");
    return;
  }
  const auto controller = field->options.controller;
  std::string text = "19";
  for (auto _ : state) {
    text.push_back(text.size() % 2 == 0 ? '5' : ',');
    if (text.size() > 8) text = "19";
    controller->setText(text);
    tester.pump();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
// At most a tenth of BM_BulkEditorFirstFrame/100 of the same run.
BENCHMARK(BM_BulkEditorKeystroke)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
