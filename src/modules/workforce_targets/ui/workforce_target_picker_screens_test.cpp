// The work-target picker and opener as a user meets them: the preselected kind, a query applied only on
// Enter or the icon, paging back to page 1 on a new kind or query, unlabelled and empty pages, a refused
// page, the close on an organization switch, and what the opener opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/modules/workforce_targets/logic/workforce_target_providers.h"
#include "src/modules/workforce_targets/testing/workforce_target_json.h"
#include "src/modules/workforce_targets/ui/workforce_project_destination.h"
#include "src/modules/workforce_targets/ui/workforce_target_picker.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"

namespace talvaris::workforce_targets {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::targetIdOf;
using testing::targetJson;
using testing::targetsReply;
using workforce::testing::kOrg;
using workforce::testing::kOtherOrg;
using workforce::testing::workforceContext;

// Drives the picker and the opener through a widget tester over a fake target search that records
// its calls. PickerScreens holds that state: start builds the app and takes the scope, open spawns
// the dialog, and the answer lands in a field once the dialog finishes. Pages go through the same
// JSON parsing as a backend reply, so pageOf's namespace must match its targets. Tests replace the
// fake's pages or the key sources before start, and switch organization or rights afterwards
// through the container.
WorkforceTargetOptions pageOf(std::vector<kit::Json> targets, kit::Json cursor = nullptr,
                              const char* ns = "projects") {
  return workforceTargetOptionsFromJson(targetsReply(std::move(targets), std::move(cursor)), ns,
                                        OrganizationId::require(kOrg));
}

// One app per instance. start must run before open, because it fills home and scope, which pick
// uses. The instance must outlive the spawned pick, which writes into it.
struct PickerScreens : workforce::testing::WorkforceTestSources, talvaris::testing::KeyedScreen {
  // Shared with the provider override made in start, so a test sees the calls the dialog causes.
  std::shared_ptr<testing::FakeWorkforceTargetSearch> search =
      std::make_shared<testing::FakeWorkforceTargetSearch>();
  kit::ui::BuildContext* home = nullptr;
  // Taken once in start and not read again, so after an organization switch it still describes the
  // organization the app began with.
  ScopeRecord scope;
  // The outer optional tells whether the dialog has answered, the inner one what it answered:
  // empty means still open, a held nullopt means closed with no target.
  std::optional<std::optional<WorkTargetRef>> answer;

  PickerScreens() {
    // Exactly two pages: without afterId the reply is target 1 with targetIdOf(1) as its cursor,
    // with any afterId it is target 2 and a null cursor, which ends the paging.
    search->pages = [](const testing::SearchCall& call) {
      return pageOf({targetJson(call.afterId ? 2 : 1, call.ns)},
                    call.afterId ? kit::Json(nullptr) : kit::Json(targetIdOf(1)), call.ns.c_str());
    };
  }

  void start(const std::string& role = "owner", std::set<std::string> granted = {}) {
    std::vector<kit::Override> all = overrides();
    all.push_back(workforceTargetSearchProvider.overrideWithValue(
        std::static_pointer_cast<WorkforceTargetSearch>(search)));
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 1200}, .overrides = all});
    // Role and keys are set before the scope is read and before any widget is built, so the scope
    // and the first frame both see the requested person in kOrg.
    tester->container().read(context.notifier())->setState(workforceContext(role, kOrg));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    scope = readScopeRecord(tester->container());
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this](kit::ui::BuildContext& c) -> WidgetPtr {
          // The builder's context is kept because the dialogs and pages are opened from it. Until
          // the app is pumped it is null.
          home = &c;
          return make<material::Scaffold>(material::ScaffoldOptions{.body = make<kit::ui::Text>("home")});
        }}));
    tester->pumpAndSettle();
  }
  kit::Future<void> pick(std::optional<WorkTargetRef> initial) {
    // Suspends here for as long as the dialog is open, so answer stays empty until a choice or a
    // close.
    std::optional<WorkTargetRef> chosen = co_await chooseWorkforceTarget(*home, std::move(initial), scope);
    answer = chosen;
  }
  void open(std::optional<WorkTargetRef> initial = std::nullopt) {
    // Spawned, not awaited: the dialog finishes only after later taps, which the test itself has
    // to make.
    kit::spawn(pick(std::move(initial)));
    tester->pumpAndSettle();
  }
  void type(const std::string& text) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. The text is entered
    // without submitting, so no search may follow from it.
    ASSERT_TRUE(tester->enterText(find::semanticsId("workforce-target-search"), text));
    tester->pump();
  }
};

// Texts come from the product's own English table, so the finders follow a change of wording but
// need the app to run in English.
std::string journey(std::string_view key) {
  return std::string(workforce::WorkerJourneyStrings::forLanguage("en").text(key));
}
std::string operations(std::string_view key) {
  return std::string(workforce::WorkforceOperationsStrings::forLanguage("en").text(key));
}

// The id is always that of target 5. Namespace, access and organization are what the tests vary,
// one at a time, to show which of them decides.
WorkTargetRef targetOf(const char* ns, bool accessible = true, const std::string& org = kOrg) {
  return WorkTargetRef::fromJson(targetJson(5, ns, accessible), OrganizationId::require(org));
}

TEST(WorkforceTargetPicker, PreselectsTheCurrentTargetsKind) {
  struct Row {
    const char* name;
    std::optional<WorkTargetRef> initial;
    const char* kind;
  };
  const Row rows[] = {
      {"none", std::nullopt, "projects"},
      {"a project", targetOf("projects"), "projects"},
      {"a work order", targetOf("machine_service_work_orders"), "machine_service_work_orders"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh app for each row, so the call count starts from zero and exactly one search belongs
    // to the opening.
    PickerScreens app;
    app.start();
    app.open(row.initial);
    ASSERT_EQ(app.search->calls.size(), 1u);
    EXPECT_EQ(app.search->calls[0].ns, row.kind);
    EXPECT_EQ(app.search->calls[0].query, "");
    EXPECT_EQ(app.search->calls[0].organizationId, kOrg);
  }
}

TEST(WorkforceTargetPicker, AQueryIsAppliedOnlyOnEnterOrTheIconAndGoesBackToPageOne) {
  PickerScreens app;
  app.start();
  app.open();
  // Traced: opening makes call 1, this tap makes call 2 with page 1's cursor, typing leaves the
  // count at 2, and the icon makes call 3 with the new query and no cursor.
  app.tap("workforce-target-next");
  ASSERT_EQ(app.search->calls.size(), 2u);
  EXPECT_EQ(app.search->calls[1].afterId, targetIdOf(1));
  EXPECT_TRUE(app.has("workforce-target-previous"));
  app.type("kocioł");
  EXPECT_EQ(app.search->calls.size(), 2u);
  app.tap("workforce-target-search-apply");
  ASSERT_EQ(app.search->calls.size(), 3u);
  EXPECT_EQ(app.search->calls[2].query, "kocioł");
  // A cursor belongs to the list it came from, so a new query must drop it along with the stack
  // behind the previous button.
  EXPECT_FALSE(app.search->calls[2].afterId.has_value());
  EXPECT_FALSE(app.has("workforce-target-previous"));
  // Only spaces: the applied query is trimmed to "". The last call held "kocioł", so an empty
  // query there also proves that Enter caused a new search.
  app.type("   ");
  ASSERT_TRUE(app.tester->submitText(find::semanticsId("workforce-target-search")));
  app.tester->pumpAndSettle();
  EXPECT_EQ(app.search->calls.back().query, "");
}

TEST(WorkforceTargetPicker, AnotherKindGoesBackToPageOne) {
  PickerScreens app;
  app.start();
  app.open();
  app.tap("workforce-target-next");
  // The first tap opens the list of kinds. It has to settle before the entry's text can be found
  // and tapped.
  ASSERT_TRUE(app.tester->tap(find::semanticsId("workforce-target-source")));
  app.tester->pumpAndSettle();
  ASSERT_TRUE(app.tester->tap(find::text(journey("service"))));
  app.tester->pumpAndSettle();
  EXPECT_EQ(app.search->calls.back().ns, "machine_service_work_orders");
  // A project's cursor means nothing among work orders, so the new kind must start without one.
  EXPECT_FALSE(app.search->calls.back().afterId.has_value());
  EXPECT_FALSE(app.has("workforce-target-previous"));
}

TEST(WorkforceTargetPicker, ChoosingATargetAnswersIt) {
  PickerScreens app;
  app.search->pages = [](const testing::SearchCall&) {
    // The last argument leaves the target without a label, while its id and access stay valid.
    return pageOf({targetJson(7, "projects", true, nullptr)});
  };
  app.start();
  app.open();
  // Without a label the target is still offered.
  EXPECT_TRUE(app.shows(operations("targetUnavailable")));
  app.tap("workforce-target-" + targetIdOf(7));
  // Two checks before the dereference: that the dialog answered at all, then that the answer holds
  // a target.
  ASSERT_TRUE(app.answer.has_value());
  ASSERT_TRUE(app.answer->has_value());
  EXPECT_EQ((*app.answer)->subjectId, targetIdOf(7));
}

TEST(WorkforceTargetPicker, EmptyUnavailableAndRefusedPages) {
  struct Row {
    const char* name;
    std::function<WorkforceTargetOptions()> page;
    const char* key;
  };
  const Row rows[] = {
      {"empty", [] { return pageOf({}); }, "workforce-target-empty"},
      {"unavailable",
       [] {
         // The false marks the whole reply as unavailable. That must show differently from an
         // available reply with no targets, as in the row above.
         return workforceTargetOptionsFromJson(targetsReply({}, nullptr, false), "projects",
                                               OrganizationId::require(kOrg));
       },
       "workforce-target-unavailable"},
      {"refused", []() -> WorkforceTargetOptions { throw kit::FormatError("Invalid target option scope"); },
       "workforce-target-load-failed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PickerScreens app;
    // Copies the row's function into the fake and drops the call argument. In the refused row the
    // throw therefore happens inside the search, as a rejected reply would.
    app.search->pages = [page = row.page](const testing::SearchCall&) { return page(); };
    app.start();
    app.open();
    EXPECT_TRUE(app.has(row.key));
    // None of the three rows yields a cursor, so there is nothing to page to.
    EXPECT_FALSE(app.has("workforce-target-next"));
  }
}

TEST(WorkforceTargetPicker, ClosesWithNoneOnAnOrganizationSwitch) {
  PickerScreens app;
  app.start();
  app.open();
  // Checked first, since the later check that the picker is gone would also pass if it had never
  // opened.
  ASSERT_TRUE(app.tester->exists(find::semanticsId("workforce-target-picker")));
  app.tester->container().read(app.context.notifier())->setState(workforceContext("owner", kOtherOrg));
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.tester->exists(find::semanticsId("workforce-target-picker")));
  // The awaiting caller must be released with an empty answer. A dialog that vanished without
  // finishing would leave the outer optional empty.
  ASSERT_TRUE(app.answer.has_value());
  EXPECT_FALSE(app.answer->has_value());
}

TEST(WorkforceTargetOpener, ThePageATargetOpens) {
  struct Row {
    const char* name;
    WorkTargetRef target;
    bool current;
    std::optional<WorkforceTargetPage> page;
  };
  PickerScreens app;
  app.start();
  const ScopeRecord scope = app.scope;
  // Each refused row breaks a single condition: access, organization, a current scope or the
  // namespace. The "rentals" target is accessible and in the right organization, yet has no page.
  const Row rows[] = {
      {"a project", targetOf("projects"), true, WorkforceTargetPage::project},
      {"an inaccessible project", targetOf("projects", false), true, std::nullopt},
      {"a project of another organization", targetOf("projects", true, kOtherOrg), true, std::nullopt},
      {"a work order", targetOf("machine_service_work_orders"), true, WorkforceTargetPage::workOrder},
      {"a work order under a stale scope", targetOf("machine_service_work_orders"), false, std::nullopt},
      {"another namespace", targetOf("rentals"), true, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Currency is passed in as a flag, so the stale row needs no real organization switch.
    EXPECT_EQ(workforceTargetPageOf(row.target, scope, row.current), row.page);
  }
}

TEST(WorkforceTargetOpener, NothingOpensForATargetWithoutAPage) {
  PickerScreens app;
  app.start("member", {"technicians.view"});
  for (const WorkTargetRef& target : {targetOf("projects", false), targetOf("rentals")}) {
    kit::Future<void> opened = openWorkforceTarget(*app.home, app.scope, target);
    app.tester->pump();
    // Ready after one frame means that no page was pushed. An opened page keeps the future
    // pending, as the assigned view's test shows.
    EXPECT_TRUE(opened.isReady());
  }
}

TEST(WorkforceTargetOpener, AProjectOpensTheAssignedViewForAWorkerWhoMayNotViewProjects) {
  PickerScreens app;
  app.start("member", {"technicians.self_service", "projects.view_assigned"});
  kit::Future<void> opened = openWorkforceTarget(*app.home, app.scope, targetOf("projects"));
  app.tester->pumpAndSettle();
  // Still pending because the page is open; the future completes only when it closes.
  EXPECT_FALSE(opened.isReady());
  EXPECT_TRUE(app.has("assigned-project-refresh"));
  EXPECT_FALSE(app.has("project-details-refresh"));
}

TEST(WorkforceTargetOpener, AStaleScopeOpensNothing) {
  PickerScreens app;
  app.start();
  const ScopeRecord stale = app.scope;
  app.tester->container().read(app.context.notifier())->setState(workforceContext("owner", kOtherOrg));
  app.tester->pumpAndSettle();
  // The target and the stale scope are both of kOrg, so the organizations match and only the scope
  // no longer being current refuses it.
  kit::Future<void> opened = openWorkforceTarget(*app.home, stale, targetOf("machine_service_work_orders"));
  app.tester->pump();
  EXPECT_TRUE(opened.isReady());
}

TEST(WorkforceProjectDestination, FollowsTheWorkersRightsAndTheScopeWhileOpen) {
  PickerScreens app;
  app.start("member", {"technicians.self_service", "projects.view_assigned"});
  // The page stays open through the whole test, and the changes below must reach it without its
  // being opened again.
  kit::spawn(openWorkforceProject(*app.home, app.scope, targetOf("projects")));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.has("assigned-project-refresh"));
  // Granted "projects.view" while open: the full project page.
  app.tester->container().read(app.keys.notifier())->setState({"technicians.self_service", "projects.view"});
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.has("project-details-refresh"));
  EXPECT_FALSE(app.has("assigned-project-refresh"));
  // Another organization: the no-access text.
  app.tester->container().read(app.context.notifier())->setState(workforceContext("owner", kOtherOrg));
  // The person is now an owner, but of kOtherOrg. The page keeps the scope it was opened with, so
  // the new role gives no right to it.
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.has("workforce-project-denied"));
  EXPECT_FALSE(app.has("project-details-refresh"));
  EXPECT_TRUE(app.tester->exists(find::byType<material::AppBar>()));
}

TEST(WorkforceProjectDestination, WaitsForTheRightsAndRefusesWhenTheyCannotBeRead) {
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "the keys fail" : "the keys load");
    PickerScreens app;
    // Either setting goes in before start, so the rights are already failing or held when the page
    // first asks for them.
    if (failing) {
      app.keysFailure = std::make_exception_ptr(kit::StateError("keys unavailable"));
    } else {
      app.keysHeld = true;
    }
    app.start("member", {"technicians.self_service"});
    kit::spawn(openWorkforceProject(*app.home, app.scope, targetOf("projects")));
    app.tester->pump();
    // Fixed pumps replace a settle, since with the keys held the page stays in its loading state.
    app.tester->pump(std::chrono::milliseconds(400));
    // The two states exclude each other: unread keys mean waiting, and a failed read counts as a
    // refusal, not as endless loading.
    EXPECT_EQ(app.has("workforce-project-loading"), !failing);
    EXPECT_EQ(app.has("workforce-project-denied"), failing);
    // Without an app bar: the page offers nothing but the way back.
    if (failing) EXPECT_FALSE(app.tester->exists(find::byType<material::AppBar>()));
  }
}

TEST(WorkforceProjectDestination, OpensNothingForAnotherKindOrOrganizationOrAStaleScope) {
  PickerScreens app;
  app.start();
  const ScopeRecord scope = app.scope;
  WorkTargetRef blank = targetOf("projects");
  // Accessible and of the right kind and organization, so only the whitespace id can refuse it. A
  // check for an empty string alone would let it through.
  blank.subjectId = " \t";
  for (const WorkTargetRef& target : {targetOf("machine_service_work_orders"), targetOf("projects", false),
                                      targetOf("projects", true, kOtherOrg), blank}) {
    // The scope is still current in this loop, so each refusal comes from the target itself. The
    // stale scope is tried separately below with a valid project.
    kit::Future<void> opened = openWorkforceProject(*app.home, scope, target);
    app.tester->pump();
    EXPECT_TRUE(opened.isReady());
  }
  app.tester->container().read(app.context.notifier())->setState(workforceContext("owner", kOtherOrg));
  app.tester->pumpAndSettle();
  kit::Future<void> stale = openWorkforceProject(*app.home, scope, targetOf("projects"));
  app.tester->pump();
  EXPECT_TRUE(stale.isReady());
}

}  // namespace
}  // namespace talvaris::workforce_targets
