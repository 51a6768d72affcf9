// The portal host: its base states per context, the module-access gates, the loader's filters, and the
// reactions that keep a stale load from publishing (a context switch, an access decision re-evaluating,
// a second retry).
#include "src/modules/customer_portal/logic/customer_portal_host.h"

#include <gtest/gtest.h>

#include "kit/async/event_loop.h"
#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/customer_portal/data/customer_portal_read_repository.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/testing/customer_portal_screen_sources.h"
#include "src/modules/customer_portal/testing/portal_state_shown.h"
#include "src/modules/customers/testing/customer_row_json.h"
#include "src/modules/devices/testing/device_row_json.h"
#include "src/platform/membership_role.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::customer_portal {
namespace {

namespace Status = testing::shown;
using talvaris::testing::OrganizationContextTestWorld;
using testing::shownOf;

// How the faked decision of one module behaves: allowed and denied answer after a microtask,
// pending waits until the test completes it, and failed gives a future that already holds an
// error.
enum class HostAccess { allowed, denied, pending, failed };

devices::Device portalDevice(const std::string& id, const std::string& customer) {
  devices::Device device{.id = DeviceId::require(id)};
  device.customerId = CustomerId::require(customer);
  return device;
}
// The location belongs to c-1 whatever customer the load was for; the tests look only at how many
// locations there are.
customers::CustomerLocation portalLocation(const std::string& id) {
  return customers::CustomerLocation{.id = CustomerLocationId::require(id),
                                     .customerId = CustomerId::require("c-1")};
}
customers::Customer portalCustomer(const std::string& id, const std::string& organization,
                                   const std::string& name) {
  customers::Customer customer{.id = CustomerId::require(id),
                               .serviceCompanyId = OrganizationId::require(organization)};
  customer.name = name;
  return customer;
}

// The access answers and the loader, built before the world whose overrides read them.
struct PortalHostKnobs {
  // Read each time the overridden provider runs, so a change made later takes effect only once the
  // provider is invalidated. A test that wants another first answer sets it before enter().
  std::map<std::string, HostAccess> access{{"customer_portal", HostAccess::allowed},
                                           {"devices", HostAccess::allowed},
                                           {"locations", HostAccess::allowed},
                                           {"maintenance", HostAccess::allowed}};
  // Filled when the provider runs with a pending answer. Each such run puts in a new completer, so
  // a test completes the one of the latest run.
  std::map<std::string, kit::Completer<ModuleAccessDecision>> pendingAccess;

  // Stands in for the repository loader. It echoes the customer and organization of the request
  // and gives each included slice exactly one entry, so a size of 1 or 0 shows whether the slice
  // was asked for.
  struct FakeLoader final : CustomerPortalDataLoader {
    kit::Future<CustomerPortalData> load(CustomerPortalLoadRequest request) const override {
      // Recorded before the hold and fail switches are looked at, so the count covers the held and
      // the failed loads too.
      requests.push_back(request);
      // Holding wins over failing: with both set, the load waits for the test.
      if (hold) {
        held.emplace_back();
        return held.back().future();
      }
      if (fail)
        return kit::Future<CustomerPortalData>::failed(
            std::make_exception_ptr(CustomerPortalReadDeniedException()));
      CustomerPortalData data;
      customers::Customer customer{.id = request.customerId, .serviceCompanyId = request.organizationId};
      customer.name = "Mleczarnia";
      data.customer = customer;
      if (request.includeDevices) data.devices.push_back(portalDevice("d-1", request.customerId.value()));
      if (request.includeLocations) data.locations.push_back(portalLocation("l-1"));
      if (request.includeMaintenance)
        data.maintenanceSchedule.push_back({DeviceId::require("d-1"), "Przegląd", {}});
      return kit::Future<CustomerPortalData>::ready(std::move(data));
    }
    mutable std::vector<CustomerPortalLoadRequest> requests;
    // A deque does not move its elements when one is added at the end, so the first held load
    // stays where it is when a second one arrives.
    mutable std::deque<kit::Completer<CustomerPortalData>> held;
    bool hold = false;
    bool fail = false;
  };
  // Shared with the override, so the test and the controller use the same object and the test can
  // read the requests and flip the switches while the controller lives.
  std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();

  // Answered after a microtask, as the real decision is after its reads.
  static kit::Future<ModuleAccessDecision> later(ModuleAccessDecision decision) {
    // Shared because the microtask completes it after this function has returned.
    auto completer = std::make_shared<kit::Completer<ModuleAccessDecision>>();
    kit::EventLoop::current().postMicrotask([completer, decision] { completer->complete(decision); });
    return completer->future();
  }

  // The access override captures `this`, so the object has to stay in place for as long as the
  // world uses it.
  std::vector<kit::Override> knobOverrides() {
    return {currentModuleAccessProvider.overrideWith(
                [this](kit::Ref&, const ModuleKey& key) -> kit::Future<ModuleAccessDecision> {
                  switch (access[key.value()]) {
                    case HostAccess::allowed:
                      return later(ModuleAccessDecision::allowed());
                    case HostAccess::denied:
                      return later(ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
                    case HostAccess::pending:
                      pendingAccess[key.value()] = kit::Completer<ModuleAccessDecision>();
                      return pendingAccess[key.value()].future();
                    // Leaves the switch for the failed future below it.
                    case HostAccess::failed:
                      break;
                  }
                  return kit::Future<ModuleAccessDecision>::failed(
                      std::make_exception_ptr(kit::StateError("check")));
                }),
            customerPortalDataLoaderProvider.overrideWithValue(
                std::shared_ptr<const CustomerPortalDataLoader>(loader))};
  }
};

// The knobs are a base class because bases are built before members: knobOverrides() runs in the
// initializer of `world` and needs the access map and the loader by then.
struct PortalHostWorld : PortalHostKnobs {
  OrganizationContextTestWorld world{knobOverrides()};

  static PlatformContext portalContext(const std::string& organization, std::optional<std::string> customer,
                                       const std::string& role = "customer") {
    return testing::portalScreenContext(organization, role, std::move(customer));
  }
  // The state is read once after the context is set so that the controller is built on the first
  // entry. Running the loop until idle then lets the queued refresh, the access answers and a load
  // that isn't held finish.
  void enter(std::optional<PlatformContext> context) {
    world.setContext(std::move(context));
    (void)state();
    world.loop.runUntilIdle();
  }
  const CustomerPortalHostState& state() {
    return world.container.read(customerPortalHostControllerProvider);
  }
  std::shared_ptr<CustomerPortalHostController> controller() {
    return world.container.read(customerPortalHostControllerProvider.notifier());
  }
  // The answer is changed first and the provider invalidated next, so its new run picks up the new
  // answer. The loop is then run so that the controller has reacted before the test looks at it.
  void setAccess(const std::string& key, HostAccess a) {
    access[key] = a;
    world.container.invalidate(currentModuleAccessProvider(ModuleKey(key)));
    world.loop.runUntilIdle();
  }
};

TEST(CustomerPortalHost, BaseStatesFollowTheActingContext) {
  struct Case {
    const char* name;
    std::optional<PlatformContext> context;
    testing::PortalStateShown status;
    std::optional<std::string> organization;
    std::optional<std::string> customer;  // of the state, and of the load when there is one
  };
  // The scope alone is not enough, as the owner with c-1 shows: forbidden, although the state
  // still names the customer. The blank id gives no customer and is refused, while \" c-1\\t\" is
  // trimmed to c-1 and loads.
  for (const Case& c : std::vector<Case>{
           {"no organization", std::nullopt, Status::noActiveOrganization, std::nullopt, std::nullopt},
           {"member", PortalHostWorld::portalContext("org-1", std::nullopt, "member"), Status::forbidden,
            "org-1", std::nullopt},
           {"owner with a scope", PortalHostWorld::portalContext("org-1", "c-1", "owner"), Status::forbidden,
            "org-1", "c-1"},
           {"blank customer id", PortalHostWorld::portalContext("org-1", "  "), Status::forbidden, "org-1",
            std::nullopt},
           {"padded customer id", PortalHostWorld::portalContext("org-1", " c-1\t"), Status::loaded, "org-1",
            "c-1"},
           {"customer", PortalHostWorld::portalContext("org-1", "c-1"), Status::loaded, "org-1", "c-1"}}) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that neither the requests nor the context of one case reach
    // the next.
    PortalHostWorld w;
    w.enter(c.context);
    EXPECT_EQ(shownOf(w.state()), c.status);
    // The ids are turned into optional strings, so a missing id compares equal to the nullopt in
    // the table.
    EXPECT_EQ(w.state().organizationId ? std::optional(w.state().organizationId->value()) : std::nullopt,
              c.organization);
    EXPECT_EQ(w.state().customerId ? std::optional(w.state().customerId->value()) : std::nullopt, c.customer);
    // Exactly one request also shows that the first access notices do not start a second load
    // beside the one queued by build().
    ASSERT_EQ(w.loader->requests.size(), c.status == Status::loaded ? 1u : 0u);
    if (!w.loader->requests.empty()) EXPECT_EQ(w.loader->requests[0].customerId, *c.customer);
  }
}

TEST(CustomerPortalHost, ModuleDecisionsGateTheLoadAndItsSlices) {
  {
    PortalHostWorld w;
    // Set before enter(), so the denial is the first answer the controller sees and no earlier
    // load can hide a fault in the gate.
    w.access["customer_portal"] = HostAccess::denied;
    w.enter(PortalHostWorld::portalContext("org-1", "c-1"));
    EXPECT_EQ(shownOf(w.state()), Status::moduleDenied);
    EXPECT_TRUE(w.loader->requests.empty());
  }
  {
    PortalHostWorld w;
    // A denied slice does not deny the portal: the load runs and only its flag for devices is off.
    // The single location shows that the other slices are unaffected.
    w.access["devices"] = HostAccess::denied;
    w.enter(PortalHostWorld::portalContext("org-1", "c-1"));
    ASSERT_EQ(shownOf(w.state()), Status::loaded);
    ASSERT_EQ(w.loader->requests.size(), 1u);
    const CustomerPortalLoadRequest& sent = w.loader->requests[0];
    EXPECT_EQ(sent.customerId, "c-1");
    EXPECT_EQ(sent.organizationId, "org-1");
    EXPECT_FALSE(sent.includeDevices);
    EXPECT_TRUE(sent.includeLocations);
    EXPECT_TRUE(sent.includeMaintenance);
    EXPECT_TRUE(w.state().data->devices.empty());
    EXPECT_EQ(w.state().data->locations.size(), 1u);
  }
  {
    PortalHostWorld w;
    w.loader->fail = true;
    w.enter(PortalHostWorld::portalContext("org-1", "c-1"));
    // The error from the loader ends as the failure state. The first refresh has no caller to
    // report to, so the state is where it can be seen.
    EXPECT_EQ(shownOf(w.state()), Status::failure);
    EXPECT_FALSE(w.state().data);
  }
}

// The request count follows the steps: 1 after entering, 2 after devices resolve again, still 2
// while the portal is denied, 3 when it is allowed again, and still 3 while its decision is
// pending.
TEST(CustomerPortalHost, ReactsToModuleAccessChanges) {
  PortalHostWorld w;
  w.enter(PortalHostWorld::portalContext("org-1", "c-1"));
  ASSERT_EQ(shownOf(w.state()), Status::loaded);
  ASSERT_EQ(w.state().data->devices.size(), 1u);

  // Devices re-evaluate: the slice goes at once, the status stays; the resolved answer reloads everything.
  w.setAccess("devices", HostAccess::pending);
  EXPECT_EQ(shownOf(w.state()), Status::loaded);
  EXPECT_TRUE(w.state().data->devices.empty());
  EXPECT_EQ(w.state().data->locations.size(), 1u);
  // The completer answers the run that is waiting; the knob is set as well so that a later run of
  // the provider would not go back to pending.
  w.access["devices"] = HostAccess::allowed;
  w.pendingAccess["devices"].complete(ModuleAccessDecision::allowed());
  w.world.loop.runUntilIdle();
  EXPECT_EQ(shownOf(w.state()), Status::loaded);
  // The first load and one reload. The pending step by itself asked for nothing.
  EXPECT_EQ(w.loader->requests.size(), 2u);
  EXPECT_EQ(w.state().data->devices.size(), 1u);

  // The portal itself turned off, then back on.
  w.setAccess("customer_portal", HostAccess::denied);
  // The denial replaces the whole state without calling the loader, which is why the count further
  // down is 3 and not 4.
  EXPECT_EQ(shownOf(w.state()), Status::moduleDenied);
  w.setAccess("customer_portal", HostAccess::allowed);
  EXPECT_EQ(shownOf(w.state()), Status::loaded);
  EXPECT_EQ(w.loader->requests.size(), 3u);

  // While the portal's decision is loading nothing is read.
  w.setAccess("customer_portal", HostAccess::pending);
  EXPECT_EQ(shownOf(w.state()), Status::loading);
  // Unlike the devices step above, a pending portal decision drops all the data, because the
  // portal's access covers every slice.
  EXPECT_FALSE(w.state().data);
  EXPECT_EQ(w.loader->requests.size(), 3u);
  // A failed check of maintenance while data is present only empties that list.
  w.pendingAccess["customer_portal"].complete(ModuleAccessDecision::allowed());
  // The test then runs the loop, and the allowed portal with no data in the state leads to a new
  // load, so the maintenance step starts with a filled list.
  w.access["customer_portal"] = HostAccess::allowed;
  w.world.loop.runUntilIdle();
  ASSERT_EQ(shownOf(w.state()), Status::loaded);
  w.setAccess("maintenance", HostAccess::failed);
  EXPECT_EQ(shownOf(w.state()), Status::loaded);
  EXPECT_TRUE(w.state().data->maintenanceSchedule.empty());
}

TEST(CustomerPortalHost, AStaleLoadNeverPublishes) {
  PortalHostWorld w;
  // The loads stay open until the test completes them, so it decides the order in which the
  // answers arrive.
  w.loader->hold = true;
  w.enter(PortalHostWorld::portalContext("org-1", "c-1"));
  ASSERT_EQ(shownOf(w.state()), Status::loading);
  ASSERT_EQ(w.loader->held.size(), 1u);

  // The change of context makes the first load's ticket and snapshot outdated and queues a load
  // for org-2.
  w.enter(PortalHostWorld::portalContext("org-2", "c-9"));
  EXPECT_EQ(*w.state().organizationId, "org-2");
  EXPECT_EQ(shownOf(w.state()), Status::loading);
  // The first context's answer arrives late: dropped.
  CustomerPortalData stale;
  stale.customer = portalCustomer("c-1", "org-1", "Stary");
  // The first load resumes with this answer, finds that it may no longer continue, and returns
  // without publishing.
  w.loader->held[0].complete(stale);
  w.world.loop.runUntilIdle();
  // Still loading: the late answer neither shows its customer under org-2 nor ends the loading
  // phase of the second load.
  EXPECT_EQ(shownOf(w.state()), Status::loading);
  ASSERT_EQ(w.loader->held.size(), 2u);
  EXPECT_EQ(w.loader->requests[1].organizationId, "org-2");
  // Empty data is enough to count as loaded; the state is ready even without a customer.
  w.loader->held[1].complete(CustomerPortalData{});
  w.world.loop.runUntilIdle();
  EXPECT_EQ(shownOf(w.state()), Status::loaded);
  EXPECT_EQ(*w.state().organizationId, "org-2");
}

TEST(CustomerPortalHost, TwoQuickRetriesStartOneLoad) {
  PortalHostWorld w;
  // The first load has to be over before the retries, otherwise they would meet the refresh that
  // build() queued. Letting it fail gives a finished load and the state in which the page offers a
  // retry.
  w.loader->fail = true;
  w.enter(PortalHostWorld::portalContext("org-1", "c-1"));
  ASSERT_EQ(shownOf(w.state()), Status::failure);
  w.loader->fail = false;
  w.loader->hold = true;
  kit::Future<void> first = w.controller()->refresh();
  // Finds a refresh running and ends without starting another load.
  kit::Future<void> second = w.controller()->refresh();
  w.world.loop.runUntilIdle();
  // Two in all: the failed first load and a single retry. Without the running flag there would be
  // three.
  EXPECT_EQ(w.loader->requests.size(), 2u);
  ASSERT_EQ(w.loader->held.size(), 1u);
  w.loader->held[0].complete(CustomerPortalData{});
  w.world.loop.runUntilIdle();
  EXPECT_EQ(shownOf(w.state()), Status::loaded);
  // The first retry owns the load, so it becomes ready only after the held answer was completed,
  // and it carries no error.
  EXPECT_TRUE(first.isReady() && !first.hasError());
}

// Runs the real loader and repository against a faked backend, so the filters are tested on rows
// that went through the repository. `calls` notes the order in which the RPCs arrive.
struct PortalLoaderFixture : ::testing::Test {
  talvaris::testing::StoreTestWorld world;
  RepositoryCustomerPortalDataLoader loader{
      std::make_shared<const CustomerPortalReadRepository>(world.client)};
  std::vector<std::string> calls;

  void answer(const std::string& rpc, kit::Json reply) {
    // The name and reply are captured by value, so each call to that RPC gives the same reply and
    // adds one entry to `calls`.
    world.fake->onRpc(rpc, [this, rpc, reply](const kit::Json&, const kit::backend::testing::CallContext&) {
      calls.push_back(rpc);
      return reply;
    });
  }
  // The id is always c-1 and only the organization varies; a test that needs another id edits the
  // reply.
  static kit::Json customer(const std::string& organization) {
    return kit::Json::array({customers::testing::customerRowJson(
        {.id = "c-1", .organization = organization, .archivedColumn = false})});
  }
  static kit::Json device(const std::string& id, const std::string& customer) {
    return devices::testing::deviceRowJson(
        {.id = id, .customer = customer, .model = "GA", .serial = "SN", .archivedColumn = false});
  }
};

TEST_F(PortalLoaderFixture, ReadsInOrderAndDropsForeignRecords) {
  // The row has the requested id but another organization, so only the organization check can drop
  // it.
  answer("get_customer_portal_customer", customer("org-2"));
  answer("get_customer_portal_devices", kit::Json::array({device("d-1", "c-1"), device("d-2", "c-2")}));
  // Answered although locations are not requested, so a wrong call would show up in `calls` and
  // not as an unanswered RPC.
  answer("get_customer_portal_locations", kit::Json::array({}));
  answer("get_customer_portal_maintenance_schedule", kit::Json::array({}));
  auto loaded = loader.load({.customerId = CustomerId::require("c-1"),
                             .organizationId = OrganizationId::require("org-1"),
                             .includeDevices = true,
                             .includeLocations = false,
                             .includeMaintenance = true});
  world.settle(loaded);
  // A foreign customer or device is left out quietly; the load itself still succeeds.
  ASSERT_TRUE(loaded.isReady() && !loaded.hasError());
  const CustomerPortalData& data = loaded.value();
  EXPECT_FALSE(data.customer);  // of another organization
  ASSERT_EQ(data.devices.size(), 1u);
  EXPECT_EQ(data.devices[0].id, "d-1");
  // Checks two things at once: the reads run in this order, and locations, which were not
  // included, were not read.
  EXPECT_EQ(calls, (std::vector<std::string>{"get_customer_portal_customer", "get_customer_portal_devices",
                                             "get_customer_portal_maintenance_schedule"}));
}

// The load through the matrix: a refusal ends it (42501 and PGRST301 as the portal's denial), a customer of
// another organization leaves the data without a customer, and another customer's device is dropped.
TEST_F(PortalLoaderFixture, TheLoadRunsTheFaultMatrix) {
  // The starting answers are all good ones and describe as \"customer d-1\". The matrix then
  // disturbs one RPC at a time against this base.
  answer("get_customer_portal_customer", customer("org-1"));
  answer("get_customer_portal_devices", kit::Json::array({device("d-1", "c-1")}));
  answer("get_customer_portal_locations", kit::Json::array({}));
  answer("get_customer_portal_maintenance_schedule", kit::Json::array({}));
  // Puts the result into a short text so that the matrix can compare it: whether there is a
  // customer, then the device ids in order.
  const auto loadedAs = [](const CustomerPortalData& data) {
    std::string text = data.customer ? "customer" : "no customer";
    for (const devices::Device& d : data.devices) text += " " + d.id.value();
    return text;
  };
  const auto load = [&] {
    return talvaris::testing::answered(loader.load({.customerId = CustomerId::require("c-1"),
                                                    .organizationId = OrganizationId::require("org-1"),
                                                    .includeDevices = true,
                                                    .includeLocations = true,
                                                    .includeMaintenance = true}),
                                       loadedAs);
  };
  // The error is rethrown because an exception_ptr can only be examined by catching it. Any type
  // but the portal's own denial fails the match.
  const auto denied =
      talvaris::testing::FaultOutcome::matches([](std::exception_ptr error, talvaris::testing::StoreFault) {
        try {
          std::rethrow_exception(error);
        } catch (const CustomerPortalReadDeniedException&) {
          return ::testing::AssertionSuccess();
        } catch (...) {
          return ::testing::AssertionFailure() << "not the portal's denial";
        }
      });
  // Takes the text expected for the foreign reply, lets the other faults pass through as they are,
  // and replaces the outcome of two: missing privilege and an expired token must both arrive as
  // the portal's denial.
  const auto faults = [&](const char* foreignAnswer) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(talvaris::testing::FaultOutcome::answers(foreignAnswer)),
        {{talvaris::testing::StoreFault::insufficientPrivilege, denied},
         {talvaris::testing::StoreFault::jwtExpired, denied}});
  };
  // The two cases differ in what a foreign reply leaves behind. A customer of org-2 is dropped and
  // the device stays, \"no customer d-1\"; the extra device d-2 of c-2 is dropped and the customer
  // stays, \"customer d-1\".
  talvaris::testing::runStoreFaultMatrix(
      world, {
                 {{.name = "customer",
                   .method = "POST",
                   .path = "/rest/v1/rpc/get_customer_portal_customer",
                   .foreignReply = customer("org-2"),
                   .call = load},
                  faults("no customer d-1")},
                 {{.name = "devices",
                   .method = "POST",
                   .path = "/rest/v1/rpc/get_customer_portal_devices",
                   .foreignReply = kit::Json::array({device("d-1", "c-1"), device("d-2", "c-2")}),
                   .call = load},
                  faults("customer d-1")},
             });
}

// The customer read back is shown only when it is the one asked for, in the organization asked for.
TEST_F(PortalLoaderFixture, TheCustomerShownIsTheOneAskedInItsOrganization) {
  struct Row {
    const char* name;
    kit::Json answer;
    bool shown;
  };
  // Each refused row is wrong in one respect only: the second has the right id in org-2, the third
  // the right organization with the id changed to c-2. Losing either half of the loader's check
  // would therefore fail a row.
  const std::vector<Row> rows{
      {"the one asked", customer("org-1"), true},
      {"of another organization", customer("org-2"), false},
      {"another customer", kit::testing::jsonWith(customer("org-1"), {0, "id"}, "c-2"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    answer("get_customer_portal_customer", row.answer);
    // The include flags keep their default of false, so the customer is the only thing read and no
    // other RPC needs an answer here.
    auto loaded = loader.load(
        {.customerId = CustomerId::require("c-1"), .organizationId = OrganizationId::require("org-1")});
    world.settle(loaded);
    ASSERT_TRUE(loaded.isReady() && !loaded.hasError());
    // An assertion that stops the test, because the line after it reads the customer and must not
    // run on an empty one.
    ASSERT_EQ(loaded.value().customer.has_value(), row.shown);
    if (row.shown) {
      EXPECT_EQ(loaded.value().customer->id, "c-1");
    }
  }
}

}  // namespace
}  // namespace talvaris::customer_portal
