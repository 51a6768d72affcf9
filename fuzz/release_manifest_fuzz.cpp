// The release manifest from any JSON: tryParse gives none or a manifest whose every address is a safe
// https address; written back in the manifest's form, it reads as the same manifest; safeUrl is stable on
// its own result; version comparison is antisymmetric.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/json/document.h"
#include "src/shared/update/app_release.h"

namespace {

// Both tryParse calls get this same host, so whatever the parser derives from it is equal in the
// first reading and in the reread.
constexpr std::string_view kFuzzWebHost = "https://host.test";

// An absent address is written as an explicit null, so its key stays in "downloads" whether or not
// there is an address.
kit::Json urlJson(const std::optional<std::string>& url) {
  return url ? kit::Json(*url) : kit::Json(nullptr);
}

// The artifact's url is not among the written keys, so a reread artifact cannot take its address
// from this object.
kit::Json artifactJson(const talvaris::AppUpdateArtifact& artifact) {
  return kit::Json{{"version", artifact.version},
                   {"buildNumber", artifact.buildNumber},
                   {"sha256", artifact.sha256},
                   {"sizeBytes", artifact.sizeBytes}};
}

// The manifest in the form the web host publishes it.
kit::Json manifestJson(const talvaris::AppReleaseManifest& m) {
  // A missing update leaves its key out, unlike a missing download address, which is written as
  // null. The two forms of absence both have to read back as none.
  kit::JsonObjectBuilder updates;
  if (m.windowsUpdate) updates.set("windows", artifactJson(*m.windowsUpdate));
  if (m.androidUpdate) updates.set("android", artifactJson(*m.androidUpdate));
  return kit::Json{{"version", m.version},
                   {"releasedAt", m.releasedAt.toIso8601()},
                   {"releaseNotes", m.releaseNotes},
                   {"downloads", kit::Json{{"windows", urlJson(m.windowsDownloadUrl)},
                                           {"android", urlJson(m.androidDownloadUrl)}}},
                   {"updates", updates.build()}};
}

// An absent address passes, since the parser may drop one; the rules below bind an address that
// was kept.
void checkSafeUrl(const std::optional<std::string>& url) {
  if (!url) return;
  talvaris::fuzz::require(url->starts_with("https://"), "a kept address is an https address");
  // safeUrl takes a JSON value, so the text is wrapped again before the second pass. A rewrite
  // that changed its own output, such as one that trimmed a little more each time, would fail
  // here.
  std::optional<std::string> again = talvaris::AppReleaseManifest::safeUrl(kit::Json(*url));
  talvaris::fuzz::require(again == url, "safeUrl keeps its own result");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::AppReleaseInfo;
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  std::optional<kit::Json> json = kit::json::tryParse(text);
  if (!json) {
    // Bytes that are no JSON still serve as two version texts. Both are indexed without a size
    // check, so this relies on splitParts giving two parts even for an input without a separator.
    std::vector<std::string_view> versions = talvaris::fuzz::splitParts(text, 2);
    int forward = AppReleaseInfo::compareVersions(versions[0], versions[1]);
    // The sign and the size both count: if one order gives 1, the other must give exactly -1, and
    // a result of -2 would fail.
    require(forward == -AppReleaseInfo::compareVersions(versions[1], versions[0]),
            "comparison is antisymmetric");
    require(AppReleaseInfo::compareVersions(versions[0], versions[0]) == 0, "a version equals itself");
    return 0;
  }
  // The whole JSON value is tried as an address first, so an input that is just a JSON string
  // reaches safeUrl without having to form a manifest.
  checkSafeUrl(talvaris::AppReleaseManifest::safeUrl(*json));
  std::optional<talvaris::AppReleaseManifest> manifest =
      talvaris::AppReleaseManifest::tryParse(*json, kFuzzWebHost);
  if (!manifest) return 0;
  checkSafeUrl(manifest->windowsDownloadUrl);
  checkSafeUrl(manifest->androidDownloadUrl);
  if (manifest->windowsUpdate) checkSafeUrl(manifest->windowsUpdate->url);
  if (manifest->androidUpdate) checkSafeUrl(manifest->androidUpdate->url);
  // These two answers have no expected value here. The calls check that an accepted manifest can
  // be handed on to them without an exception or a crash.
  static_cast<void>(AppReleaseInfo::isNewerVersion(manifest->version));
  static_cast<void>(AppReleaseInfo::updateForCurrentPlatform(*manifest));

  kit::Json written = manifestJson(*manifest);
  // The manifest goes through real text and not straight back as a value, so escaping and number
  // formatting are part of the round trip.
  kit::Json reread = kit::json::parseStrict(kit::json::compact(written), "written manifest");
  std::optional<talvaris::AppReleaseManifest> again =
      talvaris::AppReleaseManifest::tryParse(reread, kFuzzWebHost);
  require(again.has_value(), "a written manifest reads back");
  // The moment is compared before the next line copies it, or the check would always pass. The
  // copy is needed because one moment can have two forms, as 12:00+02:00 and 10:00Z do, and the
  // full comparison below should judge the other fields.
  require(again->releasedAt.isAtSameMomentAs(manifest->releasedAt), "the release time reads back");
  again->releasedAt = manifest->releasedAt;
  require(*again == *manifest, "a written manifest reads as the same manifest");
  return 0;
}
