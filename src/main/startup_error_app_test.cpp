// The start-up error screens in the operating system's language, and the notice in place of a part of a
// screen that failed to build.
#include "src/main/startup_error_app.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/intl/testing/scoped_system_locale.h"
#include "kit/ui/flex.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_error.h"
#include "src/main/global_error_notice.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;

// Each row puts up the screen under one system locale and looks for the exact headline and
// message. The rows also pin the choice of language: de_AT gets the German texts, en_GB the
// English ones, and fr_FR falls back to English.
TEST(StartupErrorApp, SpeaksTheSystemLanguage) {
  struct Case {
    const char* locale;
    StartupFailure failure;
    const char* headline;
    const char* message;
  };
  const Case cases[] = {
      {"pl_PL", StartupFailure::configurationMissing, "Nie udało się uruchomić aplikacji",
       "Brakuje publicznej konfiguracji Supabase. Sprawdź zmienne środowiskowe wdrożenia."},
      {"en_US", StartupFailure::configurationMissing, "The application could not be started",
       "Public Supabase configuration is missing. Check deployment environment settings."},
      {"de_DE", StartupFailure::configurationMissing, "Die Anwendung konnte nicht gestartet werden",
       "Die öffentliche Supabase-Konfiguration fehlt. Umgebungseinstellungen der Bereitstellung prüfen."},
      {"fr_FR", StartupFailure::signInUnavailable, "The application could not be started",
       "The sign-in service could not be reached. Try refreshing the page."},
      {"pl_PL", StartupFailure::signInUnavailable, "Nie udało się uruchomić aplikacji",
       "Nie udało się połączyć z usługą logowania. Spróbuj odświeżyć stronę."},
      {"de_AT", StartupFailure::signInUnavailable, "Die Anwendung konnte nicht gestartet werden",
       "Der Anmeldedienst ist nicht erreichbar. Seite erneut laden."},
      {"pl_PL", StartupFailure::compositionBroken, "Nie udało się uruchomić aplikacji",
       "Składniki aplikacji nie zgadzają się z jej wydaniem. Zainstaluj aplikację ponownie."},
      {"en_GB", StartupFailure::compositionBroken, "The application could not be started",
       "The application's components do not match its release. Reinstall the application."},
      {"de_DE", StartupFailure::compositionBroken, "Die Anwendung konnte nicht gestartet werden",
       "Die Bestandteile der Anwendung passen nicht zu ihrer Version. Anwendung neu installieren."},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message by locale and enumerator number, for example "pl_PL 0"
    // for the first one.
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(static_cast<int>(c.failure)));
    // Must be in place before the widget is pumped, because the page asks for the platform locale
    // while it builds. Being declared first, it is also destroyed after the tester.
    kit::testing::ScopedSystemLocale locale(c.locale);
    // The surface is far wider than 480, so the width check below would notice a card that
    // stretched to fill it.
    kit::ui::WidgetTester t(kit::ui::WidgetTester::Options{.surfaceSize = {1280, 720}});
    t.pumpWidget(kit::ui::make<StartupErrorApp>(c.failure));
    t.pumpAndSettle();
    EXPECT_TRUE(t.exists(find::text(c.headline)));
    EXPECT_TRUE(t.exists(find::text(c.message)));
    EXPECT_TRUE(t.exists(find::icon("error_outline")));
    EXPECT_LE(t.rectOf(find::semanticsId("startup-error-card")).width(), 480);
  }
}

// Stands for any part of a screen whose build throws.
class FailingPart final : public kit::ui::StatelessWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) const override { throw kit::StateError("broken part"); }
};

TEST(GlobalErrorHandling, AFailedPartShowsTheNoticeAndTheRestKeepsWorking) {
  std::ostringstream console;
  kit::ui::WidgetTester t;
  // Has to come before pumpWidget, since FailingPart throws during that build and the notice must
  // already be there to replace it.
  installGlobalErrorHandling(t.loop(), console);
  // The failing part shares a Column with a healthy Text, so finding both "Still here" and the
  // notice shows that the failure stayed within its own slot.
  t.pumpWidget(kit::ui::make<kit::ui::Column>(kit::ui::WidgetList{
      kit::ui::make<kit::ui::Text>("Still here"),
      kit::ui::make<kit::ui::Expanded>(kit::ui::make<FailingPart>()),
  }));
  EXPECT_TRUE(t.exists(find::text("Still here")));
  EXPECT_TRUE(t.exists(
      find::text("This part of the application could not be displayed. Refresh the page and try again.")));
  (void)t.takeErrors();
  // The second route for errors: an exception from asynchronous work, outside any build. The
  // lambda captures nothing, so the coroutine does not depend on the temporary closure.
  kit::spawn([]() -> kit::Future<void> {
    throw std::runtime_error("late failure");
    // Never reached, yet needed: it makes the lambda a coroutine, so the throw ends up in the
    // Future instead of leaving the call before spawn runs.
    co_return;
  }());
  t.loop().runUntilIdle();
  // The prefix is Polish although the test sets no locale, because reportApplicationError takes
  // its wording from the Polish text.
  EXPECT_NE(console.str().find("Błąd aplikacji: late failure"), std::string::npos) << console.str();
  // The error widget builder is set through a free function, not on the tester, so it is cleared
  // here for the tests that follow. EXPECT checks carry on after a failure, so a failed one does
  // not skip this.
  kit::ui::setErrorWidgetBuilder({});
}

}  // namespace
}  // namespace talvaris
