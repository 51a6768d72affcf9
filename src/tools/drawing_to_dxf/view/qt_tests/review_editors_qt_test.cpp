// The review's question editors over Qt, light theme: a diameter question with its quick readings
// (English), a conflict with its reject buttons (German), and a hole placement whose proposed distance the
// workspace draws (English).
#include <gtest/gtest.h>

#include <chrono>

#include "kit/json/document.h"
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
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/drawing_to_dxf/view/reconstruction_input.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::drawing_to_dxf {
namespace {

using geometry::testing::edited;
using namespace talvaris::testing::screen_test_names;

// Mounts the reconstruction input with a loaded draft whose questions are replaced, and pictures
// the editor that opens for them. withQuestions alters the base document, mount passes it in as
// the result of a loadDraft operation, and shoot waits for a painted frame and saves the grab. The
// small builders reading and question supply the JSON in between. Each of the three cases has its
// own block and host, so nothing chosen in one editor carries over to the next.
class ReviewEditorsQt : public talvaris::testing::ScreenshotTest {};

Json parse(std::string_view text) {
  return kit::json::parseStrict(text, "test");
}

// The base plate with a hole, its questions and the hole's options replaced, open.
Json withQuestions(Json questions, Json holeOptions = Json::object(), Json dimensions = Json()) {
  // The steps work on one copy of the base document, and sealed comes last so that it covers all
  // the edits. An edit made after it would not be part of what was sealed.
  Json d = geometry::testing::baseDocument();
  kit::JsonArrayBuilder features;
  // The feature with the id hole gets its options replaced as a whole, not merged: with the
  // default empty object, options it had before are gone. The other features pass through
  // unchanged and the order stays the same.
  for (const Json& f : d["features"].elements())
    features.push(f["id"] == Json("hole") ? kit::JsonObjectBuilder(f).set("options", holeOptions).build()
                                          : f);
  d = edited(d, "features", std::move(features).build());
  d = edited(d, "status", Json("underconstrained"));
  d = edited(d, "questions", std::move(questions));
  // The default Json() is not an array, so leaving the argument out keeps the document's own
  // dimensions. An empty array would replace them with none.
  if (dimensions.isArray()) d = edited(d, "dimensions", std::move(dimensions));
  return geometry::testing::sealed(d);
}

void mount(talvaris::testing::ScreenshotHost& app, const std::string& language, const Json& document) {
  const material::ThemeData theme = AppTheme::lightTheme();
  const auto tool = makeDrawingToDxfTool();
  // The input receives its document through the result, in the shape of a finished loadDraft run,
  // so no engine is called. The run and invalidateInput callbacks accept calls and do nothing.
  const ToolInputBinding binding{
      .run = [](const Json&) {},
      .invalidateInput = [] {},
      .result = std::make_shared<const ToolRunResult>(ToolRunResult::fromManifest(
          tool->manifest(), "run-1",
          Json::object({{"mode", "reconstruct"}, {"operation", "loadDraft"}, {"document", document}}))),
      .sessionFingerprint = std::string("demo")};
  // The home builder captures language and binding by value because it can run again after mount
  // has returned and its locals are gone.
  app.setRootWidget(make<kit::ui::LocaleScope>(
      language,
      make<material::MaterialApp>(material::MaterialAppOptions{
          .theme = theme, .darkTheme = theme, .home = [language, binding](BuildContext&) -> WidgetPtr {
            return make<material::Scaffold>(material::ScaffoldOptions{
                .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                    kit::ui::EdgeInsets::all(24), make<ReconstructionInput>(ReconstructionInput::Inputs{
                                                      .binding = binding, .locale = language})))});
          }})));
  app.show();
}

// A proposed value in mm with no parents or evidence. Its uncertainty is an explicit null, so the
// key is present.
Json reading(const char* id, double value) {
  return Json::object({{"id", id},
                       {"value", value},
                       {"unit", "mm"},
                       {"origin", "document_annotation"},
                       {"reviewStatus", "proposed"},
                       {"valueKind", "nominal_declared"},
                       {"parents", Json::array()},
                       {"evidence", Json::array()},
                       {"uncertainty", nullptr}});
}

// The choices list is empty for all questions built here, so values on offer have to come from
// elsewhere in the document. The code is the same for each kind.
Json question(const char* id, const char* feature, const char* parameter, const char* kind = "value",
              Json related = Json::array()) {
  return Json::object({{"id", id},
                       {"featureId", feature},
                       {"parameter", parameter},
                       {"code", "drawing.reconstruct.unread_dimension"},
                       {"kind", kind},
                       {"choices", Json::array()},
                       {"relatedIds", std::move(related)}});
}

void shoot(talvaris::testing::ScreenshotHost& app, std::vector<kit::ui::Finder> parts, const char* file) {
  // If no frame is painted, this ends shoot but not the test, and the blocks after it still run.
  ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
  kit::qt::testing::runFor(std::chrono::milliseconds(300));
  EXPECT_TRUE(kit::qt::testing::savedShowing(kit::qt::testing::grabPicture(app, std::move(parts)),
                                             talvaris::testing::screenshotPath(file)));
}

TEST_F(ReviewEditorsQt, AQuestionWithQuickReadingsAConflictAndAPlacement) {
  // Two dimensions give the same parameter of the same feature different values, 10 and 10.5 mm.
  // The first block asks for that diameter as a plain value question; the second asks about it as
  // a conflict, with d-1, the 10 mm dimension, among the related ids.
  const Json dimensions = Json::array(
      {Json::object(
           {{"id", "d-1"}, {"featureId", "hole"}, {"parameter", "diameter"}, {"value", reading("r-1", 10)}}),
       Json::object({{"id", "d-2"},
                     {"featureId", "hole"},
                     {"parameter", "diameter"},
                     {"value", reading("r-2", 10.5)}})});
  {
    talvaris::testing::ScreenshotHost app("review-editors", {1100, 2400});
    mount(app, "en",
          withQuestions(Json::array({question("q-d", "hole", "diameter")}), Json::object(), dimensions));
    shoot(app, {find::byKey(kit::ui::Key("drawing-question-editor:q-d"))},
          "drawing-review-question-quick-en.png");
  }
  {
    talvaris::testing::ScreenshotHost app("review-editors", {1100, 2400});
    mount(app, "de",
          withQuestions(
              Json::array({question("q-c", "hole", "diameter", "conflict", Json::array({"d-1", "c1"}))}),
              Json::object(), dimensions));
    shoot(app, {find::byKey(kit::ui::Key("drawing-question-editor:q-c"))}, "drawing-review-conflict-de.png");
  }
  {
    // This reading puts the hole's centre 50 mm from the left edge along x. The question below
    // asks for the parameter x of the same hole, so the reading's axis and the question's
    // parameter have to match.
    const Json readings = parse(R"({"placementReadings": [{"id": "pr-1", "status": "proposed", "axis": "x",
        "edge": "left", "reference": "center", "value": {"value": 50, "unit": "mm"}}]})");
    talvaris::testing::ScreenshotHost app("review-editors", {1100, 2600});
    mount(app, "en", withQuestions(Json::array({question("q-x", "hole", "x")}), readings));
    // The workspace is found by its semantics id and the save button by its widget key, so the two
    // need different finders.
    shoot(app, {find::semanticsId("drawing-workspace"), find::byKey(kit::ui::Key("drawing-placement-save"))},
          "drawing-review-placement-en.png");
  }
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
