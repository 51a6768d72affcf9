// Tests of the context lookups of the text tables: the language of the nearest localisation scope, the
// rebuild when it changes, and the fallbacks when no scope is above.
#include "src/l10n/localization_scope.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/b4_strings.h"
#include "src/l10n/b5_formats.h"
#include "src/l10n/b5_strings.h"
#include "src/l10n/device_strings.h"
#include "src/l10n/maintenance_strings.h"
#include "src/l10n/public_offer_strings.h"
#include "src/l10n/service_history_strings.h"
#include "src/l10n/talvaris_catalog_strings.h"
#include "src/l10n/talvaris_organization_context_strings.h"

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

// Sets ICU's default locale (the platform locale) for one test.
class ScopedPlatformLocale {
 public:
  explicit ScopedPlatformLocale(const char* name) : saved_(icu::Locale::getDefault()) {
    set(icu::Locale(name));
  }
  ~ScopedPlatformLocale() { set(saved_); }

 private:
  static void set(const icu::Locale& locale) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale, status);
  }
  icu::Locale saved_;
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
  const ScopedPlatformLocale polish("pl_PL");
  WidgetTester tester;
  int builds = 0;
  // Mounted straight on the root, above any localisation scope.
  tester.root().setRootWidget(make<NoDataLabel>(&builds));
  tester.pump();
  EXPECT_EQ(tester.texts(), std::vector<std::string>{"Brak danych"});
}

TEST(TextTablesOf, EveryTableSpeaksTheScopeLanguage) {
  struct Case {
    const char* locale;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"pl",
       {"Regulamin", "Regulamin", "Rozpocznij pracę", "Model", "1 dzień po terminie", "Historia serwisowa",
        "Katalog modułów", "Właściciel", "poniedziałek", "pl"}},
      {"en",
       {"Terms of service", "Terms of service", "Start working", "Model", "1 day overdue", "Service history",
        "Module catalog", "Owner", "Monday", "en"}},
      {"de",
       {"Nutzungsbedingungen", "Nutzungsbedingungen", "Mit der Arbeit beginnen", "Modell", "1 Tag überfällig",
        "Servicehistorie", "Modulkatalog", "Inhaber", "Montag", "de"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    WidgetTester tester({.locale = c.locale});
    tester.pumpWidget(make<kit::ui::Builder>([](BuildContext& context) -> WidgetPtr {
      std::vector<std::string> shown = {
          std::string(B4Strings::of(context).text("adminLegalTerms")),
          std::string(platformLegalDocumentLabel(context, PlatformLegalDocumentKey::terms)),
          std::string(PublicOfferStrings::of(context).text("startWork")),
          std::string(DeviceStrings::of(context).columnModel()),
          MaintenanceStrings::of(context).dueDaysOverdue(1),
          std::string(ServiceHistoryStrings::of(context).title()),
          std::string(TalvarisCatalogStrings::of(context).title()),
          std::string(TalvarisOrganizationContextStrings::of(context).roleLabel("owner")),
          B5Formats::of(context).weekday(1),
          std::string(AppLocalizations::of(context).localeName()),
      };
      kit::ui::WidgetList children;
      for (std::string& text : shown) children.push_back(make<kit::ui::Text>(std::move(text)));
      return make<kit::ui::Column>(std::move(children));
    }));
    EXPECT_EQ(tester.texts(), c.expected);
  }
}

TEST(TextTablesOf, LookupsThatNeedAScopeFailWithoutOne) {
  struct Case {
    const char* name;
    std::function<void(BuildContext&)> lookup;
  };
  const std::vector<Case> cases = {
      {"B4Strings::of", [](BuildContext& c) { B4Strings::of(c); }},
      {"PublicOfferStrings::of", [](BuildContext& c) { PublicOfferStrings::of(c); }},
      {"AppLocalizations::of", [](BuildContext& c) { AppLocalizations::of(c); }},
      {"AppLocalizations::of", [](BuildContext& c) { DeviceStrings::of(c); }},
      {"B5Formats::of", [](BuildContext& c) { B5Formats::of(c); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    tester.root().setRootWidget(make<kit::ui::Builder>([&c](BuildContext& context) -> WidgetPtr {
      c.lookup(context);
      return make<kit::ui::Text>("built");
    }));
    tester.pump();
    EXPECT_FALSE(tester.exists(kit::ui::find::text("built")));
    const std::vector<kit::ui::UiError> errors = tester.takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find(std::string(c.name) + " needs a localisation scope"), std::string::npos)
        << errors[0].message;
  }
}

TEST(TextTablesOf, AppLocalizationsRefusesALanguageTheScopeNeverCarries) {
  WidgetTester tester({.locale = "fr"});
  tester.pumpWidget(make<kit::ui::Builder>([](BuildContext& context) -> WidgetPtr {
    return make<kit::ui::Text>(std::string(DeviceStrings::of(context).title()));
  }));
  ASSERT_EQ(tester.takeErrors().size(), 1u);
}

}  // namespace
}  // namespace talvaris
