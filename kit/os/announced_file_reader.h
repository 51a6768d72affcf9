// kit::readAnnouncedFile: the bytes of a picked file, read chunk by chunk with a hard stop at the size the
// picker announced, as the document sections send it. Between chunks `stillWanted` is asked; when it
// says no the read is cancelled and reported as abandoned (the caller drops it silently). More bytes than
// announced, fewer at the end, no reader or a read error: refused, nothing kept. The stream is cancelled
// on every exit.
//
//   std::function<bool()> wanted = [this, g] { return current() && g == gen_; };
//   PickedFileRead read = co_await readAnnouncedFile(*file, std::move(wanted));
//   if (read.abandoned) co_return;
//   if (!read.bytes) throw MyFailure("invalid_file");
//
// readAnnouncedFileChunks gives the chunks as the stream delivered them, for a caller that passes the
// bytes on without joining them (a hash and an encoder run over the chunks).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/os/file_picker.h"

namespace kit {

struct PickedFileRead {
  std::optional<std::string> bytes;  // none: refused
  bool abandoned = false;
};

Future<PickedFileRead> readAnnouncedFile(PickedFile file, std::function<bool()> stillWanted);

// Shared, so that awaiting the read (which copies its value) copies no bytes.
struct PickedFileChunks {
  std::shared_ptr<const std::vector<std::string>> chunks;  // null: refused
  bool abandoned = false;
};

Future<PickedFileChunks> readAnnouncedFileChunks(PickedFile file, std::function<bool()> stillWanted);

// The part of a file name after its last ".", in lower case ("" without a dot).
std::string lowerExtensionOf(const std::string& fileName);

}  // namespace kit
