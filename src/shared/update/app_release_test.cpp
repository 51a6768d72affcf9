// The release manifest's reader and the version rules.
#include "src/shared/update/app_release.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"

namespace talvaris {
namespace {

// Checks the manifest reader and the version comparison on literal input, with no network or event
// loop. The tables of broken input change one place in a copy of a valid manifest and read it with
// the host below, so a failed expectation points at that change. Two outcomes are kept apart:
// damage to a required part loses the whole manifest, while damage to an update entry loses that
// entry only. Other tests write a read manifest out and read it back, and check that the
// comparison decides whether an artifact is offered.
constexpr const char* kWebHost = "https://host.test";
// 64 lower-case hexadecimal characters; the table of broken artifacts refuses 64 upper-case ones
// and 63 lower-case ones.
const std::string kDigest(64, 'a');

// Besides being valid, it holds things the reader has to normalise or pass over: blanks round the
// version and the notes, an upper-case host, a null download and the extra member "other". The
// artifact's version and the file name in the download address must agree, so a test that changes
// one of them alone loses the artifact.
kit::Json validManifest() {
  return kit::json::parseStrict(R"({
    "version": " 1.2.0 ",
    "releasedAt": "2026-03-01T23:30:00Z",
    "releaseNotes": "  Poprawki.  ",
    "downloads": {"windows": "https://HOST.test/downloads/Talvaris-Setup-1.2.0.exe", "android": null},
    "updates": {"windows": {"version": "1.2.0", "buildNumber": 42,
                            "sha256": ")" +
                                    kDigest + R"(", "sizeBytes": 1048576}},
    "other": true
  })",
                                "test manifest");
}

TEST(AppReleaseManifest, ReadsAValidManifestWithItsWindowsArtifact) {
  std::optional<AppReleaseManifest> m = AppReleaseManifest::tryParse(validManifest(), kWebHost);
  ASSERT_TRUE(m);
  // Blanks are trimmed and the host is lower-cased: the reader gives normalised values, not the
  // text as it came.
  EXPECT_EQ(m->version, "1.2.0");
  EXPECT_EQ(m->releaseNotes, "Poprawki.");
  EXPECT_EQ(m->windowsDownloadUrl, "https://host.test/downloads/Talvaris-Setup-1.2.0.exe");
  // Null is a valid entry meaning no address. Leaving the member out is another case and fails the
  // manifest, as the next table shows.
  EXPECT_FALSE(m->androidDownloadUrl);
  ASSERT_TRUE(m->windowsUpdate);
  EXPECT_EQ(m->windowsUpdate->filename(), "Talvaris-Setup-1.2.0.exe");
  EXPECT_EQ(m->windowsUpdate->sizeBytes, 1048576);
  EXPECT_EQ(m->windowsUpdate->buildNumber, 42);
  EXPECT_FALSE(m->androidUpdate);
}

TEST(AppReleaseManifest, RejectsTheWholeManifestOnBrokenRequiredParts) {
  struct Row {
    const char* name;
    std::function<void(kit::Json&)> change;
  };
  // Each row breaks one part the manifest cannot do without. An unusable download address belongs
  // here and not in the artifact table, because it costs the whole manifest.
  const std::vector<Row> rows = {
      {"not an object", [](kit::Json& j) { j = kit::Json::array(); }},
      {"blank version", [](kit::Json& j) { j = kit::testing::jsonWith(j, {"version"}, "  "); }},
      {"numeric version", [](kit::Json& j) { j = kit::testing::jsonWith(j, {"version"}, 12); }},
      {"missing notes", [](kit::Json& j) { j = kit::testing::jsonWithout(j, {"releaseNotes"}); }},
      {"unreadable date", [](kit::Json& j) { j = kit::testing::jsonWith(j, {"releasedAt"}, "yesterday"); }},
      {"downloads lacks android",
       [](kit::Json& j) {
         j = kit::testing::jsonWithout(j, {"downloads", "android"});
       }},
      {"downloads not an object", [](kit::Json& j) { j = kit::testing::jsonWith(j, {"downloads"}, "x"); }},
      {"http download",
       [](kit::Json& j) {
         // The base has no Android update entry, so the address alone causes the rejection.
         j = kit::testing::jsonWith(j, {"downloads", "android"}, "http://host.test/a.apk");
       }},
      {"relative download",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"downloads", "windows"}, "/downloads/x.exe");
       }},
      {"blank download",
       [](kit::Json& j) {
         // Blank text is not treated like null: null reads as no download, while this fails the
         // manifest.
         j = kit::testing::jsonWith(j, {"downloads", "windows"}, " ");
       }},
      {"download with credentials",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"downloads", "windows"}, "https://u:p@host.test/x");
       }},
      {"numeric download",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"downloads", "windows"}, 3);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new manifest for each row, since change() overwrites its argument and a shared one would
    // carry the damage of earlier rows along.
    kit::Json j = validManifest();
    row.change(j);
    EXPECT_FALSE(AppReleaseManifest::tryParse(j, kWebHost));
  }
}

TEST(AppReleaseManifest, ABrokenArtifactIsAbsentWhileTheManifestStays) {
  struct Row {
    const char* name;
    std::function<void(kit::Json&)> change;
  };
  // The rows leave the manifest's own version, date and notes intact and keep each download either
  // null or a well-formed https address, so the manifest must still be read and only windowsUpdate
  // may be missing.
  const std::vector<Row> rows = {
      {"leading zero",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"updates", "windows", "version"}, "1.02.0");
       }},
      {"two parts",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"updates", "windows", "version"}, "1.2");
       }},
      {"ten digits",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"updates", "windows", "version"}, "1.2.1234567890");
       }},
      {"build 0",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"updates", "windows", "buildNumber"}, 0);
       }},
      {"build too big",
       [](kit::Json& j) {
         // Still fits a signed 32-bit integer (at most 2,147,483,647), so the refusal comes from a
         // bound of the reader and not from overflow.
         j = kit::testing::jsonWith(j, {"updates", "windows", "buildNumber"}, 2100000001);
       }},
      {"build as real",
       [](kit::Json& j) {
         // Equal to the valid 42 in value but a JSON real: the number's type counts too.
         j = kit::testing::jsonWith(j, {"updates", "windows", "buildNumber"}, 42.0);
       }},
      {"upper-case digest",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"updates", "windows", "sha256"}, std::string(64, 'A'));
       }},
      {"short digest",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"updates", "windows", "sha256"}, std::string(63, 'a'));
       }},
      {"size 0",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"updates", "windows", "sizeBytes"}, 0);
       }},
      {"size over 512 MiB",
       [](kit::Json& j) {
         // 512 MiB is 512 * 1024 * 1024 = 536,870,912 bytes, so this is one byte over.
         j = kit::testing::jsonWith(j, {"updates", "windows", "sizeBytes"}, 536870913);
       }},
      {"other file name",
       [](kit::Json& j) {
         // The address is acceptable as a download, so the manifest stays. Its file name says
         // 1.2.1 while the artifact says 1.2.0, and that mismatch drops the artifact.
         j = kit::testing::jsonWith(j, {"downloads", "windows"},
                                    "https://host.test/downloads/Talvaris-Setup-1.2.1.exe");
       }},
      {"other host",
       [](kit::Json& j) {
         // A download may lie on another host, but an artifact is built only from an address on
         // the host passed to tryParse().
         j = kit::testing::jsonWith(j, {"downloads", "windows"},
                                    "https://evil.test/downloads/Talvaris-Setup-1.2.0.exe");
       }},
      {"other folder",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"downloads", "windows"},
                                    "https://host.test/files/Talvaris-Setup-1.2.0.exe");
       }},
      {"no download entry",
       [](kit::Json& j) {
         // The artifact entry has no address of its own and takes the one under "downloads", so
         // without that there is nothing to install.
         j = kit::testing::jsonWith(j, {"downloads", "windows"}, nullptr);
       }},
      {"artifact not an object",
       [](kit::Json& j) {
         j = kit::testing::jsonWith(j, {"updates", "windows"}, "1.2.0");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    kit::Json j = validManifest();
    row.change(j);
    std::optional<AppReleaseManifest> m = AppReleaseManifest::tryParse(j, kWebHost);
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->windowsUpdate);
  }
  // The same rule one level up: an "updates" member that is no object costs the artifacts, not the
  // manifest.
  kit::Json notObject = validManifest();
  notObject = kit::testing::jsonWith(notObject, {"updates"}, 5);
  ASSERT_TRUE(AppReleaseManifest::tryParse(notObject, kWebHost));
  EXPECT_FALSE(AppReleaseManifest::tryParse(notObject, kWebHost)->windowsUpdate);
}

TEST(AppReleaseManifest, AndroidArtifactNameCarriesTheBuildNumber) {
  kit::Json j = validManifest();
  j = kit::testing::jsonWith(j, {"downloads", "android"},
                             "https://host.test/downloads/Talvaris-Android-1.2.0-42.apk");
  // The Windows entry fits as it stands: version 1.2.0 and build 42 give the "1.2.0-42" in the
  // Android file name, whereas the Windows name holds the version alone.
  j = kit::testing::jsonWith(j, {"updates", "android"}, j["updates"]["windows"]);
  std::optional<AppReleaseManifest> m = AppReleaseManifest::tryParse(j, kWebHost);
  ASSERT_TRUE(m && m->androidUpdate);
  EXPECT_EQ(m->androidUpdate->platform, AppUpdatePlatform::android);
}

// Leaves out address and platform, because the manifest keeps the address under "downloads" and
// the platform as the entry's member name; the reader joins them again.
kit::Json publishedArtifact(const AppUpdateArtifact& a) {
  return kit::Json{{"version", a.version},
                   {"buildNumber", a.buildNumber},
                   {"sha256", a.sha256},
                   {"sizeBytes", a.sizeBytes}};
}

// The manifest in the form the web host publishes, from what was read.
kit::Json publishedManifest(const AppReleaseManifest& m) {
  // Writes null for a missing address instead of dropping the member, since a manifest whose
  // downloads lack "android" is rejected.
  auto url = [](const std::optional<std::string>& u) { return u ? kit::Json(*u) : kit::Json(nullptr); };
  // An absent artifact, in contrast, is left out altogether, as the valid manifest does for
  // Android.
  kit::JsonObjectBuilder updates;
  if (m.windowsUpdate) updates.set("windows", publishedArtifact(*m.windowsUpdate));
  if (m.androidUpdate) updates.set("android", publishedArtifact(*m.androidUpdate));
  return kit::Json{{"version", m.version},
                   {"releasedAt", m.releasedAt.toIso8601()},
                   {"releaseNotes", m.releaseNotes},
                   {"downloads", kit::Json{{"windows", url(m.windowsDownloadUrl)},
                                           {"android", url(m.androidDownloadUrl)}}},
                   {"updates", updates.build()}};
}

TEST(AppReleaseManifest, WhatItReadsWrittenBackReadsAsTheSameManifest) {
  // The second manifest has a default port and a ".." step in its address; the third has a blank
  // in place of the T and a time offset (10:00 at +02:00 is 08:00 UTC). What is written back may
  // therefore differ from the input text, so the test compares the two read manifests.
  const std::vector<kit::Json> manifests = {
      validManifest(),
      kit::testing::jsonWith(validManifest(), {"downloads", "android"},
                             "https://host.test:443/a/../downloads/Talvaris-Android-1.2.0-42.apk"),
      kit::testing::jsonWith(validManifest(), {"releasedAt"}, "2026-03-01 10:00:00+02:00"),
  };
  for (const kit::Json& json : manifests) {
    SCOPED_TRACE(kit::json::compact(json));
    std::optional<AppReleaseManifest> m = AppReleaseManifest::tryParse(json, kWebHost);
    ASSERT_TRUE(m);
    std::optional<AppReleaseManifest> again = AppReleaseManifest::tryParse(publishedManifest(*m), kWebHost);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *m);
  }
}

TEST(AppReleaseManifest, SafeUrlKeepsOneHostAndPortAndIsStableOnItsResult) {
  struct Case {
    const char* text;
    std::optional<std::string> safe;
  };
  // In the first row "." vanishes and ".." takes "b" away, which leaves /a/c. Port 443 is the
  // https default and is dropped, while 8443 is kept. The other rows give none: a second port, an
  // empty or non-numeric port, no host, a user name, plain http.
  const std::vector<Case> cases = {
      {"https://HOST.test/a/./b/../c", "https://host.test/a/c"},
      {"https://host.test:443/x", "https://host.test/x"},
      {"https://host.test:8443/x", "https://host.test:8443/x"},
      {"https://host.test:443:443/x", std::nullopt},
      {"https://host.:443:443/a/../x", std::nullopt},
      {"https://host.test:/x", std::nullopt},
      {"https://host.test:44a/x", std::nullopt},
      {"https://:443/x", std::nullopt},
      {"https://u@host.test/x", std::nullopt},
      {"http://host.test/x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<std::string> safe = AppReleaseManifest::safeUrl(kit::Json(c.text));
    EXPECT_EQ(safe, c.safe);
    if (safe) {
      // A result read again must stay the same, otherwise an address could change with each pass
      // and the write-back test could not hold.
      EXPECT_EQ(AppReleaseManifest::safeUrl(kit::Json(*safe)), safe);
    }
  }
}

TEST(AppReleaseInfo, ComparesVersionsPartByPart) {
  struct Row {
    const char* version;
    int sign;
  };
  // The other side of the comparison is not passed in; the rows hold while it equals 1.1.12 and
  // must change with it. Parts compare as numbers, so 1.1.2 is older than 1.1.12 and 1.1.0012 is
  // equal. A missing part counts as 0, a suffix after "-" or "+" is ignored, and text that is no
  // version gives 0, hence never counts as newer.
  for (const Row& row : {Row{"1.1.12", 0}, Row{"1.1.12.0", 0}, Row{"1.2", 1}, Row{"1.1.13", 1},
                         Row{"1.1.11", -1}, Row{"1.1.2", -1}, Row{" 1.1.12+7 ", 0}, Row{"1.1.13-beta", 1},
                         Row{"1.x.3", 0}, Row{"", 0}, Row{"10.0.0", 1}, Row{"1.1.0012", 0}}) {
    SCOPED_TRACE(row.version);
    int c = AppReleaseInfo::compareVersions(row.version);
    // Reduces the result to its sign, as its size is not fixed: 5 gives 1 - 0 = 1, and -3 gives 0
    // - 1 = -1.
    EXPECT_EQ((c > 0) - (c < 0), row.sign);
  }
}

TEST(AppReleaseInfo, OffersOnlyANewerWindowsArtifact) {
  AppReleaseManifest m = *AppReleaseManifest::tryParse(validManifest(), kWebHost);
  EXPECT_EQ(AppReleaseInfo::updateForCurrentPlatform(m), m.windowsUpdate);
  // The same version as the current one is no update; one step higher in the last part is.
  m.windowsUpdate->version = "1.1.12";
  EXPECT_FALSE(AppReleaseInfo::updateForCurrentPlatform(m));
  m.windowsUpdate->version = "1.1.13";
  EXPECT_TRUE(AppReleaseInfo::updateForCurrentPlatform(m));
  // The copy must come before the reset. The same 1.1.13 that was offered a moment ago gives
  // nothing once it stands under Android alone.
  m.androidUpdate = m.windowsUpdate;
  m.windowsUpdate.reset();
  EXPECT_FALSE(AppReleaseInfo::updateForCurrentPlatform(m));
}

}  // namespace
}  // namespace talvaris
