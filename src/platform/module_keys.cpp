// Validation of the module value keys.
#include "src/platform/module_keys.h"

#include "kit/core/errors.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris {

// Holds the one text rule behind the value key classes. The ranges are compared directly, so the
// locale plays no part, and no character is special in first place: "2024" and "_x9" pass.
bool isLowerSnakeKey(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

namespace detail {
void requireValueKey(std::string_view className, const std::string& value) {
  if (isLowerSnakeKey(value)) return;
  throw KernelArgumentError("value", value,
                            std::string(className) + " must be non-empty and match ^[a-z0-9_]+$");
}
}  // namespace detail

}  // namespace talvaris
