// Reads an opened file's chunks into memory up to a byte limit.
//
//   std::optional<std::string> bytes = co_await kit::readPickedFile(*file, 8 * 1024 * 1024);
//   if (!bytes) { /* larger than the limit: nothing kept */ }
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/os/file_picker.h"

namespace kit {

// The file's bytes; none when its announced size or the bytes read pass `maxBytes` (the rest is not read)
// or it has no reader. A read error fails the future.
Future<std::optional<std::string>> readPickedFile(PickedFile file, std::uint64_t maxBytes);

}  // namespace kit
