// Random UUIDs (version 4) and the UUID text check.
//
//   std::string id = kit::uuidV4();    // "3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a"
//   if (!kit::isUuid(text)) throw kit::FormatError("id must be a UUID");
#pragma once

#include <string>

#include "kit/text/uuid_text.h"

namespace kit {

class RandomSource;

// A version 4 UUID from 16 secure random bytes: version nibble 4, variant bits 10, lower-case
// 8-4-4-4-12 text.
std::string uuidV4();
// The same from the given source; a source that returns other than 16 bytes is a kit::StateError.
std::string uuidV4(RandomSource& random);

}  // namespace kit
