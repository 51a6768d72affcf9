// What the secret store makes of each answer of the credential store.
#include "kit/qt/qt_secret_store.h"

#include <gtest/gtest.h>

#include <QObject>

#include "kit/core/errors.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_network_access.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt {
namespace {

using Outcome = QtKeychainAccess::Outcome;

// Answers every call with one result at once, and records what it was asked.
class AnsweringKeychain final : public QtKeychainAccess {
 public:
  explicit AnsweringKeychain(Result answer) : answer_(std::move(answer)) {}
  void read(const std::string& service, const std::string& key, QObject*, Done done) override {
    asked.push_back("read " + service + " " + key);
    // The callback runs before read returns, so the store's future is already complete when the
    // caller gets it. The tests rely on this when they assert isReady without running the event
    // loop.
    done(answer_);
  }
  void write(const std::string& service, const std::string& key, const std::string& value, QObject*,
             Done done) override {
    asked.push_back("write " + service + " " + key + " " + value);
    done(answer_);
  }
  void remove(const std::string& service, const std::string& key, QObject*, Done done) override {
    asked.push_back("remove " + service + " " + key);
    done(answer_);
  }
  // One line per call in call order, such as "read kit-tests session". Its size also shows whether
  // the store asked at all.
  std::vector<std::string> asked;

 private:
  Result answer_;
};

// A bus address in the environment, so that the store asks the credential store.
class WithABus {
 public:
  // Both members are read before the body overwrites the variable. The flag keeps a variable that
  // was set but empty apart from one that was not set, which qgetenv alone would not clearly show.
  WithABus() : wasSet_(qEnvironmentVariableIsSet(kName)), saved_(qgetenv(kName)) {
    // Nothing has to listen at this path: the store only checks that the variable is not empty,
    // and the fake keychain opens no bus.
    qputenv(kName, "unix:path=/nonexistent/bus");
  }
  ~WithABus() {
    if (wasSet_) {
      qputenv(kName, saved_);
    } else {
      qunsetenv(kName);
    }
  }

 private:
  static constexpr const char* kName = "DBUS_SESSION_BUS_ADDRESS";
  bool wasSet_;
  QByteArray saved_;
};

// Runs every case against a fresh store and keychain, since a store that has fallen back to memory
// does not return and would spoil the cases after it.
TEST(QtSecretStoreAnswers, EachAnswerOfTheCredentialStoreIsTakenForWhatItMeans) {
  testing::ensureCoreApplication();
  QtEventLoop loop;
  WithABus bus;
  enum class Call { get, set, remove };
  struct Case {
    const char* name;
    Call call;
    Outcome outcome;
    const char* error;  // the failure's message; null: the call succeeds
    // Compared only for get calls that succeed; the set and remove cases leave it empty.
    std::optional<std::string> read = std::nullopt;
    bool memoryOnly = false;
  };
  const Case cases[] = {
      {"a secret found", Call::get, Outcome::done, nullptr, "secret"},
      {"no such secret", Call::get, Outcome::notFound, nullptr},
      {"no store to read", Call::get, Outcome::unreachable, nullptr, std::nullopt, true},
      {"a read refused", Call::get, Outcome::refused, "cannot read the secret: locked by the user"},
      {"a secret stored", Call::set, Outcome::done, nullptr},
      {"no store to write", Call::set, Outcome::unreachable, nullptr, std::nullopt, true},
      {"a write refused", Call::set, Outcome::refused, "cannot store the secret: locked by the user"},
      {"a secret removed", Call::remove, Outcome::done, nullptr},
      {"nothing to remove", Call::remove, Outcome::notFound, nullptr},
      {"no store to remove from", Call::remove, Outcome::unreachable, nullptr, std::nullopt, true},
      {"a removal refused", Call::remove, Outcome::refused, "cannot remove the secret: locked by the user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Data and error are filled in whatever the outcome, so a store that looked at the texts
    // instead of the outcome would fail here: "no such secret" must read as empty although the
    // data says "secret".
    auto keychain = std::make_shared<AnsweringKeychain>(
        QtKeychainAccess::Result{.outcome = c.outcome, .data = "secret", .error = "locked by the user"});
    std::vector<std::string> notes;
    QtSecretStore store(keychain, "kit-tests",
                        [&notes](const std::string& reason) { notes.push_back(reason); });
    std::exception_ptr failure;
    if (c.call == Call::get) {
      Future<std::optional<std::string>> read = store.get("session");
      ASSERT_TRUE(read.isReady());
      if (read.hasError()) {
        failure = read.error();
      } else {
        EXPECT_EQ(read.value(), c.read);
      }
    } else {
      // The written value differs from the keychain's "secret", so the later read that yields
      // "new" can only have come from memory.
      Future<void> done = c.call == Call::set ? store.set("session", "new") : store.remove("session");
      ASSERT_TRUE(done.isReady());
      if (done.hasError()) failure = done.error();
    }
    if (c.error) {
      ASSERT_TRUE(failure);
      try {
        // Only a StateError is caught. Any other type leaves the test body, and GoogleTest reports
        // it as a failure.
        std::rethrow_exception(failure);
      } catch (const StateError& error) {
        EXPECT_EQ(std::string(error.what()), c.error);
      }
    } else {
      EXPECT_FALSE(failure);
    }
    EXPECT_EQ(store.isMemoryOnly(), c.memoryOnly);
    // Comparing the whole list checks both the reason and the count: exactly one note after a
    // fallback, none otherwise.
    EXPECT_EQ(notes,
              c.memoryOnly ? std::vector<std::string>{"locked by the user"} : std::vector<std::string>{});
    if (c.memoryOnly) {
      // From then on memory answers (a written secret is there); the credential store is asked nothing more.
      const std::size_t asked = keychain->asked.size();
      EXPECT_EQ(store.get("session").value(),
                c.call == Call::set ? std::optional<std::string>("new") : std::nullopt);
      EXPECT_EQ(keychain->asked.size(), asked);
    }
  }
}

// All three calls must reach the keychain, so the default Result must not mean unreachable: the
// read would then switch the store to memory and the log would end after its first line.
TEST(QtSecretStoreAnswers, TheCredentialStoreIsAskedForTheServicesEntry) {
  testing::ensureCoreApplication();
  QtEventLoop loop;
  WithABus bus;
  auto keychain = std::make_shared<AnsweringKeychain>(QtKeychainAccess::Result{});
  QtSecretStore store(keychain, "Talvaris");
  (void)store.get("session");
  (void)store.set("session", "token");
  (void)store.remove("session");
  EXPECT_EQ(keychain->asked,
            (std::vector<std::string>{"read Talvaris session", "write Talvaris session token",
                                      "remove Talvaris session"}));
}

}  // namespace
}  // namespace kit::qt
