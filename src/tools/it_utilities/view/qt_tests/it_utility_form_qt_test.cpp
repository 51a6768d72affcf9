// The IT utilities' form over Qt: offscreen screenshots of the .env comparison on the tools host, light
// theme, in English and German: with the template and the first environment chosen, and with the desktop
// engine's notice after "Choose file".
#include <gtest/gtest.h>

#include <string>

#include "kit/async/future.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/it_utilities/view/it_utility_tool.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/host/testing/tools_host_screenshots.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::it_utilities {
namespace {

using namespace talvaris::testing::screen_test_names;

// Chooses one named file per slot at once.
class ChoosingEngine final : public UtilityBrowserEngine {
 public:
  kit::Future<kit::Json> runUtility(std::string_view, const kit::Json&) override {
    // The pictures never start a run, so the desktop engine's refusal will do. That engine has no
    // state, and a temporary one is enough.
    return DesktopUtilityBrowserEngine().runUtility("", {});
  }
  kit::Future<std::vector<PickedFile>> pickUtilityFiles(std::string_view, std::size_t slot) override {
    // One name per slot of env_compare; `slot` must stay below 3, so a utility with more slots
    // needs more names here.
    const char* names[] = {".env.example", ".env.production", ".env.staging"};
    return kit::Future<std::vector<PickedFile>>::ready({{names[slot], "KEY=value\n"}});
  }
  void openPage(const std::string&) override {}
};

class ItUtilityFormQt : public testing::ScreenshotTest {};

TEST_F(ItUtilityFormQt, ScreenshotsOfTheEnvComparison) {
  // Two engines by two languages give four pictures, for example
  // "it-utility-env-compare-chosen-en.png".
  for (const bool desktop : {false, true}) {
    for (const std::string language : {"en", "de"}) {
      SCOPED_TRACE(language);
      std::shared_ptr<UtilityBrowserEngine> engine;
      if (desktop) {
        engine = std::make_shared<DesktopUtilityBrowserEngine>();
      } else {
        engine = std::make_shared<ChoosingEngine>();
      }
      // A new tool and host for each picture, so no chosen file or error line carries over from
      // the one before.
      auto tool = std::make_shared<const ItUtilityTool>(*findUtilityDefinition("env_compare"),
                                                        ItUtilityOptions{.engine = engine});
      testing::ScreenshotHost app("it-utility-form", {1000, 620});
      app.setRootWidget(testing::toolsHostApp(testing::singleToolHost(tool, ToolHostServices{}), language));
      app.show();
      ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
      ASSERT_TRUE(testing::pressControl(app, "utility-pick-0"));
      // The key of the widget that marks the final state: it is waited for first and must then be
      // visible in the picture.
      std::string shows = "utility-error";
      if (!desktop) {
        // A pending choice locks all the file buttons. The pause lets the first choice finish and
        // the form rebuild, or the press on slot 1 would meet a disabled button.
        kit::qt::testing::runFor(std::chrono::milliseconds(100));
        ASSERT_TRUE(testing::pressControl(app, "utility-pick-1"));
        shows = "utility-files-1";
      }
      // This looks at the element tree, where a widget can be present before it has been painted.
      ASSERT_TRUE(kit::qt::testing::runUntil([&app, shows] {
        return !find::byKey(kit::ui::Key(shows)).evaluate(*app.root().rootElement()).empty();
      }));
      // Gives the form time to paint the new state before the picture is taken.
      kit::qt::testing::runFor(std::chrono::milliseconds(300));
      // The run button must be in the picture too, so the file lines or the notice may not push it
      // out of the window. A failure here does not keep the remaining pictures from being taken,
      // while a failed ASSERT above ends the test.
      EXPECT_TRUE(kit::qt::testing::savedShowing(
          kit::qt::testing::grabPicture(
              app, {find::byKey(kit::ui::Key(shows)), find::byKey(kit::ui::Key("utility-run"))}),
          path(std::string("it-utility-env-compare-") + (desktop ? "desktop-" : "chosen-") + language +
               ".png")));
    }
  }
}

}  // namespace
}  // namespace talvaris::it_utilities
