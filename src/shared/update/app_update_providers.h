// The update's providers: the ports the composition root binds (HTTP client, temporary storage, process
// start), the web host setting, the manifest fetched once, and the one in-progress flag every update
// button shares.
//
//   const kit::AsyncValue<std::optional<AppReleaseManifest>>& latest = ref.watch(latestAppReleaseProvider);
//   ref.invalidate(latestAppReleaseProvider);   // "Check for updates"
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "src/shared/update/app_release.h"
#include "src/shared/update/app_update.h"

namespace kit {
class ProcessLauncher;
class TemporaryStorage;
}  // namespace kit
namespace kit::http {
class Client;
}  // namespace kit::http

namespace talvaris {

// The maker's web host ("https://host"), a build setting (TALVARIS_WEB_HOST); empty: no release is found.
extern const kit::Provider<std::string> appWebHostProvider;

extern const kit::Provider<std::shared_ptr<kit::http::Client>> appReleaseHttpClientProvider;
extern const kit::Provider<std::shared_ptr<kit::TemporaryStorage>> appUpdateTemporaryStorageProvider;
extern const kit::Provider<std::shared_ptr<kit::ProcessLauncher>> appUpdateProcessLauncherProvider;

extern const kit::Provider<std::shared_ptr<AppReleaseRepository>> appReleaseRepositoryProvider;

// Fetched when first watched and kept until invalidated.
extern const kit::FutureProvider<std::optional<AppReleaseManifest>> latestAppReleaseProvider;

// True while an installation attempt runs, for the whole application.
extern const kit::StateProvider<bool> appUpdateInProgressProvider;

// The ports installAppUpdate uses, read from the container.
AppUpdatePorts appUpdatePorts(kit::ProviderContainer& container);

}  // namespace talvaris
