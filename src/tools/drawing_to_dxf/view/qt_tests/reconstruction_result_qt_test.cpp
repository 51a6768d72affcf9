// The reconstruction result over Qt: screenshots of a delivery (the recognised structure with its holes and
// relations above the six download buttons) in English and German, and of a delivery without a solid
// (the notice first), light theme.
#include <gtest/gtest.h>

#include <chrono>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::drawing_to_dxf {
namespace {

using geometry::testing::baseDocument;
using geometry::testing::edited;
using namespace talvaris::testing::screen_test_names;

// Feeds a hand-built reconstruct payload to the tool's result view in a Qt host and saves a
// picture of what it paints. deliveryPayload puts the run's fields and files around the document
// from recognisedDocument; screenshot then wraps the payload in a binding, mounts the view and
// grabs the window after the first painted frame. No reconstruction runs and the binding's
// callbacks do nothing, so the payload, the language and the theme decide what appears. The
// fixture adds no state, and each screenshot call creates its own host.
class ReconstructionResultQt : public talvaris::testing::ScreenshotTest {};

// The four lists differ in length (four nodes, five edges, one loop, three relations), so a count
// shown under the wrong label stands out in the picture. The one loop has the role hole, and the
// delivery test looks for the part source-graph-hole:1.
Json recognisedDocument() {
  Json graph = Json::object(
      {{"nodes", Json::array({Json::object({{"kind", "vertex"}}), Json::object({{"kind", "vertex"}}),
                              Json::object({{"kind", "vertex"}}), Json::object({{"kind", "vertex"}})})},
       {"edges",
        Json::array(
            {Json::object({{"kind", "segment_candidate"}}), Json::object({{"kind", "segment_candidate"}}),
             Json::object({{"kind", "segment_candidate"}}), Json::object({{"kind", "segment_candidate"}}),
             Json::object({{"kind", "curve_candidate"}})})},
       {"loops", Json::array({Json::object({{"role", "hole"}})})},
       {"relations", Json::array({Json::object({{"kind", "parallel"}}), Json::object({{"kind", "inside"}}),
                                  Json::object({{"kind", "shared_vertical_axis"}})})}});
  // Numbers in the dotted path are array positions: the graph goes into the options of the first
  // feature, and the diameter of 10 into the second. Both edits therefore depend on the order of
  // the features in baseDocument.
  Json document = edited(baseDocument(), "features.0.options.recognitionGraph", graph);
  return edited(document, "features.1.parameters.diameter", geometry::testing::valueObject("d", 10));
}

// With solid true the payload carries six files: drawing.dxf, four additional exports and
// sheet-metal-3d.dxf. With false it carries three, the DXF, the PDF and the SVG, and sheetSolid
// has the status unavailable.
Json deliveryPayload(bool solid) {
  kit::JsonObjectBuilder payload;
  payload.set("mode", "reconstruct")
      .set("document", recognisedDocument())
      .set("resultId", "22222222-2222-4222-8222-222222222222")
      .set("operationId", "11111111-1111-4111-8111-111111111111")
      .set("sheetSolid", solid ? Json::object({{"status", "ok"}}) : Json::object({{"status", "unavailable"}}))
      .set("artifact", testing::artifactJson("dxf", "drawing.dxf", "application/dxf", "drawing.dxf"))
      .set("dxfBase64", kit::base64Encode(std::string("drawing.dxf")));
  kit::JsonArrayBuilder exports;
  // Both branches spell out the vector type because the conditional operator cannot take bare
  // braced lists.
  const std::vector<std::pair<std::string, std::string>> files =
      solid ? std::vector<std::pair<std::string, std::string>>{{"sheet-metal.step", "model/step"},
                                                               {"sheet-metal.stl", "model/stl"},
                                                               {"drawing.pdf", "application/pdf"},
                                                               {"drawing.svg", "image/svg+xml"}}
            : std::vector<std::pair<std::string, std::string>>{{"drawing.pdf", "application/pdf"},
                                                               {"drawing.svg", "image/svg+xml"}};
  // The file name also serves as the file's content: the string given last to artifactJson is the
  // one encoded as base64, so the two must change together.
  for (const auto& [name, mime] : files) {
    exports.push(Json::object({{"artifact", testing::artifactJson(name, name, mime, name)},
                               {"bytesBase64", kit::base64Encode(name)}}));
  }
  payload.set("additionalExports", std::move(exports).build());
  // Without a solid these two keys are absent from the payload, not set to null.
  if (solid) {
    payload
        .set("solidArtifact",
             testing::artifactJson("solid", "sheet-metal-3d.dxf", "application/dxf", "sheet-metal-3d.dxf"))
        .set("solidBase64", kit::base64Encode(std::string("sheet-metal-3d.dxf")));
  }
  return payload.build();
}

void screenshot(const Json& payload, const std::string& language, const std::string& name,
                const std::vector<std::string>& keys) {
  ToolResultBinding binding{
      .result = std::make_shared<const ToolRunResult>(ToolRunResult::Fields{
          .toolKey = ToolKey("drawing_to_dxf"), .runId = "drawing_to_dxf-1-1", .payload = payload}),
      .exportResult = [] {},
      .exportArtifact = [](const std::string&) {}};
  talvaris::testing::ScreenshotHost app("reconstruction-result", {900, 700});
  const material::ThemeData theme = AppTheme::lightTheme();
  // The language is given twice, to the LocaleScope around the app and to buildResult, and both
  // must agree or the picture could mix languages. The same light theme fills both theme slots, so
  // a dark setting cannot change the picture.
  app.setRootWidget(make<kit::ui::LocaleScope>(
      language,
      make<material::MaterialApp>(material::MaterialAppOptions{
          .theme = theme, .darkTheme = theme, .home = [binding, language](BuildContext&) -> WidgetPtr {
            return make<material::Scaffold>(material::ScaffoldOptions{
                .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                    kit::ui::EdgeInsets::all(24),
                    makeDrawingToDxfTool()->presentation()->buildResult(binding, language)))});
          }})));
  app.show();
  // A failed ASSERT returns from this helper alone; the test goes on with its next picture.
  ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
  kit::qt::testing::runFor(std::chrono::milliseconds(300));
  std::vector<kit::ui::Finder> shows;
  for (const std::string& key : keys) shows.push_back(find::byKey(kit::ui::Key(key)));
  EXPECT_TRUE(kit::qt::testing::savedShowing(kit::qt::testing::grabPicture(app, shows),
                                             talvaris::testing::screenshotPath(name)));
}

TEST_F(ReconstructionResultQt, ScreenshotsOfADelivery) {
  // The loop variable is a std::string, not a const char*, so that the file name can be joined
  // with +.
  for (const std::string language : {"en", "de"}) {
    SCOPED_TRACE(language);
    screenshot(deliveryPayload(true), language, "reconstruction-result-" + language + ".png",
               {"source-graph-counts", "source-graph-hole:1", "source-graph-relations",
                "drawing-download:drawing.dxf", "drawing-download:sheet-metal-3d.dxf",
                "drawing-download:drawing.svg"});
  }
  // The keys include the notice about the unavailable solid next to two downloads that exist
  // without one.
  screenshot(
      deliveryPayload(false), "en", "reconstruction-result-flat-en.png",
      {"reconstruction-solid-unavailable", "drawing-download:drawing.dxf", "drawing-download:drawing.pdf"});
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
