// The QtKeychain secret store when no credential store is reachable: memory only, said once, nothing on disk.
#include "kit/qt/qt_secret_store.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "kit/qt/network/qt_network_access.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt {
namespace {

// Points the session bus, the home and the XDG folders at an empty folder for the test's length.
class NoCredentialStore {
 public:
  // Saves each variable before the first one is changed. The set flag tells an unset variable from
  // an empty one, because qgetenv gives an empty value for both.
  NoCredentialStore() {
    for (const char* name : kNames) saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    QByteArray root = home_.path().toUtf8();
    // Names a socket that does not exist in the fresh folder, so an attempt to connect to the
    // session bus fails.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/no-bus");
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    // These two describe the running desktop, which QtKeychain looks at when it chooses between
    // KWallet and the Secret Service.
    qunsetenv("KDE_SESSION_VERSION");
    qunsetenv("XDG_CURRENT_DESKTOP");
  }
  // The environment is put back before home_ deletes the folder, since members are destroyed after
  // this body has run.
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

// Compares raw bytes, so it finds the text inside binary files too, but not an encoded or
// encrypted form of it. Hidden entries are included because settings often sit in dot folders. A
// file that cannot be opened is passed over.
bool anyFileHolds(const QString& root, const QByteArray& text) {
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text)) return true;
  }
  return false;
}

// Runs the event loop until the future is ready, for 30 seconds at most. It uses EXPECT because
// gtest's ASSERT macros need a function returning void; after a timeout it therefore still goes on
// to value().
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
  // Built while stderr is captured, so that a note written as early as the constructor would be
  // seen as well.
  QtSecretStore store(qtKeychainAccess(), "kit-tests");
  await(store.set("session", secret));
  std::optional<std::string> read = await(store.get("session"));
  // A second write gives the store another occasion to repeat its note.
  await(store.set("other", "x"));
  std::string console = ::testing::internal::GetCapturedStderr();

  EXPECT_TRUE(store.isMemoryOnly());
  EXPECT_EQ(read, secret);
  std::string note = "no credential store is reachable";
  std::size_t first = console.find(note);
  EXPECT_NE(first, std::string::npos) << console;
  // The search restarts one character after the first hit, so only a second note is found. If
  // there was no first hit, npos + 1 wraps to 0 and the whole text is searched again.
  EXPECT_EQ(console.find(note, first + 1), std::string::npos) << "said once:\n" << console;
  EXPECT_EQ(console.find(secret), std::string::npos) << "the console never shows the secret";
  EXPECT_FALSE(anyFileHolds(environment.root(), QByteArray::fromStdString(secret))) << "written in the clear";

  await(store.remove("session"));
  EXPECT_EQ(await(store.get("session")), std::nullopt);
  // A new store with the same service name must not see "other", which the first store still
  // holds.
  EXPECT_EQ(await(QtSecretStore(qtKeychainAccess(), "kit-tests").get("other")), std::nullopt)
      << "memory is the store's own";
}

// An owner that keeps the secrets elsewhere says so itself: the store's memory-only note would be untrue.
TEST(QtSecretStore, AnOwnersNoteReplacesTheMemoryOnlyNote) {
  testing::ensureCoreApplication();
  QtEventLoop loop;
  NoCredentialStore environment;
  std::vector<std::string> reasons;
  ::testing::internal::CaptureStderr();
  QtSecretStore store(qtKeychainAccess(), "kit-tests",
                      [&reasons](const std::string& reason) { reasons.push_back(reason); });
  await(store.set("session", "refresh-token-7f3a9c"));
  await(store.set("other", "x"));
  std::string console = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store.isMemoryOnly());
  // ASSERT, not EXPECT, because the next line reads reasons[0].
  ASSERT_EQ(reasons.size(), 1u) << "told once";
  EXPECT_FALSE(reasons[0].empty());
  EXPECT_EQ(console.find("kept in memory only"), std::string::npos) << console;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// Without a session bus there is no store to ask: the first call falls back at once, before any answer
// from the event loop, and says why.
TEST(QtSecretStore, FallsBackAtOnceWithoutASessionBus) {
  testing::ensureCoreApplication();
  QtEventLoop loop;
  NoCredentialStore environment;
  // NoCredentialStore does not cover this variable, so the test saves it here and restores it at
  // the end.
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  const bool runtimeSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  // With no address set, a bus may still be found as "bus" in the runtime folder. The folder is
  // empty at first, and the steps below put different things under that name.
  qputenv("XDG_RUNTIME_DIR", environment.root().toUtf8());
  std::vector<std::string> reasons;
  {
    QtSecretStore store(qtKeychainAccess(), "kit-tests",
                        [&reasons](const std::string& reason) { reasons.push_back(reason); });
    Future<std::optional<std::string>> read = store.get("session");
    // Checked before the loop has had a turn, so the answer must have been settled inside get()
    // itself.
    EXPECT_TRUE(read.isReady());
    EXPECT_TRUE(store.isMemoryOnly());
    Future<void> written = store.set("session", "refresh-token-7f3a9c");
    EXPECT_TRUE(written.isReady());
    EXPECT_EQ(await(store.get("session")), "refresh-token-7f3a9c");
  }
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_EQ(reasons[0], "no session bus");

  // A file in the runtime folder that is no socket is no bus either.
  QFile notBus(environment.root() + "/bus");
  // Opening for writing creates an empty regular file under the name a bus socket would have.
  ASSERT_TRUE(notBus.open(QIODevice::WriteOnly));
  notBus.close();
  EXPECT_TRUE(
      QtSecretStore(qtKeychainAccess(), "kit-tests", [](const std::string&) {}).get("session").isReady());
  // The name has to be free again, since bind() fails on a path that exists.
  ASSERT_TRUE(notBus.remove());

  // A socket there is a bus: the store asks it (and, nobody answering, falls back then).
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = (environment.root() + "/bus").toUtf8();
  // Strictly less leaves room for the closing zero, which the zeroed address supplies.
  ASSERT_LT(static_cast<std::size_t>(path.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
  // bind() creates the socket file, but listen() is never called, so a connection to it is
  // refused.
  ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  QtSecretStore asking(qtKeychainAccess(), "kit-tests", [](const std::string&) {});
  Future<std::optional<std::string>> asked = asking.get("session");
  // Only both together count as falling back without asking; either one alone is accepted.
  EXPECT_FALSE(asking.isMemoryOnly() && asked.isReady()) << "fell back without asking";
  await(asked);
  ::close(socket);
  if (runtimeSet) {
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
  } else {
    qunsetenv("XDG_RUNTIME_DIR");
  }
}
#endif

}  // namespace
}  // namespace kit::qt
