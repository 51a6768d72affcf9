// Fetching the release manifest and installing an update: the verified installer download into a
// "talvaris-update-" folder and the installer start, over kit's HTTP, temporary storage and process ports.
//
//   talvaris::AppReleaseRepository repository(http, webHost);
//   std::optional<talvaris::AppReleaseManifest> latest = co_await repository.fetchLatest();
//   talvaris::NativeUpdateResult r = co_await talvaris::installAppUpdate(artifact, ports);
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "src/shared/update/app_release.h"

namespace kit {
class ProcessLauncher;
class TemporaryStorage;
}  // namespace kit
namespace kit::http {
class Client;
}  // namespace kit::http

namespace talvaris {

// Limits of the manifest fetch and the installer download.
inline constexpr std::int64_t kAppReleaseManifestMaxBytes = 65'536;
inline constexpr std::string_view kAppUpdateFolderPrefix = "talvaris-update";

// The waits of the manifest fetch and the installer download (the defaults are the product's).
struct AppUpdateWaits {
  std::chrono::milliseconds manifest{8'000};    // for the head and for each chunk
  std::chrono::milliseconds installer{25'000};  // for the head and for each chunk
  std::chrono::milliseconds installerTotal{20 * 60 * 1000};
};

class AppReleaseRepository {
 public:
  // `webHost` is the maker's web host ("https://host"); an empty one means no release is ever found.
  AppReleaseRepository(std::shared_ptr<kit::http::Client> http, std::string webHost,
                       AppUpdateWaits waits = {});

  // GET webHost/releases/latest.json without redirects, 8 s for the head and for each chunk, at most
  // 65,536 bytes, status 200. Never fails: any error gives none.
  kit::Future<std::optional<AppReleaseManifest>> fetchLatest();

 private:
  std::shared_ptr<kit::http::Client> http_;
  std::string webHost_;
  AppUpdateWaits waits_;
};

enum class NativeUpdateResult { opened, failed };

// Downloads the artifact into `folder` ("package.part" while it arrives), checks its exact size and
// SHA-256 and renames it to the artifact's file name, whose path it gives. Fails with kit::FormatError
// "update.response" (status, declared length), "update.size" (more bytes than declared, over 20 minutes)
// or "update.checksum" (fewer bytes, digest), or with the transfer's error.
kit::Future<std::string> downloadVerifiedUpdate(kit::http::Client& http, const AppUpdateArtifact& artifact,
                                                const std::string& folder, AppUpdateWaits waits);
kit::Future<std::string> downloadVerifiedUpdate(kit::http::Client& http, const AppUpdateArtifact& artifact,
                                                const std::string& folder);

struct AppUpdatePorts {
  std::shared_ptr<kit::http::Client> http;
  std::shared_ptr<kit::TemporaryStorage> storage;
  std::shared_ptr<kit::ProcessLauncher> processes;
};

// Downloads and verifies the Windows installer into a new "talvaris-update-" folder and starts it with no
// arguments in that folder; `opened` once it started (the folder stays), else `failed` with the folder
// removed. An Android artifact is refused.
kit::Future<NativeUpdateResult> installAppUpdate(AppUpdateArtifact artifact, AppUpdatePorts ports);

// At start-up: removes the update folders earlier runs left behind (files still in use are skipped).
void removeLeftoverUpdateFolders(kit::TemporaryStorage& storage);

}  // namespace talvaris
