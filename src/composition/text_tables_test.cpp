// The product's text tables side by side: the rules of the keyed tables (the language's column, strict
// keys, composed keys falling back, the lenient read, line breaks kept), the words the screens show, each
// table sorted without duplicates, and a missing key named with its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/app/legal/texts/legal_pages_keyed_texts.h"
#include "src/commerce/texts/commerce_keyed_texts.h"
#include "src/commerce/texts/public_offer_strings.h"
#include "src/core/text_table.h"
#include "src/l10n/b5_strings.h"
#include "src/legal/texts/legal_keyed_texts.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"
#include "src/modules/customer_portal/texts/customer_portal_keyed_texts.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/device_analytics/texts/device_analytics_keyed_texts.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/invitations/texts/invitation_screens_keyed_texts.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/modules/workforce/texts/workforce_keyed_texts.h"
#include "src/shared/address/texts/address_keyed_texts.h"
#include "src/shared/controls/texts/shared_controls_keyed_texts.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris {
namespace {

using invitations::InvitationScreensTexts;
using personal_account::AccountScreensTexts;

// A lookup in one table: the strict one (a missing key is an error) or the lenient one (the key itself).
using Lookup = std::string_view (*)(const std::string& language, std::string_view key);
template <class Texts>
std::string_view strict(const std::string& language, std::string_view key) {
  // The Texts object is gone when this returns, so the view is good only because the texts live
  // outside it. One function per table class, all of the Lookup type, lets a plain array of cases
  // mix tables.
  return Texts(language).text(key);
}
template <class Texts>
std::string_view lenient(const std::string& language, std::string_view key) {
  // For a missing key the answer is the key itself, so the caller keeps the key's characters alive
  // for as long as it uses the answer.
  return Texts(language).textOrKey(key);
}

TEST(B5Strings, PicksPolishForPlGermanForDeAndEnglishOtherwise) {
  struct Case {
    const char* language;
    const char* text;
  };
  // The language code is matched exactly: "PL" is not "pl" and gets English, as "fr" does, which
  // has no column of its own.
  for (const Case& c : std::vector<Case>{{"pl", "Brak danych"},
                                         {"de", "Keine Daten"},
                                         {"en", "No data"},
                                         {"fr", "No data"},
                                         {"", "No data"},
                                         {"PL", "No data"}}) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(B5Strings(c.language).text("commonNoData"), c.text);
  }
  // The same choice of column in other tables, each with its own class.
  EXPECT_EQ(AddressTexts("de").text("postalStreet"), "Straße");
  // This key has one and the same text in English and Polish; equal texts in two columns are
  // allowed.
  EXPECT_EQ(work_orders::WorkOrdersTexts("en").text("workOrderStatus"),
            work_orders::WorkOrdersTexts("pl").text("workOrderStatus"));
  // Looks for a real line break right before the placeholder, so a table that lost its breaks or
  // stored them as two characters fails.
  EXPECT_EQ(
      CommerceTexts("de").text("commercialProgramSummary").find("\n{description}") != std::string_view::npos,
      true);
}

TEST(B5Strings, ComposedKeysFallBackInsteadOfBreakingTheScreen) {
  const commerce::OrganizationCommerceTexts commerce("pl");
  // composedText joins prefix and code as they are: "provider" and "active" make the key
  // "provideractive". The next check composes "providerbrand_new_status", which the table does not
  // hold, and so gets the text of the fallback key.
  EXPECT_EQ(commerce.composedText("provider", "active", "providerunknown"), commerce.text("provideractive"));
  EXPECT_EQ(commerce.composedText("provider", "brand_new_status", "providerunknown"),
            commerce.text("providerunknown"));
  const parties::PartiesTexts parties("pl");
  // Without a fallback argument an unknown code ends on operationUnconfirmed.
  EXPECT_EQ(parties.composedText("partyRegistry", "REGISTRY_SOMETHING_NEW"),
            parties.text("operationUnconfirmed"));
  const CommerceTexts pl("pl");
  // No separator is put between the parts, so a family whose keys contain an underscore carries it
  // in the prefix: "toolMode_" and "paid" make "toolMode_paid".
  EXPECT_EQ(pl.composedText("toolMode_", "paid"), pl.text("toolMode_paid"));
  // A fallback key that is itself missing still ends on operationUnconfirmed.
  EXPECT_EQ(pl.composedText("toolMode_", "beta", "noSuchFallback"), pl.text("operationUnconfirmed"));
}

// composedText answers an unknown key with a fallback text, so a missing translation would never
// show as an error on a screen. This test asks hasKey instead, which has no fallback, for each
// code listed here.
TEST(B5Strings, HoldsAKeyForEveryCodeOfTheComposedFamilies) {
  struct Family {
    const char* prefix;
    std::vector<const char*> codes;
    // Each family names the hasKey of the table that holds it; the same key may be missing from
    // another table.
    std::function<bool(const std::string&)> hasKey;
  };
  // Prefix and code must give the key letter by letter, including case: "partyLinkstate" and
  // "issued" make "partyLinkstateissued". The provider family also lists "unknown", since
  // "providerunknown" is the fallback key used in the test above. A new code of a family belongs
  // in its row here as well as in the table.
  const std::vector<Family> families = {
      {"partyRegistryStatus",
       {"status_not_provided", "end_date_reported", "active", "removed", "suspended", "not_started",
        "partnership_only"},
       &parties::PartiesTexts::hasKey},
      {"partyState", {"provisional", "verified", "stale", "conflict"}, &parties::PartiesTexts::hasKey},
      {"partyLinkstate",
       {"issued", "pending", "approved", "rejected", "cancelled", "expired"},
       &parties::PartiesTexts::hasKey},
      {"customerAddress_",
       {"unspecified", "correspondence", "billing", "delivery", "other"},
       &customers::CustomersTexts::hasKey},
      {"customerActivity_",
       {"note", "call", "meeting", "email_log", "other"},
       &customers::CustomersTexts::hasKey},
      {"workforceRelation", {"employee", "collaborator", "external"}, &workforce::WorkforceTexts::hasKey},
      {"workforceJob", {"technician", "serviceman", "warehouse"}, &workforce::WorkforceTexts::hasKey},
      {"toolMode_", {"public_free", "account_free", "paid", "unavailable"}, &CommerceTexts::hasKey},
      {"provider",
       {"active", "canceled", "incomplete", "incomplete_expired", "past_due", "paused", "trialing", "unpaid",
        "requires_resolution", "unknown"},
       &commerce::OrganizationCommerceTexts::hasKey},
  };
  for (const Family& family : families) {
    for (const char* code : family.codes) {
      // The trace carries the whole composed key, so a failure names the entry to add.
      SCOPED_TRACE(std::string(family.prefix) + code);
      EXPECT_TRUE(family.hasKey(std::string(family.prefix) + code));
    }
  }
}

TEST(B4Strings, FallsBackToEnglishThenToTheKey) {
  // In this table a Polish sentence can itself be the key. For Polish the result equals the key;
  // the English and German checks below show that the entry really exists.
  EXPECT_EQ(AccountScreensTexts("pl").textOrKey("Dotychczasowe zgłoszenia"), "Dotychczasowe zgłoszenia");
  EXPECT_EQ(AccountScreensTexts("en").textOrKey("Dotychczasowe zgłoszenia"), "Past applications");
  EXPECT_EQ(AccountScreensTexts("de").textOrKey("Dotychczasowe zgłoszenia"), "Bisherige Anträge");
  // A language without a column reads the English one, here through the lenient lookup.
  EXPECT_EQ(LegalTexts("fr").textOrKey("adminLegalTerms"), "Terms of service");
  EXPECT_EQ(CommerceTexts("pl").textOrKey("cta"), "Publiczne wezwanie do działania");
  // A sentence that is in no column comes back unchanged in every language, the one without a
  // column included. A screen then shows the Polish wording rather than nothing.
  for (const char* language : {"pl", "en", "de", "fr"}) {
    SCOPED_TRACE(language);
    EXPECT_EQ(AccountScreensTexts(language).textOrKey("Zdanie, którego nie ma w tabeli."),
              "Zdanie, którego nie ma w tabeli.");
  }
  // The same goes for a key that is an identifier: the screen would show "noSuchKey" as it stands.
  EXPECT_EQ(AccountScreensTexts("de").textOrKey("noSuchKey"), "noSuchKey");
}

TEST(B4Strings, KeepsLineBreaksAndEmptyLinesOfMultiLineTexts) {
  for (const char* language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    // Each language has its own copy of this long text, so each is checked for the same layout.
    const std::string_view text = WorkspaceTexts(language).textOrKey("adminRecruitDetails");
    // Eight breaks in all; a break dropped or added in one translation changes the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
    // Two breaks in a row are an empty line after the placeholder. The count alone would not
    // notice if that line moved elsewhere.
    EXPECT_NE(text.find("{employees}\n\n"), std::string_view::npos);
    EXPECT_NE(text.find("{needs}\n\n"), std::string_view::npos);
  }
}

TEST(Placeholders, AreReplacedEverywhereAndUnknownOnesStay) {
  EXPECT_EQ(fillPlaceholder(SharedControlsTexts("pl").text("updateAvailable"), "version", "2.1.0"),
            "Dostępna aktualizacja 2.1.0");
  // Both places of {a} are filled, while {b}, which was not asked for, keeps its braces for a
  // later call.
  EXPECT_EQ(fillPlaceholder("{a} and {a} but {b}", "a", "x"), "x and x but {b}");
  // The inserted value is not searched again. A fill that looked through its own output would find
  // {a} anew each time and never end.
  EXPECT_EQ(fillPlaceholder("{a}", "a", "{a}"), "{a}");
  EXPECT_EQ(fillPlaceholder("none", "a", "x"), "none");
}

// Texts that screens show and their tests look for, in the language the screen speaks.
TEST(TextTables, ScreensFindTheWordsTheyShow) {
  struct Case {
    const char* name;
    // The function pointer selects two things at once: the table and the way it treats a missing
    // key.
    Lookup lookup;
    std::string_view key;
    std::string_view language;
    std::string_view text;
  };
  // In a strict row a missing key is an error; in a lenient row the key comes back and the
  // comparison fails, because no row expects its own key as the text. A key has its meaning within
  // its table: "save" reads "Save draft version" in the organization commerce texts, and "retry"
  // reads "Aktualisieren" in the customers texts. Keys that are Polish sentences must match to the
  // last character, full stop included, so rewording such a sentence in a screen means changing
  // its key in the table too.
  const Case cases[] = {
      {"root page when access is refused", lenient<WorkspaceTexts>, "rootDenied", "pl",
       "Nie udało się otworzyć organizacji."},
      {"root page back button", lenient<WorkspaceTexts>, "backToAccount", "en", "Return to Account"},
      {"context choice title", lenient<WorkspaceTexts>, "rootChooseContext", "de",
       "Wählen Sie Ihren Kontext"},
      {"legal page, nothing published", lenient<LegalPagesTexts>, "publicLegalUnavailable", "pl",
       "Ten dokument nie został jeszcze opublikowany."},
      {"legal page, Polish original button", strict<LegalPagesTexts>, "publicLegalOriginal", "de",
       "Polnisches Original prüfen"},
      {"shell details fallback", strict<WorkspaceTexts>, "workspaceDetailsUnavailable", "en",
       "Details are unavailable."},
      {"personal account save button", lenient<AccountScreensTexts>, "saving", "en", "Saving..."},
      {"organization register column", lenient<WorkspaceTexts>, "Dostęp", "de", "Zugriff"},
      {"order status", lenient<commerce::OrganizationCommerceTexts>, "approved", "de", "Bestätigt"},
      {"commerce limits row", lenient<commerce::OrganizationCommerceTexts>, "seatsCustomersDevices", "en",
       "Seats / customers / devices"},
      {"draft editor save button", strict<commerce::OrganizationCommerceTexts>, "save", "en",
       "Save draft version"},
      {"list refresh button", strict<customers::CustomersTexts>, "retry", "de", "Aktualisieren"},
      {"price form failure", strict<CommerceTexts>, "priceTotalInvalid", "en",
       "The total must be greater than zero. Choose Free to offer the entire plan without a charge."},
      {"personal menu, operator entry", lenient<AccountScreensTexts>, "administration", "pl",
       "Administracja Talvaris"},
      {"personal menu, operator entry in English", lenient<AccountScreensTexts>, "administration", "en",
       "Talvaris administration"},
      {"personal menu, operator entry in German", lenient<AccountScreensTexts>, "administration", "de",
       "Talvaris-Verwaltung"},
      {"invitation entry field", lenient<InvitationScreensTexts>, "Wklej link lub kod zaproszenia", "en",
       "Paste an invitation link or code"},
      {"invitation entry field in German", lenient<InvitationScreensTexts>, "Wklej link lub kod zaproszenia",
       "de", "Einladungslink oder Code einfügen"},
      {"invited account activation hint", lenient<InvitationScreensTexts>,
       "Uzupełnij dane i ustaw hasło, aby aktywować konto z zaproszenia.", "en",
       "Enter your details and set a password to activate the invited account."},
      {"invited account activation hint in German", lenient<InvitationScreensTexts>,
       "Uzupełnij dane i ustaw hasło, aby aktywować konto z zaproszenia.", "de",
       "Geben Sie Ihre Daten ein und legen Sie ein Passwort fest, um das eingeladene Konto zu aktivieren."},
      {"supplier dialog title when adding", lenient<inventory::InventoryTexts>, "inventorySupplierAdd", "de",
       "Lieferanten hinzufügen"},
      {"supplier dialog title when editing", lenient<inventory::InventoryTexts>, "inventorySupplierEdit",
       "de", "Lieferanten bearbeiten"},
      {"supplier dialog company section", lenient<inventory::InventoryTexts>, "inventorySupplierCompanyData",
       "de", "Firmendaten"},
      {"supplier dialog unconfirmed save", lenient<inventory::InventoryTexts>, "inventorySupplierUnconfirmed",
       "pl", "Nie można potwierdzić zapisu dostawcy. Zachowano formularz; odśwież dane przed ponowieniem."},
      {"supplier dialog unconfirmed save in English", lenient<inventory::InventoryTexts>,
       "inventorySupplierUnconfirmed", "en",
       "Saving the supplier could not be confirmed. The form is retained; refresh the data before retrying."},
      {"supplier dialog unconfirmed save in German", lenient<inventory::InventoryTexts>,
       "inventorySupplierUnconfirmed", "de",
       "Das Speichern des Lieferanten konnte nicht bestätigt werden. Das Formular bleibt erhalten; "
       "aktualisieren Sie die Daten vor einem erneuten Versuch."},
      {"completion report, work time", strict<work_orders::WorkOrdersTexts>, "workTime", "en", "Work time"},
      {"completion form, work time field", strict<work_orders::WorkOrdersTexts>, "workTimeMin", "en",
       "Work time (min)"},
      {"completion report, additional cost", strict<work_orders::WorkOrdersTexts>, "additionalCost", "de",
       "Zusätzliche Kosten"},
      {"completion form, costs section", strict<work_orders::WorkOrdersTexts>, "costsAdditionalInformation",
       "de", "Kosten und zusätzliche Informationen"},
      {"completion form, save button", strict<work_orders::WorkOrdersTexts>, "completeWorkOrder", "de",
       "Arbeitsauftrag abschließen"},
      {"completion form, negative amount", strict<work_orders::WorkOrdersTexts>, "Wpisz liczbę nieujemną",
       "de", "Eine nicht negative Zahl eingeben"},
      {"customer location, route link", strict<customers::CustomersTexts>, "locationMapsDirections", "en",
       "Directions in Google Maps"},
      {"customer analytics, cost column", strict<device_analytics::DeviceAnalyticsTexts>,
       "customerAnalyticsCost", "en", "Repair cost (currency unspecified)"},
      {"customer analytics, repairs column", strict<device_analytics::DeviceAnalyticsTexts>,
       "customerAnalyticsRepairs", "en", "Recorded repairs"},
      {"portal device, retired status", strict<customer_portal::CustomerPortalTexts>, "Wycofane", "de",
       "Ausgemustert"},
      {"global parts browser, edit button", strict<inventory::InventoryTexts>, "editPartLabel", "en",
       "Edit part"},
      {"password reset sent", lenient<AuthTexts>, "resetConfirmation", "en",
       "If the account exists, we sent a password reset link. Open the latest link in the same browser and "
       "on "
       "the same device where the reset was requested."},
      {"password changed", lenient<AuthTexts>,
       "Hasło zostało zmienione. Możesz wrócić do aplikacji i zalogować się nowym hasłem.", "de",
       "Ihr Passwort wurde geändert. Sie können zur Anwendung zurückkehren und sich mit dem neuen Passwort "
       "anmelden."},
      {"sign-in page back link", lenient<AuthTexts>, "Wróć na stronę", "de", "Zur Website"},
      {"sidebar plan entry", lenient<AccountScreensTexts>, "Zbuduj swój system", "de",
       "System zusammenstellen"},
      {"data export domain", strict<AccountScreensTexts>, "dataLifecycleWorkerFiles", "de",
       "Personaldateien"},
      {"data request refresh button", strict<AccountScreensTexts>, "dataLifecycleRefresh", "en",
       "Verify identity and refresh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The language is made a std::string because Lookup asks for one and a string_view does not
    // convert by itself; the temporary lives until the comparison is done.
    EXPECT_EQ(c.lookup(std::string(c.language), c.key), c.text);
  }
}

TEST(TextTables, EveryTableIsSortedWithoutDuplicates) {
  EXPECT_TRUE(isSortedByKey(b5StringsTable()));
  EXPECT_TRUE(isSortedByKey(publicOfferStringsTable()));
  // The size is fixed on purpose of the check: a text added to or removed from this table needs
  // the number changed with it.
  EXPECT_EQ(publicOfferStringsTable().size(), 17u);
  // Two small tables that must be refused, so the checks above cannot pass through a function that
  // accepts everything: b before a breaks the order, and a twice is in order but not strictly
  // ascending.
  const TextTableEntry unsorted[] = {{"b", "", "", ""}, {"a", "", "", ""}};
  const TextTableEntry duplicated[] = {{"a", "", "", ""}, {"a", "", "", ""}};
  EXPECT_FALSE(isSortedByKey(unsorted));
  EXPECT_FALSE(isSortedByKey(duplicated));
}

TEST(TextTables, AMissingKeyNamesTheArgumentAndItsValue) {
  struct Case {
    const char* name;
    // Returns nothing: the lambdas drop the text, as only the error matters here.
    std::function<void()> lookup;
    std::string_view message;
  };
  // The message is made of the table's name, a fixed phrase and the key, so one log line is enough
  // to find the entry.
  const Case cases[] = {
      {"main table", [] { B5Strings("de").text("noSuchKey"); }, "B5Strings has no text for key: noSuchKey"},
      {"public offer table", [] { PublicOfferStrings("en").text("noSuchKey"); },
       "PublicOfferStrings has no text for key: noSuchKey"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.lookup();
      // Without this a lookup that returned normally would let the test pass with nothing checked.
      ADD_FAILURE() << "no error";
    } catch (const TextArgumentError& error) {
      // The error also carries its parts separately: the name of the argument, which is "key", and
      // the value that was passed for it.
      EXPECT_EQ(error.name(), "key");
      EXPECT_EQ(error.invalidValue(), "noSuchKey");
      // The whole message is compared, not a part of it, so a change of its wording has to be made
      // here too.
      EXPECT_EQ(std::string_view(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace talvaris
