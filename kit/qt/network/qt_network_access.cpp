// Qt Network's replies and QtKeychain's jobs in the seam's terms.
#include "kit/qt/network/qt_network_access.h"

#include <qt6keychain/keychain.h>

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <utility>

namespace kit::qt {
namespace {

// Errors Qt derives from an HTTP status: the reply is still a response.
bool isStatusError(QNetworkReply::NetworkError error) {
  // Qt maps 4xx statuses to 201 to 299 and 5xx to 401 to 499, so 404 becomes 203 and 503 becomes
  // 403. Status 400 is the exception: it becomes ProtocolInvalidOperationError, outside both
  // ranges.
  int code = static_cast<int>(error);
  return (code >= 201 && code <= 299) || code == QNetworkReply::ProtocolInvalidOperationError ||
         (code >= 401 && code <= 499);
}

// Builds the text from the error code alone. Qt's own errorString() can contain the full URL with
// its query, which must not end up in messages.
std::string describeNetworkError(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return "the connection was refused";
    case QNetworkReply::RemoteHostClosedError:
      return "the server closed the connection";
    case QNetworkReply::HostNotFoundError:
      return "the host was not found";
    case QNetworkReply::TimeoutError:
      return "the connection timed out";
    case QNetworkReply::SslHandshakeFailedError:
      return "the TLS handshake failed";
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
      return "the network is not reachable";
    case QNetworkReply::TooManyRedirectsError:
      return "too many redirects";
    case QNetworkReply::InsecureRedirectError:
      return "a redirect to an insecure address";
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
      return "the proxy failed";
    case QNetworkReply::ProtocolFailure:
      return "the reply broke the HTTP protocol";
    case QNetworkReply::ProtocolUnknownError:
      return "the protocol is not supported";
    default:
      // Codes without a phrase keep their number: OperationCanceledError gives "network error 5".
      return "network error " + std::to_string(static_cast<int>(error));
  }
}

// Owns one running QNetworkReply and forwards its three signals to the callbacks it was given.
// Destroying it silences the callbacks, stops a transfer still running and releases the Qt object.
class Reply final : public QtNetworkReply {
 public:
  Reply(QNetworkReply* reply, Events events) : reply_(reply) {
    // Each callback is moved into its own connection, and the handles are kept so that the
    // destructor can cut exactly these three.
    connections_[0] = QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                                       [f = std::move(events.metaDataChanged)] { f(); });
    connections_[1] =
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [f = std::move(events.readyRead)] { f(); });
    connections_[2] =
        QObject::connect(reply, &QNetworkReply::finished, reply, [f = std::move(events.finished)] { f(); });
  }
  ~Reply() override {
    // Aborting emits `finished`: the events stop first.
    for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
    if (!reply_) return;
    if (!reply_->isFinished()) reply_->abort();
    // Deletion is deferred because this object may be destroyed from inside one of the reply's own
    // signals, where deleting the sender at once would crash.
    reply_->deleteLater();
  }

  std::optional<int> status() const override {
    if (!reply_) return std::nullopt;
    const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // There is no status before the head has arrived, or when the connection failed without an
    // HTTP answer.
    if (!status.isValid()) return std::nullopt;
    return status.toInt();
  }
  bool hasHeader(const std::string& name) const override {
    return reply_ && reply_->hasRawHeader(QByteArray::fromStdString(name));
  }
  std::vector<std::pair<std::string, std::string>> headers() const override {
    std::vector<std::pair<std::string, std::string>> out;
    if (!reply_) return out;
    for (const auto& [name, value] : reply_->rawHeaderPairs())
      out.emplace_back(name.toStdString(), value.toStdString());
    return out;
  }
  // Takes only the bytes that arrived since the last call and removes them from Qt's buffer, so a
  // caller has to keep what it gets.
  std::string readAll() override { return reply_ ? reply_->readAll().toStdString() : std::string(); }
  // A reply deleted underneath counts as a failure, so a caller does not take it for a normal end.
  // `fromStatus` separates an answer with an error status from a broken exchange.
  Failure failure() const override {
    if (!reply_) return {.reported = true, .fromStatus = false, .description = "the reply was deleted"};
    const QNetworkReply::NetworkError error = reply_->error();
    if (error == QNetworkReply::NoError) return {};
    return {.reported = true, .fromStatus = isStatusError(error), .description = describeNetworkError(error)};
  }

 private:
  // Null once its manager deleted it.
  QPointer<QNetworkReply> reply_;
  QMetaObject::Connection connections_[3];
};

// The manager is the parent of its replies and deletes them with itself. A Reply that lives longer
// then finds its pointer null, which its methods check for.
class NetworkAccess final : public QtNetworkAccess {
 public:
  std::unique_ptr<QtNetworkReply> start(const QtNetworkRequest& request,
                                        QtNetworkReply::Events events) override {
    // The URL is taken as already percent-encoded, and strict mode rejects malformed input where
    // the tolerant mode would repair it and send something else.
    QNetworkRequest out(QUrl::fromEncoded(QByteArray::fromStdString(request.url), QUrl::StrictMode));
    // Qt follows redirects by default, so the manual policy has to be set explicitly to get the
    // 3xx answer itself. When following, a step from https down to http is refused and ends in
    // InsecureRedirectError.
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, request.followRedirects
                                                                   ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                                   : QNetworkRequest::ManualRedirectPolicy);
    if (request.noCache)
      out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : request.headers)
      out.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    QNetworkReply* reply = nullptr;
    // Only GET and HEAD without a body use Qt's own calls. Everything else, such as a DELETE or a
    // GET with a body, goes out as a custom request that carries the method and the bytes as
    // given.
    if (request.body.empty() && request.method == "GET") {
      reply = manager_.get(out);
    } else if (request.body.empty() && request.method == "HEAD") {
      reply = manager_.head(out);
    } else {
      reply = manager_.sendCustomRequest(out, QByteArray::fromStdString(request.method),
                                         QByteArray::fromStdString(request.body));
    }
    return std::make_unique<Reply>(reply, std::move(events));
  }

 private:
  QNetworkAccessManager manager_;
};

// Reduces QtKeychain's error codes to the few outcomes a caller acts on. A missing entry is kept
// apart from a refusal, so "nothing stored yet" can be told from "not allowed".
QtKeychainAccess::Result resultOf(const QKeychain::Job& job) {
  using Outcome = QtKeychainAccess::Outcome;
  switch (job.error()) {
    case QKeychain::NoError:
      return {};
    case QKeychain::EntryNotFound:
      return {.outcome = Outcome::notFound, .data = {}, .error = job.errorString().toStdString()};
    // No usable store at all, as opposed to a refused or missing entry.
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
      return {.outcome = Outcome::unreachable, .data = {}, .error = job.errorString().toStdString()};
    // What remains are denials and failed operations of a store that does exist, such as
    // AccessDeniedByUser.
    default:
      return {.outcome = Outcome::refused, .data = {}, .error = job.errorString().toStdString()};
  }
}

class KeychainAccess final : public QtKeychainAccess {
 public:
  void read(const std::string& service, const std::string& key, QObject* context, Done done) override {
    auto* job = new QKeychain::ReadPasswordJob(QString::fromStdString(service), context);
    // The job pointer is still valid in the callback, as an auto-deleting job is removed only
    // after `finished` was emitted.
    start(job, key, context, [job, done = std::move(done)] {
      Result result = resultOf(*job);
      if (result.outcome == Outcome::done) {
        const QByteArray data = job->binaryData();
        // Copied by length, so a stored value with NUL bytes comes back whole; write() stores it
        // by length as well.
        result.data.assign(data.constData(), static_cast<std::size_t>(data.size()));
      }
      done(result);
    });
  }
  void write(const std::string& service, const std::string& key, const std::string& value, QObject* context,
             Done done) override {
    auto* job = new QKeychain::WritePasswordJob(QString::fromStdString(service), context);
    job->setBinaryData(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
    start(job, key, context, [job, done = std::move(done)] { done(resultOf(*job)); });
  }
  void remove(const std::string& service, const std::string& key, QObject* context, Done done) override {
    auto* job = new QKeychain::DeletePasswordJob(QString::fromStdString(service), context);
    start(job, key, context, [job, done = std::move(done)] { done(resultOf(*job)); });
  }

 private:
  // Shared by the three operations: sets the job up, connects it and starts it last, so that
  // neither a setting nor the `finished` signal can come too late.
  template <class Finished>
  static void start(QKeychain::Job* job, const std::string& key, QObject* context, Finished finished) {
    job->setAutoDelete(true);
    // Never QtKeychain's plain-text settings file.
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(key));
    // With `context` as the receiver, Qt drops the connection when that object is destroyed, and
    // `done` is then not called.
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [finished = std::move(finished)](QKeychain::Job*) { finished(); });
    job->start();
  }
};

}  // namespace

// Each call makes a separate manager with its own connections and cache settings; callers that
// want to share them must share the returned pointer.
std::shared_ptr<QtNetworkAccess> qtNetworkAccess() {
  return std::make_shared<NetworkAccess>();
}

std::shared_ptr<QtKeychainAccess> qtKeychainAccess() {
  return std::make_shared<KeychainAccess>();
}

}  // namespace kit::qt
