// The projects screens as a user meets them: the edit dialog's payload, numbering, pending write and
// scope switch; the mutation dialog's kept write; the details page's denial and sections; the projects
// page's filters and paging; and the customer share's refusals and retries.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/builder.h"
#include "kit/ui/error_widget.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/testing/project_fakes.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/projects/ui/project_customer_share_section.h"
#include "src/modules/projects/ui/project_details_page.h"
#include "src/modules/projects/ui/project_details_sections.h"
#include "src/modules/projects/ui/project_edit_dialog.h"
#include "src/modules/projects/ui/project_mutation_dialog.h"
#include "src/modules/projects/ui/projects_page.h"
#include "src/numbering/entity_numbering_store.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"
#include "src/testing/screen_action.h"

namespace talvaris::projects {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::kCategory;
using testing::kOrg;
using testing::kOtherOrg;
using testing::pageOf;
using testing::projectOf;
using testing::projectUuidOf;

// A numbering store whose policy the test sets, or holds while `held`.
class ScriptedNumberingStore final : public EntityNumberingStore {
 public:
  // Which answer a caller gets is decided at the moment of the call: one made while `held` is true
  // waits on the completer, and clearing `held` later does not release it. Only completing the
  // completer does, and every held call shares that one future.
  kit::Future<EntityNumberingPolicy> get(OrganizationId, std::string) override {
    if (held) return completer.future();
    return kit::Future<EntityNumberingPolicy>::ready(policy);
  }
  kit::Future<EntityNumberingPolicy> save(OrganizationId, std::string, EntityNumberingPolicy p,
                                          std::string) override {
    // Echoes the given policy without storing it in `policy`, so a later get still answers what
    // the test set.
    return kit::Future<EntityNumberingPolicy>::ready(p);
  }
  EntityNumberingPolicy policy{};
  bool held = false;
  kit::Completer<EntityNumberingPolicy> completer;
};

// The English text for a key, as the page shows it. The result is copied into a std::string
// because the ProjectsStrings object is a temporary that ends with this statement.
std::string uiText(std::string_view key) {
  return std::string(ProjectsStrings(*lookupAppLocalizations("en")).text(key));
}

using Screen = std::function<WidgetPtr(const ProjectScope&)>;

// The harness of every test here that mounts a screen. Fakes, denied modules and `extra` are set
// before start(), because start() builds the container and settles the first frames, so a page's
// first load has already taken its reply when start() returns.
struct ProjectsScreens : testing::ProjectTestSources, talvaris::testing::KeyedScreen {
  // The date tests depend on this day: they tap day-2026-03-20 and day-2026-03-10 without paging
  // the calendar, and both lie in the month of this clock.
  std::shared_ptr<kit::testing::FakeClock> clock =
      std::make_shared<kit::testing::FakeClock>(kit::parseIso8601("2026-03-16T10:00:00Z"));
  std::shared_ptr<ScriptedNumberingStore> numbering = std::make_shared<ScriptedNumberingStore>();
  // Copied into the container by start(), after the standard overrides; an entry added later has
  // no effect.
  std::vector<kit::Override> extra;
  // Empty until start() has set the context and read it; switchOrganization() does not refresh it.
  ProjectScope scope;

  // Sets up in a fixed order: container with its overrides, then the signed-in context, then the
  // scope read from that context, then the screen. Reading the scope before the context is set
  // would give the screen a scope without the organization.
  void start(Screen screen, const std::string& role = "owner") {
    std::vector<kit::Override> all = overrides();
    all.push_back(appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(clock)));
    all.push_back(entityNumberingStoreProvider.overrideWithValue(
        std::static_pointer_cast<EntityNumberingStore>(numbering)));
    for (kit::Override& o : extra) all.push_back(o);
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 1800}, .overrides = all});
    tester->container().read(context.notifier())->setState(testing::projectContext(role));
    tester->pump();
    scope = readScopeRecord(tester->container());
    // The home closure owns this copy, so a rebuild after switchOrganization() still passes the
    // first scope to the screen. A screen learns of the switch from the providers, not from its
    // argument.
    const ProjectScope captured = scope;
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [screen, captured](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{.body = screen(captured)});
        }}));
    tester->pumpAndSettle();
  }
  // Changes only the context state and leaves the mounted widgets in place, so what closes or
  // reloads afterwards is the screens' own reaction. The role becomes "owner" whatever start() was
  // given.
  void switchOrganization() {
    tester->container().read(context.notifier())->setState(testing::projectContext("owner", kOtherOrg));
    tester->pumpAndSettle();
  }
};

// A page with one button that opens the edit dialog and keeps its answer.
struct DialogOutcome {
  // Tells a dialog that closed without saving from one that is still open, since `saved` is empty
  // in both cases.
  bool answered = false;
  std::optional<OrganizationProject> saved;
};
// Everything but the context is taken by value, because the coroutine is suspended for as long as
// the dialog is open and its frame must own what it uses afterwards. The context is a plain
// reference and has to stay valid while the dialog function uses it.
kit::Future<void> openEdit(kit::ui::BuildContext& context, ProjectScope scope,
                           std::optional<OrganizationProject> project, std::string command,
                           std::shared_ptr<DialogOutcome> outcome) {
  std::optional<OrganizationProject> saved =
      co_await showProjectEditDialog(context, std::move(scope), std::move(project), std::move(command));
  outcome->saved = std::move(saved);
  outcome->answered = true;
}
// An empty project goes with "create", a given one with "update". The outcome is shared with the
// test, which reads it after the dialog has closed.
Screen editOpener(std::optional<OrganizationProject> project, std::string command,
                  std::shared_ptr<DialogOutcome> outcome) {
  return [=](const ProjectScope& scope) -> WidgetPtr {
    return make<kit::ui::Builder>([=](kit::ui::BuildContext& context) -> WidgetPtr {
      // A [=] capture of the reference itself would copy the BuildContext, so the button's closure
      // keeps a pointer to the real one.
      kit::ui::BuildContext* at = &context;
      return kit::ui::keyed<material::TextButton>(
          Key("open"), "open", material::ButtonOptions{.onPressed = [=] {
            // onPressed cannot await, so the coroutine runs detached and reports only through
            // `outcome`.
            kit::spawn(openEdit(*at, scope, project, command, outcome));
          }});
    });
  };
}

// --- Edit dialog --------------------------------------------------------------------------------------

TEST(ProjectCommandPayload, SendsOnlyWhatChangedOfTheCategoryAndCustomer) {
  // The category is set here so that a row can clear it. The "customer cleared" row likewise needs
  // projectJson(1) to carry a customer, otherwise its values would equal those of "untouched".
  const OrganizationProject project = [] {
    return OrganizationProject::fromJson(
        kit::JsonObjectBuilder(testing::projectJson(1))
            .set("categoryRef",
                 kit::Json{{"id", kCategory}, {"organizationId", kOrg}, {"name", "Hale"}, {"revision", 1}})
            .build());
  }();
  // Fills the form as if the project had just been opened, so the row's own change is the single
  // difference from the project. A field left out here would look like an edit in every row.
  const auto valuesOf = [&](const OrganizationProject& p) {
    ProjectFormValues v;
    v.title = p.title;
    v.status = p.status;
    v.purpose = p.purpose;
    v.category = p.categoryRef;
    v.customer = p.customerRef;
    v.startsOn = p.startsOn;
    v.dueOn = p.dueOn;
    return v;
  };
  // A missing key and a null are different answers: missing leaves the stored value alone, null
  // clears it. `present` accepts a key with any value, null included, and `nulls` asks for the
  // null itself.
  struct Row {
    const char* name;
    std::function<void(ProjectFormValues&)> change;
    std::vector<std::string> present;
    std::vector<std::string> absent;
    std::vector<std::string> nulls;
  };
  const Row rows[] = {
      {"untouched",
       [](ProjectFormValues&) {},
       {"title", "status", "startsOn", "dueOn"},
       {"categoryId", "customerId", "number", "siteAddressComponents"},
       {}},
      {"category cleared",
       [](ProjectFormValues& v) { v.category.reset(); },
       {"categoryId"},
       {"customerId"},
       {"categoryId"}},
      {"customer cleared",
       [](ProjectFormValues& v) { v.customer.reset(); },
       {"customerId"},
       {"categoryId"},
       {"customerId"}},
      {"internal purpose clears the customer",
       [](ProjectFormValues& v) { v.purpose = ProjectPurpose::internalProject; },
       {"customerId", "purpose"},
       {},
       {"customerId"}},
      {"another customer",
       [](ProjectFormValues& v) {
         // Replacing the customer must send the key too, but with an id, so this row lists it
         // under `present` and not under `nulls`.
         v.customer = ProjectCustomerRef{CustomerId::require(projectUuidOf(77)), "Inny"};
       },
       {"customerId"},
       {},
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Built anew for each row, so that one row's change does not carry over into the next.
    ProjectFormValues values = valuesOf(project);
    row.change(values);
    const kit::Json payload = projectCommandPayload(values, project, "update");
    for (const std::string& key : row.present) EXPECT_NE(payload.find(key), nullptr) << key;
    for (const std::string& key : row.absent) EXPECT_EQ(payload.find(key), nullptr) << key;
    // Each key in `nulls` is also listed in `present`, which shows that the null was really sent
    // and is not just the reading of a missing key.
    for (const std::string& key : row.nulls) EXPECT_TRUE(payload[key].isNull()) << key;
  }
  // A new project always names its customer (null for none).
  ProjectFormValues fresh;
  // There is no earlier project to compare with here, so "unchanged" cannot be a reason to leave
  // the customer out.
  fresh.title = "Nowa";
  fresh.purpose = ProjectPurpose::internalProject;
  const kit::Json created = projectCommandPayload(fresh, std::nullopt, "create");
  ASSERT_NE(created.find("customerId"), nullptr);
  EXPECT_TRUE(created["customerId"].isNull());
  EXPECT_EQ(created["startsOn"], kit::Json(nullptr));
}

// The limit counts code points, not bytes: 78 letters N and the two Polish letters are 80 code
// points but 82 bytes in UTF-8, and must pass. With 79 letters N it is 81 and refused.
TEST(ProjectEditDialog, NumberingNotLoadedBlocksTheSaveAndAManualNumberHasAtMost80CodePoints) {
  ProjectsScreens app;
  // Set before the dialog opens, so that its request for the policy gets the pending future.
  app.numbering->held = true;
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener(std::nullopt, "create", outcome));
  app.tap("open");
  app.type("project-title", "Hala magazynowa");
  // The settle after this tap lets the list of purposes open before the test taps an entry in it.
  ASSERT_TRUE(app.tester->tap(find::semanticsId("project-purpose")));
  app.tester->pumpAndSettle();
  app.tapText("Internal project");
  app.tap("project-save");
  EXPECT_TRUE(app.projects->commandCalls.empty()) << "no save before the numbering policy is known";

  // Releases the request made when the dialog opened. With `automatic` false the form takes a
  // number typed by the user, which is the field filled next.
  app.numbering->completer.complete(
      EntityNumberingPolicy{.revision = 1, .padding = 5, .automatic = false, .prefix = "R-"});
  app.tester->pumpAndSettle();
  app.type("project-manual-number", std::string(78, 'N') + "ąę");  // 80 code points
  // Stays queued through the refused save, which sends no command, and is taken by the accepted
  // one.
  app.projects->commandResults.push(projectOf(9));
  app.type("project-manual-number", std::string(79, 'N') + "ąę");  // 81
  app.tap("project-save");
  EXPECT_TRUE(app.projects->commandCalls.empty()) << "81 code points are refused by the form";
  // Typing replaces the field's text, so the form returns from 81 code points to exactly 80.
  app.type("project-manual-number", std::string(78, 'N') + "ąę");
  app.tap("project-save");
  ASSERT_EQ(app.projects->commandCalls.size(), 1u);
  // The number goes out as typed; the policy's prefix "R-" is not put in front of it.
  EXPECT_EQ(app.projects->commandCalls[0].payload["number"], kit::Json(std::string(78, 'N') + "ąę"));
  EXPECT_EQ(app.projects->commandCalls[0].command, "create");
  EXPECT_TRUE(outcome->answered);
  // The reply was project 9, an id the form could not know: a create has no id to compare the
  // answer with, unlike the update in the next test.
  ASSERT_TRUE(outcome->saved);
}

// A plain network error does not tell whether the write took effect, so the dialog keeps the
// command and sends it again unchanged. Fields that could still be edited would no longer match
// what is being resent, hence the lock.
TEST(ProjectEditDialog, AnUnconfirmedSaveLocksTheFormAndIsRetriedWithTheSameId) {
  ProjectsScreens app;
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener(projectOf(1), "update", outcome));
  app.tap("open");
  app.type("project-title", "Hala 1 po zmianie");
  // The replies are taken in this order, one for each press of save: the error, the wrong project,
  // then the matching one.
  app.projects->commandResults.fail(std::runtime_error("network"));
  app.projects->commandResults.push(projectOf(2));  // a reply for another project: not confirmed either
  app.projects->commandResults.push(projectOf(1));
  app.tap("project-save");
  ASSERT_EQ(app.projects->commandCalls.size(), 1u);
  EXPECT_FALSE(app.tester->isEnabled(find::semanticsId("project-title"))) << "locked while unconfirmed";
  EXPECT_TRUE(app.has("project-write-error"));
  // This press gets project 2, which leaves the write unconfirmed and the dialog open; the next
  // one gets project 1 and closes it.
  app.tap("project-save");
  app.tap("project-save");
  ASSERT_EQ(app.projects->commandCalls.size(), 3u);
  EXPECT_EQ(app.projects->commandCalls[1].requestId, app.projects->commandCalls[0].requestId);
  EXPECT_EQ(app.projects->commandCalls[2].requestId, app.projects->commandCalls[0].requestId);
  // The payload is compared as well as the id, because one id with two different contents would no
  // longer be the same command.
  EXPECT_EQ(app.projects->commandCalls[2].payload, app.projects->commandCalls[0].payload);
  EXPECT_TRUE(outcome->answered);
  EXPECT_TRUE(outcome->saved);
}

// A save under way: one press sent one command, the button is off and another press sends nothing; the
// answer then closes the dialog as saved.
TEST(ProjectEditDialog, ASaveUnderWaySendsNothingMore) {
  ProjectsScreens app;
  auto outcome = std::make_shared<DialogOutcome>();
  app.start(editOpener(projectOf(1), "update", outcome));
  app.tap("open");
  app.type("project-title", "Hala 1 po zmianie");
  // The next command stays unanswered until `held` is completed, which keeps the dialog in its
  // saving state during the presses.
  kit::Completer<OrganizationProject> held = app.projects->commandResults.hold();
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *app.tester, {.button = find::byKey(Key("project-save")),
                    .calls = [&] { return app.projects->commandCalls.size(); }}));
  EXPECT_FALSE(outcome->answered);
  // The reply has to be the project being edited; another id would count as unconfirmed and leave
  // the dialog open.
  held.complete(projectOf(1));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(outcome->answered);
  EXPECT_TRUE(outcome->saved);
}

// A ProjectFailure with one of these codes is an answer: the write did not happen, so nothing is
// left to repeat. This is the counterpart of the runtime_error above, which locks the form and
// keeps the id.
TEST(ProjectEditDialog, ADefiniteRefusalDropsTheWriteSoTheNextSaveHasANewId) {
  for (const char* code : {"projects.revision_conflict", "projects.invalid_input"}) {
    SCOPED_TRACE(code);
    ProjectsScreens app;
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(editOpener(projectOf(1), "update", outcome));
    app.tap("open");
    app.projects->commandResults.fail(ProjectFailure(code));
    app.projects->commandResults.push(projectOf(1));
    app.tap("project-save");
    // Fields open again after the refusal, so the user can correct the input before saving anew.
    EXPECT_TRUE(app.tester->isEnabled(find::semanticsId("project-title")));
    app.tap("project-save");
    ASSERT_EQ(app.projects->commandCalls.size(), 2u);
    // The form was not touched between the two saves, so the new id comes from the refusal and not
    // from an edit.
    EXPECT_NE(app.projects->commandCalls[1].requestId, app.projects->commandCalls[0].requestId);
  }
}

TEST(ProjectEditDialog, AContextSwitchClosesTheDatePickerTheDiscardPromptAndTheDialog) {
  {
    // Two layers are open here, the date picker above the edit dialog, and the switch must remove
    // both; closing just the top one would leave a form of the former organization on screen.
    ProjectsScreens app;
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(editOpener(projectOf(1), "update", outcome));
    app.tap("open");
    app.tap("project-due-choose");
    ASSERT_TRUE(app.tester->exists(find::semanticsId("date-picker")));
    app.switchOrganization();
    EXPECT_FALSE(app.tester->exists(find::semanticsId("date-picker")));
    EXPECT_FALSE(app.tester->exists(find::semanticsId("project-edit-dialog")));
    // Shows that the coroutine waiting in openEdit was resumed. A dialog removed without an answer
    // would leave it suspended.
    EXPECT_TRUE(outcome->answered);
    EXPECT_FALSE(outcome->saved);
  }
  {
    ProjectsScreens app;
    auto outcome = std::make_shared<DialogOutcome>();
    app.start(editOpener(projectOf(1), "update", outcome));
    app.tap("open");
    // The edit is what gives cancel something to discard, so it asks first instead of closing.
    app.type("project-title", "Zmieniona");
    app.tap("project-cancel");
    ASSERT_TRUE(app.has("project-discard-confirm"));
    app.switchOrganization();
    EXPECT_FALSE(app.has("project-discard-confirm"));
    EXPECT_FALSE(app.tester->exists(find::semanticsId("project-edit-dialog")));
    EXPECT_TRUE(outcome->answered);
    // The changed title is dropped with the dialog and not sent under either organization.
    EXPECT_TRUE(app.projects->commandCalls.empty());
  }
}

// --- Mutation dialog ----------------------------------------------------------------------------------

struct MutationOutcome {
  bool answered = false;
  // The outer optional is empty when the dialog closes without a write, which is different from an
  // std::any that holds nothing.
  std::optional<std::any> result;
};
// Options are taken by value for the same reason as in openEdit: the callbacks in them must live
// as long as the open dialog.
kit::Future<void> openMutation(kit::ui::BuildContext& context, ProjectMutationDialogOptions options,
                               std::shared_ptr<MutationOutcome> outcome) {
  outcome->result = co_await showProjectMutationDialog(context, std::move(options));
  outcome->answered = true;
}

TEST(ProjectMutationDialog, TheKeptWriteIsResentWithoutValidatingOrPreparingAgain) {
  ProjectsScreens app;
  auto outcome = std::make_shared<MutationOutcome>();
  // The counters are shared pointers because the options, and the lambdas in them, are copied on
  // their way to the dialog; each copy must count in the same place.
  auto validated = std::make_shared<int>(0);
  auto prepared = std::make_shared<std::vector<std::string>>();
  auto sent = std::make_shared<int>(0);
  app.start([=](const ProjectScope& scope) -> WidgetPtr {
    return make<kit::ui::Builder>([=](kit::ui::BuildContext& context) -> WidgetPtr {
      kit::ui::BuildContext* at = &context;
      ProjectMutationDialogOptions options{
          .scope = scope,
          .title = "Dodaj etap",
          .canWrite = [](kit::ui::WidgetRef&) { return true; },
          .builder = [](bool, std::function<void()>) -> WidgetPtr {
            return make<kit::ui::Text>("formularz");
          },
          .validate = [validated] { return ++*validated > 0; },
          .prepare =
              [prepared, sent](const std::string& requestId) {
                // Records the id at preparation. The returned closure is the write itself, which
                // the dialog can call again without a new preparation.
                prepared->push_back(requestId);
                return ProjectMutationWrite([sent]() -> kit::Future<std::any> {
                  // The first send fails without a definite answer, and each later one succeeds
                  // with an empty std::any.
                  if (++*sent == 1)
                    return kit::Future<std::any>::failed(std::make_exception_ptr(std::runtime_error("lost")));
                  return kit::Future<std::any>::ready(std::any());
                });
              }};
      return kit::ui::keyed<material::TextButton>(
          Key("open"), "open",
          material::ButtonOptions{.onPressed = [=] { kit::spawn(openMutation(*at, options, outcome)); }});
    });
  });
  app.tap("open");
  app.tap("project-mutation-save");
  EXPECT_EQ(*sent, 1);
  EXPECT_FALSE(outcome->answered);
  // The first press validated, prepared and sent once each. This one calls just the kept closure,
  // so `sent` goes to 2 while `validated` and the list of prepared ids stay at 1.
  app.tap("project-mutation-save");
  EXPECT_EQ(*sent, 2);
  EXPECT_EQ(*validated, 1);
  EXPECT_EQ(prepared->size(), 1u);
  ASSERT_TRUE(outcome->answered);
  ASSERT_TRUE(outcome->result);
  // A write that answers nothing gives true.
  ASSERT_EQ(outcome->result->type(), typeid(bool));
  // The type is asserted first because std::any_cast throws std::bad_any_cast for any other type.
  EXPECT_TRUE(std::any_cast<bool>(*outcome->result));
}

// --- Details page -------------------------------------------------------------------------------------

TEST(ProjectDetailsPage, AnIdThatIsNoUuidIsDeniedWithoutACall) {
  ProjectsScreens app;
  app.start([](const ProjectScope&) -> WidgetPtr {
    // ProjectId::require accepts this text, so it is the page that has to recognise it as no UUID.
    return make<ProjectDetailsPage>(testing::orgIdOf(), ProjectId::require("not-a-uuid"));
  });
  EXPECT_TRUE(app.has("project-details-denied"));
  EXPECT_TRUE(app.projects->getCalls.empty());
  ProjectsScreens other;
  // The id is well formed this time, but its organization is not the active one, which the page
  // must notice before it loads.
  other.start([](const ProjectScope&) -> WidgetPtr {
    return make<ProjectDetailsPage>(testing::orgIdOf(kOtherOrg), testing::projectIdOf(1));
  });
  EXPECT_TRUE(other.has("project-details-denied"));
  EXPECT_TRUE(other.projects->getCalls.empty());
}

// The route's texts become ids once: trimmed, a blank project opens the list, a blank organization names the
// active one; what is left is checked by the page as before.
TEST(ProjectDetailsPage, TheRouteReadsItsIdsOnce) {
  // `list` and `calls` together name one of three results: the list page, the details with their
  // title (one call), or the denial (neither list nor call).
  struct Row {
    const char* name;
    std::string organization;
    std::string project;
    bool list;
    std::vector<std::string> calls;
  };
  const std::string uuid = projectUuidOf(1);
  // The form in which the fake records a load, organization first. Rows with a blank organization
  // expect the same text, which proves that the active one was filled in.
  const std::string call = std::string(kOrg) + "/" + uuid;
  const std::vector<Row> rows = {
      {"a blank project id opens the list", kOrg, " \t ", true, {}},
      {"an empty project id opens the list", "", "", true, {}},
      {"a padded project id is trimmed", kOrg, "  " + uuid + "\n", false, {call}},
      {"no organization names the active one", "", uuid, false, {call}},
      {"a blank organization names the active one", "   ", uuid, false, {call}},
      {"a padded organization is trimmed", " " + std::string(kOrg) + " ", uuid, false, {call}},
      {"another organization is denied without a call", kOtherOrg, uuid, false, {}},
      {"a project id that is no UUID is denied without a call", kOrg, "p/1", false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProjectsScreens app;
    // Both sources have an answer in every row, so a load that should not happen would succeed and
    // show up in the checks below.
    app.projects->getResults.fallback = projectOf(1);
    app.projects->listResults.fallback = pageOf({projectOf(1)});
    app.start([row](const ProjectScope&) { return projectDetailsPageOrList(row.organization, row.project); });
    EXPECT_EQ(app.tester->exists(find::byType<ProjectsPage>()), row.list);
    EXPECT_EQ(app.tester->exists(find::byType<ProjectDetailsPage>()), !row.list);
    EXPECT_EQ(app.projects->getCalls, row.calls);
    EXPECT_EQ(app.has("project-details-title"), !row.calls.empty());
    EXPECT_EQ(app.has("project-details-denied"), !row.list && row.calls.empty());
  }
}

// The builder keeps `key` as a bare pointer and reads it at build time, so callers must pass a
// string literal or something that lives as long.
ProjectDetailsSection sectionOf(const char* key, const char* module, int order) {
  return ProjectDetailsSection{
      .key = key,
      .moduleKey = ModuleKey(module),
      .sortOrder = order,
      .builder = [key](kit::ui::BuildContext&, const OrganizationProject&, const ProjectScope&) -> WidgetPtr {
        return make<kit::ui::Text>(std::string("section ") + key);
      }};
}

TEST(ProjectDetailsPage, SectionsShowBySortOrderAndOnlyForAllowedModules) {
  ProjectsScreens app;
  app.deniedModules = {"finance"};
  // Given out of order on purpose: b 200, f 150, a 100, c 200. Sorting gives a, f, b, c, and the
  // denied "finance" module takes f out. The tie at 200 needs a stable sort to keep b before c.
  app.extra.push_back(projectDetailsSectionsProvider.overrideWithValue(
      std::vector<ProjectDetailsSection>{sectionOf("b", "costs", 200), sectionOf("f", "finance", 150),
                                         sectionOf("a", "projects", 100), sectionOf("c", "resources", 200)}));
  app.projects->getResults.fallback = projectOf(1);
  app.start([](const ProjectScope&) -> WidgetPtr {
    return make<ProjectDetailsPage>(testing::orgIdOf(), testing::projectIdOf(1));
  });
  // Makes sure that the project has loaded; otherwise the absence of section f would prove
  // nothing.
  ASSERT_TRUE(app.has("project-details-title"));
  ASSERT_TRUE(app.shows("section a"));
  ASSERT_TRUE(app.shows("section b"));
  ASSERT_TRUE(app.shows("section c"));
  EXPECT_FALSE(app.shows("section f"));
  const double a = app.tester->rectOf(find::text("section a")).top;
  const double b = app.tester->rectOf(find::text("section b")).top;
  const double c = app.tester->rectOf(find::text("section c")).top;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c) << "equal orders keep the list's order";
}

TEST(ProjectDetailsPage, ADuplicateSectionKeyFailsThePage) {
  ProjectsScreens app;
  // Only the keys clash; module and order differ, so neither of them can excuse the duplicate.
  app.extra.push_back(projectDetailsSectionsProvider.overrideWithValue(
      std::vector<ProjectDetailsSection>{sectionOf("a", "projects", 100), sectionOf("a", "costs", 200)}));
  app.projects->getResults.fallback = projectOf(1);
  app.start([](const ProjectScope&) -> WidgetPtr {
    return make<ProjectDetailsPage>(testing::orgIdOf(), testing::projectIdOf(1));
  });
  const std::vector<kit::ui::UiError> errors = app.tester->takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].message, "Duplicate project details section");
  EXPECT_TRUE(app.tester->exists(find::byType<kit::ui::ErrorWidget>()));
  // The first section with the key is not shown either: the whole set is refused.
  EXPECT_FALSE(app.shows("section a"));
}

// --- Projects page ------------------------------------------------------------------------------------

Screen projectList() {
  // Mounts the list directly with the scope that start() captured, without ProjectsPage around it.
  return [](const ProjectScope& scope) -> WidgetPtr { return make<ProjectList>(scope); };
}

TEST(ProjectsPage, TheDraftAppliesOnlyOnApplyAndABlankSearchIsNoFilter) {
  ProjectsScreens app;
  app.projects->listResults.fallback = pageOf({});
  app.start(projectList());
  ASSERT_EQ(app.projects->listCalls.size(), 1u);
  // An empty result has two texts, and the choice depends on the applied filter: "empty" without
  // one, "filteredEmpty" after the search for Hala below.
  EXPECT_TRUE(app.shows(std::string(uiText("empty"))));
  app.type("projects-query", "Hala");
  EXPECT_EQ(app.projects->listCalls.size(), 1u) << "the draft is not applied yet";
  app.tap("projects-apply");
  ASSERT_EQ(app.projects->listCalls.size(), 2u);
  EXPECT_EQ(app.projects->listCalls[1].filter.searchText, "Hala");
  EXPECT_TRUE(app.shows(std::string(uiText("filteredEmpty"))));
  // Three spaces are trimmed to an empty search, so applying them loads without a filter and
  // brings back the "empty" text.
  app.type("projects-query", "   ");
  app.tap("projects-apply");
  EXPECT_EQ(app.projects->listCalls.back().filter.searchText, "");
  EXPECT_FALSE(app.projects->listCalls.back().filter.hasSelection());
  EXPECT_TRUE(app.shows(std::string(uiText("empty"))));
}

TEST(ProjectsPage, AnEndBeforeTheStartIsRefusedWithoutALoad) {
  ProjectsScreens app;
  app.projects->listResults.fallback = pageOf({projectOf(1)});
  app.start(projectList());
  // Counted after the first load, so that any further call must come from the steps below.
  const std::size_t before = app.projects->listCalls.size();
  // The start becomes 20 March and the end 10 March. Picking them changes just the draft, and the
  // order of the two is refused on apply.
  app.tap("projects-due-from-choose");
  app.tap("day-2026-03-20");
  app.tapText("OK");
  app.tap("projects-due-until-choose");
  app.tap("day-2026-03-10");
  app.tapText("OK");
  app.tap("projects-apply");
  EXPECT_TRUE(app.shows(std::string(uiText("filterDateRange"))));
  EXPECT_EQ(app.projects->listCalls.size(), before);
}

TEST(ProjectsPage, PagesForwardAndBackOverTheCursorStackAndResetOnAnOrganizationSwitch) {
  ProjectsScreens app;
  // The second argument is the cursor of the following page. The last page is given none, and that
  // is why its "next" button is missing.
  app.projects->listResults.push(pageOf({projectOf(1), projectOf(2)}, projectUuidOf(2)));
  app.projects->listResults.push(pageOf({projectOf(3)}));
  app.start(projectList());
  EXPECT_TRUE(app.shows("Hala 1"));
  app.tap("projects-next");
  ASSERT_EQ(app.projects->listCalls.size(), 2u);
  // The cursor of the first page comes back as the starting point of the second.
  EXPECT_EQ(app.projects->listCalls[1].afterId, projectUuidOf(2));
  EXPECT_TRUE(app.shows("Hala 3"));
  EXPECT_FALSE(app.has("projects-next"));
  // Both queued pages are used up, so any load from here on gets the first page again.
  app.projects->listResults.fallback = pageOf({projectOf(1), projectOf(2)}, projectUuidOf(2));
  app.tap("projects-previous");
  EXPECT_TRUE(app.shows("Hala 1"));
  // Back at the start no earlier cursor is left to return to.
  EXPECT_FALSE(app.has("projects-previous"));

  app.type("projects-query", "Hala");
  app.projects->listResults.fallback = pageOf({});
  app.tap("projects-apply");
  app.switchOrganization();
  // A new scope: the page is keyed by it, so this list leaves and a new one starts unfiltered.
  EXPECT_FALSE(app.shows("Hala 1"));
}

TEST(ProjectsPage, AnOrganizationSwitchStartsAFreshUnfilteredList) {
  ProjectsScreens app;
  app.projects->listResults.fallback = pageOf({});
  // ProjectsPage follows the active scope by itself, so the argument is ignored and the switch
  // reaches the page.
  app.start([](const ProjectScope&) -> WidgetPtr { return make<ProjectsPage>(); });
  app.type("projects-query", "Hala");
  app.tap("projects-apply");
  ASSERT_EQ(app.projects->listCalls.back().filter.searchText, "Hala");
  app.switchOrganization();
  ASSERT_EQ(app.projects->listCalls.back().organizationId, kOtherOrg);
  EXPECT_FALSE(app.projects->listCalls.back().filter.hasSelection());
  // The typed draft has to go as well as the applied filter; a text left in the field would be
  // applied to the new organization by the next press.
  EXPECT_EQ(app.tester->textOf(find::semanticsId("projects-query")), "");
}

// --- Customer share -----------------------------------------------------------------------------------

kit::Json shareJson(std::int64_t revision, bool enabled, const std::string& title) {
  // The shape of a share as it is read. Its revision returns as `expectedRevision` of the next
  // save.
  return kit::Json{{"revision", revision}, {"enabled", enabled}, {"title", title}};
}
Screen shareSection() {
  return [](const ProjectScope& scope) -> WidgetPtr {
    return make<ProjectCustomerShareSection>(projectOf(1), scope);
  };
}

// With this refusal the form is based on an outdated revision, so it is withdrawn until a new read
// replaces its values. Sending the old save again would repeat the outdated revision 4.
TEST(ProjectCustomerShareSection, A40001HidesTheFormAndAfterTheReReadTheSaveHasANewId) {
  ProjectsScreens app;
  // The first read fills the form at the start, the second answers the reload with another
  // revision, switch and title.
  app.shares->readResults.push(shareJson(4, true, "Hala dla klienta"));
  app.shares->readResults.push(shareJson(5, false, "Hala"));
  app.shares->saveResults.push_back(
      kit::Future<void>::failed(std::make_exception_ptr(ProjectCustomerShareFailure("40001"))));
  app.start(shareSection());
  ASSERT_TRUE(app.has("project-share-save"));
  app.tap("project-share-save");
  EXPECT_FALSE(app.has("project-share-save")) << "the form is hidden";
  ASSERT_TRUE(app.has("project-share-reload"));
  app.tap("project-share-reload");
  // One read at the start and one for the reload, both before the second save.
  EXPECT_EQ(app.shares->readCalls.size(), 2u);
  app.tap("project-share-save");
  ASSERT_EQ(app.shares->saveCalls.size(), 2u);
  EXPECT_NE(app.shares->saveCalls[1].requestId, app.shares->saveCalls[0].requestId);
  // Revision and title both come from the second read, so nothing of the refused form is sent.
  EXPECT_EQ(app.shares->saveCalls[1].expectedRevision, 5);
  EXPECT_EQ(app.shares->saveCalls[1].title, "Hala");
}

TEST(ProjectCustomerShareSection, ASaveUnderWaySendsNothingMore) {
  ProjectsScreens app;
  app.shares->readResults.push(shareJson(4, true, "Hala dla klienta"));
  kit::Completer<void> held;
  // The save stays pending until `held` is completed, well after the presses.
  app.shares->saveResults.push_back(held.future());
  app.start(shareSection());
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *app.tester, {.button = find::byKey(Key("project-share-save")),
                    .calls = [&] { return app.shares->saveCalls.size(); }}));
  EXPECT_EQ(app.shares->saveCalls[0].expectedRevision, 4);
  // Queued before the save completes, so that a read made as soon as it ends finds its answer.
  app.shares->readResults.push(shareJson(5, true, "Hala dla klienta"));
  held.complete();
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.tester->isEnabled(find::byKey(Key("project-share-save"))));
}

// Unlike the refusal with 40001, this error leaves open whether the save was carried out. The form
// therefore stays visible with its fields locked, and the save button remains usable to repeat the
// same request.
TEST(ProjectCustomerShareSection, ANetworkFailureKeepsItLockedAndResendsTheSameSave) {
  ProjectsScreens app;
  app.shares->readResults.push(shareJson(4, true, "Hala dla klienta"));
  app.shares->readResults.fallback = shareJson(5, true, "Hala dla klienta");
  app.shares->saveResults.push_back(
      kit::Future<void>::failed(std::make_exception_ptr(std::runtime_error("offline"))));
  app.start(shareSection());
  app.tap("project-share-save");
  ASSERT_TRUE(app.has("project-share-save"));
  EXPECT_FALSE(app.tester->isEnabled(find::semanticsId("project-share-title")));
  app.tap("project-share-save");
  ASSERT_EQ(app.shares->saveCalls.size(), 2u);
  // These references point into the recorded calls, so no further save may be made while they are
  // in use.
  const auto& first = app.shares->saveCalls[0];
  const auto& second = app.shares->saveCalls[1];
  EXPECT_EQ(second.requestId, first.requestId);
  EXPECT_EQ(second.expectedProjectRevision, first.expectedProjectRevision);
  // Still revision 4 from the first read; the fallback with revision 5 must not slip into the
  // repeated save.
  EXPECT_EQ(second.expectedRevision, first.expectedRevision);
  EXPECT_EQ(second.enabled, first.enabled);
  EXPECT_EQ(second.title, first.title);
}

}  // namespace
}  // namespace talvaris::projects
