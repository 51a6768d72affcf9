// The type name of a backend reply value as the strict readers' Polish messages name it ("String",
// "int", "bool", "Null", ...).
#pragma once
#include <string>

#include "kit/json/json.h"

namespace talvaris {

// Null for an absent value.
std::string backendValueTypeName(const kit::Json* value);

}  // namespace talvaris
