// Commerce reply lists and maps.
#include "src/modules/commerce/data/catalog_rows.h"

#include "kit/core/errors.h"

namespace talvaris::commerce {

// A null element stays as an empty map, so [null, {}] gives two rows and positions are kept. One
// element of another kind fails the whole list.
std::vector<kit::Json> catalogRows(const kit::Json& value) {
  if (value.isNull()) return {};
  if (!value.isArray()) throw kit::FormatError("Commerce catalogue: a list expected");
  std::vector<kit::Json> rows;
  rows.reserve(value.size());
  for (const kit::Json& element : value.elements()) rows.push_back(catalogMap(element));
  return rows;
}

// Looking up keys in the result needs no null check first.
kit::Json catalogMap(const kit::Json& value) {
  if (value.isNull()) return kit::Json::object();
  if (!value.isObject()) throw kit::FormatError("Commerce catalogue: a map expected");
  return value;
}

}  // namespace talvaris::commerce
