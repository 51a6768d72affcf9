// The worker's costs section as a user meets it: who sees the rate and its editor, the editor's amount,
// currency and basis rules, its discard prompt, the kept write after an unconfirmed save, the close on an
// organization switch; the approved-time rows with their states, amounts and the reconcile offer, its
// confirmation and kept write, and the paging.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/json/testing/json_edit.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/workforce_costs/testing/workforce_cost_fakes.h"
#include "src/modules/workforce_costs/texts/workforce_cost_strings.h"
#include "src/modules/workforce_costs/ui/workforce_costs_section.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"
#include "src/testing/screen_action.h"

namespace talvaris::workforce_costs {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::costStatusJson;
using testing::noRate;
using testing::rateOf;
using testing::statusOf;
using workforce::testing::kOrg;
using workforce::testing::kOtherOrg;
using workforce::testing::workforceContext;

// Drives the costs section through a widget tester against the scripted store, and checks both
// what the user sees and which commands reach the store. CostsScreens sets usable defaults when
// constructed; a test changes the scripts it cares about, calls start() to sign in and build the
// section, then taps and types by key. start() must come before any tap, because it creates the
// tester. Store answers are consumed in order, with the fallback used when nothing is scripted, so
// a result has to be scripted before the tap that triggers its call.
constexpr const char* kWorkerId = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";

// Expected texts come from the table, so rewording a text does not break these tests, while an
// unknown key throws.
std::string en(std::string_view key) {
  return std::string(WorkforceCostStrings("en").text(key));
}

// Gives the id as plain text with n in its last 12 digits: timeIdOf(1) ends in "000000000001". Row
// and button keys are built from it.
std::string timeIdOf(int n) {
  char text[48];
  std::snprintf(text, sizeof text, "6e8a0c2d-4f5b-4000-8000-%012d", n);
  return text;
}

// Revision 2 differs from the scripted rate's revision 3, so a test can tell which of the two a
// command carried. Reported and approved minutes are equal.
workforce::WorkforceTimeEntry approvedEntry(int n, std::int64_t minutes = 480) {
  return workforce::WorkforceTimeEntry{.timeEntryId = workforce::WorkforceTimeEntryId::require(timeIdOf(n)),
                                       .organizationId = OrganizationId::require(kOrg),
                                       .workerId = workforce::WorkerId::require(kWorkerId),
                                       .workDate = "2024-05-06",
                                       .reportedMinutes = minutes,
                                       .reportedDescription = "Montaż zaworów",
                                       .submittedBy = ProfileId::require("p-1"),
                                       .status = "approved",
                                       .approvedMinutes = minutes,
                                       .approvedDescription = "Montaż zaworów",
                                       .revision = 2};
}

// Without a cursor the page is the last one; a cursor is what makes the section offer the next
// page.
workforce::WorkforceOperationsPage<workforce::WorkforceTimeEntry> pageOf(
    std::vector<workforce::WorkforceTimeEntry> items, std::optional<std::string> next = std::nullopt) {
  return {.items = std::move(items), .nextCursor = std::move(next)};
}

// The sources come first among the bases so that they outlive the tester in KeyedScreen: bases are
// destroyed in reverse order.
struct CostsScreens : testing::CostingSources, talvaris::testing::KeyedScreen {
  ScopeRecord scope;

  // Only sets fallbacks, so a test can replace them between construction and start().
  CostsScreens() {
    costing->rateResults.fallback = rateOf(3, 4500, "PLN");
    // Answers every entry alike and takes precedence over statusResults.
    costing->statusOf = [](const workforce::WorkforceTimeEntryId&) {
      return statusOf(costStatusJson("applied"));
    };
    // No entries by default, so the rate tests have no cost rows on the screen.
    operations->timeResults.fallback = pageOf({});
  }

  // An owner needs no granted keys; for a member the set is everything they may do. active is
  // false for an archived worker.
  void start(const std::string& role = "owner", std::set<std::string> granted = {}, bool active = true) {
    // The overrides are handed over here, but they share the store with the test, so results can
    // still be scripted after start().
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 2400}, .overrides = overrides()});
    // Role and keys go in before the scope is read, as the section is built with that one scope
    // record.
    tester->container().read(context.notifier())->setState(workforceContext(role, kOrg));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    scope = readScopeRecord(tester->container());
    // A local copy lets the builder capture the scope by value instead of holding a pointer to
    // this struct.
    const ScopeRecord captured = scope;
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [captured, active](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(
                  make<WorkforceCostsSection>(captured, workforce::WorkerId::require(kWorkerId), active))});
        }}));
    tester->pumpAndSettle();
  }
  // Compares whole texts: "45.00" does not match a longer text that contains it.
  bool showsInput(const std::string& text) {
    const std::vector<std::string> all = tester->texts();
    return std::find(all.begin(), all.end(), text) != all.end();
  }
  bool editorOpen() { return tester->exists(find::semanticsId("workforce-rate-editor")); }
  bool enabled(const char* field) { return tester->isEnabled(find::semanticsId(field)); }
  void chooseBasis(const std::string& text) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(tester->tap(find::semanticsId("workforce-rate-amount-basis")));
    tester->pumpAndSettle();
    tapText(text);
  }
  // The rate's basis (net) stays chosen.
  void fill(const std::string& amount, const std::string& currency = "PLN") {
    // Enough for a valid save only when the loaded rate already has a basis. For a worker without
    // one, chooseBasis is needed as well.
    type("workforce-rate-currency", currency);
    type("workforce-rate-amount", amount);
    type("workforce-rate-reason", "Nowa umowa");
  }
  void switchOrganization() {
    // The section keeps the scope it was built with, so after this call that scope no longer
    // matches the current organization.
    tester->container().read(context.notifier())->setState(workforceContext("owner", kOtherOrg));
    tester->pumpAndSettle();
  }
  // One approved entry of the worker, its cost waiting for a rate.
  void listAnEntryWithoutItsRate() {
    // Keeps answering rate_missing after a reconcile too, as the fake does not connect the two.
    costing->statusOf = [](const workforce::WorkforceTimeEntryId&) {
      return statusOf(costStatusJson("rate_missing"));
    };
    operations->timeResults.fallback = pageOf({approvedEntry(1)});
  }
};

// --- The section
// ----------------------------------------------------------------------------------------------

TEST(WorkforceCostsSection, WhoSeesTheRateAndWhoMayChangeIt) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool active;
    bool rate;
    bool edit;
  };
  // Seeing the rate takes costs.view and technicians.view together. Changing it also takes
  // costs.manage, technicians.manage and an active worker; each of the refused rows lacks one of
  // these.
  const Row rows[] = {
      {"an owner", "owner", {}, true, true, true},
      {"an owner, archived worker", "owner", {}, false, true, false},
      {"views without costs.manage",
       "member",
       {"costs.view", "technicians.view", "technicians.manage"},
       true,
       true,
       false},
      {"views without technicians.manage",
       "member",
       {"costs.view", "technicians.view", "costs.manage"},
       true,
       true,
       false},
      {"every right",
       "member",
       {"costs.view", "technicians.view", "costs.manage", "technicians.manage"},
       true,
       true,
       true},
      {"costs.view without technicians.view", "member", {"costs.view", "costs.manage"}, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new app for every row, so call counts start at zero.
    CostsScreens app;
    app.start(row.role, row.keys, row.active);
    EXPECT_EQ(app.shows("PLN\u00A045.00 / h · Net"), row.rate);
    EXPECT_EQ(app.has("workforce-rate-edit"), row.edit);
    // Without the right to see the rate it is not merely hidden: the store is not asked at all.
    EXPECT_EQ(app.costing->rateCalls.size(), row.rate ? 1u : 0u);
  }
}

TEST(WorkforceCostsSection, AFailedReadOffersReadingAgain) {
  CostsScreens app;
  // The failure is used up by the first read; the second read falls back to the default rate.
  app.costing->rateResults.fail(costs::CostsFailure("costs.unconfirmed"));
  app.start();
  ASSERT_TRUE(app.has("workforce-rate-read-error"));
  // The error message itself is the control that reads again.
  app.tap("workforce-rate-read-error");
  EXPECT_TRUE(app.shows("PLN\u00A045.00 / h · Net"));
  EXPECT_EQ(app.costing->rateCalls.size(), 2u);
}

// --- The rate editor
// --------------------------------------------------------------------------------------------

TEST(WorkforceRateEditor, AmountsFollowTheCurrencysDigitsWithinTheRange) {
  struct Row {
    const char* amount;
    const char* currency;
    std::optional<std::int64_t> sent;  // none: refused with `why`
    const char* why = nullptr;
  };
  // PLN has two decimal digits, so "45,5" becomes 4550 and "45.555" has one digit too many. The
  // largest accepted amount is 999'999'999'999 minor units, or 9999999999.99; one minor unit more
  // is out of range. Comma and point both separate decimals.
  const Row rows[] = {{"45,5", "PLN", 4550},
                      {"45.50", "PLN", 4550},
                      {"45.555", "PLN", std::nullopt, "amountPrecision"},
                      {"0", "PLN", std::nullopt, "amountRange"},
                      {"-45", "PLN", std::nullopt, "amountFormat"},
                      {"czterdzieści", "PLN", std::nullopt, "amountFormat"},
                      {"9999999999.99", "PLN", 999'999'999'999},
                      {"10000000000.00", "PLN", std::nullopt, "amountRange"},
                      {"12", "eur", 1200}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.amount) + " " + row.currency);
    CostsScreens app;
    app.start();
    app.tap("workforce-rate-edit");
    ASSERT_TRUE(app.editorOpen());
    app.fill(row.amount, row.currency);
    // The answer is the same for every row, since the checks look at what was sent. A refused row
    // leaves it unused.
    app.costing->setRateResults.push(rateOf(4, 4550, "PLN"));
    app.tap("workforce-rate-save");
    if (!row.sent) {
      EXPECT_TRUE(app.costing->setRateCalls.empty());
      // The field's error says what is wrong.
      EXPECT_TRUE(app.shows(en(row.why)));
      // The error must be a text of its own and not the field's label repeated.
      EXPECT_EQ(app.tester->count(find::text(en("amount"))), 1u);  // the label only
      EXPECT_TRUE(app.editorOpen());
      continue;
    }
    // Fatal, because the next line indexes the first call.
    ASSERT_EQ(app.costing->setRateCalls.size(), 1u);
    const testing::SetRateCall& call = app.costing->setRateCalls[0];
    EXPECT_EQ(call.rateMinor, *row.sent);
    // Currency typed in lower case is sent in upper case.
    EXPECT_EQ(call.currency, std::string(row.currency) == "eur" ? "EUR" : row.currency);
    // The revision of the loaded rate goes along, so the backend can tell whether it has changed
    // since.
    EXPECT_EQ(call.expectedRevision, 3);
    EXPECT_EQ(call.basis, AmountBasis::net);
    EXPECT_EQ(call.reason, "Nowa umowa");
    EXPECT_EQ(call.organizationId, kOrg);
    EXPECT_FALSE(app.editorOpen());
    // The section reads the new rate.
    EXPECT_EQ(app.costing->rateCalls.size(), 2u);
  }
}

// The rate's save and a time entry's reconcile each send one command; while it is unanswered the button is
// off and a second press sends nothing.
TEST(WorkforceCostWrites, EachSendsOneCommandWhileItIsUnanswered) {
  {
    SCOPED_TRACE("rate");
    CostsScreens app;
    app.start();
    app.tap("workforce-rate-edit");
    app.fill("45,5", "PLN");
    // Leaves the save unanswered until the completer is completed, which keeps the editor in its
    // sending state for the presses below.
    kit::Completer<WorkforceCostRate> held = app.costing->setRateResults.hold();
    ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
        *app.tester, {.button = find::byKey("workforce-rate-save"),
                      .calls = [&] { return app.costing->setRateCalls.size(); }}));
    EXPECT_EQ(app.costing->setRateCalls[0].rateMinor, 4550);
    // The editor closes only once the answer has arrived and the screen has settled.
    held.complete(rateOf(4, 4550, "PLN"));
    app.tester->pumpAndSettle();
    EXPECT_FALSE(app.editorOpen());
    EXPECT_EQ(app.costing->setRateCalls.size(), 1u);
  }
  {
    SCOPED_TRACE("reconcile");
    CostsScreens app;
    app.listAnEntryWithoutItsRate();
    app.start();
    // Held before the press, so the command finds a pending answer and not a finished one.
    kit::Completer<WorkforceCostStatus> held = app.costing->reconcileResults.hold();
    const std::string reconcile = "time-cost-reconcile-" + timeIdOf(1);
    ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
        *app.tester, {.button = find::byKey(reconcile),
                      .calls = [&] { return app.costing->reconcileCalls.size(); },
                      .press =
                          [&] {
                            // One press takes two taps here, as the command is sent by the
                            // confirmation and not by the row's button.
                            app.tap(reconcile);
                            app.tap("time-cost-confirm");
                          }}));
    EXPECT_EQ(app.costing->reconcileCalls[0].timeEntryId, timeIdOf(1));
    held.complete(statusOf(costStatusJson("applied")));
    app.tester->pumpAndSettle();
    EXPECT_FALSE(app.tester->exists(find::semanticsId("time-cost-confirmation")));
    EXPECT_EQ(app.costing->reconcileCalls.size(), 1u);
  }
}

TEST(WorkforceRateEditor, ACurrencyOfTwoLettersIsRefused) {
  CostsScreens app;
  app.start();
  app.tap("workforce-rate-edit");
  // Amount, reason and basis are valid, so the currency alone blocks the save.
  app.fill("45", "EU");
  app.tap("workforce-rate-save");
  EXPECT_TRUE(app.costing->setRateCalls.empty());
  EXPECT_TRUE(app.shows(en("currencyInvalid")));
}

TEST(WorkforceRateEditor, AWorkerWithoutARateStartsInPlnWithoutABasisAndSendsRevisionZero) {
  CostsScreens app;
  // The fallback is replaced before start(), since the section reads the rate while it is being
  // built.
  app.costing->rateResults.fallback = noRate();
  app.start();
  EXPECT_TRUE(app.shows(en("missing")));
  app.tap("workforce-rate-edit");
  // PLN is already filled in although the worker has no rate to take it from.
  EXPECT_TRUE(app.showsInput("PLN"));
  app.type("workforce-rate-reason", "Start");
  // Saved with only a reason typed: both missing inputs are reported at once, and nothing is sent.
  app.tap("workforce-rate-save");
  EXPECT_TRUE(app.costing->setRateCalls.empty());
  // The amount starts empty and no basis is chosen.
  EXPECT_TRUE(app.shows(en("amountFormat")));
  EXPECT_TRUE(app.shows(en("basisRequired")));
  app.type("workforce-rate-amount", "45");
  app.chooseBasis(en("basisGross"));
  app.costing->setRateResults.push(rateOf(1, 4500, "PLN", "gross"));
  app.tap("workforce-rate-save");
  ASSERT_EQ(app.costing->setRateCalls.size(), 1u);
  // Revision 0 says that no rate existed when the editor was opened.
  EXPECT_EQ(app.costing->setRateCalls[0].expectedRevision, 0);
  EXPECT_EQ(app.costing->setRateCalls[0].basis, AmountBasis::gross);
}

TEST(WorkforceRateEditor, AnUnspecifiedBasisShowsAsSuchAndMustBeChosen) {
  CostsScreens app;
  // Unlike a missing rate, this one has an amount and a revision; only its basis is unknown.
  app.costing->rateResults.fallback = rateOf(2, 4500, "PLN", "unspecified");
  app.start();
  EXPECT_TRUE(app.shows("PLN\u00A045.00 / h · " + en("basisUnspecified")));
  app.tap("workforce-rate-edit");
  // The stored 4500 is filled in as "45.00", so the amount is valid and only the basis can stop
  // the save.
  EXPECT_TRUE(app.showsInput("45.00"));
  app.type("workforce-rate-reason", "Korekta");
  app.tap("workforce-rate-save");
  EXPECT_TRUE(app.costing->setRateCalls.empty());
  EXPECT_TRUE(app.shows(en("basisRequired")));
}

TEST(WorkforceRateEditor, CancelAsksBeforeDroppingChanges) {
  CostsScreens app;
  app.start();
  app.tap("workforce-rate-edit");
  // Nothing was changed, so the first press closes the editor without asking.
  app.tap("workforce-rate-cancel");
  EXPECT_FALSE(app.editorOpen());
  app.tap("workforce-rate-edit");
  // A single character counts as a change.
  app.type("workforce-rate-reason", "x");
  app.tap("workforce-rate-cancel");
  EXPECT_TRUE(app.editorOpen());
  EXPECT_TRUE(app.shows(en("discardHint")));
  EXPECT_TRUE(app.shows(en("discard")));
  // The second press of the same button confirms the discard; there is no separate dialog to
  // answer.
  app.tap("workforce-rate-cancel");
  EXPECT_FALSE(app.editorOpen());
  EXPECT_TRUE(app.costing->setRateCalls.empty());
}

TEST(WorkforceRateEditor, TheBackKeyAsksBeforeDroppingChanges) {
  CostsScreens app;
  app.start();
  // Nothing changed: back closes at once.
  app.tap("workforce-rate-edit");
  // Sent at the root of the widget tree, so the editor has to receive it by the normal key
  // handling.
  ASSERT_TRUE(kit::ui::sendKeyEvent(app.tester->root(), {kit::ui::LogicalKey::back}));
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.editorOpen());
  // A change: the first back asks, the editor stays with what was typed; the second drops it.
  app.tap("workforce-rate-edit");
  app.type("workforce-rate-amount", "52,00");
  ASSERT_TRUE(kit::ui::sendKeyEvent(app.tester->root(), {kit::ui::LogicalKey::back}));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.editorOpen());
  EXPECT_TRUE(app.shows(en("discardHint")));
  // The typed text stays exactly as entered, not reformatted to "52.00".
  EXPECT_TRUE(app.showsInput("52,00"));
  ASSERT_TRUE(kit::ui::sendKeyEvent(app.tester->root(), {kit::ui::LogicalKey::back}));
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.editorOpen());
  EXPECT_TRUE(app.costing->setRateCalls.empty());
}

TEST(WorkforceRateEditor, AnUnconfirmedSaveLocksTheInputsAndRetriesTheSameRequest) {
  CostsScreens app;
  app.start();
  app.tap("workforce-rate-edit");
  app.fill("50");
  // The outcome of this save is unknown: the rate may or may not have been stored.
  app.costing->setRateResults.fail(costs::CostsFailure("costs.unconfirmed"));
  app.tap("workforce-rate-save");
  EXPECT_TRUE(app.shows(en("error")));
  EXPECT_TRUE(app.shows(en("retryWrite")));
  // The inputs are locked because the kept write has to go out again unchanged.
  EXPECT_FALSE(app.enabled("workforce-rate-amount"));
  EXPECT_FALSE(app.enabled("workforce-rate-reason"));
  // Scripted after the failure was used up, so the retry is what receives it.
  app.costing->setRateResults.push(rateOf(4, 5000, "PLN"));
  app.tap("workforce-rate-save");
  ASSERT_EQ(app.costing->setRateCalls.size(), 2u);
  // The references are taken after the second save, because adding a call to the vector may move
  // its elements.
  const testing::SetRateCall& first = app.costing->setRateCalls[0];
  const testing::SetRateCall& second = app.costing->setRateCalls[1];
  // The same request id marks the retry as the same write and not as a second one.
  EXPECT_EQ(second.requestId, first.requestId);
  EXPECT_EQ(second.rateMinor, first.rateMinor);
  EXPECT_EQ(second.reason, first.reason);
  EXPECT_FALSE(app.editorOpen());
}

TEST(WorkforceRateEditor, DecisiveAnswersDropTheWriteAndShowTheirText) {
  struct Row {
    const char* code;
    const char* text;
  };
  // Both codes are definite refusals, so unlike an unconfirmed save there is nothing left to
  // repeat.
  const Row rows[] = {{"costs.revision_conflict", "changed"}, {"costs.access_denied", "denied"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    CostsScreens app;
    app.start();
    app.tap("workforce-rate-edit");
    app.fill("50");
    app.costing->setRateResults.fail(costs::CostsFailure(row.code));
    app.tap("workforce-rate-save");
    EXPECT_TRUE(app.shows(en(row.text)));
    // The button says "save" again and not "retry", and the inputs are open for editing.
    EXPECT_TRUE(app.shows(en("save")));
    EXPECT_TRUE(app.enabled("workforce-rate-amount"));
    app.costing->setRateResults.fail(costs::CostsFailure(row.code));
    app.tap("workforce-rate-save");
    ASSERT_EQ(app.costing->setRateCalls.size(), 2u);
    // Saving after a refusal is a new write with a new request id, even though the values are the
    // same.
    EXPECT_NE(app.costing->setRateCalls[1].requestId, app.costing->setRateCalls[0].requestId);
    // The open editor goes on sending the revision it was opened with.
    EXPECT_EQ(app.costing->setRateCalls[1].expectedRevision, 3);
    EXPECT_TRUE(app.editorOpen());
  }
}

TEST(WorkforceRateEditor, AnOrganizationSwitchClosesItWithoutAWrite) {
  CostsScreens app;
  app.start();
  app.tap("workforce-rate-edit");
  // The editor holds unsaved changes here, yet the switch closes it without the discard prompt.
  app.fill("50");
  app.switchOrganization();
  EXPECT_FALSE(app.editorOpen());
  EXPECT_TRUE(app.costing->setRateCalls.empty());
  // Only the read from start(): the section does not read the rate again for a scope that has
  // lapsed.
  EXPECT_EQ(app.costing->rateCalls.size(), 1u);
}

// --- The approved time costs
// ----------------------------------------------------------------------------------

TEST(WorkerTimeCosts, EachRowShowsItsStateAmountAndWhetherItMayBeCompleted) {
  // reconcile tells whether the row offers its button; shown lists the texts that must appear next
  // to the entry.
  struct Row {
    const char* name;
    kit::Json status;
    WorkforceCostRate rate;
    std::vector<std::string> shown;
    bool reconcile;
  };
  // The amount is 480 minutes at 4500 an hour: 8 times 4500 is 36000 minor units, shown as 360.00.
  kit::Json applied = costStatusJson("applied");
  applied = kit::testing::jsonWith(applied, {"amountMinor"}, kit::Json(36000));
  applied = kit::testing::jsonWith(applied, {"currency"}, kit::Json("PLN"));
  applied = kit::testing::jsonWith(applied, {"amountBasis"}, kit::Json("net"));
  // The offer needs both a state that can be completed, rate_missing or below_minor_unit, and a
  // configured rate. The third row has the state but no rate, so the button is absent.
  const Row rows[] = {
      {"applied", applied, rateOf(3, 4500, "PLN"), {en("applied"), "PLN\u00A0360.00 · Net"}, false},
      {"no rate at approval",
       costStatusJson("rate_missing"),
       rateOf(3, 4500, "PLN"),
       {en("rate_missing")},
       true},
      {"no rate at all", costStatusJson("rate_missing"), noRate(), {en("rate_missing")}, false},
      {"unavailable",
       costStatusJson("unavailable", false),
       rateOf(3, 4500, "PLN"),
       {en("unavailable")},
       false},
      {"below the minor unit",
       costStatusJson("below_minor_unit"),
       rateOf(3, 4500, "PLN"),
       {en("below_minor_unit")},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CostsScreens app;
    app.costing->rateResults.fallback = row.rate;
    const WorkforceCostStatus status = statusOf(row.status);
    // Captures the parsed status by value, so each read of this row's entry gets the same answer.
    app.costing->statusOf = [status](const workforce::WorkforceTimeEntryId&) { return status; };
    app.operations->timeResults.fallback = pageOf({approvedEntry(1)});
    app.start();
    EXPECT_TRUE(app.shows("May 6, 2024 · 480 min · Montaż zaworów"));  // the locale's medium date
    for (const std::string& text : row.shown) EXPECT_TRUE(app.shows(text)) << text;
    EXPECT_EQ(app.has("time-cost-reconcile-" + timeIdOf(1)), row.reconcile);
  }
}

TEST(WorkerTimeCosts, ReadOnlyReadersSeeStatesWithoutTheOffer) {
  CostsScreens app;
  app.listAnEntryWithoutItsRate();
  // costs.manage is the one right left out, and that is enough to remove the button while the
  // state stays visible.
  app.start("member", {"costs.view", "technicians.view", "technicians.manage"});
  EXPECT_TRUE(app.shows(en("rate_missing")));
  EXPECT_FALSE(app.has("time-cost-reconcile-" + timeIdOf(1)));
  // The page asked for the worker's approved, unarchived time of the scope.
  ASSERT_FALSE(app.operations->timeQueries.empty());
  EXPECT_EQ(app.operations->timeQueries[0].workerId, kWorkerId);
  EXPECT_EQ(app.operations->timeQueries[0].status, "approved");
}

TEST(WorkerTimeCosts, TheConfirmationShowsTheRateSentWithTheReconcile) {
  CostsScreens app;
  app.listAnEntryWithoutItsRate();
  app.start();
  app.tap("time-cost-reconcile-" + timeIdOf(1));
  EXPECT_TRUE(app.tester->exists(find::semanticsId("time-cost-confirmation")));
  // The confirmation names the approved minutes and the hourly rate, the two figures behind the
  // amount.
  EXPECT_TRUE(app.shows(en("source") + ": 480 min\nPLN\u00A045.00 / h"));
  // Cancel sends nothing.
  app.tap("time-cost-cancel");
  EXPECT_TRUE(app.costing->reconcileCalls.empty());
  // Opened again after the cancel, which must leave the offer in place.
  app.tap("time-cost-reconcile-" + timeIdOf(1));
  app.costing->reconcileResults.push(statusOf(costStatusJson("applied")));
  // Counted just before the confirmation, so the reads made while the section loaded do not
  // satisfy the check below.
  const std::size_t reads = app.costing->statusCalls.size();
  app.tap("time-cost-confirm");
  ASSERT_EQ(app.costing->reconcileCalls.size(), 1u);
  const testing::ReconcileCall& call = app.costing->reconcileCalls[0];
  // The two revisions come from different records: 3 from the rate that was shown, 2 from the time
  // entry.
  EXPECT_EQ(call.rateRevision, 3);
  EXPECT_EQ(call.expectedRevision, 2);
  EXPECT_EQ(call.timeEntryId, timeIdOf(1));
  EXPECT_EQ(call.organizationId, kOrg);
  // The status reads again and the costs of the scope are told.
  EXPECT_GT(app.costing->statusCalls.size(), reads);
  // The change hook runs once for the successful reconcile; the cancelled one before it added
  // nothing.
  EXPECT_EQ(app.costChanges->size(), 1u);
}

TEST(WorkerTimeCosts, AnUnconfirmedReconcileIsRetriedUnchangedAndAConflictOffersItAgain) {
  CostsScreens app;
  app.listAnEntryWithoutItsRate();
  app.start();
  const std::string id = timeIdOf(1);
  app.tap("time-cost-reconcile-" + id);
  // The first answer leaves the outcome open, so the row keeps the command.
  app.costing->reconcileResults.fail(costs::CostsFailure("costs.unconfirmed"));
  app.tap("time-cost-confirm");
  EXPECT_TRUE(app.shows(en("error")));
  EXPECT_TRUE(app.has("time-cost-retry-" + id));
  // Retry takes the place of the offer, so a second, different command cannot be started while the
  // first is unresolved.
  EXPECT_FALSE(app.has("time-cost-reconcile-" + id));
  // This failure is definite: the retry ends the kept write and the row returns to its normal
  // offer.
  app.costing->reconcileResults.fail(costs::CostsFailure("costs.revision_conflict"));
  app.tap("time-cost-retry-" + id);
  ASSERT_EQ(app.costing->reconcileCalls.size(), 2u);
  // The retry repeats the request id of the first attempt.
  EXPECT_EQ(app.costing->reconcileCalls[1].requestId, app.costing->reconcileCalls[0].requestId);
  EXPECT_TRUE(app.shows(en("changed")));
  EXPECT_FALSE(app.has("time-cost-retry-" + id));
  EXPECT_TRUE(app.has("time-cost-reconcile-" + id));
  // Neither failure reports a change of costs.
  EXPECT_TRUE(app.costChanges->empty());
}

TEST(WorkerTimeCosts, TheConfirmationClosesWhenTheScopeLapses) {
  CostsScreens app;
  app.listAnEntryWithoutItsRate();
  app.start();
  app.tap("time-cost-reconcile-" + timeIdOf(1));
  ASSERT_TRUE(app.tester->exists(find::semanticsId("time-cost-confirmation")));
  // The dialog was opened for the old organization, so confirming it now would act on a scope that
  // is no longer current.
  app.switchOrganization();
  EXPECT_FALSE(app.tester->exists(find::semanticsId("time-cost-confirmation")));
  EXPECT_TRUE(app.costing->reconcileCalls.empty());
}

TEST(WorkerTimeCosts, TheConfirmationClosesWhenAWriteRightIsLost) {
  CostsScreens app;
  app.listAnEntryWithoutItsRate();
  // A member and not an owner: an owner has these rights without any keys, so taking a key away
  // would not show the effect.
  app.start("member", {"costs.view", "technicians.view", "costs.manage", "technicians.manage"});
  app.tap("time-cost-reconcile-" + timeIdOf(1));
  ASSERT_TRUE(app.tester->exists(find::semanticsId("time-cost-confirmation")));
  // Takes away costs.manage alone. The section itself stays visible, so the dialog closes because
  // of the lost right and not because its page is gone.
  app.tester->container()
      .read(app.keys.notifier())
      ->setState({"costs.view", "technicians.view", "technicians.manage"});
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.tester->exists(find::semanticsId("time-cost-confirmation")));
  EXPECT_TRUE(app.costing->reconcileCalls.empty());
}

TEST(WorkerTimeCosts, PagesForwardAndBack) {
  CostsScreens app;
  // Without the fallback each page has to come from the script below, so a surplus read cannot
  // quietly get an empty page.
  app.operations->timeResults.fallback.reset();
  // The second argument is the cursor: the id of the last entry on this page, after which the next
  // page starts.
  app.operations->timeResults.push(pageOf({approvedEntry(1)}, timeIdOf(1)));
  app.operations->timeResults.push(pageOf({approvedEntry(2)}));
  // The first page is scripted a second time so that going back has an answer when it reads again.
  app.operations->timeResults.push(pageOf({approvedEntry(1)}, timeIdOf(1)));
  app.start();
  EXPECT_TRUE(app.has("time-costs-next"));
  EXPECT_FALSE(app.has("time-costs-previous"));
  app.tap("time-costs-next");
  EXPECT_TRUE(app.has("time-cost-" + timeIdOf(2)));
  EXPECT_FALSE(app.has("time-costs-next"));
  // One query for the first page and one for the second; fatal because the next line indexes the
  // second.
  ASSERT_EQ(app.operations->timeQueries.size(), 2u);
  // The cursor of the first page is passed on unchanged as the start of the second.
  EXPECT_EQ(app.operations->timeQueries[1].afterId, timeIdOf(1));
  app.tap("time-costs-previous");
  EXPECT_TRUE(app.has("time-cost-" + timeIdOf(1)));
  // Back on the first page there is nothing before it, so the button disappears again.
  EXPECT_FALSE(app.has("time-costs-previous"));
}

}  // namespace
}  // namespace talvaris::workforce_costs
