// readAnnouncedFile: the bytes of a picked file, read chunk by chunk with a hard stop at the size the
// picker announced, as the document sections send them. Between chunks `stillWanted` is asked; when it
// says no the read is cancelled and reported as abandoned (the caller drops it silently). More bytes than
// announced, fewer at the end, no reader or a read error: refused, nothing kept. The stream is cancelled
// on every exit.
//
//   std::function<bool()> wanted = [this, g] { return current() && g == gen_; };
//   PickedFileRead read = co_await readAnnouncedFile(*file, std::move(wanted));
//   if (read.abandoned) co_return;
//   if (!read.bytes) throw ProjectDocumentFailure("project_documents.invalid_file");
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/os/file_picker.h"

namespace talvaris::project_documents {

struct PickedFileRead {
  std::optional<std::string> bytes;  // none: refused
  bool abandoned = false;
};

kit::Future<PickedFileRead> readAnnouncedFile(kit::PickedFile file, std::function<bool()> stillWanted);

// The part of a file name after its last ".", in lower case ("" without a dot).
std::string lowerExtensionOf(const std::string& fileName);

}  // namespace talvaris::project_documents
