// A scripted kit::http::Client for unit tests: routes by method and path, records every request.
//
//   kit::http::testing::FakeHttpClient http;
//   http.on("GET", "/rest/v1/devices", FakeHttpClient::json(200, R"([{"id":1}])"));
//   http.enqueue("POST", "/auth/v1/token", FakeHttpClient::fail(kit::http::HttpErrorKind::network));
//   kit::Completer<kit::http::Response> held = http.hold("GET", "/slow");   // released by the test
//   ... run the code under test ...
//   EXPECT_EQ(http.requests().at(0).headers.get("apikey"), "key");
//
// A request takes the first scripted reply queued for its route, else the route's handler, else a 404 with
// the body "no route". Paths are matched without the query; a path ending in "*" matches by prefix, the
// method "*" matches any method. Replies go out on the current loop (nothing completes synchronously).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/http/client.h"

namespace kit::http::testing {

class FakeHttpClient final : public Client {
 public:
  using Handler = std::function<Future<Response>(const Request&)>;

  // Ready-made handlers.
  static Handler respond(Response response);
  static Handler json(int status, std::string body, Headers extraHeaders = {});
  static Handler text(int status, std::string body);
  static Handler fail(HttpErrorKind kind, std::string message = "fake network failure");

  // The handler that answers every request of the route.
  void on(std::string method, std::string path, Handler handler);
  // One reply for the next request of the route, before the route's handler; queued replies go in order.
  void enqueue(std::string method, std::string path, Handler handler);
  // Queues a reply that stays pending until the test completes (or fails) the returned completer.
  Completer<Response> hold(std::string method, std::string path);

  // Streamed bodies go out in chunks of this many bytes (0: one chunk); an optional failure ends the stream
  // after `failAfterChunks` chunks instead of completing it.
  void setStreamChunkSize(std::size_t bytes) { chunkSize_ = bytes; }
  void setStreamFailure(std::size_t failAfterChunks, HttpErrorKind kind) {
    streamFailure_ = {failAfterChunks, kind};
  }
  void clearStreamFailure() { streamFailure_.reset(); }

  Future<Response> send(Request request) override;
  Future<StreamedResponse> sendStreamed(Request request) override;

  // Every request in the order sent, including unrouted ones.
  const std::vector<Request>& requests() const { return requests_; }
  // The requests of one route (same matching rules as the routes).
  std::vector<Request> requestsTo(const std::string& method, const std::string& path) const;
  const Request& lastRequest() const;
  std::size_t unroutedCount() const { return unrouted_; }
  void clearRequests() { requests_.clear(); }

  // The path of a URL: after the authority, before "?" and "#"; "/" when empty.
  static std::string pathOf(const std::string& url);
  // The raw query of a URL (after "?", before "#"), empty when there is none.
  static std::string queryOf(const std::string& url);

 private:
  struct Route {
    std::string method;
    std::string path;
    Handler handler;
    std::deque<Handler> queued;
  };
  Route& routeFor(const std::string& method, const std::string& path);
  Handler pick(const Request& request);
  static bool matches(const Route& route, const std::string& method, const std::string& path);

  std::vector<Route> routes_;
  std::vector<Request> requests_;
  std::size_t unrouted_ = 0;
  std::size_t chunkSize_ = 0;
  struct StreamFailure {
    std::size_t afterChunks;
    HttpErrorKind kind;
  };
  std::optional<StreamFailure> streamFailure_;
};

}  // namespace kit::http::testing
