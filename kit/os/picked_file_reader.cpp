// The bounded reader of an opened file.
#include "kit/os/picked_file_reader.h"

#include <memory>

#include "kit/async/completer.h"
#include "kit/async/stream.h"

namespace kit {

// Gathers the stream's chunks in one string and settles a completer once: with none when the limit
// would be passed, with the error when the read fails, or with the bytes at the end. The coroutine
// waits for that result.
Future<std::optional<std::string>> readPickedFile(PickedFile file, std::uint64_t maxBytes) {
  if (file.size > maxBytes || !file.openRead) co_return std::nullopt;
  struct Reading {
    std::string bytes;
    Completer<std::optional<std::string>> done;
    Subscription subscription;
  };
  // The frame owns the reading until it ends; the listeners only look it up.
  auto reading = std::make_shared<Reading>();
  const std::weak_ptr<Reading> weak = reading;
  reading->subscription = file.openRead().listen(
      [weak, maxBytes](const std::string& chunk) {
        auto r = weak.lock();
        if (!r || r->done.isCompleted()) return;
        // Tested before appending, so the buffer never exceeds the limit: with a limit of 8, 4
        // bytes held and 5 arriving make 9, and the read ends with none.
        if (r->bytes.size() + chunk.size() > maxBytes) {
          r->bytes.clear();
          r->done.complete(std::nullopt);
          return;
        }
        r->bytes += chunk;
      },
      [weak](std::exception_ptr error) {
        if (auto r = weak.lock(); r && !r->done.isCompleted()) r->done.completeError(error);
      },
      [weak] {
        // The announced size is not compared here; a stream that ends early still gives the bytes
        // it delivered.
        if (auto r = weak.lock(); r && !r->done.isCompleted()) r->done.complete(std::move(r->bytes));
      });
  Future<std::optional<std::string>> done = reading->done.future();
  std::optional<std::string> bytes = co_await done;
  co_return bytes;
}

}  // namespace kit
