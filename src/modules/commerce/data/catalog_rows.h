// The loosely typed lists and maps of a commerce reply, read the one way every commerce reader and screen
// shares: null is empty, another kind is a kit::FormatError.
//
//   for (const kit::Json& product : catalogRows(catalogMap(snapshot["catalog"])["products"])) ...
#pragma once

#include <vector>

#include "kit/json/json.h"

namespace talvaris::commerce {

// A list (or null: empty) of maps, each through catalogMap. Another kind is a kit::FormatError.
std::vector<kit::Json> catalogRows(const kit::Json& value);
// A map (or null: an empty map). Another kind is a kit::FormatError.
kit::Json catalogMap(const kit::Json& value);

}  // namespace talvaris::commerce
