// The application's identity session against the fake backend on the manual loop: password sign-in,
// restore, token refresh, sign-out and the profile row's contract.
#include "src/identity/session_controller.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/state/provider_container.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"

namespace talvaris {
namespace {

using namespace std::chrono_literals;
using kit::Json;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;

constexpr const char* kEmail = "ala@example.com";
constexpr const char* kPassword = "correct-horse-battery";

Json profileRow(const std::string& id) {
  return Json{{"id", id},
              {"first_name", "Ala"},
              {"last_name", "Nowak"},
              {"role", "member"},
              {"service_company_id", nullptr},
              {"customer_id", nullptr},
              {"is_active", true},
              {"created_at", "2026-01-01T10:00:00.000000+00:00"},
              {"updated_at", "2026-01-02T10:00:00+00:00"}};
}

struct SessionControllerEnv {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  std::shared_ptr<kit::backend::MemorySessionStorage> storage =
      std::make_shared<kit::backend::MemorySessionStorage>();
  std::string userId = backend->addUser(kEmail, kPassword);
  std::shared_ptr<kit::backend::Client> client;
  std::unique_ptr<kit::ProviderContainer> container;

  SessionControllerEnv() { backend->setTable("profiles", Json::array({profileRow(userId)})); }

  // Start-up: the client restores what the storage holds, then the root scope is made.
  void start() {
    kit::backend::Config config = backend->config();
    config.auth.storage = storage;
    client = kit::backend::Client::create(config, backend);
    kit::spawn(client->auth().initialize());
    loop.runUntilIdle();
    container = std::make_unique<kit::ProviderContainer>(
        std::vector<kit::Override>{backendClientProvider.overrideWithValue(client)});
    (void)container->read(currentUserProvider);
    loop.runUntilIdle();
  }
  std::shared_ptr<SessionController> controller() {
    return container->read(sessionControllerProvider.notifier());
  }
  std::optional<std::string> signIn(const std::string& email = kEmail,
                                    const std::string& password = kPassword) {
    kit::Future<std::optional<std::string>> answer = controller()->signInWithPassword(email, password);
    loop.runUntilIdle();
    return answer.value();
  }
  std::optional<AppUser> user() { return container->read(currentUserProvider); }
  std::optional<SessionAccessIssue> issue() { return container->read(sessionAccessIssueProvider); }
  int epoch() { return container->read(sessionAuthEpochProvider); }
  std::size_t profileReads() { return backend->callsTo("GET", "/rest/v1/profiles").size(); }
};

TEST(SessionController, PasswordSignInPublishesTheProfile) {
  SessionControllerEnv env;
  env.start();
  EXPECT_TRUE(env.container->read(sessionInitializedProvider));
  EXPECT_EQ(env.user(), std::nullopt);

  EXPECT_EQ(env.signIn("  ala@example.com ", kPassword), std::nullopt);
  EXPECT_EQ(env.user(), (AppUser{env.userId, "Ala", "Nowak", kEmail, true}));
  EXPECT_EQ(env.issue(), std::nullopt);
  EXPECT_EQ(env.epoch(), 0);
}

TEST(SessionController, PasswordSignInFailuresAreSentences) {
  SessionControllerEnv env;
  env.start();
  EXPECT_EQ(env.signIn(kEmail, "wrong"), std::optional<std::string>("Nieprawidłowy e-mail lub hasło."));
  env.backend->inject("POST", "/auth/v1/token", InjectedFailure::network());
  EXPECT_EQ(env.signIn(),
            std::optional<std::string>("Nie udało się zalogować. Sprawdź dane i spróbuj ponownie."));
  EXPECT_EQ(env.user(), std::nullopt);
}

TEST(SessionController, RestoresAStoredSessionWithoutRaisingTheEpoch) {
  SessionControllerEnv env;
  env.start();
  ASSERT_EQ(env.signIn(), std::nullopt);
  env.container.reset();
  env.start();  // a new application start with the same stored session
  EXPECT_EQ(env.user()->id, env.userId);
  EXPECT_EQ(env.epoch(), 0);
}

TEST(SessionController, TokenRefreshLoadsNothing) {
  SessionControllerEnv env;
  env.backend->setAccessTokenLifetime(600s);
  env.start();
  ASSERT_EQ(env.signIn(), std::nullopt);
  const std::size_t reads = env.profileReads();
  env.loop.advance(590s);  // the client refreshes ahead of the expiry
  EXPECT_EQ(env.profileReads(), reads);
  EXPECT_EQ(env.epoch(), 0);
  EXPECT_EQ(env.user()->id, env.userId);
}

TEST(SessionController, SignOutRevokesAndRaisesTheEpochOnce) {
  SessionControllerEnv env;
  env.start();
  ASSERT_EQ(env.signIn(), std::nullopt);
  kit::Future<void> done = env.controller()->logout();
  EXPECT_EQ(env.user(), std::nullopt);
  env.loop.runUntilIdle();
  EXPECT_FALSE(done.hasError());
  EXPECT_EQ(env.epoch(), 1);  // the client's later signed-out event adds nothing
  EXPECT_EQ(env.backend->callsTo("POST", "/rest/v1/rpc/revoke_my_identity_session").size(), 1u);
  EXPECT_EQ(env.client->auth().currentSession(), std::nullopt);
}

TEST(SessionController, LogoutWhileOfflineStillSignsOut) {
  SessionControllerEnv env;
  env.start();
  ASSERT_EQ(env.signIn(), std::nullopt);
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
  const SessionAccessIssue missing{SessionAccessIssueKind::missingProfile, false};
  const SessionAccessIssue inactive{SessionAccessIssueKind::inactiveProfile, false};
  const SessionAccessIssue unconfirmed{SessionAccessIssueKind::confirmationUnavailable, true};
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
    SessionControllerEnv env;
    if (c.change) {
      kit::JsonObjectBuilder row(profileRow(env.userId));
      c.change(row);
      env.backend->setTable("profiles", Json::array({row.build()}));
    } else {
      env.backend->setTable("profiles", Json::array());
    }
    env.start();
    EXPECT_EQ(env.signIn(), std::nullopt);  // the page then shows the access issue
    EXPECT_EQ(env.issue(), c.issue);
    EXPECT_EQ(env.user().has_value(), c.signedIn);
  }
}

TEST(SessionController, RetryAfterAFailedProfileReadSignsIn) {
  SessionControllerEnv env;
  env.start();
  env.backend->inject("GET", "/rest/v1/profiles", InjectedFailure::network(), 2);
  ASSERT_EQ(env.signIn(), std::nullopt);
  ASSERT_EQ(env.issue(), (SessionAccessIssue{SessionAccessIssueKind::confirmationUnavailable, true}));
  kit::spawn(env.controller()->retryRestoreSession());
  env.loop.runUntilIdle();
  EXPECT_EQ(env.issue(), std::nullopt);
  EXPECT_EQ(env.user()->id, env.userId);
}

TEST(SessionController, SessionIdentityProjection) {
  SessionControllerEnv env;
  env.start();
  EXPECT_THROW((void)env.container->read(currentSessionIdentityProvider), kit::StateError);
  ASSERT_EQ(env.signIn(), std::nullopt);
  kit::ProviderContainer bound(*env.container,
                               {currentSessionIdentityProvider.overrideWith(projectCurrentSessionIdentity)});
  EXPECT_EQ(bound.read(currentSessionIdentityProvider),
            (PlatformIdentity{env.userId, "Ala", "Nowak", kEmail, {}}));
}

}  // namespace
}  // namespace talvaris
