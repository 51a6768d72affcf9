// The network library opened on first use.
#include "kit/qt/qt_network_library.h"

#include <map>
#include <variant>

#include "kit/core/errors.h"
#include "kit/http/client.h"
#include "kit/qt/qt_loadable_library.h"

namespace kit::qt {
namespace {

using Opened = std::variant<const QtNetworkLibrary*, std::string>;  // the entry, or why not

// Turns the outcomes of loading into one value, so that openNetworkLibrary can keep a failure as
// readily as a success: text from the loader is passed on as it is, and an entry that does not fit
// becomes a text naming the path.
Opened open(const std::string& path) {
  const auto entry = loadableLibraryEntry(path, kQtNetworkLibraryEntry, "network library");
  if (const auto* why = std::get_if<std::string>(&entry)) return *why;
  using Entry = const QtNetworkLibrary* (*)();
  const QtNetworkLibrary* found = reinterpret_cast<Entry>(std::get<void*>(entry))();
  // The order of the tests matters: the pointer is checked before it is followed, and the version
  // before the two factories, since the fields of another version need not mean the same.
  if (found == nullptr || found->version != kQtNetworkLibraryVersion || found->network == nullptr ||
      found->keychain == nullptr)
    return path + " was built for another version of this program";
  return found;
}

// Stands in for the library's network access until a request comes. Creating it opens nothing, so
// a bad path shows up in start and not in the constructor.
class LoadedNetworkAccess final : public QtNetworkAccess {
 public:
  explicit LoadedNetworkAccess(std::string path) : path_(std::move(path)) {}
  std::unique_ptr<QtNetworkReply> start(const QtNetworkRequest& request,
                                        QtNetworkReply::Events events) override {
    // After a failure network_ stays null, so the next request asks openNetworkLibrary again and
    // gets the kept reason.
    if (!network_) {
      try {
        network_ = openNetworkLibrary(path_).network();
      } catch (const StateError& error) {
        // Callers of start handle HttpError, so the StateError is translated here with its text
        // unchanged.
        throw http::HttpError(http::HttpErrorKind::network, error.what());
      }
    }
    return network_->start(request, std::move(events));
  }

 private:
  std::string path_;
  std::shared_ptr<QtNetworkAccess> network_;
};

// The keychain's counterpart of LoadedNetworkAccess: read, write and remove share the opening
// step, and a failure is told through the callback rather than thrown.
class LoadedKeychainAccess final : public QtKeychainAccess {
 public:
  explicit LoadedKeychainAccess(std::string path) : path_(std::move(path)) {}
  void read(const std::string& service, const std::string& key, QObject* context, Done done) override {
    // The callback is moved from after opened has returned a keychain; on failure opened has
    // already called it, and nothing more may be done with it here.
    if (QtKeychainAccess* keychain = opened(done)) keychain->read(service, key, context, std::move(done));
  }
  void write(const std::string& service, const std::string& key, const std::string& value, QObject* context,
             Done done) override {
    if (QtKeychainAccess* keychain = opened(done))
      keychain->write(service, key, value, context, std::move(done));
  }
  void remove(const std::string& service, const std::string& key, QObject* context, Done done) override {
    if (QtKeychainAccess* keychain = opened(done)) keychain->remove(service, key, context, std::move(done));
  }

 private:
  // The library's keychain; null after telling `done` that no store can be reached.
  QtKeychainAccess* opened(const Done& done) {
    if (!keychain_) {
      try {
        keychain_ = openNetworkLibrary(path_).keychain();
      } catch (const StateError& error) {
        // This runs before read, write or remove returns, so a caller must be ready for its
        // callback within the call itself.
        done(Result{.outcome = Outcome::unreachable, .data = {}, .error = error.what()});
        return nullptr;
      }
    }
    return keychain_.get();
  }

  std::string path_;
  std::shared_ptr<QtKeychainAccess> keychain_;
};

}  // namespace

std::string networkLibraryBesideExecutable() {
  return libraryBesideExecutable(KIT_QT_NETWORK_LIBRARY);
}

const QtNetworkLibrary& openNetworkLibrary(const std::string& path) {
  // Holds failures too: a path that failed once is not tried again in this process, even if the
  // library appears there later.
  static std::map<std::string, Opened> opened;
  auto it = opened.find(path);
  if (it == opened.end()) it = opened.emplace(path, open(path)).first;
  if (const auto* why = std::get_if<std::string>(&it->second)) throw StateError(*why);
  return *std::get<const QtNetworkLibrary*>(it->second);
}

std::shared_ptr<QtNetworkAccess> loadedNetworkAccess(std::string path) {
  return std::make_shared<LoadedNetworkAccess>(std::move(path));
}

std::shared_ptr<QtKeychainAccess> loadedKeychainAccess(std::string path) {
  return std::make_shared<LoadedKeychainAccess>(std::move(path));
}

}  // namespace kit::qt
