// The release manifest the maker's web host publishes at "/releases/latest.json", its strict reader, and
// the version rules that decide whether an update is offered.
//
//   std::optional<talvaris::AppReleaseManifest> m = talvaris::AppReleaseManifest::tryParse(json, webHost);
//   if (m) if (auto update = talvaris::AppReleaseInfo::updateForCurrentPlatform(*m)) offer(*update);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/time/date_time.h"

namespace talvaris {

enum class AppUpdatePlatform { windows, android };

// One installable file: its address is the platform's download entry, checked against the name the
// version gives, so a manifest cannot point the installer somewhere else.
struct AppUpdateArtifact {
  AppUpdatePlatform platform = AppUpdatePlatform::windows;
  std::string version;
  std::int64_t buildNumber = 0;
  std::string url;     // normalized https address
  std::string sha256;  // 64 lower-case hexadecimal characters
  std::int64_t sizeBytes = 0;

  // The last path segment of the address ("Talvaris-Setup-1.2.0.exe").
  std::string filename() const;

  // None when `value` breaks a rule or `downloadUrl` is not exactly the web host's "/downloads/" address
  // of the expected file name.
  static std::optional<AppUpdateArtifact> parse(const kit::Json& value,
                                                const std::optional<std::string>& downloadUrl,
                                                AppUpdatePlatform platform, std::string_view webHost);
  friend bool operator==(const AppUpdateArtifact&, const AppUpdateArtifact&) = default;
};

struct AppReleaseManifest {
  std::string version;
  kit::DateTime releasedAt;
  std::string releaseNotes;
  std::optional<std::string> windowsDownloadUrl;
  std::optional<std::string> androidDownloadUrl;
  std::optional<AppUpdateArtifact> windowsUpdate;
  std::optional<AppUpdateArtifact> androidUpdate;

  // None when the manifest breaks a rule; a malformed update artifact only removes that artifact.
  static std::optional<AppReleaseManifest> tryParse(const kit::Json& value, std::string_view webHost);
  // The normalized text of a non-blank absolute https address with an authority, else none.
  static std::optional<std::string> safeUrl(const kit::Json& value);
  friend bool operator==(const AppReleaseManifest&, const AppReleaseManifest&) = default;
};

// The installed build and the comparison with a published version.
struct AppReleaseInfo {
  // From the build's one version setting (cmake/TalvarisVersion.cmake).
  static const std::string_view currentVersion;

  // Negative, 0 or positive: `version` against the installed one; unreadable versions compare equal.
  static int compareVersions(std::string_view version);
  static int compareVersions(std::string_view a, std::string_view b);
  static bool isNewerVersion(std::string_view version) { return compareVersions(version) > 0; }
  // The Windows artifact when it is newer than the installed build.
  static std::optional<AppUpdateArtifact> updateForCurrentPlatform(const AppReleaseManifest& manifest);
};

// The web host's downloads address: the host followed by "/downloads/".
std::string appDownloadsBaseUrl(std::string_view webHost);

}  // namespace talvaris
