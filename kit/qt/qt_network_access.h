// The seam between kit's Qt HTTP client and secret store and the libraries they drive (Qt Network,
// QtKeychain): plain interfaces of standard and Qt Core types only, so that an executable can load those
// libraries when it first needs them (kit/qt/qt_network_library.h) instead of at every start. kit/qt/network
// implements them in the process and as the loadable library.
//
//   std::shared_ptr<kit::qt::QtNetworkAccess> network = kit::qt::qtNetworkAccess();   // kit_qt_network
//   kit::qt::QtHttpClient client(network);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace kit::qt {

struct QtNetworkRequest {
  std::string method;
  std::string url;  // absolute http or https, fully encoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool followRedirects = true;  // only to addresses no less safe
  bool noCache = false;
};

// A request on its way. Destroying it aborts the exchange if it is not finished; its events stop then.
class QtNetworkReply {
 public:
  // Each runs on the thread's Qt event loop when the reply has news: its head, body bytes, its end.
  struct Events {
    std::function<void()> metaDataChanged;
    std::function<void()> readyRead;
    std::function<void()> finished;
  };
  // The error Qt reported for the exchange, if any.
  struct Failure {
    bool reported = false;
    bool fromStatus = false;  // it stands for an HTTP status the server answered (404, ...)
    std::string description;  // "the connection was refused", ...
  };

  virtual ~QtNetworkReply() = default;
  // The HTTP status once the head is in.
  virtual std::optional<int> status() const = 0;
  virtual bool hasHeader(const std::string& name) const = 0;
  virtual std::vector<std::pair<std::string, std::string>> headers() const = 0;
  // The body bytes that arrived since the last call.
  virtual std::string readAll() = 0;
  virtual Failure failure() const = 0;
};

class QtNetworkAccess {
 public:
  virtual ~QtNetworkAccess() = default;
  virtual std::unique_ptr<QtNetworkReply> start(const QtNetworkRequest& request,
                                                QtNetworkReply::Events events) = 0;
};

class QtKeychainAccess {
 public:
  enum class Outcome { done, notFound, unreachable, refused };
  struct Result {
    Outcome outcome = Outcome::done;
    std::string data;   // a read secret
    std::string error;  // the store's words for anything but done
  };
  using Done = std::function<void(const Result&)>;

  virtual ~QtKeychainAccess() = default;
  // Each calls `done` once on the thread's Qt event loop, unless `context` is destroyed first. Entries are
  // never written to a plain-text file in place of the store.
  virtual void read(const std::string& service, const std::string& key, QObject* context, Done done) = 0;
  virtual void write(const std::string& service, const std::string& key, const std::string& value,
                     QObject* context, Done done) = 0;
  virtual void remove(const std::string& service, const std::string& key, QObject* context, Done done) = 0;
};

// What the loadable library hands out.
struct QtNetworkLibrary {
  int version = 0;  // kQtNetworkLibraryVersion of the headers it was built with
  std::shared_ptr<QtNetworkAccess> (*network)() = nullptr;
  std::shared_ptr<QtKeychainAccess> (*keychain)() = nullptr;
};

// Raised whenever these interfaces change, so that a library of another build is refused.
inline constexpr int kQtNetworkLibraryVersion = 1;
// The library's entry: `extern "C" const kit::qt::QtNetworkLibrary* kit_qt_network_library()`.
inline constexpr const char* kQtNetworkLibraryEntry = "kit_qt_network_library";

}  // namespace kit::qt
