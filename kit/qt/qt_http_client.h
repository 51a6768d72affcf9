// kit's HTTP client port over Qt Network (through the seam of kit/qt/qt_network_access.h).
//
//   kit::qt::QtHttpClient client(kit::qt::qtNetworkAccess());   // Qt Network in the process (kit_qt_network)
//   kit::http::Request request{.method = "GET", .url = "https://example.org/a.json"};
//   kit::http::Response r = co_await client.send(std::move(request));
#pragma once

#include <cstddef>
#include <memory>

#include "kit/http/client.h"

namespace kit::qt {

class QtNetworkAccess;

// Runs on the thread's current kit loop, which must be a QtEventLoop (or another loop driven by Qt's) and
// must outlive the client. Error messages name the method and the address without its query; they never hold
// header values or bodies.
class QtHttpClient final : public http::Client {
 public:
  // Sends through `network` (kit::qt::qtNetworkAccess(), or a library loaded on first use).
  explicit QtHttpClient(std::shared_ptr<QtNetworkAccess> network);
  // Requests still running fail with HttpErrorKind::cancelled.
  ~QtHttpClient() override;
  QtHttpClient(const QtHttpClient&) = delete;
  QtHttpClient& operator=(const QtHttpClient&) = delete;

  Future<http::Response> send(http::Request request) override;
  Future<http::StreamedResponse> sendStreamed(http::Request request) override;

  // Requests whose reply is still open.
  std::size_t pendingCount() const;

 private:
  struct Exchange;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit::qt
