// Screenshots of the start-up error screens in Polish, English and German, drawn by the Qt host
// (offscreen), written to the build's screenshots folder for review.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "kit/intl/testing/scoped_system_locale.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "src/main/startup_error_app.h"
#include "src/main/texts/startup_keyed_texts.h"

namespace talvaris {
namespace {

// Three languages times three failures give nine pictures. Each must also show the reason and the
// common heading in its language, so a picture with the wrong texts fails the test.
TEST(StartupScreensScreenshot, ErrorScreensInEveryLanguage) {
  kit::qt::testing::ensureGuiApplication();
  std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
  struct Screen {
    StartupFailure failure;
    const char* name;
    const char* reason;
  };
  // The name becomes part of the file name and the reason is a StartupTexts key. The sign-in
  // failure in German is saved as startup-error-sign-in-de.png.
  const Screen screens[] = {{StartupFailure::configurationMissing, "configuration", "startupConfigMissing"},
                            {StartupFailure::signInUnavailable, "sign-in", "startupAuthUnavailable"},
                            {StartupFailure::compositionBroken, "composition", "startupCompositionBroken"}};
  for (const char* language : {"pl", "en", "de"}) {
    for (const Screen& screen : screens) {
      SCOPED_TRACE(std::string(language) + " " + screen.name);
      // StartupErrorApp receives only the failure and no language, so the system locale has to be
      // set before it is built. The scope limits the change to one picture.
      kit::testing::ScopedSystemLocale locale(language);
      const std::string path =
          std::string(TALVARIS_SCREENSHOT_DIR) + "/startup-error-" + screen.name + "-" + language + ".png";
      // The expected wording is looked up separately, in the language the locale was set to.
      const StartupTexts strings(language);
      EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
          kit::ui::make<StartupErrorApp>(screen.failure), path,
          {kit::ui::find::text(std::string(strings.text(screen.reason))),
           kit::ui::find::text(std::string(strings.text("applicationCouldNotStarted")))},
          {.size = {1280, 720}}));
    }
  }
}

}  // namespace
}  // namespace talvaris
