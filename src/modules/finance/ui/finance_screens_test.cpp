// The finance screens as a user meets them: the section's buttons per connection and right, a
// disconnected connection's documents, issuing after a confirmation, period retrieval with its cursor, the
// PDF checks and name, the picker's choosable states; the draft dialog's defaults, line checks, the
// stored counterparty, counterparty paging, the pending save, closing while dirty and the list refresh.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/helpers.h"
#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/state/notifier_provider.h"
#include "kit/time/testing/fake_clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/finance/logic/finance_settings.h"
#include "src/modules/finance/testing/finance_fakes.h"
#include "src/modules/finance/texts/finance_strings.h"
#include "src/modules/finance/ui/finance_connections.h"
#include "src/modules/finance/ui/finance_section.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/testing/fake_party_directory.h"
#include "src/organizations/scope_record.h"
#include "src/parties/model/testing/party_fixtures.h"
#include "src/testing/keyed_screen.h"
#include "src/testing/screen_action.h"

namespace talvaris::finance {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::connectionJson;
using testing::documentJson;
using testing::documentUuidOf;
using testing::kConnection;
using testing::kOrg;

// Overrides the fixture's connection id where a test needs two connections at once. Button keys
// end in the connection id, so with equal ids the tests could not tell one connection's buttons
// from the other's.
constexpr const char* kSecondConnection = "bbbbbbbb-cccc-4ddd-aeee-ffffffffffff";

// Looks expected wording up in the English string table, so a reworded text does not break a test
// while a wrong key still does. The result is copied into an owned string before the temporary
// table is gone.
std::string en(std::string_view key) {
  return std::string(FinanceStrings("en").text(key));
}

// Lays the changes over the fixture's JSON key by key and then parses the result, so a test's
// connection goes through the same parser as a stored one. A changed value replaces the whole
// top-level value: passing "capabilities" drops the fixture's other capabilities.
FinanceConnection connectionWith(std::initializer_list<std::pair<const char*, kit::Json>> changes,
                                 const char* status = "active") {
  kit::JsonObjectBuilder json(connectionJson(kOrg, status));
  for (const auto& [key, value] : changes) json.set(key, value);
  return FinanceConnection::fromJson(json.build());
}

// The number fixes the document's id, documentUuidOf(n). Two calls with the same number therefore
// describe the same document, which is how a test can build its own copy of the harness's default
// draft and still find that row on the screen.
FinanceDocument documentWith(int n, const char* state,
                             std::initializer_list<std::pair<const char*, kit::Json>> changes = {}) {
  kit::JsonObjectBuilder json(documentJson(n, kOrg, state));
  for (const auto& [key, value] : changes) json.set(key, value);
  return FinanceDocument::fromJson(json.build());
}

// Without `next` the page is the last one and the list has nowhere to go on to. With it, `next` is
// the document id that the following request sends as its afterId.
FinancePageResult pageOf(std::vector<FinanceDocument> documents,
                         std::optional<std::string> next = std::nullopt) {
  return FinancePageResult{std::move(documents), next ? FinanceDocumentId::from(*next) : std::nullopt};
}

// The harness for the screen tests. Fakes are held by shared pointers that the provider overrides
// copy, so a test can queue results or read calls after the screen is up. What the overrides and
// the first load depend on, such as `bindSaver`, the fallbacks and `parties->onGet`, has to be set
// before start. The tester exists from startWith on, so taps and lookups work only after it.
struct FinanceScreens : testing::FinanceTestSources, talvaris::testing::KeyedScreen {
  // The fixed time decides the defaults the tests expect: retrieval starts at year 2026 and month
  // 3, and a new draft is dated 2026-03-16.
  std::shared_ptr<kit::testing::FakeClock> clock =
      std::make_shared<kit::testing::FakeClock>(kit::parseIso8601("2026-03-16T10:00:00Z"));
  std::shared_ptr<talvaris::parties::testing::FakePartyDirectory> parties =
      std::make_shared<talvaris::parties::testing::FakePartyDirectory>();
  // Pairs of file name and bytes, in the order saved. The vector is shared because the saver
  // closure holds it too.
  std::shared_ptr<std::vector<std::pair<std::string, std::string>>> saved =
      std::make_shared<std::vector<std::pair<std::string, std::string>>>();
  // startWith reads this once, so set it before starting. While it is false the saver provider is
  // not overridden, and the section then offers no PDF action.
  bool bindSaver = false;
  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  // Filled by startWith from the provider container once the context is set; before that it holds
  // no usable scope.
  FinanceScope scope;

  // The defaults are one connection and a single page with one draft, enough for tests that care
  // about neither. Tests with other needs replace the fallbacks before start.
  FinanceScreens() {
    store->connectionsFallback =
        std::vector<FinanceConnection>{FinanceConnection::fromJson(connectionJson())};
    store->documentsFallback = pageOf({documentWith(1, "draft")});
    // Whatever party is asked for, the same card comes back at once, so a stored draft's buyer
    // loads without further setup. A test that needs a failing read replaces this handler before
    // it opens the dialog.
    parties->onGet = [](std::optional<OrganizationId>, PartyRef) {
      return kit::Future<PartyProjection>::ready(PartyProjection::fromJson(talvaris::testing::partyJson()));
    };
  }

  // The defaults give the plain finance page: no link target, retrieval tools shown, an owner.
  // `granted` matters for members, whose buttons follow from the keys listed there; the owner rows
  // in the tests pass an empty set.
  void start(std::optional<FinanceTarget> target = std::nullopt, bool importTools = true,
             const std::string& role = "owner", std::set<std::string> granted = {}) {
    startWith(
        [target, importTools](const FinanceScope& scope) -> WidgetPtr {
          // The target and the flag are captured by value because this runs when the app builds
          // its home, after start's own parameters could be gone.
          return make<FinanceSection>(scope, target, importTools, [] {});
        },
        role, std::move(granted));
  }
  // The order matters: overrides go into the tester's container first, then the organization
  // context and the rights are set, then the scope is read from that container, and last the
  // widget is built with it. Reading the scope earlier would take it before the test's
  // organization was set.
  void startWith(std::function<WidgetPtr(const FinanceScope&)> body, const std::string& role = "owner",
                 std::set<std::string> granted = {}) {
    std::vector<kit::Override> all = overrides();
    // The cast gives the override the interface's pointer type, while the harness keeps the fake's
    // own type so that tests can inspect it.
    all.push_back(
        appUrlLauncherProvider.overrideWithValue(std::static_pointer_cast<kit::UrlLauncher>(launcher)));
    // The two environments have different addresses, so a test can tell which one a button opened.
    all.push_back(
        financeAccountingServiceAddressesProvider.overrideWithValue(FinanceAccountingServiceAddresses{
            .production = "https://ksiegowosc.example", .test = "https://test.example/"}));
    all.push_back(appClockProvider.overrideWithValue(std::static_pointer_cast<kit::Clock>(clock)));
    all.push_back(parties::partyDirectoryProvider.overrideWithValue(
        std::static_pointer_cast<parties::PartyDirectory>(parties)));
    if (bindSaver) {
      // The capture copies the shared pointer instead of `this`, so the saver does not depend on
      // the harness object's address or lifetime.
      all.push_back(financeFileSaverProvider.overrideWithValue(
          FinanceFileSaver([saved = saved](std::string name, std::string bytes) {
            saved->emplace_back(std::move(name), std::move(bytes));
            return kit::Future<void>::ready();
          })));
    }
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1400, 2400}, .overrides = all});
    // Role and rights are set separately: the context carries the role, `keys` the granted rights.
    tester->container().read(context.notifier())->setState(testing::financeContext(role));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    scope = readScopeRecord(tester->container());
    // The closure keeps this copy, so a rebuild hands the body the same scope even after the test
    // has switched the organization. That is what lets a test see how a section reacts when its
    // scope is no longer the current one.
    const FinanceScope captured = scope;
    tester->pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [captured, body](kit::ui::BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(body(captured))});
        }}));
    tester->pumpAndSettle();
  }
  // Opens a document's row, which the tests do before they look for its edit, issue or PDF action.
  // A failed ASSERT in a helper like this ends the helper alone; the calling test goes on and
  // fails at its next check.
  void expand(const FinanceDocument& document) {
    ASSERT_TRUE(tester->tap(find::semanticsId("finance-document-" + document.id().value())));
    tester->pumpAndSettle();
  }
  // The issue confirmation of `draft`, opened from its expanded row.
  void openIssueConfirmation(const FinanceDocument& draft) {
    expand(draft);
    // This press opens the question and sends nothing yet; the write follows from
    // "finance-issue-confirm".
    tap("finance-issue-" + draft.id().value());
  }
  // Picks a dropdown entry by its visible label. The menu has to settle open before its items can
  // be found, and the check for an empty result names the label in the failure message.
  void choose(const std::string& dropdown, const std::string& label) {
    ASSERT_TRUE(tester->tap(find::semanticsId(dropdown))) << dropdown;
    tester->pumpAndSettle();
    const std::vector<kit::ui::Element*> items = tester->findAll(find::text(label));
    ASSERT_FALSE(items.empty()) << label;
    ASSERT_TRUE(tester->tap(find::text(label))) << label;
    tester->pumpAndSettle();
  }
  // Changes the organization in the running app instead of starting a new one, so dialogs already
  // open have to react to it.
  void switchOrganization() {
    tester->container()
        .read(context.notifier())
        ->setState(testing::financeContext("owner", testing::kOtherOrg));
    tester->pumpAndSettle();
  }
  // Returns copies of the matching writes in the order they were sent, so index 1 is the second
  // write of that operation whatever was sent in between. The vector is a snapshot that does not
  // grow with later writes, and it is a temporary when used inline: copy an element out, since a
  // reference into it would dangle.
  std::vector<testing::FakeFinanceStore::WriteCall> writesOf(const std::string& operation) const {
    std::vector<testing::FakeFinanceStore::WriteCall> found;
    for (const auto& write : store->writes)
      if (write.operation == operation) found.push_back(write);
    return found;
  }
};

TEST(FinanceSectionScreen, OffersDraftsOnlyWhereTheConnectionIssuesAndRetrievalPerConnection) {
  FinanceScreens app;
  // Alfa keeps the fixture's capabilities. Beta's issueInvoice is the text "true", not a boolean,
  // and is expected not to count, so Beta gets no draft button while its retrieval button stays.
  app.store->connectionsFallback = std::vector<FinanceConnection>{
      connectionWith({{"companyName", "Alfa"}}),
      connectionWith({{"connectionId", kSecondConnection},
                      {"companyName", "Beta"},
                      {"capabilities", kit::Json::object({{"issueInvoice", "true"}, {"pdf", true}})}})};
  app.start();
  EXPECT_TRUE(app.shows(en("newDraft") + " · Alfa"));
  EXPECT_FALSE(app.shows(en("newDraft") + " · Beta"));
  EXPECT_TRUE(app.shows(en("sync") + " · Alfa"));
  EXPECT_TRUE(app.shows(en("sync") + " · Beta"));
  EXPECT_TRUE(app.has("finance-open-extensions"));
  EXPECT_FALSE(app.has("finance-link"));  // no target on the finance page
}

TEST(FinanceSectionScreen, ButtonsFollowTheRightsAndTheConnections) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    const char* status;
    bool draftButton;
    bool editAction;
    bool issueAction;
    bool link;
  };
  // The rows show that the rights do not imply each other: managing gives drafts, editing and
  // linking but no issuing, and issuing gives none of the other three. An owner needs no keys.
  // With the connection disconnected an owner can still link documents, but can neither draft,
  // edit nor issue.
  const Row rows[] = {
      {"an owner", "owner", {}, "active", true, true, true, true},
      {"a member who may view", "member", {"finance.view"}, "active", false, false, false, false},
      {"a member who may manage",
       "member",
       {"finance.view", "finance.manage"},
       "active",
       true,
       true,
       false,
       true},
      {"a member who may issue",
       "member",
       {"finance.view", "finance.issue"},
       "active",
       false,
       false,
       true,
       false},
      {"an owner, disconnected", "owner", {}, "disconnected", false, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new harness for each row, so no rights, writes or expanded rows carry over from the row
    // before.
    FinanceScreens app;
    app.store->connectionsFallback = std::vector<FinanceConnection>{connectionWith({}, row.status)};
    const FinanceDocument draft = documentWith(1, "draft");
    app.store->documentsFallback = pageOf({draft});
    // The link button needs a target, so the project is given here; without one even the owner's
    // row would not show it.
    app.start(FinanceTarget{ProjectId::require(testing::kProject)}, false, row.role, row.keys);
    // The edit and issue actions belong to the expanded row. Checked on a closed row, the expected
    // absences would prove nothing.
    app.expand(draft);
    EXPECT_EQ(app.has("finance-new-draft-" + std::string(kConnection)), row.draftButton);
    EXPECT_EQ(app.has("finance-edit-" + draft.id().value()), row.editAction);
    EXPECT_EQ(app.has("finance-issue-" + draft.id().value()), row.issueAction);
    EXPECT_EQ(app.has("finance-link"), row.link);  // managing, with a target
  }
}

TEST(FinanceSectionScreen, ShowsTheDocumentsAmountsInTheLocalesMoneyFormat) {
  FinanceScreens app;
  // Totals arrive as decimal text and are shown with grouping and the currency's own number of
  // decimals: "10633.35" becomes 10,633.35 and "500" becomes 500.00.
  const FinanceDocument invoice =
      documentWith(1, "issued", {{"grossTotal", "10633.35"}, {"paidTotal", "500"}});
  // Yen has no minor unit, so "150000" becomes 150,000 without decimals.
  const FinanceDocument yen = documentWith(2, "issued", {{"currency", "JPY"}, {"grossTotal", "150000"}});
  // A total that is absent must not appear as zero: the row shows the word for unknown, followed
  // by the currency.
  const FinanceDocument unknown = documentWith(3, "issued", {{"grossTotal", kit::Json()}});
  app.store->documentsFallback = pageOf({invoice, yen, unknown});
  app.start();
  const std::string issuedSale = en("sale") + " · " + en("issued") + " · ";
  // Between currency code and amount stands a no-break space, which a plain space in the
  // expectation would not match.
  EXPECT_TRUE(app.shows(issuedSale + "PLN\u00A010,633.35"));
  EXPECT_TRUE(app.shows(issuedSale + "JPY\u00A0150,000"));
  EXPECT_TRUE(app.shows(issuedSale + en("unknown") + " PLN"));
  app.expand(invoice);
  EXPECT_TRUE(app.shows(en("paid") + ": PLN\u00A0500.00"));
}

TEST(FinanceSectionScreen, IssuesOnlyAfterConfirmationWithBothRevisions) {
  FinanceScreens app;
  // Has the same id as the draft in the harness's default page, so the row can be found without
  // setting a page of its own.
  const FinanceDocument draft = documentWith(1, "draft");
  app.start();
  app.openIssueConfirmation(draft);
  ASSERT_TRUE(app.has("finance-issue-confirm"));
  EXPECT_TRUE(app.shows("Firma Sp. z o.o.\n\n" + en("issueConfirm")));
  // Cancelling must leave no write of any kind, hence the check on the whole list and not on
  // "issue" alone.
  app.tap("finance-issue-cancel");
  EXPECT_TRUE(app.store->writes.empty());

  // Queued before the press that uses it, since the write takes its answer when it is sent.
  app.store->operationResults.push_back(kit::Future<kit::Json>::ready(kit::Json::object({})));
  // Counted after the first load, so the later comparison sees just the reloads that issuing
  // caused.
  const std::size_t loads = app.store->documentsCalls.size();
  app.tap("finance-issue-" + draft.id().value());
  app.tap("finance-issue-confirm");
  ASSERT_EQ(app.writesOf("issue").size(), 1u);
  const kit::Json input = app.writesOf("issue")[0].input;
  EXPECT_EQ(input["connectionId"].asString(), kConnection);
  // The fixtures' revisions differ, 2 for the connection and 3 for the document, so mixing them up
  // would fail here.
  EXPECT_EQ(input["expectedConnectionRevision"].asInt(), 2);
  EXPECT_EQ(input["documentId"].asString(), draft.id().value());
  EXPECT_EQ(input["expectedDocumentRevision"].asInt(), 3);
  EXPECT_TRUE(input["confirmIssue"].asBool());
  EXPECT_GT(app.store->documentsCalls.size(), loads);  // the lists reload

  // A failure shows its text and the section stays usable.
  app.store->operationResults.push_back(
      kit::Future<kit::Json>::failed(std::make_exception_ptr(FinanceFailure("uncertain"))));
  // No expand is needed: the row stayed open through the cancel, the issue and the reload.
  app.tap("finance-issue-" + draft.id().value());
  app.tap("finance-issue-confirm");
  EXPECT_TRUE(app.shows(en("uncertain")));
  EXPECT_TRUE(app.enabled("finance-issue-" + draft.id().value()));
}

TEST(FinanceSectionScreen, AnOrganizationSwitchClosesTheIssueConfirmationAndSendsNothing) {
  FinanceScreens app;
  const FinanceDocument draft = documentWith(1, "draft");
  app.start();
  app.openIssueConfirmation(draft);
  ASSERT_TRUE(app.has("finance-issue-confirm"));
  // The confirmation asks about a document of the organization that was just left, so it has to
  // close without counting as a yes.
  app.switchOrganization();
  EXPECT_FALSE(app.has("finance-issue-confirm"));
  EXPECT_TRUE(app.writesOf("issue").empty());
}

// Shows its child while `shown` holds.
class ShownWhile final : public kit::ui::ConsumerWidget {
 public:
  ShownWhile(const kit::StateProvider<bool>* shown, WidgetPtr child)
      : shown(shown), child(std::move(child)) {}
  WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    // Watching the provider rebuilds this widget when the value flips. The empty box then takes
    // the child's place, which removes the section and its state from the tree.
    return ref.watch(*shown) ? child : kit::ui::SizedBox::shrink();
  }
  const kit::StateProvider<bool>* shown;
  const WidgetPtr child;
};

TEST(FinanceSectionScreen, TheDialogsOfASectionThatLeavesTheScreenGoWithIt) {
  FinanceScreens app;
  kit::StateProvider<bool> shown{[](kit::Ref&) { return true; }};
  const FinanceDocument draft = documentWith(1, "draft");
  // Builds through startWith because start would put the section directly into the page, with
  // nothing to take it away again.
  app.startWith([&shown](const FinanceScope& scope) -> WidgetPtr {
    return make<ShownWhile>(&shown, make<FinanceSection>(scope, std::nullopt, true, [] {}));
  });
  app.openIssueConfirmation(draft);
  ASSERT_TRUE(app.has("finance-issue-confirm"));
  // Removes the section while its confirmation is still open. The dialog has to close with it and
  // the unanswered question must not issue anything.
  app.tester->container().read(shown.notifier())->setState(false);
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.has("finance-issue-confirm"));
  EXPECT_TRUE(app.writesOf("issue").empty());
}

// Each row retrieves the current month once and checks status text, list reload and the "more"
// button. The row with a cursor then goes on to the second part and to a change of month.
TEST(FinanceSectionScreen, RetrievesAPeriodAndForgetsItsCursorWhenTheMonthChanges) {
  struct Row {
    const char* name;
    kit::Json result;
    std::string status;
    bool reloads;
    bool more;
  };
  const std::string period = "March 2026";
  // A count of 0 is a success that changed nothing, so the lists are not reloaded. A reply without
  // a count is treated as a failure even though it carries a cursor: nothing is reloaded and no
  // "more" is offered.
  const Row rows[] = {
      {"nothing retrieved", kit::Json::object({{"imported", 0}}),
       "The provider returned no documents for March 2026.", false, false},
      {"three, more to come", kit::Json::object({{"imported", 3}, {"nextCursor", "part-2"}}),
       "Documents retrieved for March 2026 (3)", true, true},
      {"a reply without a count", kit::Json::object({{"nextCursor", "part-2"}}),
       "Documents could not be retrieved for March 2026.", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FinanceScreens app;
    app.start();
    app.store->operationResults.push_back(kit::Future<kit::Json>::ready(row.result));
    // Taken after the screen's own first load, so just the reloads caused by the retrieval are
    // compared.
    const std::size_t loads = app.store->documentsCalls.size();
    app.tap("finance-sync-" + std::string(kConnection));
    ASSERT_EQ(app.writesOf("sync").size(), 1u);
    const kit::Json input = app.writesOf("sync")[0].input;
    // Year and month come from the harness's clock, since the test has chosen neither yet.
    EXPECT_EQ(input["year"].asInt(), 2026);
    EXPECT_EQ(input["month"].asInt(), 3);
    EXPECT_EQ(input["direction"].asString(), "sale");
    // The first part must go out without a cursor field at all, not with an empty one.
    EXPECT_FALSE(input.contains("cursor"));
    EXPECT_TRUE(app.shows(row.status));
    EXPECT_EQ(app.store->documentsCalls.size() > loads, row.reloads);
    EXPECT_EQ(app.has("finance-sync-more-" + std::string(kConnection)), row.more);
    // Without a "more" button there is nothing to continue, so the rest applies to the middle row
    // alone.
    if (!row.more) continue;
    // "more" continues the same period from the cursor ...
    app.store->operationResults.push_back(
        kit::Future<kit::Json>::ready(kit::Json::object({{"imported", 1}, {"nextCursor", "part-3"}})));
    app.tap("finance-sync-more-" + std::string(kConnection));
    ASSERT_EQ(app.writesOf("sync").size(), 2u);
    EXPECT_EQ(app.writesOf("sync")[1].input["cursor"].asString(), "part-2");
    // Continuing from a cursor is new work, so it gets its own request id; the old id would mark
    // it as a repeat of the first part.
    EXPECT_NE(app.writesOf("sync")[1].requestId, app.writesOf("sync")[0].requestId);
    // ... and another month forgets it.
    app.choose("finance-import-month", "April");
    EXPECT_FALSE(app.has("finance-sync-more-" + std::string(kConnection)));
    // The status goes together with the cursor. The 1 is the count from the second reply, the last
    // one shown before the month changed.
    EXPECT_FALSE(app.shows("Documents retrieved for March 2026 (1)"));
  }
}

// Runs the two connections interleaved: Alfa's first part, Beta's first part, then Alfa's second.
// A cursor shared by the section would send "alfa-2" with Beta's first request, or "beta-2" with
// Alfa's second.
TEST(FinanceSectionScreen, EachConnectionRetrievesWithItsOwnCursor) {
  FinanceScreens app;
  app.store->connectionsFallback = std::vector<FinanceConnection>{
      connectionWith({{"companyName", "Alfa"}}),
      connectionWith({{"connectionId", kSecondConnection}, {"companyName", "Beta"}})};
  app.start();
  app.store->operationResults.push_back(
      kit::Future<kit::Json>::ready(kit::Json::object({{"imported", 2}, {"nextCursor", "alfa-2"}})));
  app.tap("finance-sync-" + std::string(kConnection));
  EXPECT_TRUE(app.has("finance-sync-more-" + std::string(kConnection)));
  EXPECT_FALSE(app.has("finance-sync-more-" + std::string(kSecondConnection)));
  app.store->operationResults.push_back(
      kit::Future<kit::Json>::ready(kit::Json::object({{"imported", 1}, {"nextCursor", "beta-2"}})));
  app.tap("finance-sync-" + std::string(kSecondConnection));
  EXPECT_EQ(app.writesOf("sync")[1].input["connectionId"].asString(), kSecondConnection);
  // Alfa's cursor is already stored at this point, so its absence here shows that Beta did not
  // pick it up.
  EXPECT_FALSE(app.writesOf("sync")[1].input.contains("cursor"));
  // This reply has no nextCursor, which ends Alfa's period: its "more" button goes and Beta's
  // stays.
  app.store->operationResults.push_back(kit::Future<kit::Json>::ready(kit::Json::object({{"imported", 0}})));
  app.tap("finance-sync-more-" + std::string(kConnection));
  EXPECT_EQ(app.writesOf("sync")[2].input["cursor"].asString(), "alfa-2");
  // Alfa's period is done; Beta keeps its own cursor.
  EXPECT_FALSE(app.has("finance-sync-more-" + std::string(kConnection)));
  EXPECT_TRUE(app.has("finance-sync-more-" + std::string(kSecondConnection)));
}

// The reply claims to be a PDF whatever the bytes are, so a refusal in the test that uses it can
// come only from the content check.
kit::Json pdfReply(const std::string& bytes) {
  return kit::Json::object(
      {{"file", kit::Json::object({{"mimeType", "application/pdf"}, {"base64", kit::base64Encode(bytes)}})}});
}

TEST(FinanceSectionScreen, SavesOnlyAPdfUnderTheDocumentsId) {
  struct Row {
    const char* name;
    kit::Json reply;
    bool saves;
  };
  // The bare four-byte marker is refused as well as the HTML page: the marker has to be there, and
  // something has to follow it.
  const Row rows[] = {
      {"a PDF", pdfReply("%PDF-1.7 invoice"), true},
      {"four bytes", pdfReply("%PDF"), false},
      {"an HTML page", pdfReply("<html>"), false},
  };
  // The invoice number contains slashes and a blank. The expected file name is built from the
  // document's id instead, so neither gets into it.
  const FinanceDocument issued = documentWith(4, "issued", {{"externalId", 991}, {"number", "FV 1/03/2026"}});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FinanceScreens app;
    // Has to come before start, which is where the saver gets bound.
    app.bindSaver = true;
    app.store->documentsFallback = pageOf({issued});
    app.start();
    app.expand(issued);
    app.store->operationResults.push_back(kit::Future<kit::Json>::ready(row.reply));
    app.tap("finance-pdf-" + issued.id().value());
    ASSERT_EQ(app.writesOf("pdf").size(), 1u);
    EXPECT_EQ(app.writesOf("pdf")[0].input["documentId"].asString(), issued.id().value());
    // Checked in both cases: refused content must not reach the saver at all, not even under
    // another name.
    ASSERT_EQ(app.saved->size(), row.saves ? 1u : 0u);
    if (row.saves) {
      EXPECT_EQ(app.saved->front().first, "faktura-" + documentUuidOf(4) + ".pdf");
      // The saver gets the decoded bytes, not the base64 text from the reply.
      EXPECT_EQ(app.saved->front().second, "%PDF-1.7 invoice");
    } else {
      EXPECT_TRUE(app.shows(en("error")));
    }
  }
  // Without a saver no PDF action is offered.
  FinanceScreens app;
  app.store->documentsFallback = pageOf({issued});
  app.start();
  app.expand(issued);
  EXPECT_FALSE(app.has("finance-pdf-" + issued.id().value()));
}

TEST(FinanceSectionScreen, ThePickerListsEveryDocumentButOffersOnlyDraftsAndIssuedOnes) {
  FinanceScreens app;
  const std::vector<FinanceDocument> documents{documentWith(1, "draft"), documentWith(2, "issued"),
                                               documentWith(3, "archived"), documentWith(4, "uncertain")};
  app.store->documentsFallback = pageOf(documents);
  // The work order's id is any well-formed UUID; 90 keeps it apart from the documents numbered 1
  // to 4.
  app.start(FinanceTarget{WorkOrderId::require(documentUuidOf(90))}, false);
  app.tap("finance-link");
  ASSERT_TRUE(app.tester->exists(find::semanticsId("finance-document-picker")));
  // Runs parallel to `documents` above, so the two must keep the same length and order: draft,
  // issued, archived, uncertain.
  const bool choosable[] = {true, true, false, false};
  for (std::size_t i = 0; i < documents.size(); ++i) {
    SCOPED_TRACE(documents[i].state());
    // Documents that cannot be chosen are still listed, with their entry disabled, so presence and
    // being enabled are checked separately.
    ASSERT_TRUE(app.has("finance-pick-" + documents[i].id().value()));
    EXPECT_EQ(app.enabled("finance-pick-" + documents[i].id().value()), choosable[i]);
  }
  app.store->linkResults.push_back(kit::Future<void>::ready());
  // Picks the issued document, the less obvious of the two choosable states, and the press itself
  // sends the link.
  app.tap("finance-pick-" + documents[1].id().value());
  ASSERT_EQ(app.writesOf("link").size(), 1u);
  // The target type follows from the kind of id in the target, here a work order id.
  EXPECT_EQ(app.writesOf("link")[0].input["targetType"].asString(), "machine_service_work_orders");
}

TEST(FinanceSectionScreen, AnotherYearForgetsTheRetrievalAndPagesGoForwardAndBack) {
  FinanceScreens app;
  // The first load takes this queued page, which names document 1 as the point to go on from. The
  // fallback page has no such id and would offer no "more".
  app.store->documentsResults.push_back(
      kit::Future<FinancePageResult>::ready(pageOf({documentWith(1, "draft")}, documentUuidOf(1))));
  app.start();
  // A count of 0 with a cursor still offers "more", since later parts may hold documents. It also
  // leaves the list unreloaded, which the paging further down depends on: a reload would take the
  // fallback page and lose the next id.
  app.store->operationResults.push_back(
      kit::Future<kit::Json>::ready(kit::Json::object({{"imported", 0}, {"nextCursor", "part-2"}})));
  app.tap("finance-sync-" + std::string(kConnection));
  ASSERT_TRUE(app.has("finance-sync-more-" + std::string(kConnection)));
  app.tap("finance-import-year");
  ASSERT_TRUE(app.tester->exists(find::semanticsId("finance-year-dialog")));
  app.tap("finance-year-2025");
  EXPECT_TRUE(app.shows(en("year") + " 2025"));
  // Another year must drop the cursor and the status just as another month does; a cursor kept
  // from 2026 would be sent with a request for 2025.
  EXPECT_FALSE(app.has("finance-sync-more-" + std::string(kConnection)));
  EXPECT_FALSE(app.has("finance-import-status"));
  app.store->operationResults.push_back(kit::Future<kit::Json>::ready(kit::Json::object({{"imported", 0}})));
  app.tap("finance-sync-" + std::string(kConnection));
  // `back` picks the newest of the two retrievals, the one sent after the change of year.
  EXPECT_EQ(app.writesOf("sync").back().input["year"].asInt(), 2025);

  // "more" shows the next page, "refresh" below it the first again.
  app.store->documentsResults.push_back(
      kit::Future<FinancePageResult>::ready(pageOf({documentWith(2, "issued")})));
  app.tap("finance-documents-more");
  // The request goes on after the last page's next id. The new page then replaces the old one
  // instead of being added to it, so document 1 is gone from the screen while document 2 shows.
  EXPECT_EQ(app.store->documentsCalls.back().afterId, documentUuidOf(1));
  EXPECT_TRUE(app.tester->exists(find::semanticsId("finance-document-" + documentUuidOf(2))));
  EXPECT_FALSE(app.tester->exists(find::semanticsId("finance-document-" + documentUuidOf(1))));
  app.tap("finance-documents-first");
  // Back on the first page there is nothing to return to, so the button disappears.
  EXPECT_FALSE(app.has("finance-documents-first"));
}

TEST(FinanceSectionScreen, ADraftWhoseLinesCannotBeReadSaysSo) {
  FinanceScreens app;
  // The single line is a plain text where an object is expected. The document itself still parses,
  // so the row opens and shows the notice in place of the lines.
  const FinanceDocument broken =
      documentWith(6, "draft", {{"fields", kit::Json::object({{"lines", kit::Json::array({"Przegląd"})}})}});
  app.store->documentsFallback = pageOf({broken});
  app.start();
  app.expand(broken);
  EXPECT_TRUE(app.has("finance-lines-unreadable-" + broken.id().value()));
}

// --- The draft dialog, opened from the section as a user does.

FinanceDocument storedDraft(std::initializer_list<std::pair<const char*, kit::Json>> fields) {
  // Builds the draft's "fields" from scratch. They replace the fixture's fields as a whole, so
  // whatever a test leaves out is really missing from the stored draft.
  kit::JsonObjectBuilder values;
  for (const auto& [key, value] : fields) values.set(key, value);
  // The party reference makes the dialog read the buyer from the party directory, so
  // `parties->onGet` decides whether that buyer loads.
  return documentWith(
      5, "draft",
      {{"fields", values.build()},
       {"partyRef", kit::Json::object({{"partyId", talvaris::testing::kPartyA}, {"revision", 3}})}});
}

// A stored draft with a buyer, a counterparty and one complete line.
FinanceDocument completeDraft() {
  // Everything here passes the checks of "Save draft", so a test that changes one value knows that
  // value is the cause of a refusal. The counterparty "cp-9" is in none of the pages the tests
  // load.
  return storedDraft({{"currency", "PLN"},
                      {"issueDate", "2026-03-01"},
                      {"saleDate", "2026-03-01"},
                      {"paymentDue", "2026-03-15"},
                      {"externalBuyerId", "cp-9"},
                      {"lines", kit::Json::array({kit::Json::object({{"name", "Przegląd"},
                                                                     {"quantity", "1"},
                                                                     {"unit", "szt."},
                                                                     {"unitPrice", "100"},
                                                                     {"taxRate", "23"}})})}});
}

struct DraftScreens : FinanceScreens {
  // Starts on the plain finance page and uses the fixture connection's draft button, so the dialog
  // opens through the section's own code path.
  void openNew() {
    start();
    tap("finance-new-draft-" + std::string(kConnection));
    ASSERT_TRUE(tester->exists(find::semanticsId("finance-draft-dialog")));
  }
  void openStored(const FinanceDocument& document) {
    // Set before start because the section loads its list while starting.
    store->documentsFallback = pageOf({document});
    start();
    expand(document);
    tap("finance-edit-" + document.id().value());
    ASSERT_TRUE(tester->exists(find::semanticsId("finance-draft-dialog")));
  }
  bool dialogOpen() { return tester->exists(find::semanticsId("finance-draft-dialog")); }
  std::string fieldText(const std::string& id) {
    const auto* field = tester->widget<material::TextFormField>(find::byKey(Key(id)));
    return field ? field->options.field.controller->text() : std::string("<none>");
  }
};

TEST(FinanceDraftDialogScreen, ANewDraftStartsWithTodayAndOneLineAndCannotBeSavedYet) {
  DraftScreens app;
  app.openNew();
  EXPECT_TRUE(app.shows("2026-03-16"));
  // The currency starts empty and has to be filled in, unlike the dates and the quantity, which
  // have defaults.
  EXPECT_EQ(app.fieldText("finance-draft-currency"), "");
  EXPECT_EQ(app.fieldText("finance-line-quantity-1"), "1");
  EXPECT_TRUE(app.shows(en("net")));
  EXPECT_TRUE(app.shows(en("organization")));
  EXPECT_FALSE(app.has("finance-draft-buyer"));
  // No page has been loaded and there is no stored id, so there is no counterparty to offer.
  EXPECT_FALSE(app.has("finance-draft-external-buyer"));
  // The only line cannot be removed, which keeps the draft at one line or more.
  EXPECT_FALSE(app.has("finance-line-remove-1"));
  // Saving is off before a buyer has been picked.
  EXPECT_FALSE(app.enabled("finance-draft-save"));
}

TEST(FinanceDraftDialogScreen, SendsDecimalsWithAPointAndRefusesOthers) {
  struct Row {
    const char* name;
    const char* quantity;
    bool saves;
    const char* sent;
  };
  // Blanks are trimmed and a comma becomes a point: " 12,5 " is sent as "12.5". Up to six decimals
  // pass, a seventh refuses the save instead of being rounded, and signs, exponents and blanks are
  // refused too.
  const Row rows[] = {
      {"a comma with blanks", " 12,5 ", true, "12.5"},
      {"six decimals", "1.123456", true, "1.123456"},
      {"seven decimals", "1.1234567", false, ""},
      {"a sign", "-1", false, ""},
      {"an exponent", "1e3", false, ""},
      {"blank", "  ", false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DraftScreens app;
    app.openStored(completeDraft());
    app.type("finance-line-quantity-1", row.quantity);
    // Shows that the currency is trimmed and put in capitals when sent; it is valid in each row,
    // so it never causes the refusal.
    app.type("finance-draft-currency", " pln ");
    // Queued for the refusing rows too, so a save that slipped through would succeed and be caught
    // by the count of writes.
    app.store->saveResults.push_back(kit::Future<FinanceDocument>::ready(completeDraft()));
    app.tap("finance-draft-save");
    ASSERT_EQ(app.writesOf("saveDraft").size(), row.saves ? 1u : 0u);
    if (!row.saves) {
      // A refusal marks the field and keeps the dialog open with what was typed.
      EXPECT_TRUE(app.shows(en("required")));
      EXPECT_TRUE(app.dialogOpen());
      continue;
    }
    const kit::Json fields = app.writesOf("saveDraft")[0].input;
    EXPECT_EQ(fields["lines"][0]["quantity"].asString(), row.sent);
    EXPECT_EQ(fields["currency"].asString(), "PLN");
    EXPECT_EQ(fields["externalBuyerId"].asString(), "cp-9");
    EXPECT_FALSE(app.dialogOpen());
  }
}

// Goes from one line to two and back, then up to the limit, checking the remove and add buttons at
// both ends.
TEST(FinanceDraftDialogScreen, OffersOneToAHundredLines) {
  DraftScreens app;
  app.openNew();
  app.tap("finance-draft-add-line");
  EXPECT_TRUE(app.has("finance-line-remove-1"));
  EXPECT_TRUE(app.has("finance-line-remove-2"));
  app.tap("finance-line-remove-1");
  // With one line left its remove button goes away again.
  EXPECT_FALSE(app.has("finance-line-remove-1"));
  // The dialog holds one line here, so counting from 1 to 99 adds 99 and ends at exactly 100. The
  // presses skip the settling that `tap` does, and one settle follows the loop.
  for (int lines = 1; lines < 100; ++lines)
    ASSERT_TRUE(app.tester->tap(find::byKey(Key("finance-draft-add-line"))));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.has("finance-line-name-100"));
  EXPECT_FALSE(app.enabled("finance-draft-add-line"));
}

// A second line added to a stored draft and the first removed: the draft is saved with exactly the other.
TEST(FinanceDraftDialogScreen, RemovingTheFirstOfTwoLinesSavesTheOther) {
  DraftScreens app;
  app.openStored(completeDraft());
  app.tap("finance-draft-add-line");
  // The new line gets values that differ from the stored one in every field, so a value left over
  // from the removed line would show up in the saved payload.
  app.type("finance-line-name-2", "Naprawa");
  app.type("finance-line-quantity-2", "2");
  app.type("finance-line-unit-2", "h");
  app.type("finance-line-unit-price-2", "80");
  app.type("finance-line-tax-rate-2", "8");
  app.type("finance-draft-currency", "PLN");
  app.tap("finance-line-remove-1");
  EXPECT_FALSE(app.has("finance-line-name-2"));
  app.store->saveResults.push_back(kit::Future<FinanceDocument>::ready(completeDraft()));
  app.tap("finance-draft-save");
  ASSERT_EQ(app.writesOf("saveDraft").size(), 1u);
  // Compares the whole array, so a second line left behind or an additional field in the line
  // would fail as well.
  EXPECT_EQ(
      app.writesOf("saveDraft")[0].input["lines"],
      kit::Json::array({kit::Json::object(
          {{"name", "Naprawa"}, {"quantity", "2"}, {"unit", "h"}, {"unitPrice", "80"}, {"taxRate", "8"}})}));
}

// A null `next` leaves nextCursor out of the page, which marks it as the last one.
kit::Json counterpartyPage(std::vector<std::pair<const char*, const char*>> rows, const char* next) {
  kit::JsonArrayBuilder list;
  for (const auto& [id, name] : rows) list.push(kit::Json::object({{"id", id}, {"name", name}}));
  kit::JsonObjectBuilder page;
  page.set("counterparties", list.build());
  if (next) page.set("nextCursor", next);
  return page.build();
}

TEST(FinanceDraftDialogScreen, PagesCounterpartiesAndKeepsAStoredIdThatIsNotAmongThem) {
  DraftScreens app;
  app.openStored(completeDraft());
  // The stored id is offered by itself before any page.
  EXPECT_TRUE(app.has("finance-draft-external-buyer"));
  // No name is known for the stored counterparty yet, so its id serves as the label.
  EXPECT_TRUE(app.shows("cp-9"));
  app.store->operationResults.push_back(
      kit::Future<kit::Json>::ready(counterpartyPage({{"cp-1", "Alfa"}, {"cp-2", "Beta"}}, "c-2")));
  app.tap("finance-draft-load-buyers");
  // Loading a page goes through the store as a write call, so it is counted like the other
  // operations; the first one carries no cursor.
  ASSERT_EQ(app.writesOf("counterparties").size(), 1u);
  EXPECT_FALSE(app.writesOf("counterparties")[0].input.contains("cursor"));
  EXPECT_TRUE(app.shows(en("more")));
  // The second page repeats cp-2 under another name. The entry already listed wins, so the choices
  // end up as cp-9, Alfa, Beta and Gamma, and "Beta bis" is never shown.
  app.store->operationResults.push_back(
      kit::Future<kit::Json>::ready(counterpartyPage({{"cp-2", "Beta bis"}, {"cp-3", "Gamma"}}, nullptr)));
  app.tap("finance-draft-load-buyers");
  ASSERT_EQ(app.writesOf("counterparties").size(), 2u);
  EXPECT_EQ(app.writesOf("counterparties")[1].input["cursor"].asString(), "c-2");
  // The last page had no cursor, so there is nothing more to load and the button is off.
  EXPECT_FALSE(app.enabled("finance-draft-load-buyers"));
  ASSERT_TRUE(app.tester->tap(find::semanticsId("finance-draft-external-buyer")));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.shows("cp-9"));
  EXPECT_TRUE(app.shows("Gamma"));
  EXPECT_FALSE(app.shows("Beta bis"));
}

// Three attempts share one request and a fourth starts a new one. The first ends unconfirmed, the
// second with an unexpected error and the third with a definite conflict.
TEST(FinanceDraftDialogScreen, AnUnconfirmedSaveFreezesTheFormAndIsResentAsItWas) {
  DraftScreens app;
  app.openStored(completeDraft());
  // Saving needs the buyer, so the test makes sure the party card has arrived before it presses.
  ASSERT_TRUE(app.has("finance-draft-buyer"));
  app.store->saveResults.push_back(
      kit::Future<FinanceDocument>::failed(std::make_exception_ptr(FinanceFailure("unconfirmed"))));
  app.tap("finance-draft-save");
  EXPECT_TRUE(app.shows(en("unconfirmed")));
  EXPECT_FALSE(app.enabled("finance-draft-currency"));
  EXPECT_FALSE(app.enabled("finance-draft-add-line"));
  EXPECT_FALSE(app.enabled("finance-draft-load-buyers"));
  // While the inputs are frozen, "Save draft" stays on: resending is how the user finds out what
  // became of the first attempt.
  EXPECT_TRUE(app.enabled("finance-draft-save"));
  // Any other error counts as unconfirmed too.
  app.store->saveResults.push_back(kit::Future<FinanceDocument>::failed(
      std::make_exception_ptr(kit::FormatError("Finance write mismatch"))));
  app.tap("finance-draft-save");
  // The text differs from the first failure's, but the form stays frozen: the next save still goes
  // out with the old id.
  EXPECT_TRUE(app.shows(en("error")));
  app.store->saveResults.push_back(
      kit::Future<FinanceDocument>::failed(std::make_exception_ptr(FinanceFailure("conflict"))));
  app.tap("finance-draft-save");
  // A copy of the first three saves, kept for comparison with the fourth, which needs a fresh call
  // to be seen.
  const auto saves = app.writesOf("saveDraft");
  ASSERT_EQ(saves.size(), 3u);
  EXPECT_EQ(saves[1].requestId, saves[0].requestId);
  EXPECT_EQ(saves[2].requestId, saves[0].requestId);
  // Comparing the serialized input covers the entire payload, not just selected fields.
  EXPECT_EQ(kit::json::compact(saves[2].input), kit::json::compact(saves[0].input));
  // A conflict is definite: the form opens again and the next save is a new request of the new values.
  EXPECT_TRUE(app.shows(en("conflict")));
  EXPECT_TRUE(app.enabled("finance-draft-currency"));
  app.type("finance-draft-currency", "eur");
  // The typed "eur" must be in this save, which shows that the payload is built anew once the
  // pending save is over.
  app.store->saveResults.push_back(kit::Future<FinanceDocument>::ready(completeDraft()));
  app.tap("finance-draft-save");
  ASSERT_EQ(app.writesOf("saveDraft").size(), 4u);
  EXPECT_NE(app.writesOf("saveDraft")[3].requestId, saves[0].requestId);
  EXPECT_EQ(app.writesOf("saveDraft")[3].input["currency"].asString(), "EUR");
}

TEST(FinanceDraftDialogScreen, AStoredBuyerThatCannotBeReadLeavesSavingOff) {
  DraftScreens app;
  // Replaced before the dialog opens, because the stored buyer is read on opening.
  app.parties->onGet = [](std::optional<OrganizationId>, PartyRef) {
    return kit::Future<PartyProjection>::failed(std::make_exception_ptr(FinanceFailure("denied")));
  };
  app.openStored(completeDraft());
  EXPECT_TRUE(app.shows(en("denied")));
  EXPECT_FALSE(app.has("finance-draft-buyer"));
  // The draft is otherwise complete, so saving is off because of the buyer alone. The stored
  // reference is not sent on unread.
  EXPECT_FALSE(app.enabled("finance-draft-save"));
}

TEST(FinanceDraftDialogScreen, AStoredDraftWithUnreadableLinesIsNeverOverwritten) {
  DraftScreens app;
  // The only line is a number, which cannot be turned into form fields. With saving off, the
  // stored lines cannot be replaced by an empty or partial list the user never saw.
  app.openStored(storedDraft({{"externalBuyerId", "cp-9"}, {"lines", kit::Json::array({7})}}));
  EXPECT_TRUE(app.shows(en("error")));
  EXPECT_FALSE(app.enabled("finance-draft-save"));
}

TEST(FinanceDraftDialogScreen, BackIsRefusedWhileDirtyAndCancelAsks) {
  DraftScreens app;
  app.openNew();
  // Looked up inside the dialog so that the navigator found from it is the one holding the
  // dialog's route.
  kit::ui::Element* inside = app.tester->element(find::byKey(Key("finance-draft-save")));
  ASSERT_NE(inside, nullptr);
  app.type("finance-draft-currency", "PLN");
  // `maybePop` is a request the dialog may refuse, as with the Back key. False means nothing was
  // closed.
  EXPECT_FALSE(material::Navigator::of(*inside).maybePop());
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.dialogOpen());
  app.tap("finance-draft-cancel");
  ASSERT_TRUE(app.has("finance-discard-confirm"));
  // Declining the question returns to the dialog with the changes still there, so the next cancel
  // asks again.
  app.tap("finance-discard-cancel");
  EXPECT_TRUE(app.dialogOpen());
  app.tap("finance-draft-cancel");
  app.tap("finance-discard-confirm");
  EXPECT_FALSE(app.dialogOpen());
  // Neither opening, typing nor discarding may leave a write behind.
  EXPECT_TRUE(app.store->writes.empty());
}

TEST(FinanceDraftDialogScreen, ASaveReloadsEveryListAndLinksToTheSectionsTarget) {
  DraftScreens app;
  const FinanceDocument draft = completeDraft();
  app.store->documentsFallback = pageOf({draft});
  // Does what openStored does, but with a target; openStored starts without one, and then the save
  // would have nothing to link to.
  app.start(FinanceTarget{ProjectId::require(testing::kProject)}, false);
  app.expand(draft);
  app.tap("finance-edit-" + draft.id().value());
  // Taken with the dialog already open, so just the reloads after the save are counted.
  const std::size_t loads = app.store->documentsCalls.size();
  app.store->saveResults.push_back(kit::Future<FinanceDocument>::ready(draft));
  // Saving leads to a second write, the link to the project, and this is its answer.
  app.store->linkResults.push_back(kit::Future<void>::ready());
  app.tap("finance-draft-save");
  EXPECT_FALSE(app.dialogOpen());
  EXPECT_GT(app.store->documentsCalls.size(), loads);
  ASSERT_EQ(app.writesOf("link").size(), 1u);
  EXPECT_EQ(app.writesOf("link")[0].input["targetId"].asString(), testing::kProject);
}

// A new sign-in outranks unsaved changes: the dialog closes without the discard question that
// "Cancel" would ask.
TEST(FinanceDraftDialogScreen, ANewSignInClosesAnOpenDraftEvenWithChanges) {
  DraftScreens app;
  app.openNew();
  app.type("finance-draft-currency", "PLN");
  // The change of the number is what counts, so adding one is enough to act as another sign-in.
  app.tester->container().read(sessionAuthEpochProvider.notifier())->update([](int epoch) {
    return epoch + 1;
  });
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.dialogOpen());
}

// --- The extensions page's provider cards and the connection dialog.

struct ConnectionScreens : FinanceScreens {
  // Puts the provider cards on the page instead of the section. They take no scope argument, so
  // the one startWith passes is ignored.
  void startCards(const std::string& role = "owner", std::set<std::string> granted = {}) {
    startWith([](const FinanceScope&) -> WidgetPtr { return make<FinanceExtensionConnections>(); }, role,
              std::move(granted));
  }
  bool dialogOpen() { return tester->exists(find::semanticsId("finance-connection-dialog")); }
  // The provider's dialog with an account (Fakturownia) or username (SaldeoSMART) and a token typed and
  // the companies previewed.
  void previewAccount(bool saldeo = false) {
    // Starts the app itself, so call it once on a new harness. It leaves one "preview_connection"
    // write behind and a company chosen, the state in which "finance-connect-confirm" is enabled.
    startCards();
    tap(saldeo ? "finance-connect-saldeo" : "finance-connect-fakturownia");
    ASSERT_TRUE(dialogOpen());
    // The blanks around the typed values are deliberate: tests on the payload expect them trimmed,
    // " firma " as "firma".
    type(saldeo ? "finance-username" : "finance-account", " firma ");
    type("finance-api-token", " sekret ");
    store->operationResults.push_back(kit::Future<kit::Json>::ready(kit::Json::object(
        {{"companies",
          kit::Json::array({kit::Json::object({{"id", "42"}, {"name", "Nowa Firma S.A."}})})}})));
    tap("finance-preview");
    ASSERT_TRUE(has("finance-company-choice"));
    // The company is picked by its name, while the connect request is expected to carry its id,
    // "42".
    choose("finance-company-choice", "Nowa Firma S.A.");
  }
};

TEST(FinanceProviderCards, ShowConnectionsAndActionsByRights) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool moduleAllowed;
    std::string notice;  // "" none
    bool rows;
    bool actions;
  };
  // The right to connect does not help without the right to view: that member sees the notice and
  // neither connections nor buttons. With the module switched off even an owner gets just a
  // notice.
  const Row rows[] = {
      {"an owner", "owner", {}, true, "", true, true},
      {"a member who may view", "member", {"finance.view"}, true, "", true, false},
      {"a member who may connect", "member", {"finance.view", "finance.connect"}, true, "", true, true},
      {"a member without finance",
       "member",
       {"finance.connect"},
       true,
       en("financeExtensionRestricted"),
       false,
       false},
      {"the module switched off", "owner", {}, false, en("financeExtensionRequiresModule"), false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConnectionScreens app;
    // Both connections belong to Fakturownia. One card therefore has an active and a disconnected
    // connection, and the SaldeoSMART card has none.
    app.store->connectionsFallback = std::vector<FinanceConnection>{
        connectionWith({}),
        connectionWith({{"connectionId", kSecondConnection}, {"companyName", "Stara firma"}},
                       "disconnected")};
    app.startCards(row.role, row.keys);
    // Switched while the cards are already on the screen, so they also have to follow a change and
    // not just the state at the start.
    app.tester->container().read(app.moduleAllowed.notifier())->setState(row.moduleAllowed);
    app.tester->pumpAndSettle();
    EXPECT_TRUE(app.shows("SaldeoSMART"));
    EXPECT_TRUE(app.shows("Fakturownia"));
    // The count is 2 because each of the two provider cards carries its own notice.
    if (!row.notice.empty()) EXPECT_EQ(app.tester->count(find::text(row.notice)), 2u);
    EXPECT_EQ(app.shows("Firma Sp. z o.o."), row.rows);
    EXPECT_EQ(app.shows(en("disconnected")), row.rows);
    // Saldeo has no connection, Fakturownia one active and one disconnected.
    EXPECT_EQ(app.shows(en("extensionNotConnected")), row.rows);
    EXPECT_EQ(app.has("finance-disconnect-" + std::string(kConnection)), row.actions);
    // A connection that is already disconnected is listed but never offers to disconnect again,
    // whatever the rights.
    EXPECT_FALSE(app.has("finance-disconnect-" + std::string(kSecondConnection)));
    EXPECT_EQ(app.has("finance-connect-saldeo"), row.actions);
    EXPECT_EQ(app.has("finance-connect-fakturownia"), row.actions);
    if (row.actions) {
      EXPECT_EQ(app.tester->textOf(find::byKey(Key("finance-connect-saldeo"))), en("connect"));
      // The wording depends on the provider's own connections: with one present the button offers
      // another, with none it offers the first.
      EXPECT_EQ(app.tester->textOf(find::byKey(Key("finance-connect-fakturownia"))), en("connectAnother"));
    }
  }
}

TEST(FinanceConnectionDialogScreen, SendsTheInputsOfEachProvider) {
  ConnectionScreens saldeo;
  saldeo.startCards();
  saldeo.tap("finance-connect-saldeo");
  EXPECT_TRUE(saldeo.shows(en("connect") + " · SaldeoSMART"));
  // Nothing is sent without a username and a token.
  saldeo.tap("finance-preview");
  saldeo.type("finance-username", " jan ");
  saldeo.tap("finance-preview");
  // Covers both presses above, the one with everything empty and the one with a username but no
  // token.
  EXPECT_TRUE(saldeo.store->writes.empty());
  saldeo.choose("finance-environment", en("test"));
  saldeo.type("finance-api-token", "sekret");
  saldeo.store->operationResults.push_back(
      kit::Future<kit::Json>::ready(kit::Json::object({{"companies", kit::Json::array({})}})));
  saldeo.tap("finance-preview");
  ASSERT_EQ(saldeo.writesOf("preview_connection").size(), 1u);
  const kit::Json sent = saldeo.writesOf("preview_connection")[0].input;
  // Compares the whole input, so a field too many fails as well. SaldeoSMART has no account field
  // of its own; the trimmed username is sent as both account and username.
  EXPECT_EQ(kit::json::compact(sent), kit::json::compact(kit::Json::object({{"provider", "saldeo"},
                                                                            {"environment", "test"},
                                                                            {"account", "jan"},
                                                                            {"username", "jan"},
                                                                            {"apiToken", "sekret"}})));
  // The test environment's address opens; a launcher that opens nothing says so.
  saldeo.tap("finance-open-saldeo");
  ASSERT_EQ(saldeo.launcher->launched().size(), 1u);
  // The address follows the environment chosen in the dialog; the production address here would
  // mean the choice was ignored.
  EXPECT_EQ(saldeo.launcher->launched()[0].url, "https://test.example/");
  // The launcher now reports that nothing was opened, and the dialog has to say so instead of
  // staying silent.
  saldeo.launcher->setAccepts(false);
  saldeo.tap("finance-open-saldeo");
  EXPECT_TRUE(saldeo.shows(en("saldeoOpenFailed")));

  ConnectionScreens fakturownia;
  fakturownia.previewAccount();
  const kit::Json preview = fakturownia.writesOf("preview_connection")[0].input;
  EXPECT_EQ(preview["environment"].asString(), "production");
  EXPECT_EQ(preview["account"].asString(), "firma");
  // Fakturownia has no username, but the field is still sent, as an empty text.
  EXPECT_EQ(preview["username"].asString(), "");
  EXPECT_TRUE(fakturownia.shows(en("connectAnother") + " · Fakturownia"));
}

// The listed companies belong to the credentials that were previewed. After an edit to any of them
// the list no longer fits, so it disappears and connecting needs a new preview.
TEST(FinanceConnectionDialogScreen, AnEditAfterThePreviewHidesTheCompanies) {
  struct Row {
    const char* name;
    bool saldeo;
    std::function<void(ConnectionScreens&)> edit;
  };
  const Row rows[] = {
      {"the token", false, [](ConnectionScreens& app) { app.type("finance-api-token", "inny"); }},
      {"the account", false, [](ConnectionScreens& app) { app.type("finance-account", "druga"); }},
      {"the Saldeo username", true, [](ConnectionScreens& app) { app.type("finance-username", "jan"); }},
      {"the Saldeo environment", true,
       [](ConnectionScreens& app) { app.choose("finance-environment", en("test")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ConnectionScreens app;
    app.previewAccount(row.saldeo);
    // Makes sure connecting was possible before the edit; otherwise the check at the end would
    // pass for the wrong reason.
    EXPECT_TRUE(app.enabled("finance-connect-confirm"));
    row.edit(app);
    EXPECT_FALSE(app.has("finance-company-choice"));
    EXPECT_FALSE(app.enabled("finance-connect-confirm"));
  }
}

TEST(FinanceConnectionDialogScreen, AnUnconfirmedConnectIsResentAsItWasAndASuccessClears) {
  ConnectionScreens app;
  app.previewAccount();
  // Without a definite answer the connection may or may not exist, so the inputs freeze and just
  // the connect button remains to repeat the request.
  app.store->operationResults.push_back(
      kit::Future<kit::Json>::failed(std::make_exception_ptr(FinanceFailure("unconfirmed"))));
  app.tap("finance-connect-confirm");
  EXPECT_TRUE(app.shows(en("unconfirmed")));
  EXPECT_FALSE(app.enabled("finance-api-token"));
  EXPECT_FALSE(app.enabled("finance-account"));
  EXPECT_FALSE(app.enabled("finance-preview"));
  EXPECT_TRUE(app.enabled("finance-connect-confirm"));
  // This failure is definite, and it answers the repeated request: the id and the input must still
  // be those of the first attempt.
  app.store->operationResults.push_back(
      kit::Future<kit::Json>::failed(std::make_exception_ptr(FinanceFailure("FINANCE_CREDENTIAL_REJECTED"))));
  app.tap("finance-connect-confirm");
  auto connects = app.writesOf("connect");
  ASSERT_EQ(connects.size(), 2u);
  EXPECT_EQ(connects[1].requestId, connects[0].requestId);
  EXPECT_EQ(kit::json::compact(connects[1].input), kit::json::compact(connects[0].input));
  // The id of the company chosen in previewAccount, not its name.
  EXPECT_EQ(connects[0].input["companyId"].asString(), "42");
  // A definite refusal opens the inputs again; the next connect is a new request.
  EXPECT_TRUE(app.shows(en("FINANCE_CREDENTIAL_REJECTED")));
  EXPECT_TRUE(app.enabled("finance-api-token"));
  // Counted right before the connect that succeeds, so the increase shows that success reloads the
  // connections.
  const std::size_t loads = app.store->connectionsCalls.size();
  app.store->operationResults.push_back(kit::Future<kit::Json>::ready(kit::Json::object({})));
  app.tap("finance-connect-confirm");
  // Read again because `connects` was a snapshot of the first two.
  connects = app.writesOf("connect");
  ASSERT_EQ(connects.size(), 3u);
  // The values did not change after the refusal, and still the id must: a definite answer ends the
  // pending request.
  EXPECT_NE(connects[2].requestId, connects[0].requestId);
  EXPECT_FALSE(app.dialogOpen());
  EXPECT_GT(app.store->connectionsCalls.size(), loads);
}

TEST(FinanceConnectionDialogScreen, EveryDisconnectIsANewRequest) {
  ConnectionScreens app;
  app.startCards();
  // Both attempts fail in the same way on the same connection, so nothing but the press itself
  // separates them. Unlike saving and connecting, a disconnect keeps no pending request to repeat.
  for (int attempt = 0; attempt < 2; ++attempt) {
    app.store->operationResults.push_back(kit::Future<kit::Json>::failed(
        std::make_exception_ptr(FinanceFailure("FINANCE_PROVIDER_UNAVAILABLE"))));
    app.tap("finance-disconnect-" + std::string(kConnection));
    ASSERT_TRUE(app.has("finance-disconnect-confirm"));
    app.tap("finance-disconnect-confirm");
  }
  const auto disconnects = app.writesOf("disconnect");
  ASSERT_EQ(disconnects.size(), 2u);
  EXPECT_NE(disconnects[0].requestId, disconnects[1].requestId);
  EXPECT_EQ(disconnects[0].input["connectionId"].asString(), kConnection);
  EXPECT_TRUE(app.shows(en("FINANCE_PROVIDER_UNAVAILABLE")));
  // Cancelling the question sends nothing.
  app.tap("finance-disconnect-" + std::string(kConnection));
  // The count stays at the two writes of the loop.
  app.tap("finance-disconnect-cancel");
  EXPECT_EQ(app.writesOf("disconnect").size(), 2u);
}

// A confirmed disconnect sends one request for the connection shown; while it is under way the button is
// off and another press sends nothing.
TEST(FinanceConnectionDialogScreen, ADisconnectUnderWaySendsNothingMore) {
  ConnectionScreens app;
  app.startCards();
  // Keeps the answer open, so the request stays under way for as long as the test wants to look at
  // it.
  kit::Completer<kit::Json> held;
  app.store->operationResults.push_back(held.future());
  const std::string button = "finance-disconnect-" + std::string(kConnection);
  // The press consists of two taps because the button only opens the question; the write counted
  // by `calls` follows from the confirmation.
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *app.tester, {.button = find::byKey(Key(button)),
                    .calls = [&] { return app.writesOf("disconnect").size(); },
                    .press =
                        [&] {
                          app.tap(button);
                          app.tap("finance-disconnect-confirm");
                        }}));
  EXPECT_EQ(app.writesOf("disconnect")[0].input["connectionId"].asString(), kConnection);
  // Completes the request and lets the screen settle, so the test does not end with a write still
  // waiting.
  held.complete(kit::Json::object());
  app.tester->pumpAndSettle();
}

}  // namespace
}  // namespace talvaris::finance
