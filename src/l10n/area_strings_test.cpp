// Tests of the area text tables, the module names, the plural rule and the formats.
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/money/decimal.h"
#include "kit/time/date_time.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_formats.h"
#include "src/l10n/module_display_names.h"
#include "src/l10n/supported_app_locale.h"
#include "src/l10n/talvaris_catalog_strings.h"
#include "src/l10n/talvaris_organization_context_strings.h"
#include "src/l10n/text_table.h"

namespace talvaris {
namespace {

const AppLocalizations& pl() {
  return *lookupAppLocalizations("pl");
}
const AppLocalizations& en() {
  return *lookupAppLocalizations("en");
}
const AppLocalizations& de() {
  return *lookupAppLocalizations("de");
}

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

TEST(ModuleDisplayNames, KeysNamesAndDescriptions) {
  EXPECT_EQ(displayNameKeyForModuleKey("equipment_rental"), "presetEquipmentRentalName");
  EXPECT_EQ(displayNameKeyForModuleKey("service_cmms"), "presetServiceCmmsName");
  EXPECT_EQ(displayNameKeyForModuleKey("sheet_metal"), "sheet_metal");
  EXPECT_EQ(resolveModuleDisplayName(pl(), "sheet_metal"), "sheet_metal");
  EXPECT_EQ(resolveModuleDisplayName(pl(), "moduleResourcesName"), "Moje zasoby");
  EXPECT_EQ(resolveModuleDisplayName(en(), "moduleResourcesName"), "My resources");
  EXPECT_EQ(resolveModuleDisplayName(de(), "moduleResourcesName"), "Meine Ressourcen");
  EXPECT_EQ(resolveModuleDisplayName(de(), "resourcesNav_all"), "Alle Ressourcen");
  EXPECT_EQ(resolveModuleDescription(pl(), "projects"), "");
  EXPECT_EQ(resolveModuleDescription(en(), "calendar"),
            "Plan dates, tasks, and availability in one calendar.");
}

TEST(TalvarisCatalogStrings, CodeMappings) {
  const TalvarisCatalogStrings strings(pl());
  EXPECT_EQ(strings.commercialModel("included"), "W pakiecie");
  EXPECT_EQ(strings.commercialModel("Included"), "Informacja niedostępna");
  EXPECT_EQ(strings.commercialModel(std::nullopt), "Informacja niedostępna");
  EXPECT_EQ(strings.billingPeriod(" Monthly "), "Miesięcznie");
  EXPECT_EQ(strings.billingPeriod("annual"), "Rocznie");
  EXPECT_EQ(strings.billingPeriod("   "), "Informacja niedostępna");
  EXPECT_EQ(TalvarisCatalogStrings(de()).availabilityState(TalvarisCatalogAvailabilityState::quoteRequired),
            "Angebot erforderlich");
  EXPECT_EQ(TalvarisCatalogStrings(en()).acquisitionAction(TalvarisCatalogAcquisitionIntent::requestQuote),
            "Request a quote");
}

TEST(TalvarisOrganizationContextStrings, RoleIsExactRelationshipIsTrimmed) {
  const TalvarisOrganizationContextStrings strings(pl());
  EXPECT_EQ(strings.relationshipLabel(" employee "), "Pracownik");
  EXPECT_EQ(strings.roleLabel(" owner "), "Rola w organizacji");
  EXPECT_EQ(strings.roleLabel("owner"), "Właściciel");
  EXPECT_EQ(TalvarisOrganizationContextStrings(de()).relationshipLabel(std::nullopt),
            "Beziehung zur Organisation");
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
