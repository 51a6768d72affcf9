// The customer card providers: what a card scope may read, answers that arrive after the scope changed,
// denials reported only for the current scope, the re-read on a data revision, and the write answers.
#include "src/modules/customers/ui/customer_card_providers.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/errors.h"
#include "src/modules/customers/testing/customer_card_screen_world.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/platform/dashboard_module_data_revision.h"

namespace talvaris::customers {
namespace {

using testing::CustomerCardScreenWorld;

// Runs the card providers in a CustomerCardScreenWorld and compares what they answer with how
// often the store was asked. A test first sets up the role, the module access and the store's
// answers, then builds a ProviderRun, which fixes the scope, subscribes to its card and lets
// everything settle. Errors are compared as text: an empty string for none, the code for a backend
// error, and the message for other exceptions. Later steps change the context, the data revision
// or the store's answer and look at the same scope again.
std::string errorText(const kit::AsyncValue<CustomerCardRead>& value) {
  if (!value.hasError()) return "";
  try {
    std::rethrow_exception(value.error());
  } catch (const kit::backend::BackendError& e) {
    return "backend " + e.code();
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Takes the scope from the world as it is at construction, so role and module changes have to be
// made before that. The subscription is a member and keeps the card listened to for as long as the
// run lives.
struct ProviderRun {
  explicit ProviderRun(CustomerCardScreenWorld& w) : world(w), scope(w.scope()) {
    sub = std::make_unique<kit::ProviderSubscription<kit::FutureProvider<CustomerCardRead>>>(
        world.tester.container().listen(customerCardReadProvider(scope), [](const auto&) {}));
    world.tester.pumpAndSettle();
  }
  // Reads with the scope of the start, even after the world has moved to another context; that is
  // how a test sees the old scope go stale.
  const kit::AsyncValue<CustomerCardRead>& card() {
    return world.tester.container().read(customerCardReadProvider(scope));
  }
  // A higher tick than before means that a denial was reported and the capabilities are to be read
  // again.
  int refreshTick() { return world.tester.container().read(organizationMemberCapabilityRefreshTickProvider); }
  CustomerCardScreenWorld& world;
  CustomerCardScope scope;
  std::unique_ptr<kit::ProviderSubscription<kit::FutureProvider<CustomerCardRead>>> sub;
};

TEST(CustomerCardProviders, ReadsOnlyWhatTheScopeAllows) {
  const std::string stale = StaleActiveOrganizationContextException::text;
  struct Case {
    const char* name;
    std::string role;
    std::set<std::string> keys;
    bool moduleAllowed;
    std::string error;
    int storeReads;
  };
  // The number of store reads shows where a case stopped. The member with only customers.manage
  // passes the role and module checks and fails on the view right, so the error is the stale one
  // and the count is 0.
  const std::vector<Case> cases{
      {"an owner", "owner", {}, true, "", 1},
      {"a member who may view", "member", {"customers.view"}, true, "", 1},
      {"a member without customers.view", "member", {"customers.manage"}, true, stale, 0},
      {"the module not allowed", "owner", {}, false, stale, 0},
      {"a customer role", "customer", {}, true, stale, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomerCardScreenWorld world;
    // Set before ProviderRun is built, so the first computation already sees the module as allowed
    // or not.
    world.tester.container().read(world.customersAllowed.notifier())->setState(c.moduleAllowed);
    world.setRole(c.role, c.keys);
    ProviderRun run(world);
    EXPECT_EQ(errorText(run.card()), c.error);
    EXPECT_EQ(world.store->reads, c.storeReads);
  }
}

// The card the store answers must be of the customer and the organization the scope asked for.
TEST(CustomerCardProviders, ACardOfAnotherCustomerOrOrganizationIsRefused) {
  struct Row {
    const char* name;
    std::function<void(CustomerCardRead&)> change;
    std::string error;
  };
  const std::vector<Row> rows{
      {"as asked", [](CustomerCardRead&) {}, ""},
      {"another customer", [](CustomerCardRead& card) { card.customer.id = CustomerId::require("c-other"); },
       "Customer card scope mismatch"},
      {"another organization",
       [](CustomerCardRead& card) {
         card.customer.serviceCompanyId = OrganizationId::require(testing::kCardOtherOrg);
       },
       "Customer card scope mismatch"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CustomerCardScreenWorld world;
    world.setRole("owner");
    // Starts from the world's own card and changes one field. The row without a change passes, so
    // the errors in the other rows come from that field alone.
    CustomerCardRead answer = *world.store->card;
    row.change(answer);
    world.store->onRead = [answer](const CustomerId&) {
      return kit::Future<CustomerCardRead>::ready(answer);
    };
    ProviderRun run(world);
    EXPECT_EQ(errorText(run.card()), row.error);
    // A refused card must leave no value behind next to its error.
    EXPECT_EQ(run.card().hasValue(), row.error.empty());
  }
}

TEST(CustomerCardProviders, DropsALateAnswerAndReportsDenialsOnlyForTheCurrentScope) {
  CustomerCardScreenWorld world;
  world.setRole("member", {"customers.view"});
  kit::Completer<CustomerCardRead> pending;
  // The read stays open until the test completes it, which leaves room to change the context in
  // between.
  world.store->onRead = [&](const CustomerId&) { return pending.future(); };
  ProviderRun run(world);
  // The count is taken after the run has settled, so the later comparison sees only what the late
  // answer adds.
  const int tick = run.refreshTick();
  world.setContext(talvaris::testing::OrganizationContextTestWorld::context(
      talvaris::testing::testOrganization(testing::kCardOtherOrg), "member"));
  // The late answer is a real denial, 403 with 42501, yet it belongs to a scope that is gone. The
  // card shows the stale error in its place, and the tick does not move.
  pending.completeError(std::make_exception_ptr(kit::backend::BackendError(403, "42501", "denied")));
  world.tester.pumpAndSettle();
  EXPECT_EQ(errorText(run.card()), StaleActiveOrganizationContextException::text);
  EXPECT_EQ(run.refreshTick(), tick);

  // The same denial under an unchanged scope: now the backend error reaches the reader as it is,
  // and the tick goes up.
  CustomerCardScreenWorld current;
  current.setRole("member", {"customers.view"});
  current.store->onRead = [](const CustomerId&) {
    return kit::Future<CustomerCardRead>::failed(
        std::make_exception_ptr(kit::backend::BackendError(403, "42501", "denied")));
  };
  ProviderRun denied(current);
  EXPECT_EQ(errorText(denied.card()), "backend 42501");
  EXPECT_GT(denied.refreshTick(), 0);
}

TEST(CustomerCardProviders, ReadsTheCardAndItsPagesAgainWhenCustomerDataChanges) {
  CustomerCardScreenWorld world;
  ProviderRun run(world);
  const CustomerCardRecordsKey key{.kind = CustomerCardRecordKind::contact, .scope = run.scope};
  // The page asks for the card through the same provider that the run already listens to, so the
  // store still counts a single card read.
  auto page = world.tester.container().listen(customerCardRecordsProvider(key), [](const auto&) {});
  world.tester.pumpAndSettle();
  ASSERT_EQ(world.store->reads, 1);
  ASSERT_EQ(world.store->recordQueries.size(), 1u);
  EXPECT_EQ(world.store->recordQueries[0].organizationId, testing::kCardOrg);
  // One mark leads to both reads: the card watches the revision, and the page watches the card, so
  // each count goes from 1 to 2.
  markDashboardModuleChanged(world.tester.container(), customersModuleKey,
                             OrganizationId::require(testing::kCardOrg));
  world.tester.pumpAndSettle();
  EXPECT_EQ(world.store->reads, 2);
  EXPECT_EQ(world.store->recordQueries.size(), 2u);
  // The same module in another organization is a different revision key, so the card stays at 2
  // reads.
  markDashboardModuleChanged(world.tester.container(), customersModuleKey,
                             OrganizationId::require(testing::kCardOtherOrg));
  world.tester.pumpAndSettle();
  EXPECT_EQ(world.store->reads, 2);
}

TEST(CustomerCardProviders, OffersWritesOnlyWithTheCardsRightAndTheCapability) {
  struct Case {
    const char* name;
    std::string role;
    std::set<std::string> keys;
    bool canManage;
    bool canArchive;
    bool readOnly;
    bool edit;
    bool archive;
  };
  // The member with manage only has a card that allows archiving, and still gets edit true and
  // archive false, because the archive capability is missing. In the third case it is the card
  // that withholds the right, and an owner gets the same result.
  const std::vector<Case> cases{
      {"an owner of a managed card", "owner", {}, true, true, false, true, true},
      {"a read-only card", "owner", {}, false, false, true, false, false},
      {"a card without the archive right", "owner", {}, true, false, false, true, false},
      {"a member with manage only",
       "member",
       {"customers.view", "customers.manage"},
       true,
       true,
       false,
       true,
       false},
      {"a member with archive",
       "member",
       {"customers.view", "customers.manage", "customers.archive"},
       true,
       true,
       false,
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomerCardScreenWorld world;
    CustomerCardRead card = testing::customerCardRead();
    card.canManage = c.canManage;
    card.canArchive = c.canArchive;
    card.readOnly = c.readOnly;
    world.store->card = card;
    world.setRole(c.role, c.keys);
    ProviderRun run(world);
    auto& container = world.tester.container();
    // Both answers are listened to before the pump, so that they can follow access and card from
    // loading to their final state.
    auto edit = container.listen(customerCardCanWriteProvider({.archive = false, .scope = run.scope}),
                                 [](const auto&) {});
    auto archive = container.listen(customerCardCanWriteProvider({.archive = true, .scope = run.scope}),
                                    [](const auto&) {});
    world.tester.pumpAndSettle();
    EXPECT_EQ(container.read(customerCardCanWriteProvider({.archive = false, .scope = run.scope})), c.edit);
    EXPECT_EQ(container.read(customerCardCanWriteProvider({.archive = true, .scope = run.scope})), c.archive);
  }
  CustomerCardScreenWorld world;
  kit::Completer<CustomerCardRead> again;
  ProviderRun run(world);
  auto edit = world.tester.container().listen(
      customerCardCanWriteProvider({.archive = false, .scope = run.scope}), [](const auto&) {});
  // Replaced only after the first read has finished, so the card has been loaded once and the next
  // read hangs.
  world.store->onRead = [&](const CustomerId&) { return again.future(); };
  // The scope stays current here, so the false below comes from the card being loaded again and
  // not from a change of context.
  world.tester.container().invalidate(customerCardReadProvider(run.scope));
  world.tester.pumpAndSettle();
  EXPECT_FALSE(
      world.tester.container().read(customerCardCanWriteProvider({.archive = false, .scope = run.scope})));
}

}  // namespace
}  // namespace talvaris::customers
