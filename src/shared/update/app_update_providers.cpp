// The update's providers.
#include "src/shared/update/app_update_providers.h"

#include "kit/http/client.h"
#include "kit/os/process_launcher.h"
#include "kit/os/temporary_storage.h"
#include "kit/state/provider_container.h"

#ifndef TALVARIS_WEB_HOST
#define TALVARIS_WEB_HOST ""
#endif

namespace talvaris {

// Wires the update together: the web host and the HTTP client go into one repository, whose fetch
// supplies the latest release. HTTP client, temporary storage and process launcher are only
// declared by name here and must be bound elsewhere. The same three are gathered for
// installAppUpdate(), so the manifest and the installer travel over one client.
const kit::Provider<std::string> appWebHostProvider = kit::Provider<std::string>([](kit::Ref&) {
                                                        return std::string(TALVARIS_WEB_HOST);
                                                      }).named("appWebHostProvider");

const kit::Provider<std::shared_ptr<kit::http::Client>> appReleaseHttpClientProvider =
    kit::portProvider<kit::http::Client>("AppReleaseHttpClient");
const kit::Provider<std::shared_ptr<kit::TemporaryStorage>> appUpdateTemporaryStorageProvider =
    kit::portProvider<kit::TemporaryStorage>("TemporaryStorage");
const kit::Provider<std::shared_ptr<kit::ProcessLauncher>> appUpdateProcessLauncherProvider =
    kit::portProvider<kit::ProcessLauncher>("ProcessLauncher");

const kit::Provider<std::shared_ptr<AppReleaseRepository>> appReleaseRepositoryProvider =
    kit::Provider<std::shared_ptr<AppReleaseRepository>>([](kit::Ref& ref) {
      // No waits are passed, so the defaults of AppUpdateWaits apply.
      return std::make_shared<AppReleaseRepository>(ref.read(appReleaseHttpClientProvider),
                                                    ref.read(appWebHostProvider));
    }).named("appReleaseRepositoryProvider");

const kit::FutureProvider<std::optional<AppReleaseManifest>> latestAppReleaseProvider =
    kit::FutureProvider<std::optional<AppReleaseManifest>>(
        [](kit::Ref& ref) -> kit::Future<std::optional<AppReleaseManifest>> {
          std::shared_ptr<AppReleaseRepository> repository = ref.read(appReleaseRepositoryProvider);
          // The local pointer may go once this returns, as fetchLatest() works on its own copies.
          // A failed fetch arrives as an empty value, not as an error.
          return repository->fetchLatest();
        })
        .named("latestAppReleaseProvider");

// installAppUpdate() does not touch this flag, so its caller has to raise it and lower it again on
// either result.
const kit::StateProvider<bool> appUpdateInProgressProvider =
    kit::StateProvider<bool>([](kit::Ref&) { return false; }).named("appUpdateInProgressProvider");

AppUpdatePorts appUpdatePorts(kit::ProviderContainer& container) {
  return AppUpdatePorts{.http = container.read(appReleaseHttpClientProvider),
                        .storage = container.read(appUpdateTemporaryStorageProvider),
                        .processes = container.read(appUpdateProcessLauncherProvider)};
}

}  // namespace talvaris
