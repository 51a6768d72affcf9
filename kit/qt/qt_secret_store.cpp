// Secrets in the operating system's credential store through QtKeychain, with a memory-only fallback.
#include "kit/qt/qt_secret_store.h"

#include <QObject>
#include <QtGlobal>
#include <cstdio>
#include <map>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "kit/qt/qt_network_access.h"

namespace kit::qt {

// Keeps secrets under a service name in the credential store behind QtKeychainAccess, and switches
// to an in-process map once that store proves unreachable. Each operation first runs the one-time
// session bus check, then either answers at once from the map or starts a keychain job whose
// callback completes the returned future. An unreachable answer flips the shared memoryOnly flag
// and finishes that same operation from the map, so the caller sees no error. Any other failure
// becomes a StateError and leaves the store in keychain mode.
struct QtSecretStore::Impl {
  std::shared_ptr<QtKeychainAccess> keychain;
  std::string service;
  // Parent of the running jobs: deleting it drops their callbacks, so late answers reach nothing.
  std::unique_ptr<QObject> context = std::make_unique<QObject>();
  // Written only after memoryOnly is set, so it stays empty while the keychain is in use. Secrets
  // stored in the keychain before the switch are not copied here, and get then reports them as
  // absent.
  std::map<std::string, std::string> memory;
  bool memoryOnly = false;
  bool busChecked = false;
  FallBackNote onFallBack;

  // On Linux and the BSDs every credential store QtKeychain knows is reached over the session bus. Without
  // one (no address in the environment, no socket in the runtime folder) the store falls back at once,
  // instead of starting a bus connection (and, under X11, possibly a bus) only to be refused.
  void fallBackWithoutSessionBus() {
    // Set before the result is known, so the environment is looked at on the first operation only;
    // a bus that appears or goes away later changes nothing here.
    if (busChecked) return;
    busChecked = true;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    // The bus's own library looks for the same socket when the address is not set.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    // With XDG_RUNTIME_DIR set to /run/user/1000 this looks at /run/user/1000/bus. It must be a
    // socket: an ordinary file of that name still means no bus.
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode))
      return;
    fallBack("no session bus");
#endif
  }

  void fallBack(const std::string& reason) {
    // Several jobs can be under way when the store turns out to be unreachable, and each reports
    // it. The first one switches and gives the reason, the rest stop here. The flag is set before
    // the note runs, so a note that calls back into the store already finds it in memory mode.
    if (memoryOnly) return;
    memoryOnly = true;
    if (onFallBack) {
      onFallBack(reason);
      return;
    }
    std::fprintf(stderr,
                 "kit: no credential store is reachable (%s); secrets are kept in memory only until the "
                 "application ends\n",
                 reason.c_str());
  }
};

namespace {
using Outcome = QtKeychainAccess::Outcome;

StateError storeError(const char* what, const QtKeychainAccess::Result& result) {
  return StateError(std::string("cannot ") + what + " the secret: " + result.error);
}
}  // namespace

QtSecretStore::QtSecretStore(std::shared_ptr<QtKeychainAccess> keychain, std::string service,
                             FallBackNote onFallBack)
    : impl_(std::make_shared<Impl>()) {
  if (!keychain) throw ArgumentError("a QtSecretStore needs a keychain access");
  impl_->keychain = std::move(keychain);
  impl_->service = std::move(service);
  impl_->onFallBack = std::move(onFallBack);
}

QtSecretStore::~QtSecretStore() = default;

bool QtSecretStore::isMemoryOnly() const {
  return impl_->memoryOnly;
}

Future<std::optional<std::string>> QtSecretStore::get(const std::string& key) {
  impl_->fallBackWithoutSessionBus();
  auto fromMemory = [impl = impl_.get(), key]() -> std::optional<std::string> {
    auto it = impl->memory.find(key);
    if (it == impl->memory.end()) return std::nullopt;
    return it->second;
  };
  if (impl_->memoryOnly) return Future<std::optional<std::string>>::ready(fromMemory());
  Completer<std::optional<std::string>> completer;
  // The callbacks hold a plain pointer. A shared one would let a running job keep the Impl, and
  // with it the job's own parent, alive after the store is destroyed, so the job would not be
  // dropped.
  Impl* impl = impl_.get();
  impl->keychain->read(impl->service, key, impl->context.get(),
                       [impl, completer, fromMemory](const QtKeychainAccess::Result& result) {
                         if (result.outcome == Outcome::done) {
                           completer.complete(std::optional<std::string>(result.data));
                         } else if (result.outcome == Outcome::notFound) {
                           // An absent secret is a normal answer, an empty optional, and stays
                           // distinct from a stored secret that is an empty string.
                           completer.complete(std::optional<std::string>());
                         } else if (result.outcome == Outcome::unreachable) {
                           impl->fallBack(result.error);
                           completer.complete(fromMemory());
                         } else {
                           // A refusal does not switch to memory: the next call asks the keychain
                           // again.
                           completer.completeError(storeError("read", result));
                         }
                       });
  return completer.future();
}

Future<void> QtSecretStore::set(const std::string& key, const std::string& value) {
  impl_->fallBackWithoutSessionBus();
  if (impl_->memoryOnly) {
    impl_->memory[key] = value;
    return Future<void>::ready();
  }
  Completer<void> completer;
  Impl* impl = impl_.get();
  impl->keychain->write(impl->service, key, value, impl->context.get(),
                        [impl, completer, key, value](const QtKeychainAccess::Result& result) {
                          if (result.outcome == Outcome::done) {
                            completer.complete();
                          } else if (result.outcome == Outcome::unreachable) {
                            impl->fallBack(result.error);
                            // The value was captured for this case: the write the keychain could
                            // not take lands in the map, and a following get finds it.
                            impl->memory[key] = value;
                            completer.complete();
                          } else {
                            completer.completeError(storeError("store", result));
                          }
                        });
  return completer.future();
}

Future<void> QtSecretStore::remove(const std::string& key) {
  impl_->fallBackWithoutSessionBus();
  impl_->memory.erase(key);
  if (impl_->memoryOnly) return Future<void>::ready();
  Completer<void> completer;
  Impl* impl = impl_.get();
  impl->keychain->remove(impl->service, key, impl->context.get(),
                         [impl, completer](const QtKeychainAccess::Result& result) {
                           // Removing a key that does not exist counts as success, so callers need
                           // not check for it first.
                           if (result.outcome == Outcome::done || result.outcome == Outcome::notFound) {
                             completer.complete();
                           } else if (result.outcome == Outcome::unreachable) {
                             impl->fallBack(result.error);
                             completer.complete();
                           } else {
                             completer.completeError(storeError("remove", result));
                           }
                         });
  return completer.future();
}

}  // namespace kit::qt
