// The identity session's state machine over a scripted gateway: the auth epoch table, restore and
// load races, sign-out and disposal.
#include "src/identity/identity_session_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/identity/session_state_providers.h"

namespace talvaris {
namespace {

// Drives the controller on a manual event loop against a gateway whose answers each test scripts.
// Fixture builds the controller through a provider container, records the issues it reports and
// reads user, epoch and initialization back from the providers. A test prepares the gateway, calls
// start() to run the queued restore, then emits events or completes held futures and runs the loop
// until idle. Gateway state must be set before the event or completion that makes the controller
// read it.
IdentityAuthPrincipal principal(const std::string& id) {
  return {ProfileId::require(id), id + "@example.com"};
}

// A sessionId of nullopt stands for a session whose id is unknown, which the binding treats as a
// match for the same user.
IdentityAuthSession sessionOf(const std::string& userId, std::optional<std::string> sessionId,
                              bool expired = false) {
  return {principal(userId), expired, std::move(sessionId)};
}

AppUser userOf(const std::string& id) {
  return {ProfileId::require(id), "Ala", "Nowak", id + "@example.com", true};
}

// A gateway whose client state, refresh and profile answers the test sets.
class ScriptedGateway final : public IdentitySessionGateway {
 public:
  kit::StreamController<IdentityAuthState> events{kit::StreamMode::broadcast};
  std::optional<IdentityAuthSession> session;
  std::map<std::string, IdentityProfileRead<AppUser>> profiles;
  // Tests create an entry with operator[] and keep a copy of the completer to finish the read
  // later. An entry serves one read only.
  std::map<std::string, kit::Completer<IdentityProfileRead<AppUser>>> heldProfiles;
  // Engaged once a refresh has been requested; a further request replaces the completer, so a test
  // finishes the latest one.
  std::optional<kit::Completer<std::optional<IdentityAuthSession>>> heldRefresh;
  bool signOutFails = false;
  int profileReads = 0;
  int signOuts = 0;

  kit::Stream<IdentityAuthState> onAuthStateChange() override { return events.stream(); }
  std::optional<IdentityAuthSession> readSession() override { return session; }
  // Derived from session, so the client's user and session cannot disagree.
  std::optional<IdentityAuthPrincipal> readUser() override {
    return session ? session->principal : std::nullopt;
  }
  kit::Future<std::optional<IdentityAuthSession>> refreshSession() override {
    heldRefresh.emplace();
    return heldRefresh->future();
  }
  kit::Future<IdentityProfileRead<AppUser>> readProfile(IdentityAuthPrincipal p) override {
    ++profileReads;
    // A held answer wins over a ready one, and a user with neither gets a failed read.
    if (auto held = heldProfiles.find(p.id.value()); held != heldProfiles.end()) {
      // The future is taken before erase destroys the map's completer.
      auto future = held->second.future();
      heldProfiles.erase(held);
      return future;
    }
    if (auto it = profiles.find(p.id.value()); it != profiles.end())
      return kit::Future<IdentityProfileRead<AppUser>>::ready(it->second);
    return kit::Future<IdentityProfileRead<AppUser>>::failed(
        std::make_exception_ptr(kit::FormatError("bad row")));
  }
  kit::Future<void> signOutLocal() override {
    ++signOuts;
    // The local session goes even when the call is scripted to fail. No signedOut event follows; a
    // test that needs one emits it itself.
    session.reset();
    if (signOutFails) return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("offline")));
    return kit::Future<void>::ready();
  }

  void allow(const std::string& id) {
    // emplace keeps an existing entry, so signing the same user in again is harmless.
    profiles.emplace(id, IdentityProfileRead<AppUser>::ofUser(userOf(id)));
  }
  void emit(IdentityAuthChangeEvent event) { events.add({event, session}); }
};

// The container is declared last and so destroyed first, while the loop, the gateway and the issue
// list that the controller uses still exist.
struct Fixture {
  kit::ManualEventLoop loop;
  std::shared_ptr<ScriptedGateway> gateway = std::make_shared<ScriptedGateway>();
  std::vector<std::optional<IdentitySessionIssue>> issues;
  kit::NotifierProvider<IdentitySessionController> controllerProvider{[this](kit::Ref& ref) {
    auto c = std::make_shared<IdentitySessionController>(
        gateway, [this](const std::optional<IdentitySessionIssue>& issue) { issues.push_back(issue); });
    IdentitySessionController::bindLifetime(ref, c);
    return c;
  }};
  std::unique_ptr<kit::ProviderContainer> container = std::make_unique<kit::ProviderContainer>();

  // The read builds the controller, and running the loop then executes its restore microtask.
  void start() {
    (void)container->read(controllerProvider);
    loop.runUntilIdle();
  }
  std::shared_ptr<IdentitySessionController> controller() {
    return container->read(controllerProvider.notifier());
  }
  std::optional<AppUser> user() { return container->read(controllerProvider); }
  int epoch() { return container->read(sessionAuthEpochProvider); }
  bool initialized() { return container->read(sessionInitializedProvider); }
  // Empty both when nothing was reported and when the latest report carried no issue.
  std::optional<IdentitySessionIssue> lastIssue() { return issues.empty() ? std::nullopt : issues.back(); }

  void signIn(const std::string& id, std::optional<std::string> sessionId) {
    gateway->allow(id);
    // The session is replaced before the event, because emit() copies it into the event and the
    // controller reads it again while binding.
    gateway->session = sessionOf(id, std::move(sessionId));
    gateway->emit(IdentityAuthChangeEvent::changed);
    loop.runUntilIdle();
  }
  void signOutEvent() {
    gateway->session.reset();
    gateway->emit(IdentityAuthChangeEvent::signedOut);
    loop.runUntilIdle();
  }
};

TEST(IdentitySessionController, EpochFollowsTheBoundSession) {
  using Step = std::function<void(Fixture&)>;
  struct Case {
    const char* name;
    // May be null, which means starting with no stored session.
    std::function<void(Fixture&)> setUp;  // before start-up
    std::vector<Step> steps;
    int epoch;
  };
  const Step signInA = [](Fixture& f) { f.signIn("a", "s1"); };
  const Step signInB = [](Fixture& f) { f.signIn("b", "s2"); };
  const Step signOut = [](Fixture& f) { f.signOutEvent(); };
  const Step logout = [](Fixture& f) {
    kit::spawn(f.controller()->logout());
    f.loop.runUntilIdle();
  };
  const Step refreshEvent = [](Fixture& f) {
    f.gateway->emit(IdentityAuthChangeEvent::tokenRefreshed);
    f.loop.runUntilIdle();
  };
  const Step newSessionOfA = [](Fixture& f) { f.signIn("a", "s9"); };
  const Step unknownSessionOfA = [](Fixture& f) { f.signIn("a", std::nullopt); };
  // Only replacing or ending a binding counts. For A, sign-out, B: binding A leaves 0, the
  // sign-out gives 1, and B binds to an empty slot, so it stays 1.
  const std::vector<Case> cases = {
      {"no stored session", nullptr, {}, 0},
      {"stored session: first binding",
       [](Fixture& f) {
         f.gateway->allow("a");
         f.gateway->session = sessionOf("a", "s1");
       },
       {},
       0},
      {"first sign-in", nullptr, {signInA}, 0},
      {"A, sign-out, B", nullptr, {signInA, signOut, signInB}, 1},
      {"A to B without sign-out", nullptr, {signInA, signInB}, 1},
      {"token refresh", nullptr, {signInA, refreshEvent}, 0},
      {"same user, new session", nullptr, {signInA, newSessionOfA}, 1},
      {"same user, unknown session id", nullptr, {signInA, unknownSessionOfA}, 0},
      {"logout", nullptr, {signInA, logout}, 1},
      {"logout then the client's signed-out event", nullptr, {signInA, logout, signOut}, 1},
      {"sign-out with nothing bound", nullptr, {signOut}, 0},
      {"two sign-outs", nullptr, {signInA, signOut, signOut}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row starts the epoch at 0 again.
    Fixture f;
    if (c.setUp) c.setUp(f);
    f.start();
    for (const Step& step : c.steps) step(f);
    EXPECT_EQ(f.epoch(), c.epoch);
    EXPECT_TRUE(f.initialized());
  }
}

TEST(IdentitySessionController, SignOutDuringRestoreDropsItsResultAndRaisesTheEpoch) {
  Fixture f;
  // An expired session sends the restore into refreshSession(), where it stays pending until the
  // test answers.
  f.gateway->session = sessionOf("a", "s1", /*expired=*/true);
  f.start();
  ASSERT_TRUE(f.gateway->heldRefresh);
  f.signOutEvent();
  // Nothing is bound yet; the running restore alone forces the step from 0 to 1.
  EXPECT_EQ(f.epoch(), 1);
  // With a readable profile in place, the missing user below can only come from the voided
  // restore, not from a failed read.
  f.gateway->allow("a");
  f.gateway->heldRefresh->complete(sessionOf("a", "s2"));
  f.loop.runUntilIdle();
  EXPECT_EQ(f.user(), std::nullopt);
  EXPECT_EQ(f.gateway->profileReads, 0);
  EXPECT_EQ(f.epoch(), 1);
}

TEST(IdentitySessionController, ExpiredSessionWhoseRefreshFailsOffersRetry) {
  Fixture f;
  f.gateway->session = sessionOf("a", "s1", true);
  f.start();
  // No profile is scripted for a at this point, so the closing load of the user still held fails
  // too and leaves the same issue last.
  f.gateway->heldRefresh->completeError(kit::StateError("offline"));
  f.loop.runUntilIdle();
  EXPECT_EQ(f.lastIssue(), IdentitySessionIssue::confirmationUnavailable());
  EXPECT_TRUE(f.initialized());

  f.gateway->allow("a");
  // The stored session is still expired, so the retry asks for a second refresh and heldRefresh is
  // a new completer.
  kit::spawn(f.controller()->retryRestoreSession());
  f.loop.runUntilIdle();
  // The client must hold the new session before the refresh completes, since the controller
  // compares the refreshed principal with the client's user.
  f.gateway->session = sessionOf("a", "s2");
  f.gateway->heldRefresh->complete(f.gateway->session);
  f.loop.runUntilIdle();
  EXPECT_EQ(f.user(), userOf("a"));
  EXPECT_EQ(f.lastIssue(), std::nullopt);
}

// An empty refresh result is no exception, so this takes a different branch from a failing refresh
// but reports the same issue.
TEST(IdentitySessionController, RefreshWithoutSessionIsAConfirmationIssue) {
  Fixture f;
  f.gateway->session = sessionOf("a", "s1", true);
  f.start();
  f.gateway->heldRefresh->complete(std::nullopt);
  f.loop.runUntilIdle();
  EXPECT_EQ(f.lastIssue(), IdentitySessionIssue::confirmationUnavailable());
  EXPECT_EQ(f.user(), std::nullopt);
}

TEST(IdentitySessionController, SignInDuringRestoreIsPickedUpByTheReconcile) {
  Fixture f;
  f.gateway->session = sessionOf("a", "s1", true);
  f.start();
  // The client signs in as B while the refresh of A's stored session is pending.
  f.signIn("b", "s5");
  // The change event was ignored because the first restore had not settled.
  EXPECT_EQ(f.gateway->profileReads, 0);
  f.gateway->heldRefresh->complete(sessionOf("a", "s2"));  // cannot be bound: the client holds B
  f.loop.runUntilIdle();
  EXPECT_EQ(f.user(), userOf("b"));
  // A was never bound, since its session expired before any load; B is the first binding and the
  // epoch stays 0.
  EXPECT_EQ(f.epoch(), 0);
}

TEST(IdentitySessionController, LateProfileOfAnEarlierUserIsDropped) {
  Fixture f;
  f.start();
  // operator[] creates the held answer; the copy finishes it after the gateway has dropped its own
  // entry.
  auto heldA = f.gateway->heldProfiles["a"];
  f.gateway->session = sessionOf("a", "s1");
  f.gateway->emit(IdentityAuthChangeEvent::changed);
  f.loop.runUntilIdle();
  f.signIn("b", "s2");
  ASSERT_EQ(f.user(), userOf("b"));
  // A's load resumes with an outdated ticket, so its successful result is discarded.
  heldA.complete(IdentityProfileRead<AppUser>::ofUser(userOf("a")));
  f.loop.runUntilIdle();
  EXPECT_EQ(f.user(), userOf("b"));
  // The one step comes from B replacing A's binding; A's late answer adds none.
  EXPECT_EQ(f.epoch(), 1);
}

TEST(IdentitySessionController, ProfileIssuesAndFailuresArePublished) {
  struct Case {
    const char* name;
    std::optional<IdentityProfileRead<AppUser>> read;  // none: the read throws
    std::optional<IdentitySessionIssue> issue;
  };
  const std::vector<Case> cases = {
      {"missing", IdentityProfileRead<AppUser>::ofIssue({IdentitySessionIssueKind::missingProfile, false}),
       IdentitySessionIssue{IdentitySessionIssueKind::missingProfile, false}},
      {"inactive", IdentityProfileRead<AppUser>::ofIssue({IdentitySessionIssueKind::inactiveProfile, false}),
       IdentitySessionIssue{IdentitySessionIssueKind::inactiveProfile, false}},
      {"read fails", std::nullopt, IdentitySessionIssue::confirmationUnavailable()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    // Without an entry the gateway's read fails, and the controller turns that into the
    // confirmation issue.
    if (c.read) f.gateway->profiles.emplace("a", *c.read);
    f.gateway->session = sessionOf("a", "s1");
    f.start();
    EXPECT_EQ(f.user(), std::nullopt);
    EXPECT_EQ(f.lastIssue(), c.issue);
    EXPECT_TRUE(f.initialized());
  }
}

TEST(IdentitySessionController, LogoutClearsAtOnceAndSwallowsBackendFailure) {
  Fixture f;
  f.gateway->signOutFails = true;
  f.gateway->allow("a");
  f.gateway->session = sessionOf("a", "s1");
  f.start();
  ASSERT_EQ(f.user(), userOf("a"));
  // logout() runs up to its first await before returning, so the two checks below hold without
  // running the loop.
  kit::Future<void> done = f.controller()->logout();
  EXPECT_EQ(f.user(), std::nullopt);
  EXPECT_EQ(f.epoch(), 1);
  f.loop.runUntilIdle();
  EXPECT_TRUE(done.isReady());
  EXPECT_FALSE(done.hasError());
  EXPECT_EQ(f.gateway->signOuts, 1);
}

TEST(IdentitySessionController, NothingPublishesAfterDisposal) {
  Fixture f;
  auto held = f.gateway->heldProfiles["a"];
  f.gateway->session = sessionOf("a", "s1");
  f.start();
  // This reference keeps the controller alive past the container, so the late profile meets a
  // disposed object rather than a destroyed one.
  auto controller = f.controller();
  // Destroying the container ends the provider build, which calls dispose() through
  // bindLifetime().
  f.container.reset();
  held.complete(IdentityProfileRead<AppUser>::ofUser(userOf("a")));
  f.loop.runUntilIdle();
  EXPECT_TRUE(f.issues.empty());
}

}  // namespace
}  // namespace talvaris
