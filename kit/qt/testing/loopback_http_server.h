// A small HTTP/1.1 server on 127.0.0.1 for tests: answers through a handler or scripted replies, and
// records every request it received.
//
//   kit::qt::testing::LoopbackHttpServer server([](const kit::http::Request& r) {
//     return kit::Future<kit::http::Response>::ready({.status = 200, .body = "ok"});
//   });
//   server.script("GET", "/slow", {.chunks = {"a", "b"}, .chunkPause = std::chrono::milliseconds(20)});
//   client.send({.url = server.url("/slow")});
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/future.h"
#include "kit/core/weak_ref.h"
#include "kit/http/client.h"

class QTcpServer;
class QTcpSocket;

namespace kit::qt::testing {

// A reply sent as written, for the behaviours real servers show: slow heads, bodies in pieces, redirects,
// connections that stop answering.
struct ScriptedReply {
  int status = 200;
  http::Headers headers;
  std::vector<std::string> chunks;  // the body, written piece by piece
  std::chrono::milliseconds headDelay{0};
  std::chrono::milliseconds chunkPause{0};
  bool chunkedEncoding = false;  // Transfer-Encoding: chunked instead of Content-Length
  // Sends this many chunks, then nothing more while keeping the connection open.
  std::optional<std::size_t> hangAfterChunks;
  // Sends this many chunks, then closes the connection: a body cut short.
  std::optional<std::size_t> closeAfterChunks;
  bool hang = false;  // reads the request and never answers

  static ScriptedReply text(int status, std::string body);
  static ScriptedReply redirect(std::string location, int status = 302);
  static ScriptedReply pieces(std::vector<std::string> chunks);
  static ScriptedReply hanging();

  // Copies with one behaviour changed, for building replies in one expression.
  ScriptedReply withHeader(std::string name, std::string value) const;
  ScriptedReply withHeadDelay(std::chrono::milliseconds delay) const;
  ScriptedReply withChunkPause(std::chrono::milliseconds pause) const;
  ScriptedReply withChunkedEncoding() const;
  ScriptedReply hangingAfter(std::size_t chunkCount) const;
  ScriptedReply closingAfter(std::size_t chunkCount) const;
};

// What the server holds for its clients at most. Over the connection cap a new connection is answered 503
// and closed; a body over its cap is answered 413, one that would take the bodies being received past the
// buffered cap 503; a request not complete within the timeout of its first byte 408. While a connection's
// answer is pending, its further bytes wait in the socket (the client is slowed down, nothing is buffered).
struct LoopbackLimits {
  std::size_t maxConnections = 64;
  std::size_t maxBodyBytes = 64 * 1024 * 1024;
  std::size_t maxBufferedBytes = 128 * 1024 * 1024;
  std::chrono::milliseconds requestTimeout{30000};
};

// Listens on an ephemeral port of 127.0.0.1 while it lives. Requests are recorded with the target as
// received in `url` (path and query). Scripted replies (by method and path without the query) come before
// the handler; without a handler, unscripted requests get 404. Runs on the current kit event loop, which
// must be Qt's. The request handed to the handler stays valid until the handler's future completes.
class LoopbackHttpServer {
 public:
  using Handler = std::function<Future<http::Response>(const http::Request&)>;

  explicit LoopbackHttpServer(Handler handler = {}, LoopbackLimits limits = {});
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `pathAndQuery`.
  std::string url(const std::string& pathAndQuery = "/") const;

  void setHandler(Handler handler) { handler_ = std::move(handler); }
  void script(const std::string& method, const std::string& path, ScriptedReply reply);

  const std::vector<http::Request>& requests() const { return requests_; }
  // On by default; a long-running server turns it off so that its memory stays bounded.
  void setRecordRequests(bool on) { recordRequests_ = on; }
  // Connections accepted so far.
  int connectionCount() const { return connectionCount_; }
  // The bytes read of requests not yet answered, over all connections.
  std::size_t bufferedBytes() const;

 private:
  struct Connection;

  void accept();
  void readFrom(Connection& connection);
  void answer(Connection& connection, const http::Request& request);
  void sendScripted(Connection& connection, const ScriptedReply& reply);
  void writeScriptedChunks(Connection& connection, std::shared_ptr<const ScriptedReply> reply,
                           std::size_t next);
  void sendResponse(Connection& connection, const http::Response& response);
  void finishResponse(Connection& connection);
  void drop(QTcpSocket* socket);
  void refuse(Connection& connection, int status);
  void armDeadline(Connection& connection);

  Handler handler_;
  LoopbackLimits limits_;
  std::unique_ptr<QTcpServer> server_;
  std::uint16_t port_ = 0;
  std::map<std::pair<std::string, std::string>, ScriptedReply> scripts_;
  std::map<QTcpSocket*, std::unique_ptr<Connection>> connections_;
  std::vector<http::Request> requests_;
  int connectionCount_ = 0;
  bool recordRequests_ = true;
  WeakFactory<LoopbackHttpServer> alive_{this};  // last member, so it dies first
};

}  // namespace kit::qt::testing
