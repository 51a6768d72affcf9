// Tests of the locale, the localisation objects and the formats.
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_formats.h"
#include "src/l10n/supported_app_locale.h"

namespace talvaris {
namespace {

TEST(SupportedAppLocale, MapsTagsToTheThreeLanguages) {
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode(std::nullopt), SupportedAppLocale::english);
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode("  "), SupportedAppLocale::english);
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode(" PL-pl "), SupportedAppLocale::polish);
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode("de_AT"), SupportedAppLocale::german);
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode("fr"), SupportedAppLocale::english);
  EXPECT_EQ(SupportedAppLocale(SupportedAppLocale::german).languageCode(), "de");
}

TEST(AppLocalizations, LookupCoversTheThreeLanguagesOnly) {
  EXPECT_EQ(lookupAppLocalizations("pl")->localeName(), "pl");
  EXPECT_EQ(lookupAppLocalizations("de")->localeName(), "de");
  try {
    lookupAppLocalizations("fr");
    ADD_FAILURE() << "no error";
  } catch (const TextArgumentError& error) {
    EXPECT_EQ(error.name(), "locale");
    EXPECT_EQ(error.invalidValue(), "fr");
  }
  EXPECT_TRUE(isSupportedAppLocalization("en-GB"));
  EXPECT_FALSE(isSupportedAppLocalization("fr"));
}

TEST(B5Formats, DatesWeekdaysNumbersAndMoneyPerLanguage) {
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  const auto when = kit::DateTime::utc(2024, 1, 5, 13, 30);  // 14:30 in Warsaw
  struct Case {
    const char* language;
    const char* date;
    const char* monday;
    const char* sunday;
    const char* number;
    const char* money;
  };
  const std::vector<Case> cases = {
      {"pl", "5 sty 2024", "poniedziałek", "niedziela", "12\u00A0345,5", "1234,50\u00A0zł"},
      {"en", "Jan 5, 2024", "Monday", "Sunday", "12,345.5", "PLN\u00A01,234.50"},
      {"de", "5. Jan. 2024", "Montag", "Sonntag", "12.345,5", "1.234,50\u00A0PLN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    const B5Formats formats(c.language);
    EXPECT_EQ(formats.date(when), c.date);
    EXPECT_EQ(formats.weekday(1), c.monday);
    EXPECT_EQ(formats.weekday(7), c.sunday);
    EXPECT_EQ(formats.number(12345.5), c.number);
    EXPECT_EQ(formats.currency(kit::Decimal::parse("1234.5")), c.money);
  }
  EXPECT_EQ(B5Formats("pl").date(std::nullopt), "Brak danych");
  EXPECT_EQ(B5Formats("de").dateTime(std::nullopt), "Keine Daten");
  EXPECT_EQ(B5Formats("pl").dateTime(when), "5 sty 2024 14:30");
  EXPECT_EQ(B5Formats("de").dateTime(when), "5. Jan. 2024 14:30");
}

}  // namespace
}  // namespace talvaris
