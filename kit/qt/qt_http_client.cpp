// The Qt HTTP client: one exchange object per request owns the reply, its time-outs and its result.
#include "kit/qt/qt_http_client.h"

#include <QString>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "kit/qt/qt_network_access.h"

namespace kit::qt {
namespace {

using http::HttpError;
using http::HttpErrorKind;

// Folds only ASCII letters, so the result doesn't depend on the locale: "Cache-Control" equals
// "cache-control". The size test has to come first, because std::equal is given no end for the
// second range and would read past a shorter b.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool hasLineBreak(const std::string& s) {
  return s.find_first_of("\r\n") != std::string::npos;
}

// Runs code called by Qt; nothing may throw into Qt's event loop.
template <class F>
void guarded(EventLoop* loop, F&& f) {
  try {
    f();
  } catch (...) {
    // With no loop to report to, the exception is dropped here rather than passed on.
    if (loop) loop->reportError(std::current_exception());
  }
}

}  // namespace

// The map holds the lasting strong reference to each running exchange, while network events,
// timers and cancel callbacks hold weak ones. Erasing an entry is therefore what lets an exchange
// die. The raw pointer key lets an exchange remove itself using just `this`.
struct QtHttpClient::Impl {
  std::shared_ptr<QtNetworkAccess> network;
  std::map<Exchange*, std::shared_ptr<Exchange>> exchanges;

  ~Impl();
  std::shared_ptr<Exchange> start(http::Request request, bool streamed);
};

// Either `whole` is set, or `head` and `body` are, depending on `streamed`. An exchange ends once:
// completion, failure or a reader's cancel sets `done`, and whatever arrives later returns early
// on it.
struct QtHttpClient::Exchange : std::enable_shared_from_this<Exchange> {
  Impl* owner = nullptr;
  EventLoop* loop = nullptr;
  bool streamed = false;
  bool headRequest = false;  // a HEAD reply declares a length but carries no body
  http::Options options;
  std::string what;  // method and address without query, for messages

  std::unique_ptr<QtNetworkReply> reply;
  std::optional<Completer<http::Response>> whole;
  std::optional<Completer<http::StreamedResponse>> head;
  std::unique_ptr<StreamController<std::string>> body;
  http::Response response;
  std::int64_t received = 0;
  // The length the head declared for an uncompressed body; a shorter body was cut off.
  std::optional<std::int64_t> expectedLength;
  std::optional<EventLoop::TimerId> headTimer;
  std::optional<EventLoop::TimerId> chunkTimer;
  std::optional<EventLoop::TimerId> totalTimer;
  CancellationRegistration cancelled;
  // Also decides where a streamed failure goes: to the head future before this is set, to the body
  // stream afterwards.
  bool headDone = false;
  bool done = false;

  QtNetworkReply::Events events();
  void onHead(bool final);
  void onData();
  void onFinished();
  void deliver(std::string chunk);
  void fail(HttpErrorKind kind, const std::string& message);
  void cleanup();
  std::optional<EventLoop::TimerId> startTimeout(std::optional<std::chrono::milliseconds> limit,
                                                 HttpErrorKind kind, std::string message);
  void stopTimer(std::optional<EventLoop::TimerId>& timer);
};

QtHttpClient::QtHttpClient(std::shared_ptr<QtNetworkAccess> network) : impl_(std::make_unique<Impl>()) {
  if (!network) throw ArgumentError("a QtHttpClient needs a network access");
  impl_->network = std::move(network);
}

QtHttpClient::~QtHttpClient() = default;

QtHttpClient::Impl::~Impl() {
  // Each fail() below reaches cleanup(), which erases from `exchanges`. Looping over that map
  // directly would invalidate the iterator, so the entries are moved out first and the erase then
  // finds nothing. `pending` keeps the exchanges alive meanwhile.
  auto pending = std::move(exchanges);
  exchanges.clear();
  for (auto& [raw, exchange] : pending)
    exchange->fail(HttpErrorKind::cancelled, exchange->what + " was cancelled");
  // The network access goes last and takes the replies whose deletion was still queued with it.
}

std::size_t QtHttpClient::pendingCount() const {
  return impl_->exchanges.size();
}

// Errors thrown by start(), such as a bad address or method, come back as a failed future, so
// callers have one place to handle errors.
Future<http::Response> QtHttpClient::send(http::Request request) {
  try {
    auto exchange = impl_->start(std::move(request), false);
    return exchange->whole->future();
  } catch (...) {
    return Future<http::Response>::failed(std::current_exception());
  }
}

Future<http::StreamedResponse> QtHttpClient::sendStreamed(http::Request request) {
  try {
    auto exchange = impl_->start(std::move(request), true);
    return exchange->head->future();
  } catch (...) {
    return Future<http::StreamedResponse>::failed(std::current_exception());
  }
}

std::shared_ptr<QtHttpClient::Exchange> QtHttpClient::Impl::start(http::Request request, bool streamed) {
  QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
  QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
    throw HttpError(HttpErrorKind::invalidUrl, "not an http or https address");
  }
  // The request line separates its parts with spaces and ends at a line break, so a method
  // containing either would change the request's meaning.
  if (request.method.empty() || hasLineBreak(request.method) ||
      request.method.find(' ') != std::string::npos) {
    throw ArgumentError("not an HTTP method");
  }
  http::validateRequestHeaders(request.headers);

  auto exchange = std::make_shared<Exchange>();
  exchange->owner = this;
  exchange->loop = &EventLoop::current();
  exchange->streamed = streamed;
  exchange->options = request.options;
  exchange->headRequest = request.method == "HEAD";
  exchange->what = request.method + " " +
                   url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
                       .toString(QUrl::FullyEncoded)
                       .toStdString();

  QtNetworkRequest out{.method = request.method,
                       .url = url.toString(QUrl::FullyEncoded).toStdString(),
                       .headers = {},
                       .body = std::move(request.body),
                       .followRedirects = request.options.followRedirects,
                       .noCache = request.options.noCache};
  // Must run before the headers are copied below. A Cache-Control set by the caller wins.
  if (request.options.noCache && !request.headers.has("Cache-Control"))
    request.headers.add("Cache-Control", "no-cache");
  // Repeated names travel as one header with the values joined, as HTTP allows.
  for (const auto& [name, value] : request.headers.entries()) {
    // The first spelling and position are kept: "Accept: a" followed by "accept: b" is sent as
    // "Accept: a, b".
    auto same = std::find_if(out.headers.begin(), out.headers.end(),
                             [&name = name](const auto& m) { return sameName(m.first, name); });
    if (same == out.headers.end()) {
      out.headers.emplace_back(name, value);
    } else {
      same->second += ", " + value;
    }
  }

  if (streamed) {
    exchange->head.emplace();
    exchange->body = std::make_unique<StreamController<std::string>>();
    // The exchange owns the controller that holds this callback, so a strong pointer would form a
    // cycle and neither would be freed.
    std::weak_ptr<Exchange> weak = exchange;
    exchange->body->setOnCancel([weak] {
      // The reader went away: stop the download.
      if (auto self = weak.lock(); self && !self->done) {
        self->done = true;
        self->cleanup();
      }
    });
  } else {
    exchange->whole.emplace();
  }
  // Registered only after the network has accepted the request: if start() throws, the exchange is
  // released on unwinding and no entry stays in the map.
  exchange->reply = network->start(out, exchange->events());
  exchanges.emplace(exchange.get(), exchange);
  exchange->headTimer =
      exchange->startTimeout(request.options.headTimeout, HttpErrorKind::headTimeout, "no response head");
  exchange->totalTimer = exchange->startTimeout(request.options.totalTimeout, HttpErrorKind::totalTimeout,
                                                "the exchange took too long");
  std::weak_ptr<Exchange> weak = exchange;
  exchange->cancelled = request.options.cancellation.onCancel([weak] {
    if (auto self = weak.lock()) self->fail(HttpErrorKind::cancelled, self->what + " was cancelled");
  });
  return exchange;
}

// The loop is captured separately because guarded() needs it even if the exchange is gone. The
// locked pointer keeps the exchange alive through its handler, and an event for a dead exchange
// does nothing.
QtNetworkReply::Events QtHttpClient::Exchange::events() {
  std::weak_ptr<Exchange> weak = weak_from_this();
  EventLoop* l = loop;
  return {.metaDataChanged =
              [weak, l] {
                guarded(l, [&] {
                  if (auto self = weak.lock()) self->onHead(false);
                });
              },
          .readyRead =
              [weak, l] {
                guarded(l, [&] {
                  if (auto self = weak.lock()) self->onData();
                });
              },
          .finished =
              [weak, l] {
                guarded(l, [&] {
                  if (auto self = weak.lock()) self->onFinished();
                });
              }};
}

std::optional<EventLoop::TimerId> QtHttpClient::Exchange::startTimeout(
    std::optional<std::chrono::milliseconds> limit, HttpErrorKind kind, std::string message) {
  if (!limit) return std::nullopt;
  std::weak_ptr<Exchange> weak = weak_from_this();
  return loop->startTimer(*limit, std::nullopt, [weak, kind, message = std::move(message)] {
    if (auto self = weak.lock()) self->fail(kind, self->what + ": " + message);
  });
}

void QtHttpClient::Exchange::stopTimer(std::optional<EventLoop::TimerId>& timer) {
  if (timer) loop->cancelTimer(*timer);
  timer.reset();
}

// Reached from the metadata event, from the first data and from the finish; the first call that
// accepts a status does the work. `final` means no redirect can follow any more, so a 302 with a
// Location, skipped while running, is then taken as the answer. Until a head is accepted, the head
// timer keeps running across redirects.
void QtHttpClient::Exchange::onHead(bool final) {
  if (done || headDone) return;
  const std::optional<int> answered = reply->status();
  if (!answered) return;
  const int status = *answered;
  // A redirect about to be followed is not the answer.
  if (!final && options.followRedirects && status >= 300 && status < 400 && reply->hasHeader("Location"))
    return;
  headDone = true;
  stopTimer(headTimer);

  http::Headers headers;
  for (auto& [name, value] : reply->headers()) headers.add(std::move(name), std::move(value));
  std::optional<std::int64_t> contentLength;
  if (auto declared = headers.get("Content-Length")) {
    std::int64_t n = 0;
    auto [ptr, ec] = std::from_chars(declared->data(), declared->data() + declared->size(), n);
    // The whole text must be a number: "120" gives 120, while "12x", "-5" or a value too large for
    // 64 bits counts as no declared length.
    if (ec == std::errc() && ptr == declared->data() + declared->size() && n >= 0) contentLength = n;
  }
  auto encoding = headers.get("Content-Encoding");
  // 204 and 304 answers declare no body of their own, whatever length they name.
  const bool carriesBody = !headRequest && status != 204 && status != 304 && status >= 200;
  // With a content encoding, the declared length counts encoded bytes, which can't be compared
  // with the decoded bytes that may be received.
  if (carriesBody && (!encoding || sameName(*encoding, "identity"))) expectedLength = contentLength;
  if (streamed) {
    // Comes before the size check so that an oversized streamed answer still yields its head, with
    // the error following on the body stream.
    head->complete(http::StreamedResponse{status, std::move(headers), contentLength, body->stream()});
  } else {
    response.status = status;
    response.headers = std::move(headers);
  }
  // Refuses early, before any body is read. A declared length equal to the limit passes; without a
  // usable length, the count in onData() enforces it.
  if (options.maxBodyBytes && contentLength && !headRequest && *contentLength > *options.maxBodyBytes) {
    return fail(HttpErrorKind::bodyTooLarge,
                what + ": the body is over " + std::to_string(*options.maxBodyBytes) + " bytes");
  }
  // Restarted after each non-empty chunk, so it limits the gap between chunks and not the whole
  // download.
  chunkTimer = startTimeout(options.chunkTimeout, HttpErrorKind::chunkTimeout, "the body stalled");
}

void QtHttpClient::Exchange::onData() {
  if (done) return;
  if (!headDone) onHead(false);
  // onHead() may have failed the exchange over its size, or may still be waiting out a redirect,
  // whose bytes then stay unread in the reply.
  if (done || !headDone) return;
  std::string data = reply->readAll();
  if (data.empty()) return;
  stopTimer(chunkTimer);
  std::int64_t before = received;
  received += static_cast<std::int64_t>(data.size());
  if (options.maxBodyBytes && received > *options.maxBodyBytes) {
    // With a limit of 10, 8 bytes already received and a chunk of 5, the first 2 are delivered
    // before the failure. A streamed reader thus gets exactly the limit; a whole response is
    // discarded in favour of the error.
    std::int64_t keep = *options.maxBodyBytes - before;
    if (keep > 0) deliver(data.substr(0, static_cast<std::size_t>(keep)));
    return fail(HttpErrorKind::bodyTooLarge,
                what + ": the body is over " + std::to_string(*options.maxBodyBytes) + " bytes");
  }
  deliver(std::move(data));
  chunkTimer = startTimeout(options.chunkTimeout, HttpErrorKind::chunkTimeout, "the body stalled");
}

void QtHttpClient::Exchange::deliver(std::string chunk) {
  if (streamed) {
    body->add(std::move(chunk));
  } else {
    response.body += chunk;
  }
}

void QtHttpClient::Exchange::onFinished() {
  if (done) return;
  // cleanup() drops the map's reference, yet members are still used after it.
  auto self = shared_from_this();
  // Takes a head not accepted so far, then drains the remaining bytes, before the outcome is
  // judged. Either step can fail the exchange, hence the check of `done` that follows.
  onHead(true);
  onData();
  if (done) return;
  const QtNetworkReply::Failure failure = reply->failure();
  if (!headDone) {
    return fail(HttpErrorKind::network,
                what + " failed: " + (failure.reported ? failure.description : std::string("no response")));
  }
  // An error that only reflects the status is not a failure here: a 404 reaches the caller as a
  // normal response.
  if (failure.reported && !failure.fromStatus) {
    return fail(HttpErrorKind::network, what + " failed: " + failure.description);
  }
  // Qt can finish without an error when the server closes early; the declared length tells.
  if (expectedLength && received < *expectedLength) {
    return fail(HttpErrorKind::network, what + " failed: the server closed the connection after " +
                                            std::to_string(received) + " of " +
                                            std::to_string(*expectedLength) + " bytes");
  }
  done = true;
  // Runs before the result is handed over, so the timers are stopped and pendingCount() no longer
  // includes this exchange by then.
  cleanup();
  if (streamed) {
    body->close();
  } else {
    whole->complete(std::move(response));
  }
}

// Shared end for time-outs, cancellation, size limits and network errors. The first call wins, and
// later ones return without touching the completed result.
void QtHttpClient::Exchange::fail(HttpErrorKind kind, const std::string& message) {
  if (done) return;
  done = true;
  auto self = shared_from_this();
  cleanup();
  auto error = std::make_exception_ptr(HttpError(kind, message));
  if (!streamed) {
    whole->completeError(error);
  } else if (!headDone) {
    head->completeError(error);
  } else {
    body->addError(error);
    body->close();
  }
}

void QtHttpClient::Exchange::cleanup() {
  // Erasing the map entry may drop the last other reference, which would destroy the object while
  // this method is still running.
  auto self = shared_from_this();
  stopTimer(headTimer);
  stopTimer(chunkTimer);
  stopTimer(totalTimer);
  cancelled.reset();
  // Aborts the exchange when it still runs; its events stop first.
  reply.reset();
  if (owner) owner->exchanges.erase(this);
}

}  // namespace kit::qt
