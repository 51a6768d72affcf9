// Tests of the compiled text tables: their shape, lookups per language, fallbacks and placeholders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "kit/core/errors.h"
#include "src/l10n/b4_strings.h"
#include "src/l10n/b5_strings.h"
#include "src/l10n/testing/text_table_checks.h"
#include "src/l10n/text_table.h"

namespace talvaris {
namespace {

enum class KeyKind { camelCase, uiHash, sentence };

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

KeyKind kindOf(std::string_view key) {
  if (key.size() == 14 && key.starts_with("ui") &&
      std::all_of(key.begin() + 2, key.end(), [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); })) {
    return KeyKind::uiHash;
  }
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z' && std::all_of(key.begin(), key.end(), [](char c) {
        return isAsciiLetter(c) || isDigit(c) || c == '_';
      })) {
    return KeyKind::camelCase;
  }
  return KeyKind::sentence;
}

void expectWellFormed(std::span<const TextTableEntry> table, const char* name) {
  SCOPED_TRACE(name);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const TextTableEntry& e = table[i];
    SCOPED_TRACE(std::string(e.key));
    if (i > 0) {
      EXPECT_LT(table[i - 1].key, e.key) << "rows must be sorted and unique";
    }
  }
  testing::expectCompleteTextTable(table, name);
}

TEST(TextTables, HoldTheStatedNumberOfKeysOfEachKind) {
  const auto b5 = b5StringsTable();
  const auto b4 = b4StringsTable();
  ASSERT_EQ(b5.size(), 1525u);
  ASSERT_EQ(b4.size(), 968u);
  std::map<KeyKind, int> b5Kinds, b4Kinds;
  for (const auto& e : b5) ++b5Kinds[kindOf(e.key)];
  for (const auto& e : b4) ++b4Kinds[kindOf(e.key)];
  EXPECT_EQ(b5Kinds[KeyKind::camelCase], 1222);
  EXPECT_EQ(b5Kinds[KeyKind::uiHash], 185);
  EXPECT_EQ(b5Kinds[KeyKind::sentence], 118);
  EXPECT_EQ(b4Kinds[KeyKind::camelCase], 497);
  EXPECT_EQ(b4Kinds[KeyKind::sentence] + b4Kinds[KeyKind::uiHash], 471);
  expectWellFormed(b5, "B5Strings");
  expectWellFormed(b4, "B4Strings");
}

TEST(TextTables, PolishSentenceKeysAreTheirOwnPolishText) {
  for (const auto& e : b5StringsTable()) {
    if (kindOf(e.key) == KeyKind::sentence) {
      EXPECT_EQ(e.pl, e.key);
    }
  }
  const std::set<std::string_view> englishLabelKeys = {
      "To jest preset techniczny, nie moduł. Pełne zarządzanie gotowymi i indywidualnymi presetami będzie "
      "osobnym "
      "etapem.",
      "CTA",
      "Beta terms",
      "Administracja Talvarisem",
      "Bank transfer settings",
      "Recipient",
      "Bank account",
      "Payment due days"};
  int differing = 0;
  for (const auto& e : b4StringsTable()) {
    if (kindOf(e.key) != KeyKind::sentence) continue;
    if (englishLabelKeys.contains(e.key)) {
      ++differing;
      EXPECT_NE(e.pl, e.key);
    } else {
      EXPECT_EQ(e.pl, e.key);
    }
  }
  EXPECT_EQ(differing, 8);
}

TEST(B5Strings, PicksPolishForPlGermanForDeAndEnglishOtherwise) {
  struct Case {
    const char* language;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{"pl", "Brak danych"},
                                         {"de", "Keine Daten"},
                                         {"en", "No data"},
                                         {"fr", "No data"},
                                         {"", "No data"},
                                         {"PL", "No data"}}) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(B5Strings(c.language).text("commonNoData"), c.text);
  }
  EXPECT_EQ(B5Strings("de").text("postalStreet"), "Straße");
  EXPECT_EQ(B5Strings("en").text("workOrderStatus"), B5Strings("pl").text("workOrderStatus"));
  EXPECT_EQ(
      B5Strings("de").text("commercialProgramSummary").find("\n{description}") != std::string_view::npos,
      true);
}

TEST(B5Strings, AMissingKeyIsAnArgumentErrorNamingIt) {
  EXPECT_FALSE(B5Strings::hasKey("noSuchKey"));
  EXPECT_TRUE(B5Strings::hasKey("operationUnconfirmed"));
  try {
    B5Strings("pl").text("noSuchKey");
    FAIL();
  } catch (const kit::ArgumentError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("noSuchKey"));
  }
}

TEST(B5Strings, FailureTranslatesOnlyKnownSentencesOfStateErrors) {
  const B5Strings en("en");
  EXPECT_EQ(en.failure(kit::StateError("Ta część jest już w Twoim magazynie.")),
            "This part is already in your inventory.");
  EXPECT_EQ(B5Strings("de").failure(kit::StateError("Brak aktywnej organizacji w sesji.")),
            "Eine aktive Organisation auswählen.");
  const std::string_view unconfirmed =
      "The operation could not be confirmed. Check the current state before retrying.";
  EXPECT_EQ(en.failure(kit::StateError("socket closed")), unconfirmed);
  EXPECT_EQ(en.failure(kit::FormatError("Ta część jest już w Twoim magazynie.")), unconfirmed);
  EXPECT_EQ(en.failure(std::runtime_error("Ta część jest już w Twoim magazynie.")), unconfirmed);
  EXPECT_EQ(en.failure(std::make_exception_ptr(42)), unconfirmed);
  EXPECT_EQ(en.failure(std::exception_ptr()), unconfirmed);
  // Every known sentence is a key of the table.
  for (const auto& e : b5StringsTable()) {
    if (B5Strings::isKnownFailureSentence(e.key)) {
      EXPECT_NE(en.failure(kit::StateError(std::string(e.key))), unconfirmed);
    }
  }
}

TEST(B5Strings, ComposedKeysFallBackInsteadOfBreakingTheScreen) {
  const B5Strings pl("pl");
  EXPECT_EQ(pl.composedText("provider", "active", "providerunknown"), pl.text("provideractive"));
  EXPECT_EQ(pl.composedText("provider", "brand_new_status", "providerunknown"), pl.text("providerunknown"));
  EXPECT_EQ(pl.composedText("partyRegistry", "REGISTRY_SOMETHING_NEW"), pl.text("operationUnconfirmed"));
  EXPECT_EQ(pl.composedText("toolMode_", "paid"), pl.text("toolMode_paid"));
  // A fallback key that is itself missing still ends on operationUnconfirmed.
  EXPECT_EQ(pl.composedText("toolMode_", "beta", "noSuchFallback"), pl.text("operationUnconfirmed"));
}

TEST(B5Strings, HoldsAKeyForEveryCodeOfTheComposedFamilies) {
  struct Family {
    const char* prefix;
    std::vector<const char*> codes;
  };
  const std::vector<Family> families = {
      {"partyRegistryStatus",
       {"status_not_provided", "end_date_reported", "active", "removed", "suspended", "not_started",
        "partnership_only"}},
      {"partyState", {"provisional", "verified", "stale", "conflict"}},
      {"partyLinkstate", {"issued", "pending", "approved", "rejected", "cancelled", "expired"}},
      {"customerAddress_", {"unspecified", "correspondence", "billing", "delivery", "other"}},
      {"customerActivity_", {"note", "call", "meeting", "email_log", "other"}},
      {"workforceRelation", {"employee", "collaborator", "external"}},
      {"workforceJob", {"technician", "serviceman", "warehouse"}},
      {"toolMode_", {"public_free", "account_free", "paid", "unavailable"}},
      {"provider",
       {"active", "canceled", "incomplete", "incomplete_expired", "past_due", "paused", "trialing", "unpaid",
        "requires_resolution", "unknown"}},
  };
  for (const Family& family : families) {
    for (const char* code : family.codes) {
      SCOPED_TRACE(std::string(family.prefix) + code);
      EXPECT_TRUE(B5Strings::hasKey(std::string(family.prefix) + code));
    }
  }
}

TEST(B4Strings, FallsBackToEnglishThenToTheKey) {
  EXPECT_EQ(B4Strings("pl").text("Dotychczasowe zgłoszenia"), "Dotychczasowe zgłoszenia");
  EXPECT_EQ(B4Strings("en").text("Dotychczasowe zgłoszenia"), "Past applications");
  EXPECT_EQ(B4Strings("de").text("Dotychczasowe zgłoszenia"), "Bisherige Anträge");
  EXPECT_EQ(B4Strings("fr").text("adminLegalTerms"), "Terms of service");
  EXPECT_EQ(B4Strings("pl").text("CTA"), "Publiczne wezwanie do działania");
  for (const char* language : {"pl", "en", "de", "fr"}) {
    SCOPED_TRACE(language);
    EXPECT_EQ(B4Strings(language).text("Zdanie, którego nie ma w tabeli."),
              "Zdanie, którego nie ma w tabeli.");
  }
  EXPECT_EQ(B4Strings("de").text("noSuchKey"), "noSuchKey");
}

TEST(B4Strings, KeepsLineBreaksAndEmptyLinesOfMultiLineTexts) {
  for (const char* language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    const std::string_view text = B4Strings(language).text("adminRecruitDetails");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
    EXPECT_NE(text.find("{employees}\n\n"), std::string_view::npos);
    EXPECT_NE(text.find("{needs}\n\n"), std::string_view::npos);
  }
}

TEST(B4Strings, LabelsTheLegalDocuments) {
  const B4Strings de("de");
  EXPECT_EQ(platformLegalDocumentLabel(de, PlatformLegalDocumentKey::terms), "Nutzungsbedingungen");
  EXPECT_EQ(platformLegalDocumentLabel(de, PlatformLegalDocumentKey::privacyPolicy), "Datenschutzerklärung");
  EXPECT_EQ(platformLegalDocumentLabel(B4Strings("pl"), PlatformLegalDocumentKey::cookiePolicy),
            "Polityka cookies");
  EXPECT_EQ(platformLegalDocumentLabel(B4Strings("en"), PlatformLegalDocumentKey::dataProcessingAgreement),
            "Data protection");
}

TEST(Placeholders, AreReplacedEverywhereAndUnknownOnesStay) {
  EXPECT_EQ(fillPlaceholder(B5Strings("pl").text("updateAvailable"), "version", "2.1.0"),
            "Dostępna aktualizacja 2.1.0");
  EXPECT_EQ(fillPlaceholder("{a} and {a} but {b}", "a", "x"), "x and x but {b}");
  EXPECT_EQ(fillPlaceholder("{a}", "a", "{a}"), "{a}");
  EXPECT_EQ(fillPlaceholder("none", "a", "x"), "none");
}

// Texts that screens show and their tests look for, in the language the screen speaks.
TEST(TextTables, ScreensFindTheWordsTheyShow) {
  enum class Table { b5, b4 };
  struct Case {
    const char* name;
    Table table;
    std::string_view key;
    std::string_view language;
    std::string_view text;
  };
  const Case cases[] = {
      {"root page when access is refused", Table::b4, "rootDenied", "pl",
       "Nie udało się otworzyć organizacji."},
      {"root page back button", Table::b4, "backToAccount", "en", "Return to Account"},
      {"context choice title", Table::b4, "rootChooseContext", "de", "Wählen Sie Ihren Kontext"},
      {"legal page, nothing published", Table::b4, "publicLegalUnavailable", "pl",
       "Ten dokument nie został jeszcze opublikowany."},
      {"legal page, Polish original button", Table::b5, "publicLegalOriginal", "de",
       "Polnisches Original prüfen"},
      {"shell details fallback", Table::b5, "workspaceDetailsUnavailable", "en", "Details are unavailable."},
      {"personal account save button", Table::b4, "saving", "en", "Saving..."},
      {"organization register column", Table::b4, "Dostęp", "de", "Zugriff"},
      {"order status", Table::b4, "approved", "de", "Bestätigt"},
      {"commerce limits row", Table::b4, "limits", "en", "Seats / customers / devices"},
      {"draft editor save button", Table::b5, "save", "en", "Save draft version"},
      {"list refresh button", Table::b5, "retry", "de", "Aktualisieren"},
      {"price form failure", Table::b5, "priceTotalInvalid", "en",
       "The total must be greater than zero. Choose Free to offer the entire plan without a charge."},
      {"personal menu, operator entry", Table::b4, "administration", "pl", "Administracja Talvaris"},
      {"personal menu, operator entry in English", Table::b4, "administration", "en",
       "Talvaris administration"},
      {"personal menu, operator entry in German", Table::b4, "administration", "de", "Talvaris-Verwaltung"},
      {"invitation entry field", Table::b4, "Wklej link lub kod zaproszenia", "en",
       "Paste an invitation link or code"},
      {"invitation entry field in German", Table::b4, "Wklej link lub kod zaproszenia", "de",
       "Einladungslink oder Code einfügen"},
      {"invited account activation hint", Table::b4,
       "Uzupełnij dane i ustaw hasło, aby aktywować konto z zaproszenia.", "en",
       "Enter your details and set a password to activate the invited account."},
      {"invited account activation hint in German", Table::b4,
       "Uzupełnij dane i ustaw hasło, aby aktywować konto z zaproszenia.", "de",
       "Geben Sie Ihre Daten ein und legen Sie ein Passwort fest, um das eingeladene Konto zu aktivieren."},
      {"supplier dialog title when adding", Table::b4, "inventorySupplierAdd", "de",
       "Lieferanten hinzufügen"},
      {"supplier dialog title when editing", Table::b4, "inventorySupplierEdit", "de",
       "Lieferanten bearbeiten"},
      {"supplier dialog company section", Table::b4, "inventorySupplierCompanyData", "de", "Firmendaten"},
      {"supplier dialog unconfirmed save", Table::b4, "inventorySupplierUnconfirmed", "pl",
       "Nie można potwierdzić zapisu dostawcy. Zachowano formularz; odśwież dane przed ponowieniem."},
      {"supplier dialog unconfirmed save in English", Table::b4, "inventorySupplierUnconfirmed", "en",
       "Saving the supplier could not be confirmed. The form is retained; refresh the data before retrying."},
      {"supplier dialog unconfirmed save in German", Table::b4, "inventorySupplierUnconfirmed", "de",
       "Das Speichern des Lieferanten konnte nicht bestätigt werden. Das Formular bleibt erhalten; "
       "aktualisieren Sie die Daten vor einem erneuten Versuch."},
      {"completion report, work time", Table::b5, "ui413e5e204128", "en", "Work time"},
      {"completion form, work time field", Table::b5, "uia3e1a9799f32", "en", "Work time (min)"},
      {"completion report, additional cost", Table::b5, "ui4005765f5903", "de", "Zusätzliche Kosten"},
      {"completion form, costs section", Table::b5, "uibc3c77171faf", "de",
       "Kosten und zusätzliche Informationen"},
      {"completion form, save button", Table::b5, "ui632dc7882af8", "de", "Arbeitsauftrag abschließen"},
      {"completion form, negative amount", Table::b5, "Wpisz liczbę nieujemną", "de",
       "Eine nicht negative Zahl eingeben"},
      {"customer location, route link", Table::b5, "locationMapsDirections", "en",
       "Directions in Google Maps"},
      {"customer analytics, cost column", Table::b5, "customerAnalyticsCost", "en",
       "Repair cost (currency unspecified)"},
      {"customer analytics, repairs column", Table::b5, "customerAnalyticsRepairs", "en", "Recorded repairs"},
      {"portal device, retired status", Table::b5, "Wycofane", "de", "Ausgemustert"},
      {"global parts browser, edit button", Table::b5, "uib1ace2ee5c02", "en", "Edit part"},
      {"password reset sent", Table::b4, "resetConfirmation", "en",
       "If the account exists, we sent a password reset link. Open the latest link in the same browser and "
       "on "
       "the same device where the reset was requested."},
      {"password changed", Table::b4,
       "Hasło zostało zmienione. Możesz wrócić do aplikacji i zalogować się nowym hasłem.", "de",
       "Ihr Passwort wurde geändert. Sie können zur Anwendung zurückkehren und sich mit dem neuen Passwort "
       "anmelden."},
      {"sign-in page back link", Table::b4, "Wróć na stronę", "de", "Zur Website"},
      {"sidebar plan entry", Table::b4, "Zbuduj swój system", "de", "System zusammenstellen"},
      {"data export domain", Table::b5, "dataLifecycleWorkerFiles", "de", "Personaldateien"},
      {"data request refresh button", Table::b5, "dataLifecycleRefresh", "en", "Verify identity and refresh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.table == Table::b5) {
      EXPECT_EQ(B5Strings(std::string(c.language)).text(c.key), c.text);
    } else {
      EXPECT_EQ(B4Strings(std::string(c.language)).text(c.key), c.text);
    }
  }
}

}  // namespace
}  // namespace talvaris
