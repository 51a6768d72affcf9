// The loopback test server: request parsing, handler and scripted replies over QTcpServer.
#include "kit/qt/testing/loopback_http_server.h"

#include "kit/http/status.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <exception>

#include "kit/core/errors.h"

namespace kit::qt::testing {
namespace {

// The request line and headers: at most 32 KiB and 100 headers, else 431.
constexpr std::size_t maxHeadBytes = 32 * 1024;
// Counted per header line, repeated names included. readFrom refuses at the 101st line, before
// storing it.
constexpr std::size_t maxHeaderCount = 100;
// What Qt reads ahead of the server on one socket; beyond it the client waits.
constexpr qint64 socketReadAhead = 256 * 1024;

// Folds only A to Z, so the comparison doesn't depend on the locale. Header names, and the value
// "close", arrive in whatever case the client chose.
bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Strips spaces and tabs only, the optional whitespace HTTP allows around a header value. The
// result is a view into the caller's bytes and lives no longer than they do.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// 1xx, 204 and 304 answers end at their blank line. Sending body bytes after one would make a
// client on a kept connection read them as the start of the next answer.
bool bodyAllowed(int status) {
  return status >= 200 && status != 204 && status != 304;
}

// Writes the headers exactly as given, so the callers first replace the ones that frame the
// message. The trailing blank line ends the head; body bytes may follow directly.
std::string headBytes(int status, const http::Headers& headers) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " " +
                     std::string(kit::http::reasonPhrase(status, "Status")) + "\r\n";
  for (const auto& [name, value] : headers.entries()) head += name + ": " + value + "\r\n";
  head += "\r\n";
  return head;
}

// Frames one piece for chunked transfer: the size in hex, then the data, each closed by CRLF. 26
// bytes of data start with "1a". Twenty characters are ample for the 16 hex digits of a 64-bit
// size.
std::string chunkFrame(const std::string& data) {
  char size[20];
  auto end = std::to_chars(size, size + sizeof size, data.size(), 16).ptr;
  return std::string(size, end) + "\r\n" + data + "\r\n";
}

}  // namespace

// State of one client, owned by connections_ under its socket pointer. readFrom fills the buffer,
// takes one complete request out of it and sets busy; finishResponse clears busy once the answer
// is written. A drop can erase the entry between two events, so code that runs later captures the
// socket pointer and looks the connection up again instead of keeping a reference.
struct LoopbackHttpServer::Connection {
  // Not owned here: the socket is a child of server_, and drop schedules its deletion.
  QTcpSocket* socket = nullptr;
  std::string buffer;
  bool busy = false;  // a reply is being written; later requests wait in the buffer
  // Set anew for each complete request and cleared by refuse. It picks the Connection header of
  // the answer and tells finishResponse whether to close.
  bool keepAlive = true;
  std::string method;            // of the request being answered
  // Counts towards maxBufferedBytes from the moment the head is read, however little of the body
  // has come. Back to 0 once the request is complete or refused.
  std::size_t declaredBody = 0;  // the Content-Length of the request being received
  QTimer* deadline = nullptr;    // of the request being received
};

ScriptedReply ScriptedReply::text(int status, std::string body) {
  ScriptedReply reply;
  reply.status = status;
  reply.headers.add("Content-Type", "text/plain; charset=utf-8");
  reply.chunks.push_back(std::move(body));
  return reply;
}

// Has no chunks, so it goes out with Content-Length 0 and the client need not wait for a body.
ScriptedReply ScriptedReply::redirect(std::string location, int status) {
  ScriptedReply reply;
  reply.status = status;
  reply.headers.add("Location", std::move(location));
  return reply;
}

ScriptedReply ScriptedReply::pieces(std::vector<std::string> chunks) {
  ScriptedReply reply;
  reply.chunks = std::move(chunks);
  return reply;
}

ScriptedReply ScriptedReply::hanging() {
  ScriptedReply reply;
  reply.hang = true;
  return reply;
}

// Content-Length, Transfer-Encoding and Connection set this way do not reach the client:
// sendScripted removes them and writes its own.
ScriptedReply ScriptedReply::withHeader(std::string name, std::string value) const {
  ScriptedReply copy = *this;
  copy.headers.add(std::move(name), std::move(value));
  return copy;
}

ScriptedReply ScriptedReply::withHeadDelay(std::chrono::milliseconds delay) const {
  ScriptedReply copy = *this;
  copy.headDelay = delay;
  return copy;
}

ScriptedReply ScriptedReply::withChunkPause(std::chrono::milliseconds pause) const {
  ScriptedReply copy = *this;
  copy.chunkPause = pause;
  return copy;
}

ScriptedReply ScriptedReply::withChunkedEncoding() const {
  ScriptedReply copy = *this;
  copy.chunkedEncoding = true;
  return copy;
}

// With 0 only the head is sent. A count above the number of chunks has no effect, since the reply
// is finished before it is reached.
ScriptedReply ScriptedReply::hangingAfter(std::size_t chunkCount) const {
  ScriptedReply copy = *this;
  copy.hangAfterChunks = chunkCount;
  return copy;
}

// The head still announces the full length. For chunks "abc" and "de", closingAfter(1) promises 5
// bytes, sends 3 and closes, which lets the client notice the cut.
ScriptedReply ScriptedReply::closingAfter(std::size_t chunkCount) const {
  ScriptedReply copy = *this;
  copy.closeAfterChunks = chunkCount;
  return copy;
}

// Port 0 lets the system pick a free port, so servers can run side by side; the port is known only
// after listen succeeds. The handler may be empty.
LoopbackHttpServer::LoopbackHttpServer(Handler handler, LoopbackLimits limits)
    : handler_(std::move(handler)), limits_(limits), server_(std::make_unique<QTcpServer>()) {
  if (!server_->listen(QHostAddress::LocalHost, 0)) {
    throw StateError("the loopback server cannot listen: " + server_->errorString().toStdString());
  }
  port_ = server_->serverPort();
  QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { accept(); });
}

// The order matters. Invalidating alive_ first turns futures that complete later into no-ops. The
// sockets' signals are cut before server_ deletes them, because a closing socket may report its
// disconnection and would call back into a server being torn down.
LoopbackHttpServer::~LoopbackHttpServer() {
  alive_.invalidate();
  for (auto& [socket, connection] : connections_) QObject::disconnect(socket, nullptr, nullptr, nullptr);
  connections_.clear();
  server_.reset();  // closes and deletes the sockets, its children, and their pending timers
}

// Adds the leading slash if it is missing: "" gives "/", "a?x=1" gives "/a?x=1".
std::string LoopbackHttpServer::url(const std::string& pathAndQuery) const {
  std::string path = pathAndQuery.empty() || pathAndQuery.front() != '/' ? "/" + pathAndQuery : pathAndQuery;
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// A second reply for the same method and path replaces the first. Method and path are matched
// exactly, and answer cuts the query before the lookup, so a path registered with a '?' is never
// found.
void LoopbackHttpServer::script(const std::string& method, const std::string& path, ScriptedReply reply) {
  scripts_[{method, path}] = std::move(reply);
}

void LoopbackHttpServer::accept() {
  while (QTcpSocket* socket = server_->nextPendingConnection()) {
    // Connections that have closed but are not yet dropped still count here. One turned away at
    // this point gets no Connection entry and is not part of connectionCount_.
    if (connections_.size() >= limits_.maxConnections) {
      static constexpr char busy[] =
          "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      socket->write(busy, sizeof busy - 1);
      socket->disconnectFromHost();
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      continue;
    }
    ++connectionCount_;
    socket->setReadBufferSize(socketReadAhead);
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->deadline = new QTimer(socket);
    connection->deadline->setSingleShot(true);
    // The timeout can fire when the connection is gone or its request has just been completed, so
    // both are checked before answering 408.
    QObject::connect(connection->deadline, &QTimer::timeout, socket, [this, socket] {
      auto it = connections_.find(socket);
      if (it != connections_.end() && !it->second->busy) refuse(*it->second, 408);
    });
    connections_.emplace(socket, std::move(connection));
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      auto it = connections_.find(socket);
      if (it != connections_.end()) readFrom(*it->second);
    });
    // Qt may report the disconnection from inside our own write or close: forget the connection later.
    QObject::connect(socket, &QTcpSocket::disconnected, server_.get(), [this, socket] {
      // server_ is the context rather than the socket, so the queued call is discarded if the
      // server is destroyed first. Erasing the connection at once would leave callers such as
      // sendResponse holding a dangling reference.
      QMetaObject::invokeMethod(
          server_.get(), [this, socket] { drop(socket); }, Qt::QueuedConnection);
    });
    // Bytes that came before readyRead was connected would not be signalled again, so they are
    // read here.
    if (socket->bytesAvailable() > 0) readFrom(*connections_[socket]);
  }
}

// Does nothing for a socket already dropped. Signals are disconnected before the deletion so that
// the dying socket cannot call back into the server.
void LoopbackHttpServer::drop(QTcpSocket* socket) {
  auto it = connections_.find(socket);
  if (it == connections_.end()) return;
  connections_.erase(it);
  QObject::disconnect(socket, nullptr, nullptr, nullptr);
  socket->deleteLater();
}

std::size_t LoopbackHttpServer::bufferedBytes() const {
  std::size_t total = 0;
  for (const auto& [socket, connection] : connections_) total += connection->buffer.size();
  return total;
}

// Used when the rest of the buffer can no longer be trusted to start at a request. Clearing
// keepAlive first makes sendResponse announce the close and finishResponse carry it out. Zeroing
// declaredBody gives the space back to the other connections at once.
void LoopbackHttpServer::refuse(Connection& connection, int status) {
  connection.keepAlive = false;
  connection.busy = true;
  connection.method.clear();
  connection.declaredBody = 0;
  connection.deadline->stop();
  sendResponse(connection, {.status = status, .headers = {}, .body = ""});
}

// A running timer is left alone, so a client that trickles bytes cannot extend its time: the limit
// runs from the first byte of the request. An idle kept connection has an empty buffer and no
// deadline.
void LoopbackHttpServer::armDeadline(Connection& connection) {
  if (connection.busy || connection.buffer.empty()) {
    connection.deadline->stop();
  } else if (!connection.deadline->isActive()) {
    connection.deadline->start(limits_.requestTimeout);
  }
}

// Parses as many requests as the buffer holds, stopping while an answer is pending. Nothing is
// consumed until head and body are complete; until then each new read parses the head again from
// the start.
void LoopbackHttpServer::readFrom(Connection& connection) {
  if (connection.busy) return;  // read once the answer is out
  QByteArray data = connection.socket->readAll();
  connection.buffer.append(data.constData(), static_cast<std::size_t>(data.size()));
  while (!connection.busy) {
    armDeadline(connection);
    std::size_t headEnd = connection.buffer.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
      // Without this a client that never sends the blank line could grow the buffer until the
      // deadline. The check after it catches an oversized head that arrived whole.
      if (connection.buffer.size() > maxHeadBytes) refuse(connection, 431);
      return;
    }
    if (headEnd > maxHeadBytes) return refuse(connection, 431);
    // These views point into connection.buffer, so whatever is needed later is copied into the
    // request before the buffer is erased below.
    std::string_view head(connection.buffer.data(), headEnd);
    std::size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    std::size_t sp1 = requestLine.find(' ');
    std::size_t sp2 = requestLine.rfind(' ');
    auto reject = [&](int status) { refuse(connection, status); };
    // With a single space the first and the last are the same and a part is missing. "GET /a
    // HTTP/1.1" has them at 3 and 6, which gives the target "/a".
    if (sp1 == std::string_view::npos || sp2 == sp1) return reject(400);

    http::Request request;
    request.method = std::string(requestLine.substr(0, sp1));
    request.url = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
    std::string_view version = requestLine.substr(sp2 + 1);
    std::size_t contentLength = 0;
    bool lengthGiven = false;
    std::size_t headerCount = 0;
    // Any version other than HTTP/1.1 gets its answer and then the close.
    bool closeAsked = version != "HTTP/1.1";
    // A request without headers has no CRLF in its head, since the view stops before the blank
    // line; the header loop is then skipped.
    std::size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
      std::size_t end = head.find("\r\n", pos);
      if (end == std::string_view::npos) end = head.size();
      std::string_view line = head.substr(pos, end - pos);
      pos = end + 2;
      std::size_t colon = line.find(':');
      if (colon == std::string_view::npos || colon == 0) return reject(400);
      if (++headerCount > maxHeaderCount) return reject(431);
      std::string name(line.substr(0, colon));
      std::string value(trim(line.substr(colon + 1)));
      if (iequals(name, "Content-Length")) {
        // Two lengths leave the body's end in doubt: the request is refused, answered, and the
        // connection closed after the answer.
        if (lengthGiven) return reject(400);
        lengthGiven = true;
        // Accepts digits only, up to the end of the value. "2x" stops at the x, an empty value or
        // a sign fails, and a number too large for size_t reports an error: each is a 400.
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), contentLength);
        if (ec != std::errc() || ptr != value.data() + value.size()) return reject(400);
      } else if (iequals(name, "Transfer-Encoding")) {
        return reject(501);  // chunked request bodies are not needed here
      } else if (iequals(name, "Connection")) {
        if (iequals(value, "close")) closeAsked = true;
      }
      request.headers.add(std::move(name), std::move(value));
    }
    if (contentLength > limits_.maxBodyBytes) return reject(413);
    // The bodies being received, this one counted once its head is read.
    if (connection.declaredBody != contentLength) {
      std::size_t receiving = contentLength;
      for (const auto& [socket, other] : connections_) {
        if (other.get() != &connection) receiving += other->declaredBody;
      }
      if (receiving > limits_.maxBufferedBytes) return reject(503);
      connection.declaredBody = contentLength;
    }
    std::size_t total = headEnd + 4 + contentLength;
    if (connection.buffer.size() < total) return;  // the body is still coming
    request.body = connection.buffer.substr(headEnd + 4, contentLength);
    // Bytes past this request belong to the next one and stay in the buffer.
    connection.buffer.erase(0, total);
    connection.declaredBody = 0;
    // Must be set before answer, which may finish the response before it returns; setting it
    // afterwards would leave the connection busy for good.
    connection.busy = true;
    connection.deadline->stop();
    connection.keepAlive = !closeAsked;
    connection.method = request.method;
    if (recordRequests_) requests_.push_back(request);
    answer(connection, request);
  }
}

void LoopbackHttpServer::answer(Connection& connection, const http::Request& request) {
  // "/a?x=1" becomes "/a". Without a '?' the find yields npos and the whole target is kept.
  std::string path = request.url.substr(0, request.url.find('?'));
  auto scripted = scripts_.find({request.method, path});
  if (scripted != scripts_.end()) return sendScripted(connection, scripted->second);
  if (!handler_) return sendResponse(connection, {.status = 404, .headers = {}, .body = ""});

  // Kept until the answer is there, so that a coroutine handler may keep its `const Request&` across awaits.
  auto held = std::make_shared<const http::Request>(request);
  Future<http::Response> reply;
  try {
    reply = handler_(*held);
  } catch (const std::exception& e) {
    return sendResponse(connection, {.status = 500, .headers = {}, .body = e.what()});
  }
  // The handler's future may outlive the server or the client. The weak reference covers the
  // first, the lookup by socket the second; the connection reference itself is not captured.
  WeakRef<LoopbackHttpServer> alive = alive_.get();
  QTcpSocket* socket = connection.socket;
  reply.onComplete([this, alive, socket, held](const Future<http::Response>& done) {
    if (!alive) return;
    auto it = connections_.find(socket);
    if (it == connections_.end()) return;  // the client went away
    if (done.hasError()) {
      sendResponse(*it->second, {.status = 500, .headers = {}, .body = describeException(done.error())});
    } else {
      sendResponse(*it->second, done.value());
    }
  });
}

void LoopbackHttpServer::sendResponse(Connection& connection, const http::Response& response) {
  // Leaves busy set, so nothing more is parsed while the connection waits to be dropped.
  if (connection.socket->state() != QAbstractSocket::ConnectedState) return;
  http::Headers headers = response.headers;
  // Framing is the server's job: values from the handler could contradict the body actually sent
  // and leave the client waiting or misreading the next answer.
  headers.remove("Content-Length");
  headers.remove("Transfer-Encoding");
  headers.remove("Connection");
  bool withBody = bodyAllowed(response.status);
  if (withBody) headers.add("Content-Length", std::to_string(response.body.size()));
  headers.add("Connection", connection.keepAlive ? "keep-alive" : "close");
  std::string bytes = headBytes(response.status, headers);
  // HEAD keeps the Content-Length of the body it would have had but gets no body bytes.
  if (withBody && connection.method != "HEAD") bytes += response.body;
  connection.socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
  finishResponse(connection);
}

void LoopbackHttpServer::sendScripted(Connection& connection, const ScriptedReply& reply) {
  // busy stays set and the deadline is already stopped, so the connection stays silent until the
  // client leaves or the server is destroyed.
  if (reply.hang) return;
  // A copy, because script() may replace the stored reply while this one is still waiting on its
  // timers.
  auto shared = std::make_shared<const ScriptedReply>(reply);
  QTcpSocket* socket = connection.socket;
  auto start = [this, socket, shared] {
    auto it = connections_.find(socket);
    if (it == connections_.end()) return;
    Connection& c = *it->second;
    if (c.socket->state() != QAbstractSocket::ConnectedState) return;
    http::Headers headers = shared->headers;
    headers.remove("Content-Length");
    headers.remove("Transfer-Encoding");
    headers.remove("Connection");
    if (shared->chunkedEncoding) {
      headers.add("Transfer-Encoding", "chunked");
    } else if (bodyAllowed(shared->status)) {
      // The sum over the whole list, even if the reply is set to hang or close before the end.
      std::size_t length = 0;
      for (const auto& chunk : shared->chunks) length += chunk.size();
      headers.add("Content-Length", std::to_string(length));
    }
    headers.add("Connection", c.keepAlive ? "keep-alive" : "close");
    std::string head = headBytes(shared->status, headers);
    c.socket->write(head.data(), static_cast<qint64>(head.size()));
    c.socket->flush();
    writeScriptedChunks(c, shared, 0);
  };
  if (reply.headDelay.count() > 0) {
    // With the socket as context the timer dies with it; start still looks the connection up, as
    // it may have been dropped by then.
    QTimer::singleShot(reply.headDelay, socket, start);
  } else {
    start();
  }
}

// `next` is the index of the first chunk not yet sent. Without a pause the loop writes them in one
// go; with one, each call writes a single chunk and schedules the next call.
void LoopbackHttpServer::writeScriptedChunks(Connection& connection,
                                             std::shared_ptr<const ScriptedReply> reply, std::size_t next) {
  if (connection.socket->state() != QAbstractSocket::ConnectedState) return;  // the client left
  bool head = connection.method == "HEAD";
  while (true) {
    // Checked before the end of the list, so hanging after the last chunk also withholds the final
    // chunk of a chunked body. If both limits are reached together, hanging wins.
    if (reply->hangAfterChunks && next >= *reply->hangAfterChunks) return;
    if (reply->closeAfterChunks && next >= *reply->closeAfterChunks) {
      connection.socket->disconnectFromHost();
      return;
    }
    if (next >= reply->chunks.size() || head) {
      if (reply->chunkedEncoding && !head) connection.socket->write("0\r\n\r\n");
      return finishResponse(connection);
    }
    const std::string& chunk = reply->chunks[next++];
    std::string bytes = reply->chunkedEncoding ? chunkFrame(chunk) : chunk;
    connection.socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    connection.socket->flush();
    // Pauses fall between chunks only: two chunks with 20 ms take one pause, and the end follows
    // the last chunk directly.
    if (reply->chunkPause.count() > 0 && next < reply->chunks.size()) {
      QTcpSocket* socket = connection.socket;
      QTimer::singleShot(reply->chunkPause, socket, [this, socket, reply, next] {
        auto it = connections_.find(socket);
        if (it != connections_.end()) writeScriptedChunks(*it->second, reply, next);
      });
      return;
    }
  }
}

void LoopbackHttpServer::finishResponse(Connection& connection) {
  connection.busy = false;
  connection.method.clear();
  if (!connection.keepAlive) {
    connection.socket->disconnectFromHost();
    return;
  }
  // readFrom left these bytes alone while busy, and Qt does not signal again for data it has
  // already announced, so without this call a waiting request could stall. If readFrom's own loop
  // has handled them by then, the call finds nothing and returns.
  if (!connection.buffer.empty() || connection.socket->bytesAvailable() > 0) {
    // A request that arrived while this one was answered; handled in its own turn.
    QTcpSocket* socket = connection.socket;
    QTimer::singleShot(0, socket, [this, socket] {
      auto it = connections_.find(socket);
      if (it != connections_.end()) readFrom(*it->second);
    });
  }
}

}  // namespace kit::qt::testing
