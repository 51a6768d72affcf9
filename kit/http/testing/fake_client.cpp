// The scripted HTTP client for unit tests.
#include "kit/http/testing/fake_client.h"

#include "kit/async/helpers.h"

#include <algorithm>
#include <utility>

namespace kit::http::testing {
namespace {

// Both ways of sending follow one flow: check the headers, record the request, pick a scripted
// handler by method and path, then call it and shape its reply. A route holds one standing handler
// and a queue of one-time replies, and the static factories build handlers for either. For whole
// responses the body limit is applied once and cancellation wraps the result; for streams the body
// is cut into chunks, with the limit and the scripted failure tested chunk by chunk. Script a
// route before calling send(), which picks the handler during that call.
Future<Response> applyLimit(Future<Response> reply, std::optional<std::int64_t> maxBodyBytes) {
  Response response = co_await reply;
  if (maxBodyBytes && static_cast<std::int64_t>(response.body.size()) > *maxBodyBytes) {
    throw HttpError(HttpErrorKind::bodyTooLarge,
                    "response body over " + std::to_string(*maxBodyBytes) + " bytes");
  }
  co_return response;
}

// A handler may throw instead of returning a failed future; the caller sees a failed future either
// way.
Future<Response> callHandler(const FakeHttpClient::Handler& handler, const Request& request) {
  try {
    return handler(request);
  } catch (...) {
    return Future<Response>::failed(std::current_exception());
  }
}

}  // namespace

FakeHttpClient::Handler FakeHttpClient::respond(Response response) {
  // The captured response is const inside the lambda and stays intact, so one handler can answer
  // any number of requests.
  return [response = std::move(response)](const Request&) { return Future<Response>::ready(response); };
}

FakeHttpClient::Handler FakeHttpClient::json(int status, std::string body, Headers extraHeaders) {
  Response response{.status = status, .headers = std::move(extraHeaders), .body = std::move(body)};
  // The lookup ignores case, so a content-type passed in extraHeaders in any spelling is kept and
  // no second one is added.
  if (!response.headers.has("Content-Type")) response.headers.add("Content-Type", "application/json");
  return respond(std::move(response));
}

FakeHttpClient::Handler FakeHttpClient::text(int status, std::string body) {
  return respond(
      Response{.status = status, .headers = {{"Content-Type", "text/plain"}}, .body = std::move(body)});
}

FakeHttpClient::Handler FakeHttpClient::fail(HttpErrorKind kind, std::string message) {
  return [kind, message = std::move(message)](const Request&) {
    return Future<Response>::failed(std::make_exception_ptr(HttpError(kind, message)));
  };
}

bool FakeHttpClient::matches(const Route& route, const std::string& method, const std::string& path) {
  if (route.method != "*" && route.method != method) return false;
  if (!route.path.empty() && route.path.back() == '*') {
    return path.compare(0, route.path.size() - 1, route.path, 0, route.path.size() - 1) == 0;
  }
  return route.path == path;
}

// Compares the texts exactly, without wildcards, so "GET" and "*" on the same path are separate
// routes. The reference holds only until another route is added to the vector.
FakeHttpClient::Route& FakeHttpClient::routeFor(const std::string& method, const std::string& path) {
  for (Route& route : routes_) {
    if (route.method == method && route.path == path) return route;
  }
  // The handler starts empty, and pick() passes over such a route once its queue has run out.
  routes_.push_back(Route{method, path, nullptr, {}});
  return routes_.back();
}

void FakeHttpClient::on(std::string method, std::string path, Handler handler) {
  routeFor(method, path).handler = std::move(handler);
}

void FakeHttpClient::enqueue(std::string method, std::string path, Handler handler) {
  routeFor(method, path).queued.push_back(std::move(handler));
}

Completer<Response> FakeHttpClient::hold(std::string method, std::string path) {
  Completer<Response> completer;
  // The handler's copy of the completer and the returned one share a single pending reply.
  enqueue(std::move(method), std::move(path), [completer](const Request&) { return completer.future(); });
  return completer;
}

// Within each pass the route registered first wins, so a broad wildcard registered early hides a
// later exact route. A reply queued on a wildcard still beats the standing handler of an exact
// route.
FakeHttpClient::Handler FakeHttpClient::pick(const Request& request) {
  const std::string path = pathOf(request.url);
  // Queued replies win over handlers, across all routes that match.
  for (Route& route : routes_) {
    if (matches(route, request.method, path) && !route.queued.empty()) {
      // Moved out before the pop, which destroys the queue's element.
      Handler handler = std::move(route.queued.front());
      route.queued.pop_front();
      return handler;
    }
  }
  for (Route& route : routes_) {
    if (matches(route, request.method, path) && route.handler) return route.handler;
  }
  ++unrouted_;
  return text(404, "no route");
}

// An ordinary function, not a coroutine, so a refused header has to be caught here and turned into
// a failed future.
Future<Response> FakeHttpClient::send(Request request) {
  try {
    validateRequestHeaders(request.headers);
  } catch (...) {
    return Future<Response>::failed(std::current_exception());
  }
  requests_.push_back(request);
  Handler handler = pick(request);
  return orCancelled(
      applyLimit(callHandler(handler, request), request.options.maxBodyBytes), request.options.cancellation,
      [] { return std::make_exception_ptr(HttpError(HttpErrorKind::cancelled, "fake request cancelled")); });
}

Future<StreamedResponse> FakeHttpClient::sendStreamed(Request request) {
  validateRequestHeaders(request.headers);  // fails the future before anything is recorded
  requests_.push_back(request);
  Handler handler = pick(request);
  Future<Response> reply = callHandler(handler, request);
  // The stream settings are copied before the wait for the reply, so changing them while it is
  // pending does not affect this request.
  const std::size_t chunkSize = chunkSize_;
  const std::optional<StreamFailure> failure = streamFailure_;
  const std::optional<std::int64_t> maxBodyBytes = request.options.maxBodyBytes;

  Response response = co_await reply;
  StreamController<std::string> controller;
  std::size_t sent = 0;
  std::size_t chunks = 0;
  // At least 1, so the step is never zero, even for an empty body.
  const std::size_t step = chunkSize == 0 ? std::max<std::size_t>(response.body.size(), 1) : chunkSize;
  bool failed = false;
  for (std::size_t at = 0; at < response.body.size(); at += step) {
    // Tested before each chunk: with 8 bytes in steps of 3 and afterChunks 2, "abc" and "def" go
    // out and the error replaces "gh".
    if (failure && chunks == failure->afterChunks) {
      controller.addError(std::make_exception_ptr(HttpError(failure->kind, "fake stream failure")));
      failed = true;
      break;
    }
    std::string chunk = response.body.substr(at, step);
    // Counts the chunk about to go out, and a chunk that would cross the limit is dropped whole:
    // limit 5 with steps of 3 delivers 3 bytes, then fails.
    if (maxBodyBytes && static_cast<std::int64_t>(sent + chunk.size()) > *maxBodyBytes) {
      controller.addError(std::make_exception_ptr(HttpError(
          HttpErrorKind::bodyTooLarge, "response body over " + std::to_string(*maxBodyBytes) + " bytes")));
      failed = true;
      break;
    }
    sent += chunk.size();
    ++chunks;
    controller.add(std::move(chunk));
  }
  // Covers a failure set for exactly the number of chunks sent, including 0 for an empty body. A
  // higher number never triggers and the stream completes.
  if (!failed && failure && chunks == failure->afterChunks) {
    controller.addError(std::make_exception_ptr(HttpError(failure->kind, "fake stream failure")));
  }
  controller.close();
  co_return StreamedResponse{.status = response.status,
                             .headers = response.headers,
                             .contentLength = static_cast<std::int64_t>(response.body.size()),
                             .body = controller.stream()};
}

// Builds a route from the arguments so that matches() applies; "*" as the method collects requests
// of every method.
std::vector<Request> FakeHttpClient::requestsTo(const std::string& method, const std::string& path) const {
  Route probe{method, path, nullptr, {}};
  std::vector<Request> out;
  for (const Request& request : requests_) {
    if (matches(probe, request.method, pathOf(request.url))) out.push_back(request);
  }
  return out;
}

// The reference is valid until the next request is recorded or the list is cleared.
const Request& FakeHttpClient::lastRequest() const {
  if (requests_.empty()) throw StateError("FakeHttpClient: no request was sent");
  return requests_.back();
}

std::string FakeHttpClient::pathOf(const std::string& url) {
  std::size_t start = 0;
  if (auto scheme = url.find("://"); scheme != std::string::npos) {
    start = url.find('/', scheme + 3);
    if (start == std::string::npos) return "/";
  }
  std::size_t end = url.find_first_of("?#", start);
  std::string path = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return path.empty() ? "/" : path;
}

std::string FakeHttpClient::queryOf(const std::string& url) {
  std::size_t q = url.find('?');
  if (q == std::string::npos) return {};
  std::size_t end = url.find('#', q);
  return url.substr(q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
}

}  // namespace kit::http::testing
