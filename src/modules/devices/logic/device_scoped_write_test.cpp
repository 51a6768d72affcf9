// The device page's write controller base, through a probe write of its own state: what one write ends
// in (context changes, rights gone mid-call, throws, denial reports), when the writer opens, and one
// write at a time per controller and per in-flight key.
#include "src/modules/devices/logic/device_scoped_write.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/modules/devices/logic/device_scoped_controller_impl.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::devices {

// Drives the write controller base through a probe whose backend calls stay pending until the test
// answers them, so a test can look at the saving state and change context or rights mid-call. A
// write goes through run into ProbeCalls; ProbeWorld::answer then completes the oldest held call
// and runs the loop until idle, after which state() shows what was published. actAs has to come
// first, because state(), controller() and key() dereference a scope that is empty until then.
enum class ProbeWritePhase { idle, saving, success, failure, denied };
void PrintTo(ProbeWritePhase phase, std::ostream* os) {
  // Indexed by the enumerator's value, so the order must match ProbeWritePhase: success is 2 and
  // prints names[2]. A phase added without a name here would read past the end.
  static constexpr const char* names[] = {"idle", "saving", "success", "failure", "denied"};
  *os << names[static_cast<int>(phase)];
}

// Compared as a whole, so the detail tells apart endings that share a phase: failure("denied") is
// an answered refusal, failure("unavailable") a throw.
struct ProbeWriteState {
  ProbeWritePhase phase = ProbeWritePhase::idle;
  std::string detail{};
  friend bool operator==(const ProbeWriteState&, const ProbeWriteState&) = default;
  friend void PrintTo(const ProbeWriteState& state, std::ostream* os) {
    PrintTo(state.phase, os);
    *os << "(" << state.detail << ")";
  }
};

// Gives this test the base's member definitions for the probe's state. It has to stay outside the
// unnamed namespace below, since an explicit instantiation must stand in a namespace that encloses
// the template.
template class DeviceScopedWriteController<ProbeWriteState>;

namespace {

constexpr const char* kManage = "maintenance.manage";
constexpr const char* kDeactivate = "maintenance.deactivate";

// The backend side of the probe: every call waits until the test answers it.
struct ProbeCalls {
  // Oldest first: send appends at the back and answer takes from the front.
  std::deque<kit::Completer<DeviceScopedWriteOutcome<ProbeWriteState>>> held;
  // Counts up with each send and is not lowered by an answer, so it still proves that nothing was
  // sent once held is empty.
  int sent = 0;
};

struct ProbeScopeTag {
  [[maybe_unused]] static constexpr std::string_view name = "ProbeScope";
};
using ProbeScope = DeviceScope<ProbeScopeTag>;

// Opens with either capability; each write names the one it needs.
class ProbeWriteController final : public DeviceScopedWriteController<ProbeWriteState> {
 public:
  ProbeWriteController(const ProbeScope& scope, std::shared_ptr<ProbeCalls> calls)
      : DeviceScopedWriteController(scope.deviceId(), scope.fingerprint(), {kManage, kDeactivate}),
        calls_(std::move(calls)) {}

  kit::Future<void> write(std::string capability, bool outcomeNeedsCapability) {
    // A local copy lets the lambda capture the shared calls instead of this, so send does not
    // depend on the controller's lifetime.
    std::shared_ptr<ProbeCalls> calls = calls_;
    return run({.capability = std::move(capability),
                .operation = "probe.write",
                .outcomeNeedsCapability = outcomeNeedsCapability,
                .saving = {.phase = ProbeWritePhase::saving},
                .unavailable = {.phase = ProbeWritePhase::failure, .detail = "unavailable"},
                .send = [calls] {
                  ++calls->sent;
                  calls->held.emplace_back();
                  return calls->held.back().future();
                }});
  }
  using DeviceScopedWriteController::reset;

 private:
  std::shared_ptr<ProbeCalls> calls_;
};

using Answer = std::function<void(kit::Completer<DeviceScopedWriteOutcome<ProbeWriteState>>&)>;

Answer succeeds() {
  return [](auto& c) { c.complete({.state = {.phase = ProbeWritePhase::success, .detail = "saved"}}); };
}
// The state's phase is failure, not denied: the flag travels beside the state, which is published
// as it stands.
Answer refusedForRights() {
  return [](auto& c) {
    c.complete({.state = {.phase = ProbeWritePhase::failure, .detail = "denied"}, .denied = true});
  };
}
// The same refusal as an exception. The write then has no state of its own to publish, so it ends
// in the unavailable state, while the keys are still read again.
Answer throwsRefusalOfRights() {
  return [](auto& c) {
    c.completeError(std::make_exception_ptr(kit::backend::BackendError(403, "42501", "no")));
  };
}

// ProbeWorld overrides this with its own object, so that the controller and the test work on the
// same calls.
const kit::Provider<std::shared_ptr<ProbeCalls>> probeCallsProvider =
    kit::Provider<std::shared_ptr<ProbeCalls>>([](kit::Ref&) { return std::make_shared<ProbeCalls>(); });

const kit::NotifierProvider<ProbeWriteController>::Family<ProbeScope, DeviceScopeHash<ProbeScopeTag>>
    probeWriteProvider =
        kit::NotifierProvider<ProbeWriteController>::family<ProbeScope, DeviceScopeHash<ProbeScopeTag>>(
            [](kit::Ref& ref, const ProbeScope& scope) {
              return std::make_shared<ProbeWriteController>(scope, ref.watch(probeCallsProvider));
            })
            .autoDispose();

// A base rather than a member of ProbeWorld: bases are built in the order they are listed, so
// calls exists before the test world's constructor receives the override that holds it. As a
// member it would be built too late.
struct ProbeCallsHolder {
  std::shared_ptr<ProbeCalls> calls = std::make_shared<ProbeCalls>();
};

struct ProbeWorld : ProbeCallsHolder, talvaris::testing::OrganizationContextTestWorld {
  ProbeWorld() : OrganizationContextTestWorld({probeCallsProvider.overrideWithValue(calls)}) {}
  // Answers what a test left pending, such as the write that the first case of the opening-rights
  // test leaves in saving, while the world's members and bases are still alive. Each answer
  // removes one call, which ends the loop.
  ~ProbeWorld() {
    while (!calls->held.empty()) answer(succeeds());
  }

  // Acts as `role` in org-1, its keys read as a page would have them, and watches the scope opened in
  // that context.
  void actAs(const std::string& role) {
    setContext(context(talvaris::testing::testOrganization("org-1"), role));
    using KeysWatch = decltype(container.listen(currentOrganizationMemberCapabilityKeysProvider, [] {}));
    keysWatch =
        std::make_shared<KeysWatch>(container.listen(currentOrganizationMemberCapabilityKeysProvider, [] {}));
    // Lets the keys arrive before the scope is watched, so the writer's first state is decided
    // with them loaded.
    loop.runUntilIdle();
    // Built again with the same organization and role as the active context, because the scope
    // counts as current only while its fingerprint matches. It is a named variable since tryFrom
    // takes an address.
    auto c = context(talvaris::testing::testOrganization("org-1"), role);
    scope.emplace(DeviceId::require("d-1"), *ActiveOrganizationContextFingerprint::tryFrom(&c));
    watch.emplace(container.listen(probeWriteProvider(*scope), [] {}));
    loop.runUntilIdle();
  }
  std::shared_ptr<ProbeWriteController> controller() {
    return container.read(probeWriteProvider(*scope).notifier());
  }
  ProbeWriteState state() { return container.read(probeWriteProvider(*scope)); }
  // Replacing the map entry tells no one; raising the tick is what leads to a new read. That read
  // counts in capabilityReads() as well.
  void grant(std::vector<std::string> keys) {
    capabilityKeys["org-1"] = std::move(keys);
    container.read(organizationMemberCapabilityRefreshTickProvider.notifier())->update([](int t) {
      return t + 1;
    });
    loop.runUntilIdle();
  }
  std::size_t capabilityReads() const {
    return backend->callsTo("POST", std::string("/rest/v1/rpc/") + capabilitiesRpc).size();
  }
  // Needs a held call, as front() of an empty deque is undefined. The call is removed before it is
  // completed, so code resumed by the answer finds held already without it.
  void answer(const Answer& how) {
    kit::Completer<DeviceScopedWriteOutcome<ProbeWriteState>> completer = calls->held.front();
    calls->held.pop_front();
    how(completer);
    loop.runUntilIdle();
  }
  // Repeats the device id from actAs and the operation from write. If they drifted apart, the
  // isHeld checks would ask for a key no write takes, and the check that it is free would pass
  // without proving anything.
  InFlightOperationKey key() const { return {scope->fingerprint(), "d-1", "probe.write"}; }

  std::optional<ProbeScope> scope;
  // The subscription's type is named only inside actAs; shared_ptr<void> hides it and still
  // destroys it correctly.
  std::shared_ptr<void> keysWatch;
  std::optional<kit::ProviderSubscription<kit::NotifierProvider<ProbeWriteController>>> watch;
};

// Each case opens idle, reaches saving, is disturbed by whileSaving and only then answered. The
// owner cases list no keys and still open idle, whereas the member cases depend on theirs.
TEST(DeviceScopedWriteTest, WhatOneWriteEndsIn) {
  struct Case {
    const char* name;
    std::string role;
    std::vector<std::string> keys;
    std::function<void(ProbeWorld&)> whileSaving;
    Answer answer;
    bool outcomeNeedsCapability;
    ProbeWriteState expected;
    bool rereadsCapabilities;
  };
  auto none = [](ProbeWorld&) {};
  const std::vector<Case> cases = {
      {"the answer is published",
       "owner",
       {},
       none,
       succeeds(),
       false,
       {ProbeWritePhase::success, "saved"},
       false},
      {"a throw publishes unavailable",
       "owner",
       {},
       none,
       [](auto& c) { c.completeError(std::make_exception_ptr(kit::StateError("offline"))); },
       false,
       {ProbeWritePhase::failure, "unavailable"},
       false},
      {"another organization drops the answer: denied",
       "owner",
       {},
       [](ProbeWorld& w) { w.setContext(w.context(talvaris::testing::testOrganization("org-2"), "owner")); },
       succeeds(),
       false,
       {ProbeWritePhase::denied},
       false},
      {"no context drops the answer: idle",
       "owner",
       {},
       [](ProbeWorld& w) { w.setContext(std::nullopt); },
       succeeds(),
       false,
       {ProbeWritePhase::idle},
       false},
      {"rights gone while saving, the answer needs them: denied",
       "member",
       {kManage},
       [](ProbeWorld& w) { w.grant({}); },
       succeeds(),
       true,
       {ProbeWritePhase::denied},
       false},
      {"rights gone while saving, the answer does not need them",
       "member",
       {kManage},
       [](ProbeWorld& w) { w.grant({}); },
       succeeds(),
       false,
       {ProbeWritePhase::success, "saved"},
       false},
      {"a member's refusal for rights reads the keys again",
       "member",
       {kManage},
       none,
       refusedForRights(),
       true,
       {ProbeWritePhase::failure, "denied"},
       true},
      {"a thrown refusal for rights too",
       "member",
       {kManage},
       none,
       throwsRefusalOfRights(),
       true,
       {ProbeWritePhase::failure, "unavailable"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeWorld world;
    world.capabilityKeys["org-1"] = c.keys;
    world.actAs(c.role);
    ASSERT_EQ(world.state(), ProbeWriteState{});
    // Spawned rather than waited for, since the write cannot finish before the answer further
    // down.
    kit::spawn(world.controller()->write(kManage, c.outcomeNeedsCapability));
    world.loop.runUntilIdle();
    ASSERT_EQ(world.state().phase, ProbeWritePhase::saving);
    c.whileSaving(world);
    // Taken after whileSaving, because grant causes a read of its own; from here on a higher count
    // comes from the answer.
    const std::size_t readsBefore = world.capabilityReads();
    world.answer(c.answer);
    EXPECT_EQ(world.state(), c.expected);
    EXPECT_EQ(world.capabilityReads() > readsBefore, c.rereadsCapabilities);
    // Checked for every ending: a throw or a dropped answer must free the key too, or the next
    // write of this operation would be blocked.
    EXPECT_FALSE(world.container.read(inFlightOperationCoordinatorProvider)->isHeld(world.key()));
  }
}

// Opening and writing ask different questions. With only kDeactivate the writer opens idle, yet a
// write that needs kManage ends denied with nothing sent.
TEST(DeviceScopedWriteTest, OpensWithAnyOpeningRightAndWritesOnlyWithItsOwn) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    ProbeWritePhase opened;
    ProbeWritePhase afterWrite;
    int sent;
  };
  const std::vector<Case> cases = {
      {"the write's own right", {kManage}, ProbeWritePhase::idle, ProbeWritePhase::saving, 1},
      {"only the other opening right", {kDeactivate}, ProbeWritePhase::idle, ProbeWritePhase::denied, 0},
      {"no right", {"devices.view"}, ProbeWritePhase::denied, ProbeWritePhase::denied, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeWorld world;
    world.capabilityKeys["org-1"] = c.keys;
    world.actAs("member");
    EXPECT_EQ(world.state().phase, c.opened);
    kit::spawn(world.controller()->write(kManage, false));
    world.loop.runUntilIdle();
    EXPECT_EQ(world.state().phase, c.afterWrite);
    EXPECT_EQ(world.calls->sent, c.sent);
    world.controller()->reset();
    // With a write still running, reset does nothing, so only the refused cases can return to
    // their opening state: kDeactivate goes idle, denied, idle, while "devices.view" stays denied.
    if (c.sent == 0) {
      EXPECT_EQ(world.state().phase, c.opened);
    }
  }
}

TEST(DeviceScopedWriteTest, OneWriteAtATimePerControllerAndKey) {
  ProbeWorld world;
  world.actAs("owner");
  kit::spawn(world.controller()->write(kManage, false));
  world.loop.runUntilIdle();
  // A second write and a reset while the first runs change nothing and send nothing.
  kit::spawn(world.controller()->write(kManage, false));
  world.controller()->reset();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.calls->sent, 1);
  EXPECT_EQ(world.state().phase, ProbeWritePhase::saving);
  // The key is taken for as long as the call is pending, which is what stops a second controller
  // from sending the same operation.
  EXPECT_TRUE(world.container.read(inFlightOperationCoordinatorProvider)->isHeld(world.key()));
  world.answer(succeeds());
  EXPECT_EQ(world.state().phase, ProbeWritePhase::success);

  // Another holder of the key: nothing is sent and nothing published.
  auto coordinator = world.container.read(inFlightOperationCoordinatorProvider);
  // Succeeds only because the finished write gave the key back; from here the test itself is the
  // other holder.
  std::optional<std::int64_t> token = coordinator->tryAcquire(world.key());
  ASSERT_TRUE(token);
  kit::spawn(world.controller()->write(kManage, false));
  world.loop.runUntilIdle();
  EXPECT_EQ(world.calls->sent, 1);
  // Still the first write's result: the blocked write did not even publish saving.
  EXPECT_EQ(world.state().phase, ProbeWritePhase::success);
  coordinator->release(world.key(), *token);

  // Free again; a reset opens the writer for the next one.
  world.controller()->reset();
  EXPECT_EQ(world.state().phase, ProbeWritePhase::idle);
  kit::spawn(world.controller()->write(kManage, false));
  world.loop.runUntilIdle();
  // Two in all, so neither blocked write was queued and sent later.
  EXPECT_EQ(world.calls->sent, 2);
  world.answer(succeeds());
}

}  // namespace
}  // namespace talvaris::devices
