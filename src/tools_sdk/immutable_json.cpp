// The guarded JSON copy.
#include "src/tools_sdk/immutable_json.h"

#include <cmath>
#include <string>

#include "kit/core/errors.h"

namespace talvaris {

namespace {
// Walks a JSON tree depth first and refuses non-finite floats, binary and discarded values. One
// path string is shared through the recursion, each level adding its segment and cutting it off
// again, so an error names the exact spot. The copying and the size function both go through this
// walk first.
void check(const kit::Json& value, std::string& path) {
  switch (value.type()) {
    case kit::Json::value_t::number_float:
      if (!std::isfinite(value.get<double>()))
        throw kit::FormatError("Non-finite JSON number at " + path + ".");
      return;
    case kit::Json::value_t::array: {
      std::size_t i = 0;
      for (const auto& element : value) {
        const std::size_t mark = path.size();
        path += "[" + std::to_string(i++) + "]";
        check(element, path);
        // Back to the parent's path: for an object whose "a" holds 1 and NaN, the walk goes
        // "$.a[0]", "$.a" and then fails at "$.a[1]".
        path.resize(mark);
      }
      return;
    }
    case kit::Json::value_t::object:
      for (const auto& [key, member] : value.items()) {
        const std::size_t mark = path.size();
        path += "." + key;
        check(member, path);
        path.resize(mark);
      }
      return;
    case kit::Json::value_t::binary:
    case kit::Json::value_t::discarded:
      throw kit::FormatError("Unsupported JSON value at " + path + ".");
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

// Counts bytes of the compact text, not characters: {"a": 1} gives 7.
std::int64_t encodedJsonBytes(const kit::Json& value) {
  return static_cast<std::int64_t>(
      immutableJsonObject(value).dump(-1, ' ', false, kit::Json::error_handler_t::replace).size());
}

}  // namespace talvaris
