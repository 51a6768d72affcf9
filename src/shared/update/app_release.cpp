// Reading the release manifest and comparing versions.
#include "src/shared/update/app_release.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"

namespace talvaris {

// Reads a release manifest strictly and decides whether its Windows artifact is newer than the
// installed version. tryParse checks the required fields and normalizes the download addresses
// with safeUrl; AppUpdateArtifact::parse then holds each update against the address accepted for
// its platform. A bad required field rejects the manifest, while a bad artifact only leaves its
// own member empty. Versions are compared as digit strings, so long numbers cannot overflow.
const std::string_view AppReleaseInfo::currentVersion = TALVARIS_RELEASE_VERSION;

namespace {

constexpr std::int64_t kMaxBuildNumber = 2'100'000'000;
// Equals 512 MiB (512 * 1024 * 1024).
constexpr std::int64_t kMaxArtifactBytes = 536'870'912;

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  // The cast matters because tolower is undefined for negative values other than EOF, and a plain
  // char may be negative.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// ^(0|[1-9][0-9]{0,8})(\.(0|[1-9][0-9]{0,8})){2}$
bool isArtifactVersion(std::string_view text) {
  // "1.2.0" passes with three parts. "1.2" fails the final count, "01.2.0" the leading zero rule,
  // and "1.2.0." the check for an empty part.
  int parts = 0;
  std::size_t at = 0;
  while (true) {
    std::size_t end = text.find('.', at);
    std::string_view part =
        text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (part.empty() || part.size() > 9) return false;
    if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    if (part.size() > 1 && part[0] == '0') return false;
    ++parts;
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return parts == 3;
}

// Upper-case digits are refused, not converted, so a digest has just one accepted spelling.
bool isLowerHexDigest(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// "." and ".." segments of a path resolved away.
std::string removeDotSegments(std::string_view path) {
  // Holds views into the path and works as a stack: "/a/b/../c/" pushes a and b, drops b, pushes c
  // and gives "/a/c/". Empty segments are skipped, so "/a//b" becomes "/a/b".
  std::vector<std::string_view> out;
  std::size_t at = 0;
  bool trailingSlash = !path.empty() && path.back() == '/';
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    std::string_view seg = path.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (seg == "..") {
      // A ".." with nothing left to drop is ignored, so the result cannot climb above the root.
      if (!out.empty()) out.pop_back();
      // A path ending in ".." names a folder: "/a/b/.." gives "/a/".
      if (end == std::string_view::npos) trailingSlash = true;
    } else if (seg == ".") {
      if (end == std::string_view::npos) trailingSlash = true;
    } else if (!seg.empty()) {
      out.push_back(seg);
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  std::string result;
  for (std::string_view seg : out) {
    result += '/';
    result += seg;
  }
  // An empty path stays empty, so an address without a path gains no slash.
  if (trailingSlash || (result.empty() && !path.empty())) result += '/';
  return result;
}

// Returns views into the caller's text, which has to outlive them. Unlike isArtifactVersion, it
// accepts any number of parts, any length and leading zeros.
std::vector<std::string_view> versionParts(std::string_view version, bool& readable) {
  std::string_view text = kit::text::trim(version);
  // Drops build and pre-release suffixes: "1.2.0-beta.1+5" is read as "1.2.0" and so compares
  // equal to it.
  text = text.substr(0, text.find('+'));
  text = text.substr(0, text.find('-'));
  std::vector<std::string_view> parts;
  readable = true;
  std::size_t at = 0;
  while (true) {
    std::size_t end = text.find('.', at);
    std::string_view part =
        text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      readable = false;
      return {};
    }
    parts.push_back(part);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return parts;
}

// Compares two runs of decimal digits of any length by value.
int compareDigits(std::string_view a, std::string_view b) {
  // Keeps the last digit, so "000" becomes "0" and not an empty text.
  auto strip = [](std::string_view s) {
    std::size_t i = 0;
    while (i + 1 < s.size() && s[i] == '0') ++i;
    return s.substr(i);
  };
  a = strip(a);
  b = strip(b);
  // Without leading zeros the longer number is the larger, as "10" is against "9". At equal
  // length, text order is also numeric order.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::string appDownloadsBaseUrl(std::string_view webHost) {
  std::string base(webHost);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/downloads/";
}

std::string AppUpdateArtifact::filename() const {
  std::string_view path = url;
  // The query and fragment go first because they may contain a slash, which would mislead the
  // search for the last one.
  std::size_t cut = path.find_first_of("?#");
  path = path.substr(0, cut);
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Expects downloadUrl as safeUrl returned it, since the final comparison is exact. A platform
// without a download address gets no artifact.
std::optional<AppUpdateArtifact> AppUpdateArtifact::parse(const kit::Json& value,
                                                          const std::optional<std::string>& downloadUrl,
                                                          AppUpdatePlatform platform,
                                                          std::string_view webHost) {
  if (!value.isObject() || !downloadUrl) return std::nullopt;
  auto field = [&](const char* key) -> const kit::Json* { return value.find(key); };
  const kit::Json* version = field("version");
  const kit::Json* build = field("buildNumber");
  const kit::Json* digest = field("sha256");
  const kit::Json* size = field("sizeBytes");
  if (!version || !version->isString() || !isArtifactVersion(version->asString())) {
    return std::nullopt;
  }
  if (!digest || !digest->isString() || !isLowerHexDigest(digest->asString())) {
    return std::nullopt;
  }
  // The lower bound of 1 rejects zero and negative numbers; a missing field also ends in none.
  std::optional<std::int64_t> buildNumber =
      build ? kit::json::intIfWithin(*build, 1, kMaxBuildNumber) : std::nullopt;
  std::optional<std::int64_t> sizeBytes =
      size ? kit::json::intIfWithin(*size, 1, kMaxArtifactBytes) : std::nullopt;
  if (!buildNumber || !sizeBytes) return std::nullopt;
  const std::string v(version->asString());
  // For version 1.2.0 and build 7 this gives "Talvaris-Setup-1.2.0.exe" or
  // "Talvaris-Android-1.2.0-7.apk". Only the Android name carries the build number.
  std::string expected = platform == AppUpdatePlatform::windows
                             ? "Talvaris-Setup-" + v + ".exe"
                             : "Talvaris-Android-" + v + "-" + std::to_string(*buildNumber) + ".apk";
  // Normalizes the host as the download address was, so a capital letter or ":443" in webHost does
  // not spoil the match. A webHost that is not https yields no artifact.
  std::optional<std::string> base = AppReleaseManifest::safeUrl(kit::Json(appDownloadsBaseUrl(webHost)));
  if (!base || *downloadUrl != *base + expected) return std::nullopt;
  return AppUpdateArtifact{.platform = platform,
                           .version = v,
                           .buildNumber = *buildNumber,
                           .url = *downloadUrl,
                           .sha256 = std::string(digest->asString()),
                           .sizeBytes = *sizeBytes};
}

std::optional<std::string> AppReleaseManifest::safeUrl(const kit::Json& value) {
  if (!value.isString()) return std::nullopt;
  std::string_view text = kit::text::trim(value.asString());
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    // As a signed char, a byte above 0x7F would be negative and fall under the 0x20 test;
    // unsigned, it passes.
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '\\' || c == '"' || c == '<' || c == '>') return std::nullopt;
  }
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || lowerAscii(text.substr(0, colon)) != "https") return std::nullopt;
  std::string_view rest = text.substr(colon + 1);
  if (!rest.starts_with("//")) return std::nullopt;
  rest.remove_prefix(2);
  std::size_t authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view tail =
      authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in release links
  std::string host = lowerAscii(authority);
  // A host and at most one port of digits; the default port is dropped.
  std::size_t portAt = host.find(':');
  // The search finds the first colon, so a second one lands in the port text and fails the digit
  // check.
  if (portAt != std::string::npos) {
    std::string_view port = std::string_view(host).substr(portAt + 1);
    if (port.empty() || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    // The port view points into host, so shortening host has to be its last use.
    if (port == "443") host.resize(portAt);
  }
  // Catches addresses with a port but no name, such as ":8080".
  if (host.empty() || host.front() == ':') return std::nullopt;
  // Dot segments are resolved in the path only; the query and fragment are kept as written.
  std::size_t queryAt = tail.find_first_of("?#");
  std::string_view path = tail.substr(0, queryAt);
  std::string_view after = queryAt == std::string_view::npos ? std::string_view{} : tail.substr(queryAt);
  return "https://" + host + removeDotSegments(path) + std::string(after);
}

std::optional<AppReleaseManifest> AppReleaseManifest::tryParse(const kit::Json& value,
                                                               std::string_view webHost) {
  if (!value.isObject()) return std::nullopt;
  auto field = [&](const kit::Json& object, const char* key) -> const kit::Json* { return object.find(key); };
  const kit::Json* version = field(value, "version");
  if (!version || !version->isString() || kit::text::isBlank(version->asString())) return std::nullopt;
  const kit::Json* releasedAt = field(value, "releasedAt");
  const kit::Json* notes = field(value, "releaseNotes");
  if (!releasedAt || !releasedAt->isString() || !notes || !notes->isString()) return std::nullopt;
  const kit::Json* downloads = field(value, "downloads");
  // Both keys have to be present. A null value means no download for that platform, while a
  // missing key rejects the manifest.
  if (!downloads || !downloads->isObject() || !downloads->contains("windows") ||
      !downloads->contains("android")) {
    return std::nullopt;
  }
  AppReleaseManifest manifest;
  try {
    manifest.releasedAt = kit::parseIso8601(kit::text::trim(releasedAt->asString()));
  } catch (const kit::Error&) {
    return std::nullopt;
  }
  // Returns true for null and leaves the address empty; false means that an address was given but
  // refused.
  auto download = [&](const char* key, std::optional<std::string>& out) {
    const kit::Json& entry = downloads->at(key);
    if (entry.isNull()) return true;
    out = safeUrl(entry);
    return out.has_value();
  };
  if (!download("windows", manifest.windowsDownloadUrl) ||
      !download("android", manifest.androidDownloadUrl)) {
    return std::nullopt;
  }
  manifest.version = std::string(kit::text::trim(version->asString()));
  manifest.releaseNotes = std::string(kit::text::trim(notes->asString()));
  // Has to follow the downloads, whose normalized addresses the artifacts are checked against. A
  // missing updates entry, or one that is not an object, is no error.
  if (const kit::Json* updates = field(value, "updates"); updates && updates->isObject()) {
    if (const kit::Json* w = field(*updates, "windows")) {
      manifest.windowsUpdate =
          AppUpdateArtifact::parse(*w, manifest.windowsDownloadUrl, AppUpdatePlatform::windows, webHost);
    }
    if (const kit::Json* a = field(*updates, "android")) {
      manifest.androidUpdate =
          AppUpdateArtifact::parse(*a, manifest.androidDownloadUrl, AppUpdatePlatform::android, webHost);
    }
  }
  return manifest;
}

int AppReleaseInfo::compareVersions(std::string_view version) {
  return compareVersions(version, currentVersion);
}

int AppReleaseInfo::compareVersions(std::string_view a, std::string_view b) {
  bool readableA = false, readableB = false;
  std::vector<std::string_view> pa = versionParts(a, readableA);
  std::vector<std::string_view> pb = versionParts(b, readableB);
  // Equal is the cautious answer: isNewerVersion is then false and no update is offered.
  if (!readableA || !readableB) return 0;
  for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    // Missing parts count as zero, so "1.2" equals "1.2.0", and "1.10" is above "1.9".
    int c = compareDigits(i < pa.size() ? pa[i] : "0", i < pb.size() ? pb[i] : "0");
    if (c != 0) return c;
  }
  return 0;
}

// Judges by the artifact's own version, not the manifest's, and does not consult androidUpdate.
std::optional<AppUpdateArtifact> AppReleaseInfo::updateForCurrentPlatform(
    const AppReleaseManifest& manifest) {
  if (manifest.windowsUpdate && isNewerVersion(manifest.windowsUpdate->version))
    return manifest.windowsUpdate;
  return std::nullopt;
}

}  // namespace talvaris
