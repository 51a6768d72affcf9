// The snapshot tracker's epoch over a sequence of platform contexts, and the capture-await-recheck
// protocol dropping a result after an organization change.
#include "src/organizations/active_organization_context_snapshot.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

const PlatformIdentity kIdentity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};

// A context with two memberships, org being the active one and "other" always a plain member. The
// role must be a name membershipRoleFromWire knows, as value() is taken without a check.
std::optional<PlatformContext> contextIn(const std::string& org, const std::string& role = "member",
                                         const std::string& firstName = "Ala") {
  PlatformIdentity identity = kIdentity;
  identity.firstName = firstName;
  const OrganizationId organization = OrganizationId::require(org);
  return PlatformContext(identity,
                         {{organization, membershipRoleFromWire(role).value(), true, std::nullopt},
                          {OrganizationId::require("other"), MembershipRole::member, true, std::nullopt}},
                         organization);
}

// The hand-set context, a base of its own so that it exists before the world's container.
struct SnapshotContextSource {
  // Starts without a context, so the tracker begins at epoch 0 with no fingerprint.
  kit::StateProvider<std::optional<PlatformContext>> source{
      [](kit::Ref&) { return std::optional<PlatformContext>(); }};
};

struct SnapshotWorld : SnapshotContextSource, testing::TestWorld {
  SnapshotWorld()
      : TestWorld({activeOrganizationPlatformContextProvider.overrideWith(
            [this](kit::Ref& ref) { return ref.watch(source); })}) {}

  // Declared before sub, as the listener writes into it: members are built in this order and
  // destroyed in reverse, so the subscription ends before the vector does.
  std::vector<std::int64_t> notified;
  kit::ProviderSubscription<kit::NotifierProvider<ActiveOrganizationContextSnapshotTracker>> sub =
      container.listen(activeOrganizationContextSnapshotProvider,
                       [this](const ActiveOrganizationContextSnapshot& s) { notified.push_back(s.epoch); });

  void set(std::optional<PlatformContext> context) {
    container.read(source.notifier())->setState(std::move(context));
    // Delivers the change before returning, so a test can check the snapshot and the notified
    // epochs straight after set().
    loop.runUntilIdle();
  }
  std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker() {
    return container.read(activeOrganizationContextSnapshotProvider.notifier());
  }
  ActiveOrganizationContextSnapshot snapshot() {
    return container.read(activeOrganizationContextSnapshotProvider);
  }
};

// The epoch goes 0 at the start, 1 for A, 2 for no context, 3 for A again, stays at 3 for a new
// first name, and becomes 4 for a new role.
TEST(ActiveOrganizationContextSnapshot, EpochRisesOnEveryFingerprintChange) {
  SnapshotWorld env;
  EXPECT_EQ(env.snapshot(), (ActiveOrganizationContextSnapshot{std::nullopt, 0}));
  env.set(contextIn("A"));
  const ActiveOrganizationContextSnapshot firstStay = env.snapshot();
  EXPECT_EQ(firstStay.epoch, 1);
  EXPECT_EQ(firstStay.fingerprint->organizationId, "A");
  env.set(std::nullopt);  // the context reloads
  EXPECT_EQ(env.snapshot().epoch, 2);
  env.set(contextIn("A"));
  EXPECT_EQ(env.snapshot().epoch, 3);
  EXPECT_FALSE(env.tracker()->isCurrent(firstStay));  // same fingerprint, older epoch

  // Drops the epochs of the earlier steps, so the checks below see only what the name and role
  // changes notify.
  env.notified.clear();
  env.set(contextIn("A", "member", "Alicja"));  // another name, same fingerprint
  EXPECT_EQ(env.snapshot().epoch, 3);
  EXPECT_TRUE(env.notified.empty());
  env.set(contextIn("A", "owner"));
  EXPECT_EQ(env.snapshot().epoch, 4);
  EXPECT_EQ(env.notified, std::vector<std::int64_t>{4});
}

TEST(ActiveOrganizationContextSnapshot, RequireCurrentNamesTheChange) {
  SnapshotWorld env;
  env.set(contextIn("A"));
  const ActiveOrganizationContextSnapshot captured = env.tracker()->capture();
  EXPECT_NO_THROW(env.tracker()->requireCurrent(captured));
  env.set(contextIn("B"));
  try {
    env.tracker()->requireCurrent(captured);
    // Reached only if requireCurrent() returns normally, which would mean the old capture still
    // passed.
    FAIL();
  } catch (const StaleActiveOrganizationContextException& e) {
    EXPECT_STREQ(e.what(), "the active organization changed");
  }
}

TEST(ActiveOrganizationContextSnapshot, DropsResultAfterOrganizationChange) {
  SnapshotWorld env;
  env.set(contextIn("A"));
  kit::Completer<std::string> reply;
  std::optional<std::string> published;
  auto tracker = env.tracker();
  // The coroutine uses the lambda's captures after its wait, so the lambda must outlive it.
  // Keeping it in a named local does that; a temporary called in place would be gone by then.
  auto load = [&]() -> kit::Future<void> {
    const ActiveOrganizationContextSnapshot s = tracker->capture();
    std::string rows = co_await reply.future();
    if (!tracker->isCurrent(s)) co_return;
    published = rows;
  };
  // The call must get as far as its co_await before the context changes, so that s holds the
  // snapshot of A.
  kit::Future<void> running = load();
  env.set(contextIn("B"));
  reply.complete("rows of A");
  env.loop.runUntilIdle();
  // Shows that the load ran to its end, so the empty result below means the rows were dropped and
  // not that they are still awaited.
  EXPECT_TRUE(running.isReady());
  EXPECT_EQ(published, std::nullopt);
}

}  // namespace
}  // namespace talvaris
