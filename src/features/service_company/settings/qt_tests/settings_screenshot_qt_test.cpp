// Offscreen screenshots of the organization settings page's two tabs, the non-owner notice and the
// module turn-off confirmation, in the light and the dark theme (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <filesystem>

#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/app/app_theme.h"
#include "src/features/service_company/settings/organization_settings_page.h"
#include "src/features/service_company/settings/testing/settings_fake_overrides.h"
#include "src/shared/dialogs/app_dialog.h"

#ifndef TALVARIS_SCREENSHOT_DIR
// Draws the settings page and the turn-off question through the shared screenshot helper, eight
// PNG files in all. app wraps a widget factory in a Polish locale and one theme, path names the
// output file, and the tests pair them with a surface size and fake providers. Only a failed save
// fails a test; the look is not compared. This directory is the fallback when the build defines
// none.
#define TALVARIS_SCREENSHOT_DIR "screenshots"
#endif

namespace talvaris {
namespace {

using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;

class SettingsScreenshots : public ::testing::Test {
 protected:
  // Runs once before the fixture's tests, so the GUI application exists before anything is drawn.
  static void SetUpTestSuite() { kit::qt::testing::ensureGuiApplication(); }
  static std::string path(const std::string& name) {
    // Harmless when the folder exists; a failure throws and fails the test.
    std::filesystem::create_directories(TALVARIS_SCREENSHOT_DIR);
    return std::string(TALVARIS_SCREENSHOT_DIR) + "/" + name;
  }
  // Takes a factory instead of a finished widget, so the page is created inside the app's home
  // builder. One theme fills both slots, which keeps the desktop's setting out of the picture.
  static WidgetPtr app(bool dark, std::function<WidgetPtr()> body) {
    material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    return make<kit::ui::LocaleScope>(
        "pl", make<material::MaterialApp>(material::MaterialAppOptions{
                  .theme = theme, .darkTheme = theme, .home = [body](kit::ui::BuildContext&) -> WidgetPtr {
                    return body();
                  }}));
  }
};

TEST_F(SettingsScreenshots, DrawsBothTabsAndTheNotice) {
  for (bool dark : {false, true}) {
    // Ends each file name, so the two passes do not overwrite each other, as in
    // settings-modules-dark.png.
    const std::string suffix = dark ? "-dark.png" : "-light.png";
    // Each shot gets its own call for the overrides, and EXPECT lets the remaining shots run after
    // a failure.
    EXPECT_TRUE(kit::qt::testing::saveScreenshot(
        app(dark, [] { return make<OrganizationSettingsPage>(); }), path("settings-organization" + suffix),
        {.size = {1200, 1500}, .overrides = testing::settingsFakeOverrides()}));
    EXPECT_TRUE(kit::qt::testing::saveScreenshot(
        app(dark,
            [] {
              return make<OrganizationSettingsPage>(OrganizationSettingsPageOptions{.section = "modules"});
            }),
        path("settings-modules" + suffix),
        {.size = {1200, 1300}, .overrides = testing::settingsFakeOverrides()}));
    // The fakes are asked for a member here, not their default, and the notice needs a much lower
    // surface than the tabs.
    EXPECT_TRUE(kit::qt::testing::saveScreenshot(
        app(dark, [] { return make<OrganizationSettingsPage>(); }), path("settings-member" + suffix),
        {.size = {1000, 400}, .overrides = testing::settingsFakeOverrides("member")}));
  }
}

// Places the dialog widget straight on a page, so the picture needs no tap and no open route. The
// texts are fixed and do not come from the settings fakes.
WidgetPtr turnOffQuestion() {
  return make<material::Scaffold>(material::ScaffoldOptions{
      .body = make<kit::ui::Center>(
          make<shared::dialogs::AppConfirmDialog>(shared::dialogs::AppConfirmDialogOptions{
              .title = "Wyłączyć Klienci?",
              .message =
                  "Preferencja Klienci zostanie wyłączona. Dane, historia i uprawnienia osób pozostają. "
                  "Zależne moduły staną się niedostępne, dopóki ta zależność jest wyłączona.\n\n"
                  "Utrata obowiązkowej zależności dla: Przeglądy i utrzymanie, Urządzenia.",
              .confirmLabel = "Wyłącz",
              .cancelLabel = "Anuluj"}))});
}

TEST_F(SettingsScreenshots, DrawsTheTurnOffConfirmation) {
  for (bool dark : {false, true}) {
    // Small, as the question is the only thing on the page.
    const kit::qt::testing::ScreenshotOptions options{.size = {800, 500},
                                                      .overrides = testing::settingsFakeOverrides()};
    const bool saved = kit::qt::testing::saveScreenshot(
        app(dark, turnOffQuestion),
        path(dark ? "settings-module-disable-dark.png" : "settings-module-disable-light.png"), options);
    EXPECT_TRUE(saved);
  }
}

}  // namespace
}  // namespace talvaris
