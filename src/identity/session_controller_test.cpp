// The application's identity session against the fake backend on the manual loop: password sign-in,
// restore, token refresh, sign-out and the profile row's contract.
#include "src/identity/session_controller.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/reply_checks.h"
#include "src/identity/session_providers.h"
#include "src/identity/supabase_identity_session_gateway.h"
#include "src/testing/profile_rows.h"
#include "src/testing/test_world.h"

namespace talvaris {
namespace {

using namespace std::chrono_literals;
using kit::Json;
using kit::backend::testing::InjectedFailure;

// Drives the session controller through a whole application world: a fake backend, a provider
// container and a loop that the test moves by hand. Calls return futures that settle only once the
// loop has run, so a test starts an operation, runs the loop and then reads the providers. The
// outcome is seen in the current user, the access issue, the auth epoch and the requests the fake
// recorded. The profile tests further down also feed rows straight to the parsing function,
// without a world.
constexpr const char* kEmail = "ala@example.com";
constexpr const char* kPassword = "correct-horse-battery";

Json profileRow(const std::string& id) {
  return talvaris::testing::alaProfileRow(
      id, {.createdAt = "2026-01-01T10:00:00.000000+00:00", .updatedAt = "2026-01-02T10:00:00+00:00"});
}

// The real session over the fake backend: one auth user with a `profiles` row.
struct SessionControllerWorld : testing::TestWorld {
  // Initialised before the constructor body, which needs the id for the matching profile row.
  std::string userId = backend->addUser(kEmail, kPassword);

  SessionControllerWorld() : TestWorld(testing::TestSession::backend) {
    backend->setTable("profiles", Json::array({profileRow(userId)}));
  }

  void start() { startApplication(); }
  std::shared_ptr<SessionController> controller() {
    return container.read(sessionControllerProvider.notifier());
  }
  // Returns the message for the user, or none. The loop has to be idle before value() is read,
  // because the sign-in and the profile load after it are asynchronous.
  std::optional<std::string> signInWithPassword(const std::string& email = kEmail,
                                                const std::string& password = kPassword) {
    kit::Future<std::optional<std::string>> answer = controller()->signInWithPassword(email, password);
    loop.runUntilIdle();
    return answer.value();
  }
  std::optional<AppUser> user() { return container.read(currentUserProvider); }
  std::optional<SessionAccessIssue> issue() { return container.read(sessionAccessIssueProvider); }
  int epoch() { return container.read(sessionAuthEpochProvider); }
  // Counts the requests recorded so far, so a test compares two readings to see whether a step
  // read the profile again.
  std::size_t profileReads() { return backend->callsTo("GET", "/rest/v1/profiles").size(); }
};

TEST(SessionController, PasswordSignInPublishesTheProfile) {
  SessionControllerWorld env;
  env.start();
  EXPECT_TRUE(env.container.read(sessionInitializedProvider));
  EXPECT_EQ(env.user(), std::nullopt);

  // The padding has to be trimmed before the request, or the fake would not find the user it knows
  // under the plain address.
  EXPECT_EQ(env.signInWithPassword("  ala@example.com ", kPassword), std::nullopt);
  EXPECT_EQ(env.user(), (AppUser{ProfileId::require(env.userId), "Ala", "Nowak", kEmail, true}));
  EXPECT_EQ(env.issue(), std::nullopt);
  // Signing in publishes a user but leaves the epoch alone; in these tests it is sign-out that
  // raises it.
  EXPECT_EQ(env.epoch(), 0);
}

TEST(SessionController, PasswordSignInFailuresAreSentences) {
  SessionControllerWorld env;
  env.start();
  EXPECT_EQ(env.signInWithPassword(kEmail, "wrong"),
            std::optional<std::string>("Nieprawidłowy e-mail lub hasło."));
  // Injected only after the wrong-password attempt, so that the first attempt gets the backend's
  // real refusal and the second one the network failure. The two give different sentences.
  env.backend->inject("POST", "/auth/v1/token", InjectedFailure::network());
  EXPECT_EQ(env.signInWithPassword(),
            std::optional<std::string>("Nie udało się zalogować. Sprawdź dane i spróbuj ponownie."));
  EXPECT_EQ(env.user(), std::nullopt);
}

TEST(SessionController, RestoresAStoredSessionWithoutRaisingTheEpoch) {
  SessionControllerWorld env;
  env.start();
  ASSERT_EQ(env.signInWithPassword(), std::nullopt);
  env.start();  // a new application start with the same stored session
  // No password is given after the second start, so the user can come only from the stored
  // session.
  EXPECT_EQ(env.user()->id, env.userId);
  EXPECT_EQ(env.epoch(), 0);
}

TEST(SessionController, TokenRefreshLoadsNothing) {
  SessionControllerWorld env;
  // Set before the sign-in, since that is when the first token is issued.
  env.backend->setAccessTokenLifetime(600s);
  env.start();
  ASSERT_EQ(env.signInWithPassword(), std::nullopt);
  // Taken after the sign-in so that its own profile read is already counted and any further read
  // shows up as a difference.
  const std::size_t reads = env.profileReads();
  // Stops 10 seconds short of the 600-second lifetime, so the refresh falls inside the advanced
  // time while the old token has not yet run out.
  env.loop.advance(590s);  // the client refreshes ahead of the expiry
  EXPECT_EQ(env.profileReads(), reads);
  EXPECT_EQ(env.epoch(), 0);
  EXPECT_EQ(env.user()->id, env.userId);
}

TEST(SessionController, SignOutRevokesAndRaisesTheEpochOnce) {
  SessionControllerWorld env;
  env.start();
  ASSERT_EQ(env.signInWithPassword(), std::nullopt);
  kit::Future<void> done = env.controller()->logout();
  // Checked before the loop runs: the user disappears at once and does not wait for the server's
  // answer.
  EXPECT_EQ(env.user(), std::nullopt);
  env.loop.runUntilIdle();
  EXPECT_FALSE(done.hasError());
  EXPECT_EQ(env.epoch(), 1);  // the client's later signed-out event adds nothing
  EXPECT_EQ(env.backend->callsTo("POST", "/rest/v1/rpc/revoke_my_identity_session").size(), 1u);
  EXPECT_EQ(env.client->auth().currentSession(), std::nullopt);
}

TEST(SessionController, LogoutWhileOfflineStillSignsOut) {
  SessionControllerWorld env;
  env.start();
  ASSERT_EQ(env.signInWithPassword(), std::nullopt);
  // The failures match any method and are in place before logout starts. Logout must still finish
  // without an error, drop the user, raise the epoch and leave the client without a session.
  env.backend->inject("*", "/", InjectedFailure::network(), 5);
  kit::Future<void> done = env.controller()->logout();
  env.loop.runUntilIdle();
  EXPECT_FALSE(done.hasError());
  EXPECT_EQ(env.user(), std::nullopt);
  EXPECT_EQ(env.epoch(), 1);
  EXPECT_EQ(env.client->auth().currentSession(), std::nullopt);
}

TEST(SessionController, ProfileRowContract) {
  struct Case {
    const char* name;
    std::function<void(kit::JsonObjectBuilder&)> change;  // null: no row at all
    std::optional<SessionAccessIssue> issue;
    bool signedIn;
  };
  // A missing or inactive profile is a definite answer, so it is not retryable. A row that cannot
  // be read proves nothing about the user, so that issue can be retried.
  const SessionAccessIssue missing{SessionAccessIssueKind::missingProfile, false};
  const SessionAccessIssue inactive{SessionAccessIssueKind::inactiveProfile, false};
  const SessionAccessIssue unconfirmed{SessionAccessIssueKind::confirmationUnavailable, true};
  // Null and a wrong type are told apart. A null "is_active" counts as inactive and null names are
  // accepted, while a number as role or first name makes the whole row unconfirmed.
  const std::vector<Case> cases = {
      {"no row", nullptr, missing, false},
      {"inactive", [](kit::JsonObjectBuilder& r) { r.set("is_active", false); }, inactive, false},
      {"is_active null", [](kit::JsonObjectBuilder& r) { r.set("is_active", nullptr); }, inactive, false},
      {"created_at unparseable", [](kit::JsonObjectBuilder& r) { r.set("created_at", "yesterday"); },
       unconfirmed, false},
      {"role is a number", [](kit::JsonObjectBuilder& r) { r.set("role", 3); }, unconfirmed, false},
      {"role platform_owner", [](kit::JsonObjectBuilder& r) { r.set("role", "platform_owner"); },
       std::nullopt, true},
      {"names null",
       [](kit::JsonObjectBuilder& r) {
         r.set("first_name", nullptr);
         r.set("last_name", nullptr);
       },
       std::nullopt, true},
      {"first name a number", [](kit::JsonObjectBuilder& r) { r.set("first_name", 7); }, unconfirmed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the user and issue of one case out of the next.
    SessionControllerWorld env;
    if (c.change) {
      kit::JsonObjectBuilder row(profileRow(env.userId));
      c.change(row);
      env.backend->setTable("profiles", Json::array({row.build()}));
    } else {
      // Replaces the row that the world's constructor stored, so the user can authenticate but has
      // no profile.
      env.backend->setTable("profiles", Json::array());
    }
    env.start();
    EXPECT_EQ(env.signInWithPassword(), std::nullopt);  // the page then shows the access issue
    EXPECT_EQ(env.issue(), c.issue);
    EXPECT_EQ(env.user().has_value(), c.signedIn);
  }
}

TEST(SessionController, TheProfileIdIsCheckedWhereTheRowEnters) {
  struct Case {
    const char* name;
    Json id;
    std::string expected;  // the user's id, or the error
  };
  const std::vector<Case> cases = {
      {"plain", "u-1", "u-1"},
      {"padded", " u-1\t", "u-1"},
      {"blank", "  ", "profileReplyInvalid: profiles.id must not be blank"},
      {"a number", 7, "profileReplyInvalid: profiles.id must be a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::JsonObjectBuilder row(profileRow("u-1"));
    row.set("id", c.id);
    // Valid and invalid ids share one expected column: a good id is compared inside the try, a bad
    // one through the error's text. " u-1\t" passes because the padding is removed, while "  " has
    // nothing left and is refused.
    try {
      EXPECT_EQ(compatibilityAppUserFromActiveProfile(kEmail, row.build()).id.value(), c.expected);
    } catch (const kit::FormatError& e) {
      EXPECT_EQ(e.what(), c.expected);
    }
  }
}

TEST(SessionController, RetryAfterAFailedProfileReadSignsIn) {
  SessionControllerWorld env;
  env.start();
  // Only the profile read fails, not the token request. The sign-in therefore returns no message,
  // and the failure appears as a retryable access issue.
  env.backend->inject("GET", "/rest/v1/profiles", InjectedFailure::network(), 2);
  ASSERT_EQ(env.signInWithPassword(), std::nullopt);
  ASSERT_EQ(env.issue(), (SessionAccessIssue{SessionAccessIssueKind::confirmationUnavailable, true}));
  // The retry takes no e-mail or password; it has to succeed with the session the earlier sign-in
  // left behind.
  kit::spawn(env.controller()->retryRestoreSession());
  env.loop.runUntilIdle();
  EXPECT_EQ(env.issue(), std::nullopt);
  EXPECT_EQ(env.user()->id, env.userId);
}

TEST(SessionController, SessionIdentityProjection) {
  SessionControllerWorld env;
  env.start();
  // The provider has no value of its own and throws until a container overrides it. The nested
  // container below supplies the projection and draws on the signed-in user of the outer one.
  EXPECT_THROW((void)env.container.read(currentSessionIdentityProvider), kit::StateError);
  ASSERT_EQ(env.signInWithPassword(), std::nullopt);
  kit::ProviderContainer bound(env.container,
                               {currentSessionIdentityProvider.overrideWith(projectCurrentSessionIdentity)});
  EXPECT_EQ(bound.read(currentSessionIdentityProvider),
            (PlatformIdentity{ProfileId::require(env.userId), "Ala", "Nowak", kEmail, {}}));
}

TEST(SessionController, EveryProfileColumnMustBeInTheRow) {
  // Pairs each column with the error expected when the row lacks it. Absent is not the same as
  // null: "first_name" may be null in the contract test above, yet leaving it out is an error, and
  // so it is for the columns whose message allows null.
  kit::testing::expectMembersRequired(
      profileRow("u-1"),
      {{"id", "profileReplyInvalid: profiles.id must be a string"},
       {"first_name", "profileReplyInvalid: profiles.first_name must be a string"},
       {"last_name", "profileReplyInvalid: profiles.last_name must be a string"},
       {"created_at", "profileReplyInvalid: profiles.created_at must be a string"},
       {"updated_at", "profileReplyInvalid: profiles.updated_at must be a string"},
       {"role", "profileReplyInvalid: profiles.role must be a string or null"},
       {"service_company_id", "profileReplyInvalid: profiles.service_company_id must be a string or null"},
       {"customer_id", "profileReplyInvalid: profiles.customer_id must be a string or null"}},
      [](const Json& row) {
        return kit::testing::failureOf([&] { compatibilityAppUserFromActiveProfile(kEmail, row); });
      });
}

}  // namespace
}  // namespace talvaris
