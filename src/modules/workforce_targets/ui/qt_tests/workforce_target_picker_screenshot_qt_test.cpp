// Offscreen screenshots of the work-target picker in the light theme, in Polish and in English, written into
// the build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/text.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce_targets/logic/workforce_target_providers.h"
#include "src/modules/workforce_targets/testing/workforce_target_json.h"
#include "src/modules/workforce_targets/ui/workforce_target_picker.h"
#include "src/organizations/scope_record.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::workforce_targets {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

class WorkforceTargetPickerScreenshots : public talvaris::testing::ScreenshotTest {};

TEST_F(WorkforceTargetPickerScreenshots, ThePickerInPolishAndEnglish) {
  for (const std::string language : {"pl", "en"}) {
    SCOPED_TRACE(language);
    workforce::testing::WorkforceTestSources sources;
    auto search = std::make_shared<testing::FakeWorkforceTargetSearch>();
    search->pages = [](const testing::SearchCall&) {
      return workforceTargetOptionsFromJson(
          testing::targetsReply({testing::targetJson(1, "projects", true, "Modernizacja kotłowni"),
                                 testing::targetJson(2, "projects", true, "Magazyn części zamiennych"),
                                 testing::targetJson(3, "projects", false, nullptr)},
                                kit::Json(testing::targetIdOf(3))),
          "projects", workforce::testing::kOrg);
    };
    std::vector<kit::Override> overrides = sources.overrides();
    overrides.push_back(workforceTargetSearchProvider.overrideWithValue(
        std::static_pointer_cast<WorkforceTargetSearch>(search)));
    talvaris::testing::ScreenshotHost app("workforce-targets", {1100, 800}, overrides);
    BuildContext* home = nullptr;
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [] { return make<material::Scaffold>(material::ScaffoldOptions{.body = make<kit::ui::Text>("")}); },
        &home, language));
    app.show();
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    ASSERT_NE(home, nullptr);
    kit::spawn(chooseWorkforceTarget(*home, std::nullopt, readScopeRecord(app.container())));
    kit::qt::testing::runFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::semanticsId("workforce-target-picker")}),
        path("workforce-target-picker-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::workforce_targets
