// TalvarisCompositionRoot: the product assembled once at start-up: the platform composition from the
// product's extension list and the platform's ports, turned into the root scope's provider overrides.
//
//   auto root = talvaris::TalvarisCompositionRoot::create(ports);
//   kit::ProviderContainer container(talvaris::talvarisProductProviderOverrides(*root));
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kit/state/provider_container.h"
#include "src/core/app_settings_providers.h"

namespace kit {
class AppLifecycle;
class Clock;
class Clipboard;
class FilePicker;
class Preferences;
class SecretStore;
class UrlLauncher;
}  // namespace kit
namespace kit::backend {
class Client;
class SessionStorage;
struct SessionStorageFailure;
}  // namespace kit::backend
namespace kit::http {
class Client;
}

namespace talvaris {

class PlatformComposition;
class TalvarisExtension;

// What the executable brings: the platform's ports and the initialised backend client.
struct TalvarisPlatformPorts {
  std::shared_ptr<kit::http::Client> http{};
  std::shared_ptr<kit::Preferences> preferences{};
  std::shared_ptr<kit::SecretStore> secrets{};
  std::shared_ptr<kit::Clock> clock{};
  std::shared_ptr<kit::UrlLauncher> urlLauncher{};
  std::shared_ptr<kit::Clipboard> clipboard{};
  std::shared_ptr<kit::FilePicker> filePicker{};   // the open and save dialogs
  std::shared_ptr<kit::AppLifecycle> lifecycle{};  // the host's foreground and background
  std::shared_ptr<kit::backend::Client> backend{};
  AppSettings settings{};
};

class TalvarisCompositionRoot {
 public:
  // Builds the platform composition; a kernel rule broken by an extension throws (start-up stops).
  static std::shared_ptr<const TalvarisCompositionRoot> create(TalvarisPlatformPorts ports);

  // Where the backend client keeps the session: the credential store, with the run's values in memory;
  // the store's failures go to `onFailure` (they name the operation and the key, never the value). None
  // without a store. Start-up builds the client with it before the root exists.
  static std::shared_ptr<kit::backend::SessionStorage> sessionStorage(
      std::shared_ptr<kit::SecretStore> secrets,
      std::function<void(const kit::backend::SessionStorageFailure&)> onFailure);

  const TalvarisPlatformPorts& ports() const { return ports_; }
  const std::shared_ptr<const PlatformComposition>& platform() const { return platform_; }

 private:
  TalvarisCompositionRoot(TalvarisPlatformPorts ports, std::shared_ptr<const PlatformComposition> platform)
      : ports_(std::move(ports)), platform_(std::move(platform)) {}
  TalvarisPlatformPorts ports_;
  std::shared_ptr<const PlatformComposition> platform_;
};

// The product's extensions, in registration order (the modules of talvaris_product_modules.cpp).
std::vector<std::shared_ptr<const TalvarisExtension>> talvarisProductExtensions();

// Every binding of the root scope: ports, the backend client, the platform composition and the product's
// provider bindings.
std::vector<kit::Override> talvarisProductProviderOverrides(const TalvarisCompositionRoot& root);

}  // namespace talvaris
