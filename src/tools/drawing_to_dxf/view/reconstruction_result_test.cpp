// The reconstruct mode's views: the source graph summary's lines (counts unformatted, hole sizes from the
// parameters or a derivation, rejected holes left out, relations once each, a kind without a text), and the
// result's download buttons (order, labels, which callback they call, nothing without a result id, the
// notice of a missing solid).
#include "src/tools/drawing_to_dxf/view/reconstruction_result.h"

#include <gtest/gtest.h>

#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::drawing_to_dxf {
namespace {

using geometry::testing::edited;
using namespace talvaris::testing::screen_test_names;

Json record(Json value, const char* status = "proposed", const char* unit = "mm") {
  return Json::object({{"value", std::move(value)}, {"unit", unit}, {"reviewStatus", status}});
}

Json feature(const std::string& id, const char* kind, const char* role, Json parameters,
             Json options = Json::object()) {
  return Json::object({{"id", id},
                       {"kind", kind},
                       {"role", role},
                       {"parameters", std::move(parameters)},
                       {"options", std::move(options)}});
}

Json graphOf(int vertices, int lines, int curves, int holes, std::vector<const char*> relations) {
  kit::JsonArrayBuilder nodes, edges, loops, kinds;
  for (int i = 0; i < vertices; ++i) nodes.push(Json::object({{"kind", "vertex"}}));
  nodes.push(Json::object({{"kind", "junction"}}));
  for (int i = 0; i < lines; ++i) edges.push(Json::object({{"kind", "segment_candidate"}}));
  for (int i = 0; i < curves; ++i) edges.push(Json::object({{"kind", "curve_candidate"}}));
  for (int i = 0; i < holes; ++i) loops.push(Json::object({{"role", "hole"}}));
  loops.push(Json::object({{"role", "outer"}}));
  for (const char* kind : relations) kinds.push(Json::object({{"kind", kind}}));
  return Json::object({{"nodes", std::move(nodes).build()},
                       {"edges", std::move(edges).build()},
                       {"loops", std::move(loops).build()},
                       {"relations", std::move(kinds).build()}});
}

Json summaryDocument() {
  return Json::object(
      {{"features",
        Json::array({feature("plate", "rectangle", "outer", Json::object(),
                             Json::object({{"recognitionGraph",
                                            graphOf(4, 3, 1, 2, {"parallel", "parallel", "inside"})}})),
                     feature("h1", "circle", "hole", Json::object({{"diameter", record(8)}})),
                     feature("h2", "circle", "hole", Json::object({{"diameter", record(8, "confirmed")}})),
                     feature("gone", "circle", "hole", Json::object({{"diameter", record(9)}}),
                             Json::object({{"rejected", true}})),
                     feature("s", "slot", "hole", Json::object({{"width", record(8.0, "confirmed")}})),
                     feature("r", "hole", "hole", Json::object({{"radius", record(4.5)}})),
                     feature("q", "hole", "hole", Json::object())})},
       {"derivations",
        Json::array({Json::object({{"target", "s.length"}, {"value", record(20, "confirmed")}})})}});
}

TEST(SourceGraphSummary, LinesOfTheRecognisedStructure) {
  const std::optional<SourceGraphLines> en = sourceGraphLines(summaryDocument(), "en");
  ASSERT_TRUE(en);
  EXPECT_EQ(en->counts, "Vertices: 4 · lines: 3 · arcs/curves: 1 · holes: 2");
  EXPECT_EQ(en->holes,
            (std::vector<std::string>{"1. Circle · Ø 8 mm ?", "2. Circle · Ø 8 mm",
                                      "3. Slot · 20 mm × 8.0 mm", "4. Hole · R 4.5 mm ?", "5. Hole · Ø ?"}));
  EXPECT_EQ(en->relations, "Parallel · Hole inside the part");
  const std::optional<SourceGraphLines> pl = sourceGraphLines(summaryDocument(), "pl");
  EXPECT_EQ(pl->holes[2], "3. Otwór podłużny · 20 mm × 8.0 mm");
  // A kind without a text reads as the neutral label, not as a failure.
  const Json odd =
      edited(summaryDocument(), "features.0.options.recognitionGraph.relations",
             Json::array({Json::object({{"kind", "tangent"}}), Json::object({{"kind", "inside"}})}));
  EXPECT_EQ(sourceGraphLines(odd, "en")->relations, "Unknown · Hole inside the part");
  // No graph, no summary; no relations, no relation line.
  EXPECT_FALSE(sourceGraphLines(edited(summaryDocument(), "features.0.options", Json::object()), "en"));
  const Json quiet =
      edited(summaryDocument(), "features.0.options.recognitionGraph.relations", Json::array());
  EXPECT_EQ(sourceGraphLines(quiet, "en")->relations, "");
}

TEST(SourceGraphSummary, HoleSizes) {
  const Json none = Json::object();
  const struct {
    const char* name;
    Json feature;
    const char* text;
  } cases[] = {
      {"a proposed diameter", feature("a", "circle", "hole", Json::object({{"diameter", record(8)}})),
       "Ø 8 mm ?"},
      {"a diameter before a radius",
       feature("a", "circle", "hole", Json::object({{"diameter", record(8)}, {"radius", record(4)}})),
       "Ø 8 mm ?"},
      {"a unit missing",
       feature("a", "circle", "hole", Json::object({{"diameter", Json::object({{"value", 3}})}})), "Ø 3 ? ?"},
      {"a value that is text",
       feature("a", "circle", "hole", Json::object({{"diameter", Json::object({{"value", "8"}})}})), "Ø ?"},
      {"a slot without sizes", feature("a", "slot", "hole", Json::object()), "? × ?"},
  };
  for (const auto& c : cases) EXPECT_EQ(holeMeasurements(c.feature, none), c.text) << c.name;
}

struct Pressed {
  std::vector<std::string> texts;
  int enabled = 0;
  std::vector<std::string> artifacts;
  int results = 0;
};

Pressed press(const Json& payload, bool artifactCallback, bool resultCallback) {
  kit::ui::WidgetTester tester({.surfaceSize = {900, 900}});
  auto pressed = std::make_shared<Pressed>();
  ToolResultBinding binding{.result = std::make_shared<const ToolRunResult>(ToolRunResult::Fields{
                                .toolKey = ToolKey("drawing_to_dxf"), .payload = payload})};
  if (artifactCallback)
    binding.exportArtifact = [pressed](const std::string& name) { pressed->artifacts.push_back(name); };
  if (resultCallback) binding.exportResult = [pressed] { ++pressed->results; };
  tester.pumpWidget(make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [binding](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return make<material::Scaffold>(
            material::ScaffoldOptions{.body = make<ReconstructionResult>(binding, "en")});
      }}));
  tester.pumpAndSettle();
  for (const std::string& name : deliveredFileNames(payload)) {
    const kit::ui::Finder button = find::byKey(kit::ui::Key("drawing-download:" + name));
    if (!tester.exists(button) || !tester.isEnabled(button)) continue;
    ++pressed->enabled;
    tester.tap(button);
  }
  pressed->texts = tester.texts();
  return *pressed;
}

Json payload() {
  const auto artifact = [](const char* name) { return Json::object({{"safeFileName", name}}); };
  return Json::object(
      {{"mode", "reconstruct"},
       {"resultId", "r"},
       {"sheetSolid", Json::object({{"status", "unavailable"}})},
       {"artifact", artifact("drawing.dxf")},
       {"solidArtifact", artifact("sheet-metal-3d.dxf")},
       {"additionalExports", Json::array({Json::object({{"artifact", artifact("sheet-metal.step")}}), Json(3),
                                          Json::object({{"artifact", artifact("drawing.svg")}})})}});
}

TEST(ReconstructionResult, OneButtonPerFileAndItsCallback) {
  EXPECT_EQ(deliveredFileNames(payload()), (std::vector<std::string>{"drawing.dxf", "sheet-metal-3d.dxf",
                                                                     "sheet-metal.step", "drawing.svg"}));
  const Pressed both = press(payload(), true, true);
  EXPECT_EQ(both.artifacts, deliveredFileNames(payload()));
  EXPECT_EQ(both.results, 0);
  EXPECT_EQ(
      both.texts,
      (std::vector<std::string>{
          "The 2D DXF is ready. A 3D model could not be made for this geometry; check the closed "
          "outline and holes.",
          "Download 2D DXF", "Download 3D DXF — part with thickness", "Download STEP", "Download SVG"}));
  EXPECT_EQ(press(payload(), false, true).results, 4);
  const Pressed neither = press(payload(), false, false);
  EXPECT_EQ(neither.enabled, 0);
  EXPECT_EQ(neither.texts.size(), 5u);
  // Without a result id nothing shows, files or not; a solid that was made has no notice.
  EXPECT_TRUE(press(edited(payload(), "resultId", std::nullopt), true, true).texts.empty());
  EXPECT_EQ(press(edited(payload(), "sheetSolid", Json()), true, true).texts.front(), "Download 2D DXF");
  EXPECT_EQ(downloadKeyOf("drawing.dxf"), "exportFlat");
  EXPECT_EQ(downloadKeyOf("other.dxf"), "exportFlat");
  EXPECT_EQ(downloadKeyOf("drawing.pdf"), "exportPdf");
  EXPECT_EQ(downloadKeyOf("sheet-metal.stl"), "exportStl");
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
