// The guard around an organization call: a stale context wins over any outcome, a failure is reported
// as a possible denial (a 42501 makes a member's capabilities be read again) and passed on unchanged.
#include "src/organizations/organization_call_guard.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using kit::Json;

constexpr const char* kGuardCapabilityRpc = "list_my_organization_capabilities_for_current_identity";

// A signed-in member whose capabilities are being watched, so that a reported denial shows up as
// one more capability RPC.
struct GuardWorld : testing::TestWorld {
  kit::Provider<std::set<std::string>> resolvedKeys{
      [](kit::Ref& ref) { return watchResolvedOrganizationMemberCapabilityKeys(ref); }};
  std::optional<kit::ProviderSubscription<kit::Provider<std::set<std::string>>>> sub;

  GuardWorld() {
    addMembership(testing::testProfile("p1"), testing::testOrganization("o1"), "member");
    backend->onRpc(kGuardCapabilityRpc, [](const Json&, const auto&) {
      return Json{{"outcome", "ready"}, {"organization_id", "o1"}, {"capability_keys", {"devices.view"}}};
    });
    // Kept in a member for the life of the world: without a listener nothing would be watching the
    // keys when the denial is reported.
    sub.emplace(container.listen(resolvedKeys, [] {}));
    signIn(testing::testProfile("p1"));
  }
  std::size_t capabilityReads() { return rpcCalls(kGuardCapabilityRpc); }

  // Runs `call` through the guard from inside a provider, the way a controller does.
  kit::Future<int> guarded(kit::Future<int> call, std::function<void()> requireCurrent) {
    kit::Provider<kit::Future<int>> runner([call, requireCurrent](kit::Ref& ref) {
      (void)ref.read(activeOrganizationPlatformContextProvider);
      return awaitOrganizationCall(ref, call, requireCurrent);
    });
    // The provider and its subscription are stored, so the calling scope stays mounted while the
    // call is pending. The guard reports nothing for an unmounted caller, and the denial row would
    // then see no new read.
    runners.push_back(runner);
    subs.push_back(container.listen(runners.back(), [] {}));
    return container.read(runners.back());
  }
  std::vector<kit::Provider<kit::Future<int>>> runners;
  std::vector<kit::ProviderSubscription<kit::Provider<kit::Future<int>>>> subs;
};

// A type of its own, so that a stale result cannot be mistaken for the denial or the plain network
// error.
struct StaleContext : std::runtime_error {
  StaleContext() : std::runtime_error("stale") {}
};

TEST(OrganizationCallGuard, OutcomeTable) {
  enum class Call { value, denied, network };
  enum class Result { value, denied, network, stale };
  // `current` is the state of the context when the call ends, not when it starts.
  // `rereadsCapabilities` is true only for a denial in a context that is still current.
  struct Case {
    const char* name;
    Call call;
    bool current;
    Result result;
    bool rereadsCapabilities;
  };
  const std::vector<Case> cases = {
      {"value, current", Call::value, true, Result::value, false},
      {"value, stale", Call::value, false, Result::stale, false},
      {"denial, current", Call::denied, true, Result::denied, true},
      {"denial, stale: the stale context wins and nothing is reported", Call::denied, false, Result::stale,
       false},
      {"other failure, current", Call::network, true, Result::network, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuardWorld world;
    // Reads made so far are set aside; only growth beyond this count is a re-read.
    const std::size_t before = world.capabilityReads();
    kit::Completer<int> call;
    bool current = true;
    // The check captures the flag by reference, so it sees the value the flag has when the call
    // completes.
    kit::Future<int> result = world.guarded(call.future(), [&current] {
      if (!current) throw StaleContext();
    });
    // Changed after the call started and before it completes, as when the user switches
    // organization during a request.
    current = c.current;
    switch (c.call) {
      case Call::value:
        call.complete(7);
        break;
      case Call::denied:
        // 42501 is PostgreSQL's code for insufficient privilege, the failure the guard's report
        // acts on.
        call.completeError(kit::backend::BackendError(403, "42501", "denied"));
        break;
      case Call::network:
        call.completeError(std::runtime_error("offline"));
        break;
    }
    world.loop.runUntilIdle();
    // value() is only meaningful on a finished future, so readiness is asserted first.
    ASSERT_TRUE(result.isReady());
    switch (c.result) {
      case Result::value:
        EXPECT_EQ(result.value(), 7);
        break;
      case Result::stale:
        EXPECT_THROW(result.value(), StaleContext);
        break;
      case Result::denied:
        EXPECT_THROW(result.value(), kit::backend::BackendError);
        break;
      case Result::network:
        EXPECT_THROW(result.value(), std::runtime_error);
        break;
    }
    // In "denial, stale" the same 42501 arrives, but the currency check throws first and the count
    // stays as it was.
    EXPECT_EQ(world.capabilityReads() > before, c.rereadsCapabilities);
  }
}

}  // namespace
}  // namespace talvaris
