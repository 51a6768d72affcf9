// The QtKeychain secret store when no credential store is reachable: memory only, said once, nothing on disk.
#include "kit/qt/qt_secret_store.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "kit/qt/qt_event_loop.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt {
namespace {

// Points the session bus, the home and the XDG folders at an empty folder for the test's length.
class NoCredentialStore {
 public:
  NoCredentialStore() {
    for (const char* name : kNames) saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    QByteArray root = home_.path().toUtf8();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/no-bus");
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qunsetenv("KDE_SESSION_VERSION");
    qunsetenv("XDG_CURRENT_DESKTOP");
  }
  ~NoCredentialStore() {
    for (const auto& [name, value, set] : saved_) {
      if (set) {
        qputenv(name, value);
      } else {
        qunsetenv(name);
      }
    }
  }
  QString root() const { return home_.path(); }

 private:
  static constexpr const char* kNames[] = {"DBUS_SESSION_BUS_ADDRESS", "HOME",
                                           "XDG_CONFIG_HOME",          "XDG_DATA_HOME",
                                           "XDG_CACHE_HOME",           "KDE_SESSION_VERSION",
                                           "XDG_CURRENT_DESKTOP"};
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  QTemporaryDir home_;
  std::vector<Saved> saved_;
};

bool anyFileHolds(const QString& root, const QByteArray& text) {
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) return true;
  }
  return false;
}

template <class T>
T await(const Future<T>& future) {
  EXPECT_TRUE(testing::runUntilReady(future, std::chrono::seconds(30)));
  return future.value();
}

TEST(QtSecretStore, KeepsSecretsInMemoryOnlyWhenNoStoreIsReachable) {
  testing::ensureCoreApplication();
  QtEventLoop loop;
  NoCredentialStore environment;
  const std::string secret = "refresh-token-7f3a9c";

  ::testing::internal::CaptureStderr();
  QtSecretStore store("kit-tests");
  await(store.set("session", secret));
  std::optional<std::string> read = await(store.get("session"));
  await(store.set("other", "x"));
  std::string console = ::testing::internal::GetCapturedStderr();

  EXPECT_TRUE(store.isMemoryOnly());
  EXPECT_EQ(read, secret);
  std::string note = "no credential store is reachable";
  std::size_t first = console.find(note);
  EXPECT_NE(first, std::string::npos) << console;
  EXPECT_EQ(console.find(note, first + 1), std::string::npos) << "said once:\n" << console;
  EXPECT_EQ(console.find(secret), std::string::npos) << "the console never shows the secret";
  EXPECT_FALSE(anyFileHolds(environment.root(), QByteArray::fromStdString(secret))) << "written in the clear";

  await(store.remove("session"));
  EXPECT_EQ(await(store.get("session")), std::nullopt);
  EXPECT_EQ(await(QtSecretStore("kit-tests").get("other")), std::nullopt) << "memory is the store's own";
}

// An owner that keeps the secrets elsewhere says so itself: the store's memory-only note would be untrue.
TEST(QtSecretStore, AnOwnersNoteReplacesTheMemoryOnlyNote) {
  testing::ensureCoreApplication();
  QtEventLoop loop;
  NoCredentialStore environment;
  std::vector<std::string> reasons;
  ::testing::internal::CaptureStderr();
  QtSecretStore store("kit-tests", [&reasons](const std::string& reason) { reasons.push_back(reason); });
  await(store.set("session", "refresh-token-7f3a9c"));
  await(store.set("other", "x"));
  std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store.isMemoryOnly());
  ASSERT_EQ(reasons.size(), 1u) << "told once";
  EXPECT_FALSE(reasons[0].empty());
  EXPECT_EQ(console.find("kept in memory only"), std::string::npos) << console;
}

}  // namespace
}  // namespace kit::qt
