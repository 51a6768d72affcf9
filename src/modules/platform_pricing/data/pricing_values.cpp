// The price families' value readers.
#include "src/modules/platform_pricing/data/pricing_values.h"

#include "kit/core/errors.h"

namespace talvaris::platform_pricing {

// Reads JSON values under one rule: null means absent and gives an empty result, while a value of
// the wrong kind is refused. The two container readers test the kind themselves; the scalar
// readers leave that to the JSON accessors.
kit::Json mapOf(const kit::Json& value) {
  if (value.isNull()) return kit::Json::object();
  if (!value.isObject())
    throw kit::FormatError(std::string("an object was expected, not ") + kit::Json::kindName(value.kind()));
  return value;
}

std::vector<kit::Json> rowsOf(const kit::Json& value) {
  std::vector<kit::Json> rows;
  if (value.isNull()) return rows;
  if (!value.isArray())
    throw kit::FormatError(std::string("a list was expected, not ") + kit::Json::kindName(value.kind()));
  rows.reserve(value.size());
  // A null element becomes an empty object and is not skipped, so rows keep the array's positions;
  // one element of a wrong kind refuses the whole list.
  for (const kit::Json& element : value.elements()) rows.push_back(mapOf(element));
  return rows;
}

std::optional<std::string> textOf(const kit::Json& value) {
  if (value.isNull()) return std::nullopt;
  return std::string(value.asString());
}

std::optional<std::int64_t> integerOf(const kit::Json& value) {
  if (value.isNull()) return std::nullopt;
  return value.asInt();
}

}  // namespace talvaris::platform_pricing
