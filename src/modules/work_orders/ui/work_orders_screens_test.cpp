// The work-order screens headless over the fake backend: the form's plan rules and edited order, the list
// (failure with retry, search without matches, cancel offered but confirmed, refused for completed orders),
// the details page (loading, unavailable, the execution status and its refused change in a snack bar, the
// edit action by right, the hosted sections' order) and the form dialog's save.
#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/state/notifier_provider.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/work_orders/testing/work_order_sections_demo.h"
#include "src/modules/work_orders/testing/work_order_test_support.h"
#include "src/modules/work_orders/ui/work_order_details_page.h"
#include "src/modules/work_orders/ui/work_order_form_dialog.h"
#include "src/modules/work_orders/ui/work_order_form_rules.h"
#include "src/modules/work_orders/ui/work_orders_customer_contribution.h"
#include "src/modules/work_orders/ui/work_orders_page.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/testing/screen_action.h"

namespace talvaris::work_orders {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::Json;
using kit::backend::testing::InjectedFailure;
using kit::ui::make;
using kit::ui::WidgetPtr;

// The check is called with plain values, without a world or a backend. It answers with the key of
// the message to show, or nullopt when the plan may be saved.
TEST(WorkOrderFormRules, ThePlanCheckRunsBeforeAnyCall) {
  const kit::DateTime ten = kit::DateTime::local(2026, 3, 2, 10);
  const kit::DateTime eleven = kit::DateTime::local(2026, 3, 2, 11);
  struct Case {
    const char* name;
    WorkOrderSource source;
    std::optional<kit::DateTime> start;
    std::optional<kit::DateTime> end;
    std::optional<std::string_view> key;
  };
  // The source decides whether missing times matter: a request order needs both, a plan order may
  // have none or only a start. The order of the times is checked for either source, and strictly:
  // 10:00 to 10:00 is refused just like 11:00 to 10:00.
  const std::vector<Case> cases = {
      {"request order, both", WorkOrderSource::serviceRequest, ten, eleven, std::nullopt},
      {"request order, no end", WorkOrderSource::serviceRequest, ten, std::nullopt, "woFormDatesRequired"},
      {"request order, none", WorkOrderSource::serviceRequest, std::nullopt, std::nullopt,
       "woFormDatesRequired"},
      {"plan order, none", WorkOrderSource::maintenancePlan, std::nullopt, std::nullopt, std::nullopt},
      {"plan order, only start", WorkOrderSource::maintenancePlan, ten, std::nullopt, std::nullopt},
      {"10:00 to 10:00", WorkOrderSource::maintenancePlan, ten, ten, "woFormEndAfterStart"},
      {"end before start", WorkOrderSource::serviceRequest, eleven, ten, "woFormEndAfterStart"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected keys are string views and the result is compared as an optional, so a wrong key
    // fails as well as a missing one.
    EXPECT_EQ(workOrderFormPlanMessageKey(c.source, c.start, c.end), c.key);
  }
}

// An edit starts from the stored order and lays the form's fields over it. The links to request,
// customer and device change only when a request is handed in.
TEST(WorkOrderFormRules, TheEditedOrderKeepsStoredLinksWithoutARequest) {
  WorkOrder stored = testing::workOrderWithIds("w-1");
  stored.serviceRequestId = ServiceRequestId::require("r-1");
  stored.status = WorkOrderStatus::inProgress;
  // The padding is deliberate: the title and description must come out trimmed, and notes of three
  // spaces must become no value rather than a blank text.
  const WorkOrderFormFields fields{
      .title = "  Nowy  ", .description = " Opis ", .priority = WorkOrderPriority::high, .notes = "   "};
  const kit::DateTime now = kit::DateTime::utc(2026, 3, 1);
  // nullopt stands for a form that has no loaded request. The stored r-1 and c-1 must survive
  // this, or saving a title would detach the order from its request.
  const WorkOrder kept = editedWorkOrder(stored, std::nullopt, fields, now);
  EXPECT_EQ(kept.serviceRequestId, ServiceRequestId::from("r-1"));
  EXPECT_EQ(kept.customerId, CustomerId::require("c-1"));
  EXPECT_EQ(kept.title, "Nowy");
  EXPECT_EQ(kept.description, "Opis");
  EXPECT_EQ(kept.notes, std::nullopt);  // blanks are no notes
  // The form fields carry no status, so an order in progress must not fall back to another status
  // when its text is edited.
  EXPECT_EQ(kept.status, WorkOrderStatus::inProgress);
  // With a request given, its ids replace the stored ones together: r-1 becomes r-9 and the device
  // becomes d-9, so the order cannot point at one request and another request's device.
  const WorkOrder relinked =
      editedWorkOrder(stored,
                      ServiceRequest{ServiceRequestId::require("r-9"), CustomerId::require("c-9"),
                                     DeviceId::require("d-9"), "Inne"},
                      fields, now);
  EXPECT_EQ(relinked.serviceRequestId, ServiceRequestId::from("r-9"));
  EXPECT_EQ(relinked.deviceId, DeviceId::require("d-9"));
}

TEST(WorkOrdersCustomerContribution, RoutesEncodeTheIdAndLabelsKnowTheStatuses) {
  const WorkOrdersCustomerContribution& c = workOrdersCustomerContribution();
  EXPECT_EQ(c.key, "customer_machine_work_orders");
  EXPECT_EQ(c.sortOrder, 500);
  // The id has to stay one path segment. Unencoded, the slash in "w 1/x" would split it in two;
  // encoded, the space becomes %20 and the slash %2F.
  EXPECT_EQ(c.records.routeOf("w 1/x"), "/machine-service-work-orders/w%201%2Fx");
  EXPECT_EQ(c.records.routeOf(" w-1\n"), "/machine-service-work-orders/w-1");  // trimmed like a route
  EXPECT_EQ(c.records.routeOf("  "), "/machine-service-work-orders");          // a blank id opens the list
  EXPECT_EQ(c.records.statusLabelKey(std::string("waiting_for_parts")), "customerWorkWaitingParts");
  // A status outside the known ones gives no label key instead of a wrong one, and so does a
  // missing status.
  EXPECT_EQ(c.records.statusLabelKey(std::string("on_hold")), std::nullopt);
  EXPECT_EQ(c.records.statusLabelKey(std::nullopt), std::nullopt);
  // The count is pinned, so adding or dropping an allowed status has to be matched here.
  EXPECT_EQ(c.records.allowedStatuses.size(), 7u);
}

// The language above the app, for the tests that switch it.
const kit::StateProvider<std::string> screensLanguageProvider([](kit::Ref&) { return std::string("pl"); });

// The page fetch sends the card's customer and cursor and passes every backend fault on unchanged. It reads
// no page: the card's records section does, and refuses another organization's (the card bindings' test
// runs that case through the section's reading).
TEST(WorkOrdersCustomerContribution, TheRecordsFetchRunsTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  const WorkOrdersCustomerRecordsSpec& spec = workOrdersCustomerContribution().records;
  kit::Json sent;
  // The handler writes the parameters to a local of the test, which therefore has to outlive every
  // call the fake answers. An empty page is enough, since only the request is of interest.
  world.fake->onRpc("get_machine_work_orders_customer_records", [&sent](const Json& params, const auto&) {
    sent = params;
    return Json{{"schemaVersion", 1}, {"records", Json::array()}};
  });
  // The last argument is the cursor: "w-9" has to travel as after_id_input. The call must be
  // settled before the captured parameters are compared.
  auto page = spec.fetch(world.client, customers::CustomerRef::from("org-1", "c-1"), std::string("w-9"));
  world.settle(page);
  // Comparing the whole object also catches a parameter that was added or renamed, not just a
  // wrong value.
  EXPECT_EQ(
      sent,
      (Json{{"organization_id_input", "org-1"}, {"customer_id_input", "c-1"}, {"after_id_input", "w-9"}}));
  // The call is a lambda so that a run can start a fetch of its own. It passes no cursor, which
  // covers the first-page form of the request next to the one with "w-9" above.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_machine_work_orders_customer_records",
       .call =
           [&] {
             return talvaris::testing::discard(
                 spec.fetch(world.client, customers::CustomerRef::from("org-1", "c-1"), std::nullopt));
           }},
      talvaris::testing::passThroughFaultsWithoutRows());
}

// Joins the fake-backend world with a widget tester. The pages are mounted over the world's own
// provider container, so what a test does to the context, the backend or the language reaches the
// widgets on screen.
struct ScreensWorld : testing::WorkOrdersWorld {
  explicit ScreensWorld(std::vector<kit::Override> extra = {})
      : testing::WorkOrdersWorld(withNavigation(std::move(extra))),
        tester(std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
            .surfaceSize = {1400, 1400}, .locale = "pl", .wrap = [this](WidgetPtr w) -> WidgetPtr {
              return make<kit::ui::UncontrolledProviderScope>(container, std::move(w));
            }})) {}
  // The widget tree goes first, while the container it reads from and the list its navigation
  // callbacks write to still exist.
  ~ScreensWorld() override { tester.reset(); }

  // Navigating and pushing are both replaced by a recorder. They write to the same list, so a test
  // sees where the app wanted to go, but not by which of the two.
  std::vector<kit::Override> withNavigation(std::vector<kit::Override> extra) {
    extra.push_back(appNavigateToLocationProvider.overrideWithValue(
        std::function<void(const std::string&)>([this](const std::string& to) { visited.push_back(to); })));
    extra.push_back(appPushLocationProvider.overrideWithValue(
        std::function<void(const std::string&)>([this](const std::string& to) { visited.push_back(to); })));
    return extra;
  }
  // Takes a builder instead of a finished widget, because the page is created inside the app on
  // each build. The lambdas copy it, since they live on in the tree after this call returns. The
  // locale scope sits above the app and watches the language provider, so a new language rebuilds
  // everything below it.
  void show(std::function<WidgetPtr()> page) {
    const kit::StateProvider<std::string>* chosen = &screensLanguageProvider;
    tester->pumpWidget(
        make<kit::ui::Consumer>([page, chosen](kit::ui::BuildContext&, kit::ui::WidgetRef& ref) {
          return make<kit::ui::LocaleScope>(
              ref.watch(*chosen),
              make<material::MaterialApp>(
                  material::MaterialAppOptions{.home = [page](kit::ui::BuildContext&) -> WidgetPtr {
                    return make<material::Scaffold>(material::ScaffoldOptions{.body = page()});
                  }}));
        }));
    settle();
  }
  // Goes through the provider instead of mounting the page again, so open dialogs and typed drafts
  // stay in place while the texts change.
  void switchLanguage(const std::string& to) {
    container.read(screensLanguageProvider.notifier())->setState(to);
    settle();
  }
  // The world and the tester each have a loop, and work in one can queue work in the other: an
  // answer from the backend causes a rebuild, which may start another read. One pass could stop
  // halfway, hence three. The number is a fixed bound, so a longer chain needs another call.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      loop.runUntilIdle();
      tester->loop().runUntilIdle();
      tester->pumpAndSettle();
    }
  }
  bool shows(const std::string& text) { return tester->exists(find::text(text)); }
  bool has(const std::string& key) { return tester->exists(find::byKey(key)); }
  // Settles even when the tap did not land, and returns the tester's answer. Callers wrap it in
  // ASSERT_TRUE so that a missing control stops the test at the tap instead of at a later check.
  bool tap(const std::string& key) {
    const bool tapped = tester->tap(find::byKey(key));
    settle();
    return tapped;
  }

  std::vector<std::string> visited;
  std::unique_ptr<kit::ui::WidgetTester> tester;
};

std::function<WidgetPtr()> listPage() {
  return [] { return make<WorkOrdersPage>(); };
}
// The raw text goes through WorkOrderId::from, not require, so blank and padded ids can be tried
// as well.
std::function<WidgetPtr()> detailsPage(std::string id) {
  return [id] { return make<WorkOrderDetailsPage>(WorkOrderId::from(id)); };  // as the route reads it
}

TEST(WorkOrdersPage, ShowsTheOrdersAndSearchesThem) {
  ScreensWorld world;
  world.actAs("owner");
  world.show(listPage());
  EXPECT_TRUE(world.shows("Zlecenia serwisowe"));
  EXPECT_TRUE(world.shows("Przegląd sprężarki"));
  EXPECT_TRUE(world.shows("Mleczarnia Łowicz"));
  EXPECT_TRUE(world.shows("Atlas Copco GA 30 (SN-d-1)"));
  EXPECT_TRUE(world.has("work-order-edit-w-2"));
  // The en dash appears only when both planned times are set; an order lacking one shows a plain
  // "-". Finding it proves that a full schedule was rendered.
  EXPECT_TRUE(world.tester->exists(find::textContaining("\u2013")));  // the schedule of w-1
  // The text matches no order, so the empty message has to take the place of the table, not stand
  // beside an empty one.
  ASSERT_TRUE(world.tester->enterText(find::byKey("work-orders-search"), "nic takiego"));
  world.settle();
  EXPECT_TRUE(world.shows("Brak zleceń serwisowych"));
  EXPECT_FALSE(world.has("work-order-table"));
}

TEST(WorkOrdersPage, AFailedLoadShowsItsTextAndARetryThatLoads) {
  ScreensWorld world;
  // The failure is set up before the person is, so that the first load already meets it. It is
  // used up by that load: the retry below asks the same path and gets the orders.
  world.backend->inject("GET", "/rest/v1/work_orders", InjectedFailure::httpStatus(503));
  world.actAs("owner");
  world.show(listPage());
  EXPECT_TRUE(world.shows("Nie udało się pobrać zleceń serwisowych."));
  // The empty message must be absent here, since it would tell the person that there are no orders
  // when in fact nothing is known.
  EXPECT_FALSE(world.shows("Brak zleceń serwisowych"));
  ASSERT_TRUE(world.tap("work-orders-retry"));
  EXPECT_TRUE(world.shows("Przegląd sprężarki"));
}

TEST(WorkOrdersPage, CancelAsksFirstAndIsClosedForCompletedOrders) {
  ScreensWorld world;
  world.actAs("owner");
  world.show(listPage());
  // A completed order's button is disabled and says why; a cancelled one's stays enabled.
  EXPECT_FALSE(world.tester->isEnabled(find::byKey("work-order-cancel-w-4")));
  // Only completion closes the action: w-4 is completed and w-5 cancelled, and their buttons
  // differ.
  EXPECT_TRUE(world.tester->isEnabled(find::byKey("work-order-cancel-w-5")));
  ASSERT_TRUE(world.tap("work-order-cancel-w-1"));
  // The question carries the order's title after a blank line, so the person can see which row is
  // about to be cancelled.
  EXPECT_TRUE(world.shows("Czy na pewno chcesz anulować zlecenie?\n\nPrzegląd sprężarki"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-cancel"));  // declined
  // Declining must send nothing at all, which is why the requests are counted and not just the row
  // compared.
  EXPECT_EQ(world.patches(), 0u);
  ASSERT_TRUE(world.tap("work-order-cancel-w-1"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
  // Cancelling is a change of status: the row is still stored afterwards.
  EXPECT_EQ(world.storedRow("w-1")["status"], "cancelled");
}

TEST(WorkOrdersPage, ARowOpensItsDetails) {
  ScreensWorld world;
  world.actAs("owner");
  world.show(listPage());
  // The tap lands on the title text, not on a button, to show that the row itself reacts.
  ASSERT_TRUE(world.tester->tap(find::text("Przegląd okresowy")));
  world.settle();
  // The whole list is compared, so one tap must cause exactly one navigation. The recorder stands
  // in for the router, so the details page does not open here.
  EXPECT_EQ(world.visited, (std::vector<std::string>{"/machine-service-work-orders/w-2"}));
}

// An unknown id, an archived customer, a blank id and a missing right all end in the same
// unavailable view, so the page does not tell them apart by its key.
TEST(WorkOrderDetailsPage, ShowsProgressThenTheOrderOrUnavailable) {
  struct Case {
    const char* name;
    const char* id;
    const char* role;
    std::vector<std::string> keys;
    const char* key;
  };
  const std::vector<Case> cases = {
      {"an order", "w-1", "owner", {}, "work-order-details-ready"},
      {"an order of an archived customer", "w-3", "owner", {}, "work-order-details-unavailable"},
      {"no such order", "w-404", "owner", {}, "work-order-details-unavailable"},
      {"a padded route id", " w-1 ", "owner", {}, "work-order-details-ready"},
      {"a blank route id", " ", "owner", {}, "work-order-details-unavailable"},
      {"a member without a screen right", "w-1", "member", {}, "work-order-details-unavailable"},
      {"a member with view", "w-1", "member", {kWorkOrdersViewCapability}, "work-order-details-ready"},
  };
  // A new world for each case keeps the rights and loaded orders of one case from leaking into the
  // next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreensWorld world;
    // The rights are in place before the context is set, so the first load for o1 already sees
    // them. An owner is let in with an empty list, while a member needs the view capability.
    world.capabilityKeys["o1"] = c.keys;
    world.setContext(world.context(talvaris::testing::testOrganization("o1"), c.role));
    world.show(detailsPage(c.id));
    EXPECT_TRUE(world.has(c.key));
  }
}

TEST(WorkOrderDetailsPage, ItsLocationKeepsTheIdOneSegment) {
  EXPECT_EQ(workOrderDetailsLocation(WorkOrderId::require("w-1")), "/machine-service-work-orders/w-1");
  // "a/b c" becomes "a%2Fb%20c". With a bare slash the route would read "a" as the id and "b c" as
  // a further segment.
  EXPECT_EQ(workOrderDetailsLocation(WorkOrderId::require("a/b c")),
            "/machine-service-work-orders/a%2Fb%20c");
}

TEST(WorkOrderDetailsPage, OpensWhileTheFirstLoadRunsWithAProgressIndicator) {
  ScreensWorld world;
  // The injected timeout holds the request open until releasePending, which gives the test a
  // stable moment in which the first load is still running.
  world.backend->inject("GET", "/rest/v1/work_orders", InjectedFailure::timeout());
  world.setContext(world.context(talvaris::testing::testOrganization("o1"), "owner"));
  world.show(detailsPage("w-1"));
  EXPECT_TRUE(world.has("work-order-details-loading"));
  // Once released, the held request is answered and the page must move on by itself, without a
  // retry or a new mount.
  world.backend->releasePending();
  world.settle();
  EXPECT_TRUE(world.has("work-order-details-ready"));
}

TEST(WorkOrderDetailsPage, ExecutionStatusByState) {
  struct Case {
    const char* id;
    const char* key;
  };
  // While an order is open its key ends in the label on screen, here "Zaplanowane"; completed and
  // cancelled orders have a fixed English ending. A changed Polish label therefore breaks the
  // first key but not the other two.
  for (const Case& c : std::vector<Case>{{"w-1", "work-order-status-Zaplanowane"},
                                         {"w-4", "work-order-status-completed"},
                                         {"w-5", "work-order-status-cancelled"}}) {
    SCOPED_TRACE(c.id);
    ScreensWorld world;
    world.actAs("owner");
    world.show(detailsPage(c.id));
    EXPECT_TRUE(world.has(c.key));
  }
  ScreensWorld world;
  world.actAs("owner");
  world.show(detailsPage("w-5"));
  // The key alone says nothing about the wording, so the visible Polish text is checked once too.
  EXPECT_TRUE(world.shows("Status: Anulowane"));
}

// Runs the same choice twice in separate worlds: a member who may only view is refused, an owner
// succeeds. The selector is there for both, so the refusal comes only after the choice.
TEST(WorkOrderDetailsPage, AStatusChangeReloadsAndARefusalShowsInASnackBar) {
  ScreensWorld world;
  world.actAs("member", {kWorkOrdersViewCapability});
  world.show(detailsPage("w-1"));
  EXPECT_FALSE(world.has("work-order-details-edit"));  // no manage right: no edit
  ASSERT_TRUE(material::selectDropdownItem(*world.tester, find::byKey("work-order-status-Zaplanowane"),
                                           "W realizacji"));
  world.settle();
  EXPECT_TRUE(world.shows("Brak uprawnień do obsługi zleceń pracy."));
  // The refusal has to come before the write: a snack bar after a sent PATCH would be too late.
  EXPECT_EQ(world.patches(), 0u);

  ScreensWorld owner;
  owner.actAs("owner");
  owner.show(detailsPage("w-1"));
  EXPECT_TRUE(owner.has("work-order-details-edit"));
  ASSERT_TRUE(material::selectDropdownItem(*owner.tester, find::byKey("work-order-status-Zaplanowane"),
                                           "W realizacji"));
  owner.settle();
  // The label "W realizacji" is stored as "in_progress", so the row is compared with the stored
  // value and the screen with the label.
  EXPECT_EQ(owner.storedRow("w-1")["status"], "in_progress");
  // The key follows the current label, so finding the new one shows that the page took over the
  // new status after the write.
  EXPECT_TRUE(owner.has("work-order-status-W realizacji"));
}

// The sections are replaced by plain marker texts, so their places on the page can be compared
// without their real content or data.
TEST(WorkOrderDetailsPage, HostsTheSectionsInTheirOrderAndBillingOnlyWhenCompleted) {
  const auto label = [](std::string text) {
    return
        [text](kit::ui::BuildContext&, const WorkOrder&) -> WidgetPtr { return make<kit::ui::Text>(text); };
  };
  WorkOrderDetailsHostedSections hosted{
      .partsUsed = label("sekcja: części"),
      .completionReport = label("sekcja: raport"),
      .billingSummary = [](kit::ui::BuildContext&, const WorkOrder&,
                           const ActiveOrganizationContextFingerprint&) -> WidgetPtr {
        return make<kit::ui::Text>("sekcja: rozliczenie");
      }};
  // The two sections need different modules. Only finance is granted below, so the other one must
  // stay out even though it is contributed in the same way.
  std::vector<WorkOrderDetailsSection> contributed = {
      {.key = "service_finance",
       .requiredModuleKey = ModuleKey("finance"),
       .builder = [](kit::ui::BuildContext&, const WorkOrderId& id, const ScopeRecord&) -> WidgetPtr {
         return make<kit::ui::Text>("sekcja: finanse " + id.value());
       }},
      {.key = "service_workforce",
       .requiredModuleKey = ModuleKey("technicians"),
       .builder = [](kit::ui::BuildContext&, const WorkOrderId&, const ScopeRecord&) -> WidgetPtr {
         return make<kit::ui::Text>("sekcja: technicy");
       }}};
  // The access decision is already complete when asked for, so no section is waiting for it when
  // positions are measured. Every module other than finance is denied.
  const std::vector<kit::Override> overrides = {
      workOrderDetailsHostedSectionsProvider.overrideWithValue(hosted),
      workOrderDetailsSectionsProvider.overrideWithValue(contributed),
      currentModuleAccessProvider.overrideWith([](kit::Ref&, const ModuleKey& key) {
        return kit::Future<ModuleAccessDecision>::ready(
            key == ModuleKey("finance")
                ? ModuleAccessDecision::allowed()
                : ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
      })};
  // w-4 is completed and w-1 is not, which is the only difference that billing depends on here.
  for (const char* id : {"w-1", "w-4"}) {
    SCOPED_TRACE(id);
    ScreensWorld world(overrides);
    world.actAs("owner");
    world.show(detailsPage(id));
    // Order is read from the top edges: a smaller value stands higher on the page. The expected
    // run is execution status, parts, report, finance and, for a completed order, billing.
    const double parts = world.tester->rectOf(find::text("sekcja: części")).top;
    const double report = world.tester->rectOf(find::text("sekcja: raport")).top;
    const double finance = world.tester->rectOf(find::text(std::string("sekcja: finanse ") + id)).top;
    EXPECT_LT(world.tester->rectOf(find::byKey("work-order-execution-status")).top, parts);
    EXPECT_LT(parts, report);
    EXPECT_LT(report, finance);
    EXPECT_FALSE(world.shows("sekcja: technicy"));  // its module is not enabled
    const bool completed = std::string(id) == "w-4";
    // One comparison covers both directions: billing must be there for w-4 and must be absent for
    // w-1.
    EXPECT_EQ(world.shows("sekcja: rozliczenie"), completed);
    if (completed) {
      EXPECT_LT(finance, world.tester->rectOf(find::text("sekcja: rozliczenie")).top);
    }
  }
}

TEST(WorkOrderFormDialog, ChecksThePlanKeepsTheDraftOnFailureAndSavesTrimmed) {
  ScreensWorld world;
  world.actAs("owner");
  world.show(listPage());
  ASSERT_TRUE(world.tap("work-order-edit-w-1"));
  // From the table with the loaded request r-1: the summary shows its links.
  EXPECT_TRUE(world.shows("Klient: Mleczarnia Łowicz"));
  EXPECT_TRUE(world.shows("Zgłoszenie: Zgłoszenie r-1"));
  // The surrounding spaces must not reach the row: "  Nowy przegląd  " is stored as "Nowy
  // przegląd", and notes of blanks are stored without a value.
  ASSERT_TRUE(world.tester->enterText(find::byKey("work-order-form-title"), "  Nowy przegląd  "));
  ASSERT_TRUE(world.tester->enterText(find::byKey("work-order-form-notes"), "   "));
  // A 503 does not prove that the write was not carried out. The message therefore says that the
  // save cannot be confirmed and asks for a look at the order before trying again.
  world.backend->inject("PATCH", "/rest/v1/work_orders", InjectedFailure::httpStatus(503));
  ASSERT_TRUE(world.tap("work-order-form-save"));
  EXPECT_TRUE(
      world.shows("Nie można potwierdzić zapisu zlecenia. Szkic został zachowany. Sprawdź stan zlecenia "
                  "przed ponowieniem."));
  EXPECT_TRUE(world.has("work-order-form-save"));  // still open with the draft
  // The second Save types nothing anew. It succeeds with the kept draft because the injected
  // failure was spent on the first one.
  ASSERT_TRUE(world.tap("work-order-form-save"));
  EXPECT_FALSE(world.has("work-order-form-save"));
  EXPECT_EQ(world.storedRow("w-1")["title"], "Nowy przegląd");
  EXPECT_EQ(world.storedRow("w-1")["notes"], Json());
}

// Save sends one update with the typed title; while it is unanswered the button is off and a second press
// sends nothing; the answer closes the form with the row stored.
TEST(WorkOrderFormDialog, SaveSendsOneUpdateWhileItIsUnanswered) {
  ScreensWorld world;
  world.actAs("owner");
  world.show(listPage());
  ASSERT_TRUE(world.tap("work-order-edit-w-1"));
  ASSERT_TRUE(world.tester->enterText(find::byKey("work-order-form-title"), "Przegląd kotła"));
  // The PATCH stays unanswered until it is released below, so there is time for a second press
  // while the first save is under way.
  world.backend->inject("PATCH", "/rest/v1/work_orders", InjectedFailure::timeout());
  // Settles before counting, so a request that a press has only queued is counted too.
  const auto updates = [&] {
    world.settle();
    return world.backend->callsTo("PATCH", "/rest/v1/work_orders").size();
  };
  ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
      *world.tester, {.button = find::byKey("work-order-form-save"), .calls = updates, .press = [&] {
                        world.tap("work-order-form-save");
                      }}));
  EXPECT_TRUE(world.has("work-order-form-save"));
  // The release answers the one held request. The count is taken again afterwards, as a second
  // press must not have left an update waiting to be sent.
  world.backend->releasePending();
  world.settle();
  EXPECT_FALSE(world.has("work-order-form-save"));
  EXPECT_EQ(updates(), 1u);
  EXPECT_EQ(world.storedRow("w-1")["title"], "Przegląd kotła");
}

TEST(WorkOrderFormDialog, FromTheDetailsPageTheStoredLinksStay) {
  ScreensWorld world;
  world.actAs("owner");
  world.show(detailsPage("w-1"));
  // Unlike the table, the details page opens the form without a loaded request, so it shows a note
  // about the existing links in place of the request's summary.
  ASSERT_TRUE(world.tap("work-order-details-edit"));
  EXPECT_TRUE(world.has("work-order-form-existing-links"));
  // An empty title is caught in the form: the field shows its error and no PATCH leaves.
  ASSERT_TRUE(world.tester->enterText(find::byKey("work-order-form-title"), ""));
  ASSERT_TRUE(world.tap("work-order-form-save"));
  EXPECT_TRUE(world.shows("Pole wymagane"));
  EXPECT_EQ(world.patches(), 0u);
  // After a failed Save the errors follow a change of language.
  world.switchLanguage("de");
  // The German text appears without another Save, so the error on screen must be worded at build
  // time and not kept as a finished Polish sentence.
  EXPECT_TRUE(world.shows("Pflichtfeld"));
  EXPECT_FALSE(world.shows("Pole wymagane"));
}

TEST(WorkOrderFormDialog, ARequestOrderWithoutBothTimesIsRefusedLocally) {
  ScreensWorld world;
  // The order comes from a request and has a start but no end, the same case as "request order, no
  // end" in the rules test. Here the message has to reach the screen and stop the save.
  world.backend->setTable("work_orders",
                          Json::array({testing::workOrderRowOf({.id = "w-1", .plannedEnd = nullptr})}));
  world.actAs("owner");
  world.show(detailsPage("w-1"));
  ASSERT_TRUE(world.tap("work-order-details-edit"));
  ASSERT_TRUE(world.tap("work-order-form-save"));
  EXPECT_TRUE(world.shows("Wybierz planowany początek i koniec zlecenia."));
  EXPECT_EQ(world.patches(), 0u);
}

TEST(WorkOrderFormDialog, TheDateTilesShowThePlannedTimesInLocalTime) {
  // Set before the world is built, so the expected times do not depend on the machine's own zone.
  // Warsaw is one hour ahead of UTC on 2 March: 12:00Z is shown as 13:00.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  struct Row {
    const char* name;
    Json plannedEnd;
    const char* start;
    const char* end;
  };
  for (const Row& row :
       std::vector<Row>{{"both planned", "2026-03-02T12:00:00.000000Z", "2.03.2026 09:00", "2.03.2026 13:00"},
                        {"no end yet", nullptr, "2.03.2026 09:00", "Wybierz datę i godzinę"}}) {
    SCOPED_TRACE(row.name);
    ScreensWorld world;
    world.backend->setTable(
        "work_orders", Json::array({testing::workOrderRowOf({.id = "w-1", .plannedEnd = row.plannedEnd})}));
    world.actAs("owner");
    world.show(detailsPage("w-1"));
    ASSERT_TRUE(world.tap("work-order-details-edit"));
    // The text is looked for inside its own tile, so swapped start and end times would fail even
    // though both texts are on the page.
    EXPECT_TRUE(
        world.tester->exists(find::descendant(find::byKey("work-order-form-start"), find::text(row.start))));
    EXPECT_TRUE(
        world.tester->exists(find::descendant(find::byKey("work-order-form-end"), find::text(row.end))));
  }
}

TEST(WorkOrderFormDialog, DescriptionAndNotesOpenAtThreeLines) {
  ScreensWorld world;
  world.actAs("owner");
  world.show(detailsPage("w-1"));
  ASSERT_TRUE(world.tap("work-order-details-edit"));
  // The one-line title is the measure: three lines are two lines (of at least 16 each) taller.
  const double oneLine = world.tester->rectOf(find::byKey("work-order-form-title")).height();
  for (const char* key : {"work-order-form-description", "work-order-form-notes"}) {
    SCOPED_TRACE(key);
    EXPECT_GE(world.tester->rectOf(find::byKey(key)).height(), oneLine + 2 * 16);
  }
}

}  // namespace
}  // namespace talvaris::work_orders
