// The customer case screens as a user meets them: the list's actions per role, the create dialog's
// validation, retry under the same request id and discard question, the detail page's workflow buttons and
// pending-command lock, the case files' upload, retry and download, and stale scopes.
#include "src/modules/customer_cases/ui/customer_case_detail_page.h"
#include "src/modules/customer_cases/ui/customer_cases_section.h"

#include <gtest/gtest.h>

#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/customer_cases/testing/customer_case_fakes.h"
#include "src/modules/customer_cases/ui/customer_case_documents.h"
#include "src/modules/customer_cases/ui/customer_cases_contributions.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/testing/keyed_screen.h"
#include "src/testing/screen_action.h"

namespace talvaris::customer_cases {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using testing::caseJson;
using testing::caseUuid;

// Wraps a case failure code as the exception a fake command or upload ends with. The code decides
// the screen's path: "invalid" and "conflict" are definite refusals, while "unconfirmed" and the
// file quota codes leave the attempt pending under its request id.
std::exception_ptr failure(const char* code) {
  return std::make_exception_ptr(CustomerCaseFailure(code));
}

// One running app with the fakes that script and record its calls. A test sets the flags and
// queues what the first load needs, calls start(), then drives the screen by widget keys. The
// flags must be set before start(), which reads them once while it builds the provider overrides;
// a later change has no effect.
struct CasesApp : testing::CaseTestSources, talvaris::testing::KeyedScreen {
  // Shared with the provider override, so the test can go on queueing answers and reading
  // openRequests() after the app has started.
  std::shared_ptr<kit::testing::FakeFilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();
  // The name and bytes of each file handed to the saver, in call order; stays empty unless
  // withSaver is set.
  std::vector<std::pair<std::string, std::string>> saved;
  // When false, the saver provider is left without an override here, and the screen then shows
  // even a verified file's download as disabled.
  bool withSaver = false;
  bool withBudgetEditor = false;
  bool conversion = false;
  // The organizations the budget editor was opened for, recorded by the override instead of
  // showing an editor.
  std::vector<OrganizationId> budgetEditorOpened;

  // Starts the app on one screen. The order matters: overrides first, then the tester, then role
  // and granted keys, then the scope record, and the widget tree last. The screen is a plain
  // function pointer, so a builder gets what it needs from the scope alone and a capturing lambda
  // does not fit.
  void start(kit::ui::WidgetPtr (*screen)(const ScopeRecord&), const std::string& role = "owner",
             std::set<std::string> granted = {}) {
    std::vector<kit::Override> all = overrides();
    all.push_back(appFilePickerProvider.overrideWithValue(std::static_pointer_cast<kit::FilePicker>(picker)));
    if (withSaver) {
      all.push_back(
          caseFileSaverProvider.overrideWithValue(CaseFileSaver([this](std::string name, std::string bytes) {
            // The callback captures this, so a CasesApp has to stay at its address once started:
            // copying or moving it would leave the override writing to the old object.
            saved.emplace_back(std::move(name), std::move(bytes));
            // An already completed future lets the download finish within the tap that started it.
            return kit::Future<void>::ready();
          })));
    }
    if (conversion) all.push_back(customerCaseConversionAvailableProvider.overrideWithValue(true));
    if (withBudgetEditor) {
      all.push_back(organization_settings::organizationFileBudgetConfigureProvider.overrideWithValue(
          organization_settings::OrganizationFileBudgetConfigure(
              [this](kit::ui::BuildContext&, OrganizationId organization) {
                budgetEditorOpened.push_back(std::move(organization));
                // Answers true at once, as a finished edit; the quota test relies on this to see
                // the upload error go away.
                return kit::Future<bool>::ready(true);
              })));
    }
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1100, 1600}, .overrides = all});
    // Role and keys are applied and pumped before the snapshot below is read. Read earlier, the
    // snapshot would hold the context from before the role was set, and the screen would be bound
    // to a record that is not the current one.
    tester->container().read(context.notifier())->setState(testing::caseContext(role));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    const ScopeRecord scope{.epoch = 0,
                            .snapshot = tester->container().read(activeOrganizationContextSnapshotProvider)};
    // The scope is captured by value, so a rebuild hands the screen the same record even after the
    // organization changes. That lets the tests see the stale state: a record read afresh here
    // would follow the switch.
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [screen, scope](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{.body = screen(scope)});
        }}));
    // Runs the first load to its end, so list and detail results have to be queued before start()
    // is called.
    tester->pumpAndSettle();
  }
  // Makes another organization current, as an owner whatever role start() was given. The record
  // bound to the screen is left as it was, so the screen has to notice the difference itself.
  void switchOrganization() {
    tester->container()
        .read(context.notifier())
        ->setState(testing::caseContext("owner", "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02"));
    tester->pumpAndSettle();
  }
};

// No customer: the list of the organization page, and also of the portal when the role is
// "customer".
kit::ui::WidgetPtr organizationList(const ScopeRecord& scope) {
  return make<CustomerCasesSection>(scope, std::nullopt);
}
// Bound to one customer, whose id the create dialog then sends in its payload.
kit::ui::WidgetPtr customerCardList(const ScopeRecord& scope) {
  return make<CustomerCasesSection>(scope, testing::caseCustomerId());
}
// Uses the same case number as caseJson(1), which the detail tests load.
kit::ui::WidgetPtr firstCaseDetail(const ScopeRecord& scope) {
  return make<CustomerCaseDetailPage>(scope, testing::caseIdAt(1));
}
kit::ui::WidgetPtr firstCaseFiles(const ScopeRecord& scope) {
  return make<CustomerCaseDocuments>(scope, testing::caseIdAt(1), true);
}

TEST(CustomerCasesSection, OffersNewWhereCasesAreRaisedAndOnlyToWriters) {
  // One viewer and what the list offers: newShown is whether the button exists at all, newEnabled
  // whether it can be pressed. The two differ for a member who may only view, who sees the button
  // greyed out with the read-only text.
  struct Row {
    const char* name;
    kit::ui::WidgetPtr (*screen)(const ScopeRecord&);
    const char* role;
    std::set<std::string> keys;
    bool newShown;
    bool newEnabled;
    bool fromCardText;
    bool readOnly;
  };
  // The first and last rows use the same list without a customer, yet only the last one gets the
  // button, so a missing customer id alone does not hide it. The member in the first row holds the
  // manage key and still is only pointed to the customer card.
  const Row rows[] = {
      {"a member on the organization page",
       organizationList,
       "member",
       {"customer_cases.view", "customer_cases.manage"},
       false,
       false,
       true,
       false},
      {"a member who may not manage, on the card",
       customerCardList,
       "member",
       {"customer_cases.view"},
       true,
       false,
       false,
       true},
      {"an owner on the card", customerCardList, "owner", {}, true, true, false, false},
      {"a customer in the portal", organizationList, "customer", {}, true, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CasesApp app;
    app.cases->defaultList = testing::casePageOf({caseJson(1)});
    app.start(row.screen, row.role, row.keys);
    EXPECT_EQ(app.tester->exists(find::byKey(Key("customer-case-new"))), row.newShown);
    // The enabled state is checked only where the button exists; newEnabled is false in the
    // remaining row just to fill the column.
    if (row.newShown) {
      EXPECT_EQ(app.enabled("customer-case-new"), row.newEnabled);
    }
    EXPECT_EQ(app.shows("Create an organization case from the customer card."), row.fromCardText);
    EXPECT_EQ(app.shows("Read-only access. New cases and replies are unavailable."), row.readOnly);
    // The title joins case number and subject; the line below it joins customer, kind, state and
    // origin. Each row expects both, since no role here loses sight of the case itself.
    EXPECT_TRUE(app.shows("SPR-00001 · Wycena przeglądu 1"));
    EXPECT_TRUE(app.shows("Mleczarnia Łowicz · Inquiry / quotation request · Submitted · Customer portal"));
  }
}

// Results are used in the order they are queued: the first page answers the load in start(), the
// failure answers the refresh, and the empty page pushed later answers the retry. The error is a
// FormatError and not a case failure, so it is shown with the general load text.
TEST(CustomerCasesSection, ShowsTheLoadFailureAndStaleTexts) {
  CasesApp app;
  app.cases->lists.push(testing::casePageOf({caseJson(1, "complaint")}));
  app.cases->lists.fail(std::make_exception_ptr(kit::FormatError("Invalid case target")));
  app.start(organizationList);
  app.tap("customer-cases-refresh");
  EXPECT_TRUE(app.shows("Cases could not be loaded. Retry."));
  app.cases->lists.push(testing::casePageOf({}));
  app.tap("customer-cases-retry");
  EXPECT_TRUE(app.shows("No cases in this scope."));
  app.switchOrganization();
  EXPECT_TRUE(app.shows("Context changed. Reopen the case in the correct organization."));
}

// Follows one request id through three sends. The first ends unconfirmed and stays pending, the
// second repeats it and is refused, and the third is therefore a new request and succeeds.
TEST(CreateCaseDialog, AnUnconfirmedCreateIsRetriedWithTheSamePayloadAndRequestId) {
  CasesApp app;
  app.cases->defaultList = testing::casePageOf({});
  app.cases->defaultDetail = testing::caseDetailOf(caseJson(9));
  app.start(customerCardList);
  app.tap("customer-case-new");
  // The kind is chosen before any typing because quantity and unit belong to an order.
  ASSERT_TRUE(
      material::selectDropdownValue(*app.tester, find::byKey(Key("case-kind")), std::string("order")));
  app.tester->pumpAndSettle();
  app.type("case-subject", "  Filtry F7 ");
  app.type("case-description", "Komplet filtrów");
  app.type("case-quantity", "2,5");
  app.type("case-unit", "kpl.");
  // The outcome is queued before the tap, because the command runs and ends inside it.
  app.cases->commandResults.fail(failure("unconfirmed"));
  app.tap("case-send");
  ASSERT_EQ(app.cases->commands.size(), 1u);
  const testing::RecordedCaseCommand first = app.cases->commands[0];
  EXPECT_EQ(first.command, "create");
  // There is no case yet, so a create expects revision 0 and names no case id.
  EXPECT_EQ(first.expectedRevision, 0);
  EXPECT_FALSE(first.caseId.has_value());
  // The payload holds the cleaned input, not the typed text: "  Filtry F7 " loses its outer blanks
  // and the decimal comma of "2,5" becomes the point of "2.5". The quantity stays a string, and
  // the customer comes from the section, not from a field.
  EXPECT_EQ(first.payload, (kit::Json{{"kind", "order"},
                                      {"subject", "Filtry F7"},
                                      {"description", "Komplet filtrów"},
                                      {"customerId", testing::kCaseCustomer},
                                      {"quantity", "2.5"},
                                      {"unit", "kpl."}}));
  EXPECT_TRUE(app.shows(
      "Result not confirmed. Retry the same request to check the save without creating a duplicate."));
  EXPECT_TRUE(app.shows("Retry"));
  // The fields are locked: an edit cannot change what the retry sends.
  EXPECT_FALSE(app.tester->isEnabled(find::semanticsId("case-subject")));
  app.cases->commandResults.fail(failure("invalid"));
  app.tap("case-send");
  ASSERT_EQ(app.cases->commands.size(), 2u);
  // Payload and request id have to match together: a repeated id with other content would no
  // longer be the same request, and a new id could save the case twice.
  EXPECT_EQ(app.cases->commands[1].payload, first.payload);
  EXPECT_EQ(app.cases->commands[1].requestId, first.requestId);
  // A definite refusal unlocks the form; the next send is a new request.
  EXPECT_TRUE(app.shows("Submit case"));
  // The command returns case 9, the same number as the default detail set at the start, so the
  // page that opens after the dialog has a case to load.
  app.cases->commandResults.push(CustomerCase::fromJson(caseJson(9)));
  app.tap("case-send");
  ASSERT_EQ(app.cases->commands.size(), 3u);
  EXPECT_NE(app.cases->commands[2].requestId, first.requestId);
  EXPECT_EQ(app.cases->getCalls.back(), caseUuid(9));  // the new case's page opened
}

TEST(CreateCaseDialog, ValidatesTheOrderQuantityAndTheComplaintTarget) {
  CasesApp app;
  app.cases->defaultList = testing::casePageOf({});
  CasePage<CaseTarget> targets;
  targets.items.push_back(CustomerCase::fromJson(caseJson(3, "complaint")).target().value());
  // Pushed twice because choosing "complaint" reads the targets each time, and this test chooses
  // it two times.
  app.cases->targetPages.push(targets);
  app.cases->targetPages.push(targets);
  app.start(customerCardList);
  app.tap("customer-case-new");
  ASSERT_TRUE(
      material::selectDropdownValue(*app.tester, find::byKey(Key("case-kind")), std::string("order")));
  app.tester->pumpAndSettle();
  app.type("case-subject", "Filtry");
  app.type("case-description", "Opis");
  // Zero is refused although it is a number and has a unit, since the quantity must be positive.
  // The refusal happens in the form, so no command is recorded.
  app.type("case-quantity", "0");
  app.type("case-unit", "kpl.");
  app.tap("case-send");
  EXPECT_TRUE(app.shows("Enter a positive quantity and unit, up to 6 decimal places."));
  EXPECT_TRUE(app.cases->commands.empty());
  ASSERT_TRUE(
      material::selectDropdownValue(*app.tester, find::byKey(Key("case-kind")), std::string("complaint")));
  app.tester->pumpAndSettle();
  // The targets are read as soon as the kind is chosen, before the target list is opened.
  EXPECT_EQ(app.cases->targetCalls.size(), 1u);
  app.tap("case-send");
  EXPECT_TRUE(app.cases->commands.empty()) << "no target chosen";
  ASSERT_TRUE(material::selectDropdownItem(*app.tester, find::semanticsId("case-target"),
                                           "PRJ-00012 · Modernizacja kotłowni"));
  app.tester->pumpAndSettle();
  // Switching away and back clears the choice and reads the first page again.
  ASSERT_TRUE(
      material::selectDropdownValue(*app.tester, find::byKey(Key("case-kind")), std::string("inquiry")));
  app.tester->pumpAndSettle();
  ASSERT_TRUE(
      material::selectDropdownValue(*app.tester, find::byKey(Key("case-kind")), std::string("complaint")));
  app.tester->pumpAndSettle();
  EXPECT_EQ(app.cases->targetCalls, (std::vector<std::string>{"", ""}));
  app.tap("case-send");
  EXPECT_TRUE(app.cases->commands.empty()) << "the choice was cleared";
}

// Send while idle makes one case of what the form shows; while it is under way the button is off and
// another press sends nothing.
TEST(CreateCaseDialog, SendsOneCaseAndNothingMoreWhileItIsUnderWay) {
  CasesApp app;
  app.cases->defaultList = testing::casePageOf({});
  app.start(customerCardList);
  app.tap("customer-case-new");
  app.type("case-subject", "Awaria pompy");
  app.type("case-description", "Pompa nie startuje");
  app.tester->pumpAndSettle();
  // The count is passed as a callback so that the helper can read it anew around its presses. No
  // command result is queued, which keeps the first send under way while the button is pressed
  // again.
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *app.tester,
      {.button = find::byKey(Key("case-send")), .calls = [&] { return app.cases->commands.size(); }}));
  EXPECT_EQ(app.cases->commands[0].command, "create");
  EXPECT_EQ(app.cases->commands[0].payload["subject"], kit::Json("Awaria pompy"));
  EXPECT_EQ(app.cases->commands[0].payload["description"], kit::Json("Pompa nie startuje"));
  EXPECT_EQ(app.cases->commands[0].payload["customerId"], kit::Json(testing::kCaseCustomer));
  ASSERT_EQ(app.cases->commandResults.held.size(), 1u);
  app.cases->commandResults.held[0].completeError(failure("invalid"));  // the held call ends with the test
  app.tester->pumpAndSettle();
}

// An untouched form closes without a question, while a single typed character is enough to ask.
// Cancelling the question returns to the open form, and confirming it closes both the question and
// the form.
TEST(CreateCaseDialog, ClosesAtOnceWhenEmptyAndAsksWithText) {
  CasesApp app;
  app.cases->defaultList = testing::casePageOf({});
  app.start(customerCardList);
  app.tap("customer-case-new");
  app.tap("case-cancel");
  EXPECT_FALSE(app.tester->exists(find::semanticsId("case-subject")));
  app.tap("customer-case-new");
  app.type("case-subject", "x");
  app.tap("case-cancel");
  EXPECT_TRUE(app.shows("Discard the unsubmitted case?"));
  app.tap("case-confirm-cancel");
  EXPECT_TRUE(app.tester->exists(find::semanticsId("case-subject")));
  app.tap("case-cancel");
  app.tap("case-confirm-ok");
  EXPECT_FALSE(app.tester->exists(find::semanticsId("case-subject")));
}

// Two dialogs are open when the organization changes, the question on top of the form. Both have
// to go: a form left behind could still send a case for the old scope. The list beneath then shows
// its stale text.
TEST(CreateCaseDialog, ClosesWithItsDiscardQuestionWhenTheOrganizationChanges) {
  CasesApp app;
  app.cases->defaultList = testing::casePageOf({});
  app.start(customerCardList);
  app.tap("customer-case-new");
  app.type("case-subject", "x");
  app.tap("case-cancel");
  ASSERT_TRUE(app.shows("Discard the unsubmitted case?"));
  app.switchOrganization();
  EXPECT_FALSE(app.shows("Discard the unsubmitted case?"));
  EXPECT_FALSE(app.tester->exists(find::semanticsId("case-subject")));
  EXPECT_FALSE(app.tester->exists(find::byKey(Key("case-cancel"))));
  EXPECT_TRUE(app.tester->exists(find::byKey(Key("customer-cases-stale"))));
  EXPECT_TRUE(app.cases->commands.empty());
}

// Each row lists only the buttons it checks, not everything the state offers. The state decides
// what can follow: a submitted case can go to review, acceptance or rejection but not to its own
// state again, an accepted order can be closed or converted, and a closed one offers none of the
// listed actions.
TEST(CustomerCaseDetailPage, OffersTheWorkflowOfTheState) {
  struct Row {
    const char* state;
    const char* kind;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  };
  const Row rows[] = {
      {"submitted",
       "inquiry",
       {"case-state-under_review", "case-state-change_requested", "case-state-accepted",
        "case-state-rejected", "case-cancel-case", "case-send-reply", "case-files-upload"},
       {"case-state-submitted", "case-convert"}},
      {"under_review",
       "inquiry",
       {"case-state-change_requested", "case-cancel-case"},
       {"case-state-under_review"}},
      {"accepted",
       "order",
       {"case-state-closed", "case-convert", "case-send-reply"},
       {"case-cancel-case", "case-state-rejected"}},
      {"closed",
       "order",
       {},
       {"case-state-closed", "case-cancel-case", "case-send-reply", "case-files-upload", "case-convert"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.state);
    CasesApp app;
    app.cases->defaultDetail = testing::caseDetailOf(caseJson(1, row.kind, row.state));
    app.documents->defaultPage = CasePage<CaseDocument>{};
    // Conversion is switched on for each row, so a missing convert button comes from the case and
    // not from conversion being unavailable.
    app.conversion = true;
    app.start(firstCaseDetail);
    for (const std::string& key : row.shown) EXPECT_TRUE(app.tester->exists(find::byKey(Key(key)))) << key;
    for (const std::string& key : row.absent) EXPECT_FALSE(app.tester->exists(find::byKey(Key(key)))) << key;
  }
}

// Sends a reply that fails without a clear answer, checks that the other actions wait, then
// repeats it. Unlike the create dialog, which reuses its send button, the page has a separate
// retry button that exists only while a command is pending.
TEST(CustomerCaseDetailPage, AnUnconfirmedCommandLocksTheActionsUntilItsRetry) {
  CasesApp app;
  app.cases->defaultDetail = testing::caseDetailOf(caseJson(1), true, true,
                                                   {kit::Json{{"messageId", caseUuid(300)},
                                                              {"body", "Dzień dobry"},
                                                              {"authorKind", "customer"},
                                                              {"createdAt", "2026-11-10T09:30:00Z"}}});
  app.documents->defaultPage = CasePage<CaseDocument>{};
  app.start(firstCaseDetail);
  EXPECT_TRUE(app.shows("Dzień dobry"));
  app.type("case-reply", "   ");
  app.tap("case-send-reply");
  EXPECT_TRUE(app.cases->commands.empty()) << "a reply of blanks sends nothing";
  app.type("case-reply", "  Proszę o termin ");
  // A StateError carries no case code, so it is not one of the definite refusals and the reply
  // stays pending. For the same reason the message is the general load text.
  app.cases->commandResults.fail(std::make_exception_ptr(kit::StateError("connection reset")));
  app.tap("case-send-reply");
  ASSERT_EQ(app.cases->commands.size(), 1u);
  EXPECT_EQ(app.cases->commands[0].payload, (kit::Json{{"body", "Proszę o termin"}}));
  // A command on an existing case names the revision it was based on, 2 here, where a create sends
  // 0.
  EXPECT_EQ(app.cases->commands[0].expectedRevision, 2);
  EXPECT_TRUE(app.shows("Cases could not be loaded. Retry."));
  // Workflow buttons are locked along with the reply, because another command now could overtake
  // the one whose result is unknown.
  for (const char* key : {"case-send-reply", "case-state-accepted", "case-cancel-case"})
    EXPECT_FALSE(app.enabled(key)) << key;
  EXPECT_FALSE(app.tester->exists(find::byKey(Key("case-files-upload"))))
      << "no upload while a command is pending";
  app.cases->commandResults.push(CustomerCase::fromJson(caseJson(1)));
  app.tap("case-retry");
  ASSERT_EQ(app.cases->commands.size(), 2u);
  EXPECT_EQ(app.cases->commands[1].command, "reply");
  // The retry sends the stored command, so its body is the trimmed text of the first attempt.
  EXPECT_EQ(app.cases->commands[1].payload, app.cases->commands[0].payload);
  EXPECT_EQ(app.cases->commands[1].requestId, app.cases->commands[0].requestId);
  EXPECT_FALSE(app.tester->exists(find::byKey(Key("case-retry"))));
  EXPECT_TRUE(app.enabled("case-send-reply"));
  // A conflict is definite: nothing stays pending and the next press is a new request.
  app.cases->commandResults.fail(failure("conflict"));
  app.tap("case-state-accepted");
  EXPECT_TRUE(app.shows("The case changed. Refresh and review before retrying."));
  EXPECT_FALSE(app.tester->exists(find::byKey(Key("case-retry"))));
}

// The title has to disappear too: the stale text replaces the case, so nothing of the former
// organization's case stays readable.
TEST(CustomerCaseDetailPage, ShowsStaleOnceTheOrganizationChanges) {
  CasesApp app;
  app.cases->defaultDetail = testing::caseDetailOf(caseJson(1));
  app.documents->defaultPage = CasePage<CaseDocument>{};
  app.start(firstCaseDetail);
  EXPECT_TRUE(app.shows("SPR-00001 · Wycena przeglądu 1"));
  app.switchOrganization();
  EXPECT_TRUE(app.shows("Context changed. Reopen the case in the correct organization."));
  EXPECT_FALSE(app.shows("SPR-00001 · Wycena przeglądu 1"));
}

TEST(CustomerCaseDocuments, RefusesFilesOutsideTheLimitsWithoutACall) {
  struct Row {
    const char* name;
    std::size_t size;
    bool sent;
  };
  // The limit is inclusive: 8 * 1024 * 1024 = 8388608 bytes are sent and 8388609 are not. An empty
  // file is refused with the same text as an oversized one.
  const Row rows[] = {
      {"exactly 8 MiB", 8388608, true}, {"one byte more", 8388609, false}, {"empty", 0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CasesApp app;
    app.documents->defaultPage = CasePage<CaseDocument>{};
    app.start(firstCaseFiles, "customer");
    // The content is a run of "x" in each row, so size alone separates the rows; the file that is
    // exactly at the limit is sent although its bytes are no real PDF.
    app.picker->answerOpen(kit::testing::FakeFile{"plan.pdf", std::string(row.size, 'x')});
    // Queued for the refused rows as well, where no upload uses it.
    app.documents->uploadResults.succeed();
    app.tap("case-files-upload");
    EXPECT_EQ(app.documents->uploads.size(), row.sent ? 1u : 0u);
    EXPECT_EQ(
        app.shows(
            "File is empty, damaged, unsupported or exceeds the limits. Choose a valid PDF or photo within "
            "the limits above."),
        !row.sent);
    // The next press opens the file dialog again.
    app.picker->answerOpen(std::nullopt);
    // Neither a finished upload nor a refused file is kept for a retry, so this press asks for a
    // file again and brings the dialog count to 2.
    app.tap("case-files-upload");
    EXPECT_EQ(app.picker->openRequests().size(), 2u);
  }
}

// A quota failure is not a definite refusal, so the chosen file is kept and the upload button
// becomes "Retry". The next press sends the kept bytes, name and request id, and success turns the
// button back.
TEST(CustomerCaseDocuments, AFailedUploadIsRetriedWithTheSameBytesAndRequestId) {
  CasesApp app;
  app.documents->defaultPage = CasePage<CaseDocument>{};
  app.start(firstCaseFiles, "customer");
  app.picker->answerOpen(std::nullopt);
  app.tap("case-files-upload");
  EXPECT_TRUE(app.documents->uploads.empty()) << "a cancelled dialog sends nothing";
  EXPECT_TRUE(app.shows("Add PDF or photo"));
  app.picker->answerOpen(kit::testing::FakeFile{"protokół.pdf", "%PDF-1.4"});
  app.documents->uploadResults.fail(failure("fileQuotaExceeded"));
  app.tap("case-files-upload");
  ASSERT_EQ(app.documents->uploads.size(), 1u);
  EXPECT_TRUE(app.shows("Organization storage quota exceeded. Ask the owner to increase the quota."));
  EXPECT_FALSE(app.tester->exists(find::byKey(Key("case-files-configure"))))
      << "no budget editor for a customer";
  EXPECT_TRUE(app.shows("Retry"));
  app.documents->uploadResults.succeed();
  app.tap("case-files-upload");
  ASSERT_EQ(app.documents->uploads.size(), 2u);
  // The two requests are the cancelled dialog and the one that chose the file; the retry adds
  // none.
  EXPECT_EQ(app.picker->openRequests().size(), 2u) << "the retry opens no dialog";
  EXPECT_EQ(app.documents->uploads[1].requestId, app.documents->uploads[0].requestId);
  EXPECT_EQ(app.documents->uploads[1].bytes, "%PDF-1.4");
  EXPECT_EQ(app.documents->uploads[1].name, "protokół.pdf");
  EXPECT_TRUE(app.shows("Add PDF or photo"));
  // One read comes from opening the screen and at least one more from the finished upload; the
  // check leaves room for further reloads.
  EXPECT_GE(app.documents->listCalls.size(), 2u) << "the list reloads after the upload";
}

TEST(CustomerCaseDocuments, OffersTheBudgetEditorToThePlatformOperatorOnAQuotaFailure) {
  CasesApp app;
  app.withBudgetEditor = true;
  app.documents->defaultPage = CasePage<CaseDocument>{};
  app.start(firstCaseFiles, "owner");
  app.picker->answerOpen(kit::testing::FakeFile{"a.pdf", "%PDF"});
  app.documents->uploadResults.fail(failure("fileQuotaMissing"));
  app.tap("case-files-upload");
  ASSERT_TRUE(app.tester->exists(find::text("Set attachment storage limit")));
  app.tap("case-files-configure");
  ASSERT_EQ(app.budgetEditorOpened.size(), 1u);
  // The organization comes from the screen's scope record, so the limit is edited for the
  // organization whose upload failed.
  EXPECT_EQ(app.budgetEditorOpened[0], testing::kCaseOrg) << "the editor opens for the case's organization";
  // The editor reported success, and that clears the quota error.
  EXPECT_FALSE(app.tester->exists(find::byKey(Key("case-files-error"))));
}

// A download needs two things at once, a verified version and a bound saver. The second document
// is unverified and stays disabled in both rounds, while the first follows withSaver.
TEST(CustomerCaseDocuments, DownloadsOnlyVerifiedVersionsThroughABoundSaver) {
  for (bool withSaver : {false, true}) {
    SCOPED_TRACE(withSaver ? "saver bound" : "no saver");
    CasesApp app;
    app.withSaver = withSaver;
    CasePage<CaseDocument> page;
    page.items.push_back(CaseDocument::fromJson(testing::caseDocumentJson(1, caseUuid(1))));
    page.items.push_back(CaseDocument::fromJson(testing::caseDocumentJson(2, caseUuid(1), false, "")));
    app.documents->defaultPage = page;
    app.start(firstCaseFiles);
    EXPECT_TRUE(app.shows("plan.pdf"));
    EXPECT_TRUE(app.shows("Awaiting verification"));
    // The key is joined into a temporary string; c_str() stays valid because the temporary lives
    // until the end of the whole expression.
    EXPECT_FALSE(app.enabled(("case-file-download-" + page.items[1].id.value()).c_str()));
    EXPECT_EQ(app.enabled(("case-file-download-" + page.items[0].id.value()).c_str()), withSaver);
    if (!withSaver) continue;
    app.documents->downloadResults.push("abc");
    app.tap("case-file-download-" + page.items[0].id.value());
    ASSERT_EQ(app.saved.size(), 1u);
    // The saver receives the document's own name together with the downloaded bytes.
    EXPECT_EQ(app.saved[0], (std::pair<std::string, std::string>{"plan.pdf", "abc"}));
  }
}

// Pins what the customer card relies on to place and guard the action: key, module, order and read
// capability. It then builds the section from a customer and checks that the list is bound to that
// customer's id.
TEST(CustomerCasesCustomerAction, RegistersTheSectionForTheCardsCustomer) {
  const std::shared_ptr<const customers::CustomerModuleAction> action = customerCasesCustomerAction();
  EXPECT_EQ(action->key().value(), "customer_cases");
  EXPECT_EQ(action->requiredModuleKey().value(), "customer_cases");
  EXPECT_EQ(action->sortOrder(), 180);
  EXPECT_EQ(action->options().requiredReadCapability, std::optional<std::string>("customer_cases.view"));
  customers::CustomerModuleSectionArguments arguments{
      .customer = {.id = CustomerId::require(testing::kCaseCustomer),
                   .serviceCompanyId = OrganizationId::require(testing::kCaseOrg)}};
  // The cast gives null if the builder returns another widget type, and the assertion below stops
  // the test before the pointer is used.
  const auto section =
      std::dynamic_pointer_cast<const CustomerCasesSection>(action->options().sectionBuilder(arguments));
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->customerId, std::optional<CustomerId>(testing::caseCustomerId()));
}

}  // namespace
}  // namespace talvaris::customer_cases

namespace talvaris::customer_cases {
namespace {

// Pins the registration values only and does not build the section. Label and icon are compared as
// identifiers, so the label here is not the text a customer reads.
TEST(CustomerCasesPortalSection, IsTheCasesSectionOfThePortalsCustomer) {
  const std::shared_ptr<const customer_portal::CustomerPortalSection> section = customerCasesPortalSection();
  EXPECT_EQ(section->key().value(), "customer_cases");
  EXPECT_EQ(section->requiredModuleKey().value(), "customer_cases");
  EXPECT_EQ(section->sortOrder(), 50);
  EXPECT_EQ(section->label(), "customerCasesSectionTitle");
  EXPECT_EQ(section->icon(), "inbox");
}

}  // namespace
}  // namespace talvaris::customer_cases
