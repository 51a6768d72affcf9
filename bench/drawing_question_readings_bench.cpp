// One keystroke in the review's question editor on a document with 2,000 pool readings and 500
// dimensions: the derived values the keystroke asks (the typed number, whether it uses the selected
// reading, the answer's unit) against laying out the editor's frame after the same keystroke, in the same
// run. The values of the document alone are read once per editor (also measured, for reference). Goal: the
// keystroke's values at most a quarter of the frame.
//
//   taskset -c 5 build/release/bench/bench_drawing_question_readings --benchmark_repetitions=7 \
//     --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <string>

#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/view/drawing_question_editor.h"

namespace {

using kit::Json;
namespace dxf = talvaris::drawing_to_dxf;

// The one shape shared by dimensions and pool entries: both nest this object under "value", so the
// number itself sits one level deeper, at value.value.
Json reading(const std::string& id, double value) {
  return Json::object({{"id", id},
                       {"value", value},
                       {"unit", "mm"},
                       {"origin", "document_annotation"},
                       {"reviewStatus", "proposed"},
                       {"evidence", Json::array()}});
}

// A plate and a hole; the hole's diameter asked, 500 dimensions of it and 2,000 pooled readings.
Json largeDocument() {
  // Values run from 8.00 to 12.99 in steps of 0.01. The rd- prefix keeps these ids apart from the
  // pool's rp- ids, so an id names one reading in the whole document.
  kit::JsonArrayBuilder dimensions;
  for (int i = 0; i < 500; ++i) {
    dimensions.push(Json::object({{"id", "d-" + std::to_string(i)},
                                  {"featureId", "hole"},
                                  {"parameter", "diameter"},
                                  {"value", reading("rd-" + std::to_string(i), 8 + i * 0.01)}}));
  }
  // Values run from 10.00 to 29.99, overlapping the dimensions between 10.00 and 12.99. Each entry
  // names the hole as its candidate and the diameter as its parameter, the same pair the question
  // asks about.
  kit::JsonArrayBuilder pool;
  for (int i = 0; i < 2000; ++i) {
    pool.push(Json::object({{"value", reading("rp-" + std::to_string(i), 10 + i * 0.01)},
                            {"parameter", "diameter"},
                            {"candidateFeatureIds", Json::array({"hole"})}}));
  }
  // The pool hangs on the plate's recognition options although its entries point at the hole, so
  // readings for a feature have to be matched by candidate id and not by the feature that carries
  // them.
  const Json plate = Json::object(
      {{"id", "plate"},
       {"kind", "rectangle"},
       {"role", "outer"},
       {"parameters", Json::object()},
       {"options",
        Json::object({{"recognition", Json::object({{"dimensionReadingPool", std::move(pool).build()}})}})}});
  const Json hole = Json::object({{"id", "hole"},
                                  {"kind", "hole"},
                                  {"role", "hole"},
                                  {"parameters", Json::object()},
                                  {"options", Json::object()}});
  return Json::object({{"documentId", "doc"},
                       {"revision", 1},
                       {"features", Json::array({plate, hole})},
                       {"dimensions", std::move(dimensions).build()}});
}

// Built once and shared by the three benchmarks, so all of them work on the same values and
// building the JSON is not repeated per iteration.
const Json& document() {
  static const Json made = largeDocument();
  return made;
}

// Feature and parameter must match those in largeDocument(), or the readings there would no longer
// concern this question. The id "q" also ends the key by which BM_KeystrokeEditorFrame finds the
// text field.
Json question() {
  return Json::object({{"id", "q"},
                       {"featureId", "hole"},
                       {"parameter", "diameter"},
                       {"kind", "value"},
                       {"code", "drawing.reconstruct.unread_dimension"},
                       {"choices", Json::array()},
                       {"relatedIds", Json::array()}});
}

void BM_KeystrokeDerivedValues(benchmark::State& state) {
  // Constructed outside the loop, as the editor keeps one per document and question; only the
  // calls that depend on the typed text are timed.
  const dxf::DrawingQuestionReadings readings(document(), question(), "en");
  // Selects the last entry of the pool, whose value is 10 + 1999 * 0.01 = 29.99.
  const std::optional<std::string> selected = std::string("rp-1999");
  std::string text = "1";
  for (auto _ : state) {
    // Grows the text by one digit per iteration, 12, 122 and so on up to the seven characters of
    // 1222222, then starts again at 1. The number stays short however many iterations run, and it
    // differs from the one before.
    text = text.size() > 6 ? "1" : text + "2";
    benchmark::DoNotOptimize(dxf::DrawingQuestionReadings::enteredNumber(text));
    benchmark::DoNotOptimize(readings.usesSource(text, selected));
    benchmark::DoNotOptimize(readings.answerUnit(selected, std::nullopt));
  }
  state.counters["annotations"] = static_cast<double>(readings.annotations().size());
}
BENCHMARK(BM_KeystrokeDerivedValues)->Unit(benchmark::kMicrosecond);

// Repeats the whole construction, which the keystroke benchmark does once before its loop, so the
// two figures separate the cost of opening an editor from that of typing in it.
void BM_DocumentValuesOncePerEditor(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(dxf::DrawingQuestionReadings(document(), question(), "en"));
}
BENCHMARK(BM_DocumentValuesOncePerEditor)->Unit(benchmark::kMicrosecond);

void BM_KeystrokeEditorFrame(benchmark::State& state) {
  kit::ui::WidgetTester tester({.surfaceSize = {900, 1600}});
  const dxf::DrawingQuestionEditor::Inputs in{
      .document = document(), .question = question(), .locale = "en", .onSubmit = [](const Json&) {
        return kit::Future<void>::ready();
      }};
  tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
      kit::ui::material::MaterialAppOptions{.home = [in](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<kit::ui::material::Scaffold>(
            kit::ui::material::ScaffoldOptions{.body = kit::ui::make<kit::ui::SingleChildScrollView>(
                                                   kit::ui::make<dxf::DrawingQuestionEditor>(in))});
      }}));
  // Lets the first build and anything it schedules finish, so the loop measures frames caused by
  // keystrokes alone.
  tester.pumpAndSettle();
  const auto* field = tester.widget<kit::ui::material::TextField>(
      kit::ui::find::byKey(kit::ui::Key("drawing-question-value:q")));
  // Without the field or its callback there is nothing to type into, so the run is reported as
  // failed instead of timing frames in which nothing changed.
  if (field == nullptr || !field->options.onChanged) {
    state.SkipWithError("no value field");
    return;
  }
  // Callback and controller are copied out before the loop because each pump may rebuild the
  // editor and replace the widget that field points to.
  const auto onChanged = field->options.onChanged;
  const auto controller = field->options.controller;
  std::string text = "1";
  for (auto _ : state) {
    text = text.size() > 6 ? "1" : text + "2";
    // Same order as real typing: the controller already holds the new text when the callback runs,
    // and the pump then produces the frame for both. The text sequence is that of
    // BM_KeystrokeDerivedValues, so the two times can be set against each other.
    controller->setText(text);
    onChanged(text);
    tester.pump();
  }
}
BENCHMARK(BM_KeystrokeEditorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
