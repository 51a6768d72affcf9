// The tool input hash.
#include "src/tools_sdk/tool_input_hash.h"

#include "kit/crypto/sha256.h"
#include "src/json_canonicalizer/json_canonicalizer.h"

namespace talvaris {

std::string toolInputHash(const kit::Json& value) {
  return kit::sha256Hex(canonicalize(value));
}

}  // namespace talvaris
