// The tool input hash.
#include "src/tools/platform/sdk/tool_input_hash.h"

#include "kit/crypto/sha256.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"

namespace talvaris {

std::string toolInputHash(const kit::Json& value) {
  // The canonical text is hashed as it is written, so a large input never exists as one text.
  kit::Sha256 hash;
  canonicalizeInPieces(value, [&hash](std::string_view piece) { hash.update(piece); });
  return hash.finishHex();
}

std::string toolInputHashOfText(std::string_view jsonText, std::string_view context) {
  kit::Sha256 hash;
  canonicalizeTextInPieces(jsonText, context, [&hash](std::string_view piece) { hash.update(piece); });
  return hash.finishHex();
}

}  // namespace talvaris
