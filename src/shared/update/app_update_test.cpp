// The manifest fetch and the installation over the fake HTTP client, temporary storage and process port.
#include "src/shared/update/app_update.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/http/testing/fake_client.h"
#include "kit/os/testing/fake_process_launcher.h"
#include "kit/os/testing/fake_temporary_storage.h"

namespace talvaris {
namespace {

using kit::http::testing::FakeHttpClient;

// Drives the manifest fetch and the installation to their results over fake ports, on an event
// loop the tests run by hand. The fixtures' helpers start the coroutine, run the loop until it is
// idle and then take the value, so a result that is not ready by then is a failure. One set of
// installer bytes feeds the manifest, the artifact and the replies, which keeps size and digest in
// agreement until a test breaks them. The installation tests also look at the requests sent, the
// processes started and the folders left on disk.
constexpr const char* kHost = "https://host.test";
// 5,002 bytes: two letters and 5,000 fill characters. In chunks of 1,000 they make six pieces, the
// last of 2 bytes, so counting and writing run over several chunks.
const std::string kInstaller = std::string("MZ") + std::string(5000, 'i');

// Digest and size are computed from kInstaller and follow when its bytes change. The empty notes
// are deliberate input: the member must be present but may hold no text.
std::string manifestBody() {
  return R"({"version":"1.2.0","releasedAt":"2026-03-01T10:00:00Z","releaseNotes":"",)"
         R"("downloads":{"windows":"https://host.test/downloads/Talvaris-Setup-1.2.0.exe","android":null},)"
         R"("updates":{"windows":{"version":"1.2.0","buildNumber":7,"sha256":")" +
         kit::sha256Hex(kInstaller) + R"(","sizeBytes":)" + std::to_string(kInstaller.size()) + "}}}";
}

// Matches the Windows entry of manifestBody() but is built by hand, so the installation tests do
// not depend on the reader. Version and file name must agree, or installAppUpdate() refuses it
// before any download.
AppUpdateArtifact artifact() {
  return AppUpdateArtifact{.platform = AppUpdatePlatform::windows,
                           .version = "1.2.0",
                           .buildNumber = 7,
                           .url = "https://host.test/downloads/Talvaris-Setup-1.2.0.exe",
                           .sha256 = kit::sha256Hex(kInstaller),
                           .sizeBytes = static_cast<std::int64_t>(kInstaller.size())};
}

class AppReleaseFetchTest : public ::testing::Test {
 protected:
  std::optional<AppReleaseManifest> fetch(std::string host = kHost) {
    AppReleaseRepository repository(http_, std::move(host));
    auto result = repository.fetchLatest();
    // Runs the work the fetch has queued; no real time has to pass, even for the time-out rows.
    loop_.runUntilIdle();
    EXPECT_TRUE(result.isReady());
    return result.value();
  }

  kit::ManualEventLoop loop_;
  std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
};

TEST_F(AppReleaseFetchTest, ReadsTheManifestWithoutRedirectsOrCacheAndWithItsLimits) {
  http_->on("GET", "/releases/latest.json", FakeHttpClient::json(200, manifestBody()));
  // The body is longer than 50 bytes, so it arrives in pieces that must be joined before parsing.
  http_->setStreamChunkSize(50);
  std::optional<AppReleaseManifest> m = fetch();
  ASSERT_TRUE(m);
  EXPECT_EQ(m->version, "1.2.0");
  ASSERT_TRUE(m->windowsUpdate);
  const kit::http::Request& sent = http_->lastRequest();
  EXPECT_EQ(sent.url, "https://host.test/releases/latest.json");
  EXPECT_EQ(sent.headers.get("Cache-Control"), "no-cache");
  EXPECT_FALSE(sent.options.followRedirects);
  EXPECT_EQ(sent.options.headTimeout, std::chrono::seconds(8));
  EXPECT_EQ(sent.options.chunkTimeout, std::chrono::seconds(8));
  EXPECT_EQ(sent.options.maxBodyBytes, 65536);
}

TEST_F(AppReleaseFetchTest, EveryFailureGivesNoManifest) {
  struct Row {
    const char* name;
    FakeHttpClient::Handler reply;
  };
  // The 404 and 301 rows carry a valid body, so only their status can cause the refusal. Blanks
  // after the JSON are legal, so the padded body of 65,537 bytes fails by its size alone. The last
  // row parses but lacks required members.
  const std::vector<Row> rows = {
      {"status 404", FakeHttpClient::json(404, manifestBody())},
      {"status 301", FakeHttpClient::json(301, manifestBody())},
      {"network failure", FakeHttpClient::fail(kit::http::HttpErrorKind::network)},
      {"head time-out", FakeHttpClient::fail(kit::http::HttpErrorKind::headTimeout)},
      {"not JSON", FakeHttpClient::json(200, "<html>")},
      {"invalid UTF-8", FakeHttpClient::json(200, "{\"version\":\"\xff\"}")},
      {"one byte over the limit",
       FakeHttpClient::json(200, manifestBody() + std::string(65537 - manifestBody().size(), ' '))},
      {"broken manifest", FakeHttpClient::json(200, R"({"version":"1.2.0"})")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    http_->enqueue("GET", "/releases/latest.json", row.reply);
    EXPECT_FALSE(fetch());
  }
  http_->enqueue("GET", "/releases/latest.json", FakeHttpClient::json(200, manifestBody()));
  // Status and body would both be accepted here; the error comes from the stream and reaches
  // fetchLatest() through consumeUpdateBody().
  http_->setStreamFailure(0, kit::http::HttpErrorKind::chunkTimeout);
  EXPECT_FALSE(fetch());
}

TEST_F(AppReleaseFetchTest, ABodyOfExactlyTheLimitIsRead) {
  std::string body = manifestBody();
  // Blanks after the closing brace change nothing but the size. Sixteen chunks of 4,096 bytes make
  // 65,536, so the last one lands exactly on the limit and must still be taken.
  body += std::string(65536 - body.size(), ' ');
  http_->on("GET", "/releases/latest.json", FakeHttpClient::json(200, body));
  http_->setStreamChunkSize(4096);
  EXPECT_TRUE(fetch());
}

TEST_F(AppReleaseFetchTest, NoWebHostSendsNothing) {
  // An empty host ends the fetch before a request is built.
  EXPECT_FALSE(fetch(""));
  EXPECT_TRUE(http_->requests().empty());
}

class AppUpdateInstallTest : public ::testing::Test {
 public:  // the table's arrangements reach the fakes
  AppUpdateInstallTest() { http_->setStreamChunkSize(1000); }

  // The fake storage numbers its folders, and the first one ends in 1. This path holds only while
  // a test creates a single folder per storage.
  std::string firstFolder() const { return storage_->root() + "/talvaris-update-1"; }
  std::string installerPath() const { return firstFolder() + "/Talvaris-Setup-1.2.0.exe"; }

  NativeUpdateResult install(AppUpdateArtifact a = artifact()) {
    // The ports share ownership with the fixture, so a test can still question the fakes after the
    // installation has ended.
    auto result = installAppUpdate(std::move(a), AppUpdatePorts{http_, storage_, processes_});
    loop_.runUntilIdle();
    EXPECT_TRUE(result.isReady());
    return result.value();
  }

  // Declared before the fakes, so it is built first and destroyed last; downloadVerifiedUpdate()
  // asks for the current loop and reads its clock.
  kit::ManualEventLoop loop_;
  std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
  std::shared_ptr<kit::testing::FakeTemporaryStorage> storage_ =
      std::make_shared<kit::testing::FakeTemporaryStorage>();
  std::shared_ptr<kit::testing::FakeProcessLauncher> processes_ =
      std::make_shared<kit::testing::FakeProcessLauncher>();
};

TEST_F(AppUpdateInstallTest, StartsTheVerifiedInstallerFromItsKeptFolder) {
  http_->on("GET", "/downloads/Talvaris-Setup-1.2.0.exe", FakeHttpClient::text(200, kInstaller));
  // The launcher has to know the path: without such an entry the start fails, which the last row
  // of the next table uses.
  processes_->on(installerPath(), [](const kit::ProcessRequest&) { return kit::ProcessResult{}; });
  EXPECT_EQ(install(), NativeUpdateResult::opened);
  ASSERT_EQ(processes_->requests().size(), 1u);
  const kit::ProcessRequest& started = processes_->requests()[0];
  EXPECT_EQ(started.program, installerPath());
  EXPECT_TRUE(started.arguments.empty());
  EXPECT_EQ(started.workingDirectory, firstFolder());
  // Reading the file after the result proves two things, that the bytes are right and that the
  // folder outlived the installation.
  std::ifstream in(installerPath(), std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, kInstaller);
  EXPECT_FALSE(std::filesystem::exists(firstFolder() + "/package.part"));
  const kit::http::Request& sent = http_->lastRequest();
  EXPECT_FALSE(sent.options.followRedirects);
  EXPECT_EQ(sent.options.headTimeout, std::chrono::seconds(25));
  EXPECT_EQ(sent.options.chunkTimeout, std::chrono::seconds(25));
}

TEST_F(AppUpdateInstallTest, EveryFailedCheckStartsNothingAndRemovesTheFolder) {
  struct Row {
    const char* name;
    // Gets the fixture as well as the artifact, so a row can change the server's reply, the
    // launcher or the expected values.
    std::function<void(AppUpdateInstallTest&, AppUpdateArtifact&)> arrange;
  };
  const std::vector<Row> rows = {
      {"status 404",
       [](AppUpdateInstallTest& t, AppUpdateArtifact&) {
         // The body is the right one, so the status alone must cause the refusal.
         t.http_->enqueue("GET", "/downloads/*", FakeHttpClient::text(404, kInstaller));
       }},
      {"redirect",
       [](AppUpdateInstallTest& t, AppUpdateArtifact&) {
         t.http_->enqueue("GET", "/downloads/*", FakeHttpClient::text(302, kInstaller));
       }},
      {"one byte short",
       [](AppUpdateInstallTest& t, AppUpdateArtifact&) {
         // 5,001 bytes against 5,002 declared. Whether the reply's length or the byte count shows
         // it first, the result is the same.
         t.http_->enqueue("GET", "/downloads/*", FakeHttpClient::text(200, kInstaller.substr(1)));
       }},
      {"other digest",
       [](AppUpdateInstallTest& t, AppUpdateArtifact& a) {
         t.http_->enqueue("GET", "/downloads/*", FakeHttpClient::text(200, kInstaller));
         // The size is right, so the transfer runs to its end and only the comparison of digests
         // can refuse the file.
         a.sha256 = std::string(64, '0');
       }},
      {"stream cut",
       [](AppUpdateInstallTest& t, AppUpdateArtifact&) {
         t.http_->enqueue("GET", "/downloads/*", FakeHttpClient::text(200, kInstaller));
         // The head is accepted and the error comes from the body, when the folder already exists
         // and has to be removed again.
         t.http_->setStreamFailure(2, kit::http::HttpErrorKind::chunkTimeout);
       }},
      {"installer does not start",
       [](AppUpdateInstallTest& t, AppUpdateArtifact&) {
         t.http_->enqueue("GET", "/downloads/*", FakeHttpClient::text(200, kInstaller));
         // Replaces the launcher that knows the installer's path by one that does not, so the
         // download passes its checks and the start itself fails.
         t.processes_ = std::make_shared<kit::testing::FakeProcessLauncher>();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AppUpdateInstallTest& t = *this;
    // New fakes for each row: requests, folder numbers and live folders start from nothing, so the
    // counts below belong to this row alone.
    t.http_ = std::make_shared<FakeHttpClient>();
    t.http_->setStreamChunkSize(1000);
    t.storage_ = std::make_shared<kit::testing::FakeTemporaryStorage>();
    t.processes_ = std::make_shared<kit::testing::FakeProcessLauncher>();
    // Must follow the new storage, because installerPath() is built from its root.
    t.processes_->on(t.installerPath(), [](const kit::ProcessRequest&) { return kit::ProcessResult{}; });
    AppUpdateArtifact a = artifact();
    row.arrange(t, a);
    // This row alone gets past the checks to the launcher, which records the attempt although it
    // fails.
    const bool expectStartAttempt = std::string(row.name) == "installer does not start";
    EXPECT_EQ(install(a), NativeUpdateResult::failed);
    EXPECT_EQ(processes_->requests().size(), expectStartAttempt ? 1u : 0u);
    EXPECT_FALSE(std::filesystem::exists(firstFolder()));
    EXPECT_EQ(storage_->liveCount(), 0u);
  }
}

TEST_F(AppUpdateInstallTest, RefusesArtifactsTheReaderWouldNotGiveWithoutDownloading) {
  struct Row {
    const char* name;
    std::function<void(AppUpdateArtifact&)> change;
  };
  // Each row breaks one thing that is tested before the folder is made. The plain http address
  // keeps the right file name and the other file keeps https, so each meets its own check.
  const std::vector<Row> rows = {
      {"android", [](AppUpdateArtifact& a) { a.platform = AppUpdatePlatform::android; }},
      {"plain http",
       [](AppUpdateArtifact& a) { a.url = "http://host.test/downloads/Talvaris-Setup-1.2.0.exe"; }},
      {"other file", [](AppUpdateArtifact& a) { a.url = "https://host.test/downloads/setup.exe"; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AppUpdateArtifact a = artifact();
    row.change(a);
    EXPECT_EQ(install(a), NativeUpdateResult::failed);
  }
  // Looked at once after the loop, since the rows share the fakes: a request or folder from any of
  // them would show here.
  EXPECT_TRUE(http_->requests().empty());
  EXPECT_TRUE(storage_->createdPaths().empty());
}

TEST_F(AppUpdateInstallTest, AFolderThatCannotBeMadeFails) {
  storage_->failNextCreate();
  EXPECT_EQ(install(), NativeUpdateResult::failed);
  // The folder is made before the request is sent, so a failure there costs no download.
  EXPECT_TRUE(http_->requests().empty());
}

TEST(AppUpdateFolders, StartUpRemovesFoldersOfEarlierRunsAndSkipsFilesInUse) {
  kit::testing::FakeTemporaryStorage storage;
  std::string done, busy;
  {
    auto a = storage.createDirectory("talvaris-update");
    // Without keep() the folder would go when its owner leaves this block; kept, it stays behind
    // like that of a started installer.
    a->keep();
    done = a->path();
    std::ofstream(done + "/Talvaris-Setup-1.1.0.exe") << "MZ";
    auto b = storage.createDirectory("talvaris-update");
    b->keep();
    busy = b->path();
    std::ofstream(busy + "/Talvaris-Setup-1.2.0.exe") << "MZ";
  }
  // Only the second folder's file is held. It must stay, and it must not stop the removal of the
  // first folder.
  storage.holdInUse(busy + "/Talvaris-Setup-1.2.0.exe");
  removeLeftoverUpdateFolders(storage);
  EXPECT_FALSE(std::filesystem::exists(done));
  EXPECT_TRUE(std::filesystem::exists(busy + "/Talvaris-Setup-1.2.0.exe"));
}

}  // namespace
}  // namespace talvaris
