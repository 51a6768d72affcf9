// The signed-out frame: the back link carries the interface language, the selector switches it.
#include "src/app/auth/auth_screen_scaffold.h"

#include <gtest/gtest.h>

#include "kit/os/testing/fake_url_launcher.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/public_locale_controller.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;

// Taps the back link of a scaffold placed in a German scope and checks the launched address. The
// platform language is set to "pl-PL" on purpose: only a link that follows the scope, not the
// device, can end in "lang=de".
TEST(AuthScreenScaffold, BackLinkOpensThePublicSiteInTheScreensLanguage) {
  auto launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  kit::ui::WidgetTester t(kit::ui::WidgetTester::Options{
      .surfaceSize = {1280, 720},
      .overrides = {
          appSettingsProvider.overrideWithValue(AppSettings{.publicSiteUrl = "https://talvaris.com"}),
          appUrlLauncherProvider.overrideWithValue(launcher),
          localPreferencesProvider.overrideWithValue(std::make_shared<kit::testing::InMemoryPreferences>()),
          platformLanguageTagProvider.overrideWithValue(std::string("pl-PL"))}});
  t.pumpWidget(kit::ui::make<kit::ui::LocaleScope>(
      "de", kit::ui::make<AuthScreenScaffold>(kit::ui::make<kit::ui::Text>("Inhalt"))));
  t.pumpAndSettle();
  ASSERT_TRUE(t.exists(find::byKey("auth-back-to-site")));
  // A positive height shows that the link was laid out, not merely present in the tree.
  EXPECT_GT(t.rectOf(find::byKey("auth-back-to-site")).height(), 0);
  ASSERT_TRUE(t.tap(find::byKey("auth-back-to-site")));
  // The tap only spawns the launch, so the tester settles before the recorded launches are read.
  t.pumpAndSettle();
  ASSERT_EQ(launcher->launched().size(), 1u);
  // The configured site has no path, so the query directly follows the host.
  EXPECT_EQ(launcher->launched()[0].url, "https://talvaris.com?lang=de");
  EXPECT_TRUE(t.exists(find::text("Inhalt")));
}

}  // namespace
}  // namespace talvaris
