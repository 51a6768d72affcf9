// The customer-card contribution: its declared fields and records route, the records fetch's cursor,
// and the general request dialog: the form for the card's customer, an internal request from the card,
// the unavailable dialog without the capability or in another context, and a failed access read with
// its retry.
#include "src/modules/service_requests/ui/service_requests_customer_contribution.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/testing/service_requests_screen_sources.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::service_requests {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

// Reads the contribution value directly for its fields, routes and page fetch, then drives the
// dialog inside a pumped app with overridden providers. The fetch tests run against a
// StoreTestWorld, whose fake backend records or fails the call. The dialog tests build a CardApp,
// which sets role, capability keys and organization before its first pump, since the dialog reads
// them when it opens. Its open() hands the contribution a customer together with the current
// snapshot and auth epoch. The customers access answer is a field that a test may change between a
// failed read and the retry.
TEST(ServiceRequestsCustomerContribution, DeclaresTheActionAndTheRecordsSection) {
  const ServiceRequestsCustomerContribution& action = serviceRequestsCustomerContribution();
  EXPECT_EQ(action.key, "customer_general_service_request");
  EXPECT_EQ(action.requiredModule, serviceRequestsModuleKey());
  EXPECT_EQ(action.displayNameKey, "customerCreateGeneralRequest");
  EXPECT_EQ(action.sortOrder, 400);
  EXPECT_EQ(action.requiredReadCapability, "service_requests.view");
  EXPECT_EQ(action.requiredActionCapability, "service_requests.manage");
  EXPECT_TRUE(action.requiresWrite);
  EXPECT_EQ(action.records.routeOf("r-1"), "/service-requests/r-1");
  // The slash must come out as %2F: left as it is, the id would spread over two path segments and
  // match another route.
  EXPECT_EQ(action.records.routeOf("a/b c"), "/service-requests/a%2Fb%20c");
  EXPECT_EQ(action.records.routeOf(" r-1\t"), "/service-requests/r-1");  // trimmed like a route
  EXPECT_EQ(action.records.routeOf(" "), "/service-requests");           // a blank id opens the list
  const auto l10n = lookupAppLocalizations("pl");
  struct Case {
    std::optional<std::string> status;
    std::optional<std::string> label;
  };
  // "archived" is not a request status, so it gives no label, just like a missing status, and the
  // stored word is not shown to the user.
  for (const Case& c : std::vector<Case>{{std::nullopt, std::nullopt},
                                         {"in_progress", "W realizacji"},
                                         {"waiting_for_parts", "Oczekuje na części"},
                                         {"archived", std::nullopt}})
    EXPECT_EQ(action.records.statusLabel(c.status, *l10n), c.label) << c.status.value_or("none");
}

TEST(ServiceRequestsCustomerContribution, TheRecordsFetchSendsTheCursorOnlyAfterTheFirstPage) {
  talvaris::testing::StoreTestWorld world;
  std::vector<kit::Json> sent;
  world.fake->onRpc("get_service_requests_customer_records",
                    [&sent](const kit::Json& params, const kit::backend::testing::CallContext&) {
                      // Keeps the parameters of each call in order; settling each page before the
                      // next is fetched makes sent[0] the first page and sent[1] the second.
                      sent.push_back(params);
                      // An empty object is reply enough, because the fetch hands the JSON on
                      // unparsed and this test looks at the request alone.
                      return kit::Json::object();
                    });
  const auto& spec = serviceRequestsCustomerContribution().records;
  for (std::optional<std::string> after :
       {std::optional<std::string>(), std::optional<std::string>("r-50")}) {
    auto page = spec.fetch(world.client, customers::CustomerRef::from("org-1", "c-1"), after);
    world.settle(page);
  }
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["organization_id_input"], kit::Json("org-1"));
  EXPECT_EQ(sent[0]["customer_id_input"], kit::Json("c-1"));
  EXPECT_TRUE(sent[0]["after_id_input"].isNull());
  // The cursor is the id given to the fetch, unchanged: "r-50" goes in and "r-50" is sent.
  EXPECT_EQ(sent[1]["after_id_input"], kit::Json("r-50"));
}

// The page fetch passes every backend fault on unchanged; the card's records section reads the page and
// refuses another organization's.
TEST(ServiceRequestsCustomerContribution, TheRecordsFetchRunsTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  // The healthy answer: a page with a schema version and no records.
  world.fake->onRpc("get_service_requests_customer_records", [](const kit::Json&, const auto&) {
    return kit::Json{{"schemaVersion", 1}, {"records", kit::Json::array()}};
  });
  const auto& spec = serviceRequestsCustomerContribution().records;
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_service_requests_customer_records",
       .call =
           [&] {
             // Starts a new fetch on each call, so that one fault's future is not reused for the
             // next.
             return talvaris::testing::discard(
                 spec.fetch(world.client, customers::CustomerRef::from("org-1", "c-1"), std::nullopt));
           }},
      talvaris::testing::passThroughFaultsWithoutRows());
}

// One running app per case. The provider override captures `this`, so a CardApp must stay where it
// was built. `access` is declared before `tester`, so it already has its value while the tester is
// being constructed from makeOptions().
struct CardApp : testing::ServiceRequestScreenSources {
  explicit CardApp(std::string role = "owner", std::set<std::string> memberKeys = {},
                   std::optional<ModuleAccessDecision> customersAccess = ModuleAccessDecision::allowed())
      : access(std::move(customersAccess)), tester(makeOptions()) {
    // Keys and organization are set before the first pump, so the first build already sees the
    // wanted role and nothing has to settle from an earlier context.
    tester.container().read(keys.notifier())->setState(std::move(memberKeys));
    tester.container()
        .read(context.notifier())
        ->setState(talvaris::testing::OrganizationContextTestWorld::context(
            talvaris::testing::testOrganization("org-1"), role));
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this](BuildContext& c) -> WidgetPtr {
          // Keeps a build context from below MaterialApp, which is where open() shows the dialog
          // from.
          home = &c;
          return make<material::Scaffold>(material::ScaffoldOptions{.body = make<kit::ui::SizedBox>(10, 10)});
        }}));
    tester.pumpAndSettle();
  }
  kit::ui::WidgetTester::Options makeOptions() {
    std::vector<kit::Override> o = overrides();
    o.push_back(currentModuleAccessProvider.overrideWith([this](kit::Ref&, const ModuleKey& key) {
      // No value in `access` stands for a read that fails. The field is looked at on each
      // evaluation, so a test that sets it later changes what the retry gets.
      if (key == customers::customersModuleKey && !access)
        return kit::Future<ModuleAccessDecision>::failed(std::make_exception_ptr(kit::StateError("read")));
      if (key == customers::customersModuleKey) return kit::Future<ModuleAccessDecision>::ready(*access);
      // Other modules are allowed, so a refusal in a case comes from the customers module, the
      // role, the keys or the organization.
      return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
    }));
    return {.surfaceSize = {1200, 1000}, .locale = "pl", .overrides = std::move(o)};
  }
  // The organization given here is the customer's, while the app's context stays "org-1"; passing
  // "org-2" therefore produces a customer from outside the active organization.
  void open(std::string organization = "org-1") {
    customers::Customer customer{.id = CustomerId::require("c-1"),
                                 .serviceCompanyId = OrganizationId::require(std::move(organization))};
    customer.name = "Mleczarnia Łowicz";
    const ActiveOrganizationContextSnapshot snapshot =
        tester.container().read(activeOrganizationContextSnapshotProvider);
    // The future completes when the dialog closes, so it is spawned: waiting for it here would
    // keep the test from ever touching the open dialog. The fingerprint may be dereferenced
    // because the constructor has set an organization.
    kit::spawn(serviceRequestsCustomerContribution().open(
        *home,
        {customer, *snapshot.fingerprint, snapshot, tester.container().read(sessionAuthEpochProvider)}));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }

  std::optional<ModuleAccessDecision> access;
  kit::ui::WidgetTester tester;
  // Null until the first build, which the constructor's pump brings about before open() can use
  // it.
  BuildContext* home = nullptr;
};

// Starts from the customer's general form and switches the mode to internal, which must drop the
// customer the form was opened with.
TEST(ServiceRequestsCustomerContribution, TheFormOpensForTheCardsCustomerAndCanCreateAnInternalRequest) {
  CardApp app;
  app.open();
  ASSERT_TRUE(app.tester.exists(find::byKey("service-request-mode-customerGeneral")));
  EXPECT_TRUE(app.tester.exists(find::byKey("service-request-customer-c-1")));
  EXPECT_TRUE(app.shows("Niektóre typy przypisania są obecnie niedostępne."));
  ASSERT_TRUE(material::selectDropdownItem(app.tester, find::byKey("service-request-mode-customerGeneral"),
                                           "Wewnętrzne"));
  app.tester.pumpAndSettle();
  app.tester.enterText(find::byKey("service-request-title"), "Szkolenie");
  app.tester.enterText(find::byKey("service-request-description"), "Na prośbę klienta");
  ASSERT_TRUE(
      material::selectDropdownItem(app.tester, find::byKey("service-request-priority-none"), "Niski"));
  app.tester.tap(find::byKey("service-request-save"));
  app.tester.pumpAndSettle();
  // On failure the visible texts are printed, which shows a validation message that stopped the
  // save.
  ASSERT_EQ(app.writer->creates.size(), 1u) << ::testing::PrintToString(app.tester.texts());
  // A request is internal when it has neither id, so both must be absent although the dialog was
  // opened from a customer's card.
  EXPECT_FALSE(app.writer->creates[0].customerId);
  EXPECT_FALSE(app.writer->creates[0].deviceId);
  EXPECT_FALSE(app.tester.exists(find::byType<ServiceRequestCustomerGeneralRequest>()));
}

// Takes one condition away at a time from the setup in which the form opens, then checks the
// failed read again with a retry.
TEST(ServiceRequestsCustomerContribution, TheDialogIsUnavailableOrFailedWhenItMayNotWrite) {
  const char* unavailable = "Ta karta nie jest dostępna w bieżącym kontekście.";
  struct Case {
    const char* name;
    std::string role;
    std::set<std::string> keys;
    std::optional<ModuleAccessDecision> customers;
    std::string organization;
    const char* text;
  };
  // The member holds both view keys but not "service_requests.manage". The owner cases pass no
  // keys, as the form test does, so there the module access or the organization decides.
  const std::vector<Case> cases{
      {"member without manage",
       "member",
       {"customers.view", "service_requests.view"},
       ModuleAccessDecision::allowed(),
       "org-1",
       unavailable},
      {"customers not enabled",
       "owner",
       {},
       ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled),
       "org-1",
       unavailable},
      {"a customer of another organization",
       "owner",
       {},
       ModuleAccessDecision::allowed(),
       "org-2",
       unavailable},
      {"a failed access read",
       "owner",
       {},
       std::nullopt,
       "org-1",
       "Nie udało się odczytać karty. Spróbuj ponownie."},
  };
  for (const Case& c : cases) {
    CardApp app(c.role, c.keys, c.customers);
    app.open(c.organization);
    EXPECT_TRUE(app.shows(c.text)) << c.name;
    // The save button is checked for the unavailable text alone, because the failure dialog lies
    // over a form that is kept.
    if (std::string(c.text) == unavailable) {
      EXPECT_FALSE(app.tester.exists(find::byKey("service-request-save"))) << c.name;
    }
  }
  CardApp failed("owner", {}, std::nullopt);
  failed.open();
  ASSERT_TRUE(failed.shows("Odśwież"));
  // The answer changes before the tap: the retry reads access again, gets "allowed" this time, and
  // the form must appear without the dialog being reopened.
  failed.access = ModuleAccessDecision::allowed();
  failed.tester.tap(find::text("Odśwież"));
  failed.tester.pumpAndSettle();
  EXPECT_TRUE(failed.tester.exists(find::byKey("service-request-mode-customerGeneral")));
}

}  // namespace
}  // namespace talvaris::service_requests
