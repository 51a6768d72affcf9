// The portal's request state holders: a member gets no list and no call, a reply after an organization
// switch or a newer retry is dropped, device options follow the context; the create coordinator answers
// denied without a scope, refuses a second create of the same context as busy, ends a create that outlived
// its context as superseded (without reloading the list) and reloads the list after a success.
#include "src/modules/customer_portal/logic/portal_service_request_controllers.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "kit/async/helpers.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/testing/held_request_writer.h"
#include "src/platform/membership_role.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::customer_portal {
namespace {

using Phase = kit::LoadPhase;

// Builds a request row whose organization and customer the caller picks freely, so a test can make
// a row that disagrees with the scope it is read under. The ids go through require, and updatedAt
// equals createdAt. The priority and the device keep their defaults.
service_requests::ServiceRequestReadModel portalRequest(const std::string& id,
                                                        const std::string& organization,
                                                        const std::string& customer) {
  service_requests::ServiceRequestReadModel r{.id = ServiceRequestId::require(id),
                                              .organizationId = OrganizationId::require(organization),
                                              .customerId = CustomerId::require(customer)};
  r.title = "Zgłoszenie " + id;
  r.description = "Opis";
  r.createdAt = kit::DateTime::utc(2025, 3, 1, 8);
  r.updatedAt = r.createdAt;
  return r;
}

// The fake ports and the provider overrides that put them in place. It is a separate base of
// PortalRequestWorld because bases are constructed before members: store and writer must exist
// before the world member's initializer calls knobs().
struct PortalRequestKnobs {
  // A read store that logs each call and answers from rows, which is keyed by organization id. The
  // log and the held completers are mutable because the port's methods are const.
  struct Store final : CustomerServiceRequestReadStore {
    mutable std::vector<std::string> calls;
    mutable std::deque<kit::Completer<std::vector<service_requests::ServiceRequestReadModel>>> held;
    std::map<std::string, std::vector<service_requests::ServiceRequestReadModel>> rows;
    // Affects listForCustomer alone; getByIdForCustomer answers at once even when this is set.
    bool hold = false;
    kit::Future<std::vector<service_requests::ServiceRequestReadModel>> listForCustomer(
        OrganizationId org, CustomerId customer) const override {
      // Logged before the hold branch, so a read that is still waiting for its answer is counted
      // too.
      calls.push_back("list:" + org.value() + ":" + customer.value());
      if (hold) {
        // Completers queue up in call order and stay in the deque after completion, so a test
        // addresses a read by its index: held[0] is the first list read of the world, held[1] the
        // second.
        held.emplace_back();
        return held.back().future();
      }
      auto found = rows.find(org.value());
      return kit::Future<std::vector<service_requests::ServiceRequestReadModel>>::ready(
          found == rows.end() ? std::vector<service_requests::ServiceRequestReadModel>{} : found->second);
    }
    // Looks among the organization's rows by request id without comparing the customer. A row of
    // customer c-2 is therefore handed back to a reader scoped to c-1, and the details tests can
    // see whether the controller itself turns it down.
    kit::Future<std::optional<service_requests::ServiceRequestReadModel>> getByIdForCustomer(
        OrganizationId org, CustomerId customer, ServiceRequestId id) const override {
      calls.push_back("get:" + id.value());
      // The conditional yields a temporary vector, a copy of the rows or an empty one, which the
      // range-for keeps alive for the whole loop. Checking count first keeps at() from throwing
      // for an organization without rows.
      for (const auto& r : rows.count(org.value()) ? rows.at(org.value())
                                                   : std::vector<service_requests::ServiceRequestReadModel>{})
        if (r.id == id)
          return kit::Future<std::optional<service_requests::ServiceRequestReadModel>>::ready(r);
      (void)customer;
      return kit::Future<std::optional<service_requests::ServiceRequestReadModel>>::ready(std::nullopt);
    }
  };
  using Writer = testing::HeldRequestWriter;
  std::shared_ptr<Store> store = std::make_shared<Store>();
  std::shared_ptr<Writer> writer = std::make_shared<Writer>();
  // The shared_ptrs are converted to the const port types the providers carry, while the test
  // keeps its own non-const handles to the same objects for setting rows and completing writes.
  std::vector<kit::Override> knobs() {
    return {customerServiceRequestReadStoreProvider.overrideWithValue(
                std::shared_ptr<const CustomerServiceRequestReadStore>(store)),
            customerServiceRequestWriterProvider.overrideWithValue(
                std::shared_ptr<const CustomerServiceRequestWriter>(writer))};
  }
};

struct PortalRequestWorld : PortalRequestKnobs {
  talvaris::testing::OrganizationContextTestWorld world{knobs()};
  // Makes a context with one membership, which is also the active organization. The identity is p1
  // in every context, so contexts differ by organization, role and customer; nullopt as the
  // customer stands for no customer scope. The role must be a name membershipRoleFromWire knows,
  // since its result is unwrapped with value().
  static PlatformContext as(const std::string& organization, const std::string& role,
                            std::optional<std::string> customer) {
    PlatformIdentity identity{ProfileId::require("p1"), "Celina", "K", "c@example.com", {}};
    const OrganizationId org = OrganizationId::require(organization);
    return PlatformContext(identity,
                           {{org, membershipRoleFromWire(role).value(), true,
                             CustomerPortalAccessScope::fromAuthorizedCustomerId(customer)}},
                           org);
  }
  // Keeps the autodisposing list alive as a screen would.
  void watchList() {
    // The new subscription is made before the assignment releases a previous one, so calling this
    // twice leaves no moment in which the list has no listener.
    listWatch = std::make_unique<
        kit::ProviderSubscription<kit::NotifierProvider<PortalServiceRequestListController>>>(
        world.container.listen(portalServiceRequestListProvider, [](const auto*, const auto&) {}));
  }
  Phase phase() { return world.container.read(portalServiceRequestListProvider).phase; }
  // Declared after world so that it is destroyed first: the subscription ends while the container
  // it listens to still exists.
  std::unique_ptr<kit::ProviderSubscription<kit::NotifierProvider<PortalServiceRequestListController>>>
      listWatch;
};

// An empty call log together with denied shows that the phase was decided from the context, not
// from an answer of the store.
TEST(PortalServiceRequestList, AMemberGetsNoListAndNoCall) {
  PortalRequestWorld w;
  w.world.setContext(PortalRequestWorld::as("org-1", "member", std::nullopt));
  w.watchList();
  w.world.loop.runUntilIdle();
  EXPECT_EQ(w.phase(), Phase::denied);
  EXPECT_TRUE(w.store->calls.empty());
}

// Covers the two ways an answer goes stale: the customer changed after the read was sent, or a
// newer load of the same customer replaced it. The held reads are, by index, org-1, org-2, first
// retry, second retry.
TEST(PortalServiceRequestList, DropsRepliesOfAnEarlierContextOrLoad) {
  PortalRequestWorld w;
  w.store->hold = true;
  w.world.setContext(PortalRequestWorld::as("org-1", "customer", "c-1"));
  w.watchList();
  w.world.loop.runUntilIdle();
  ASSERT_EQ(w.phase(), Phase::loading);
  ASSERT_EQ(w.store->held.size(), 1u);
  w.world.setContext(PortalRequestWorld::as("org-2", "customer", "c-9"));
  // The loop has not run since the switch, so this also pins that the new customer's read is sent
  // during setContext itself.
  ASSERT_EQ(w.store->held.size(), 2u);
  // The old answer carries a row while the new one is empty, so the two outcomes differ: taking
  // the old one would show ready here instead of loading.
  w.store->held[0].complete({portalRequest("old", "org-1", "c-1")});
  w.world.loop.runUntilIdle();
  EXPECT_EQ(w.phase(), Phase::loading);
  w.store->held[1].complete({});
  w.world.loop.runUntilIdle();
  EXPECT_EQ(w.phase(), Phase::empty);
  EXPECT_EQ(w.store->calls.back(), "list:org-2:c-9");

  // A failed read, then a retry: the late answer of the first is dropped.
  auto controller = w.world.container.read(portalServiceRequestListProvider.notifier());
  // Both retries run under the same org-2 fingerprint, so comparing fingerprints cannot tell their
  // answers apart; the generation ticket has to. Running the loop after each spawn lets the first
  // read reach the store before the second, which makes held[2] the older one.
  kit::spawn(controller->retry());
  w.world.loop.runUntilIdle();
  kit::spawn(controller->retry());
  w.world.loop.runUntilIdle();
  ASSERT_EQ(w.store->held.size(), 4u);
  w.store->held[2].complete({portalRequest("stale", "org-2", "c-9")});
  w.world.loop.runUntilIdle();
  EXPECT_EQ(w.phase(), Phase::loading);
  w.store->held[3].complete({portalRequest("fresh", "org-2", "c-9")});
  w.world.loop.runUntilIdle();
  ASSERT_EQ(w.phase(), Phase::ready);
  EXPECT_EQ(w.world.container.read(portalServiceRequestListProvider).items.at(0).id, "fresh");
}

// The rows "mine" and "theirs" lie in the same organization, and the fake store returns both by
// id, so "theirs" is denied on its customer alone. "missing" gets nullopt from the store and ends
// in the same phase, which gives the viewer no difference between the two cases.
TEST(PortalServiceRequestDetails, ShowsOnlyTheCustomersOwnRequest) {
  PortalRequestWorld w;
  w.store->rows["org-1"] = {portalRequest("mine", "org-1", "c-1"), portalRequest("theirs", "org-1", "c-2")};
  w.world.setContext(PortalRequestWorld::as("org-1", "customer", "c-1"));
  for (const auto& [id, phase] :
       std::vector<std::pair<std::string, kit::LoadPhase>>{{"mine", kit::LoadPhase::ready},
                                                           {"theirs", kit::LoadPhase::denied},
                                                           {"missing", kit::LoadPhase::denied}}) {
    // The subscription lives for one iteration, so each id is loaded, checked and let go before
    // the next one starts.
    auto watch = w.world.container.listen(portalServiceRequestDetailsProvider(ServiceRequestId::require(id)),
                                          [](const auto*, const auto&) {});
    w.world.loop.runUntilIdle();
    EXPECT_EQ(
        w.world.container.read(portalServiceRequestDetailsProvider(ServiceRequestId::require(id))).phase,
        phase)
        << id;
  }
}

// The store answers under the organization asked; a request it hands back naming another organization or
// another customer is not shown.
TEST(PortalServiceRequestDetails, ARequestNamingAnotherOrganizationOrCustomerIsDenied) {
  struct Row {
    const char* name;
    service_requests::ServiceRequestReadModel answer;
    kit::LoadPhase phase;
  };
  const std::vector<Row> rows{
      {"as asked", portalRequest("r-1", "org-1", "c-1"), kit::LoadPhase::ready},
      {"another organization", portalRequest("r-1", "org-2", "c-1"), kit::LoadPhase::denied},
      {"another customer", portalRequest("r-1", "org-1", "c-2"), kit::LoadPhase::denied},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PortalRequestWorld w;
    // Filed under org-1 whatever organization the answer names. With the second row, a read for
    // org-1 thus returns a request that says org-2, and the controller has to compare the
    // organization on the request itself.
    w.store->rows["org-1"] = {row.answer};
    w.world.setContext(PortalRequestWorld::as("org-1", "customer", "c-1"));
    auto watch =
        w.world.container.listen(portalServiceRequestDetailsProvider(ServiceRequestId::require("r-1")),
                                 [](const auto*, const auto&) {});
    w.world.loop.runUntilIdle();
    const PortalServiceRequestDetailsState& state =
        w.world.container.read(portalServiceRequestDetailsProvider(ServiceRequestId::require("r-1")));
    EXPECT_EQ(state.phase, row.phase);
    // Checks the state's rule in both directions: a denied state must not carry the rejected
    // request along.
    EXPECT_EQ(state.request.has_value(), row.phase == kit::LoadPhase::ready);
  }
}

// The store is asked for the page's request only for a portal customer: a blank scope customer is none.
TEST(PortalServiceRequestDetails, TheStoreIsAskedOnlyForAPortalCustomer) {
  struct Row {
    const char* name;
    const char* customer;
    kit::LoadPhase phase;
    std::vector<std::string> calls;
  };
  // The padded customer " c-1\t" must come out equal to the c-1 on the stored row, so the padding
  // has to be gone before the comparison. The blank one counts as no customer at all and ends
  // before the store is asked.
  const std::vector<Row> rows{
      {"a customer", "c-1", kit::LoadPhase::ready, {"get:r-1"}},
      {"a padded customer", " c-1\t", kit::LoadPhase::ready, {"get:r-1"}},
      {"a blank customer", " ", kit::LoadPhase::denied, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PortalRequestWorld w;
    w.store->rows["org-1"] = {portalRequest("r-1", "org-1", "c-1")};
    w.world.setContext(PortalRequestWorld::as("org-1", "customer", row.customer));
    const ServiceRequestId id = ServiceRequestId::require("r-1");
    auto watch =
        w.world.container.listen(portalServiceRequestDetailsProvider(id), [](const auto*, const auto&) {});
    w.world.loop.runUntilIdle();
    EXPECT_EQ(w.world.container.read(portalServiceRequestDetailsProvider(id)).phase, row.phase);
    // Compares the whole log, so a second read of the same request would fail the row just as a
    // missing one would.
    EXPECT_EQ(w.store->calls, row.calls);
  }
}

// Holds a started create and turns its present state into one word for comparison. It does not
// drive the loop, so a create reads as "running" until the test has run the loop far enough.
struct CreateRun {
  kit::Future<service_requests::ServiceRequestWriteResult> future;
  std::string outcome() const {
    // Has to come first: the error and the value are looked at only once the future has ended.
    if (!future.isReady()) return "running";
    if (future.hasError()) {
      try {
        // An exception_ptr does not reveal its type, so rethrowing into typed handlers is how busy
        // and superseded are told apart.
        std::rethrow_exception(future.error());
      } catch (const PortalServiceRequestMutationBusyException&) {
        return "busy";
      } catch (const PortalServiceRequestMutationSupersededException&) {
        return "superseded";
      } catch (...) {
        return "error";
      }
    }
    if (std::holds_alternative<service_requests::ServiceRequestWriteSuccess>(future.value()))
      return "success";
    const auto* failure = std::get_if<service_requests::ServiceRequestWriteFailure>(&future.value());
    // A result that is neither a success nor a denied failure reads as "failure", including the
    // case where get_if finds another alternative and returns null.
    return failure && failure->code == WriteOutcome::denied ? "denied" : "failure";
  }
};

TEST(PortalServiceRequestCreate, LocksPerContextAndSupersedesOnAContextChange) {
  PortalRequestWorld w;
  w.world.setContext(PortalRequestWorld::as("org-1", "member", std::nullopt));
  // Kept for the whole test, as is the one coordinator read below, so every create goes through
  // the same object and its locks while the context changes around it.
  auto held = w.world.container.listen(portalServiceRequestCreateCoordinatorProvider,
                                       [](const auto*, const auto&) {});
  auto coordinator = w.world.container.read(portalServiceRequestCreateCoordinatorProvider);
  CreateRun denied{coordinator->create({.title = "T", .description = "D"})};
  w.world.loop.runUntilIdle();
  EXPECT_EQ(denied.outcome(), "denied");
  EXPECT_TRUE(w.writer->sent.empty());

  w.world.setContext(PortalRequestWorld::as("org-1", "customer", "c-1"));
  w.watchList();
  w.world.loop.runUntilIdle();
  // Taken after the list's first load has settled, so any growth beyond it comes from the create.
  const std::size_t listReads = w.store->calls.size();
  CreateRun first{coordinator->create({.title = "Wyciek",
                                       .description = "Kocioł",
                                       .priority = service_requests::ServiceRequestPriority::high,
                                       .deviceId = DeviceId::require("d-1")})};
  // Started before the loop runs and with a different title: the lock depends on the acting
  // context, not on what is being created. The single entry in sent shows that the refused create
  // did not reach the writer.
  CreateRun second{coordinator->create({.title = "Drugi", .description = "D"})};
  w.world.loop.runUntilIdle();
  EXPECT_EQ(second.outcome(), "busy");
  ASSERT_EQ(w.writer->sent.size(), 1u);
  EXPECT_EQ(w.writer->sent[0].organizationId, "org-1");
  EXPECT_EQ(w.writer->sent[0].deviceId, DeviceId::from("d-1"));
  // The key for this context: identity p1, organization org-1, role customer and customer c-1 give
  // "create:p1:org-1:customer:c-1".
  EXPECT_TRUE(coordinator->isHeld("create:p1:org-1:customer:c-1"));
  w.writer->held[0].complete(service_requests::ServiceRequestWriteSuccess{});
  w.world.loop.runUntilIdle();
  EXPECT_EQ(first.outcome(), "success");
  EXPECT_FALSE(coordinator->isHeld("create:p1:org-1:customer:c-1"));
  EXPECT_GT(w.store->calls.size(), listReads);  // the list loaded again

  // The context changes while the write runs: superseded, and the list is not reloaded by it.
  CreateRun late{coordinator->create({.title = "T", .description = "D"})};
  w.world.loop.runUntilIdle();
  w.world.setContext(PortalRequestWorld::as("org-2", "customer", "c-9"));
  // Counted after the switch because the switch makes the list read for org-2 at once. Only a
  // reload caused by the create could raise the number from here on.
  const std::size_t readsAfterSwitch = w.store->calls.size();
  // Index 1 is this create, as the busy one left no entry at the writer. The write itself
  // succeeds, so superseded says that the result no longer belongs to the active context, not that
  // nothing was written.
  w.writer->held[1].complete(service_requests::ServiceRequestWriteSuccess{});
  w.world.loop.runUntilIdle();
  EXPECT_EQ(late.outcome(), "superseded");
  EXPECT_EQ(w.store->calls.size(), readsAfterSwitch);
  // The key names org-1 although org-2 is active now: the lock must be released for the context
  // the create began in, or a return to that context would find it busy.
  EXPECT_FALSE(coordinator->isHeld("create:p1:org-1:customer:c-1"));
}

// The list and the details share one read of the customer's data; each row runs for both.
struct HeldCustomerReads final : CustomerServiceRequestReadStore {
  // Both kinds of read are held here, and an entry leaves its deque when it is answered, so what
  // remains is exactly the unanswered reads.
  mutable std::deque<kit::Completer<std::vector<service_requests::ServiceRequestReadModel>>> lists;
  mutable std::deque<kit::Completer<std::optional<service_requests::ServiceRequestReadModel>>> gets;
  kit::Future<std::vector<service_requests::ServiceRequestReadModel>> listForCustomer(
      OrganizationId, CustomerId) const override {
    lists.emplace_back();
    return lists.back().future();
  }
  kit::Future<std::optional<service_requests::ServiceRequestReadModel>> getByIdForCustomer(
      OrganizationId, CustomerId, ServiceRequestId) const override {
    gets.emplace_back();
    return gets.back().future();
  }
  std::size_t pending() const { return lists.size() + gets.size(); }
  // Answers the oldest read with the request of `organization` and `customer`, or fails it.
  void answer(const std::string& organization, const std::string& customer, bool fail) {
    // Each run uses either the list or the details, so at most one deque has entries. At least one
    // read must be pending, because front() on an empty deque is undefined.
    if (!lists.empty()) {
      // The completer is copied out before pop_front destroys the element, and the copy completes
      // the future that was handed out earlier.
      kit::Completer<std::vector<service_requests::ServiceRequestReadModel>> c = lists.front();
      lists.pop_front();
      if (fail) return c.completeError(std::make_exception_ptr(kit::StateError("offline")));
      return c.complete({portalRequest("r-1", organization, customer)});
    }
    kit::Completer<std::optional<service_requests::ServiceRequestReadModel>> c = gets.front();
    gets.pop_front();
    if (fail) return c.completeError(std::make_exception_ptr(kit::StateError("offline")));
    c.complete(portalRequest("r-1", organization, customer));
  }
};

// Lets one scenario run against two controllers of different types. watch returns shared_ptr<void>
// to hide the subscription type; the pointer still destroys the real subscription when it is
// released.
struct CustomerReadUser {
  const char* name;
  std::function<std::shared_ptr<void>(kit::ProviderContainer&)> watch;
  std::function<std::string(kit::ProviderContainer&)> phase;
  std::function<kit::Future<void>(kit::ProviderContainer&)> retry;
};

std::string detailsPhaseName(kit::LoadPhase phase) {
  return kit::loadPhaseName(phase);
}

TEST(PortalCustomerRead, ListAndDetailsFollowTheCustomerAndDropLateAnswers) {
  const std::vector<CustomerReadUser> users = {
      {"list",
       [](kit::ProviderContainer& c) -> std::shared_ptr<void> {
         using Watch = decltype(c.listen(portalServiceRequestListProvider, [] {}));
         // The listen inside decltype is not evaluated, so only this one subscribes.
         return std::make_shared<Watch>(c.listen(portalServiceRequestListProvider, [] {}));
       },
       [](kit::ProviderContainer& c) {
         return kit::loadPhaseName(c.read(portalServiceRequestListProvider).phase);
       },
       [](kit::ProviderContainer& c) {
         return c.read(portalServiceRequestListProvider.notifier())->retry();
       }},
      {"details",
       [](kit::ProviderContainer& c) -> std::shared_ptr<void> {
         using Watch =
             decltype(c.listen(portalServiceRequestDetailsProvider(ServiceRequestId::require("r-1")), [] {}));
         return std::make_shared<Watch>(
             c.listen(portalServiceRequestDetailsProvider(ServiceRequestId::require("r-1")), [] {}));
       },
       [](kit::ProviderContainer& c) {
         return detailsPhaseName(
             c.read(portalServiceRequestDetailsProvider(ServiceRequestId::require("r-1"))).phase);
       },
       [](kit::ProviderContainer& c) {
         return c.read(portalServiceRequestDetailsProvider(ServiceRequestId::require("r-1")).notifier())
             ->retry();
       }},
  };
  for (const CustomerReadUser& user : users) {
    SCOPED_TRACE(user.name);
    auto reads = std::make_shared<HeldCustomerReads>();
    talvaris::testing::OrganizationContextTestWorld world(
        {customerServiceRequestReadStoreProvider.overrideWithValue(
            std::shared_ptr<const CustomerServiceRequestReadStore>(reads))});
    world.setContext(PortalRequestWorld::as("org-1", "customer", "c-1"));
    std::shared_ptr<void> watch = user.watch(world.container);
    world.loop.runUntilIdle();
    EXPECT_EQ(user.phase(world.container), "loading");

    // A failed read publishes failure; a retry loads again.
    reads->answer("org-1", "c-1", true);
    world.loop.runUntilIdle();
    EXPECT_EQ(user.phase(world.container), "failure");
    // Spawned rather than awaited, since the read it sends stays open until a later answer call.
    kit::spawn(user.retry(world.container));
    world.loop.runUntilIdle();
    EXPECT_EQ(user.phase(world.container), "loading");

    // Another customer meanwhile: the first answer is dropped, the new read's is shown.
    world.setContext(PortalRequestWorld::as("org-2", "customer", "c-9"));
    // The two are the retry's org-1 read and the org-2 read sent by the switch, oldest first, so
    // the next answer goes to the outdated one.
    ASSERT_EQ(reads->pending(), 2u);
    reads->answer("org-1", "c-1", false);
    world.loop.runUntilIdle();
    EXPECT_EQ(user.phase(world.container), "loading");
    reads->answer("org-2", "c-9", false);
    world.loop.runUntilIdle();
    EXPECT_EQ(user.phase(world.container), "ready");

    // No customer scope: denied; no context: idle, also on a retry; no read is sent for either.
    world.setContext(PortalRequestWorld::as("org-2", "member", std::nullopt));
    // Checked without running the loop: a change of context must replace the ready state at once,
    // so the previous customer's data does not linger until the next turn.
    EXPECT_EQ(user.phase(world.container), "denied");
    world.setContext(std::nullopt);
    EXPECT_EQ(user.phase(world.container), "idle");
    kit::spawn(user.retry(world.container));
    world.loop.runUntilIdle();
    EXPECT_EQ(user.phase(world.container), "idle");
    // Every earlier read has been answered by now, so zero proves that neither the member context,
    // the missing context nor the retry sent one.
    EXPECT_EQ(reads->pending(), 0u);
  }
}

}  // namespace
}  // namespace talvaris::customer_portal
