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
#include "src/module_entry/module_entry.h"
#include "src/module_entry/platform_ports.h"

namespace kit {
class SecretStore;
}  // namespace kit
namespace kit::backend {
class Client;
class SessionStorage;
struct SessionStorageFailure;
}  // namespace kit::backend

namespace talvaris {

class ModuleRegistry;
class PlatformComposition;
class TalvarisExtension;

class TalvarisCompositionRoot {
 public:
  // Builds the platform composition; a kernel rule broken by an extension throws (start-up stops).
  static std::shared_ptr<const TalvarisCompositionRoot> create(TalvarisPlatformPorts ports);
  // The same over `modules` in place of the product's list.
  static std::shared_ptr<const TalvarisCompositionRoot> create(TalvarisPlatformPorts ports,
                                                               std::vector<ModuleEntry> modules);

  // Where the backend client keeps the session: the credential store, with the run's values in memory;
  // the store's failures go to `onFailure` (they name the operation and the key, never the value). None
  // without a store. Start-up builds the client with it before the root exists.
  static std::shared_ptr<kit::backend::SessionStorage> sessionStorage(
      std::shared_ptr<kit::SecretStore> secrets,
      std::function<void(const kit::backend::SessionStorageFailure&)> onFailure);

  const TalvarisPlatformPorts& ports() const { return ports_; }
  const std::shared_ptr<const PlatformComposition>& platform() const { return platform_; }
  // The product's modules (talvarisProductModules), made once for the root and its overrides.
  const std::vector<ModuleEntry>& modules() const { return modules_; }
  // The extensions the composition was built from, in the order given: the modules', then the tools'.
  const std::vector<std::shared_ptr<const TalvarisExtension>>& extensions() const { return extensions_; }

 private:
  TalvarisCompositionRoot(TalvarisPlatformPorts ports, std::vector<ModuleEntry> modules,
                          std::vector<std::shared_ptr<const TalvarisExtension>> extensions,
                          std::shared_ptr<const PlatformComposition> platform)
      : ports_(std::move(ports)),
        modules_(std::move(modules)),
        extensions_(std::move(extensions)),
        platform_(std::move(platform)) {}
  TalvarisPlatformPorts ports_;
  std::vector<ModuleEntry> modules_;
  std::vector<std::shared_ptr<const TalvarisExtension>> extensions_;
  std::shared_ptr<const PlatformComposition> platform_;
};

// The product's extensions, in registration order (the modules of talvaris_product_modules.cpp).
std::vector<std::shared_ptr<const TalvarisExtension>> talvarisProductExtensions();

// Every binding of the root scope: ports, the backend client, the platform composition and the product's
// provider bindings. The slot registries are checked first (checkSlotRegistries), so that a broken one
// stops start-up instead of the page that shows it.
std::vector<kit::Override> talvarisProductProviderOverrides(const TalvarisCompositionRoot& root);

// Builds the customer card actions, device page and portal registries of `modules` once over `registry`;
// throws what a registry's check throws (a missing module, a repeated key, an icon key with no icon).
void checkSlotRegistries(const std::vector<ModuleEntry>& modules, const ModuleRegistry& registry,
                         std::shared_ptr<kit::backend::Client> backend);

}  // namespace talvaris
