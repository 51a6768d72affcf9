// The texts the commerce screens quote, in the main table and in the module's own table.
#include <gtest/gtest.h>

#include <vector>

#include "src/modules/commerce/texts/commerce_strings.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"

namespace talvaris::commerce {
namespace {

// Pins the wording of commerce texts in Polish, English and German. The first test compares rows
// of OrganizationCommerceTexts, looked up by key, with the literals listed here, then checks a
// second group of keys only for presence and for differing Polish and English. The second test
// goes through the generated accessors of CommerceStrings and covers the choice of language. A
// change of wording in a quoted row has to be made in the table and here together.
struct QuotedText {
  const char* key;
  const char* pl;
  const char* en;
  const char* de;
};

// Covers only the keys it lists; a row added to the table is not checked until it is quoted here.
TEST(CommerceTexts, TheMainTableHoldsEveryQuotedKeyInThreeLanguages) {
  // Texts are quoted as stored, with placeholders unfilled: priceEveryMonths is expected to hold
  // "{count}" itself, not a number. Equal wording in two languages is fine in this list, as with
  // "brutto" for priceGross in Polish and German.
  const std::vector<QuotedText> quoted = {
      {"priceCurrencyRequired", "Wybierz walutę skonfigurowaną dla tego produktu.",
       "Choose a currency configured for this product.",
       "Eine für das Produkt konfigurierte Währung wählen."},
      {"priceBasisRequired", "Wybierz, czy kwota jest netto czy brutto.",
       "Choose whether the amount is net or gross.", "Netto oder Brutto für den Betrag auswählen."},
      {"priceTaxRequired", "Wybierz zasady podatku.", "Select the tax treatment.",
       "Steuerbehandlung auswählen."},
      {"priceTaxFactsRequired", "Opisz potwierdzoną podstawę i zasady podatku.",
       "Describe the confirmed tax basis and treatment.",
       "Bestätigte Steuergrundlage und Behandlung beschreiben."},
      {"priceAmountInvalid", "Kwota: podaj dodatnią wartość z właściwą liczbą miejsc dziesiętnych.",
       "Amount: enter a positive value with valid decimal places.",
       "Betrag: positiven Wert mit zulässigen Dezimalstellen eingeben."},
      {"priceRateRequired", "Podaj potwierdzoną stawkę podatku; nie przyjmujemy jej automatycznie.",
       "Enter the confirmed tax rate; no rate is assumed.",
       "Bestätigten Steuersatz eingeben; es wird keiner angenommen."},
      {"priceRateInvalid", "Stawka podatku musi wynosić 0–100%; brak zastosowania podatku wymaga jawnego 0%.",
       "Tax rate must be 0–100%; not applicable requires explicit 0%.",
       "Steuersatz muss 0–100% betragen; nicht anwendbar erfordert ausdrücklich 0%."},
      {"priceOneTimeDisplay", "jednorazowo", "one-time", "einmalig"},
      {"pricePerMonth", "za miesiąc", "per month", "pro Monat"},
      {"pricePerYear", "za rok", "per year", "pro Jahr"},
      {"priceEveryMonths", "co {count} mies.", "every {count} months", "alle {count} Monate"},
      {"priceEveryYears", "co {count} lat", "every {count} years", "alle {count} Jahre"},
      {"pricePeriodUnknown", "Okres rozliczenia nieokreślony", "Billing period not specified",
       "Abrechnungszeitraum nicht angegeben"},
      {"priceFree", "Bezpłatny", "Free", "Kostenlos"},
      {"priceGross", "brutto", "incl. tax", "brutto"},
      {"priceMonthlyBasis", "Cena za miesiąc", "Monthly price", "Monatspreis"},
      {"priceVat", "VAT", "VAT", "MwSt."},
      {"priceVatNotApplicable", "VAT nie dotyczy", "VAT does not apply", "Keine Mehrwertsteuer"},
      {"priceVatPreset", "Zestaw modułów", "Module bundle", "Modulpaket"},
      {"priceVatUsage", "Wariant limitów", "Limit tier", "Limitstufe"},
      {"priceAccessAccounts", "Konta z dostępem", "Accounts with access", "Konten mit Zugriff"},
      {"priceAccessAccountsHelp", "Liczą się aktywni właściciele i członkowie organizacji.",
       "Active owners and members count toward this limit.",
       "Aktive Inhaber und Mitglieder zählen zu diesem Limit."},
      {"priceWorkerCards", "Karty pracowników", "Employee records", "Mitarbeiterakten"},
      {"priceWorkerCardsHelp", "Liczą się aktywne karty, także bez konta.",
       "Active records count, including those without an account.",
       "Aktive Akten zählen auch ohne Benutzerkonto."},
      {"maxCustomers", "Maksimum klientów", "Maximum customers", "Maximale Kundenanzahl"},
      {"maxDevices", "Maksimum urządzeń", "Maximum devices", "Maximale Geräteanzahl"},
      {"priceActiveProjectLimit", "Limit aktywnych realizacji", "Active project limit",
       "Limit aktiver Projekte"},
      {"unlimited", "Bez limitu", "Unlimited", "Unbegrenzt"},
      {"priceLimitUnknown", "Brak danych", "Not specified", "Nicht angegeben"},
      {"priceIncludedAccounts", "Konta w cenie", "Accounts included in the price",
       "Im Preis enthaltene Konten"},
      {"noProducts", "Brak opublikowanych produktów dla tej organizacji.",
       "No published products for this organization.",
       "Keine veröffentlichten Produkte für diese Organisation."},
      {"operationFailed", "Operacja nie powiodła się. Odśwież dane i spróbuj ponownie.",
       "The operation failed. Refresh the data and try again.",
       "Vorgang fehlgeschlagen. Lade die Daten neu und versuche es erneut."},
  };
  // The checks are EXPECT rather than ASSERT, so a mismatch does not end the loop and one run
  // reports every row that differs.
  for (const QuotedText& row : quoted) {
    // All rows share the same three checks, so the failing line alone would not tell which row
    // broke; the trace adds the key to the message.
    SCOPED_TRACE(row.key);
    // Each language gets its own texts object, so a translation placed in the wrong column fails
    // on that language's line.
    EXPECT_EQ(OrganizationCommerceTexts("pl").text(row.key), row.pl);
    EXPECT_EQ(OrganizationCommerceTexts("en").text(row.key), row.en);
    EXPECT_EQ(OrganizationCommerceTexts("de").text(row.key), row.de);
  }
  // The refusal texts and the catalogue's fallback, whose wording other screens fix.
  for (const char* key :
       {"currencyQuoteUnavailable", "pricePlanCycleUnavailable", "addonAlreadyActive", "addonContextChanged",
        "addonPeriodUnavailable", "priceInternalAccess", "pricePendingOrder", "quoteExpired",
        "priceKeepPaidPeriod", "priceFreeNoDiscount", "priceQuoteUnconfirmed"}) {
    SCOPED_TRACE(key);
    // Presence is checked on its own, so a missing key is reported as such and not only through
    // the comparison below.
    EXPECT_TRUE(OrganizationCommerceTexts::hasKey(key));
    // No wording is quoted for these keys; the check only catches a Polish text that equals the
    // English one, such as a translation left as a copy. A key like priceVat, "VAT" in both
    // languages, would fail here and belongs in the quoted list. German is not compared.
    EXPECT_NE(OrganizationCommerceTexts("pl").text(key), OrganizationCommerceTexts("en").text(key));
  }
}

// Calls maxResources as a generated accessor, so the test stops compiling if that row is removed
// or renamed, or turned into a case row, which gets no accessor.
TEST(CommerceTexts, TheResourceLimitFollowsTheLocalisationClass) {
  EXPECT_EQ(CommerceStrings::forLanguage("pl").maxResources(), "Limit aktywnych zasobów");
  EXPECT_EQ(CommerceStrings::forLanguage("en").maxResources(), "Active resource capacity");
  // German is asked for by its own code first, which shows that the text below comes from the
  // German column and not from a separate default.
  EXPECT_EQ(CommerceStrings::forLanguage("de").maxResources(), "Kapazität aktiver Ressourcen");
  // French has no column of its own, so forLanguage swaps the code for "de" and the result must
  // equal the line above. If French were added as a supported language, this line would need
  // another unsupported code.
  EXPECT_EQ(CommerceStrings::forLanguage("fr").maxResources(), "Kapazität aktiver Ressourcen");
}

}  // namespace
}  // namespace talvaris::commerce
