// The application's sign-in over real sockets: the entry's backend client on QtHttpClient against the fake
// backend served on loopback, on Qt's loop.
#include <gtest/gtest.h>

#include <sstream>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/fake_secret_store.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/qt/network/qt_network_access.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_http_client.h"
#include "kit/qt/testing/loopback_fake_backend.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/qt/testing/qt_test_support.h"
#include "src/identity/session_providers.h"
#include "src/main/talvaris_main.h"
#include "src/testing/profile_rows.h"

namespace talvaris {
namespace {

using namespace std::chrono_literals;
using kit::Json;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::InjectedFailure;

// The constructor registers this address and signIn() submits the same one, so the tests vary only
// the password.
constexpr const char* kLoopbackEmail = "ala@example.com";
constexpr const char* kLoopbackPassword = "correct-horse-battery";

// Each test gets its own fake backend, loopback server and provider container, and its body starts
// once the session has settled. The tests act through the session controller and then run the Qt
// loop until the answer or the expected state arrives, because replies that travel over sockets
// are not there right after a call.
class SessionOverLoopback : public ::testing::Test {
 protected:
  // A GUI application, so that the screenshot tests of this executable can run beside these.
  static void SetUpTestSuite() { kit::qt::testing::ensureGuiApplication(); }

  SessionOverLoopback() {
    userId_ = backend_->addUser(kLoopbackEmail, kLoopbackPassword);
    backend_->setTable("profiles", Json::array({talvaris::testing::alaProfileRow(userId_)}));
    TalvarisEntryOptions options;
    options.settings = {.supabaseUrl = served_.url(), .supabasePublishableKey = backend_->publishableKey()};
    options.readEnvironmentFile = [] { return std::optional<std::string>(); };
    options.ports.http = std::make_shared<kit::qt::QtHttpClient>(kit::qt::qtNetworkAccess());
    options.ports.preferences = std::make_shared<kit::testing::InMemoryPreferences>();
    options.ports.secrets = secrets_;
    // Shorter than the 5 s that signIn() waits, so a request that never answers ends as a failed
    // sign-in, not as a test that ran out of time.
    options.backendTimeout = 1500ms;
    TalvarisLaunch launch = prepareTalvarisLaunch(std::move(options), console_);
    EXPECT_EQ(launch.errorScreen, nullptr);
    // The overrides and the error screen are read here, before the launch is moved into
    // finishTalvarisLaunch.
    container_ = std::make_unique<kit::ProviderContainer>(launch.overrides);
    kit::Future<kit::ui::WidgetPtr> first = finishTalvarisLaunch(std::move(launch), console_);
    EXPECT_TRUE(kit::qt::testing::runUntilReady(first));
    (void)container_->read(currentUserProvider);
    EXPECT_TRUE(kit::qt::testing::runUntil([this] { return container_->read(sessionInitializedProvider); }));
  }

  // Returns nullopt when the sign-in succeeded, otherwise the message for the user.
  std::optional<std::string> signIn(const std::string& password) {
    auto answer =
        container_->read(sessionControllerProvider.notifier())->signInWithPassword(kLoopbackEmail, password);
    EXPECT_TRUE(kit::qt::testing::runUntilReady(answer, 5s));
    return answer.value();
  }

  // Declared first, so the loop is built before the server and the container and destroyed after
  // them.
  kit::qt::QtEventLoop loop_;
  std::shared_ptr<FakeBackend> backend_ = std::make_shared<FakeBackend>();
  kit::qt::testing::LoopbackFakeBackend served_{backend_};
  std::shared_ptr<kit::testing::FakeSecretStore> secrets_ = std::make_shared<kit::testing::FakeSecretStore>();
  std::ostringstream console_;
  std::string userId_;
  std::unique_ptr<kit::ProviderContainer> container_;
};

TEST_F(SessionOverLoopback, SignsInAndOut) {
  EXPECT_EQ(signIn(kLoopbackPassword), std::nullopt);
  // The user is polled for, not assumed to be present as soon as the sign-in answers. The
  // assertion also guards the dereference that follows.
  ASSERT_TRUE(
      kit::qt::testing::runUntil([this] { return container_->read(currentUserProvider).has_value(); }));
  EXPECT_EQ(container_->read(currentUserProvider)->firstName, "Ala");
  EXPECT_EQ(backend_->liveSessions(userId_), 1u);

  auto logout = container_->read(sessionControllerProvider.notifier())->logout();
  ASSERT_TRUE(kit::qt::testing::runUntilReady(logout));
  EXPECT_EQ(container_->read(currentUserProvider), std::nullopt);
  // The local user is already gone here, while the end of the backend's session is awaited
  // separately.
  ASSERT_TRUE(kit::qt::testing::runUntil([this] { return backend_->liveSessions(userId_) == 0; }));
}

TEST_F(SessionOverLoopback, AWrongPasswordIsRefused) {
  EXPECT_EQ(signIn("wrong"), std::optional<std::string>("Nieprawidłowy e-mail lub hasło."));
  EXPECT_EQ(container_->read(currentUserProvider), std::nullopt);
}

TEST_F(SessionOverLoopback, ASignInThatNeverAnswersFailsAfterTheTimeout) {
  // The token request stays unanswered, so the 1500 ms backend timeout has to produce the message.
  backend_->inject("POST", "/auth/v1/token", InjectedFailure::timeout());
  std::optional<std::string> message = signIn(kLoopbackPassword);
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(*message, "Nie udało się zalogować. Sprawdź dane i spróbuj ponownie.");
  EXPECT_EQ(container_->read(currentUserProvider), std::nullopt);
}

}  // namespace
}  // namespace talvaris
