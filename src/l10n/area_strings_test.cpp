// Tests of the locale, the localisation objects and the formats.
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/money/big_integer.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"
#include "kit/time/date_time.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_formats.h"
#include "src/l10n/supported_app_locale.h"

namespace talvaris {
namespace {

// Missing and blank tags fall back to English, as does the unsupported "fr". Otherwise the tag is
// trimmed, matched without regard to case and cut at the region, whether "-" or "_" separates it:
// " PL-pl " gives polish, "de_AT" gives german.
TEST(SupportedAppLocale, MapsTagsToTheThreeLanguages) {
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode(std::nullopt), SupportedAppLocale::english);
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode("  "), SupportedAppLocale::english);
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode(" PL-pl "), SupportedAppLocale::polish);
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode("de_AT"), SupportedAppLocale::german);
  EXPECT_EQ(SupportedAppLocale::fromLanguageCode("fr"), SupportedAppLocale::english);
  EXPECT_EQ(SupportedAppLocale(SupportedAppLocale::german).languageCode(), "de");
}

// The lookup is strict where fromLanguageCode is lenient: "fr" throws here instead of turning into
// English.
TEST(AppLocalizations, LookupCoversTheThreeLanguagesOnly) {
  EXPECT_EQ(lookupAppLocalizations("pl")->localeName(), "pl");
  EXPECT_EQ(lookupAppLocalizations("de")->localeName(), "de");
  try {
    lookupAppLocalizations("fr");
    // Reached only when the lookup returns normally; without it a lookup that stopped throwing
    // would pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const TextArgumentError& error) {
    EXPECT_EQ(error.name(), "locale");
    EXPECT_EQ(error.invalidValue(), "fr");
  }
  // The support check accepts a tag with a region, not just the bare language code.
  EXPECT_TRUE(isSupportedAppLocalization("en-GB"));
  EXPECT_FALSE(isSupportedAppLocalization("fr"));
}

TEST(B5Formats, DatesWeekdaysNumbersAndMoneyPerLanguage) {
  // The formats show local time, so the zone is pinned; otherwise the expected hour would depend
  // on the machine running the test.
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
    // Days 1 and 7 are the two ends of the ISO week, so a shifted or Sunday-first index fails
    // here.
    EXPECT_EQ(formats.weekday(1), c.monday);
    EXPECT_EQ(formats.weekday(7), c.sunday);
    EXPECT_EQ(formats.number(12345.5), c.number);
    EXPECT_EQ(formats.currency(kit::Decimal::parse("1234.5")), c.money);
  }
  // Amounts of any currency in minor units, grouped by the locale, with the ISO code.
  struct Amount {
    const char* language;
    // A big integer, since the last Polish row does not fit in 64 bits.
    kit::BigInteger minor;
    const char* currency;
    const char* shown;
  };
  // The currency sets how many digits are minor: 8645000 in PLN is 86 450,00, while 150000 in JPY
  // stays 150 000 because the yen has no minor unit.
  const Amount amounts[] = {
      {"pl", kit::BigInteger(8645000), "PLN", "86\u00A0450,00\u00A0PLN"},
      {"pl", kit::BigInteger(1063335), "PLN", "10\u00A0633,35\u00A0PLN"},
      {"pl", kit::BigInteger(4500), "PLN", "45,00\u00A0PLN"},
      {"en", kit::BigInteger(8645000), "PLN", "PLN\u00A086,450.00"},
      {"de", kit::BigInteger(8645000), "PLN", "86.450,00\u00A0PLN"},
      {"pl", kit::BigInteger(150000), "JPY", "150\u00A0000\u00A0JPY"},
      {"pl", kit::BigInteger(-4500), "EUR", "-45,00\u00A0EUR"},
      {"pl", kit::BigInteger::parse("123456789012345678901"), "PLN",
       "1\u00A0234\u00A0567\u00A0890\u00A0123\u00A0456\u00A0789,01\u00A0PLN"},
  };
  for (const Amount& a : amounts) {
    SCOPED_TRACE(std::string(a.language) + " " + a.minor.toString() + " " + a.currency);
    const std::optional<kit::Money> amount = kit::Money::tryOfMinor(a.minor, kit::Currency::of(a.currency));
    // ASSERT ends the whole test, so the empty optional is never dereferenced below.
    ASSERT_TRUE(amount);
    // Asking for the code gives "PLN" even in Polish, where B5Formats::currency shows "zł".
    EXPECT_EQ(kit::intl::formatAmount(*amount, a.language, {.currency = kit::intl::AmountCurrency::code}),
              a.shown);
  }
  EXPECT_EQ(B5Formats("pl").count(10633), "10\u00A0633");
  // A missing date gives a text in the formatter's own language, not an empty string or an error.
  EXPECT_EQ(B5Formats("pl").date(std::nullopt), "Brak danych");
  EXPECT_EQ(B5Formats("de").dateTime(std::nullopt), "Keine Daten");
  EXPECT_EQ(B5Formats("pl").dateTime(when), "5 sty 2024 14:30");
  EXPECT_EQ(B5Formats("de").dateTime(when), "5. Jan. 2024 14:30");
}

}  // namespace
}  // namespace talvaris
