// The in-process fake backend served over a loopback HTTP server, so that the real backend client runs
// end to end over real sockets (QtHttpClient on Qt's loop).
//
//   auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
//   kit::qt::testing::LoopbackFakeBackend served(backend);
//   auto client = kit::backend::Client::create(served.config(),
//   std::make_shared<kit::qt::QtHttpClient>(kit::qt::qtNetworkAccess()));
#pragma once

#include <memory>
#include <string>

#include "kit/backend/config.h"
#include "kit/qt/testing/loopback_http_server.h"

namespace kit::backend::testing {
class FakeBackend;
}

namespace kit::qt::testing {

// Hands every request the server receives to the fake, with the absolute URL the fake routes on (its own
// address followed by the path and query as received), and sends the fake's answer back. Calls the fake
// holds (injected time-outs) keep the connection waiting, so the client's own time-outs apply; a call the
// fake fails (injected network failures) is answered 500, as the server answers failed handlers. The fake
// records the calls with its own address in their URLs; the server records them as received. Runs on the
// current kit event loop, which must be Qt's.
class LoopbackFakeBackend {
 public:
  explicit LoopbackFakeBackend(std::shared_ptr<backend::testing::FakeBackend> backend);
  ~LoopbackFakeBackend();
  LoopbackFakeBackend(const LoopbackFakeBackend&) = delete;
  LoopbackFakeBackend& operator=(const LoopbackFakeBackend&) = delete;

  backend::testing::FakeBackend& backend() { return *backend_; }
  LoopbackHttpServer& server() { return server_; }
  const LoopbackHttpServer& server() const { return server_; }

  // "http://127.0.0.1:<port>", the project address for clients.
  std::string url() const;
  // The fake's configuration with the server's address as the project address.
  backend::Config config() const;

 private:
  std::shared_ptr<backend::testing::FakeBackend> backend_;
  LoopbackHttpServer server_;
};

}  // namespace kit::qt::testing
