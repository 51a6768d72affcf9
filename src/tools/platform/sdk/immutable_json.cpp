// The guarded JSON copy.
#include "src/tools/platform/sdk/immutable_json.h"

#include <cmath>
#include <string>

#include "kit/core/errors.h"
#include "kit/json/compact_size.h"
#include "kit/json/document.h"

namespace talvaris {

namespace {
// Walks a JSON tree recursively and throws at the first non-finite real, extending one shared path
// string on the way down and cutting it back after each child, so the message can locate the
// value.
void check(const kit::Json& value, std::string& path) {
  switch (value.kind()) {
    case kit::Json::Kind::real:
      if (!std::isfinite(value.asDouble())) throw kit::FormatError("Non-finite JSON number at " + path + ".");
      return;
    case kit::Json::Kind::array: {
      std::size_t i = 0;
      for (const auto& element : value.elements()) {
        // With the path at "$.a", element 3 is checked as "$.a[3]"; resizing to the mark restores
        // "$.a" for the next sibling.
        const std::size_t mark = path.size();
        path += "[" + std::to_string(i++) + "]";
        check(element, path);
        path.resize(mark);
      }
      return;
    }
    case kit::Json::Kind::object:
      for (const auto& [key, member] : value.members()) {
        const std::size_t mark = path.size();
        path += ".";
        path += key;
        check(member, path);
        path.resize(mark);
      }
      return;
    default:
      return;
  }
}
}  // namespace

kit::Json immutableJsonObject(const kit::Json& value) {
  std::string path = "$";
  check(value, path);
  return value;
}

// Measuring runs the guard first, so a non-finite number throws here too instead of yielding a
// size.
std::int64_t encodedJsonBytes(const kit::Json& value) {
  return static_cast<std::int64_t>(kit::json::compactSizeReplacingInvalidUtf8(immutableJsonObject(value)));
}

}  // namespace talvaris
