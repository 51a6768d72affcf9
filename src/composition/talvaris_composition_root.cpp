// The product's composition root.
#include "src/composition/talvaris_composition_root.h"

#include "kit/backend/client.h"
#include "kit/os/preferences.h"
#include "kit/os/secret_store.h"
#include "kit/os/url_launcher.h"
#include "kit/time/clock.h"
#include "src/composition/talvaris_module_access.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/customers/customers_module.h"
#include "src/modules/devices/devices_overrides.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris {

std::shared_ptr<const TalvarisCompositionRoot> TalvarisCompositionRoot::create(TalvarisPlatformPorts ports) {
  auto platform = PlatformComposition::fromExtensions(talvarisProductExtensions());
  return std::shared_ptr<const TalvarisCompositionRoot>(
      new TalvarisCompositionRoot(std::move(ports), std::move(platform)));
}

std::vector<std::shared_ptr<const TalvarisExtension>> talvarisProductExtensions() {
  // The module extensions join this list as their packages arrive.
  return {customersExtension(), locationsExtension(), devicesExtension()};
}

std::vector<kit::Override> talvarisProductProviderOverrides(const TalvarisCompositionRoot& root) {
  const TalvarisPlatformPorts& ports = root.ports();
  std::vector<kit::Override> overrides{
      talvarisPlatformCompositionProvider.overrideWithValue(root.platform()),
      appSettingsProvider.overrideWithValue(ports.settings),
      currentSessionIdentityProvider.overrideWith(projectCurrentSessionIdentity),
      currentTalvarisModuleAccessOverride(),
  };
  for (kit::Override& o : devicesProviderOverrides()) overrides.push_back(std::move(o));
  if (ports.backend) overrides.push_back(backendClientProvider.overrideWithValue(ports.backend));
  if (ports.http) overrides.push_back(appHttpClientProvider.overrideWithValue(ports.http));
  if (ports.preferences) overrides.push_back(localPreferencesProvider.overrideWithValue(ports.preferences));
  if (ports.secrets) overrides.push_back(appSecretStoreProvider.overrideWithValue(ports.secrets));
  if (ports.urlLauncher) overrides.push_back(appUrlLauncherProvider.overrideWithValue(ports.urlLauncher));
  if (ports.clock) overrides.push_back(appClockProvider.overrideWithValue(ports.clock));
  return overrides;
}

}  // namespace talvaris
