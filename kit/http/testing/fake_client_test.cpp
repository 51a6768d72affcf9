// Tests of the scripted HTTP client that other kit areas test against.
#include "kit/http/testing/fake_client.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"

namespace {

using kit::http::HttpError;
using kit::http::HttpErrorKind;
using kit::http::Request;
using kit::http::Response;
using kit::http::testing::FakeHttpClient;

// Exercises the scripted client on a manual event loop: a test scripts routes, sends requests,
// runs the loop until idle and only then reads the futures. The small helpers build requests that
// differ only in method and URL. Covered are routing, header refusal, queued and held replies,
// cancellation, the body limit, streaming and URL splitting. Nothing touches a network, so the
// host in the URLs is arbitrary.
Request request(std::string method, std::string url) {
  Request r;
  r.method = std::move(method);
  r.url = std::move(url);
  return r;
}
Request get(std::string url) {
  return request("GET", std::move(url));
}

TEST(FakeHttpClient, RoutesByMethodAndPathIgnoringTheQuery) {
  kit::ManualEventLoop loop;
  FakeHttpClient http;
  http.on("GET", "/rest/v1/devices", FakeHttpClient::json(200, "[]"));
  http.on("POST", "/rest/v1/devices", FakeHttpClient::json(201, "{}"));
  // Needs both wildcards to answer the PUT below: any method, and any path under the prefix.
  http.on("*", "/functions/v1/*", FakeHttpClient::text(202, "fn"));

  auto a = http.send(get("https://x.test/rest/v1/devices?select=*&id=eq.1"));
  auto b = http.send(request("POST", "https://x.test/rest/v1/devices"));
  auto c = http.send(request("PUT", "https://x.test/functions/v1/tool-products"));
  // No route matches this path, so it gets the built-in 404. It is counted as unrouted but still
  // recorded, which is why four requests are expected.
  auto d = http.send(get("https://x.test/rest/v1/other"));
  loop.runUntilIdle();

  EXPECT_EQ(a.value().status, 200);
  EXPECT_EQ(b.value().status, 201);
  EXPECT_EQ(c.value().status, 202);
  EXPECT_EQ(d.value().status, 404);
  EXPECT_EQ(http.unroutedCount(), 1u);
  ASSERT_EQ(http.requests().size(), 4u);
  // The POST to the same path is left out because its method differs.
  EXPECT_EQ(http.requestsTo("GET", "/rest/v1/devices").size(), 1u);
  EXPECT_EQ(FakeHttpClient::queryOf(http.requests()[0].url), "select=*&id=eq.1");
}

TEST(FakeHttpClient, RefusesHeaderValuesWithControlCharactersAndRecordsNothing) {
  kit::ManualEventLoop loop;
  FakeHttpClient http;
  http.on("GET", "/a", FakeHttpClient::json(200, "{}"));
  Request injected = get("https://x.test/a");
  injected.headers.add("Authorization", "Bearer t\r\nX-Admin: 1");
  auto whole = http.send(injected);
  // Checked separately because the two methods report the refusal differently: send() catches it,
  // while sendStreamed() throws inside a coroutine.
  auto streamed = http.sendStreamed(injected);
  loop.runUntilIdle();
  ASSERT_TRUE(whole.hasError());
  ASSERT_TRUE(streamed.hasError());
  EXPECT_THROW(whole.value(), kit::ArgumentError);
  EXPECT_THROW(streamed.value(), kit::ArgumentError);
  // The headers are checked before the request is stored, so neither attempt leaves a trace.
  EXPECT_TRUE(http.requests().empty());

  Request fine = get("https://x.test/a");
  // A tab is the one character below 0x20 that a value may hold.
  fine.headers.add("X-Note", "tab\tand text");
  auto sent = http.send(fine);
  loop.runUntilIdle();
  EXPECT_EQ(sent.value().status, 200);
}

TEST(FakeHttpClient, QueuedRepliesGoFirstAndInOrder) {
  kit::ManualEventLoop loop;
  FakeHttpClient http;
  http.on("GET", "/a", FakeHttpClient::text(200, "steady"));
  http.enqueue("GET", "/a", FakeHttpClient::text(500, "first"));
  // A queued reply may also be a failure; it uses up its turn like any other.
  http.enqueue("GET", "/a", FakeHttpClient::fail(HttpErrorKind::headTimeout));

  auto first = http.send(get("https://x.test/a"));
  auto second = http.send(get("https://x.test/a"));
  auto third = http.send(get("https://x.test/a"));
  loop.runUntilIdle();

  EXPECT_EQ(first.value().body, "first");
  ASSERT_TRUE(second.hasError());
  try {
    std::rethrow_exception(second.error());
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpErrorKind::headTimeout);
  }
  // The queue is empty by the third request, so the standing handler answers.
  EXPECT_EQ(third.value().body, "steady");
}

TEST(FakeHttpClient, HeldReplyWaitsForTheTest) {
  kit::ManualEventLoop loop;
  FakeHttpClient http;
  kit::Completer<Response> held = http.hold("GET", "/slow");
  auto reply = http.send(get("https://x.test/slow"));
  loop.runUntilIdle();
  // The loop has nothing left to run, so only the completer can finish this reply.
  EXPECT_FALSE(reply.isReady());
  Response noContent;
  noContent.status = 204;
  held.complete(noContent);
  loop.runUntilIdle();
  EXPECT_EQ(reply.value().status, 204);
}

TEST(FakeHttpClient, ACancelledTokenEndsAHeldRequest) {
  kit::ManualEventLoop loop;
  FakeHttpClient http;
  kit::Completer<Response> held = http.hold("GET", "/slow");
  kit::CancellationSource source;
  Request request = get("https://x.test/slow");
  request.options.cancellation = source.token();
  // The request is passed by value and carries its token, so cancelling the source reaches the
  // pending reply.
  auto reply = http.send(request);
  loop.runUntilIdle();
  EXPECT_FALSE(reply.isReady());
  source.cancel();
  loop.runUntilIdle();
  ASSERT_TRUE(reply.hasError());
  try {
    std::rethrow_exception(reply.error());
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpErrorKind::cancelled);
  }
  // The reply has already failed as cancelled; completing the completer now must do no harm.
  held.complete(Response{.status = 200});  // a late answer goes nowhere
  loop.runUntilIdle();
}

TEST(FakeHttpClient, BodyOverTheLimitFails) {
  kit::ManualEventLoop loop;
  FakeHttpClient http;
  http.on("GET", "/big", FakeHttpClient::text(200, std::string(100, 'x')));
  Request request = get("https://x.test/big");
  // One byte below the body size of 100. A limit of 100 would pass, since only a larger body
  // fails.
  request.options.maxBodyBytes = 99;
  auto reply = http.send(request);
  loop.runUntilIdle();
  ASSERT_TRUE(reply.hasError());
  EXPECT_THROW(reply.value(), HttpError);
}

TEST(FakeHttpClient, StreamsInChunksAndCanFailMidway) {
  kit::ManualEventLoop loop;
  FakeHttpClient http;
  http.on("GET", "/file", FakeHttpClient::text(200, "abcdefgh"));
  // Cuts the 8-byte body into "abc", "def" and "gh".
  http.setStreamChunkSize(3);

  struct Case {
    const char* name;
    std::optional<std::size_t> failAfter;
    std::vector<std::string> chunks;
    bool failed;
  };
  // The last case fails after all three chunks, so the loop over the body has ended and the error
  // comes from the check that follows it.
  for (const Case& c : {Case{"whole body", std::nullopt, {"abc", "def", "gh"}, false},
                        Case{"fails after two chunks", 2, {"abc", "def"}, true},
                        Case{"fails after the last chunk", 3, {"abc", "def", "gh"}, true}}) {
    SCOPED_TRACE(c.name);
    if (c.failAfter) {
      http.setStreamFailure(*c.failAfter, HttpErrorKind::chunkTimeout);
    } else {
      // The client is shared by all the cases, so a failure set by an earlier one would otherwise
      // stay in force.
      http.clearStreamFailure();
    }
    auto streamed = http.sendStreamed(get("https://x.test/file"));
    loop.runUntilIdle();
    ASSERT_TRUE(streamed.hasValue());
    // The full body size is announced even when the stream fails before delivering it.
    EXPECT_EQ(streamed.value().contentLength, 8);
    std::vector<std::string> chunks;
    bool failed = false;
    bool done = false;
    // Listening starts after the client has queued its chunks, and they still arrive.
    auto sub = streamed.value().body.listen([&](const std::string& chunk) { chunks.push_back(chunk); },
                                            [&](std::exception_ptr) { failed = true; }, [&] { done = true; });
    loop.runUntilIdle();
    EXPECT_EQ(chunks, c.chunks);
    EXPECT_EQ(failed, c.failed);
    // True in the failing cases as well, because the client closes the stream after the error.
    EXPECT_TRUE(done);
  }
}

TEST(FakeHttpClient, PathOfHandlesBareHostsAndFragments) {
  // With no slash after the host the path is "/", not an empty string.
  EXPECT_EQ(FakeHttpClient::pathOf("https://x.test"), "/");
  EXPECT_EQ(FakeHttpClient::pathOf("https://x.test/a/b?c=1#d"), "/a/b");
  EXPECT_EQ(FakeHttpClient::pathOf("https://x.test/a#frag"), "/a");
  EXPECT_EQ(FakeHttpClient::queryOf("https://x.test/a?b=1#frag"), "b=1");
}

}  // namespace
