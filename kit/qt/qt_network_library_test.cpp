// The network library opened on first use: requests and secrets go through it, and a library that cannot be
// opened fails them with the reason instead of the program.
#include "kit/qt/qt_network_library.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "kit/core/errors.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_http_client.h"
#include "kit/qt/qt_secret_store.h"
#include "kit/qt/testing/loopback_http_server.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt {
namespace {

// Runs the lazily opened library through its HTTP and secret store clients, once with the library
// the build made and otherwise with paths that cannot serve. The tests that use a client first
// make sure of a core application and an event loop, since replies arrive through the loop.
// Results of openNetworkLibrary are kept per path for the whole process, so tests naming the same
// path share one outcome.
constexpr const char* kMissing = "/nonexistent/libkit_qt_network_module.so";

http::Request get(const std::string& url) {
  http::Request request;
  request.method = "GET";
  request.url = url;
  return request;
}

TEST(QtNetworkLibrary, RequestsGoThroughTheLibraryOnceItIsOpened) {
  testing::ensureCoreApplication();
  QtEventLoop loop;
  testing::LoopbackHttpServer server([](const http::Request& request) {
    // The body echoes the method, so the expected "hello GET" shows that the request reached the
    // server and not just that some reply came back.
    return Future<http::Response>::ready({.status = 200, .headers = {}, .body = "hello " + request.method});
  });
  QtHttpClient client(loadedNetworkAccess(KIT_QT_NETWORK_LIBRARY_PATH));
  Future<http::Response> reply = client.send(get(server.url("/a")));
  ASSERT_TRUE(testing::runUntilReady(reply));
  ASSERT_TRUE(reply.hasValue());
  EXPECT_EQ(reply.value().status, 200);
  EXPECT_EQ(reply.value().body, "hello GET");
  // The path was opened by the request above, so this finds the kept entry.
  EXPECT_EQ(openNetworkLibrary(KIT_QT_NETWORK_LIBRARY_PATH).version, kQtNetworkLibraryVersion);
}

TEST(QtNetworkLibrary, ALibraryThatCannotBeOpenedFailsEachRequestSayingWhy) {
  testing::ensureCoreApplication();
  QtEventLoop loop;
  QtHttpClient client(loadedNetworkAccess(kMissing));
  // The first attempt meets the failure of the loader and the second the kept one; both must reach
  // the caller as the same kind of error.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    // Nothing has to listen at this address, because opening the library fails before a connection
    // is tried.
    Future<http::Response> reply = client.send(get("http://127.0.0.1:9/"));
    ASSERT_TRUE(testing::runUntilReady(reply));
    ASSERT_TRUE(reply.hasError());
    try {
      std::rethrow_exception(reply.error());
    } catch (const http::HttpError& error) {
      EXPECT_EQ(error.kind(), http::HttpErrorKind::network);
      EXPECT_NE(std::string(error.what()).find("cannot be opened"), std::string::npos) << error.what();
    }
  }
}

TEST(QtNetworkLibrary, ALibraryWithoutTheEntryIsRefused) {
  try {
    // The C maths library can be loaded but lacks the entry, which takes a different path from a
    // missing file and gives a different text.
    openNetworkLibrary("libm.so.6");
    FAIL() << "opened";
  } catch (const StateError& error) {
    EXPECT_NE(std::string(error.what()).find("is no network library"), std::string::npos) << error.what();
  }
}

TEST(QtNetworkLibrary, ALibraryThatCannotBeOpenedLeavesSecretsInMemory) {
  testing::ensureCoreApplication();
  QtEventLoop loop;
  // A bus address, so that the store asks the credential store (through the library) rather than falling
  // back before.
  const bool wasSet = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
  // An unset variable and an empty one both read as an empty array, hence the separate wasSet for
  // putting the old state back.
  const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  std::vector<std::string> reasons;
  QtSecretStore store(loadedKeychainAccess(kMissing), "kit-tests",
                      [&reasons](const std::string& reason) { reasons.push_back(reason); });
  Future<void> stored = store.set("session", "refresh-token-7f3a9c");
  ASSERT_TRUE(testing::runUntilReady(stored));
  EXPECT_TRUE(stored.hasValue());
  Future<std::optional<std::string>> read = store.get("session");
  ASSERT_TRUE(testing::runUntilReady(read));
  EXPECT_EQ(read.value(), "refresh-token-7f3a9c");
  EXPECT_TRUE(store.isMemoryOnly());
  // One reason for both the set and the get: the store reports its fall back to memory once, not
  // per operation.
  ASSERT_EQ(reasons.size(), 1u);
  EXPECT_NE(reasons[0].find("cannot be opened"), std::string::npos) << reasons[0];
  if (wasSet) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
  } else {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

}  // namespace
}  // namespace kit::qt
