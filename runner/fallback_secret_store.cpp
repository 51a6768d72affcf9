// The credential store first; once it has fallen back to memory, the owner-only file.
#include "runner/fallback_secret_store.h"

#include <QDir>
#include <QStandardPaths>
#include <ostream>

#include "kit/qt/qt_network_library.h"
#include "kit/qt/qt_secret_store.h"
#include "src/composition/owner_only_file_secret_store.h"

namespace talvaris::runner {
namespace {

// Each call asks the primary whether it is memory-only both before and after awaiting it, since
// the await itself can be what makes it fall back.
class CredentialStoreWithFileFallback final : public kit::SecretStore {
 public:
  CredentialStoreWithFileFallback(std::shared_ptr<kit::qt::QtSecretStore> primary,
                                  std::shared_ptr<OwnerOnlyFileSecretStore> file)
      : primary_(std::move(primary)), file_(std::move(file)) {}

  kit::Future<std::optional<std::string>> get(const std::string& key) override {
    // The local copies live in the coroutine frame, so both stores outlast a suspension even if
    // this object is destroyed meanwhile.
    auto primary = primary_;
    auto file = file_;
    if (!primary->isMemoryOnly()) {
      std::optional<std::string> value = co_await primary->get(key);
      // A value read while the primary fell back is dropped and the file answers instead; an empty
      // result from a primary still in use is final.
      if (!primary->isMemoryOnly()) co_return value;
    }
    co_return co_await file->get(key);
  }
  kit::Future<void> set(const std::string& key, const std::string& value) override {
    auto primary = primary_;
    auto file = file_;
    if (!primary->isMemoryOnly()) {
      co_await primary->set(key, value);
      // If the primary fell back during the write, the value is written again to the file, where
      // later reads look.
      if (!primary->isMemoryOnly()) co_return;
    }
    co_await file->set(key, value);
  }
  kit::Future<void> remove(const std::string& key) override {
    auto primary = primary_;
    auto file = file_;
    if (!primary->isMemoryOnly()) co_await primary->remove(key);
    // Runs in both modes: a copy left in the file would otherwise reappear in get after a
    // fallback.
    co_await file->remove(key);
  }

 private:
  std::shared_ptr<kit::qt::QtSecretStore> primary_;
  std::shared_ptr<OwnerOnlyFileSecretStore> file_;
};

}  // namespace

std::shared_ptr<kit::SecretStore> makeSessionSecretStore(const std::string& service, std::ostream& console) {
  // Qt builds this folder from the organization and application names, so main sets them before
  // this call.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const std::filesystem::path path(QDir(folder).filePath("session-secrets.json").toStdString());
  auto file = std::make_shared<OwnerOnlyFileSecretStore>(path);
  // What the console hears is where the secrets go from then on.
  auto note = [&console, shown = path.string()](const std::string& reason) {
    console << "talvaris: no credential store is reachable (" << reason << "); secrets are kept in " << shown
            << ", readable by its owner only\n";
  };
  return std::make_shared<CredentialStoreWithFileFallback>(
      std::make_shared<kit::qt::QtSecretStore>(kit::qt::loadedKeychainAccess(), service, std::move(note)),
      std::move(file));
}

}  // namespace talvaris::runner
