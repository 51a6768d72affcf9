// The manifest fetch and the verified installer download and start.
#include "src/shared/update/app_update.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "kit/async/completer.h"
#include "kit/async/event_loop.h"
#include "kit/async/stream.h"
#include "kit/core/errors.h"
#include "kit/crypto/sha256.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "kit/os/process_launcher.h"
#include "kit/os/temporary_storage.h"
#include "kit/text/utf8.h"

namespace talvaris {

namespace {

// Feeds every chunk of `body` to `sink` until the body ends; a sink that throws cancels the stream and
// fails the future with its error.
kit::Future<void> consumeUpdateBody(const kit::Stream<std::string>& body,
                                    std::function<void(const std::string&)> sink) {
  // The completer and the subscription holder are shared by the three callbacks. The holder has to
  // exist before listen() is called, so that the callbacks can capture it; the assignment fills it
  // in afterwards.
  kit::Completer<void> done;
  auto subscription = std::make_shared<kit::Subscription>();
  *subscription = body.listen(
      [done, subscription, sink = std::move(sink)](const std::string& chunk) {
        // A chunk that still arrives after a failure must not reach the sink: the future has
        // completed, and what the sink refers to may have gone with the coroutine that awaited it.
        if (done.isCompleted()) return;
        try {
          sink(chunk);
        } catch (...) {
          // Completed before the cancel, so that the sink's own error is the one reported even if
          // cancelling leads to a further callback.
          done.completeError(std::current_exception());
          subscription->cancel();
        }
      },
      [done, subscription](std::exception_ptr error) {
        if (!done.isCompleted()) done.completeError(error);
        subscription->cancel();
      },
      [done, subscription] {
        if (!done.isCompleted()) done.complete();
        subscription->cancel();
      });
  return done.future();
}

// Hashes in blocks of 64 KiB, so memory use does not grow with the installer. The bytes are read
// back from disk instead of being hashed on arrival, so the digest also covers the writing.
std::string sha256OfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw kit::StateError("cannot read the downloaded update");
  kit::Sha256 digest;
  std::string block(64 * 1024, '\0');
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    std::streamsize got = in.gcount();
    // The last read can hit the end of the file and still deliver bytes, so the count is used
    // before the loop tests the stream again. A file of 5,002 bytes gives one read with got =
    // 5,002, then the loop ends.
    if (got > 0) digest.update(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
  // Reaching the end sets the fail bit as well, so only the bad bit tells a read error from a
  // normal end.
  if (in.bad()) throw kit::StateError("cannot read the downloaded update");
  return digest.finishHex();
}

}  // namespace

// Trailing slashes are cut because fetchLatest() appends a path that begins with one. A host made
// of slashes alone becomes empty and counts as no host.
AppReleaseRepository::AppReleaseRepository(std::shared_ptr<kit::http::Client> http, std::string webHost,
                                           AppUpdateWaits waits)
    : http_(std::move(http)), webHost_(std::move(webHost)), waits_(waits) {
  while (!webHost_.empty() && webHost_.back() == '/') webHost_.pop_back();
}

kit::Future<std::optional<AppReleaseManifest>> AppReleaseRepository::fetchLatest() {
  // Copies: the repository may go while the fetch runs.
  std::shared_ptr<kit::http::Client> http = http_;
  const std::string webHost = webHost_;
  const std::chrono::milliseconds wait = waits_.manifest;
  try {
    if (webHost.empty() || !http) co_return std::nullopt;
    kit::http::Request request{.method = "GET", .url = webHost + "/releases/latest.json"};
    request.headers.set("Cache-Control", "no-cache");
    // A redirect then comes back with its own status and fails the test for 200 below.
    request.options.followRedirects = false;
    request.options.noCache = true;
    request.options.headTimeout = wait;
    request.options.chunkTimeout = wait;
    request.options.maxBodyBytes = kAppReleaseManifestMaxBytes;
    kit::http::StreamedResponse response = co_await http->sendStreamed(std::move(request));
    if (response.status != 200) co_return std::nullopt;
    std::string body;
    std::function<void(const std::string&)> append = [&body](const std::string& chunk) {
      // Tested before appending, so `body` never grows past the limit: with 65,500 bytes held, a
      // chunk of 36 is taken and one of 37 throws.
      if (static_cast<std::int64_t>(body.size() + chunk.size()) > kAppReleaseManifestMaxBytes) {
        throw kit::FormatError("release manifest over its size limit");
      }
      body += chunk;
    };
    co_await consumeUpdateBody(response.body, std::move(append));
    // Tested on the whole body, since a character of several bytes may be split between two
    // chunks.
    if (!kit::text::isValidUtf8(body)) co_return std::nullopt;
    kit::Json json = kit::json::parseStrict(body, "release manifest");
    co_return AppReleaseManifest::tryParse(json, webHost);
  } catch (...) {
    // Errors of the request, the stream, the size limit and the parser all end here, so the caller
    // cannot tell a failed fetch from having no release.
    co_return std::nullopt;
  }
}

kit::Future<std::string> downloadVerifiedUpdate(kit::http::Client& http, const AppUpdateArtifact& artifact,
                                                const std::string& folder) {
  return downloadVerifiedUpdate(http, artifact, folder, AppUpdateWaits{});
}

// `http`, `artifact` and `folder` are references that are used after the awaits, so the caller
// must keep them alive until the future completes. On failure the part file may remain; removing
// the folder is the caller's task.
kit::Future<std::string> downloadVerifiedUpdate(kit::http::Client& http, const AppUpdateArtifact& artifact,
                                                const std::string& folder, AppUpdateWaits waits) {
  kit::EventLoop& loop = kit::EventLoop::current();
  // Taken before the request, so the wait for the head counts towards the total.
  const kit::Duration started = loop.monotonicNow();
  kit::http::Request request{.method = "GET", .url = artifact.url};
  request.options.followRedirects = false;
  request.options.headTimeout = waits.installer;
  request.options.chunkTimeout = waits.installer;
  request.options.totalTimeout = waits.installerTotal;
  const kit::Duration total = std::chrono::duration_cast<kit::Duration>(waits.installerTotal);
  kit::http::StreamedResponse response = co_await http.sendStreamed(std::move(request));
  if (response.status != 200) throw kit::FormatError("update.response");
  // A missing length is accepted, because the bytes are counted anyway. One that is present and
  // differs ends the download before a file is created.
  if (response.contentLength && *response.contentLength != artifact.sizeBytes) {
    throw kit::FormatError("update.response");
  }
  const std::string partPath = folder + "/package.part";
  std::int64_t received = 0;
  {
    std::ofstream out(partPath, std::ios::binary | std::ios::trunc);
    if (!out) throw kit::StateError("cannot write the update into its folder");
    const std::int64_t declared = artifact.sizeBytes;
    std::function<void(const std::string&)> write = [&](const std::string& chunk) {
      // Counted before writing, so no more than the declared bytes reach the file: with 5,002
      // declared and 5,000 received, a chunk of 3 throws unwritten. The clock is read only when a
      // chunk arrives; the request's own waits cover the time between chunks.
      received += static_cast<std::int64_t>(chunk.size());
      if (received > declared || loop.monotonicNow() - started > total) {
        throw kit::FormatError("update.size");
      }
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      if (!out) throw kit::StateError("cannot write the update into its folder");
    };
    co_await consumeUpdateBody(response.body, std::move(write));
    // Closing flushes what is still buffered, so a write error may show up only here. The file
    // must also be closed before it is hashed and renamed.
    out.close();
    if (!out) throw kit::StateError("cannot write the update into its folder");
  }
  // Too many bytes have already thrown in the sink; this catches a body that ended early, without
  // the cost of hashing it.
  if (received != artifact.sizeBytes) throw kit::FormatError("update.checksum");
  if (sha256OfFile(partPath) != artifact.sha256) throw kit::FormatError("update.checksum");
  const std::string finalPath = folder + "/" + artifact.filename();
  // The final name appears only after size and digest have matched, so no unfinished download
  // stands under it.
  std::filesystem::rename(partPath, finalPath);
  co_return finalPath;
}

// Artifact and ports are taken by value and live as long as the coroutine, which keeps the
// references passed to downloadVerifiedUpdate() valid across its awaits.
kit::Future<NativeUpdateResult> installAppUpdate(AppUpdateArtifact artifact, AppUpdatePorts ports) {
  if (artifact.platform != AppUpdatePlatform::windows) co_return NativeUpdateResult::failed;
  if (!ports.http || !ports.storage || !ports.processes) co_return NativeUpdateResult::failed;
  // Only what the manifest reader accepts is ever started: an https address of the versioned installer.
  if (!artifact.url.starts_with("https://") ||
      artifact.filename() != "Talvaris-Setup-" + artifact.version + ".exe" || artifact.sha256.size() != 64 ||
      artifact.sizeBytes <= 0) {
    co_return NativeUpdateResult::failed;
  }
  // Declared outside the try block, so the folder outlives it and `opened` can decide whether it
  // is kept.
  std::unique_ptr<kit::TemporaryDirectory> folder;
  bool opened = false;
  try {
    folder = ports.storage->createDirectory(std::string(kAppUpdateFolderPrefix));
    std::string installer = co_await downloadVerifiedUpdate(*ports.http, artifact, folder->path());
    kit::ProcessRequest request{.program = installer, .arguments = {}, .workingDirectory = folder->path()};
    opened = co_await ports.processes->startDetached(std::move(request));
  } catch (...) {
    opened = false;
  }
  if (!opened) co_return NativeUpdateResult::failed;  // the folder goes with `folder`
  // Comes only after a successful start: the installer runs from this folder, which is then left
  // for removeLeftoverUpdateFolders() at a later start.
  folder->keep();
  co_return NativeUpdateResult::opened;
}

void removeLeftoverUpdateFolders(kit::TemporaryStorage& storage) {
  try {
    storage.removeLeftovers(std::string(kAppUpdateFolderPrefix));
  } catch (...) {
    // A folder that cannot be listed is left for the next start.
  }
}

}  // namespace talvaris
