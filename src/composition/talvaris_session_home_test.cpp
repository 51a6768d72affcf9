// The signed-in home takes the person's stored theme mode and language, and follows a change of either.
#include "src/composition/talvaris_session_home.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/authenticated_app_surface.h"
#include "src/modules/organization_settings/testing/settings_test_world.h"
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
using kit::ui::Brightness;
using kit::ui::material::MaterialApp;
using kit::ui::material::ThemeMode;

// Mounts the signed-in home over one stored preferences row. The constructor puts the row into the
// backend and signs p1 in before it pumps the widget, so the first settled frame already carries
// the stored values; the tests then read the mode and the brightness off the mounted elements.
struct HomeWorld {
  explicit HomeWorld(kit::Json preferences)
      : world({authenticatedAppSurfaceProvider.overrideWithValue(
            AuthenticatedAppSurface(AuthenticatedAppSurfacePersonalAccount{}))}) {
    world.backend->setTable("user_preferences", kit::Json::array({std::move(preferences)}), {"profile_id"});
    world.signIn(testing::testProfile("p1"));
    // The wrap lambda captures this, so a HomeWorld must stay at the address where it was built:
    // no copy, no move.
    tester = std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
        .surfaceSize = {1280, 720}, .wrap = [this](kit::ui::WidgetPtr w) -> kit::ui::WidgetPtr {
          return kit::ui::make<kit::ui::UncontrolledProviderScope>(world.container, std::move(w));
        }});
    tester->pumpWidget(kit::ui::make<TalvarisSessionHome>());
    settle();
  }
  // Queued work runs before the frames are pumped, so the state it changes is what those frames
  // draw.
  void settle() {
    tester->loop().runUntilIdle();
    tester->pumpAndSettle();
  }
  ThemeMode mode() {
    // With no MaterialApp mounted the answer is ThemeMode::system.
    kit::ui::Element* app = tester->element(find::byType<MaterialApp>());
    return app ? static_cast<const MaterialApp&>(app->widget()).options.themeMode : ThemeMode::system;
  }
  // The brightness of the theme the page's title is drawn in.
  Brightness shownBrightness(const std::string& title) {
    // Without the title the answer is light, so a check for dark also proves that the title is on
    // the page.
    kit::ui::Element* text = tester->element(find::text(title));
    return text ? kit::ui::material::Theme::of(*text).brightness : Brightness::light;
  }

  organization_settings::SettingsTestWorld world;
  // Declared after world and so destroyed before it: the wrap hands world.container to the mounted
  // tree.
  std::unique_ptr<kit::ui::WidgetTester> tester;
};

TEST(TalvarisSessionHome, ShowsThePersonsStoredThemeAndLanguage) {
  struct Case {
    const char* theme;
    const char* language;
    ThemeMode mode;
    const char* title;
  };
  const Case cases[] = {
      {"dark", "de", ThemeMode::dark, "Persönliches Konto"},
      {"light", "pl", ThemeMode::light, "Konto osobiste"},
      {"system", "en", ThemeMode::system, "Personal account"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    HomeWorld home(kit::Json{{"profile_id", "p1"}, {"theme_mode", c.theme}, {"language_code", c.language}});
    EXPECT_EQ(home.mode(), c.mode);
    EXPECT_TRUE(home.tester->exists(find::text(c.title)));
    // Light is also the answer for a missing title, so the brightness is checked where it can tell
    // the two apart.
    if (c.mode == ThemeMode::dark) {
      EXPECT_EQ(home.shownBrightness(c.title), Brightness::dark);
    }
  }
}

TEST(TalvarisSessionHome, FollowsAThemeChosenInTheSettings) {
  HomeWorld home(kit::Json{{"profile_id", "p1"}, {"theme_mode", "light"}, {"language_code", "pl"}});
  ASSERT_EQ(home.mode(), ThemeMode::light);
  auto settings =
      home.world.container.read(organization_settings::serviceCompanySettingsControllerProvider.notifier());
  kit::Future<void> saved = settings->setThemeMode(AccountThemeMode::dark);
  // The save is given the event loop to finish on before the future is asked whether it is ready.
  home.settle();
  ASSERT_TRUE(saved.isReady());
  EXPECT_FALSE(saved.hasError());
  EXPECT_EQ(home.mode(), ThemeMode::dark);
  // Finding dark under the Polish title shows that the language outlived the theme change.
  EXPECT_EQ(home.shownBrightness("Konto osobiste"), Brightness::dark);
}

}  // namespace
}  // namespace talvaris
