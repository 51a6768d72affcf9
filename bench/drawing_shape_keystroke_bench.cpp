// One keystroke in the review's "Add another shape" form: the edit reported to the review (the lock taken,
// the run's result let go) and the whole review screen rebuilt and laid out (one frame), on the largest
// document the geometry contract admits (200 features, 1,000 open questions) against the same keystroke on
// the demo plate (one outline, two holes, one question), in the same run.
// Tiles and controllers are kept across frames. Goal: at most 1.5x.
//
//   taskset -c 5 build/release/bench/bench_drawing_shape_keystroke --benchmark_repetitions=7 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/drawing_to_dxf/view/reconstruction_input.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace {

using kit::Json;
namespace dxf = talvaris::drawing_to_dxf;
namespace geometry = talvaris::geometry;

// A plate with `holes` holes on it, open (underconstrained) with one question, no entities.
Json plateWithHoles(std::size_t holes, std::size_t questions_) {
  kit::JsonArrayBuilder features;
  features.push(Json::object({{"id", "plate"},
                              {"kind", "rectangle"},
                              {"role", "outer"},
                              {"parameters", Json::object()},
                              {"options", Json::object()}}));
  for (std::size_t i = 0; i < holes; ++i) {
    features.push(Json::object({{"id", "h" + std::to_string(i)},
                                {"kind", "hole"},
                                {"role", "hole"},
                                {"baseFeatureId", "plate"},
                                {"parameters", Json::object()},
                                {"options", Json::object()}}));
  }
  Json d = geometry::testing::baseDocument();
  d = geometry::testing::edited(d, "features", std::move(features).build());
  d = geometry::testing::edited(d, "entities", Json::array());
  d = geometry::testing::edited(d, "status", Json("underconstrained"));
  // One open question per hole's diameter, up to the document's 1,000.
  kit::JsonArrayBuilder questions;
  for (std::size_t i = 0; i < std::max<std::size_t>(questions_, 1); ++i) {
    questions.push(
        Json::object({{"id", "q-" + std::to_string(i)},
                      {"featureId", i == 0 ? std::string("plate") : "h" + std::to_string(i % holes)},
                      {"parameter", i == 0 ? "width" : "diameter"},
                      {"code", "drawing.reconstruct.unread_dimension"},
                      {"kind", "value"},
                      {"choices", Json::array()},
                      {"relatedIds", Json::array()}}));
  }
  d = geometry::testing::edited(d, "questions", std::move(questions).build());
  return geometry::testing::sealed(d);
}

void typeInNewShape(benchmark::State& state, std::size_t holes, std::size_t questions) {
  try {
    (void)geometry::GeometryDocument::fromJson(plateWithHoles(holes, questions));
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  const auto tool = dxf::makeDrawingToDxfTool();
  talvaris::ToolInputBinding binding{
      .run = [](const Json&) {},
      .invalidateInput = [] {},
      .result = std::make_shared<const talvaris::ToolRunResult>(talvaris::ToolRunResult::fromManifest(
          tool->manifest(), "run-1",
          Json::object({{"mode", "reconstruct"},
                        {"operation", "loadDraft"},
                        {"document", plateWithHoles(holes, questions)}}))),
      .sessionFingerprint = std::string("bench")};
  kit::ui::WidgetTester tester({.surfaceSize = {1100, 1400}});
  const dxf::ReconstructionInput::Inputs in{.binding = binding, .locale = "pl"};
  tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
      kit::ui::material::MaterialAppOptions{.home = [in](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
            .body =
                kit::ui::make<kit::ui::SingleChildScrollView>(kit::ui::make<dxf::ReconstructionInput>(in))});
      }}));
  tester.pumpAndSettle();
  if (!tester.exists(kit::ui::find::byKey(kit::ui::Key("drawing-review")))) {
    state.SkipWithError("the document was not taken");
    return;
  }
  const kit::ui::material::TextField* field = nullptr;
  for (kit::ui::Element* element :
       tester.findAll(kit::ui::find::byKey(kit::ui::Key("drawing-feature-value:new:width"))))
    if (const auto* f = dynamic_cast<const kit::ui::material::TextField*>(&element->widget())) field = f;
  if (field == nullptr || !field->options.onChanged) {
    state.SkipWithError("no shape field");
    return;
  }
  // The first keystroke takes the review's lock; every later one is the form's own edit and its frame.
  const auto onChanged = field->options.onChanged;
  std::string text = "1";
  onChanged(text);
  tester.pump();
  for (auto _ : state) {
    text.push_back('2');
    onChanged(text);
    tester.pump();
  }
  state.counters["features"] = static_cast<double>(holes + 1);
  state.counters["questions"] = static_cast<double>(questions);
}

void BM_ShapeKeystrokeDemoPlate(benchmark::State& state) {
  typeInNewShape(state, 2, 1);
}
BENCHMARK(BM_ShapeKeystrokeDemoPlate)->Unit(benchmark::kMillisecond);

// The document's own limits: 200 features, 1,000 questions.
void BM_ShapeKeystrokeLargest(benchmark::State& state) {
  typeInNewShape(state, 199, 1000);
}
BENCHMARK(BM_ShapeKeystrokeLargest)->Unit(benchmark::kMillisecond);

}  // namespace
