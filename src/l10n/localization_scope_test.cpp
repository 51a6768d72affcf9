// Tests of the context lookups of the text tables: the language of the nearest localisation scope, the
// rebuild when it changes, and the fallbacks when no scope is above.
#include "src/l10n/localization_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/intl/testing/scoped_system_locale.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_strings.h"

namespace talvaris {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
using kit::ui::WidgetTester;

// Shows one B5Strings text and counts its builds.
class NoDataLabel final : public kit::ui::StatelessWidget {
 public:
  explicit NoDataLabel(int* builds) : builds_(builds) {}
  WidgetPtr build(BuildContext& context) const override {
    ++*builds_;
    return make<kit::ui::Text>(std::string(B5Strings::of(context).text("commonNoData")));
  }

 private:
  int* builds_;
};

// The same text in a fixed language: no dependency on the scope.
class EnglishNoDataLabel final : public kit::ui::StatelessWidget {
 public:
  explicit EnglishNoDataLabel(int* builds) : builds_(builds) {}
  WidgetPtr build(BuildContext&) const override {
    ++*builds_;
    return make<kit::ui::Text>(std::string(B5Strings("en").text("commonNoData")));
  }

 private:
  int* builds_;
};

TEST(LocalizationScope, CanonicalLanguageCodes) {
  struct Case {
    const char* tag;
    const char* expected;
  };
  const Case cases[] = {{"pl", "pl"},    {"pl-PL", "pl"}, {"DE_at", "de"}, {"iw", "he"},
                        {"in-ID", "id"}, {"en", "en"},    {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(canonicalLanguageCode(c.tag), c.expected);
  }
}

TEST(B5StringsOf, ShowsTheLanguageOfTheTestersLocale) {
  struct Case {
    const char* locale;
    const char* expected;
  };
  const Case cases[] = {{"pl", "Brak danych"},    {"en", "No data"}, {"de", "Keine Daten"},
                        {"de-DE", "Keine Daten"}, {"fr", "No data"}, {"", "No data"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    WidgetTester tester({.locale = c.locale});
    int builds = 0;
    tester.pumpWidget(make<NoDataLabel>(&builds));
    EXPECT_EQ(tester.texts(), std::vector<std::string>{c.expected});
  }
}

TEST(B5StringsOf, RebuildsWhenTheScopeLanguageChanges) {
  WidgetTester tester;
  int dependentBuilds = 0;
  int fixedBuilds = 0;
  // The same widget objects under every scope, so only a dependency makes them build again.
  const WidgetPtr dependent = make<NoDataLabel>(&dependentBuilds);
  const WidgetPtr fixed = make<EnglishNoDataLabel>(&fixedBuilds);
  auto scoped = [&](const char* language) {
    return make<kit::ui::LocaleScope>(language, make<kit::ui::Column>(kit::ui::WidgetList{dependent, fixed}));
  };

  tester.pumpWidget(scoped("pl"));
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"Brak danych", "No data"}));
  tester.pumpWidget(scoped("pl"));
  EXPECT_EQ(dependentBuilds, 1);

  tester.pumpWidget(scoped("de"));
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"Keine Daten", "No data"}));
  tester.pumpWidget(scoped("en"));
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"No data", "No data"}));
  EXPECT_EQ(dependentBuilds, 3);
  EXPECT_EQ(fixedBuilds, 1);
}

TEST(B5StringsOf, FallsBackToThePlatformLocaleWithoutAScope) {
  const kit::testing::ScopedSystemLocale polish("pl_PL");
  WidgetTester tester;
  int builds = 0;
  // Mounted straight on the root, above any localisation scope.
  tester.root().setRootWidget(make<NoDataLabel>(&builds));
  tester.pump();
  EXPECT_EQ(tester.texts(), std::vector<std::string>{"Brak danych"});
}

}  // namespace
}  // namespace talvaris
