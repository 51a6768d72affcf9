// The fake backend behind the loopback server: requests rebuilt with the fake's own address.
#include "kit/qt/testing/loopback_fake_backend.h"

#include <utility>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"

namespace kit::qt::testing {

LoopbackFakeBackend::LoopbackFakeBackend(std::shared_ptr<backend::testing::FakeBackend> backend)
    : backend_(std::move(backend)) {
  if (!backend_) throw ArgumentError("LoopbackFakeBackend needs a fake backend");
  // The fake is shared with the handler: an answer it gives after this object is gone finds no connection.
  server_.setHandler([backend = backend_](const http::Request& received) {
    http::Request request = received;
    request.url = backend->url() + received.url;
    return backend->handle(request);
  });
}

LoopbackFakeBackend::~LoopbackFakeBackend() = default;

std::string LoopbackFakeBackend::url() const {
  return "http://127.0.0.1:" + std::to_string(server_.port());
}

backend::Config LoopbackFakeBackend::config() const {
  backend::Config config = backend_->config();
  config.url = url();
  return config;
}

}  // namespace kit::qt::testing
