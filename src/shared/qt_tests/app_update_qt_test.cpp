// The manifest fetch and the verified download over real sockets: QtHttpClient against a loopback server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/qt/network/qt_network_access.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_http_client.h"
#include "kit/qt/qt_temporary_storage.h"
#include "kit/qt/testing/loopback_http_server.h"
#include "kit/qt/testing/qt_test_support.h"
#include "src/shared/update/app_update.h"

namespace talvaris {
namespace {

using kit::qt::testing::ScriptedReply;
using namespace std::chrono_literals;

// Runs the manifest fetch and the installer download against scripted replies from a local server,
// driving each asynchronous result through the Qt event loop until it is ready. The fixture owns
// the loop, the server and the client; its helpers turn a result into an optional manifest or a
// plain string, so that tables of replies can be compared row by row. Waits are cut to 300 ms to
// make the time-out cases quick.
std::string loopbackManifest() {
  return R"({"version":"1.3.0","releasedAt":"2026-04-01T08:00:00Z","releaseNotes":"Nowe raporty",)"
         R"("downloads":{"windows":null,"android":null}})";
}

// 3,002 bytes in all; the artifact's declared size and checksum are both computed from this
// string.
const std::string kLoopbackInstaller = "MZ" + std::string(3000, 'q');

class AppUpdateLoopbackTest : public ::testing::Test {
 protected:
  // The Qt application object has to exist before the fixture's loop, client and server members
  // are constructed.
  static void SetUpTestSuite() { kit::qt::testing::ensureCoreApplication(); }

  std::optional<AppReleaseManifest> fetch() {
    AppReleaseRepository repository(client_, server_.url(""), AppUpdateWaits{.manifest = 300ms});
    auto result = repository.fetchLatest();
    EXPECT_TRUE(kit::qt::testing::runUntilReady(result));
    // A result that is not ready has already failed the expectation above, so a test expecting no
    // manifest cannot pass because of a hang.
    return result.isReady() ? result.value() : std::nullopt;
  }

  // Describes the good installer whatever the server is scripted to send, so a differing reply
  // must clash with the declared size or checksum.
  AppUpdateArtifact artifact(const std::string& path) {
    return AppUpdateArtifact{.platform = AppUpdatePlatform::windows,
                             .version = "1.3.0",
                             .buildNumber = 3,
                             .url = server_.url(path),
                             .sha256 = kit::sha256Hex(kLoopbackInstaller),
                             .sizeBytes = static_cast<std::int64_t>(kLoopbackInstaller.size())};
  }

  // The download's result: the installer path, or the message of the error it failed with.
  std::string download(const AppUpdateArtifact& a, const std::string& folder) {
    auto result = downloadVerifiedUpdate(*client_, a, folder, AppUpdateWaits{.installer = 300ms});
    EXPECT_TRUE(kit::qt::testing::runUntilReady(result));
    // Kept apart from the error messages, so a test can tell a download that never finished from
    // one that failed.
    if (!result.isReady()) return "no answer";
    if (!result.hasError()) return result.value();
    try {
      std::rethrow_exception(result.error());
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  // Members are destroyed in reverse order, so the loop outlives both the server and the client.
  kit::qt::QtEventLoop loop_;
  kit::qt::testing::LoopbackHttpServer server_;
  std::shared_ptr<kit::qt::QtHttpClient> client_ =
      std::make_shared<kit::qt::QtHttpClient>(kit::qt::qtNetworkAccess());
};

TEST_F(AppUpdateLoopbackTest, ReadsTheManifestAsTheHostServesIt) {
  // The cut at byte 40 falls inside the releasedAt value, so the manifest parses only if the
  // chunks are joined first.
  server_.script("GET", "/releases/latest.json",
                 ScriptedReply::pieces({loopbackManifest().substr(0, 40), loopbackManifest().substr(40)})
                     .withChunkedEncoding());
  std::optional<AppReleaseManifest> m = fetch();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->version, "1.3.0");
  EXPECT_EQ(m->releaseNotes, "Nowe raporty");
  ASSERT_EQ(server_.requests().size(), 1u);
  EXPECT_EQ(server_.requests()[0].headers.get("cache-control"), "no-cache");
}

TEST_F(AppUpdateLoopbackTest, RefusesEveryBrokenAnswer) {
  struct Row {
    const char* name;
    ScriptedReply reply;
  };
  // The manifest padded with trailing blanks to 65,536 bytes; JSON allows them, so the size alone
  // decides between this body and one a byte longer.
  std::string exact = loopbackManifest() + std::string(65536 - loopbackManifest().size(), ' ');
  const std::vector<Row> rows = {
      {"status 500", ScriptedReply::text(500, loopbackManifest())},
      {"redirect", ScriptedReply::redirect("/elsewhere.json")},
      {"one byte over the cap, chunked", ScriptedReply::pieces({exact, " "}).withChunkedEncoding()},
      {"one byte over the cap, declared", ScriptedReply::text(200, exact + " ")},
      {"not JSON", ScriptedReply::text(200, "<!doctype html>")},
      {"head time-out", ScriptedReply::text(200, loopbackManifest()).withHeadDelay(2s)},
      {"chunk time-out",
       ScriptedReply::pieces({"{", loopbackManifest()}).withChunkedEncoding().hangingAfter(1)},
      {"body cut short", ScriptedReply::pieces({loopbackManifest().substr(0, 30), "rest"}).closingAfter(1)},
  };
  // The redirect's target holds a valid manifest, so following it would yield a value and fail the
  // row.
  server_.script("GET", "/elsewhere.json", ScriptedReply::text(200, loopbackManifest()));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server_.script("GET", "/releases/latest.json", row.reply);
    EXPECT_FALSE(fetch());
  }
  // Checks the requests themselves, as an empty result alone would not show that the target was
  // left alone.
  for (const auto& r : server_.requests())
    EXPECT_NE(r.url, "/elsewhere.json") << "a redirect is not followed";
  // The counterpart of the two over-the-cap rows: the same body without the extra byte is
  // accepted, which fixes the limit as inclusive.
  server_.script("GET", "/releases/latest.json", ScriptedReply::pieces({exact}).withChunkedEncoding());
  EXPECT_TRUE(fetch()) << "exactly 65,536 bytes are read";
}

TEST_F(AppUpdateLoopbackTest, TheDownloadIsCutAtTheDeclaredSizeAndChecked) {
  struct Row {
    const char* name;
    ScriptedReply reply;
    std::string expected;
  };
  const std::string& b = kLoopbackInstaller;
  // The chunked rows declare no length up front, so the excess shows only while reading: 3,003
  // bytes end in "update.size". A body of 3,001 bytes stays under the limit and fails on the
  // checksum instead. A wrong status, a redirect or a declared length of 3,006 is turned down as
  // "update.response".
  const std::vector<Row> rows = {
      {"one byte more, arriving late",
       ScriptedReply::pieces({b.substr(0, 1000), b.substr(1000), "X"}).withChunkedEncoding(), "update.size"},
      {"much more, never ending",
       ScriptedReply::pieces({b, std::string(100000, 'z')}).withChunkedEncoding().hangingAfter(2),
       "update.size"},
      {"one byte short", ScriptedReply::pieces({b.substr(0, b.size() - 1)}).withChunkedEncoding(),
       "update.checksum"},
      {"other bytes", ScriptedReply::pieces({std::string(b.size(), 'x')}).withChunkedEncoding(),
       "update.checksum"},
      {"status 404", ScriptedReply::text(404, b), "update.response"},
      {"redirect", ScriptedReply::redirect("/downloads/other.exe"), "update.response"},
      {"declared length differs", ScriptedReply::text(200, b + "tail"), "update.response"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    kit::qt::QtTemporaryStorage storage;
    std::string folderPath;
    {
      std::unique_ptr<kit::TemporaryDirectory> folder = storage.createDirectory("talvaris-update");
      // Copied out because the folder object is gone by the time the path is checked after the
      // block.
      folderPath = folder->path();
      EXPECT_TRUE(std::filesystem::path(folderPath).filename().string().starts_with("talvaris-update-"));
      server_.script("GET", "/downloads/Talvaris-Setup-1.3.0.exe", row.reply);
      EXPECT_EQ(download(artifact("/downloads/Talvaris-Setup-1.3.0.exe"), folderPath), row.expected);
      // Checked while the folder still exists; after the block the file would be missing in any
      // case.
      EXPECT_FALSE(std::filesystem::exists(folderPath + "/Talvaris-Setup-1.3.0.exe"));
    }
    EXPECT_FALSE(std::filesystem::exists(folderPath)) << "the failed attempt's folder is gone";
  }
}

TEST_F(AppUpdateLoopbackTest, AVerifiedDownloadIsRenamedToTheInstallerName) {
  // The 20 ms pause between the pieces stays well under the 300 ms wait, so a slow but moving
  // download succeeds.
  server_.script("GET", "/downloads/Talvaris-Setup-1.3.0.exe",
                 ScriptedReply::pieces({kLoopbackInstaller.substr(0, 7), kLoopbackInstaller.substr(7)})
                     .withChunkedEncoding()
                     .withChunkPause(20ms));
  kit::qt::QtTemporaryStorage storage;
  std::unique_ptr<kit::TemporaryDirectory> folder = storage.createDirectory("talvaris-update");
  std::string installer = download(artifact("/downloads/Talvaris-Setup-1.3.0.exe"), folder->path());
  EXPECT_EQ(installer, folder->path() + "/Talvaris-Setup-1.3.0.exe");
  // Binary mode keeps the bytes as written, without newline translation on Windows.
  std::ifstream in(installer, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, kLoopbackInstaller);
  // The partial file's name must be gone, which shows a rename and not a second copy.
  EXPECT_FALSE(std::filesystem::exists(folder->path() + "/package.part"));
}

TEST_F(AppUpdateLoopbackTest, ADownloadThatStallsFailsAfterItsWait) {
  // Ten bytes arrive and then nothing, so the wait has to end a transfer that has already begun.
  server_.script("GET", "/downloads/Talvaris-Setup-1.3.0.exe",
                 ScriptedReply::pieces({kLoopbackInstaller.substr(0, 10), "rest"})
                     .withChunkedEncoding()
                     .hangingAfter(1));
  kit::qt::QtTemporaryStorage storage;
  std::unique_ptr<kit::TemporaryDirectory> folder = storage.createDirectory("talvaris-update");
  std::string outcome = download(artifact("/downloads/Talvaris-Setup-1.3.0.exe"), folder->path());
  // The exact message is left open: the outcome must be an error, neither the installer path nor a
  // result that never came.
  EXPECT_NE(outcome, folder->path() + "/Talvaris-Setup-1.3.0.exe");
  EXPECT_NE(outcome, "no answer");
}

}  // namespace
}  // namespace talvaris
