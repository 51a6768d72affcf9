// The mutation coordinator: capability checks before any write, the keyed locks (busy), supersession by a
// context or session change, denial reporting (the member's capability re-reads) and the follow-ups of a
// success (the dashboard revision and the list's reload).
#include "src/modules/service_requests/logic/service_request_mutation_coordinator.h"

#include <gtest/gtest.h>

#include "kit/backend/errors.h"

#include "src/identity/session_state_providers.h"
#include "src/modules/service_requests/logic/service_request_list_controller.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/testing/service_request_test_support.h"
#include "src/platform/dashboard_module_data_revision.h"

namespace talvaris::service_requests {
namespace {

using testing::makeServiceRequest;

struct CoordinatorWorld : testing::ServiceRequestsWorld {
  explicit CoordinatorWorld(const std::string& role = "owner", std::vector<std::string> keys = {}) {
    signIn(talvaris::testing::testProfile("p1"));
    capabilityKeys["org-1"] = std::move(keys);
    setContext(context(talvaris::testing::testOrganization("org-1"), role));
    loop.runUntilIdle();
  }
  std::shared_ptr<ServiceRequestMutationCoordinator> coordinator() {
    return container.read(serviceRequestMutationCoordinatorProvider);
  }
  kit::ProviderSubscription<kit::Provider<std::shared_ptr<ServiceRequestMutationCoordinator>>> keep =
      container.listen(serviceRequestMutationCoordinatorProvider, [](const auto&) {});
  kit::ProviderSubscription<kit::NotifierProvider<ServiceRequestListController>> list =
      container.listen(serviceRequestListProvider, [](const ServiceRequestListState&) {});
  // The revision is kept only while watched, as the dashboard does.
  kit::ProviderSubscription<kit::StateProvider<int>> dashboardWatch = container.listen(
      dashboardModuleDataRevisionProvider({serviceRequestsModuleKey(), OrganizationId::require("org-1")}),
      [](const int&) {});
  int dashboard(const std::string& org) {
    return container.read(
        dashboardModuleDataRevisionProvider({serviceRequestsModuleKey(), OrganizationId::require(org)}));
  }
  std::size_t capabilityReads() {
    return backend->callsTo("POST", std::string("/rest/v1/rpc/") + capabilitiesRpc).size();
  }
  template <class T>
  std::string outcome(const kit::Future<T>& f) {
    loop.runUntilIdle();
    if (!f.isReady()) return "pending";
    if (f.hasError()) {
      try {
        std::rethrow_exception(f.error());
      } catch (const std::exception& e) {
        return e.what();
      }
    }
    return testing::writeResultText(f.value());
  }
  ServiceRequestEditableFields fields() {
    return {.customerId = CustomerId::require("c-1"),
            .title = "Wyciek",
            .description = "Kocioł cieknie",
            .priority = ServiceRequestPriority::high};
  }
};

TEST(ServiceRequestMutationCoordinator, ASecondCreateWhileTheFirstRunsIsBusy) {
  CoordinatorWorld world;
  world.writer->hold = true;
  auto first = world.coordinator()->create(world.fields());
  auto second = world.coordinator()->create(world.fields());
  EXPECT_EQ(world.outcome(second), "ServiceRequestMutationBusyException");
  EXPECT_EQ(world.outcome(first), "pending");
  EXPECT_EQ(world.writer->calls, std::vector<std::string>{"create:org-1"});
  world.writer->releaseFirst();
  EXPECT_EQ(world.outcome(first), "success");
  world.writer->hold = false;
  EXPECT_EQ(world.outcome(world.coordinator()->create(world.fields())), "success");
  ASSERT_EQ(world.writer->creates.size(), 2u);
  EXPECT_EQ(world.writer->creates[0].organizationId, OrganizationId::require("org-1"));
  EXPECT_EQ(world.writer->creates[0].customerId, "c-1");
  EXPECT_EQ(world.writer->creates[0].priority, ServiceRequestPriority::high);
}

TEST(ServiceRequestMutationCoordinator, EditAndCancelOfOneRequestExcludeEachOtherNotOfTwo) {
  CoordinatorWorld world;
  world.writer->hold = true;
  const auto r1 = makeServiceRequest("r-1", "org-1");
  const auto r2 = makeServiceRequest("r-2", "org-1");
  auto edit = world.coordinator()->update(r1, world.fields());
  auto cancel = world.coordinator()->cancel(r1);
  auto otherEdit = world.coordinator()->update(r2, world.fields());
  EXPECT_EQ(world.outcome(cancel), "ServiceRequestMutationBusyException");
  EXPECT_TRUE(world.coordinator()->isLockHeld("org-1:r-1"));
  EXPECT_EQ(world.writer->calls, (std::vector<std::string>{"update:r-1", "update:r-2"}));
  EXPECT_EQ(world.writer->updates[0].expectedUpdatedAt, r1.updatedAt);
  world.writer->releaseFirst();
  world.writer->releaseFirst();
  EXPECT_EQ(world.outcome(edit), "success");
  EXPECT_EQ(world.outcome(otherEdit), "success");
  EXPECT_FALSE(world.coordinator()->isLockHeld("org-1:r-1"));
}

TEST(ServiceRequestMutationCoordinator, AContextOrSessionChangeSupersedesTheWrite) {
  struct Case {
    const char* name;
    std::function<void(CoordinatorWorld&)> change;
  };
  const std::vector<Case> cases{
      {"another organization",
       [](CoordinatorWorld& w) {
         w.setContext(w.context(talvaris::testing::testOrganization("org-2"), "owner"));
       }},
      {"a new session with the same organization",
       [](CoordinatorWorld& w) {
         w.container.read(sessionAuthEpochProvider.notifier())->update([](int e) { return e + 1; });
         w.loop.runUntilIdle();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoordinatorWorld world;
    world.writer->hold = true;
    auto create = world.coordinator()->create(world.fields());
    world.loop.runUntilIdle();
    const int before = world.dashboard("org-1");
    c.change(world);
    world.writer->releaseFirst();
    EXPECT_EQ(world.outcome(create), "ServiceRequestMutationSupersededException");
    EXPECT_EQ(world.dashboard("org-1"), before);
    const PlatformContext opened = talvaris::testing::OrganizationContextTestWorld::context(
        talvaris::testing::testOrganization("org-1"), "owner");
    EXPECT_FALSE(world.coordinator()->isLockHeld(ServiceRequestMutationCoordinator::createLockKey(
        *ActiveOrganizationContextFingerprint::tryFrom(&opened))));
  }
}

TEST(ServiceRequestMutationCoordinator, RefusesWithoutTheCapabilityOrForAnotherOrganizationWithoutACall) {
  struct Case {
    const char* name;
    std::string role;
    std::vector<std::string> keys;
    std::string write;  // create, update, update-foreign, cancel
    std::string expected;
  };
  const std::vector<Case> cases{
      {"an owner's update of another organization's request", "owner", {}, "update-foreign", "denied"},
      {"a member with manage but not cancel: cancel",
       "member",
       {"service_requests.view", "service_requests.manage"},
       "cancel",
       "denied"},
      {"a member with manage but not cancel: edit",
       "member",
       {"service_requests.view", "service_requests.manage"},
       "update",
       "success"},
      {"a member with view only: create", "member", {"service_requests.view"}, "create", "denied"},
      {"a customer: create", "customer", {}, "create", "denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoordinatorWorld world(c.role, c.keys);
    const std::size_t reads = world.capabilityReads();
    kit::Future<ServiceRequestWriteResult> write =
        c.write == "create"   ? world.coordinator()->create(world.fields())
        : c.write == "cancel" ? world.coordinator()->cancel(makeServiceRequest("r-1", "org-1"))
        : c.write == "update-foreign"
            ? world.coordinator()->update(makeServiceRequest("s-1", "org-2"), world.fields())
            : world.coordinator()->update(makeServiceRequest("r-1", "org-1"), world.fields());
    EXPECT_EQ(world.outcome(write), c.expected);
    if (c.expected == "denied") {
      EXPECT_TRUE(world.writer->calls.empty());
      EXPECT_EQ(world.capabilityReads(), reads) << "a refusal before the call reports no denial";
    }
  }
}

TEST(ServiceRequestMutationCoordinator, ReportsOnlyABackendDenialAndMarksOnlyASuccess) {
  struct Case {
    const char* name;
    ServiceRequestWriteResult answer;
    bool throws;
    std::string expected;
    std::size_t reports;  // the member's capability re-reads it causes
    int dashboard;
    bool listReloads;
  };
  using Code = WriteOutcome;
  const std::vector<Case> cases{
      {"success", ServiceRequestWriteSuccess{}, false, "success", 0, 1, true},
      {"denied", ServiceRequestWriteFailure{Code::denied}, false, "denied", 1, 0, false},
      {"conflict", ServiceRequestWriteFailure{Code::conflict}, false, "conflict", 0, 0, false},
      {"invalid", ServiceRequestWriteFailure{Code::invalid}, false, "invalidCommand", 0, 0, false},
      {"blocked", ServiceRequestWriteBlocked{{ServiceRequestWriteBlockerCode::linkedMachineServiceWorkOrder}},
       false, "blocked:linked", 0, 0, false},
      {"a thrown authorization denial", {}, true, "unavailable", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoordinatorWorld world("member", {"service_requests.view", "service_requests.manage"});
    world.writer->next = c.answer;
    if (c.throws)
      world.writer->throwing = std::make_exception_ptr(kit::backend::BackendError(403, "42501", "refused"));
    const std::size_t reads = world.capabilityReads();
    const std::size_t listReads = world.store->calls.size();
    EXPECT_EQ(world.outcome(world.coordinator()->create(world.fields())), c.expected);
    world.loop.runUntilIdle();
    EXPECT_EQ(world.capabilityReads() - reads, c.reports);
    EXPECT_EQ(world.dashboard("org-1"), c.dashboard);
    EXPECT_EQ(world.store->calls.size() > listReads, c.listReloads);
  }
}

}  // namespace
}  // namespace talvaris::service_requests
