// One keystroke in a custom provision of the guided creator: the provision's text written into the
// document and the scene rebuilt and laid out (one frame), with 100 provisions and 50 annexes against the
// same keystroke with one provision and no annex, in the same run. Goal: at most 1.5x.
//
//   taskset -c 5 build/release/bench/bench_contract_provision_keystroke --benchmark_repetitions=7 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "kit/ui/material/text_field.h"
#include "kit/ui/testing/finders.h"
#include "src/tools/contracts_b2b/view/testing/creator_scene_world.h"

namespace {

using kit::Json;
namespace contracts = talvaris::contracts_b2b;

void typeInProvision(benchmark::State& state, std::size_t provisions, std::size_t annexes) {
  kit::JsonArrayBuilder refs;
  for (std::size_t i = 0; i < annexes; ++i)
    refs.push(Json{{"attachmentId", "annex-" + std::to_string(i)},
                   {"revision", 3},
                   {"caption", "Załącznik " + std::to_string(i)},
                   {"target", "document"}});
  auto tester = contracts::testing::showScene(
      900, contracts::testing::SceneSetup{
               .height = 1200, .provisions = provisions, .annexes = std::move(refs).build()});
  if (!contracts::testing::startCreatorDraft(*tester)) {
    state.SkipWithError("no document");
    return;
  }
  // The provisions' card opened, as for typing in it.
  tester->tap(kit::ui::find::text(contracts::testing::flowOf(*tester).t("custom")));
  tester->pumpAndSettle();
  const kit::ui::material::TextField* field = nullptr;
  for (kit::ui::Element* element : tester->findAll(kit::ui::find::byKey(kit::ui::Key("p-0"))))
    if (const auto* f = dynamic_cast<const kit::ui::material::TextField*>(&element->widget())) field = f;
  if (field == nullptr || !field->options.onChanged) {
    state.SkipWithError("no provision field");
    return;
  }
  // The field's callback writes through the flow by the provision's id, so it stays good over rebuilds.
  const auto onChanged = field->options.onChanged;
  std::string text = "Postanowienie";
  for (auto _ : state) {
    text.push_back('a');
    onChanged(text);
    tester->pump();
  }
  state.counters["provisions"] = static_cast<double>(provisions);
  state.counters["annexes"] = static_cast<double>(annexes);
}

void BM_ProvisionKeystrokeOne(benchmark::State& state) {
  typeInProvision(state, 1, 0);
}
BENCHMARK(BM_ProvisionKeystrokeOne)->Unit(benchmark::kMillisecond);

void BM_ProvisionKeystroke100With50Annexes(benchmark::State& state) {
  typeInProvision(state, 100, 50);
}
BENCHMARK(BM_ProvisionKeystroke100With50Annexes)->Unit(benchmark::kMillisecond);

}  // namespace
