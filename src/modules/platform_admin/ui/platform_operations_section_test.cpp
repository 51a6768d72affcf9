// The operations tab, headless: the service notice by its count (nothing, the card, the failure tile),
// its tap to the operations tab and its retry; the customer operations card's case tiles, search and the
// status change with its note rule, request ids, context checks and one write at a time.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "src/app/platform_administration_landing.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/ui/platform_operations_section.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using kit::ui::make;
using testing::PlatformAdminScreenWorld;

// Mounts the real widgets in a screen world whose fake backend answers the read and the update
// calls, then works them by key and checks the visible Polish texts and the requests sent.
// OperationsScreen holds the reply the backend gives next and the updates it received, so a test
// changes the reply, triggers a read and looks again. Failures are injected before the action that
// should meet them. An injected one is used up by a single request, so the following request gets
// the normal answer.
const char* const kUpdate = "/rest/v1/rpc/update_platform_customer_case";

// One case that reaches many fallbacks at once: no invoice number, no delivery entries, an
// evidence state and an e-mail state without a text of their own, and an amount below one whole
// unit.
Json demoCase() {
  return Json{
      {"caseId", "c-1"},
      {"revision", 4},
      {"orderId", "o-1"},
      {"purpose", "invoice"},
      {"workflow", "waiting_customer"},
      {"content", Json{{"email", "kupiec@example.com"},
                       {"customerNote", "Proszę o fakturę"},
                       {"buyerSnapshot",
                        Json{{"fields", Json{{"displayName", "Firma Kupiec"},
                                             {"registeredAddress", Json{{"city", "Gdańsk"}}},
                                             {"countryCode", "PL"},
                                             {"identifiers", Json::array({Json{{"value", "NIP 123"}}})}}}}}}},
      {"order", Json{{"orderNumber", "ZAM/7"},
                     {"status", "paid"},
                     {"amountMinor", 5},
                     {"currency", "PLN"},
                     {"emailState", "bounced"}}},
      {"paymentEvidence", Json::array({Json{{"state", "teleported"}}})},
      {"delivery", Json::array()},
      {"history", Json::array({Json{{"revision", 4},
                                    {"at", "2026-02-01T10:00:00Z"},
                                    {"content", Json{{"customerNote", "Proszę o fakturę"}}}}})}};
}

// Registers both handlers in the constructor. They capture this, so a world has to stay where it
// was built.
struct OperationsScreen : PlatformAdminScreenWorld {
  explicit OperationsScreen(std::string locale = "pl") : PlatformAdminScreenWorld(std::move(locale)) {
    // Returns the member as it is at the time of the call, so assigning world.reply affects the
    // next read and not what is already on screen.
    backend->onRpc("get_platform_customer_operations", [this](const Json&, const auto&) { return reply; });
    backend->onRpc("update_platform_customer_case", [this](const Json& params, const auto&) {
      updates.push_back(params);
      return Json(nullptr);
    });
  }
  // Counts requests sent, failed ones included: one 503 followed by one retry makes two.
  std::size_t reads() const {
    return backend->callsTo("POST", "/rest/v1/rpc/get_platform_customer_operations").size();
  }
  std::size_t sent() const { return backend->callsTo("POST", kUpdate).size(); }
  // Opens the case and asks for `target`'s note dialog.
  void ask(const std::string& target) {
    // The target buttons exist only while the tile is open. Tapping the tile without this check
    // would close it again on a second call.
    if (!has("customer-case-c-1-" + target)) tap("customer-case-c-1");
    tap("customer-case-c-1-" + target);
  }
  Json reply{{"newCount", 1}, {"cases", Json::array({demoCase()})}};
  std::vector<Json> updates;
};

TEST(PlatformServiceNotice, ShowsTheCountOrTheFailureTile) {
  struct Case {
    const char* name;
    Json reply;
    bool card;
    bool failure;
  };
  // The text "3" and the number 1.5 make sure that a count is neither converted nor cut down to a
  // whole number. Both must end in the failure tile, like a missing count.
  const std::vector<Case> cases = {
      {"no new cases", Json{{"newCount", 0}}, false, false},
      {"three new cases", Json{{"newCount", 3}}, true, false},
      {"a count as a text", Json{{"newCount", "3"}}, false, true},
      {"a fractional count", Json{{"newCount", 1.5}}, false, true},
      {"no count", Json::object(), false, true},
      {"a reply that is no object", Json::array(), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row, so no provider state carries over from the previous reply.
    OperationsScreen world;
    world.reply = c.reply;
    world.show(make<PlatformServiceNotice>(ProfileId::require("p1")));
    EXPECT_EQ(world.has("platform-service-notice"), c.card);
    EXPECT_EQ(world.has("platform-service-notice-failure"), c.failure);
    if (c.card) EXPECT_TRUE(world.shows("Nowe zgłoszenia klientów, w tym prośby o fakturę: 3"));
    if (c.failure) EXPECT_TRUE(world.shows("Nie udało się odczytać obsługi klienta. Ponów odświeżenie."));
  }
}

TEST(PlatformServiceNotice, ATapOpensTheOperationsTabAndARetryReadsAnew) {
  OperationsScreen world;
  // Only the first read meets the 503; the retry below reaches the handler and its new reply.
  world.backend->inject("POST", "/rest/v1/rpc/get_platform_customer_operations",
                        InjectedFailure::httpStatus(503));
  world.show(make<PlatformServiceNotice>(ProfileId::require("p1")));
  ASSERT_TRUE(world.has("platform-service-notice-failure"));
  world.reply = Json{{"newCount", 2}};
  ASSERT_TRUE(world.tap("platform-service-notice-retry"));
  EXPECT_EQ(world.reads(), 2u);
  ASSERT_TRUE(world.shows("Nowe zgłoszenia klientów, w tym prośby o fakturę: 2"));
  EXPECT_TRUE(world.shows("Otwórz Operacje platformy"));
  ASSERT_TRUE(world.tap("platform-service-notice"));
  const std::optional<PlatformAdministrationLanding>& landing =
      world.container.read(platformAdministrationLandingProvider);
  // Fatal, because the next lines look into the optional.
  ASSERT_TRUE(landing.has_value());
  EXPECT_TRUE(landing->appliesTo(ProfileId::require("p1")));
  EXPECT_EQ(landing->section(), PlatformAdministrationSection::operations);
  // No retry button is shown beside a working notice, so the provider is invalidated directly. A
  // count of zero must remove the card without bringing up the failure tile.
  world.reply = Json{{"newCount", 0}};
  world.container.invalidate(platformCustomerOperationsProvider);
  world.settle();
  EXPECT_FALSE(world.has("platform-service-notice"));
  EXPECT_FALSE(world.has("platform-service-notice-failure"));
}

// Mounts the whole tab, which also shows that the three sections appear together.
TEST(PlatformCustomerOperations, ShowsACaseAsItsFactsSay) {
  OperationsScreen world;
  world.show(make<PlatformOwnerOperationsSection>());
  EXPECT_TRUE(world.shows("Faktura · ZAM/7"));
  EXPECT_TRUE(world.shows("Firma Kupiec · Czeka na klienta"));
  ASSERT_TRUE(world.tap("customer-case-c-1"));
  // The four lines are name, address, identifiers and e-mail; the address is put together from the
  // city and the country code.
  EXPECT_TRUE(world.shows("Nabywca: Firma Kupiec\nGdańsk, PL\nNIP 123\nkupiec@example.com"));
  // An amountMinor of 5 must read 0.05, with the leading zero after the point kept.
  EXPECT_TRUE(world.shows("Zamówienie: Opłacone · 0.05 PLN"));
  EXPECT_TRUE(world.shows("Niepotwierdzone"));  // the unknown evidence state
  EXPECT_TRUE(world.shows("Brak powiązanego wyniku wykonania. Zakup pakietu nie jest jego zużyciem."));
  // The demo case has "bounced" here, which gets the same unconfirmed wording as the unknown
  // evidence state.
  EXPECT_TRUE(world.shows("Doręczenie wiadomości: Niepotwierdzone"));
  EXPECT_TRUE(world.shows("Faktura: Prośba zapisana; brak potwierdzenia wystawienia"));
  EXPECT_TRUE(world.shows("Proszę o fakturę"));
  // The inbox and, last, the payments, which read nothing before the second factor.
  EXPECT_TRUE(world.shows("Zgłoszenia"));
  EXPECT_TRUE(world.shows("Oferty i płatności"));
  EXPECT_TRUE(world.shows("Zweryfikuj"));
}

TEST(PlatformCustomerOperations, TheSearchFiltersAndTheRefreshReadsAnew) {
  OperationsScreen world;
  kit::JsonArrayBuilder cases;
  cases.push(demoCase());
  // Starts from the demo case and replaces the fields that the search could confuse. The new
  // content holds an e-mail and nothing else, so this also builds a tile without a buyer.
  kit::JsonObjectBuilder other(demoCase());
  other.set("caseId", "c-2");
  other.set("orderId", "o-2");
  other.set("workflow", "closed");
  other.set("content", Json{{"email", "inny@example.com"}});
  other.set("order", Json{{"orderNumber", "ZAM/8"}});
  cases.push(other.build());
  // Has no newCount: the card needs only the cases, while the notice would show its failure tile
  // for this reply.
  world.reply = Json{{"cases", cases.build()}};
  world.show(make<PlatformCustomerOperations>());
  EXPECT_TRUE(world.has("customer-case-c-1") && world.has("customer-case-c-2"));
  ASSERT_TRUE(world.type("platform-customer-operations-search", "  INNY@ "));
  EXPECT_FALSE(world.has("customer-case-c-1"));
  EXPECT_TRUE(world.has("customer-case-c-2"));
  ASSERT_TRUE(world.type("platform-customer-operations-search", "nic takiego"));
  EXPECT_TRUE(world.shows("Brak zgłoszeń spełniających wyszukiwanie."));
  ASSERT_TRUE(world.type("platform-customer-operations-search", ""));
  EXPECT_TRUE(world.has("customer-case-c-1") && world.has("customer-case-c-2"));
  // Three searches later there is still one read, so filtering works on the reply already loaded.
  EXPECT_EQ(world.reads(), 1u);
  world.backend->inject("POST", "/rest/v1/rpc/get_platform_customer_operations",
                        InjectedFailure::httpStatus(503));
  ASSERT_TRUE(world.tap("platform-customer-operations-retry"));
  EXPECT_EQ(world.reads(), 2u);
  EXPECT_TRUE(world.has("platform-customer-operations-failed"));
  world.reply = Json{{"cases", Json::array()}};
  ASSERT_TRUE(world.tap("platform-customer-operations-retry"));
  // A list without cases gets the same text as a search without matches.
  EXPECT_TRUE(world.shows("Brak zgłoszeń spełniających wyszukiwanie."));
}

TEST(PlatformCustomerOperations, AStatusChangeNeedsANoteAndSendsItTrimmed) {
  OperationsScreen world;
  world.show(make<PlatformCustomerOperations>());
  world.ask("closed");
  ASSERT_TRUE(world.shows("Zamknięte zgłoszenie"));
  // Three characters as typed, two after trimming, so this checks that the length is measured on
  // the trimmed note.
  ASSERT_TRUE(world.type("customer-case-note", "ab "));
  ASSERT_TRUE(world.tap("customer-case-note-save"));
  EXPECT_TRUE(world.shows("Wpisz co najmniej 3 znaki, aby wyjaśnić zmianę statusu."));
  EXPECT_EQ(world.sent(), 0u);
  // An edit clears the error.
  ASSERT_TRUE(world.type("customer-case-note", "  abc "));
  EXPECT_FALSE(world.shows("Wpisz co najmniej 3 znaki, aby wyjaśnić zmianę statusu."));
  ASSERT_TRUE(world.tap("customer-case-note-save"));
  ASSERT_EQ(world.updates.size(), 1u);
  const Json& sent = world.updates.front();
  EXPECT_EQ(sent["case_id_input"], Json("c-1"));
  // The revision goes back as the number 4 from the demo case, not as a text.
  EXPECT_EQ(sent["expected_revision_input"], Json(4));
  EXPECT_EQ(sent["workflow_input"], Json("closed"));
  EXPECT_EQ(sent["note_input"], Json("abc"));
  EXPECT_EQ(sent["request_id_input"].asString().size(), 36u);
  // A confirmed change reads the list again.
  EXPECT_EQ(world.reads(), 2u);
  // Cancelling sends nothing.
  world.ask("in_progress");
  // The count stays at the one request sent above, so the cancelled change added none.
  ASSERT_TRUE(world.tap("customer-case-note-cancel"));
  EXPECT_EQ(world.sent(), 1u);
}

// Runs five failing attempts in a row and compares the ids they carry.
TEST(PlatformCustomerOperations, AnUnconfirmedChangeKeepsItsRequestIdForTheSameRetryOnly) {
  OperationsScreen world;
  world.show(make<PlatformCustomerOperations>());
  const auto attempt = [&world](const std::string& target, const std::string& note) {
    // Injected anew for each attempt, because one injection fails one request.
    world.backend->inject("POST", kUpdate, InjectedFailure::httpStatus(503));
    world.ask(target);
    world.type("customer-case-note", note);
    world.tap("customer-case-note-save");
    // The id is read from the recorded request body, since these attempts fail and the comparison
    // needs what was actually sent.
    const auto calls = world.backend->callsTo("POST", kUpdate);
    return std::string(kit::json::parseStrict(calls.back().body, "update")["request_id_input"].asString());
  };
  const std::string first = attempt("closed", "Zamknięte");
  EXPECT_TRUE(world.shows("Nie potwierdzono zapisu. Zachowano zgłoszenie; odśwież przed ponowieniem."));
  EXPECT_EQ(world.reads(), 1u);  // no reload after a failure
  // Same case, revision, target and note as the first attempt, so the id must be the same.
  EXPECT_EQ(attempt("closed", "Zamknięte"), first);
  const std::string otherNote = attempt("closed", "Inna notatka");
  EXPECT_NE(otherNote, first);
  // Keeps the note of the previous attempt and changes only the target, which is enough for a new
  // id.
  const std::string otherTarget = attempt("in_progress", "Inna notatka");
  EXPECT_NE(otherTarget, otherNote);
  // The new id is kept in its turn: repeating the latest attempt reuses that one, not the very
  // first.
  EXPECT_EQ(attempt("in_progress", "Inna notatka"), otherTarget);
}

TEST(PlatformCustomerOperations, AContextSwitchWithTheDialogOpenClosesItAndSendsNothing) {
  OperationsScreen world;
  world.show(make<PlatformCustomerOperations>());
  world.ask("closed");
  ASSERT_TRUE(world.type("customer-case-note", "Zamknięte"));
  // Replaces the resolved context with that of "p2" while the operator is still typing. The dialog
  // belongs to the earlier context, so it has to close without saving the note.
  world.container.read(world.resolution.notifier())->setState(testing::resolvedContextOf("p2", true));
  world.settle();
  EXPECT_FALSE(world.has("customer-case-note-save"));
  EXPECT_EQ(world.sent(), 0u);
}

TEST(PlatformCustomerOperations, EveryButtonWaitsWhileAWriteRuns) {
  OperationsScreen world;
  // Differs from the demo case in its id alone, which is enough to give its tile and buttons their
  // own keys.
  kit::JsonObjectBuilder other(demoCase());
  other.set("caseId", "c-2");
  world.reply = Json{{"cases", Json::array({demoCase(), other.build()})}};
  world.show(make<PlatformCustomerOperations>());
  // Opened by hand because ask() opens c-1 only, and the buttons of both cases must be on screen
  // for the check.
  ASSERT_TRUE(world.tap("customer-case-c-2"));
  // This failure leaves the request pending until it is released, which gives the test time to
  // look at the buttons during the write.
  world.backend->inject("POST", kUpdate, InjectedFailure::timeout());
  world.ask("closed");
  world.type("customer-case-note", "Zamknięte");
  world.tap("customer-case-note-save");
  // Confirms that the write is really under way; without it, disabled buttons could have another
  // cause.
  ASSERT_EQ(world.backend->pendingCount(), 1u);
  for (const char* target : {"in_progress", "waiting_customer", "ready_for_provider", "closed"}) {
    SCOPED_TRACE(target);
    for (const char* id : {"c-1", "c-2"})
      EXPECT_FALSE(world.tester->isEnabled(
          kit::ui::find::byKey(kit::ui::Key(std::string("customer-case-") + id + "-" + target))));
  }
  world.backend->releasePending();
  world.settle();
  // The write ended in a failure, and the buttons must work again all the same, here on the case
  // that was not being changed.
  EXPECT_TRUE(world.tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("customer-case-c-2-closed"))));
}

}  // namespace
}  // namespace talvaris::platform_admin
