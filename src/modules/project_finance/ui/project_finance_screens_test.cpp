// The finance card and the price and budget editor as a user meets them: who sees the card and who may
// edit, empty terms, reasons shown once, the history paged by revision, and the editor's payload, its
// unconfirmed retry with the same request and a new request after a conflict.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/json/testing/json_edit.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/project_finance/testing/project_finance_fakes.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/project_finance/ui/project_finance_section.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"
#include "src/testing/screen_action.h"

namespace talvaris::project_finance {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;

// Returns an owned string, so expectations can join texts with + as in en("basis") + ": ". Unknown
// keys give the fallback text here too.
std::string en(std::string_view key) {
  return std::string(ProjectFinanceStrings("en").text(key));
}

// Joins the faked finance sources with the helpers that find and press keyed widgets. A test sets
// its answers on the fakes, calls start() once and then acts on the mounted section.
struct FinanceScreens : testing::FinanceTestSources, talvaris::testing::KeyedScreen {
  ProjectScope scope;
  // Default answers, so that a test which sets up nothing still gets a filled overview and an
  // empty history.
  FinanceScreens() {
    finance->overviewResults.fallback = testing::overviewOf();
    finance->historyResults.fallback = ProjectFinanceHistory{};
  }
  // Mounts the section for one role and set of granted rights. The overview is already read by the
  // time this returns, so answers for the first read must be in place before the call.
  void start(bool editable = true, const std::string& role = "owner", std::set<std::string> granted = {}) {
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 2400}, .overrides = overrides()});
    tester->container().read(context.notifier())->setState(projects::testing::projectContext(role));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    // Read after the role and the rights are set and pumped: the section looks up its providers by
    // this scope, so a record taken earlier could belong to another context.
    scope = readScopeRecord(tester->container());
    // A local copy lets the home builder hold the scope by value; a data member cannot be named in
    // a plain capture list.
    const ProjectScope captured = scope;
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [captured, editable](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(
                  make<ProjectFinanceSection>(captured, testing::projectOneId(), editable))});
        }}));
    tester->pumpAndSettle();
  }
};

// Seeing and editing are separate questions. The archived project keeps the owner's card but loses
// the button through editable alone, and the member rows show that the view right gives the card
// while the button also needs the manage right.
TEST(ProjectFinanceSection, WhoSeesTheCardAndWhoMayEdit) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> granted;
    bool editable;
    bool card;
    bool edit;
  };
  const Row rows[] = {
      {"owner", "owner", {}, true, true, true},
      {"owner on an archived project", "owner", {}, false, true, false},
      {"member who may see", "member", {"projects.view", "projects.finance_view"}, true, true, false},
      {"member who may manage",
       "member",
       {"projects.view", "projects.finance_view", "projects.finance_manage"},
       true,
       true,
       true},
      {"member without the finance right", "member", {"projects.view"}, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new app for each row, so no provider state or rights carry over from the row before.
    FinanceScreens app;
    app.start(row.editable, row.role, row.granted);
    EXPECT_EQ(app.has("project-finance"), row.card);
    EXPECT_EQ(app.has("project-finance-edit"), row.edit);
    if (row.card) EXPECT_EQ(app.textAt("project-finance-profit"), "11,000.00 PLN");
  }
}

// Empty terms and an incomplete calculation are combined, so every figure lacks its amount and
// must show a dash rather than a zero.
TEST(ProjectFinanceSection, EmptyTermsShowDashesAndReasonsShowOnce) {
  FinanceScreens app;
  // The terms are replaced first and the calculation second, each step working on the result of
  // the one before.
  kit::Json o =
      kit::testing::jsonWith(testing::financeOverviewJson(), {"terms"}, testing::financeTermsJson(0));
  o = kit::testing::jsonWith(
      o, {"calculation"},
      kit::Json{{"recordedCostsOnly", true},
                {"complete", false},
                {"reasons", kit::Json::array({kit::Json("currency_mismatch"), kit::Json("currency_mismatch"),
                                              kit::Json("brand_new_code")})}});
  app.finance->overviewResults.fallback = testing::overviewOf(o);
  app.start();
  EXPECT_TRUE(app.shows(en("basis") + ": " + en("basis_unspecified")));
  for (const char* figure : {"agreed", "budget", "known", "profit", "remaining"}) {
    SCOPED_TRACE(figure);
    EXPECT_EQ(app.textAt(std::string("project-finance-") + figure), "—");
  }
  EXPECT_TRUE(app.has("project-finance-partial"));
  // The code was sent twice but gives one line. A second line would also repeat the widget key,
  // which is built from the reason.
  EXPECT_EQ(app.tester->count(find::text("• " + en("currency_mismatch"))), 1u);
  // "brand_new_code" has no row in the table, so the user reads the general text instead of a raw
  // code.
  EXPECT_TRUE(app.shows("• " + en("unknownReason")));
}

TEST(ProjectFinanceSection, HistoryLoadsEarlierVersionsByRevision) {
  FinanceScreens app;
  // Two pages are queued in the order they will be asked for: revisions 8 and 7 with cursor 7,
  // then revision 6 without a cursor, which ends the list.
  app.finance->historyResults.push(
      ProjectFinanceHistory{.items = {ProjectFinanceTerms::fromJson(testing::financeTermsJson(8)),
                                      ProjectFinanceTerms::fromJson(testing::financeTermsJson(7))},
                            .nextRevision = 7});
  app.finance->historyResults.push(
      ProjectFinanceHistory{.items = {ProjectFinanceTerms::fromJson(testing::financeTermsJson(6))}});
  app.start();
  EXPECT_TRUE(app.finance->historyCalls.empty());  // collapsed: nothing read
  app.tapText(en("history"));
  ASSERT_EQ(app.finance->historyCalls.size(), 1u);
  // The first page is asked for without a cursor, meaning from the newest version.
  EXPECT_FALSE(app.finance->historyCalls[0]);
  EXPECT_TRUE(app.has("project-finance-version-8"));
  app.tap("project-finance-history-more");
  ASSERT_EQ(app.finance->historyCalls.size(), 2u);
  // The cursor is the nextRevision of the page before, passed on unchanged.
  EXPECT_EQ(app.finance->historyCalls[1], 7);
  EXPECT_TRUE(app.has("project-finance-version-6"));
  // The last page has no nextRevision, so the button goes away; the first page no longer offers it
  // either, as it is not the last one loaded.
  EXPECT_FALSE(app.has("project-finance-history-more"));
}

// Costs changed elsewhere: while the overview is read again, the card keeps its figures and its open
// history, then shows the new figures.
TEST(ProjectFinanceSection, AReloadKeepsTheFiguresAndTheOpenHistory) {
  FinanceScreens app;
  app.finance->historyResults.fallback =
      ProjectFinanceHistory{.items = {ProjectFinanceTerms::fromJson(testing::financeTermsJson(2))}};
  app.start();
  app.tapText(en("history"));
  ASSERT_TRUE(app.has("project-finance-version-2"));
  // Held after start(), so the first read is already answered and it is the next one that stays
  // open until reading.complete().
  kit::Completer<ProjectFinanceOverview> reading = app.finance->overviewResults.hold();
  // Invalidates the provider for every key, as a change made elsewhere would, without going
  // through the editor.
  app.tester->container().invalidate(projectFinanceOverviewProvider);
  app.tester->pumpAndSettle();
  EXPECT_EQ(app.textAt("project-finance-profit"), "11,000.00 PLN");
  EXPECT_TRUE(app.has("project-finance-version-2"));
  // Profit, known costs, remaining budget and the cost total change together so the new overview
  // agrees with itself. The amounts are minor units: 1200000 reads as 12,000.00 PLN.
  kit::Json cheaper = kit::testing::jsonWith(testing::financeOverviewJson(), {"calculation", "profitMinor"},
                                             kit::Json("1200000"));
  cheaper = kit::testing::jsonWith(cheaper, {"calculation", "knownCostsMinor"}, kit::Json("300000"));
  cheaper = kit::testing::jsonWith(cheaper, {"calculation", "budgetRemainingMinor"}, kit::Json("600000"));
  cheaper = kit::testing::jsonWith(cheaper, {"costs", "totals"},
                                   kit::Json::array({testing::costTotalJson("material", "300000")}));
  reading.complete(testing::overviewOf(cheaper));
  app.tester->pumpAndSettle();
  EXPECT_EQ(app.textAt("project-finance-profit"), "12,000.00 PLN");
  // The terms revision did not change, so the history view keeps its key and with it its open
  // state.
  EXPECT_TRUE(app.has("project-finance-version-2"));
}

// Relies on the default answer of the fixture, a history without items and without a cursor.
TEST(ProjectFinanceSection, AnEmptyFirstHistoryPageSaysSo) {
  FinanceScreens app;
  app.start();
  app.tapText(en("history"));
  EXPECT_TRUE(app.has("project-finance-history-empty"));
}

// Covers two rules in one save: what an emptied form sends, and that a save whose outcome is
// unknown is repeated under the same request id, so both attempts can be recognised as one change.
TEST(ProjectFinanceTermsEditor, ClearingSendsNullsAndAnUnconfirmedSaveIsRetriedAsItWas) {
  FinanceScreens app;
  app.start();
  app.tap("project-finance-edit");
  ASSERT_TRUE(app.tester->exists(find::semanticsId("finance-currency")));
  app.type("finance-agreed", "");
  // A lone space counts as empty, just like the cleared field above.
  app.type("finance-budget", " ");
  // Answers are used in order: the first save fails as unavailable, the second returns terms with
  // revision 4.
  app.finance->termsResults.fail(projects::ProjectFailure("projects.unavailable"));
  app.finance->termsResults.push(ProjectFinanceTerms::fromJson(
      kit::testing::jsonWith(testing::financeTermsJson(0), {"revision"}, kit::Json(4))));
  app.tap("finance-terms-save");
  ASSERT_EQ(app.finance->termsCalls.size(), 1u);
  const auto first = app.finance->termsCalls[0];
  // The save names the revision the editor was opened with, here 3, not the one it expects to
  // create.
  EXPECT_EQ(first.expectedRevision, 3);
  // With both amounts empty, the currency is sent as null and the basis as "unspecified", though
  // the form was opened on terms that had them.
  EXPECT_EQ(first.payload, (kit::Json{{"agreedAmountMinor", nullptr},
                                      {"costBudgetMinor", nullptr},
                                      {"currency", nullptr},
                                      {"amountBasis", "unspecified"}}));
  app.tap("finance-terms-save");
  ASSERT_EQ(app.finance->termsCalls.size(), 2u);
  EXPECT_EQ(app.finance->termsCalls[1].requestId, first.requestId);
  EXPECT_EQ(app.finance->termsCalls[1].payload, first.payload);
}

// Save sends one terms change with the typed amount in minor units; while it is unanswered the button is
// off and a second press sends nothing.
TEST(ProjectFinanceTermsEditor, SaveSendsOneChangeWhileItIsUnanswered) {
  FinanceScreens app;
  app.start();
  app.tap("project-finance-edit");
  app.type("finance-agreed", "12,5");
  // Keeps the save unanswered, which gives the time window in which a second press could do harm.
  kit::Completer<ProjectFinanceTerms> held = app.finance->termsResults.hold();
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *app.tester, {.button = find::byKey("finance-terms-save"),
                    .calls = [&] { return app.finance->termsCalls.size(); }}));
  // "12,5" is twelve and a half, so 1250 in minor units; the comma is accepted as the decimal
  // sign.
  EXPECT_EQ(app.finance->termsCalls[0].payload["agreedAmountMinor"], kit::Json(1250));
  held.complete(ProjectFinanceTerms::fromJson(
      kit::testing::jsonWith(testing::financeTermsJson(0), {"revision"}, kit::Json(4))));
  app.tester->pumpAndSettle();
  // The editor closes once the answer arrives, and closing sends nothing more.
  EXPECT_FALSE(app.has("finance-terms-save"));
  EXPECT_EQ(app.finance->termsCalls.size(), 1u);
}

// The opposite of the unconfirmed retry: a refusal is a definite answer, so the next press is a
// new attempt with its own request id.
TEST(ProjectFinanceTermsEditor, ARefusedSaveGetsANewRequestAndTypedAmountsAreMinorUnits) {
  FinanceScreens app;
  app.start();
  app.tap("project-finance-edit");
  app.type("finance-agreed", "12,5");
  // Two refusals are queued because both presses must reach the source for their ids to be
  // compared.
  app.finance->termsResults.fail(projects::ProjectFailure("projects.invalid_input"));
  app.finance->termsResults.fail(projects::ProjectFailure("projects.invalid_input"));
  app.tap("finance-terms-save");
  app.tap("finance-terms-save");
  ASSERT_EQ(app.finance->termsCalls.size(), 2u);
  EXPECT_NE(app.finance->termsCalls[1].requestId, app.finance->termsCalls[0].requestId);
  EXPECT_EQ(app.finance->termsCalls[0].payload["agreedAmountMinor"], kit::Json(1250));
  EXPECT_EQ(app.finance->termsCalls[0].payload["currency"], kit::Json("PLN"));
  EXPECT_EQ(app.finance->termsCalls[0].payload["amountBasis"], kit::Json("net"));
  // A typed amount with too many decimals never leaves the form.
  app.type("finance-agreed", "12.345");
  app.tap("finance-terms-save");
  EXPECT_EQ(app.finance->termsCalls.size(), 2u);
}

}  // namespace
}  // namespace talvaris::project_finance
