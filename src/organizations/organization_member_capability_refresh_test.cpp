// The member's capability keys against the fake backend: reads for members only, keys kept during a
// re-read, dropped on a denial; the refresh coordinator's re-read counts for denial sequences and the
// 30-second polling on the virtual clock.
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/state/provider_container.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/organizations/organization_member_capabilities_source.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_polling_host.h"
#include "src/organizations/platform_context_providers.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using namespace std::chrono_literals;
using kit::Json;
using kit::backend::testing::InjectedFailure;

// Signs a person into a fake world and checks the capability-key reads through the container's
// providers and a count of RPC calls. CapabilityRefreshWorld holds a mutable reply and a standing
// listener; tests built on it change the reply, role or selection, trigger a read and run the loop
// before they look. Failures are injected before the tick that should meet them, and a hanging
// call stays open until releasePending. The CurrentPersonCanPerform table puts one right through
// seven forms of the question and compares the answers as one value.
constexpr const char* kCapabilityRefreshRpc = "list_my_organization_capabilities_for_current_identity";

// A world whose constructor leaves the first keys read already done, so tests count from one read
// for a member and from zero for an owner.
struct CapabilityRefreshWorld : talvaris::testing::TestWorld {
  // The RPC handler looks this up when it answers, so assigning a new value changes the answers to
  // later reads without registering the handler again.
  Json reply{{"outcome", "ready"}, {"organization_id", "o1"}, {"capability_keys", {"devices.manage"}}};
  kit::Provider<std::set<std::string>> resolvedKeys{
      [](kit::Ref& ref) { return watchResolvedOrganizationMemberCapabilityKeys(ref); }};
  // Declared last so that it is destroyed first, while resolvedKeys and the base class's container
  // still exist.
  std::optional<kit::ProviderSubscription<kit::Provider<std::set<std::string>>>> sub;

  // The membership, the handler and the listener are in place before signIn, because signing in is
  // what sets off the first read.
  explicit CapabilityRefreshWorld(const std::string& role = "member") {
    addMembership(testing::testProfile("p1"), testing::testOrganization("o1"), role);
    // The handler captures this, so the world has to stay at one address while the backend can
    // call it.
    backend->onRpc(kCapabilityRefreshRpc, [this](const Json&, const auto&) { return reply; });
    sub.emplace(container.listen(resolvedKeys, [] {}));
    signIn(testing::testProfile("p1"));
  }
  std::size_t reads() { return rpcCalls(kCapabilityRefreshRpc); }
  std::set<std::string> keys() { return container.read(resolvedKeys); }
  std::shared_ptr<OrganizationMemberCapabilityRefreshCoordinator> coordinator() {
    return container.read(organizationMemberCapabilityRefreshCoordinatorProvider);
  }
  // Replaces the role in the first membership row and copies the others unchanged. Both providers
  // are invalidated after the table is written, so that their new reads find the new role, and the
  // loop runs to let them settle before the caller checks anything.
  void setRole(const std::string& role) {
    const Json all = backend->rows("organization_memberships");
    kit::JsonArrayBuilder changed;
    for (std::size_t i = 0; i < all.size(); ++i) {
      changed.push(i == 0 ? kit::JsonObjectBuilder(all[i]).set("membership_role", role).build() : all[i]);
    }
    backend->setTable("organization_memberships", std::move(changed).build());
    container.invalidate(resolvedPlatformContextProvider);
    container.invalidate(currentOrganizationMembershipsProvider);
    loop.runUntilIdle();
  }
  // Reports a denial as a store would, with the context captured before its call.
  void reportDenial(const ScopeRecord& denial) {
    // A provider body is used to get hold of a Ref. Capturing denial by reference works because
    // the read below runs the body before this method returns.
    kit::Provider<int> reporter([&denial](kit::Ref& ref) {
      reportThrownOrganizationOperationAuthorizationDenied(
          ref, std::make_exception_ptr(kit::backend::BackendError(403, "42501", "denied")), denial);
      return 0;
    });
    (void)container.read(reporter);
  }
  // The record describes the context at the moment of the call. Tests keep it across later changes
  // to play the part of a write that was started earlier.
  ScopeRecord capture() {
    kit::Provider<ScopeRecord> capturer([](kit::Ref& ref) { return readScopeRecord(ref); });
    return container.read(capturer);
  }
};

// The constructor's sign-in alone must cause exactly one read, and its body must name the active
// organization.
TEST(OrganizationMemberCapabilityKeys, MembersReadTheirGrantedKeys) {
  CapabilityRefreshWorld env;
  EXPECT_EQ(env.keys(), std::set<std::string>{"devices.manage"});
  EXPECT_EQ(env.reads(), 1u);
  const auto& calls = env.backend->callsTo("POST", std::string("/rest/v1/rpc/") + kCapabilityRefreshRpc);
  EXPECT_EQ(Json::parse(calls[0].body), (Json{{"organization_id_input", "o1"}}));
}

// An owner's key set is empty and yet calendar.view is allowed: the right comes from the role, so
// an empty set must not be taken as a refusal without looking at the role.
TEST(OrganizationMemberCapabilityKeys, OwnersNeverRead) {
  CapabilityRefreshWorld env("owner");
  EXPECT_TRUE(env.keys().empty());
  EXPECT_EQ(env.reads(), 0u);
  kit::Provider<bool> can(
      [](kit::Ref& ref) { return ref.watch(currentPersonCanPerformProvider("calendar.view")); });
  EXPECT_TRUE(env.container.read(can));
}

// Separates a read that is merely pending, which leaves the keys usable, from one answered with
// forbidden, which clears them.
TEST(OrganizationMemberCapabilityKeys, KeepsConfirmedKeysDuringAReReadAndDropsThemOnADenial) {
  CapabilityRefreshWorld env;
  env.backend->inject("POST", std::string("/rest/v1/rpc/") + kCapabilityRefreshRpc,
                      InjectedFailure::timeout());
  env.coordinator()->onScheduledTick();
  env.loop.runUntilIdle();
  EXPECT_EQ(env.keys(), std::set<std::string>{"devices.manage"});  // while the re-read hangs
  // Changed before the release, so the hanging read itself comes back with the refusal.
  env.reply = Json{{"outcome", "forbidden"}};
  env.backend->releasePending();
  env.loop.runUntilIdle();
  EXPECT_TRUE(env.keys().empty());
}

// A network error says nothing about the member's rights, so the keys confirmed at start-up stay
// in force, unlike after a forbidden reply.
TEST(OrganizationMemberCapabilityKeys, FailedReReadKeepsTheKeys) {
  CapabilityRefreshWorld env;
  env.backend->inject("POST", std::string("/rest/v1/rpc/") + kCapabilityRefreshRpc,
                      InjectedFailure::network());
  env.coordinator()->onScheduledTick();
  env.loop.runUntilIdle();
  EXPECT_EQ(env.keys(), std::set<std::string>{"devices.manage"});
}

// Counts reads for denials that arrive at different moments. The second case traces as start-up 1,
// hanging tick 2, first denial's re-read 3, and one trailing read 4 that covers the other two
// denials.
TEST(OrganizationMemberCapabilityRefreshCoordinator, DenialSequences) {
  struct Case {
    const char* name;
    int denials;              // reported while the first read hangs
    int denialsDuringReRead;  // reported while the denial re-read hangs
    std::size_t reads;        // RPC calls in total
  };
  const std::vector<Case> cases = {
      // Reads: start-up, the tick's re-read (invalidated), the denial re-read, and one trailing re-read
      // for every burst of denials that arrived while the denial re-read ran.
      {"one denial", 1, 0, 3},
      {"three denials in a row", 3, 0, 4},
      {"denials during the re-read", 1, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapabilityRefreshWorld env;
    // One record serves all reports of a case, since a tick re-reads the keys but leaves the
    // member's context as it was.
    const auto denial = env.capture();
    // The count of 2 makes both the tick's re-read and the denial re-read hang. The trailing
    // re-read comes after them and is answered normally.
    env.backend->inject("POST", std::string("/rest/v1/rpc/") + kCapabilityRefreshRpc,
                        InjectedFailure::timeout(), 2);
    env.coordinator()->onScheduledTick();  // a normal re-read that hangs
    env.loop.runUntilIdle();
    // The loop does not run between these reports, so three denials reach the coordinator as one
    // burst before the first one's re-read can settle.
    for (int i = 0; i < c.denials; ++i) env.reportDenial(denial);
    env.loop.runUntilIdle();
    // Reported before releasePending, while the denial re-read is still open. After the release
    // they would no longer count as arriving during it.
    for (int i = 0; i < c.denialsDuringReRead; ++i) env.reportDenial(denial);
    env.backend->releasePending();
    env.loop.runUntilIdle();
    EXPECT_EQ(env.reads(), c.reads);
    EXPECT_EQ(env.keys(), std::set<std::string>{"devices.manage"});
    // Once the last read has settled no generation may stay tracked, or later requests would
    // appear to overlap one that has ended.
    EXPECT_FALSE(env.coordinator()->isTracking());
  }
}

// Covers the two grounds for ignoring a denial, a role other than member and a context that is no
// longer current, and then which errors count as denials at all.
TEST(OrganizationMemberCapabilityRefreshCoordinator, IgnoresOwnersAndStaleContexts) {
  CapabilityRefreshWorld owner("owner");
  EXPECT_FALSE(owner.coordinator()->onAuthorizationDenied(0, owner.capture().snapshot));

  CapabilityRefreshWorld env;
  const auto before = env.capture();
  // Leaving o1 and returning to it ends with the same organization, person and role, but the
  // snapshot captured before the switch is no longer the current one.
  env.container.read(activeOrganizationSelectionProvider.notifier())->selectNone(ProfileId::require("p1"));
  env.loop.runUntilIdle();
  env.container.read(activeOrganizationSelectionProvider.notifier())
      ->select(OrganizationId::require("o1"), ProfileId::require("p1"));
  env.loop.runUntilIdle();
  // The baseline is taken after the switch because selecting the organization again may itself
  // read keys. What matters is that the stale report adds none.
  const std::size_t reads = env.reads();
  env.reportDenial(before);  // captured before the switch
  env.loop.runUntilIdle();
  EXPECT_EQ(env.reads(), reads);

  EXPECT_TRUE(isOrganizationOperationAuthorizationDenial(
      std::make_exception_ptr(kit::backend::BackendError(401, "PGRST301", "jwt"))));
  EXPECT_FALSE(isOrganizationOperationAuthorizationDenial(
      std::make_exception_ptr(kit::backend::BackendError(409, "40001", "conflict"))));
  EXPECT_TRUE(isOrganizationOperationAuthorizationDenial(
      std::make_exception_ptr(OrganizationOperationAuthorizationDeniedException("nope"))));
  EXPECT_TRUE(isOrganizationOperationAuthorizationDenial(
      std::make_exception_ptr(OrganizationWriteDeniedFailure("partCouldNotSaved"))));
  // Another refusal of the denied kind (a guard of the screen's own) is no backend denial.
  EXPECT_FALSE(isOrganizationOperationAuthorizationDenial(
      std::make_exception_ptr(WriteFailure(WriteOutcome::denied, "noSession"))));
}

// Polling follows the role. Reads stand at 1 after 29 s, at 2 after 30 s and at 3 after 60 s.
TEST(OrganizationMemberCapabilityPollingHost, RereadsEveryThirtySecondsWhileAMemberActs) {
  CapabilityRefreshWorld env;
  OrganizationMemberCapabilityPollingHost host(env.container, 30s);
  EXPECT_TRUE(host.isPolling());
  env.loop.advance(29s);
  EXPECT_EQ(env.reads(), 1u);
  env.loop.advance(1s);
  EXPECT_EQ(env.reads(), 2u);
  env.loop.advance(30s);
  EXPECT_EQ(env.reads(), 3u);

  env.setRole("owner");
  EXPECT_FALSE(host.isPolling());
  // Neither a resume nor two full periods of 30 s may read for an owner, so the count stays at 3.
  host.onResumed();
  env.loop.advance(60s);
  EXPECT_EQ(env.reads(), 3u);
  // Polling has to start again on the same host when the role returns, without a new host being
  // built.
  env.setRole("member");
  EXPECT_TRUE(host.isPolling());
}

// The one decision "may the current person perform K", asked in each of its forms.
// A provider build's answer: the right, or the section's failure (with its retry) when the keys failed.
enum class Built { no, yes, failed };

// The cases and answersFor fill this by position, so a reordered or inserted field has to be
// changed in both. Most fields are bool, and the compiler would not notice a swap.
struct Answers {
  bool now;      // read once in the active scope
  bool inScope;  // read once in the scope captured at the start
  bool watched;  // the provider a screen watches
  bool awaited;  // awaited for the captured scope
  Built built;   // a provider build awaiting the rights in the captured scope
  bool latest;   // a synchronous build over the latest keys
  bool settled;  // a synchronous build over settled keys only
  friend bool operator==(const Answers&, const Answers&) = default;
};

// Lets a failed comparison print named answers. Without it the test output would not show which
// form of the question disagreed.
std::ostream& operator<<(std::ostream& out, const Answers& a) {
  // Indexed by the value of Built, so the names must stay in the order no, yes, failed and gain an
  // entry with each new enumerator.
  static constexpr const char* built[] = {"no", "yes", "failed"};
  return out << "{now " << a.now << ", in scope " << a.inScope << ", watched " << a.watched << ", awaited "
             << a.awaited << ", built " << built[static_cast<int>(a.built)] << ", latest " << a.latest
             << ", settled " << a.settled << "}";
}

// The fingerprint of the scope active right now. With no active context tryFrom is handed a null
// pointer, and callers assert that the result holds a value before they dereference it.
std::optional<ActiveOrganizationContextFingerprint> activeScope(CapabilityRefreshWorld& env) {
  kit::Provider<std::optional<ActiveOrganizationContextFingerprint>> scope([](kit::Ref& ref) {
    const std::optional<PlatformContext> context = ref.read(activeOrganizationPlatformContextProvider);
    return ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
  });
  return env.container.read(scope);
}

// Asks through the awaiting form and requires a settled value. An error or an endless wait fails
// the expectation here and is returned as false.
bool awaited(CapabilityRefreshWorld& env, const ActiveOrganizationContextFingerprint& scope,
             const std::string& key) {
  kit::FutureProvider<bool> asking(
      [scope, key](kit::Ref ref) { return awaitCurrentPersonCanPerform(std::move(ref), scope, key); });
  // The subscription keeps the provider in use while the loop runs the awaited read to its end.
  auto keep = env.container.listen(asking, [] {});
  env.loop.runUntilIdle();
  const kit::AsyncValue<bool>& answer = env.container.read(asking);
  EXPECT_TRUE(answer.hasValue() && !answer.isLoading());
  return answer.hasValue() && answer.requireValue();
}

// Unlike awaited, this accepts an error as a legitimate result, because a section that builds on
// the rights must be able to show the failure.
Built built(CapabilityRefreshWorld& env, const ActiveOrganizationContextFingerprint& scope,
            const std::string& key) {
  kit::FutureProvider<bool> building([scope, key](kit::Ref ref) -> kit::Future<bool> {
    // After the suspension key is read from the lambda's capture, so the lambda must outlive the
    // wait. The local provider that owns it lives until this function returns.
    const CapabilityRights rights = co_await watchCurrentPersonRightsIn(std::move(ref), scope);
    co_return rights.canPerform(key);
  });
  auto keep = env.container.listen(building, [] {});
  env.loop.runUntilIdle();
  const kit::AsyncValue<bool>& answer = env.container.read(building);
  EXPECT_FALSE(answer.isLoading());
  // The error is tested before the value, so a failed keys read is never reported as a plain no.
  if (answer.hasError()) return Built::failed;
  return answer.hasValue() && answer.requireValue() ? Built::yes : Built::no;
}

// Braced initializers are evaluated from left to right: now, inScope and watched are read before
// awaited and built run the loop, latest and settled after it.
Answers answersFor(CapabilityRefreshWorld& env, const ActiveOrganizationContextFingerprint& scope,
                   const std::string& key) {
  kit::Provider<bool> now([key](kit::Ref& ref) { return currentPersonCanPerform(ref, key); });
  kit::Provider<bool> inScope(
      [scope, key](kit::Ref& ref) { return currentPersonCanPerformIn(ref, scope, key); });
  // Captures by value, because the returned provider runs its body after this call has ended and
  // its read parameter is gone.
  auto over = [scope, key](KeysRead read) {
    return kit::Provider<bool>([scope, key, read](kit::Ref& ref) {
      return watchCurrentPersonRightsNow(ref, scope, read).canPerform(key);
    });
  };
  const kit::Provider<bool> latest = over(KeysRead::latest);
  const kit::Provider<bool> settled = over(KeysRead::settled);
  return {env.container.read(now),
          env.container.read(inScope),
          env.container.read(currentPersonCanPerformProvider(key)),
          awaited(env, scope, key),
          built(env, scope, key),
          env.container.read(latest),
          env.container.read(settled)};
}

// Each case captures the scope, applies its change and then asks all seven forms. The scoped forms
// use the captured scope, while now and watched use whatever is active after the change.
TEST(CurrentPersonCanPerform, OneDecisionInEveryForm) {
  struct Case {
    const char* name;
    const char* role;
    std::string key;
    std::function<void(CapabilityRefreshWorld&)> change;  // after the scope is captured
    Answers answers;
  };
  // The reply is set before the tick so that the tick's own read gets it.
  auto reread = [](CapabilityRefreshWorld& env, Json reply) {
    env.reply = std::move(reply);
    env.coordinator()->onScheduledTick();
    env.loop.runUntilIdle();
  };
  // An empty optional deselects the organization; a value selects that one for p1. Both run the
  // loop so that the new context is in place on return.
  auto select = [](CapabilityRefreshWorld& env, std::optional<std::string> organization) {
    auto selection = env.container.read(activeOrganizationSelectionProvider.notifier());
    if (organization) {
      selection->select(OrganizationId::require(*organization), ProfileId::require("p1"));
    } else {
      selection->selectNone(ProfileId::require("p1"));
    }
    env.loop.runUntilIdle();
  };
  // The answers follow the field order of Answers. When a member becomes an owner, now and watched
  // turn to yes for the new role, while the forms tied to the captured member scope answer no
  // although an owner holds every right.
  const std::vector<Case> cases = {
      {"an owner holds every right",
       "owner",
       "calendar.view",
       {},
       {true, true, true, true, Built::yes, true, true}},
      {"a member holds what was granted",
       "member",
       "devices.manage",
       {},
       {true, true, true, true, Built::yes, true, true}},
      {"a member holds nothing else",
       "member",
       "calendar.view",
       {},
       {false, false, false, false, Built::no, false, false}},
      {"a right withdrawn",
       "member",
       "devices.manage",
       [&](CapabilityRefreshWorld& env) {
         // A ready reply with an empty list is a confirmed answer, so the awaiting build says no
         // instead of failed.
         reread(env,
                Json{{"outcome", "ready"}, {"organization_id", "o1"}, {"capability_keys", Json::array()}});
       },
       {false, false, false, false, Built::no, false, false}},
      {"a right granted later",
       "member",
       "calendar.view",
       [&](CapabilityRefreshWorld& env) {
         reread(
             env,
             Json{{"outcome", "ready"}, {"organization_id", "o1"}, {"capability_keys", {"calendar.view"}}});
       },
       {true, true, true, true, Built::yes, true, true}},
      {"keys denied on a re-read",
       "member",
       "devices.manage",
       [&](CapabilityRefreshWorld& env) {
         // A refusal leaves no confirmed keys: the synchronous forms fall back to no, but the
         // awaiting build reports the failure.
         reread(env, Json{{"outcome", "forbidden"}});
       },
       {false, false, false, false, Built::failed, false, false}},
      {"a failed re-read keeps the confirmed keys",
       "member",
       "devices.manage",
       [&](CapabilityRefreshWorld& env) {
         // The two synchronous builds part here: latest still answers from the confirmed keys,
         // while settled says no because the last read failed.
         env.backend->inject("POST", std::string("/rest/v1/rpc/") + kCapabilityRefreshRpc,
                             InjectedFailure::network());
         env.coordinator()->onScheduledTick();
         env.loop.runUntilIdle();
       },
       {true, true, true, true, Built::failed, true, false}},
      {"the scope changed: the captured one answers no",
       "member",
       "devices.manage",
       [](CapabilityRefreshWorld& env) { env.setRole("owner"); },
       {true, false, true, false, Built::no, false, false}},
      {"the scope changed to one without the right",
       "owner",
       "calendar.view",
       [](CapabilityRefreshWorld& env) { env.setRole("member"); },
       {false, false, false, false, Built::no, false, false}},
      {"no active organization",
       "owner",
       "calendar.view",
       [&](CapabilityRefreshWorld& env) { select(env, std::nullopt); },
       {false, false, false, false, Built::no, false, false}},
      {"signed out",
       "owner",
       "calendar.view",
       [](CapabilityRefreshWorld& env) { env.signOut(); },
       {false, false, false, false, Built::no, false, false}},
      {"the organization chosen again",
       "owner",
       "calendar.view",
       [&](CapabilityRefreshWorld& env) {
         // The scope captured first matches again once o1 is reselected, so its answers are yes. A
         // denial record from before such a switch stays stale.
         select(env, std::nullopt);
         select(env, "o1");
       },
       {true, true, true, true, Built::yes, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapabilityRefreshWorld env(c.role);
    const std::optional<ActiveOrganizationContextFingerprint> scope = activeScope(env);
    ASSERT_TRUE(scope);
    // Listening before the change makes the watched provider prove that it updates, where a first
    // read afterwards would simply compute a fresh answer.
    auto watching = env.container.listen(currentPersonCanPerformProvider(c.key), [] {});
    // Cases written with {} hold an empty std::function, and calling one would throw.
    if (c.change) c.change(env);
    EXPECT_EQ(answersFor(env, *scope, c.key), c.answers);
  }
}

// An awaited answer must wait out a pending re-read even though older keys are confirmed, and must
// end with the newer read's verdict. Forbidden arrives as the value false, not as an error.
TEST(CurrentPersonCanPerform, AnAwaitedAnswerFollowsTheReadThatSupersedesAPendingOne) {
  for (const char* outcome : {"ready", "forbidden"}) {
    SCOPED_TRACE(outcome);
    CapabilityRefreshWorld env;
    const std::optional<ActiveOrganizationContextFingerprint> scope = activeScope(env);
    ASSERT_TRUE(scope);
    // One hang is injected, so the first tick stays pending and the second tick's read is answered
    // at once.
    env.backend->inject("POST", std::string("/rest/v1/rpc/") + kCapabilityRefreshRpc,
                        InjectedFailure::timeout());
    env.coordinator()->onScheduledTick();  // a re-read that hangs
    env.loop.runUntilIdle();
    kit::FutureProvider<bool> asking([scope](kit::Ref ref) {
      return awaitCurrentPersonCanPerform(std::move(ref), *scope, "devices.manage");
    });
    auto keep = env.container.listen(asking, [] {});
    env.loop.runUntilIdle();
    EXPECT_TRUE(env.container.read(asking).isLoading());  // waits for the member's keys
    // Wrapping outcome in std::string makes == compare text; two const char pointers would compare
    // addresses.
    env.reply =
        std::string(outcome) == "ready"
            ? Json{{"outcome", "ready"}, {"organization_id", "o1"}, {"capability_keys", {"devices.manage"}}}
            : Json{{"outcome", "forbidden"}};
    env.coordinator()->onScheduledTick();  // supersedes the hanging read
    env.loop.runUntilIdle();
    // The superseded call is let go last, so its late return happens after the newer read and must
    // not disturb the answer.
    env.backend->releasePending();
    env.loop.runUntilIdle();
    const kit::AsyncValue<bool>& answer = env.container.read(asking);
    ASSERT_TRUE(answer.hasValue());
    EXPECT_EQ(answer.requireValue(), std::string(outcome) == "ready");
  }
}

// Answers every read as ready, for the organization it names.
class FixedOrganizationCapabilitiesSource final : public OrganizationMemberCapabilitiesSource {
 public:
  explicit FixedOrganizationCapabilitiesSource(std::string organizationId)
      : organizationId_(OrganizationId::require(organizationId)) {}
  // Ignores the organization asked for, which is how a reply naming a different one can be
  // produced, and returns a future that is already complete.
  kit::Future<OrganizationMemberCapabilitiesReadResult> readForOrganization(OrganizationId) override {
    return kit::Future<OrganizationMemberCapabilitiesReadResult>::ready(
        {OrganizationMemberCapabilitiesReadOutcome::ready, organizationId_, {"devices.manage"}});
  }

 private:
  OrganizationId organizationId_;
};

// The member belongs to o1 in both rounds. A reply naming o2 is ready and lists a key, yet it must
// leave the set empty and surface as an error.
TEST(OrganizationMemberCapabilityKeys, KeysOfAnotherOrganizationAreNeverApplied) {
  for (const char* answered : {"o1", "o2"}) {
    SCOPED_TRACE(answered);
    // Overriding the source bypasses the backend RPC, so no handler is needed in this world.
    testing::TestWorld world({organizationMemberCapabilitiesSourceProvider.overrideWithValue(
        std::shared_ptr<OrganizationMemberCapabilitiesSource>(
            std::make_shared<FixedOrganizationCapabilitiesSource>(answered)))});
    world.addMembership(testing::testProfile("p1"), testing::testOrganization("o1"), "member");
    kit::Provider<std::set<std::string>> resolved(
        [](kit::Ref& ref) { return watchResolvedOrganizationMemberCapabilityKeys(ref); });
    auto subscription = world.container.listen(resolved, [] {});
    world.signIn(testing::testProfile("p1"));
    const bool ours = std::string(answered) == "o1";
    // For o1 both sides are false, because a key is present; for o2 both are true.
    EXPECT_EQ(world.container.read(resolved).empty(), !ours);
    EXPECT_EQ(world.container.read(currentOrganizationMemberCapabilityKeysProvider).hasError(), !ours);
  }
}

}  // namespace
}  // namespace talvaris
