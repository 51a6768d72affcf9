// Catalogue display lines: minor units by exponent, limit lines, VAT facts, names and headings.
#include "src/modules/commerce/logic/catalog_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/platform/texts/module_display_names.h"

namespace talvaris::commerce {
namespace {

using kit::Json;

// Checks the catalogue's display functions with small JSON values built in place. Money
// expectations come from kit::intl::formatMoney, so they follow the locale's own symbol and
// spacing, while labels are spelled out and thereby pin the wording of the translations. Case
// tables run inside one test, with SCOPED_TRACE putting the case name into a failure message. No
// test leaves state behind for another, so their order does not matter.
TEST(CatalogMoney, DividesMinorUnitsByTheExponent) {
  struct Case {
    const char* name;
    Json currency;
    Json exponent;
    const char* decimal;
  };
  const std::vector<Case> cases = {
      {"PLN by its digits", Json("PLN"), Json(), "123.45"},
      {"JPY by its digits", Json("JPY"), Json(), "12345"},
      {"exponent 0 in EUR", Json("EUR"), Json(0), "12345"},
      {"exponent 2 in JPY", Json("JPY"), Json(2), "123.45"},
      {"exponent 3 as three digits", Json("BHD"), Json(3), "12.345"},
      {"BHD by its digits", Json("BHD"), Json(), "12.345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An explicit exponent wins over the currency's own digits: 12345 JPY with exponent 2 is
    // 123.45, while a null exponent leaves JPY at 12345.
    EXPECT_EQ(commerceMoney("en", catalogAmount(Json(12345), c.currency, c.exponent)),
              kit::intl::formatMoney(c.decimal, c.currency.asString(), "en"));
  }
  // Minor units must be a JSON number: the text "12345" gives no amount, and neither does a null
  // currency, so both end as the dash.
  EXPECT_EQ(commerceMoney("pl", catalogAmount(Json("12345"), Json("PLN"))), "—");
  EXPECT_EQ(commerceMoney("pl", catalogAmount(Json(12345), Json())), "—");
}

TEST(CatalogPriceHeading, JoinsMoneyGrossAndCadence) {
  // 9900 with exponent 2 is 99; the last check of this test reaches the same 99 through the key
  // `exponent` and the value 0.
  const Json price{{"amountMinor", 9900}, {"currencyExponent", 2}};
  const Json monthly{{"chargeMode", "paid"}, {"period", Json{{"unit", "month"}, {"count", 1}}}};
  const std::string money = kit::intl::formatMoney("99", "PLN", "pl");
  // Reads the amount first and formats it second, as the screens do; PLN is passed in because
  // these rows carry no currency of their own.
  const auto heading = [](const char* language, const Json& definition, const Json& row,
                          bool monthlyBasis = false) {
    return catalogPriceHeading(language, definition, catalogPriceAmount(row, Json("PLN")), monthlyBasis);
  };
  EXPECT_EQ(heading("pl", monthly, price), money + " · brutto · za miesiąc");
  // The monthly basis replaces the cadence text, even for a price whose period is one month.
  EXPECT_EQ(heading("en", monthly, price, true),
            kit::intl::formatMoney("99", "PLN", "en") + " · incl. tax · Monthly price");
  // The free charge mode wins over a price that is present, so the 99 does not appear.
  EXPECT_EQ(heading("de", Json{{"chargeMode", "free"}}, price), "Kostenlos");
  EXPECT_EQ(heading("pl", monthly, Json{{"amountMinor", 99}, {"exponent", 0}}),
            money + " · brutto · za miesiąc");
}

std::vector<std::string> textsOf(const std::vector<CatalogLimitLine>& lines) {
  std::vector<std::string> texts;
  for (const CatalogLimitLine& line : lines) texts.push_back(line.text);
  return texts;
}

TEST(CatalogLimitLines, ListsTheLimitsInOrderWithTheirValues) {
  // A limit has three states: a number is shown, an explicit null means unlimited, and an absent
  // key means no data. The 3 included accounts differ from the 5 allowed, which adds the fifth
  // line.
  const Json limits{{"maxUsers", 5}, {"maxEmployees", nullptr}, {"includedUsers", 3}};
  const std::vector<CatalogLimitLine> lines = catalogLimitLines("pl", limits);
  EXPECT_EQ(textsOf(lines), (std::vector<std::string>{"Konta z dostępem: 5", "Karty pracowników: Bez limitu",
                                                      "Maksimum klientów: Brak danych",
                                                      "Maksimum urządzeń: Brak danych", "Konta w cenie: 3"}));
  EXPECT_EQ(lines[0].help, "Liczą się aktywni właściciele i członkowie organizacji.");
  EXPECT_EQ(lines[1].help, "Liczą się aktywne karty, także bez konta.");
  EXPECT_EQ(lines[2].help, std::nullopt);

  // An included count equal to maxUsers adds nothing to the four fixed lines. The comparison is by
  // value, so 5.0 equals 5.
  EXPECT_EQ(textsOf(catalogLimitLines("en", Json{{"maxUsers", 5}, {"includedUsers", 5}})).size(), 4u);
  EXPECT_EQ(textsOf(catalogLimitLines("en", Json{{"maxUsers", 5}, {"includedUsers", 5.0}})).size(), 4u);
  // Text in place of a number reads as not specified, not as unlimited; index 2 is the customers
  // line.
  EXPECT_EQ(textsOf(catalogLimitLines("en", Json{{"maxUsers", 5}, {"maxCustomers", "many"}}))[2],
            "Maximum customers: Not specified");

  // Resources and projects get a line only when their key is present, so here a null still yields
  // "Unbegrenzt" whereas an absent key would yield no line.
  const Json optional{{"maxUsers", 12000}, {"maxResources", nullptr}, {"maxProjects", 7}};
  EXPECT_EQ(textsOf(catalogLimitLines("de", optional)),
            (std::vector<std::string>{
                "Konten mit Zugriff: 12.000", "Mitarbeiterakten: Nicht angegeben",
                "Maximale Kundenanzahl: Nicht angegeben", "Maximale Geräteanzahl: Nicht angegeben",
                "Kapazität aktiver Ressourcen: Unbegrenzt", "Limit aktiver Projekte: 7"}));
  // Index 4 is the first place after the four fixed lines, which are listed even when the limits
  // lack their keys.
  EXPECT_EQ(textsOf(catalogLimitLines("en", Json{{"maxResources", 3}}))[4], "Active resource capacity: 3");
  EXPECT_EQ(textsOf(catalogLimitLines("pl", Json{{"maxResources", 3}}))[4], "Limit aktywnych zasobów: 3");
}

TEST(CatalogTaxLines, NormalizesTheBackendsVatFacts) {
  struct Case {
    const char* name;
    Json facts;
    const char* language;
    std::vector<std::string> lines;
  };
  // The rate 8.50 drops its trailing zero and takes the language's decimal separator, while 8.505
  // passes through with its point even in Polish. Equal preset and usage facts merge into one
  // line; different ones get a label each, and a part that is no VAT rate follows its label word
  // for word.
  const std::vector<Case> cases = {
      {"VAT 23%", Json("VAT 23%"), "pl", {"VAT 23%"}},
      {"German VAT", Json("VAT 23%"), "de", {"MwSt. 23%"}},
      {"8.50 in Polish", Json("VAT 8.50%"), "pl", {"VAT 8,5%"}},
      {"8.50 in German", Json("VAT 8.50%"), "de", {"MwSt. 8,5%"}},
      {"8.50 in English", Json("VAT 8.50%"), "en", {"VAT 8.5%"}},
      {"three decimals stay", Json("VAT 8.505%"), "pl", {"VAT 8.505%"}},
      {"not applicable", Json("VAT not applicable"), "en", {"VAT does not apply"}},
      {"preset and usage equal", Json("Preset: VAT 23%; Usage level: VAT 23%"), "pl", {"VAT 23%"}},
      {"preset and usage differ",
       Json("Preset: VAT 23%; Usage level: VAT 8%"),
       "pl",
       {"Zestaw modułów: VAT 23%", "Wariant limitów: VAT 8%"}},
      {"preset with other text",
       Json("Preset: reverse charge; Usage level: VAT 8%"),
       "en",
       {"Module bundle: reverse charge", "Limit tier: VAT 8%"}},
      {"other text unchanged", Json("reverse charge"), "de", {"reverse charge"}},
      {"blank", Json("   "), "pl", {}},
      {"not text", Json(23), "pl", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(catalogTaxLines(c.language, c.facts), c.lines);
  }
}

TEST(CatalogName, FallsBackToEnglishThenToNoProducts) {
  const Json row{{"names", Json{{"pl", "Serwis"}, {"en", "Service"}}}};
  EXPECT_EQ(catalogName(row, "pl"), "Serwis");
  EXPECT_EQ(catalogName(row, "de"), "Service");
  // A name in a third language is never picked: the lookup tries the requested language, then
  // English, then the fixed text.
  EXPECT_EQ(catalogName(Json{{"names", Json{{"fr", "Service"}}}}, "pl"),
            "Brak opublikowanych produktów dla tej organizacji.");
  EXPECT_EQ(catalogName(Json::object(), "en"), catalogName(Json{{"names", nullptr}}, "en"));
}

TEST(CatalogRows, ReadsAbsentPartsAsEmptyAndRefusesOtherKinds) {
  EXPECT_TRUE(catalogRows(Json()).empty());
  EXPECT_EQ(catalogMap(Json()), Json::object());
  // A null row becomes an empty map instead of being dropped, so the row count and positions stay
  // as in the reply.
  const std::vector<Json> rows = catalogRows(Json::array({Json{{"id", "a"}}, Json()}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1], Json::object());
  // Only null counts as absent; a value of the wrong kind throws, both for the list itself and for
  // an element in it.
  EXPECT_THROW(catalogRows(Json::object()), kit::FormatError);
  EXPECT_THROW(catalogRows(Json::array({Json("a")})), kit::FormatError);
  EXPECT_THROW(catalogMap(Json::array()), kit::FormatError);
}

TEST(CatalogModuleChipLabels, NamesModulesInTheGivenOrder) {
  const auto polish = lookupAppLocalizations("pl");
  EXPECT_EQ(catalogModuleChipLabels("pl", {"service_requests", "devices"}),
            (std::vector<std::string>{
                resolveModuleDisplayName(*polish, displayNameKeyForModuleKey("service_requests")),
                resolveModuleDisplayName(*polish, displayNameKeyForModuleKey("devices"))}));
  // A language without its own texts gets the English module names.
  EXPECT_EQ(catalogModuleChipLabels("fr", {"devices"}),
            (std::vector<std::string>{resolveModuleDisplayName(*lookupAppLocalizations("en"),
                                                               displayNameKeyForModuleKey("devices"))}));
}

}  // namespace
}  // namespace talvaris::commerce
