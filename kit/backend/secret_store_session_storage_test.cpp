// The backend client's session kept in the credential store: persistence across runs, removal, and store
// failures that cost persistence but never the session in use.
#include "kit/backend/secret_store_session_storage.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/os/testing/fake_secret_store.h"

namespace {

using kit::Json;
using kit::backend::AuthEvent;
using kit::backend::AuthState;
using kit::backend::SecretStoreSessionStorage;
using kit::backend::SessionStorageFailure;
using kit::testing::FakeSecretStore;
using Operation = SessionStorageFailure::Operation;

// Runs the backend client against a fake backend and a fake credential store, with time driven by
// a manual event loop. StorageEnv stands for one installation: startRun gives it a new storage and
// client, as a restart would, while the store and the backend stay. What a later run finds must
// therefore have come through the store, whereas reads within a run may be answered from memory.
// The last two tests drive the storage alone, with no client, to check the order of overlapping
// calls and the text of reports.
constexpr const char* kStorageEmail = "ala@example.com";
constexpr const char* kStoragePassword = "correct-horse-battery";
constexpr const char* kStoredSessionKey = "supabase.auth.token";
constexpr const char* kStoredVerifierKey = "supabase.auth.token-code-verifier";

// One credential store shared by the runs of the application; each run has its own storage and client.
struct StorageEnv {
  // Declared first, so it is destroyed last: the storage, client and subscription below go while
  // their loop still exists.
  kit::ManualEventLoop loop;
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<FakeSecretStore> secrets = std::make_shared<FakeSecretStore>();
  // Kept across runs: startRun clears events but not this list, so a count of failures covers the
  // whole test.
  std::vector<SessionStorageFailure> failures;
  std::shared_ptr<SecretStoreSessionStorage> storage;
  std::shared_ptr<kit::backend::Client> client;
  std::vector<AuthState> events;
  kit::Subscription subscription;

  StorageEnv() {
    backend->addUser(kStorageEmail, kStoragePassword);
    startRun();
  }
  // Each call drops the previous storage with its in-memory values. The subscription is made
  // before initialize() is called, which is how a test gets to see the initialSession event.
  void startRun() {
    storage = std::make_shared<SecretStoreSessionStorage>(
        secrets, [this](const SessionStorageFailure& failure) { failures.push_back(failure); });
    kit::backend::Config config = backend->config();
    config.auth.storage = storage;
    client = kit::backend::Client::create(config, backend);
    events.clear();
    subscription =
        client->auth().onAuthStateChange().listen([this](const AuthState& s) { events.push_back(s); });
  }
  // Nothing completes until the loop turns, so the value is taken only once the loop is idle.
  template <class T>
  T await(const kit::Future<T>& future) {
    loop.runUntilIdle();
    return future.value();
  }
  void await(const kit::Future<void>& future) {
    loop.runUntilIdle();
    future.value();
  }
  void signIn() { await(client->auth().signInWithPassword(kStorageEmail, kStoragePassword)); }
  // Looks into the store itself, past the storage and its copy in memory; an empty string means
  // that the store holds no session.
  std::string storedRefreshToken() const {
    auto stored = secrets->peek(kStoredSessionKey);
    return stored ? std::string(Json::parse(*stored).at("refresh_token").asString()) : std::string();
  }
};

TEST(SecretStoreSessionStorage, KeepsTheSessionInTheCredentialStoreForTheNextRun) {
  StorageEnv env;
  env.signIn();
  // A copy, because startRun replaces the client that holds the current session.
  const kit::backend::Session session = *env.client->auth().currentSession();
  EXPECT_EQ(env.storedRefreshToken(), session.refreshToken);

  env.startRun();
  env.await(env.client->auth().initialize());
  ASSERT_EQ(env.events.size(), 1u);
  EXPECT_EQ(env.events[0].event, AuthEvent::initialSession);
  ASSERT_TRUE(env.events[0].session);
  // The same access token shows that the stored session was taken up as it was, not refreshed or
  // signed in anew.
  EXPECT_EQ(env.events[0].session->accessToken, session.accessToken);
  EXPECT_TRUE(env.failures.empty());
}

TEST(SecretStoreSessionStorage, SignOutRemovesTheSessionAndTheVerifierFromTheStore) {
  StorageEnv env;
  // Starting an OAuth sign-in leaves its verifier in the store, so that the sign-out below has
  // both keys to clear.
  env.await(env.client->auth().getOAuthSignInUrl("google"));
  EXPECT_TRUE(env.secrets->peek(kStoredVerifierKey));
  env.signIn();
  env.await(env.client->auth().signOut());
  EXPECT_FALSE(env.secrets->peek(kStoredSessionKey));
  EXPECT_FALSE(env.secrets->peek(kStoredVerifierKey));

  env.startRun();
  env.await(env.client->auth().initialize());
  ASSERT_EQ(env.events.size(), 1u);
  EXPECT_FALSE(env.events[0].session);
}

TEST(SecretStoreSessionStorage, FailingStoreKeepsTheSessionInUseAndReportsWithoutSecrets) {
  StorageEnv env;
  // Set before the sign-in, so that the very first write of the session is the one that fails.
  env.secrets->failOperations(true);
  auto response = env.await(env.client->auth().signInWithPassword(kStorageEmail, kStoragePassword));
  ASSERT_TRUE(response.session);
  ASSERT_TRUE(env.client->auth().currentSession());
  // The store is still failing here, so this answer can only come from the value kept in memory.
  auto read = env.await(env.storage->read(kStoredSessionKey));
  ASSERT_TRUE(read);
  EXPECT_NE(read->find(response.session->refreshToken), std::string::npos);

  ASSERT_FALSE(env.failures.empty());
  EXPECT_EQ(env.failures[0].operation, Operation::write);
  EXPECT_EQ(env.failures[0].key, kStoredSessionKey);
  // Each report must name its key and the store's reason, and must contain neither token nor the
  // password.
  for (const SessionStorageFailure& failure : env.failures) {
    SCOPED_TRACE(failure.message);
    EXPECT_NE(failure.message.find(failure.key), std::string::npos);
    EXPECT_NE(failure.message.find("the secret store failed"), std::string::npos);
    for (const std::string& secret :
         {response.session->accessToken, response.session->refreshToken, std::string(kStoragePassword)}) {
      EXPECT_EQ(failure.message.find(secret), std::string::npos);
    }
  }

  // The store never got it, so the next run starts signed out.
  env.secrets->failOperations(false);
  env.startRun();
  env.await(env.client->auth().initialize());
  ASSERT_EQ(env.events.size(), 1u);
  EXPECT_FALSE(env.events[0].session);
}

TEST(SecretStoreSessionStorage, UnreadableStoreStartsSignedOutAndSaysWhy) {
  StorageEnv env;
  env.signIn();
  env.startRun();
  // Switched on only after the sign-in was stored, so the single failure counted below is the read
  // made by initialize().
  env.secrets->failOperations(true);
  env.await(env.client->auth().initialize());
  ASSERT_EQ(env.events.size(), 1u);
  EXPECT_FALSE(env.events[0].session);
  ASSERT_EQ(env.failures.size(), 1u);
  EXPECT_EQ(env.failures[0].operation, Operation::read);
  EXPECT_EQ(env.failures[0].key, kStoredSessionKey);
  // Nothing was lost: once the store answers again, the session is there.
  env.secrets->failOperations(false);
  // A new run is needed to see the session again, since the storage is what decides between memory
  // and store.
  env.startRun();
  env.await(env.client->auth().initialize());
  ASSERT_TRUE(env.events.at(0).session);
}

TEST(SecretStoreSessionStorage, RemovalTheStoreRefusedIsReportedAndForgottenForThisRun) {
  StorageEnv env;
  env.signIn();
  env.secrets->failOperations(true);
  env.await(env.client->auth().signOut());
  EXPECT_FALSE(env.client->auth().currentSession());
  // The store still holds the old session, yet this read finds none: a removal in this run
  // outranks what the store would answer.
  EXPECT_FALSE(env.await(env.storage->read(kStoredSessionKey)));
  ASSERT_FALSE(env.failures.empty());
  EXPECT_EQ(env.failures[0].operation, Operation::remove);
  EXPECT_EQ(env.failures[0].key, kStoredSessionKey);
  EXPECT_TRUE(env.secrets->peek(kStoredSessionKey));  // still in the store: hence the report
}

TEST(SecretStoreSessionStorage, WriteDuringAReadWinsOverTheStoresOlderAnswer) {
  kit::ManualEventLoop loop;
  auto secrets = std::make_shared<FakeSecretStore>(std::map<std::string, std::string>{{"k", "old-value"}});
  // A store failure reported at any point fails the test, so the order of calls is the only thing
  // that can change the results.
  SecretStoreSessionStorage storage(secrets, [](const SessionStorageFailure&) { FAIL(); });
  auto read = storage.read("k");
  // Issued before the loop has run, so the read is still waiting for the store. It must then give
  // "new-value", although the store held "old-value" when it was asked.
  auto written = storage.write("k", "new-value");
  loop.runUntilIdle();
  EXPECT_EQ(read.value(), "new-value");
  written.value();
  EXPECT_EQ(secrets->peek("k"), "new-value");
  auto removed = storage.remove("k");
  loop.runUntilIdle();
  removed.value();
  // The value is taken without running the loop, so a read of a key removed in this run has to be
  // complete on return.
  EXPECT_FALSE(storage.read("k").value());
  EXPECT_FALSE(secrets->peek("k"));
}

// A store whose failures quote what it was given, as some platform stores' messages do.
class QuotingSecretStore final : public kit::SecretStore {
 public:
  kit::Future<std::optional<std::string>> get(const std::string&) override {
    return kit::Future<std::optional<std::string>>::failed(
        std::make_exception_ptr(kit::StateError("store locked")));
  }
  kit::Future<void> set(const std::string& key, const std::string& value) override {
    // Puts the whole value into the error text, as in "cannot save session=... now", so that the
    // report has something to strip.
    return kit::Future<void>::failed(
        std::make_exception_ptr(kit::StateError("cannot save " + key + "=" + value + " now")));
  }
  kit::Future<void> remove(const std::string&) override { return kit::Future<void>::ready(); }
};

TEST(SecretStoreSessionStorage, ReportsGoToTheLoopWithoutAHandlerAndNeverQuoteTheValue) {
  kit::ManualEventLoop loop;
  std::vector<std::string> reported;
  // The storage below gets no handler, so its failures arrive here as kit::StateError; the text is
  // kept for the checks.
  loop.setErrorHandler([&](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const kit::StateError& e) {
      reported.push_back(e.what());
    }
  });
  SecretStoreSessionStorage storage(std::make_shared<QuotingSecretStore>());
  const std::string secret = R"({"refresh_token":"rt-0123456789abcdef"})";
  auto written = storage.write("session", secret);
  loop.runUntilIdle();
  written.value();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].find(secret), std::string::npos);
  EXPECT_NE(reported[0].find("session"), std::string::npos);
  EXPECT_NE(reported[0].find("[redacted]"), std::string::npos);
  // Complete without another turn of the loop, and equal to the written value although the store
  // refused it.
  EXPECT_EQ(storage.read("session").value(), secret);
}

}  // namespace
