// A backend client whose every call is answered from the fuzz input: replies taken in turn (a status
// and a body each), a network failure once they run out, and a manual event loop that settles the call.
#pragma once

#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/http/testing/fake_client.h"

namespace talvaris::fuzz {

// Statuses a reply byte picks from: success, the refusals the stores tell apart, failures.
inline int replyStatus(std::uint8_t byte) {
  static constexpr int kStatuses[] = {200, 200, 200, 201, 204, 400, 401, 403, 404, 409, 500, 503};
  return kStatuses[byte % (sizeof kStatuses / sizeof kStatuses[0])];
}

class ScriptedBackend {
 public:
  // One reply per body, in turn; the byte of `statuses` at the same place picks its status (and, when
  // its high bit is set, a text body instead of JSON).
  ScriptedBackend(std::string_view statuses, const std::vector<std::string_view>& bodies) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const std::uint8_t byte = i < statuses.size() ? static_cast<std::uint8_t>(statuses[i]) : 0;
      kit::http::Response response{
          .status = replyStatus(byte), .headers = {}, .body = std::string(bodies[i])};
      response.headers.add("Content-Type", byte & 0x80 ? "text/plain" : "application/json");
      replies_.push_back(std::move(response));
    }
    http_->on("*", "*", [this](const kit::http::Request&) {
      if (replies_.empty()) {
        return kit::Future<kit::http::Response>::failed(std::make_exception_ptr(
            kit::http::HttpError(kit::http::HttpErrorKind::network, "no reply left")));
      }
      kit::http::Response next = std::move(replies_.front());
      replies_.pop_front();
      return kit::Future<kit::http::Response>::ready(std::move(next));
    });
    client_ = kit::backend::Client::create(
        kit::backend::Config{.url = "https://fuzz.supabase.test", .publishableKey = "fuzz-key"}, http_);
  }

  // The input as the statuses, then `replies` bodies, between NUL bytes.
  ScriptedBackend(std::string_view input, std::size_t replies)
      : ScriptedBackend(bodiesOf(input, replies + 1)) {}

  const std::shared_ptr<kit::backend::Client>& client() const { return client_; }

  // Runs the loop until nothing is left to do; the call must have settled by then.
  template <class T>
  const kit::Future<T>& settle(const kit::Future<T>& future) {
    loop_.runUntilIdle();
    require(future.isReady(), "a call settles once every reply is in");
    return future;
  }

 private:
  explicit ScriptedBackend(const std::vector<std::string_view>& parts)
      : ScriptedBackend(parts[0], std::vector<std::string_view>(parts.begin() + 1, parts.end())) {}
  static std::vector<std::string_view> bodiesOf(std::string_view input, std::size_t count) {
    return splitParts(input, count);
  }

  using FakeHttpClient = kit::http::testing::FakeHttpClient;
  kit::ManualEventLoop loop_;
  std::deque<kit::http::Response> replies_;
  std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
  std::shared_ptr<kit::backend::Client> client_;
};

// The organization the store targets ask for.
inline constexpr const char* kFuzzOrganization = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";

// Whether the error is of one of the types.
template <class... Allowed>
bool errorIsOneOf(std::exception_ptr error) {
  const auto is = [&error]<class E>(const E*) {
    try {
      std::rethrow_exception(error);
    } catch (const E&) {
      return true;
    } catch (...) {
      return false;
    }
  };
  return (is(static_cast<const Allowed*>(nullptr)) || ...);
}

// A store's call over the scripted replies settles with a value or fails only as a store may: a reply it
// cannot read (kit::FormatError, the JSON accessors' error too), the backend's refusal, the transport's
// failure, or one of the module's own `Failures`.
template <class... Failures, class T>
kit::Future<T> requireStoreOutcome(ScriptedBackend& backend, kit::Future<T> call) {
  backend.settle(call);
  if (call.hasError()) {
    try {
      std::rethrow_exception(call.error());
    } catch (const std::exception& e) {
      if (!errorIsOneOf<kit::FormatError, kit::backend::BackendError, kit::backend::FunctionError,
                        kit::backend::AuthError, kit::http::HttpError, Failures...>(call.error()))
        std::fprintf(stderr, "unexpected failure: %s\n", e.what());
    } catch (...) {
    }
    require(errorIsOneOf<kit::FormatError, kit::backend::BackendError, kit::backend::FunctionError,
                         kit::backend::AuthError, kit::http::HttpError, Failures...>(call.error()),
            "a store fails only as it documents");
  }
  return call;
}

}  // namespace talvaris::fuzz
