// Secrets in the operating system's credential store through QtKeychain, with a memory-only fallback.
#include "kit/qt/qt_secret_store.h"

#include <qt6keychain/keychain.h>

#include <QObject>
#include <QtGlobal>
#include <cstdio>
#include <map>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

#include "kit/async/completer.h"
#include "kit/core/errors.h"

namespace kit::qt {

struct QtSecretStore::Impl {
  QString service;
  // Parent of the running jobs: deleting it drops their callbacks, so late answers reach nothing.
  std::unique_ptr<QObject> context = std::make_unique<QObject>();
  std::map<std::string, std::string> memory;
  bool memoryOnly = false;
  bool busChecked = false;
  FallBackNote onFallBack;

  // On Linux and the BSDs every credential store QtKeychain knows is reached over the session bus. Without
  // one (no address in the environment, no socket in the runtime folder) the store falls back at once,
  // instead of starting a bus connection (and, under X11, possibly a bus) only to be refused.
  void fallBackWithoutSessionBus() {
    if (busChecked) return;
    busChecked = true;
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    // The bus's own library looks for the same socket when the address is not set.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (!runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode))
      return;
    fallBack("no session bus");
#endif
  }

  // Errors that mean there is no usable store at all, as opposed to a refused or missing entry.
  static bool meansUnreachable(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
  }

  void fallBack(const QString& reason) {
    if (memoryOnly) return;
    memoryOnly = true;
    if (onFallBack) {
      onFallBack(reason.toStdString());
      return;
    }
    std::fprintf(stderr,
                 "kit: no credential store is reachable (%s); secrets are kept in memory only until the "
                 "application ends\n",
                 qPrintable(reason));
  }

  template <class Job, class OnFinished>
  void start(Job* job, const std::string& key, OnFinished onFinished) {
    job->setAutoDelete(true);
    // Never QtKeychain's plain-text settings file.
    job->setInsecureFallback(false);
    job->setKey(QString::fromStdString(key));
    QObject::connect(job, &QKeychain::Job::finished, context.get(),
                     [job, onFinished = std::move(onFinished)](QKeychain::Job*) { onFinished(*job); });
    job->start();
  }
};

namespace {
StateError storeError(const char* what, const QKeychain::Job& job) {
  return StateError(std::string("cannot ") + what + " the secret: " + job.errorString().toStdString());
}
}  // namespace

QtSecretStore::QtSecretStore(std::string service, FallBackNote onFallBack) : impl_(std::make_shared<Impl>()) {
  impl_->service = QString::fromStdString(service);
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
  Impl* impl = impl_.get();
  impl->start(new QKeychain::ReadPasswordJob(impl->service, impl->context.get()), key,
              [impl, completer, fromMemory](QKeychain::ReadPasswordJob& job) {
                if (job.error() == QKeychain::NoError) {
                  QByteArray data = job.binaryData();
                  completer.complete(std::optional<std::string>(std::string(data.constData(), data.size())));
                } else if (job.error() == QKeychain::EntryNotFound) {
                  completer.complete(std::optional<std::string>());
                } else if (Impl::meansUnreachable(job.error())) {
                  impl->fallBack(job.errorString());
                  completer.complete(fromMemory());
                } else {
                  completer.completeError(storeError("read", job));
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
  auto* job = new QKeychain::WritePasswordJob(impl->service, impl->context.get());
  job->setBinaryData(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
  impl->start(job, key, [impl, completer, key, value](QKeychain::WritePasswordJob& finished) {
    if (finished.error() == QKeychain::NoError) {
      completer.complete();
    } else if (Impl::meansUnreachable(finished.error())) {
      impl->fallBack(finished.errorString());
      impl->memory[key] = value;
      completer.complete();
    } else {
      completer.completeError(storeError("store", finished));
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
  impl->start(new QKeychain::DeletePasswordJob(impl->service, impl->context.get()), key,
              [impl, completer](QKeychain::DeletePasswordJob& job) {
                if (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound) {
                  completer.complete();
                } else if (Impl::meansUnreachable(job.error())) {
                  impl->fallBack(job.errorString());
                  completer.complete();
                } else {
                  completer.completeError(storeError("remove", job));
                }
              });
  return completer.future();
}

}  // namespace kit::qt
