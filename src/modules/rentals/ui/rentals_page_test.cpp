// The rentals page as a member meets it: the gate, read-only pages, paging and refresh, writes whose
// outcome is unknown (the time-out, re-send, receipt and stop), refusals, the dialogs' values and their
// closing on an organization switch.
#include "src/modules/rentals/ui/rentals_page.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/rentals/logic/rental_write_tracker.h"
#include "src/modules/rentals/testing/fake_rentals_store.h"
#include "src/modules/rentals/testing/rentals_test_sources.h"
#include "src/modules/rentals/texts/rental_strings.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_access_decision.h"
#include "src/testing/keyed_screen.h"

namespace talvaris::rentals {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using testing::demoRental;

constexpr const char* kOrg = testing::kRentalOrg;
const OrganizationId kOrgId = OrganizationId::require(kOrg);
constexpr const char* kOtherOrg = testing::kRentalOtherOrg;
using testing::rentalContext;
using testing::Source;

// Queued in a fake store in place of a page or an answer, this makes the matching call fail with
// the given kind.
std::exception_ptr refusal(WriteOutcome kind) {
  return std::make_exception_ptr(WriteFailure(kind));
}

// `next` becomes the page's cursor: with "rental-1" the page offers "more" and the following read
// asks for the records after rental-1.
RentalPage pageOf(std::vector<RentalRecord> records, std::optional<std::string> next = std::nullopt,
                  bool readOnly = false) {
  return testing::rentalPageOf(std::move(records), std::move(next), readOnly);
}

// One running page together with the sources that it reads. Tests queue the store's answers first,
// then call start(), then act through widget keys.
struct RentalsApp : testing::RentalTestSources, talvaris::testing::KeyedScreen {
  // The order matters: the container exists once the tester does, the role has to be in place
  // before the first frame, and `before` runs last ahead of that frame so that it can replace what
  // the role set up.
  void start(const std::string& role = "owner", std::set<std::string> granted = {},
             const std::function<void(RentalsApp&)>& before = {}) {
    // The locale is fixed because the tests compare the Polish texts.
    tester = std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
        .surfaceSize = {1100, 1800}, .locale = "pl", .overrides = overrides()});
    setRole(role, std::move(granted));
    if (before) before(*this);
    tester->pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr { return make<RentalsPage>(); }}));
    tester->pumpAndSettle();
  }
  // Changes the organization context and the capability keys but pumps no frame, so a caller on a
  // running page has to pump for itself.
  void setRole(const std::string& role, std::set<std::string> granted, const std::string& org = kOrg) {
    tester->container().read(context.notifier())->setState(rentalContext(role, org));
    tester->container().read(keys.notifier())->setState(std::move(granted));
  }
  template <class T>
  void set(const kit::StateProvider<T>& provider, T value) {
    // Settles after the change, so a test can look at the page on its next line.
    tester->container().read(provider.notifier())->setState(std::move(value));
    tester->pumpAndSettle();
  }
  // Leaves the capability keys as they are and always signs in as an owner of the new
  // organization.
  void switchOrganization(const std::string& org) {
    tester->container().read(context.notifier())->setState(rentalContext("owner", org));
    tester->pumpAndSettle();
  }
  // Reserves the first draft through its dialog.
  void reserveFirst() {
    // Needs a draft rental with number 1 on the loaded page. It returns after the submit without
    // waiting for a held command to be answered.
    tap("rental-reserve-rental-1");
    tap("rental-action-submit");
  }
};

// Goes through the gate's branches by the key that each one leaves on the screen. The title is
// expected in every row, since the app bar stands outside the gate.
TEST(RentalsPage, GateTable) {
  struct Row {
    const char* name;
    std::function<void(RentalsApp&)> prepare;
    const char* expectKey;
    // True for the loading rows. Once a gate has had an answer it keeps the workspace during a new
    // read, so the spinner can be seen just when loading precedes the first frame.
    bool beforeStart = false;
  };
  const Row rows[] = {
      {"no fingerprint", [](RentalsApp& a) { a.set(a.context, std::optional<PlatformContext>()); },
       "rentals-denied"},
      {"the access decision failed", [](RentalsApp& a) { a.set(a.accessSource, Source::failed); },
       "rentals-gate-unavailable"},
      {"the capability keys failed", [](RentalsApp& a) { a.set(a.keysSource, Source::failed); },
       "rentals-gate-unavailable"},
      {"the access decision loading",
       [](RentalsApp& a) {
         // Set directly and not through set(), because no page has been built at this point and
         // there is nothing to settle.
         a.tester->container().read(a.accessSource.notifier())->setState(Source::loading);
       },
       "rentals-gate-loading", true},
      {"the capability keys loading",
       [](RentalsApp& a) { a.tester->container().read(a.keysSource.notifier())->setState(Source::loading); },
       "rentals-gate-loading", true},
      {"the module off", [](RentalsApp& a) { a.set(a.moduleAllowed, false); }, "rentals-denied"},
      {"a member without rentals.view",
       [](RentalsApp& a) {
         // The list of keys is not empty but lacks the needed one, so the row shows that the
         // particular capability counts.
         a.setRole("member", {"customers.view"});
         a.tester->pumpAndSettle();
       },
       "rentals-denied"},
      {"a member who may view",
       [](RentalsApp& a) {
         a.setRole("member", {"rentals.view"});
         a.tester->pumpAndSettle();
       },
       "rentals-read-only"},
      {"an owner", [](RentalsApp&) {}, "rentals-create"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RentalsApp app;
    // Queued for every row, although the rows that stop at the gate from the start do not read it.
    app.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}));
    if (row.beforeStart) {
      app.start("owner", {}, row.prepare);
    } else {
      app.start();
      row.prepare(app);
    }
    EXPECT_TRUE(app.has(row.expectKey));
    EXPECT_TRUE(app.shows("Wypożyczalnia"));
    // Three different causes lead to this key, and all of them have to show the same sentence.
    if (std::string(row.expectKey) == "rentals-denied") {
      EXPECT_TRUE(app.shows("Brak dostępu do wypożyczalni."));
    }
  }
}

// Shows that the button itself starts both gate reads again and that the workspace follows once
// they succeed.
TEST(RentalsPage, AFailedGateReadsTheDecisionAndCapabilitiesAgain) {
  RentalsApp app;
  app.start();
  app.set(app.accessSource, Source::failed);
  ASSERT_TRUE(app.shows("Nie udało się pobrać danych. Spróbuj ponownie."));
  // No frame is pumped after this change, so the failed gate is still on the screen when its
  // button is tapped.
  app.tester->container().read(app.accessSource.notifier())->setState(Source::ready);
  app.tap("rentals-gate-unavailable");
  EXPECT_TRUE(app.has("rentals-create"));
}

// A new read of the capabilities must not replace the workspace by a spinner: that would lose the
// earlier page and close the open dialog.
TEST(RentalsPage, AReReadOfTheCapabilitiesKeepsTheWorkspaceAndItsDialog) {
  RentalsApp app;
  app.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}, "rental-1"));
  app.store->pages.push_back(pageOf({demoRental(2, RentalStatus::draft, kOrgId)}));
  app.start();
  app.tap("rentals-more");
  // The dialog belongs to a rental of the second page, so the command sent below proves that the
  // dialog and its record outlived the new read.
  app.tap("rental-reserve-rental-2");
  app.set(app.keysSource, Source::loading);
  EXPECT_TRUE(app.has("rental-card-rental-1") && app.has("rental-card-rental-2"));
  app.tap("rental-action-submit");
  ASSERT_EQ(app.store->commands.size(), 1u);
  EXPECT_EQ(app.store->commands[0].command.rentalId, "rental-2");
}

// Two separate causes, a missing manage right and a page marked read-only, have to give the same
// view: the cards remain while "create" and the card buttons are gone.
TEST(RentalsPage, ReadOnlyPagesShowTheChipAndNoButtons) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool readOnlyPage;
  };
  // The owner row has every right, so there the page's own flag alone takes the buttons away.
  const Row rows[] = {{"view without manage", "member", {"rentals.view"}, false},
                      {"a read-only page", "owner", {}, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RentalsApp app;
    app.store->pages.push_back(
        pageOf({demoRental(1, RentalStatus::draft, kOrgId)}, std::nullopt, row.readOnlyPage));
    app.start(row.role, row.keys);
    EXPECT_TRUE(app.shows("Tylko odczyt"));
    EXPECT_FALSE(app.has("rentals-create"));
    EXPECT_TRUE(app.has("rental-card-rental-1"));
    EXPECT_FALSE(app.has("rental-update-rental-1"));
    EXPECT_FALSE(app.has("rental-reserve-rental-1"));
  }
}

// Three statuses on one page: the draft offers its changes, the cancelled rental has neither an
// update nor a cancel button, and the issued one offers return and settle.
TEST(RentalsPage, CardsOfferTheirStatusOperations) {
  RentalsApp app;
  RentalRecord issued = demoRental(3, RentalStatus::issued, kOrgId);
  // Minor units: 150000 is 1500,00 zł, and the deposit of 5 checks that small values keep their
  // leading zeros, as 0,05 zł. Both lines appear because the currency is set as well.
  issued.amount = kit::Money::ofMinor(150000, rentalCurrency("PLN"));
  issued.deposit = kit::Money::ofMinor(5, rentalCurrency("PLN"));
  issued.currency = "PLN";
  issued.depositStatus = RentalDepositStatus::held;
  issued.notes = "Uwaga";
  app.store->pages.push_back(pageOf(
      {demoRental(1, RentalStatus::draft, kOrgId), demoRental(2, RentalStatus::cancelled, kOrgId), issued}));
  app.start();
  EXPECT_TRUE(app.has("rental-update-rental-1") && app.has("rental-reserve-rental-1") &&
              app.has("rental-cancel-rental-1"));
  EXPECT_FALSE(app.has("rental-issue-rental-1"));
  EXPECT_FALSE(app.has("rental-update-rental-2") || app.has("rental-cancel-rental-2"));
  EXPECT_TRUE(app.has("rental-return-rental-3") && app.has("rental-settle-rental-3"));
  EXPECT_TRUE(app.shows("R-3 · Wiertarka 3"));
  EXPECT_TRUE(app.shows("Wydany"));
  // The number and the currency sign are joined by a no-break space, which an ordinary space in
  // the expected text would not match.
  EXPECT_TRUE(app.shows("Uzgodniona kwota · 1500,00\u00a0zł"));
  EXPECT_TRUE(app.shows("Kaucja · 0,05\u00a0zł"));
  EXPECT_TRUE(app.shows("Kaucja przyjęta"));
  EXPECT_TRUE(app.shows("Uwaga"));
}

// Nothing is queued, and the fake store then answers with an empty page. An owner still gets the
// create button.
TEST(RentalsPage, AnEmptyOrganizationSaysSo) {
  RentalsApp app;
  app.start();
  EXPECT_TRUE(app.shows("Brak najmu do wyświetlenia."));
  EXPECT_TRUE(app.has("rentals-create"));
}

TEST(RentalsPage, MoreKeepsEarlierCardsAboveAndRefreshShowsTheFirstPageOnly) {
  RentalsApp app;
  app.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}, "rental-1"));
  app.store->pages.push_back(pageOf({demoRental(2, RentalStatus::reserved, kOrgId)}));
  app.start();
  app.tap("rentals-more");
  ASSERT_EQ(app.store->lists.size(), 2u);
  // The second read has to start from the cursor of the first page.
  EXPECT_EQ(app.store->lists[1].afterId, "rental-1");
  ASSERT_TRUE(app.has("rental-card-rental-1") && app.has("rental-card-rental-2"));
  // Compares the positions on the screen, because the mere presence of both cards would not show
  // their order.
  EXPECT_LT(app.tester->rectOf(find::byKey(Key("rental-card-rental-1"))).top,
            app.tester->rectOf(find::byKey(Key("rental-card-rental-2"))).top);
  EXPECT_FALSE(app.has("rentals-more"));
  // Queued before the tap, since the refresh reads at once. The new first page has a cursor again
  // but does not bring back the second page by itself.
  app.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}, "rental-1"));
  app.tap("rentals-refresh");
  EXPECT_EQ(app.store->lists.back().afterId, std::nullopt);
  EXPECT_TRUE(app.has("rental-card-rental-1"));
  // Its absence shows that the refresh dropped the earlier pages and did not add to them.
  EXPECT_FALSE(app.has("rental-card-rental-2"));
}

// A refusal is final and shows text without a button, while any other failure can be tried again.
// Each half uses its own app, so no state carries over.
TEST(RentalsPage, ListFailuresShowDeniedOrTheRetryButton) {
  RentalsApp app;
  app.store->pages.push_back(refusal(WriteOutcome::denied));
  app.start();
  EXPECT_TRUE(app.has("rentals-denied"));
  RentalsApp other;
  // Not a WriteFailure, so it takes the workspace's general catch branch and ends as unavailable.
  other.store->pages.push_back(std::make_exception_ptr(kit::FormatError("Rental organization mismatch")));
  other.start();
  ASSERT_TRUE(other.has("rentals-unavailable"));
  other.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}));
  other.tap("rentals-unavailable");
  EXPECT_TRUE(other.has("rental-card-rental-1"));
}

// Follows one write from the dialog through the time-out and a repeated send to its confirmation,
// counting the list reads on the way.
TEST(RentalsPage, ATimedOutWriteStaysOnTheTileAndIsReSentUnderItsRequestId) {
  RentalsApp app;
  for (int i = 0; i < 4; ++i)
    app.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}));
  // The store takes the command but gives no answer, which leaves the write in flight.
  app.store->holdCommands = true;
  app.start();
  app.reserveFirst();
  EXPECT_TRUE(app.shows("Sprawdzanie zapisu…"));
  EXPECT_FALSE(app.enabled("rentals-create"));
  // Lets the sender's waiting time run out on the tester's clock, without real waiting.
  app.tester->pump(std::chrono::seconds(20));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.shows("Zapis nie został potwierdzony. Sprawdź tę samą operację ponownie."));
  // This is the button text for sending again: the scope has not changed since the first attempt,
  // so a receipt alone is not what is asked for.
  EXPECT_TRUE(app.shows("Sprawdź zapis ponownie"));
  EXPECT_FALSE(app.enabled("rentals-create"));
  // The card buttons are removed and not just disabled while the write is open.
  EXPECT_FALSE(app.has("rental-update-rental-1"));
  const std::size_t lists = app.store->lists.size();
  EXPECT_EQ(lists, 2u);  // the finished attempt reloaded the first page
  app.store->holdCommands = false;
  app.tap("rentals-retry");
  ASSERT_EQ(app.store->commands.size(), 2u);
  // The same id marks this as the same write, and the store must not see a second, separate
  // reservation.
  EXPECT_EQ(app.store->commands[1].command.requestId, app.store->commands[0].command.requestId);
  EXPECT_EQ(app.store->commands[1].command.operation, "reserve");
  // The revision stays the one from the first attempt although the list has been read again in
  // between, because the stored command is sent unchanged.
  EXPECT_EQ(app.store->commands[1].command.expectedRevision, 3);
  EXPECT_FALSE(app.has("rentals-uncertain"));
  // The confirmed attempt settles too and brings exactly one more read.
  EXPECT_EQ(app.store->lists.size(), lists + 1);
  EXPECT_TRUE(app.enabled("rentals-create"));
}

// These refusals are definite answers: the write is known not to have happened, so there is a
// message but nothing left to check.
TEST(RentalsPage, RefusalsShowTheirTextAndLeaveNoTile) {
  const std::pair<WriteOutcome, const char*> rows[] = {
      {WriteOutcome::conflict, "Termin lub stan najmu jest już inny. Sprawdź aktualną listę."},
      {WriteOutcome::mfaRequired, "Potwierdź MFA ponownie, aby zapisać tę czynność."},
      {WriteOutcome::denied, "Brak dostępu do wypożyczalni."}};
  for (const auto& [kind, text] : rows) {
    SCOPED_TRACE(text);
    RentalsApp app;
    app.store->commandAnswers.push_back(refusal(kind));
    app.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}));
    app.start();
    app.reserveFirst();
    EXPECT_TRUE(app.shows(text));
    EXPECT_FALSE(app.has("rentals-uncertain"));
    // One read at the start and one after the refusal, so the member sees the state that the
    // refusal refers to.
    EXPECT_EQ(app.store->lists.size(), 2u);
  }
}

// An unconfirmed write after a change of organization: the receipt is read, the answer is
// negative, and the user finally gives up on the command.
TEST(RentalsPage, ReceiptsAndStopping) {
  RentalsApp app;
  for (int i = 0; i < 6; ++i)
    app.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}));
  app.store->commandAnswers.push_back(refusal(WriteOutcome::unavailable));
  app.start();
  app.reserveFirst();
  ASSERT_TRUE(app.has("rentals-uncertain"));
  // Away to another organization and back: the write's first scope is gone, so only its receipt is read.
  app.switchOrganization(kOtherOrg);
  // The tracker keeps writes per actor, so the other organization's page shows no tile.
  EXPECT_FALSE(app.has("rentals-uncertain"));
  app.switchOrganization(kOrg);
  ASSERT_TRUE(app.has("rentals-uncertain"));
  EXPECT_TRUE(app.shows("Sprawdź potwierdzenie"));
  // The receipt is not found. That does not prove that the write failed, so the tile has to stay.
  app.store->receiptAnswers.push_back(false);
  const std::size_t lists = app.store->lists.size();
  app.tap("rentals-retry");
  // Still one command: the tap asked for a receipt and wrote nothing.
  EXPECT_EQ(app.store->commands.size(), 1u);
  ASSERT_EQ(app.store->receipts.size(), 1u);
  // The receipt is looked up by the id of the first attempt.
  EXPECT_EQ(app.store->receipts[0].requestId, app.store->commands[0].command.requestId);
  EXPECT_TRUE(app.has("rentals-uncertain"));
  // A receipt check counts as a finished attempt as well, so the list is read again.
  EXPECT_EQ(app.store->lists.size(), lists + 1);
  // Stop checking, then back: nothing changes; stop checking for good: the tile goes.
  app.tap("rentals-stop");
  EXPECT_TRUE(app.shows("Wynik zapisu jest nieznany. Przed ponowieniem sprawdź listę wypożyczeń."));
  app.tap("rental-stop-back");
  EXPECT_TRUE(app.has("rentals-uncertain"));
  app.tap("rentals-stop");
  app.tap("rental-stop-confirm");
  EXPECT_FALSE(app.has("rentals-uncertain"));
  EXPECT_TRUE(app.enabled("rentals-create"));
  // The next write gets a new request id.
  app.reserveFirst();
  // Giving up removed the old command, which makes this reservation a separate write and not a
  // repetition.
  ASSERT_EQ(app.store->commands.size(), 2u);
  EXPECT_NE(app.store->commands[1].command.requestId, app.store->commands[0].command.requestId);
}

// The counterpart to the missing receipt: a positive one settles the write without sending it
// again.
TEST(RentalsPage, AReceiptConfirmedRemovesTheTile) {
  RentalsApp app;
  for (int i = 0; i < 4; ++i)
    app.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}));
  // An exception without a write outcome leaves the result just as unknown as the kind
  // "unavailable" does.
  app.store->commandAnswers.push_back(std::make_exception_ptr(kit::StateError("connection lost")));
  app.start();
  app.reserveFirst();
  ASSERT_TRUE(app.has("rentals-uncertain"));
  // Switching away and back turns the tile's button from sending again to reading the receipt.
  app.switchOrganization(kOtherOrg);
  app.switchOrganization(kOrg);
  app.store->receiptAnswers.push_back(true);
  app.tap("rentals-retry");
  EXPECT_FALSE(app.has("rentals-uncertain"));
}

// Two routes lie above the page here, and both must go. The date picker is opened by the terms
// dialog, so closing just the dialog would leave it on the screen.
TEST(RentalsPage, AnOrganizationSwitchClosesTheTermsDialogAndItsDatePicker) {
  RentalsApp app;
  app.store->pages.push_back(pageOf({demoRental(1, RentalStatus::draft, kOrgId)}));
  app.start();
  app.tap("rental-update-rental-1");
  app.tap("rental-terms-start");
  ASSERT_TRUE(app.tester->exists(find::byType<material::DatePickerDialog>()));
  app.switchOrganization(kOtherOrg);
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.tester->exists(find::byType<material::DatePickerDialog>()));
  EXPECT_FALSE(app.has("rental-terms-save"));
  // The dialog closed with nothing, so the operation ended without sending.
  EXPECT_TRUE(app.store->commands.empty());
}

// On 30 March 2025 clocks in Warsaw go from 02:00 straight to 03:00, so 02:30 does not exist that
// day. Choosing it must leave the earlier start in place and not move it to a neighbouring time.
TEST(RentalTermsDialog, ASkippedLocalTimeIsInvalidAndKeepsThePreviousValue) {
  // Placed first, so that the local times shown and picked below are all computed in this zone.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  RentalsApp app;
  RentalRecord record = demoRental(1, RentalStatus::draft, kOrgId);
  record.startsAt = kit::DateTime::utc(2025, 3, 14, 12, 5);  // 13:05 in Warsaw
  // In April, after the change of clocks: 10:00 in Warsaw.
  record.endsAt = kit::DateTime::utc(2025, 4, 2, 8, 0);
  record.currency = "JPY";
  // The yen has no minor digits, so 1500 minor units are 1500 in the field as well and are sent
  // back as 1500. A currency with two digits would show 15,00.
  record.amount = kit::Money::ofMinor(1500, rentalCurrency("JPY"));
  app.store->pages.push_back(pageOf({record}));
  app.store->pages.push_back(pageOf({record}));
  app.start();
  app.tap("rental-update-rental-1");
  EXPECT_TRUE(app.shows("1500"));  // the amount field, in the currency's own digits
  // Kept to compare with after the refused choice.
  const std::string before = app.tester->textOf(find::byKey(Key("rental-terms-start")));
  app.tap("rental-terms-start");
  app.tap("day-2025-03-30");
  app.tapText("OK");
  app.tester->enterText(find::byKey(Key("time-picker-hour")), "2");
  app.tester->enterText(find::byKey(Key("time-picker-minute")), "30");
  app.tester->pump();
  app.tapText("OK");
  EXPECT_TRUE(app.has("rental-terms-invalid"));
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("rental-terms-start"))), before);
  // A time that exists is taken and clears the invalid text.
  app.tap("rental-terms-end");
  app.tap("date-picker-previous");  // the end's picker opens on its own month
  app.tap("day-2025-03-30");
  app.tapText("OK");
  // 03:30 is the first half hour past the gap, at two hours ahead of UTC, and is therefore sent as
  // 01:30 UTC. An offset of one hour would give 02:30.
  app.tester->enterText(find::byKey(Key("time-picker-hour")), "3");
  app.tester->enterText(find::byKey(Key("time-picker-minute")), "30");
  app.tester->pump();
  app.tapText("OK");
  EXPECT_FALSE(app.has("rental-terms-invalid"));
  app.tap("rental-terms-save");  // still the old, valid start
  ASSERT_EQ(app.store->commands.size(), 1u);
  const RentalCommand& sent = app.store->commands[0].command;
  EXPECT_EQ(sent.operation, "update");
  EXPECT_EQ(sent.rentalId, "rental-1");
  // The start is still 14 March 12:05 UTC: the refused choice left no trace in what is sent.
  EXPECT_EQ(sent.changes["startsAt"], kit::Json("2025-03-14T12:05:00.000Z"));
  EXPECT_EQ(sent.changes["endsAt"], kit::Json("2025-03-30T01:30:00.000Z"));
  EXPECT_EQ(sent.changes["amountMinor"], kit::Json(1500));
  EXPECT_EQ(sent.changes["currency"], kit::Json("JPY"));
}

// The currency is typed in any case and shown and sent in capitals.
TEST(RentalTermsDialog, TheCurrencyIsUpperCased) {
  RentalsApp app;
  RentalRecord record = demoRental(1, RentalStatus::draft, kOrgId);
  record.currency = "PLN";
  record.amount = kit::Money::ofMinor(1500, rentalCurrency("PLN"));
  app.store->pages.push_back(pageOf({record}));
  app.store->pages.push_back(pageOf({record}));
  app.start();
  app.tap("rental-update-rental-1");
  app.tester->enterText(find::byKey(Key("rental-terms-currency")), "eur");
  app.tester->pump();
  // The expected text joins the field's label and its value, and the value is already in capitals
  // before saving.
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("rental-terms-currency"))), "Waluta EUR");
  app.tap("rental-terms-save");
  ASSERT_EQ(app.store->commands.size(), 1u);
  EXPECT_EQ(app.store->commands[0].command.changes["currency"], kit::Json("EUR"));
}

TEST(RentalActionDialog, IssueNeedsAConditionAndReserveSendsNothingElse) {
  RentalsApp app;
  for (int i = 0; i < 3; ++i)
    app.store->pages.push_back(
        pageOf({demoRental(1, RentalStatus::draft, kOrgId), demoRental(2, RentalStatus::reserved, kOrgId)}));
  // Each opening of the picker uses up one queued answer, and this test opens it twice.
  app.store->optionAnswers.push_back(
      std::vector<RentalOption>{{"v-1", "Protokół.pdf"}, {"v-2", "Zdjęcie.jpg"}});
  app.store->optionAnswers.push_back(std::vector<RentalOption>{{"v-1", "Protokół.pdf"}});
  app.start();
  app.tap("rental-issue-rental-2");
  EXPECT_TRUE(app.shows("Wydaj sprzęt"));
  app.tap("rental-action-submit");
  // The empty condition keeps the dialog open with the invalid text, and nothing reaches the
  // store.
  EXPECT_TRUE(app.shows("Sprawdź dane i terminy."));
  EXPECT_TRUE(app.store->commands.empty());
  // The same document attached twice is attached once.
  app.tap("rental-action-attach");
  EXPECT_EQ(app.store->optionCalls.back().kind, "document");
  // The documents offered are those of the resource being rented, here the one of rental 2.
  EXPECT_EQ(app.store->optionCalls.back().resourceId, "resource-2");
  app.tap("rental-option-v-1");
  app.tap("rental-action-attach");
  app.tap("rental-option-v-1");
  // The surrounding spaces must be gone from the note that is sent.
  app.tester->enterText(find::semanticsId("rental-action-condition"), "  rysa  ");
  app.tap("rental-action-submit");
  ASSERT_EQ(app.store->commands.size(), 1u);
  // Compares the whole map, so an additional field would fail the test as well as a repeated
  // document id.
  EXPECT_EQ(app.store->commands[0].command.changes,
            (kit::Json{{"conditionNote", "rysa"}, {"documentVersionIds", kit::Json::array({"v-1"})}}));
  app.tap("rental-reserve-rental-1");
  EXPECT_TRUE(app.tester->exists(
      find::descendant(find::byKey(Key("rental-action-submit")), find::text("Potwierdź rezerwację"))));
  app.tap("rental-action-submit");
  ASSERT_EQ(app.store->commands.size(), 2u);
  // An empty object and not a missing value: the dialog was confirmed, it just has nothing to add.
  EXPECT_EQ(app.store->commands[1].command.changes, kit::Json::object());
}

// Two documents attached and the first removed: the protocol carries exactly the other.
TEST(RentalActionDialog, RemovingOneOfTwoDocumentsSendsTheOther) {
  struct Case {
    const char* operation;
    RentalStatus status;
  };
  // Issue and return both send a protocol with documents, and each needs a rental in the status
  // that offers it.
  for (const Case& c : {Case{"issue", RentalStatus::reserved}, Case{"return", RentalStatus::issued}}) {
    SCOPED_TRACE(c.operation);
    RentalsApp app;
    for (int i = 0; i < 3; ++i) app.store->pages.push_back(pageOf({demoRental(1, c.status, kOrgId)}));
    for (int i = 0; i < 2; ++i)
      app.store->optionAnswers.push_back(
          std::vector<RentalOption>{{"v-1", "Protokół.pdf"}, {"v-2", "Zdjęcie.jpg"}});
    app.start();
    app.tap(std::string("rental-") + c.operation + "-rental-1");
    app.tap("rental-action-attach");
    app.tap("rental-option-v-1");
    app.tap("rental-action-attach");
    app.tap("rental-option-v-2");
    ASSERT_TRUE(app.has("rental-attached-v-1"));
    ASSERT_TRUE(app.has("rental-attached-v-2"));
    // Each attached row has its own delete icon, so the search is limited to the row of v-1.
    ASSERT_TRUE(
        app.tester->tap(find::descendant(find::byKey(Key("rental-attached-v-1")), find::icon("delete"))));
    app.tester->pumpAndSettle();
    EXPECT_FALSE(app.has("rental-attached-v-1"));
    EXPECT_TRUE(app.has("rental-attached-v-2"));
    app.tester->enterText(find::semanticsId("rental-action-condition"), "bez uwag");
    app.tap("rental-action-submit");
    ASSERT_EQ(app.store->commands.size(), 1u);
    EXPECT_EQ(app.store->commands[0].command.changes["documentVersionIds"], kit::Json::array({"v-2"}));
  }
}

// A payment that is already on record is shown ticked and locked, yet the settlement still sends
// it as true.
TEST(RentalActionDialog, ARecordedPaymentCannotBeUnticked) {
  RentalsApp app;
  RentalRecord returned = demoRental(5, RentalStatus::returned, kOrgId);
  returned.amount = kit::Money::ofMinor(1000, rentalCurrency("PLN"));
  returned.deposit = kit::Money::ofMinor(500, rentalCurrency("PLN"));
  returned.currency = "PLN";
  returned.paymentRecorded = true;
  returned.depositStatus = RentalDepositStatus::held;
  app.store->pages.push_back(pageOf({returned}));
  app.store->pages.push_back(pageOf({returned}));
  app.start();
  app.tap("rental-settle-rental-5");
  EXPECT_FALSE(app.enabled("rental-action-paid"));
  app.tap("rental-action-submit");
  ASSERT_EQ(app.store->commands.size(), 1u);
  // The deposit was not touched, so its present status goes along unchanged.
  EXPECT_EQ(app.store->commands[0].command.changes,
            (kit::Json{{"paymentRecorded", true}, {"depositStatus", "held"}}));
}

// Saving an untouched new rental with a negative amount has to mark every faulty field at once and
// not stop at the first.
TEST(RentalTermsDialog, ARefusedSaveMarksEachFieldWithItsReason) {
  RentalsApp app;
  app.store->pages.push_back(pageOf({}));
  app.start();
  app.tap("rentals-create");
  app.tester->enterText(find::byKey(Key("rental-terms-amount")), "-50");
  app.tester->pump();
  app.tap("rental-terms-save");
  struct Mark {
    const char* field;
    const char* reason;
  };
  const Mark marks[] = {{"resource", "missingChoice"},
                        {"customer", "missingChoice"},
                        {"start", "missingTime"},
                        {"end", "missingTime"}};
  for (const Mark& m : marks) {
    SCOPED_TRACE(m.field);
    EXPECT_TRUE(app.has(std::string("rental-terms-problem-") + m.field));
  }
  EXPECT_TRUE(app.shows(std::string(RentalStrings::forLanguage("pl")("missingChoice"))));
  EXPECT_TRUE(app.shows(std::string(RentalStrings::forLanguage("pl")("missingTime"))));
  EXPECT_TRUE(app.shows(std::string(RentalStrings::forLanguage("pl")("invalidAmount"))));  // under the amount
  // An empty deposit is allowed, so the one money field with a mark is the amount.
  EXPECT_FALSE(app.has("rental-terms-problem-deposit"));
  EXPECT_TRUE(app.has("rental-terms-invalid"));
  EXPECT_TRUE(app.store->commands.empty());
}

// The two queued answers are used in the order in which the pickers open: the resource search is
// refused, and the customer search finds nothing. Each case shows its own text inside the picker.
TEST(RentalTermsDialog, ANewRentalNeedsItsResourceAndCustomer) {
  RentalsApp app;
  app.store->pages.push_back(pageOf({}));
  app.store->optionAnswers.push_back(refusal(WriteOutcome::denied));
  app.store->optionAnswers.push_back(std::vector<RentalOption>{});
  app.start();
  app.tap("rentals-create");
  EXPECT_TRUE(app.shows("Nowy najem"));
  app.tap("rental-terms-save");
  EXPECT_TRUE(app.has("rental-terms-invalid"));
  app.tap("rental-terms-resource");
  EXPECT_TRUE(app.has("rental-options-denied"));
  // Going back closes the picker alone. The terms dialog stays open, and the customer can be
  // chosen next.
  app.tap("rental-options-back");
  app.tap("rental-terms-customer");
  EXPECT_TRUE(app.shows("Brak pasujących pozycji."));
  app.tap("rental-options-back");
  EXPECT_TRUE(app.store->commands.empty());
}

}  // namespace
}  // namespace talvaris::rentals
