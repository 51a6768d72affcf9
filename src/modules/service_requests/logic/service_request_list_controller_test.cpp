// The service-request list controller: its six phases, the member's capability wait, stale results of an
// earlier context or load, and retry.
#include "src/modules/service_requests/logic/service_request_list_controller.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "src/modules/service_requests/testing/service_request_test_support.h"

namespace talvaris::service_requests {
namespace {

using Phase = kit::LoadPhase;

struct ListWorld : testing::ServiceRequestsWorld {
  ListWorld() { signIn(talvaris::testing::testProfile("p1")); }
  // Every state the controller publishes, in order.
  std::vector<std::string> seen;
  // Declared after seen because members are initialized in order and the callback appends to it.
  // The subscription also keeps the auto-disposing provider alive for the whole test, so one
  // controller's states are followed.
  kit::ProviderSubscription<kit::NotifierProvider<ServiceRequestListController>> sub = container.listen(
      serviceRequestListProvider, [this](const ServiceRequestListState& s) { seen.push_back(describe(s)); });
  // Joins the phase and the ids into one comparable text: a ready state with r-1 and r-2 becomes
  // "ready:r-1:r-2", and a state without items is just the phase name.
  static std::string describe(const ServiceRequestListState& s) {
    std::string text = kit::loadPhaseName(s.phase);
    for (const ServiceRequestReadModel& r : s.items) text += ":" + r.id.value();
    return text;
  }
  ServiceRequestListState state() { return container.read(serviceRequestListProvider); }
  std::string now() { return describe(state()); }
};

// Checks the resting phase of each row along with the number of store reads. The zero counts for
// the denied rows show that the capability decision comes before any read.
TEST(ServiceRequestListController, PublishesOneOfSixPhases) {
  struct Case {
    const char* name;
    std::optional<std::string> organization;  // none: no context
    std::string role;
    std::vector<std::string> keys;
    bool readFails;
    std::string expected;
    std::size_t storeCalls;
  };
  const std::vector<Case> cases{
      {"no organization", std::nullopt, "", {}, false, "idle", 0},
      {"a customer of the organization", "org-1", "customer", {}, false, "denied", 0},
      {"an owner, without any capability read", "org-1", "owner", {}, false, "ready:r-1:r-2", 1},
      {"an owner of an organization without requests", "org-empty", "owner", {}, false, "empty", 1},
      {"a failed read", "org-1", "owner", {}, true, "failure", 1},
      {"a member with the view capability",
       "org-1",
       "member",
       {"service_requests.view"},
       false,
       "ready:r-1:r-2",
       1},
      {"a member with other capabilities only",
       "org-1",
       "member",
       {"service_requests.manage", "devices.view"},
       false,
       "denied",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each row, so store calls and recorded states do not carry over from the
    // row before.
    ListWorld world;
    world.store->fail = c.readFails;
    // Only org-1 gets keys. The org-empty row needs none, because its owner is let through without
    // a capability read.
    world.capabilityKeys["org-1"] = c.keys;
    world.setContext(c.organization ? std::optional(world.context(
                                          talvaris::testing::testOrganization(*c.organization), c.role))
                                    : std::nullopt);
    world.loop.runUntilIdle();
    EXPECT_EQ(world.now(), c.expected);
    EXPECT_EQ(world.store->calls.size(), c.storeCalls);
    // Idle and denied are left out because they can be published without a load: a customer is
    // refused as soon as the context is seen.
    if (c.expected != "idle" && c.expected != "denied") {
      // Also guards the subtraction below, which would wrap around for an unsigned size under two.
      ASSERT_GE(world.seen.size(), 2u);
      EXPECT_EQ(world.seen[world.seen.size() - 2], "loading");
    }
  }
}

// A failed read of the keys must come out of the capability wait as a plain no. If it came out as
// an exception, load() would end in failure instead of denied.
TEST(ServiceRequestListController, AMemberWhoseKeysCannotBeReadIsDeniedNotFailed) {
  ListWorld world;
  world.backend->inject(
      "POST", std::string("/rest/v1/rpc/") + talvaris::testing::OrganizationContextTestWorld::capabilitiesRpc,
      kit::backend::testing::InjectedFailure::postgres("XX000"), 20);
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "member"));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.now(), "denied");
  // No list read may start while the capability is unproven.
  EXPECT_TRUE(world.store->calls.empty());
}

TEST(ServiceRequestListController, AnOrganizationSwitchDuringAReadNeverShowsTheOldList) {
  ListWorld world;
  // Held reads stay pending until they are released, which lets the organization change while the
  // first one is still open.
  world.store->hold = true;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  ASSERT_EQ(world.store->held.size(), 1u);
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  ASSERT_EQ(world.store->held.size(), 2u);
  // Completes both reads, so the answer for org-1 really arrives and has to be dropped by the
  // currency check, not merely outrun.
  world.store->releaseAll();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.now(), "ready:s-1");
  // Looks at every published state, since a brief flash of the old list would not show in the
  // final one.
  for (const std::string& s : world.seen) EXPECT_EQ(s.find("r-1"), std::string::npos) << s;
  EXPECT_EQ(world.seen.back(), "ready:s-1");
}

TEST(ServiceRequestListController, AnEqualContextDoesNotReloadAndRetryWithoutOneCallsNothing) {
  ListWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  EXPECT_EQ(world.store->calls.size(), 1u);
  // The context object is new but its fingerprint is equal, so the listener returns early and the
  // call count stays at one.
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"),
                                 "owner"));  // rebuilt, same identity, organization, role, scope
  EXPECT_EQ(world.store->calls.size(), 1u);
  EXPECT_EQ(world.now(), "ready:r-1:r-2");

  // Changes the stored data behind the controller's back; "ready:r-1" can then only come from a
  // second read, not from the list already held.
  world.store->requests["org-1"].pop_back();
  kit::Future<void> retried = world.container.read(serviceRequestListProvider.notifier())->retry();
  world.loop.runUntilIdle();
  EXPECT_TRUE(retried.isReady());
  EXPECT_EQ(world.now(), "ready:r-1");

  world.setContext(std::nullopt);
  // Counted after the context is cleared, so the comparison at the end covers the retry alone.
  const std::size_t calls = world.store->calls.size();
  // Without a workspace, retry() publishes idle and returns a ready future.
  kit::Future<void> idle = world.container.read(serviceRequestListProvider.notifier())->retry();
  world.loop.runUntilIdle();
  EXPECT_TRUE(idle.isReady());
  EXPECT_EQ(world.now(), "idle");
  EXPECT_EQ(world.store->calls.size(), calls);
}

TEST(ServiceRequestListController, AFailureAfterANewerLoadIsDropped) {
  ListWorld world;
  world.store->hold = true;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  auto controller = world.container.read(serviceRequestListProvider.notifier());
  // Starts a second load for the same context. The fingerprints are equal here, so only the
  // generation can tell the two loads apart.
  kit::spawn(controller->retry());
  world.loop.runUntilIdle();
  ASSERT_EQ(world.store->held.size(), 2u);
  // The first read fails late; the second, newer one publishes.
  auto [org, first] = world.store->held.front();
  // Removed from the queue so that releaseAll() below does not complete it a second time.
  world.store->held.pop_front();
  first.completeError(std::make_exception_ptr(ServiceRequestReadFailure()));
  world.loop.runUntilIdle();
  // The newer load is still waiting, so the state must remain loading after the older one's error.
  EXPECT_EQ(world.now(), "loading");
  world.store->releaseAll();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.now(), "ready:r-1:r-2");
  for (const std::string& s : world.seen) EXPECT_NE(s, "failure");
}

}  // namespace
}  // namespace talvaris::service_requests
