// Tests of the Qt HTTP client against the loopback server over real sockets.
#include "kit/qt/qt_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "kit/crypto/sha256.h"
#include "kit/qt/network/qt_network_access.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/testing/loopback_http_server.h"
#include "kit/qt/testing/qt_test_support.h"

namespace kit::qt {
namespace {

using namespace std::chrono_literals;
using http::HttpError;
using http::HttpErrorKind;
using testing::LoopbackHttpServer;
using testing::runUntil;
using testing::runUntilReady;
using testing::ScriptedReply;

// Sends requests through a QtHttpClient and checks both what the caller gets and what the server
// received. send() gives one future for the whole answer, while sendStreamed() gives a future for
// the head, whose body then reports chunks, an error and the end through callbacks. The fixture's
// finish() and failure() wait for a future and turn it into a value or an error kind. Several
// tests run the same exchange both ways, because a failure after the head surfaces in a different
// place in each, and then check that pendingCount() is back at zero.
std::string binaryBytes(std::size_t size) {
  std::string bytes(size, '\0');
  // A fixed seed makes the bytes the same on every run. It must not be zero, since the xor and
  // shift steps would then yield zero for ever.
  std::uint32_t x = 2463534242u;
  for (std::size_t i = 0; i < size; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    bytes[i] = static_cast<char>(i % 7 == 0 ? 0 : x & 0xff);  // plenty of NUL bytes
  }
  return bytes;
}

// A limit left out stays an empty optional, so a case can set one time-out without the others.
http::Options limits(std::optional<std::chrono::milliseconds> head,
                     std::optional<std::chrono::milliseconds> chunk = {},
                     std::optional<std::chrono::milliseconds> total = {}) {
  http::Options options;
  options.headTimeout = head;
  options.chunkTimeout = chunk;
  options.totalTimeout = total;
  return options;
}

std::vector<std::string> split(const std::string& bytes, std::size_t pieces) {
  std::vector<std::string> out;
  // Rounds up so that no more than `pieces` parts come out: 1048593 bytes in 32 parts gives steps
  // of 32769 and a last part of 32754. Rounding down would add a part for the remainder, and a
  // step of 0 for short input would never end the loop.
  std::size_t step = (bytes.size() + pieces - 1) / pieces;
  for (std::size_t at = 0; at < bytes.size(); at += step) out.push_back(bytes.substr(at, step));
  return out;
}

// Members are built in the order of declaration and destroyed in reverse: the loop exists before
// the server and the client, and the client goes first, while the server is still there.
class QtHttpClientTest : public ::testing::Test {
 protected:
  // Qt's event loop and network classes need an application object before the first of them is
  // used, so it is made once ahead of all tests in the suite.
  static void SetUpTestSuite() { testing::ensureCoreApplication(); }

  template <class T>
  T finish(const Future<T>& future) {
    // A future that failed is ready too: value() then rethrows its error, which fails the test
    // with the original exception.
    EXPECT_TRUE(runUntilReady(future)) << "no answer within the watchdog's time";
    return future.value();
  }

  // The kind of the HttpError the future failed with, and its message.
  template <class T>
  std::pair<std::optional<HttpErrorKind>, std::string> failure(const Future<T>& future) {
    // A wait that runs out and a future that succeeded both give an empty kind, which equals no
    // expected HttpError kind, so the caller's comparison fails.
    if (!runUntilReady(future) || !future.hasError()) return {std::nullopt, "no error"};
    try {
      std::rethrow_exception(future.error());
    } catch (const HttpError& e) {
      return {e.kind(), e.what()};
    } catch (const std::exception& e) {
      // Another exception type also leaves the kind empty, but its message is kept for the test's
      // output.
      return {std::nullopt, e.what()};
    }
  }

  http::Request get(const std::string& path) {
    http::Request request;
    request.url = server_.url(path);
    return request;
  }

  QtEventLoop loop_;
  LoopbackHttpServer server_;
  QtHttpClient client_{qtNetworkAccess()};
};

TEST_F(QtHttpClientTest, ReturnsARedirectAsIsUnlessAskedToFollow) {
  server_.script("GET", "/old", ScriptedReply::redirect("/new"));
  server_.script("GET", "/new", ScriptedReply::text(200, "moved here"));

  const http::Response kept = finish(client_.send(get("/old")));
  EXPECT_EQ(kept.status, 302);
  EXPECT_EQ(kept.headers.get("location"), "/new");
  // A single request shows that the client did not fetch the new address behind the caller's back.
  ASSERT_EQ(server_.requests().size(), 1u);

  http::Request follow = get("/old");
  follow.options.followRedirects = true;
  const http::Response followed = finish(client_.send(follow));
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "moved here");
  // Three requests have arrived by now, one from the first send and two from the followed one, so
  // the last is the redirect's target.
  EXPECT_EQ(server_.requests().back().url, "/new");
}

TEST_F(QtHttpClientTest, FailsWithTheTimeOutThatExpired) {
  struct Case {
    const char* name;
    ScriptedReply reply;
    http::Options options;
    HttpErrorKind expected;
  };
  // Each row lets one limit run out well before the others could. In the long exchange 50 pieces
  // with 20 ms pauses need about a second, so the total of 150 ms expires while each gap stays far
  // below the chunk limit of 2 s.
  std::vector<Case> cases = {
      {"slow head", ScriptedReply::text(200, "late").withHeadDelay(5s), limits(60ms),
       HttpErrorKind::headTimeout},
      {"no answer", ScriptedReply::hanging(), limits(60ms), HttpErrorKind::headTimeout},
      {"stalled body", ScriptedReply::pieces({"first", "never"}).hangingAfter(1), limits(2s, 60ms),
       HttpErrorKind::chunkTimeout},
      {"stalled chunked body",
       ScriptedReply::pieces({"first", "never"}).withChunkedEncoding().hangingAfter(1), limits({}, 60ms),
       HttpErrorKind::chunkTimeout},
      {"long exchange", ScriptedReply::pieces(std::vector<std::string>(50, "x")).withChunkPause(20ms),
       limits({}, 2s, 150ms), HttpErrorKind::totalTimeout},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // A path of its own for each case keeps the scripted replies apart on the shared server.
    std::string path = "/case" + std::to_string(i);
    server_.script("GET", path, cases[i].reply);
    http::Request request = get(path);
    request.options = cases[i].options;
    auto [kind, message] = failure(client_.send(request));
    EXPECT_EQ(kind, cases[i].expected) << message;
    request.options = cases[i].options;
    // The streamed variant can fail in two places: a head time-out fails the future of the head, a
    // later one arrives through the body's error callback. Both are reduced to the same pair of
    // kind and message.
    auto [streamedKind, streamedMessage] = [&]() -> std::pair<std::optional<HttpErrorKind>, std::string> {
      Future<http::StreamedResponse> head = client_.sendStreamed(request);
      if (!runUntilReady(head)) return {std::nullopt, "no head"};
      if (head.hasError()) return failure(head);
      // Turns the body's callbacks into a future that failure() can wait for. The callbacks hold
      // copies of the completer, which complete the same future.
      Completer<std::string> end;
      Subscription sub = head.value().body.listen([](const std::string&) {},
                                                  [end](std::exception_ptr e) { end.completeError(e); },
                                                  [end] {
                                                    // The end is signalled after an error as well, and a
                                                    // completer may be completed only once.
                                                    if (!end.isCompleted()) end.complete("done");
                                                  });
      return failure(end.future());
    }();
    EXPECT_EQ(streamedKind, cases[i].expected) << "streamed: " << streamedMessage;
    // An exchange that timed out must leave the client's list of running requests, otherwise each
    // failure would leave an entry behind.
    EXPECT_EQ(client_.pendingCount(), 0u);
  }
}

TEST_F(QtHttpClientTest, ChunkTimeOutCountsFromTheLastChunk) {
  // The whole body takes longer than the chunk time-out, each gap is far shorter.
  std::vector<std::string> chunks(15, "0123456789");
  // Fifteen chunks have at least 14 pauses of 20 ms between them, 280 ms in all. A timer that ran
  // from the head without restarting would expire at 250 ms.
  server_.script("GET", "/trickle", ScriptedReply::pieces(chunks).withChunkPause(20ms));
  http::Request request = get("/trickle");
  request.options = limits(250ms, 250ms);
  const http::Response response = finish(client_.send(request));
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body.size(), 150u);
}

TEST_F(QtHttpClientTest, CutsOffABodyOverTheMaximum) {
  // 204800 bytes, a little over three times the limit of 65536 used by the rows that must fail.
  const std::string big = binaryBytes(200 * 1024);
  struct Case {
    const char* name;
    bool chunked;
    std::size_t max;
    bool fits;
  };
  // The rows differ in what the client can know: a declared length tells the size before any body
  // byte, a chunked body only shows it while arriving. The last row pins the boundary, where a
  // body of exactly the maximum still passes.
  const Case cases[] = {
      {"declared length over the limit", false, 64 * 1024, false},
      {"chunked body over the limit", true, 64 * 1024, false},
      {"exactly the limit", true, big.size(), true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = "/big" + std::to_string(n++);
    ScriptedReply reply = ScriptedReply::pieces(split(big, 20));
    server_.script("GET", path, c.chunked ? reply.withChunkedEncoding() : reply);
    http::Request request = get(path);
    request.options.maxBodyBytes = static_cast<std::int64_t>(c.max);

    Future<http::Response> whole = client_.send(request);
    if (c.fits) {
      EXPECT_EQ(finish(whole).body, big);
    } else {
      EXPECT_EQ(failure(whole).first, HttpErrorKind::bodyTooLarge);
    }

    Future<http::StreamedResponse> head = client_.sendStreamed(request);
    ASSERT_TRUE(runUntilReady(head));
    // The head succeeds even when the declared length is already over the limit: in streamed mode
    // the error belongs to the body, not to the future of the head.
    ASSERT_TRUE(head.hasValue());
    std::string received;
    std::optional<HttpErrorKind> error;
    bool ended = false;
    Subscription sub = head.value().body.listen([&](const std::string& chunk) { received += chunk; },
                                                [&](std::exception_ptr e) {
                                                  try {
                                                    std::rethrow_exception(e);
                                                  } catch (const HttpError& x) {
                                                    error = x.kind();
                                                  }
                                                },
                                                [&] { ended = true; });
    // Waits for the end and not for the error, because the end follows in both outcomes.
    ASSERT_TRUE(runUntil([&] { return ended; }));
    // The reader never gets more than the maximum, so the chunk that would cross the limit must
    // not be passed on whole.
    EXPECT_LE(received.size(), c.max);
    // Whatever was delivered before the cut is an unchanged beginning of the body, without gaps or
    // reordering.
    EXPECT_EQ(received, big.substr(0, received.size()));
    if (c.fits) {
      EXPECT_FALSE(error);
    } else {
      EXPECT_EQ(error, HttpErrorKind::bodyTooLarge);
    }
    EXPECT_EQ(client_.pendingCount(), 0u);
  }
}

TEST_F(QtHttpClientTest, HashesAStreamedDownloadWhileItArrives) {
  // The 17 extra bytes leave the last 64-byte block of SHA-256 partly filled, so finishing the
  // hash has to handle a remainder.
  const std::string file = binaryBytes(1024 * 1024 + 17);
  server_.script("GET", "/file.bin",
                 ScriptedReply::pieces(split(file, 32))
                     .withHeader("Content-Type", "application/octet-stream")
                     .withChunkPause(2ms));
  http::Request request = get("/file.bin");
  request.options = limits(2s, 2s);
  Future<http::StreamedResponse> head = client_.sendStreamed(request);
  const http::StreamedResponse streamed = finish(head);
  EXPECT_EQ(streamed.status, 200);
  // An unchunked scripted reply declares its length, so the size is known from the head before any
  // chunk is read.
  EXPECT_EQ(streamed.contentLength, static_cast<std::int64_t>(file.size()));

  Sha256 hash;
  std::size_t bytes = 0;
  int chunks = 0;
  std::string digest;
  Subscription sub = streamed.body.listen(
      [&](const std::string& chunk) {
        hash.update(chunk);
        bytes += chunk.size();
        ++chunks;
      },
      [](std::exception_ptr e) { std::rethrow_exception(e); }, [&] { digest = hash.finishHex(); });
  // The digest is set only by the end callback, so a non-empty digest means that all chunks have
  // been hashed.
  ASSERT_TRUE(runUntil([&] { return !digest.empty(); }));
  EXPECT_EQ(bytes, file.size());
  EXPECT_EQ(digest, sha256Hex(file));
  // More than one chunk proves that the body was passed on in parts and not collected first.
  EXPECT_GT(chunks, 1);
}

TEST_F(QtHttpClientTest, DeliversTheHeadAndFirstChunksBeforeTheBodyEnds) {
  // The server stops after the first piece and never ends the body, so a client that waited for
  // the whole body would never deliver the head.
  server_.script("GET", "/partial", ScriptedReply::pieces({"first piece", "rest"}).hangingAfter(1));
  Future<http::StreamedResponse> head = client_.sendStreamed(get("/partial"));
  const http::StreamedResponse streamed = finish(head);
  std::string received;
  Subscription sub = streamed.body.listen([&](const std::string& chunk) { received += chunk; });
  EXPECT_TRUE(runUntil([&] { return received == "first piece"; }));
  sub.cancel();  // the reader leaves: the download stops
  // Checked without running the loop again: cancel() has to drop the exchange at once.
  EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(QtHttpClientTest, SendsAndReceivesHeadersWhateverTheirCase) {
  // The handler looks the token up in lower case although it was sent in mixed case, and answers
  // with a differently cased content type for the client's side of the check.
  server_.setHandler([](const http::Request& request) {
    http::Response response{.status = 200, .headers = {}, .body = "{}"};
    response.headers.add("X-Echo-Token", request.headers.get("x-custom-token").value_or("missing"));
    response.headers.add("content-TYPE", "application/json");
    response.headers.add("X-Request-Count", "1");
    return Future<http::Response>::ready(response);
  });
  http::Request request = get("/echo?select=*");
  request.headers.add("X-Custom-Token", "abc 123");
  request.headers.add("Accept", "application/json");
  request.headers.add("Prefer", "return=representation");
  request.headers.add("prefer", "count=exact");
  const http::Response response = finish(client_.send(request));

  ASSERT_EQ(server_.requests().size(), 1u);
  const http::Request& received = server_.requests()[0];
  // The server sees the path and query only, with the `*` unescaped as the caller wrote it.
  EXPECT_EQ(received.url, "/echo?select=*");
  EXPECT_EQ(received.headers.get("x-custom-token"), "abc 123");
  EXPECT_EQ(received.headers.get("ACCEPT"), "application/json");
  // Two headers whose names differ only in case count as one name, and their values are joined
  // with a comma in the order they were added.
  EXPECT_EQ(received.headers.get("Prefer"), "return=representation, count=exact");
  EXPECT_EQ(response.headers.get("x-echo-token"), "abc 123");
  EXPECT_EQ(response.headers.get("Content-Type"), "application/json");
  EXPECT_EQ(response.body, "{}");
}

TEST_F(QtHttpClientTest, SendsBodiesIntact) {
  server_.setHandler([](const http::Request& request) {
    // Answers with the hash of what arrived, so the response also proves that the body came
    // through unchanged.
    return Future<http::Response>::ready({.status = 201, .headers = {}, .body = sha256Hex(request.body)});
  });
  const std::string body = binaryBytes(300 * 1024);
  // DELETE is in the list because a body on it is unusual but must be sent all the same.
  for (const char* method : {"POST", "PUT", "PATCH", "DELETE"}) {
    SCOPED_TRACE(method);
    http::Request request = get("/upload");
    request.method = method;
    request.headers.add("Content-Type", "application/octet-stream");
    request.body = body;
    const http::Response response = finish(client_.send(request));
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, sha256Hex(body));
    const http::Request& received = server_.requests().back();
    EXPECT_EQ(received.method, method);
    EXPECT_EQ(received.body.size(), body.size());
    // Compared as a boolean: EXPECT_EQ would print both 300 KiB bodies on a mismatch.
    EXPECT_TRUE(received.body == body);
    EXPECT_EQ(received.headers.get("content-length"), std::to_string(body.size()));
  }
}

// Qt reports 4xx and 5xx as network errors, but for the caller they are answers: the future
// succeeds and keeps the status and the body, here an error code in JSON. The statuses cover 400,
// which Qt maps apart from the other 4xx, and both the 4xx and 5xx ranges.
TEST_F(QtHttpClientTest, ReturnsErrorStatusesAsResponses) {
  for (int status : {400, 401, 403, 404, 409, 500, 503}) {
    SCOPED_TRACE(status);
    std::string path = "/status" + std::to_string(status);
    server_.script("POST", path, ScriptedReply::text(status, R"({"code":"42501"})"));
    http::Request request = get(path);
    request.method = "POST";
    request.body = "{}";
    request.headers.add("Content-Type", "application/json");
    const http::Response response = finish(client_.send(request));
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.body, R"({"code":"42501"})");
  }
}

TEST_F(QtHttpClientTest, NetworkErrorsKeepSecretsOutOfTheMessage) {
  server_.script("GET", "/cut", ScriptedReply::pieces({"part one", "part two"}).closingAfter(1));
  std::string refusedUrl;
  {
    // The server lives only in this block. Once it is destroyed nothing listens on its port, so
    // the URL kept from it leads to a refused connection.
    LoopbackHttpServer gone;
    refusedUrl = gone.url("/rest?apikey=query-secret");
  }
  struct Case {
    const char* name;
    std::string url;
    const char* path;
  };
  const Case cases[] = {
      {"connection refused", refusedUrl, "/rest"},
      {"body cut short", server_.url("/cut?apikey=query-secret"), "/cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http::Request request;
    request.url = c.url;
    request.headers.add("Authorization", "Bearer header-secret");
    request.body = "body-secret";
    auto [kind, message] = failure(client_.send(request));
    EXPECT_EQ(kind, HttpErrorKind::network) << message;
    for (const char* secret : {"header-secret", "body-secret", "query-secret"}) {
      EXPECT_EQ(message.find(secret), std::string::npos) << message;
    }
    // The path must stay in the message so that a log shows which call failed, while the query
    // after it is dropped.
    EXPECT_NE(message.find(c.path), std::string::npos) << message;
  }
}

TEST_F(QtHttpClientTest, RefusesAddressesAndHeadersItCannotSend) {
  // One row each for text that is no address, a scheme other than HTTP and a missing host. They
  // fail through the future with an HttpError, unlike the bad headers below, which give an
  // ArgumentError.
  for (const char* url : {"not a url", "ftp://127.0.0.1/file", "http:///no-host"}) {
    SCOPED_TRACE(url);
    http::Request request;
    request.url = url;
    EXPECT_EQ(failure(client_.send(request)).first, HttpErrorKind::invalidUrl);
  }
  struct BadHeader {
    const char* name;
    std::string header;
    std::string value;
  };
  // Control characters and a colon in the name would let a value start a header of its own or
  // break the line format. The NUL row passes its length of 7, as a plain literal would end after
  // "ok".
  for (const BadHeader& row :
       {BadHeader{"line feed", "X-Note", "ok\nX-Injected: 1"},
        BadHeader{"carriage return", "X-Note", "ok\rX-Injected: 1"},
        BadHeader{"nul byte", "X-Note", std::string("ok\0tail", 7)},
        BadHeader{"escape", "X-Note", "ok\x1b[0m"}, BadHeader{"delete", "X-Note", "ok\x7f"},
        BadHeader{"colon in the name", "X-Note: 1", "ok"}}) {
    SCOPED_TRACE(row.name);
    http::Request injected = get("/a");
    injected.headers.add(row.header, row.value);
    for (bool streamed : {false, true}) {
      bool refused = false;
      try {
        if (streamed) {
          Future<http::StreamedResponse> f = client_.sendStreamed(injected);
          // The error is there as soon as the call returns, with no turn of the event loop in
          // between.
          ASSERT_TRUE(f.hasError());
          (void)f.value();
        } else {
          Future<http::Response> f = client_.send(injected);
          ASSERT_TRUE(f.hasError());
          (void)f.value();
        }
      } catch (const ArgumentError&) {
        refused = true;
      }
      EXPECT_TRUE(refused);
    }
  }
  // Covers all rows above: refusing means that nothing reached the server, not even a part of the
  // request.
  EXPECT_TRUE(server_.requests().empty());
}

TEST_F(QtHttpClientTest, FailsRequestsStillRunningWhenDestroyed) {
  server_.script("GET", "/hang", ScriptedReply::hanging());
  auto client = std::make_unique<QtHttpClient>(qtNetworkAccess());
  Future<http::Response> pending = client->send(get("/hang"));
  // Waits until the server has the request, so the client is destroyed with an exchange really in
  // flight.
  ASSERT_TRUE(runUntil([&] { return server_.requests().size() == 1; }));
  client.reset();
  // The future outlives the client and must still complete; a caller waiting on it would otherwise
  // never hear back.
  EXPECT_EQ(failure(pending).first, HttpErrorKind::cancelled);
}

TEST_F(QtHttpClientTest, CancellingTheTokenAbortsTheExchange) {
  struct Case {
    const char* name;
    bool streamed;
    bool cancelFirst;  // cancelled before the request is sent
  };
  const std::vector<Case> cases = {
      {"whole, in flight", false, false},
      {"streamed, in flight", true, false},
      {"whole, already cancelled", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The server is shared by all rows and keeps counting, so each row waits for one request more
    // than before.
    const std::size_t before = server_.requests().size();
    server_.script("GET", "/hang", ScriptedReply::hanging());
    CancellationSource source;
    http::Request request = get("/hang");
    request.options.cancellation = source.token();
    if (c.cancelFirst) source.cancel();
    std::pair<std::optional<HttpErrorKind>, std::string> result;
    if (c.streamed) {
      Future<http::StreamedResponse> head = client_.sendStreamed(request);
      ASSERT_TRUE(runUntil([&] { return server_.requests().size() == before + 1; }));
      source.cancel();
      // No head has arrived, so the cancellation fails the future of the head itself.
      result = failure(head);
    } else {
      Future<http::Response> reply = client_.send(request);
      // With a token cancelled beforehand the request need not reach the server, so waiting for it
      // there could run into the watchdog.
      if (!c.cancelFirst) {
        ASSERT_TRUE(runUntil([&] { return server_.requests().size() == before + 1; }));
        source.cancel();
      }
      result = failure(reply);
    }
    EXPECT_EQ(result.first, HttpErrorKind::cancelled) << result.second;
    EXPECT_EQ(client_.pendingCount(), 0u);
  }
}

TEST_F(QtHttpClientTest, ACancelAfterTheAnswerChangesNothing) {
  server_.script("GET", "/quick", ScriptedReply::text(200, "done"));
  CancellationSource source;
  http::Request request = get("/quick");
  request.options.cancellation = source.token();
  const http::Response response = finish(client_.send(request));
  // The token is still tied to a finished request here, and cancelling it must not touch an
  // exchange that is no longer there.
  source.cancel();
  EXPECT_EQ(response.body, "done");
}

}  // namespace
}  // namespace kit::qt
