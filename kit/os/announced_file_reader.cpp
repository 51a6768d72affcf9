// The bounded, exact reader of a picked file.
#include "kit/os/announced_file_reader.h"

#include <memory>

#include "kit/async/completer.h"
#include "kit/async/stream.h"

namespace kit {

// Listens to the picked file's stream, counts the bytes against the announced size, and settles
// one completer from whichever callback decides first. The coroutine waits on that completer, then
// cancels the subscription and returns. The joining reader runs on top of the chunk reader and
// copies its result into one string, so both follow the same rules. The extension helper stands
// apart and works on the name alone.
Future<PickedFileChunks> readAnnouncedFileChunks(PickedFile file, std::function<bool()> stillWanted) {
  if (!file.openRead || file.size < 1) co_return PickedFileChunks{};
  struct Reading {
    std::vector<std::string> chunks;
    std::uint64_t read = 0;
    std::uint64_t announced = 0;
    std::function<bool()> stillWanted;
    Completer<PickedFileChunks> done;
    Subscription subscription;
    // Ends the read without a file. The first outcome wins: a later call returns at once, so an
    // error after a refusal changes nothing.
    void finish(PickedFileChunks result) {
      if (done.isCompleted()) return;
      subscription.cancel();
      chunks.clear();
      done.complete(std::move(result));
    }
  };
  auto reading = std::make_shared<Reading>();
  reading->announced = file.size;
  reading->stillWanted = std::move(stillWanted);
  // The callbacks hold only a weak reference, so the coroutine's own pointer decides how long the
  // reading lives; a callback that comes later finds nothing and returns.
  const std::weak_ptr<Reading> weak = reading;
  const auto onChunk = [weak](std::string&& chunk) {
    auto r = weak.lock();
    if (!r || r->done.isCompleted()) return;
    r->read += chunk.size();
    // Counted before it is kept: with 5 announced and chunks of 2, the total goes 2, 4, 6, and the
    // third chunk is never stored.
    if (r->read <= r->announced) r->chunks.push_back(std::move(chunk));
    // Asked before the size check, so an unwanted read that is also too long counts as abandoned,
    // not refused. An empty function means always wanted.
    if (r->stillWanted && !r->stillWanted()) {
      r->finish(PickedFileChunks{.chunks = nullptr, .abandoned = true});
    } else if (r->read > r->announced) {
      r->finish(PickedFileChunks{});
    }
  };
  StreamListener<std::string> listener{
      // A broadcast stream's listeners each get a copy.
      .onData = [onChunk](const std::string& chunk) { onChunk(std::string(chunk)); },
      .onError =
          [weak](std::exception_ptr) {
            if (auto r = weak.lock()) r->finish(PickedFileChunks{});
          },
      .onDone =
          [weak] {
            auto r = weak.lock();
            if (!r || r->done.isCompleted()) return;
            // Too many bytes were refused on arrival, so this catches a short file, such as 6
            // bytes read of 7 announced.
            if (r->read != r->announced) {
              r->finish(PickedFileChunks{});
              return;
            }
            PickedFileChunks read{
                .chunks = std::make_shared<const std::vector<std::string>>(std::move(r->chunks)),
                .abandoned = false};
            r->subscription.cancel();
            r->done.complete(std::move(read));
          },
      // The picker's own stream has this one listener: it takes the chunks instead of copying them.
      .onTaken = onChunk,
  };
  reading->subscription = file.openRead().listen(std::move(listener));
  Future<PickedFileChunks> done = reading->done.future();
  PickedFileChunks read = co_await done;
  reading->subscription.cancel();
  co_return read;
}

Future<PickedFileRead> readAnnouncedFile(PickedFile file, std::function<bool()> stillWanted) {
  const std::uint64_t announced = file.size;
  Future<PickedFileChunks> reading = readAnnouncedFileChunks(std::move(file), std::move(stillWanted));
  PickedFileChunks read = co_await reading;
  if (!read.chunks) co_return PickedFileRead{.bytes = std::nullopt, .abandoned = read.abandoned};
  // Joined once into a buffer of the announced size (which the chunks have been checked to match).
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(announced));
  for (const std::string& chunk : *read.chunks) bytes += chunk;
  co_return PickedFileRead{.bytes = std::move(bytes), .abandoned = false};
}

std::string lowerExtensionOf(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = fileName.substr(dot + 1);
  for (char& c : extension) {
    // Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters stay as
    // they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

}  // namespace kit
