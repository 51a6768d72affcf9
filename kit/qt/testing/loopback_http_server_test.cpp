// Tests of the loopback server's own behaviour: handlers that answer later, persistent connections, defaults.
#include "kit/qt/testing/loopback_http_server.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpSocket>
#include <chrono>
#include <string>

#include "kit/async/helpers.h"
#include "kit/qt/network/qt_network_access.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_http_client.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt::testing {
namespace {

using namespace std::chrono_literals;

// Exercises the server from the event loop it runs on: each helper sends something, then lets the
// loop turn until the answer is there or time runs out. The fixture pairs a server that has no
// handler at first with a real client, and tests install handlers or scripts as they go. rawAnswer
// and RawConnection write bytes straight to a socket, for malformed, oversized or unfinished
// requests. The limits tests build their own loop and server, one of them with small caps so that
// each cap can be reached quickly.
class LoopbackHttpServerTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is built, since Qt's event handling needs the application object
  // to exist.
  static void SetUpTestSuite() { ensureCoreApplication(); }

  // Uses EXPECT because ASSERT cannot return from a function with a result. On a timeout or an
  // error the caller gets a default Response and its own checks still run.
  http::Response fetch(const std::string& method, const std::string& path, std::string body = {}) {
    http::Request request;
    request.method = method;
    request.url = server_.url(path);
    request.body = std::move(body);
    Future<http::Response> reply = client_.send(request);
    EXPECT_TRUE(runUntilReady(reply));
    return reply.hasValue() ? reply.value() : http::Response{};
  }

  // Declared first so that it exists before the server and the client and is destroyed after them.
  QtEventLoop loop_;
  LoopbackHttpServer server_;
  QtHttpClient client_{qtNetworkAccess()};
};

TEST_F(LoopbackHttpServerTest, ServesHandlersThatAnswerLaterOnOneConnection) {
  server_.setHandler([](const http::Request& request) -> Future<http::Response> {
    // Suspends the handler, so the request is read below only after the server's call to it has
    // returned. This holds because the server keeps the request until the future completes.
    co_await delay(3ms);
    http::Response response;
    response.status = 200;
    response.headers.add("Content-Type", "text/plain");
    response.body = request.method + " " + request.url + " " + request.body;
    co_return response;
  });
  // The trailing space is the separator before an empty body.
  EXPECT_EQ(fetch("GET", "/one?x=1").body, "GET /one?x=1 ");
  EXPECT_EQ(fetch("POST", "/two", "payload").body, "POST /two payload");
  EXPECT_EQ(server_.requests().size(), 2u);
  EXPECT_EQ(server_.connectionCount(), 1);  // kept alive between the two
}

TEST_F(LoopbackHttpServerTest, AnswersFailedHandlersWith500AndUnknownPathsWith404) {
  EXPECT_EQ(fetch("GET", "/nothing").status, 404);
  // Returns a failed future instead of throwing, which takes the error branch of the server's
  // completion callback.
  server_.setHandler([](const http::Request&) -> Future<http::Response> {
    return Future<http::Response>::failed(std::make_exception_ptr(StateError("backend down")));
  });
  EXPECT_EQ(fetch("GET", "/broken").status, 500);
  server_.script("GET", "/scripted", ScriptedReply::text(202, "scripted"));
  http::Response scripted = fetch("GET", "/scripted?ignored=query");
  EXPECT_EQ(scripted.status, 202);
  EXPECT_EQ(scripted.body, "scripted");
}

TEST_F(LoopbackHttpServerTest, SendsNoBodyForHeadRequests) {
  server_.script("HEAD", "/file", ScriptedReply::text(200, "0123456789"));
  http::Request request;
  request.method = "HEAD";
  request.url = server_.url("/file");
  // Smaller than the announced length of 10: the limit must apply to the body received, which is
  // empty for HEAD, and not to the header.
  request.options.maxBodyBytes = 4;
  Future<http::Response> reply = client_.send(request);
  ASSERT_TRUE(runUntilReady(reply));
  ASSERT_TRUE(reply.hasValue());
  EXPECT_EQ(reply.value().headers.get("Content-Length"), "10");
  EXPECT_EQ(reply.value().body, "");
}

// What the server answers to raw request bytes: the status line's code, "closed" when the connection ends
// without an answer.
std::string rawAnswer(const LoopbackHttpServer& server, const std::string& bytes) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, server.port());
  if (!runUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; })) return "no connection";
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  std::string received;
  // Reads inside the condition, so bytes that came just before the close are still collected. The
  // result is not checked: without an answer in time the function reports "closed" too.
  runUntil([&] {
    received += socket.readAll().toStdString();
    return received.find("\r\n\r\n") != std::string::npos ||
           socket.state() == QAbstractSocket::UnconnectedState;
  });
  if (received.rfind("HTTP/1.1 ", 0) != 0) return "closed";
  // "HTTP/1.1 " is nine characters long, so the three digits of the code start at index 9.
  return received.substr(9, 3);
}

TEST_F(LoopbackHttpServerTest, AnswersMalformedAndOversizedHeadsWithTheirStatus) {
  server_.setHandler([](const http::Request&) -> Future<http::Response> {
    return Future<http::Response>::ready(http::Response{200, {}, "ok"});
  });
  // Indices 0 to 100, one header more than the server takes.
  const std::string many = [] {
    std::string headers;
    for (int i = 0; i < 101; ++i) headers += "X-H" + std::to_string(i) + ": v\r\n";
    return headers;
  }();
  struct Case {
    const char* name;
    std::string bytes;
    const char* answer;
  };
  // Equal lengths given twice are refused just like differing ones. The two 40 KiB heads reach
  // different checks: one has its blank line, the other never ends and must be refused while
  // incomplete.
  const Case cases[] = {
      {"one length", "POST /a HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\nab", "200"},
      {"two lengths", "POST /a HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nab", "400"},
      {"two differing lengths", "POST /a HTTP/1.1\r\nContent-Length: 1\r\ncontent-length: 2\r\n\r\nab",
       "400"},
      {"a length that is no number", "POST /a HTTP/1.1\r\nContent-Length: 2x\r\n\r\nab", "400"},
      {"a header without a colon", "GET /a HTTP/1.1\r\nBroken\r\n\r\n", "400"},
      {"a large head in one piece", "GET /a HTTP/1.1\r\nX-Big: " + std::string(40 * 1024, 'a') + "\r\n\r\n",
       "431"},
      {"a large head still coming", "GET /a HTTP/1.1\r\nX-Big: " + std::string(40 * 1024, 'a'), "431"},
      {"a head just under the limit", "GET /a HTTP/1.1\r\nX-Big: " + std::string(30 * 1024, 'a') + "\r\n\r\n",
       "200"},
      {"a hundred and one headers", "GET /a HTTP/1.1\r\n" + many + "\r\n", "431"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rawAnswer(server_, c.bytes), c.answer);
  }
}

// A raw connection to the server that sends bytes and reads what comes back.
struct RawConnection {
  explicit RawConnection(const LoopbackHttpServer& server) {
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    connected = runUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
  }
  void send(const std::string& bytes) {
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.flush();
  }
  // The status of the answer, "closed" when the connection ends without one, "none" when nothing comes.
  std::string answer(std::chrono::milliseconds limit = 2s) {
    runUntil(
        [&] {
          // Accumulates over calls, so answer() can be asked again after "none" and still sees the
          // whole reply.
          received += socket.readAll().toStdString();
          return received.find("\r\n\r\n") != std::string::npos ||
                 socket.state() == QAbstractSocket::UnconnectedState;
        },
        limit);
    // Looked at before the socket state, because a refusal arrives together with the close and its
    // status is what counts.
    if (received.rfind("HTTP/1.1 ", 0) == 0) return received.substr(9, 3);
    return socket.state() == QAbstractSocket::UnconnectedState ? "closed" : "none";
  }
  QTcpSocket socket;
  bool connected = false;
  std::string received;
};

// The declared length and the body are independent, so a test can leave a body unfinished.
std::string post(std::size_t length, const std::string& body = {}) {
  return "POST /a HTTP/1.1\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n" + body;
}

TEST(LoopbackHttpServerLimits, ConnectionsBodiesAndSlowRequestsAreBounded) {
  ensureCoreApplication();
  QtEventLoop loop;
  LoopbackHttpServer server(
      [](const http::Request&) {
        return Future<http::Response>::ready(http::Response{200, {}, "ok"});
      },
      LoopbackLimits{
          .maxConnections = 2, .maxBodyBytes = 1000, .maxBufferedBytes = 1500, .requestTimeout = 2s});
  // A body over its cap, at its cap.
  EXPECT_EQ(rawAnswer(server, post(1001, std::string(1001, 'b'))), "413");
  EXPECT_EQ(rawAnswer(server, post(1000, std::string(1000, 'b'))), "200");
  {
    // One unfinished body and one idle connection: a third connection is refused.
    RawConnection first(server), second(server);
    // Ten of 1000 bytes: the request stays open and its full declared length counts against the
    // buffered cap.
    first.send(post(1000, "0123456789"));
    EXPECT_EQ(first.answer(50ms), "none");
    RawConnection third(server);
    EXPECT_EQ(third.answer(), "503") << "over the connection cap";
    // A second large body would take the bodies being received past the buffered cap.
    second.send(post(1000, "0123"));
    // 1000 + 1000 is over 1500, though each body alone is within its own cap.
    EXPECT_EQ(second.answer(), "503");
    // A slow request is answered 408 once its time is up.
    EXPECT_EQ(first.answer(6s), "408");
  }
  // Closed connections give their places back.
  runFor(100ms);
  EXPECT_EQ(rawAnswer(server, post(400, std::string(400, 'b'))), "200");
}

// Bytes sent on a connection whose answer is pending are not read into the server.
TEST(LoopbackHttpServerLimits, AConnectionWaitingForItsAnswerIsNotBuffered) {
  ensureCoreApplication();
  QtEventLoop loop;
  LoopbackHttpServer server;
  server.script("POST", "/hang", ScriptedReply::hanging());
  RawConnection client(server);
  client.send("POST /hang HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
  // The declared 60 MiB is under the default body cap, so size alone would not get it refused.
  // Only 8 MiB are sent, far above the bound checked below.
  const std::string more = post(60 * 1024 * 1024, std::string(8 * 1024 * 1024, 'x'));
  client.send(more);
  runFor(300ms);
  // The hanging request has left the buffer and the later bytes wait in the socket, which
  // bufferedBytes does not count.
  EXPECT_LT(server.bufferedBytes(), 1024u * 1024u);
}

}  // namespace
}  // namespace kit::qt::testing
