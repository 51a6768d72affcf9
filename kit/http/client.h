// The HTTP client port: one request, one response, with the limits a caller sets.
//
//   kit::http::Request request{.method = "GET", .url = "https://example.org/releases/latest.json"};
//   request.options.followRedirects = false;
//   request.options.headTimeout = std::chrono::seconds(8);
//   request.options.maxBodyBytes = 65536;
//   kit::http::Response r = co_await client.send(request);
//
// Network failures, time-outs and bodies over the limit fail the future with kit::http::HttpError (its kind
// says which); any status, also 4xx and 5xx, is a response.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/cancellation.h"
#include "kit/async/future.h"
#include "kit/async/stream.h"
#include "kit/core/errors.h"

namespace kit::http {

// Header names compare without case; order and repeats are kept.
class Headers {
 public:
  Headers() = default;
  Headers(std::initializer_list<std::pair<std::string, std::string>> entries) : entries_(entries) {}

  void add(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }
  // Replaces every entry of the name with one.
  void set(const std::string& name, std::string value);
  void remove(const std::string& name);
  std::optional<std::string> get(const std::string& name) const;
  bool has(const std::string& name) const { return get(name).has_value(); }
  const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

struct Options {
  bool followRedirects = false;
  // Until the status line and headers have arrived.
  std::optional<std::chrono::milliseconds> headTimeout{};
  // Between two chunks of the body.
  std::optional<std::chrono::milliseconds> chunkTimeout{};
  // For the whole exchange.
  std::optional<std::chrono::milliseconds> totalTimeout{};
  // A body over this many bytes is cut off and the request fails with HttpErrorKind::bodyTooLarge.
  std::optional<std::int64_t> maxBodyBytes{};
  bool noCache = false;
  // Cancelling it ends the exchange at once with HttpErrorKind::cancelled (the transfer is aborted).
  CancellationToken cancellation{};
};

struct Request {
  std::string method = "GET";
  std::string url{};
  Headers headers{};
  std::string body{};  // bytes
  Options options{};
};

struct Response {
  int status = 0;
  Headers headers{};
  std::string body{};  // bytes
};

// A response whose body arrives in chunks; the stream ends when the body is complete or fails with HttpError.
struct StreamedResponse {
  int status = 0;
  Headers headers{};
  std::optional<std::int64_t> contentLength{};
  Stream<std::string> body{};
};

enum class HttpErrorKind {
  network,
  headTimeout,
  chunkTimeout,
  totalTimeout,
  bodyTooLarge,
  cancelled,
  invalidUrl
};

class HttpError : public Error {
 public:
  HttpError(HttpErrorKind kind, const std::string& message) : Error(message), kind_(kind) {}
  HttpErrorKind kind() const { return kind_; }

 private:
  HttpErrorKind kind_;
};

// Checks a request's headers before anything is sent: a name must be an HTTP token and a value may hold no
// CR, LF or other control character (a tab is allowed). Throws kit::ArgumentError naming the header. Every
// client calls it, so a value taken from outside can never add a header or split the request.
void validateRequestHeaders(const Headers& headers);

class Client {
 public:
  virtual ~Client() = default;
  // The whole response, body included.
  virtual Future<Response> send(Request request) = 0;
  // The head, then the body as a stream of chunks (limits of the request's options apply to the stream).
  virtual Future<StreamedResponse> sendStreamed(Request request) = 0;
};

}  // namespace kit::http
