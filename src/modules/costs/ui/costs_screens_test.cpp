// The costs screens as a user meets them: the edit dialog's validation, basis rules, pending write,
// conflict, denial and context switch; the section's paging, archived filter, reloads after a dialog,
// totals per group, the actions each cost offers, a read-only project section and the contributions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/costs/testing/cost_fakes.h"
#include "src/modules/costs/texts/costs_strings.h"
#include "src/modules/costs/ui/cost_details_sections.h"
#include "src/modules/costs/ui/cost_edit_dialog.h"
#include "src/modules/costs/ui/costs_section.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"
#include "src/testing/screen_action.h"

namespace talvaris::costs {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::costJson;
using testing::costOf;
using testing::costPageOf;
using testing::costUuidOf;
using testing::kOrg;
using testing::kOtherOrg;
using testing::projectTarget;
using testing::summaryOf;
using testing::summaryTotalJson;

// Drives the costs section and its dialogs through a widget tester and checks both what is on
// screen and which calls reached the fake store. A test first sets the store's answers and any
// extra overrides, then calls start(), which builds the app, and then taps and types by widget
// key. Answers to a command are queued before the tap that sends it. The calls the store records
// show the payload, request id, cursor and filter that were sent. Expected texts are looked up
// here by key in the English strings, so the tests do not depend on most wordings.
std::string en(std::string_view key) {
  return std::string(CostsStrings("en").text(key));
}

// Overwrites fields in the JSON of cost n before parsing, so the variant goes through
// CostEntry::fromJson like any other cost. A null value replaces the field rather than removing
// it.
CostEntry costWith(int n, std::initializer_list<std::pair<const char*, kit::Json>> changes,
                   const std::optional<CostTargetRef>& target = std::nullopt) {
  kit::JsonObjectBuilder json(costJson(n, kOrg, target));
  for (const auto& [key, value] : changes) json.set(key, value);
  return CostEntry::fromJson(json.build());
}

// The fixture of all the tests here. The tester exists only after start(), so taps and lookups
// must come later, while answers and overrides must be in place before it.
struct CostsScreens : testing::CostTestSources, talvaris::testing::KeyedScreen {
  // Fixed, so "today" is 2026-03-16 in every run; the date of a new cost is checked against it.
  std::shared_ptr<kit::testing::FakeClock> clock =
      std::make_shared<kit::testing::FakeClock>(kit::parseIso8601("2026-03-16T10:00:00Z"));
  // Read once, in start(); an override added later has no effect.
  std::vector<kit::Override> extra;
  // The scope at start. It is not updated by switchOrganization(), so it stays the one the section
  // was opened with.
  CostsScope scope;

  CostsScreens() {
    // Fallbacks serve the reads for which a test queues nothing. Commands get none here, so a test
    // that saves queues its own answer.
    costs->summaryResults.fallback = summaryOf({});
    costs->listResults.fallback = costPageOf({costOf(1), costOf(2)});
    costs->historyResults.fallback = CostsHistoryResult{};
  }

  // The section for the live scope (no target: the costs page's).
  void start(std::optional<CostTargetRef> target = std::nullopt, bool writable = true,
             const std::string& role = "owner", std::set<std::string> granted = {}) {
    std::vector<kit::Override> all = overrides();
    all.push_back(appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(clock)));
    for (kit::Override& o : extra) all.push_back(o);
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 2400}, .overrides = all});
    // The context has to be in place, and pumped, before the scope is read below; otherwise the
    // section would be opened for a scope that is already out of date.
    tester->container().read(context.notifier())->setState(projects::testing::projectContext(role));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    scope = readScopeRecord(tester->container());
    // A copy for the builder, which the app keeps. After a change of organization the section
    // therefore still holds the old scope, which is how a test gets it to show the denial.
    const CostsScope captured = scope;
    tester->pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .home = [captured, target, writable](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<CostsSection>(captured, target, writable))});
        }}));
    // Lets the first loads finish, so tests can take call counts as a baseline right after
    // start().
    tester->pumpAndSettle();
  }
  bool dialogOpen() { return tester->exists(find::semanticsId("cost-edit-dialog")); }
  void chooseBasis(const std::string& text) {
    // A failed ASSERT leaves only this helper, not the test that called it. The menu must have
    // settled before its entry can be tapped by text.
    ASSERT_TRUE(tester->tap(find::semanticsId("cost-amount-basis")));
    tester->pumpAndSettle();
    tapText(text);
  }
  // A new cost's form filled in, except what `skip` names.
  void fillNewCost(const std::string& currency = "PLN", const std::string& amount = "12,5") {
    // The category and date are left alone, so they keep the values the form starts with. The
    // default amount "12,5" has a decimal comma and stands for 12.50 PLN, or 1250 minor units.
    chooseBasis(en("basis_net"));
    type("cost-description", "Zawory kulowe");
    type("cost-currency", currency);
    type("cost-amount", amount);
  }
  // Changes only the organization; the role stays owner, so what follows comes from the switch and
  // not from lost rights.
  void switchOrganization() {
    tester->container()
        .read(context.notifier())
        ->setState(projects::testing::projectContext("owner", kOtherOrg));
    tester->pumpAndSettle();
  }
};

// --- The edit dialog ----------------------------------------------------------------------------------

TEST(CostEditDialog, ANewCostNeedsABasisACurrencyAndAnAmountAndStartsToday) {
  CostsScreens app;
  app.start();
  app.tap("cost-add");
  ASSERT_TRUE(app.dialogOpen());
  EXPECT_TRUE(app.has("cost-category-material"));
  app.tap("cost-save");
  // One press must show all four messages together: validation does not stop at the first bad
  // field.
  for (const char* key : {"basisRequired", "required", "invalidCurrency", "invalidAmount"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(app.shows(en(key)));
  }
  EXPECT_TRUE(app.costs->commandCalls.empty());
  // Filled in, the date left as it started: today.
  app.fillNewCost();
  // Queued before the tap, as the save asks for its answer at once. Its content need not match the
  // form; receiving a saved cost is what closes the dialog.
  app.costs->commandResults.push(costOf(9));
  app.tap("cost-save");
  ASSERT_EQ(app.costs->commandCalls.size(), 1u);
  const kit::Json& payload = app.costs->commandCalls[0].payload;
  EXPECT_EQ(payload["occurredOn"].asString(), "2026-03-16");
  EXPECT_EQ(payload["category"].asString(), "material");
  // 12.5 at two decimals: 12.50 x 100 = 1250.
  EXPECT_EQ(payload["amountMinor"].asInt(), 1250);
  EXPECT_EQ(payload["amountBasis"].asString(), "net");
  EXPECT_FALSE(app.dialogOpen());
}

// PLN has two decimals, so 12.345 is refused; KWD has three, so the same text becomes 12345 minor
// units.
TEST(CostEditDialog, AmountPrecisionFollowsTheCurrencyWhichIsSentUpperCased) {
  CostsScreens app;
  app.start();
  app.tap("cost-add");
  app.fillNewCost("PLN", "12.345");
  app.tap("cost-save");
  EXPECT_TRUE(app.shows(en("invalidAmount")));
  EXPECT_TRUE(app.costs->commandCalls.empty());
  // Only the currency is retyped. The amount must be judged again by the new currency, or the old
  // refusal would stick.
  app.type("cost-currency", "kwd");
  app.costs->commandResults.push(costOf(9));
  app.tap("cost-save");
  ASSERT_EQ(app.costs->commandCalls.size(), 1u);
  EXPECT_EQ(app.costs->commandCalls[0].payload["currency"].asString(), "KWD");
  EXPECT_EQ(app.costs->commandCalls[0].payload["amountMinor"].asInt(), 12345);
}

// A null basis is read as unspecified and may be saved unchanged, whereas a new cost is refused
// until a basis is chosen.
TEST(CostEditDialog, ALegacyCostMayKeepItsUnspecifiedBasis) {
  CostsScreens app;
  const CostEntry legacy = costWith(1, {{"amountBasis", kit::Json(nullptr)}});
  app.costs->listResults.fallback = costPageOf({legacy});
  app.start();
  app.tap("cost-edit-" + legacy.costId.value());
  EXPECT_TRUE(app.has("cost-legacy-basis-hint"));
  EXPECT_TRUE(app.has("cost-amount-basis-unspecified"));
  app.costs->commandResults.push(legacy);
  app.tap("cost-save");
  ASSERT_EQ(app.costs->commandCalls.size(), 1u);
  const testing::CostCommandCall& sent = app.costs->commandCalls[0];
  EXPECT_EQ(sent.payload["amountBasis"].asString(), "unspecified");
  EXPECT_EQ(sent.command, "update");
  EXPECT_EQ(sent.costId, legacy.costId);
  // An update names the revision it was based on, which is what lets the store answer with a
  // conflict.
  EXPECT_EQ(sent.expectedRevision, 2);
  // The key must be absent, not null: on a create, null means a standalone cost.
  EXPECT_FALSE(sent.payload.contains("targetRef"));
  EXPECT_FALSE(app.dialogOpen());
}

TEST(CostEditDialog, AnUnconfirmedSaveFreezesTheFormAndRetriesTheSameRequest) {
  CostsScreens app;
  app.start();
  app.tap("cost-add");
  app.fillNewCost();
  // Unavailable leaves it open whether the write took place, unlike the definite refusals tested
  // further down.
  app.costs->commandResults.fail(CostsFailure("costs.unavailable"));
  app.tap("cost-save");
  EXPECT_TRUE(app.shows(en("unconfirmed")));
  EXPECT_FALSE(app.tester->isEnabled(find::semanticsId("cost-description")));
  EXPECT_FALSE(app.tester->isEnabled(find::semanticsId("cost-amount")));
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("cost-save"))), en("retry"));
  // Cancel now asks, warning that the write may have happened; staying keeps the dialog.
  app.tap("cost-cancel");
  // A different text from the plain discardHint, which speaks of unsaved changes only.
  EXPECT_TRUE(app.shows(en("discardUnconfirmedHint")));
  app.tap("cost-discard-cancel");
  ASSERT_TRUE(app.dialogOpen());
  app.costs->commandResults.push(costOf(9));
  app.tap("cost-save");
  ASSERT_EQ(app.costs->commandCalls.size(), 2u);
  // The same id marks the second call as a repeat of the first and not as a second cost. The
  // payloads are compared as compact JSON text, so any changed field would show.
  EXPECT_EQ(app.costs->commandCalls[1].requestId, app.costs->commandCalls[0].requestId);
  EXPECT_EQ(kit::json::compact(app.costs->commandCalls[1].payload),
            kit::json::compact(app.costs->commandCalls[0].payload));
  EXPECT_FALSE(app.dialogOpen());
}

TEST(CostEditDialog, DefiniteRefusalsKeepTheDialogOpenWithTheirText) {
  // One refusal: the code the store fails with, the text key shown for it, whether saving stays
  // possible, and how many denials are reported.
  struct Row {
    const char* name;
    const char* code;
    const char* key;
    bool saveEnabled;
    std::size_t denials;
  };
  const Row rows[] = {
      {"a conflict disables saving", "costs.revision_conflict", "changed", false, 0},
      {"a denial is reported", "costs.access_denied", "denied", true, 1},
      {"invalid input", "costs.invalid_input", "invalid", true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new app for each row, so call and denial counts start from zero.
    CostsScreens app;
    app.start();
    app.tap("cost-edit-" + costUuidOf(1));
    app.costs->commandResults.fail(CostsFailure(row.code));
    app.tap("cost-save");
    EXPECT_TRUE(app.dialogOpen());
    EXPECT_TRUE(app.shows(en(row.key)));
    // After a conflict the dialog still holds the outdated revision, so saving again could not
    // succeed.
    EXPECT_EQ(app.enabled("cost-save"), row.saveEnabled);
    EXPECT_EQ(app.costDenials->size(), row.denials);
    // The fields stay editable after every refusal in the table; only an unconfirmed outcome
    // freezes them.
    EXPECT_TRUE(app.tester->isEnabled(find::semanticsId("cost-description")));
    if (row.saveEnabled) {
      // The next save is a new intent with a new request id.
      app.costs->commandResults.push(costOf(1));
      app.tap("cost-save");
      ASSERT_EQ(app.costs->commandCalls.size(), 2u);
      // A definite answer ends the pending write. Reusing its id would make the corrected save
      // look like a repeat of the refused one.
      EXPECT_NE(app.costs->commandCalls[1].requestId, app.costs->commandCalls[0].requestId);
    }
  }
}

TEST(CostEditDialog, CancelClosesAtOnceUntilTheFormChangesThenAsks) {
  CostsScreens app;
  app.start();
  app.tap("cost-add");
  app.tap("cost-cancel");
  EXPECT_FALSE(app.dialogOpen());
  app.tap("cost-add");
  // A single character is enough to make the form count as changed.
  app.type("cost-description", "x");
  app.tap("cost-cancel");
  EXPECT_TRUE(app.shows(en("discardHint")));
  app.tap("cost-discard-confirm");
  EXPECT_FALSE(app.dialogOpen());
  EXPECT_TRUE(app.costs->commandCalls.empty());
}

TEST(CostEditDialog, AContextSwitchClosesTheDialogAndItsDiscardPrompt) {
  CostsScreens app;
  app.start();
  app.tap("cost-add");
  app.type("cost-description", "x");
  app.tap("cost-cancel");
  // Two dialogs are open now, the prompt above the form; the switch has to take both away.
  ASSERT_TRUE(app.tester->exists(find::semanticsId("cost-discard-dialog")));
  app.switchOrganization();
  EXPECT_FALSE(app.dialogOpen());
  EXPECT_FALSE(app.tester->exists(find::semanticsId("cost-discard-dialog")));
  // The section was built for the old scope, so it denies instead of showing the other
  // organization's costs.
  EXPECT_TRUE(app.has("costs-denied"));
  EXPECT_TRUE(app.costs->commandCalls.empty());
}

TEST(CostEditDialog, ArchiveAndRestoreAreConfirmationsWithAnEmptyPayload) {
  CostsScreens app;
  // A set archivedAt is what makes the list offer restore for this cost.
  const CostEntry archived = costWith(2, {{"archivedAt", kit::Json("2026-11-06T10:00:00Z")}});
  app.costs->listResults.fallback = costPageOf({costOf(1), archived});
  app.start();
  app.tap("cost-archive-" + costUuidOf(1));
  EXPECT_TRUE(app.shows(en("archiveHint")));
  // No form field is present, so nothing can be validated or changed.
  EXPECT_FALSE(app.tester->exists(find::semanticsId("cost-description")));
  EXPECT_EQ(app.tester->textOf(find::byKey(Key("cost-save"))), en("save"));
  app.costs->commandResults.push(costOf(1));
  app.tap("cost-save");
  app.tap("cost-restore-" + archived.costId.value());
  EXPECT_TRUE(app.shows(en("restoreHint")));
  app.costs->commandResults.push(archived);
  app.tap("cost-save");
  // Counted across both dialogs: the archive comes first, then the restore.
  ASSERT_EQ(app.costs->commandCalls.size(), 2u);
  EXPECT_EQ(app.costs->commandCalls[0].command, "archive");
  EXPECT_EQ(kit::json::compact(app.costs->commandCalls[0].payload), "{}");
  EXPECT_EQ(app.costs->commandCalls[1].command, "restore");
}

// Each of the dialog's writes: one press sends one command; while it is under way the save is off and
// another press sends nothing; the answer then closes the dialog.
TEST(CostEditDialog, AWriteUnderWaySendsNothingMore) {
  const CostEntry archived = costWith(2, {{"archivedAt", kit::Json("2026-11-06T10:00:00Z")}});
  // How to bring up one kind of write; open leaves the dialog one press of the save button away
  // from sending.
  struct Write {
    const char* command;
    std::function<void(CostsScreens&)> open;
  };
  const std::vector<Write> writes = {
      {"create",
       [](CostsScreens& app) {
         app.tap("cost-add");
         app.fillNewCost();
       }},
      {"update",
       [](CostsScreens& app) {
         app.tap("cost-edit-" + costUuidOf(1));
         // Changes the description, so the update is sent from an edited form.
         app.type("cost-description", "Zawory kulowe DN50");
       }},
      {"archive", [](CostsScreens& app) { app.tap("cost-archive-" + costUuidOf(1)); }},
      {"restore", [&](CostsScreens& app) { app.tap("cost-restore-" + archived.costId.value()); }},
  };
  for (const Write& write : writes) {
    SCOPED_TRACE(write.command);
    CostsScreens app;
    app.costs->listResults.fallback = costPageOf({costOf(1), archived});
    app.start();
    write.open(app);
    // Keeps the command unanswered until the completer is completed. It has to be taken before the
    // press, or the save would find no answer waiting.
    kit::Completer<CostEntry> held = app.costs->commandResults.hold();
    // The count is passed as a function because it is read again between the presses.
    ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
        *app.tester,
        {.button = find::byKey(Key("cost-save")), .calls = [&] { return app.costs->commandCalls.size(); }}));
    EXPECT_EQ(app.costs->commandCalls[0].command, write.command);
    // Still open, because the answer has not arrived; only complete() below lets it close.
    EXPECT_TRUE(app.dialogOpen());
    // The command is a C string, so it is wrapped to compare text and not pointers. Restore works
    // on cost 2, the other rows on cost 1 or a new one.
    held.complete(write.command == std::string("restore") ? costOf(2) : costOf(1));
    app.tester->pumpAndSettle();
    EXPECT_FALSE(app.dialogOpen());
  }
}

// --- The section ----------------------------------------------------------------------------------------

TEST(CostsSection, PagesThroughAStackOfCursorsAndTheFilterStartsAgain) {
  CostsScreens app;
  // Page n holds cost n; after it comes cost n + 1's page.
  app.costs->pages = [](const testing::FakeCostsStore::ListCall& call) {
    // The last three digits of an id are the cost's number: a cursor ending in 002 gives page 3.
    // Without a cursor it is page 1.
    const int n =
        call.afterId ? std::stoi(call.afterId->value().substr(call.afterId->value().size() - 3)) + 1 : 1;
    // Pages 1 to 4 name their own cost as the next cursor; page 5 names none and ends the list.
    return costPageOf({costOf(n)}, n < 5 ? std::optional<std::string>(costUuidOf(n)) : std::nullopt);
  };
  app.start();
  EXPECT_TRUE(app.has("cost-" + costUuidOf(1)));
  EXPECT_FALSE(app.enabled("costs-previous"));
  app.tap("costs-next");
  app.tap("costs-next");
  EXPECT_TRUE(app.has("cost-" + costUuidOf(3)));
  // Back from page 3 must land on page 2, not on page 1, and going on must reach page 3 again.
  app.tap("costs-previous");
  EXPECT_TRUE(app.has("cost-" + costUuidOf(2)));
  app.tap("costs-next");
  EXPECT_TRUE(app.has("cost-" + costUuidOf(3)));
  // The archived filter from the third page shows the first page with archived costs.
  app.tap("costs-include-archived");
  EXPECT_TRUE(app.has("cost-" + costUuidOf(1)));
  EXPECT_FALSE(app.enabled("costs-previous"));
  const auto& last = app.costs->listCalls.back();
  // A cursor taken from the unfiltered list would skip costs in the filtered one, so the filter
  // has to drop it.
  EXPECT_FALSE(last.afterId);
  EXPECT_TRUE(last.includeArchived);
}

TEST(CostsSection, AfterTheDialogTheSummaryReloadsAndASavedCostReloadsThePage) {
  CostsScreens app;
  app.start();
  // Baselines taken after the first load; the checks below count only what the dialogs cause.
  const std::size_t summaries = app.costs->summaryCalls.size();
  const std::size_t pages = app.costs->listCalls.size();
  app.tap("cost-add");
  app.tap("cost-cancel");
  EXPECT_EQ(app.costs->summaryCalls.size(), summaries + 1);
  EXPECT_EQ(app.costs->listCalls.size(), pages) << "Cancel does not reload the page";
  // Closing a dialog reports the scope as changed even when it was cancelled.
  ASSERT_EQ(app.changes->size(), 1u);
  EXPECT_EQ(app.changes->front(), app.scope);
  app.tap("cost-edit-" + costUuidOf(1));
  app.costs->commandResults.push(costOf(1));
  app.tap("cost-save");
  // Two dialogs have closed, hence two more summaries, but only the second one saved, hence one
  // more page.
  EXPECT_EQ(app.costs->summaryCalls.size(), summaries + 2);
  EXPECT_EQ(app.costs->listCalls.size(), pages + 1);
  EXPECT_EQ(app.changes->size(), 2u);
}

TEST(CostsSection, CreatesStandaloneOnThePageAndForTheProjectInItsSection) {
  struct Row {
    const char* name;
    std::optional<CostTargetRef> target;
    std::string targetRef;
  };
  const Row rows[] = {
      {"the costs page", std::nullopt, "null"},
      {"a project's section", projectTarget(), kit::json::compact(projectTarget().toJson())},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CostsScreens app;
    app.start(row.target);
    // The section passes its target to both reads, so the list and the totals cover the same
    // costs.
    EXPECT_EQ(app.costs->listCalls.front().target, row.target);
    EXPECT_EQ(app.costs->summaryCalls.front().target, row.target);
    app.tap("cost-add");
    app.fillNewCost();
    app.costs->commandResults.push(costOf(9, kOrg, row.target));
    app.tap("cost-save");
    ASSERT_EQ(app.costs->commandCalls.size(), 1u);
    EXPECT_EQ(kit::json::compact(app.costs->commandCalls[0].payload["targetRef"]), row.targetRef);
    EXPECT_FALSE(app.costs->commandCalls[0].costId);
    // A create has no earlier revision to be based on, so it sends 0 and no cost id.
    EXPECT_EQ(app.costs->commandCalls[0].expectedRevision, 0);
  }
}

TEST(CostsSection, ShowsEachTotalOnItsOwnRowNeverAddingCurrencies) {
  CostsScreens app;
  // Totals arrive as minor units in text: "123456" PLN is shown as 1234.56 and "150" EUR as 1.50.
  // The last value is the number of entries.
  app.costs->summaryResults.fallback = summaryOf({summaryTotalJson("PLN", "net", "material", "123456", "2"),
                                                  summaryTotalJson("EUR", "net", "material", "150", "1")});
  app.start();
  // The row key joins currency, basis and category, so the two totals differ in currency alone and
  // still get separate rows.
  ASSERT_TRUE(app.has("costs-summary-PLN-net-material"));
  ASSERT_TRUE(app.has("costs-summary-EUR-net-material"));
  EXPECT_TRUE(app.shows("Material · Net · 1234.56 PLN"));
  EXPECT_TRUE(app.shows("Material · Net · 1.50 EUR"));
  EXPECT_TRUE(app.shows("Entries: 2"));
}

TEST(CostsSection, OffersTheActionsEachCostAllows) {
  // One cost with the action keys that must and must not appear for it; writable is the flag
  // handed to the section.
  struct Row {
    const char* name;
    CostEntry cost;
    bool writable;
    std::vector<std::string> offered;
    std::vector<std::string> notOffered;
  };
  const CostEntry active = costOf(1);
  const CostEntry archived = costWith(2, {{"archivedAt", kit::Json("2026-11-06T10:00:00Z")}});
  // A source reference marks the cost as owned by work time, which leaves it with its history and
  // a source-owned mark.
  const CostEntry owned = costWith(3, {{"sourceRef", testing::workTimeSource()}});
  // Builds the widget keys, such as "cost-edit-" followed by the cost's id.
  const auto keys = [](const CostEntry& cost, std::initializer_list<const char*> actions) {
    std::vector<std::string> out;
    for (const char* action : actions)
      out.push_back("cost-" + std::string(action) + "-" + cost.costId.value());
    return out;
  };
  const std::vector<Row> rows = {
      {"an active cost", active, true, keys(active, {"edit", "archive", "history"}),
       keys(active, {"restore"})},
      {"an archived cost", archived, true, keys(archived, {"restore", "history"}),
       keys(archived, {"edit", "archive"})},
      {"a cost from work time", owned, true, keys(owned, {"history", "source-owned"}),
       keys(owned, {"edit", "archive", "restore"})},
      {"an archived project's cost", active, false, keys(active, {"history"}),
       keys(active, {"edit", "archive"})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CostsScreens app;
    app.costs->listResults.fallback = costPageOf({row.cost});
    app.start(projectTarget(), row.writable);
    for (const std::string& key : row.offered) EXPECT_TRUE(app.has(key)) << key;
    for (const std::string& key : row.notOffered) EXPECT_FALSE(app.has(key)) << key;
    // Adding depends on the section being writable, not on the state of the listed cost.
    EXPECT_EQ(app.has("cost-add"), row.writable);
  }
}

TEST(CostsSection, AMemberWithoutTheRightsSeesNoWritesAndADeniedPageSaysSo) {
  CostsScreens app;
  // Without the fallback no later read can answer with a page and hide the denial.
  app.costs->listResults.fallback.reset();
  app.costs->listResults.fail(CostsFailure("costs.access_denied"));
  // The section is still writable here, so the missing add button is not caused by the read-only
  // flag. The member holds the view right and no right to write.
  app.start(std::nullopt, true, "member", {"costs.view"});
  EXPECT_FALSE(app.has("cost-add"));
  EXPECT_TRUE(app.shows(en("denied")));
  EXPECT_TRUE(app.has("costs-retry"));
}

TEST(CostDetailsSections, ShowContributionsBehindTheirModuleAndRefuseADuplicateKey) {
  // The key becomes part of the widget's key, so the test can tell whose contribution was drawn
  // for which cost. It is captured as a pointer, which works because the callers pass string
  // literals.
  const auto contribution = [](const char* key, const char* module) {
    return CostDetailsSection{
        .key = key,
        .moduleKey = ModuleKey(module),
        .builder = [key](kit::ui::BuildContext&, const CostEntry& cost, const CostsScope&) {
          return kit::ui::keyed<kit::ui::Text>(Key(std::string(key) + "-" + cost.costId.value()), key);
        }};
  };
  {
    CostsScreens app;
    // Only the module of the second contribution is denied, so the first shows that contributions
    // are drawn at all.
    app.deniedModules = {"reports"};
    app.costs->listResults.fallback = costPageOf({costOf(1)});
    app.extra.push_back(costDetailsSectionsProvider.overrideWithValue(std::vector<CostDetailsSection>{
        contribution("cost_finance", "finance"), contribution("cost_report", "reports")}));
    app.start();
    EXPECT_TRUE(app.has("cost_finance-" + costUuidOf(1)));
    EXPECT_FALSE(app.has("cost_report-" + costUuidOf(1)));
  }
  CostsScreens app;
  app.costs->listResults.fallback = costPageOf({costOf(1)});
  // The same key twice; nothing else about the pair is out of order.
  app.extra.push_back(costDetailsSectionsProvider.overrideWithValue(std::vector<CostDetailsSection>{
      contribution("cost_finance", "finance"), contribution("cost_finance", "finance")}));
  app.start();
  bool duplicate = false;
  // The error is raised while the widgets are built and collected by the tester, so it is looked
  // for there and not caught as an exception. Other errors do not affect the result.
  for (const kit::ui::UiError& error : app.tester->takeErrors())
    duplicate = duplicate || error.message == "Duplicate cost contribution";
  EXPECT_TRUE(duplicate);
}

TEST(CostHistoryDialog, PagesBackAndForthAndClosesOnAContextSwitch) {
  CostsScreens app;
  CostsHistoryResult newest;
  newest.items.push_back(CostRevision{.revision = 3, .command = "archive", .snapshot = costOf(1)});
  // The cursor for the older page: it comes back below as beforeRevision 3.
  newest.nextRevision = 3;
  CostsHistoryResult older;
  older.items.push_back(CostRevision{.revision = 2, .command = "create", .snapshot = costOf(1)});
  app.costs->historyResults.push(newest);
  app.costs->historyResults.push(older);
  // Queued a second time because going back reads the newest page again.
  app.costs->historyResults.push(newest);
  app.start();
  app.tap("cost-history-" + costUuidOf(1));
  ASSERT_TRUE(app.tester->exists(find::semanticsId("cost-history-dialog")));
  EXPECT_TRUE(app.has("cost-revision-3"));
  EXPECT_FALSE(app.enabled("cost-history-previous"));
  app.tap("cost-history-more");
  EXPECT_TRUE(app.has("cost-revision-2"));
  // The older page names no next revision, so paging ends here.
  EXPECT_FALSE(app.enabled("cost-history-more"));
  EXPECT_EQ(app.costs->historyCalls.back().beforeRevision, 3);
  app.tap("cost-history-previous");
  EXPECT_TRUE(app.has("cost-revision-3"));
  // Back on the newest page the cursor is empty again, not the revision of the page just left.
  EXPECT_FALSE(app.costs->historyCalls.back().beforeRevision);
  app.switchOrganization();
  EXPECT_FALSE(app.tester->exists(find::semanticsId("cost-history-dialog")));
}

}  // namespace
}  // namespace talvaris::costs
