// The review's own cards over Qt, light theme, 640 px wide, in English and German: the guided review card
// with three questions (the second current), the saved draft picker with its listed projects, and the
// hole-pattern diagram with the spacing arrow active.
#include <gtest/gtest.h>

#include <chrono>

#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_import_draft.h"
#include "src/tools/drawing_to_dxf/view/drawing_review_panel.h"
#include "src/tools/drawing_to_dxf/view/hole_pattern_review.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;

// Lays the three cards out in one column with fixed data and pictures them together, once per
// language. cards builds the widgets, and ListingEngine answers the draft picker from memory, so
// the list needs no real service. The picker does not show its drafts unasked: the test presses
// its list control first and grabs the window afterwards. The panel and the diagram get all they
// show through their inputs, and a selection in the panel has no effect.
class ReviewStateQt : public talvaris::testing::ScreenshotTest {};

// The stand-in's two demo drafts, at once.
struct ListingEngine final : ToolExternalServicePort {
  // The request and the context are ignored: whatever is asked, the reply is the same list of two
  // drafts. The future is ready on return, so the picker does not wait for another thread. The
  // drafts differ in revision, 3 and 0, and in date.
  kit::Future<Json> invoke(const Json&, const ToolRunContext&) override {
    return kit::Future<Json>::ready(Json::object(
        {{"apiVersion", 1},
         {"drafts", Json::array({Json::object({{"toolKey", "drawing_to_dxf"},
                                               {"draftId", "d7a00000-0000-4000-8000-000000000001"},
                                               {"revision", 3},
                                               {"updatedAt", "2026-12-01T09:00:00Z"}}),
                                 Json::object({{"toolKey", "drawing_to_dxf"},
                                               {"draftId", "d7a0beef-0000-4000-8000-000000000002"},
                                               {"revision", 0},
                                               {"updatedAt", "2026-11-24T15:30:00Z"}})})}}));
  }
};

// The theme is a parameter because the diagram's colour and label style are read from it here,
// without a BuildContext.
WidgetPtr cards(const std::string& language, const material::ThemeData& theme) {
  // The lambda refers to language instead of copying it and is handed on to the picker, so the
  // caller's string must live as long as the widgets. The test passes the copy held by its home
  // builder.
  const auto t = [&](std::string_view key) { return reconstructionText(key, language); };
  kit::ui::WidgetList column;
  // The registry files the engine under kDrawingEngineKey, which is how a request from the picker
  // finds it. Under another key the list would have no engine to answer it.
  column.push_back(kit::ui::keyed<SavedDraftPicker>(
      kit::ui::Key("review-drafts"),
      SavedDraftPicker::Config{.binding = {.sessionFingerprint = std::string("demo"),
                                           .externalServices = std::make_shared<ToolExternalServiceRegistry>(
                                               ToolExternalServiceRegistry::Services{
                                                   {kDrawingEngineKey, std::make_shared<ListingEngine>()}})},
                               .kind = drawingDraftKind(),
                               .text = t,
                               .locale = language}));
  column.push_back(kit::ui::SizedBox::ofHeight(16));
  // currentId must be one of the ids in questions; q2 puts the current question in the middle,
  // with one before it and one after. remaining is passed separately and not counted from the
  // list, so a change in the number of questions has to be made in both places.
  column.push_back(kit::ui::keyed<DrawingReviewPanel>(
      kit::ui::Key("review-panel"),
      DrawingReviewPanel::Inputs{
          .locale = language,
          .questions = std::make_shared<const std::vector<DrawingReviewQuestion>>(
              std::vector<DrawingReviewQuestion>{{"q1", t("sketchOutline") + " \u00b7 " + t("width")},
                                                 {"q2", t("hole") + " 1 \u00b7 " + t("diameter")},
                                                 {"q3", t("hole") + " 2 \u00b7 " + t("placementTitle") +
                                                            " \u00b7 " + t("placementAlongX")}}),
          .currentId = std::string("q2"),
          .onSelect = [](const std::string&) {},
          .questionBody = make<kit::ui::Text>(t("patternNewValue")),
          .remaining = 3}));
  column.push_back(kit::ui::SizedBox::ofHeight(16));
  // The measures fit together: two holes of diameter 8 at a pitch of 90 span 98 of the width of
  // 120, and at a pitch of 50 they span 58 of the height of 80. Centred, that leaves 11 on all
  // sides. active repeats one of the keys in values, and the size asks for a height of 300 but no
  // width of its own.
  column.push_back(kit::ui::keyed<kit::ui::CustomPaint>(
      kit::ui::Key("review-hole-pattern"),
      std::make_shared<HolePatternPainter>(HolePatternPainter::Inputs{
          .values = {{"width", 120}, {"height", 80}, {"diameter", 8}, {"pitchX", 90}, {"pitchY", 50}},
          .active = "pitchX",
          .color = theme.colorScheme.primary,
          .labelStyle = theme.textTheme.labelSmall}),
      kit::ui::Size{0, 300}));
  return reviewColumn(std::move(column));
}

TEST_F(ReviewStateQt, ScreenshotsOfThePanelThePickerAndTheHolePattern) {
  for (const std::string language : {"en", "de"}) {
    SCOPED_TRACE(language);
    talvaris::testing::ScreenshotHost app("review-state", {640, 1600});
    const material::ThemeData theme = AppTheme::lightTheme();
    // language and theme are captured by value, so the builder can call cards again whenever the
    // app rebuilds.
    app.setRootWidget(make<kit::ui::LocaleScope>(
        language,
        make<material::MaterialApp>(material::MaterialAppOptions{
            .theme = theme, .darkTheme = theme, .home = [language, theme](BuildContext&) -> WidgetPtr {
              return make<material::Scaffold>(material::ScaffoldOptions{
                  .body = make<kit::ui::SingleChildScrollView>(
                      make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), cards(language, theme)))});
            }})));
    app.show();
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // The control exists once the first frame is up, hence the wait before it. If the press fails,
    // the test ends here and saves no picture with an empty list.
    ASSERT_TRUE(talvaris::testing::pressControl(app, "drafts-list"));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // The two keys belong to the first and the last card of the column, so the grab has to reach
    // from the picker down to the diagram, with the panel between them.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("review-drafts")),
                                            find::byKey(kit::ui::Key("review-hole-pattern"))}),
        talvaris::testing::screenshotPath("drawing-review-state-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
