// One portal device's details over the portal calls of a fake backend: who may read at all, which modules
// gate what is read (an optional module off means its call is never made), a device the customer does
// not have (none, another customer's, another than asked), and a failed read.
#include "src/modules/customer_portal/logic/customer_portal_device_details.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/testing/portal_state_shown.h"
#include "src/platform/membership_role.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::customer_portal {
namespace {

namespace DetailsStatus = testing::shown;
using kit::Json;
using testing::shownOf;

// The customer c-1's device d-1 at its location l-1, as the portal calls answer them.
Json detailsDevice(const std::string& id = "d-1", const std::string& customer = "c-1") {
  // Runs the details controller against a fake backend and checks the state it settles in. The
  // JSON helpers build matching replies, the knobs answer the module decisions, and the world
  // registers portal calls that log their names. A test sets the context, then open() subscribes,
  // runs the loop until idle and returns the state. The tables vary the role, customer, modules
  // and replies, and the failure test adds a refresh on the same controller.
  return Json{{"id", id},
              {"customer_id", customer},
              {"location_id", "l-1"},
              {"manufacturer", "Viessmann"},
              {"model", "Vitodens"},
              {"serial_number", "77"},
              {"status", "active"},
              {"created_at", "2025-01-01T08:00:00Z"},
              {"updated_at", "2025-01-01T08:00:00Z"}};
}
// The id and customer match those in the device fixture, and the controller attaches a location
// only when both do.
Json portalLocation() {
  return Json{{"id", "l-1"},
              {"customer_id", "c-1"},
              {"name", "Hala A"},
              {"created_at", "2025-01-01T08:00:00Z"},
              {"updated_at", "2025-01-01T08:00:00Z"}};
}

// A base class of the world, so that it is constructed before the world member whose initializer
// calls knobOverrides().
struct DeviceDetailsKnobs {
  std::set<std::string> denied;
  std::vector<kit::Override> knobOverrides() {
    // The lambda holds this and looks into the set when a decision is asked for. That is why the
    // derived constructor can fill the set after the overrides are made, and why the object must
    // stay where it was built.
    return {currentModuleAccessProvider.overrideWith(
        [this](kit::Ref&, const ModuleKey& key) -> kit::Future<ModuleAccessDecision> {
          if (denied.count(key.value()))
            return kit::Future<ModuleAccessDecision>::ready(
                ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
          return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
        })};
  }
};

struct DeviceDetailsWorld : DeviceDetailsKnobs {
  explicit DeviceDetailsWorld(std::set<std::string> off = {}) {
    denied = std::move(off);
    // The handlers capture this and append to calls. They are registered in the constructor's
    // body, when that member, declared after the world, already exists.
    world.backend->onRpc("get_customer_portal_device", [this](const Json& params, const auto&) {
      calls.push_back("device");
      const std::string asked(params.at("device_id_input").asString());
      // An unknown id such as d-9 gets an empty list, which the controller shows as no such
      // device.
      if (asked != "d-1" && asked != "d-of-c-2" && asked != "d-2") return Json::array({});
      // "d-of-c-2" answers with another customer's device, "d-2" with the device d-1.
      return Json::array({asked == "d-of-c-2" ? detailsDevice("d-of-c-2", "c-2") : detailsDevice()});
    });
    world.backend->onRpc("get_customer_portal_locations", [this](const Json&, const auto&) {
      calls.push_back("locations");
      return Json::array({portalLocation()});
    });
    world.backend->onRpc("get_customer_portal_device_maintenance_schedule", [this](const Json&, const auto&) {
      calls.push_back("schedule");
      // One item, which the schedule size check in the first test counts on.
      return Json::array({Json{
          {"plan_id", "m-1"}, {"device_id", "d-1"}, {"title", "Przegląd"}, {"next_due_date", "2027-03-15"}}});
    });
    world.backend->onRpc("get_customer_portal_device_service_history", [this](const Json&, const auto&) {
      calls.push_back("history");
      // The history is empty, so only the call log can tell whether it was read.
      return Json::array({});
    });
  }
  // Builds a signed-in context with one organization, which is also the active one. Passing no
  // customer gives a scope that names none, which the controller refuses even for the customer
  // role.
  static PlatformContext as(const std::string& role, std::optional<std::string> customer) {
    PlatformIdentity identity{ProfileId::require("p1"), "Celina", "K", "c@example.com", {}};
    const OrganizationId org = OrganizationId::require("org-1");
    return PlatformContext(identity,
                           {{org, membershipRoleFromWire(role).value(), true,
                             CustomerPortalAccessScope::fromAuthorizedCustomerId(customer)}},
                           org);
  }
  const CustomerPortalDeviceDetailsState& open(const std::string& text) {
    const DeviceId deviceId = DeviceId::require(text);
    // Subscribed before the loop runs, because without a listener the controller would be disposed
    // of before its load ends.
    auto subscription = world.container.listen(customerPortalDeviceDetailsControllerProvider(deviceId),
                                               [](const auto*, const auto&) {});
    // Holding it as a pointer to void hides the subscription's type, and the shared pointer still
    // destroys it as the right one.
    watch = std::make_shared<decltype(subscription)>(std::move(subscription));
    // build() only queues the load, so the state before this call would still be loading.
    world.loop.runUntilIdle();
    return world.container.read(customerPortalDeviceDetailsControllerProvider(deviceId));
  }
  bool called(const std::string& call) const { return std::count(calls.begin(), calls.end(), call) > 0; }

  talvaris::testing::OrganizationContextTestWorld world{knobOverrides()};
  std::vector<std::string> calls;
  std::shared_ptr<void> watch;  // keeps the auto-disposing controller, as a page would
};

TEST(CustomerPortalDeviceDetails, ReadsOnlyWhatTheContextAndModulesAllow) {
  struct Case {
    const char* name;
    const char* role;
    std::optional<std::string> customer;
    std::set<std::string> off;
    const char* device;
    testing::PortalStateShown status;
    // The two lists need not name every call: the row without maintenance says nothing about
    // locations.
    std::vector<std::string> made;     // calls made
    std::vector<std::string> notMade;  // calls never made
  };
  // The padded row expects loaded, which requires the scope to trim the id to c-1, because the
  // controller compares it with the device's customer. The blank row has nothing left to name a
  // customer and is forbidden before a call is made. The d-of-c-2 and d-2 rows get a device back
  // and still end as not found, without a history read.
  const std::vector<Case> cases{
      {"customer",
       "customer",
       "c-1",
       {},
       "d-1",
       DetailsStatus::loaded,
       {"device", "locations", "schedule", "history"},
       {}},
      {"no maintenance",
       "customer",
       "c-1",
       {"maintenance"},
       "d-1",
       DetailsStatus::loaded,
       {"device", "history"},
       {"schedule"}},
      {"no history, no locations",
       "customer",
       "c-1",
       {"service_history", "locations"},
       "d-1",
       DetailsStatus::loaded,
       {"device", "schedule"},
       {"history", "locations"}},
      {"not the customer's device",
       "customer",
       "c-1",
       {},
       "d-9",
       DetailsStatus::notFound,
       {"device"},
       {"history"}},
      {"another customer's device",
       "customer",
       "c-1",
       {},
       "d-of-c-2",
       DetailsStatus::notFound,
       {"device"},
       {"history"}},
      {"another device than asked",
       "customer",
       "c-1",
       {},
       "d-2",
       DetailsStatus::notFound,
       {"device"},
       {"history"}},
      {"a padded customer",
       "customer",
       " c-1\t",
       {},
       "d-1",
       DetailsStatus::loaded,
       {"device", "locations", "schedule", "history"},
       {}},
      {"a blank customer", "customer", "  ", {}, "d-1", DetailsStatus::forbidden, {}, {"device"}},
      {"a member", "member", std::nullopt, {}, "d-1", DetailsStatus::forbidden, {}, {"device"}},
      {"a customer without a customer",
       "customer",
       std::nullopt,
       {},
       "d-1",
       DetailsStatus::forbidden,
       {},
       {"device"}},
      {"portal off",
       "customer",
       "c-1",
       {"customer_portal"},
       "d-1",
       DetailsStatus::moduleDenied,
       {},
       {"device"}},
      {"devices off", "customer", "c-1", {"devices"}, "d-1", DetailsStatus::moduleDenied, {}, {"device"}},
  };
  for (const Case& c : cases) {
    // A fresh world per row keeps the call log and the denied modules of one row out of the next.
    DeviceDetailsWorld w(c.off);
    // Set before open(), so that build() captures this context and its first refresh loads for it.
    w.world.setContext(DeviceDetailsWorld::as(c.role, c.customer));
    const CustomerPortalDeviceDetailsState& state = w.open(c.device);
    EXPECT_EQ(shownOf(state), c.status) << c.name;
    for (const std::string& call : c.made) EXPECT_TRUE(w.called(call)) << c.name << ": " << call;
    for (const std::string& call : c.notMade) EXPECT_FALSE(w.called(call)) << c.name << ": " << call;
    // The other outcomes carry no details, so the checks below would not apply to them.
    if (c.status != DetailsStatus::loaded) continue;
    ASSERT_TRUE(state.device) << c.name;
    EXPECT_EQ(state.device->id, "d-1") << c.name;
    // One item is expected unless maintenance is off, when the read is skipped and the list stays
    // empty.
    EXPECT_EQ(state.maintenanceSchedule.size(), c.off.count("maintenance") ? 0u : 1u) << c.name;
    EXPECT_EQ(state.location.has_value(), !c.off.count("locations")) << c.name;
  }
}

TEST(CustomerPortalDeviceDetails, AFailedReadIsAFailureAndARefreshRecovers) {
  DeviceDetailsWorld w;
  // The injected error stands in for the device call's reply, and the refresh below counts on it
  // being spent by the first request. The handler registered by the world then answers the second.
  w.world.backend->inject("POST", "/rest/v1/rpc/get_customer_portal_device",
                          kit::backend::testing::InjectedFailure::postgres("XX000"));
  w.world.setContext(DeviceDetailsWorld::as("customer", "c-1"));
  EXPECT_EQ(shownOf(w.open("d-1")), DetailsStatus::failure);
  // open() left a subscription in place, so this is the controller that failed and not a new one.
  auto controller = w.world.container.read(
      customerPortalDeviceDetailsControllerProvider(DeviceId::require("d-1")).notifier());
  kit::Future<void> refreshed = controller->refresh();
  // The refresh has only begun, and the loop has to run for its reads to finish.
  w.world.loop.runUntilIdle();
  EXPECT_EQ(shownOf(w.world.container.read(
                customerPortalDeviceDetailsControllerProvider(DeviceId::require("d-1")))),
            DetailsStatus::loaded);
}

// The replies must be of what was asked: a device of another customer or another id is not found, and a
// location of another customer is not shown.
TEST(CustomerPortalDeviceDetails, RepliesNamingAnotherCustomerOrDeviceAreNotShown) {
  struct Row {
    const char* name;
    const char* reply;  // "device" or "locations"
    const char* key;
    const char* value;
    testing::PortalStateShown status;
    bool location;
  };
  // Each row sets one field of one reply. The first sets the value it already has, as a control
  // showing that the rewrite alone changes nothing.
  const std::vector<Row> rows{
      {"as asked", "device", "customer_id", "c-1", DetailsStatus::loaded, true},
      {"a device of another customer", "device", "customer_id", "c-2", DetailsStatus::notFound, false},
      {"another device", "device", "id", "d-9", DetailsStatus::notFound, false},
      {"a location of another customer", "locations", "customer_id", "c-2", DetailsStatus::loaded, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DeviceDetailsWorld w;
    Json device = detailsDevice();
    Json location = portalLocation();
    // A reference, so the assignment below alters the chosen reply itself. It must come before the
    // handlers are registered, because they capture copies.
    Json& changed = std::string(row.reply) == "device" ? device : location;
    changed = kit::JsonObjectBuilder(changed).set(row.key, row.value).build();
    // Takes the place of the world's own handler and does not log, so this test checks the state
    // alone.
    w.world.backend->onRpc("get_customer_portal_device",
                           [device](const Json&, const auto&) { return Json::array({device}); });
    w.world.backend->onRpc("get_customer_portal_locations",
                           [location](const Json&, const auto&) { return Json::array({location}); });
    w.world.setContext(DeviceDetailsWorld::as("customer", "c-1"));
    const CustomerPortalDeviceDetailsState& state = w.open("d-1");
    EXPECT_EQ(shownOf(state), row.status);
    // The backend did return a device in the not-found rows, and it must not reach the state.
    EXPECT_EQ(state.device.has_value(), row.status == DetailsStatus::loaded);
    // A location of c-2 is left out while the device of c-1 still loads, so one mismatched section
    // does not fail the page.
    EXPECT_EQ(state.location.has_value(), row.location);
  }
}

}  // namespace
}  // namespace talvaris::customer_portal
