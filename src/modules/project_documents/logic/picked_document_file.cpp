// The bounded, exact reader of a picked file.
#include "src/modules/project_documents/logic/picked_document_file.h"

#include <memory>

#include "kit/async/completer.h"
#include "kit/async/stream.h"

namespace talvaris::project_documents {

// Reads a picked file into memory through its stream, and separately takes the extension from a
// file name. The stream's callbacks gather chunks in a shared `Reading` and complete its `done`
// once, with the bytes, a refusal or an abandonment. The coroutine waits on that future, keeping
// `Reading` alive meanwhile, then cancels the subscription and returns the result.
kit::Future<PickedFileRead> readAnnouncedFile(kit::PickedFile file, std::function<bool()> stillWanted) {
  if (!file.openRead || file.size < 1) co_return PickedFileRead{};
  struct Reading {
    std::string bytes;
    std::uint64_t announced = 0;
    std::function<bool()> stillWanted;
    kit::Completer<PickedFileRead> done;
    kit::Subscription subscription;
    void finish(PickedFileRead result) {
      // The first result wins; a later chunk, error or end must not complete `done` again.
      if (done.isCompleted()) return;
      subscription.cancel();
      bytes.clear();
      done.complete(std::move(result));
    }
  };
  auto reading = std::make_shared<Reading>();
  reading->announced = file.size;
  reading->stillWanted = std::move(stillWanted);
  // `Reading` owns the subscription whose callbacks hold this pointer, so a strong one could keep
  // the object alive through itself.
  const std::weak_ptr<Reading> weak = reading;
  reading->subscription = file.openRead().listen(
      [weak](const std::string& chunk) {
        auto r = weak.lock();
        if (!r || r->done.isCompleted()) return;
        // Added before the size check, so the buffer can pass the announced size by at most one
        // chunk.
        r->bytes += chunk;
        if (r->stillWanted && !r->stillWanted()) {
          // Asked first, so a read that is both unwanted and too long is reported as abandoned,
          // not refused.
          r->finish(PickedFileRead{.bytes = std::nullopt, .abandoned = true});
        } else if (r->bytes.size() > r->announced) {
          r->finish(PickedFileRead{});
        }
      },
      [weak](std::exception_ptr) {
        if (auto r = weak.lock()) r->finish(PickedFileRead{});
      },
      [weak] {
        auto r = weak.lock();
        if (!r || r->done.isCompleted()) return;
        // With 10 bytes announced, an end after 8 is refused.
        if (r->bytes.size() != r->announced) {
          r->finish(PickedFileRead{});
          return;
        }
        // The bytes are moved out before completion; `finish` is not used because it handles
        // results that discard the buffer.
        PickedFileRead read{.bytes = std::move(r->bytes), .abandoned = false};
        r->subscription.cancel();
        r->done.complete(std::move(read));
      });
  kit::Future<PickedFileRead> done = reading->done.future();
  PickedFileRead read = co_await done;
  reading->subscription.cancel();
  co_return read;
}

std::string lowerExtensionOf(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = fileName.substr(dot + 1);
  for (char& c : extension) {
    // Changes ASCII letters only, whatever the locale: "Plan.PDF" gives "pdf", and a name ending
    // in a dot gives an empty extension.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

}  // namespace talvaris::project_documents
