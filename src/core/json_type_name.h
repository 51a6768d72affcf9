// The name of a JSON value's type as the backend readers' format errors give it ("String", "int",
// "double", "bool", "List", "Map", "Null").
//
//   throw kit::FormatError("x must be a String, got: " + talvaris::jsonTypeName(&value));
#pragma once
#include <string>

#include "kit/json/json.h"

namespace talvaris {

// A missing value (null pointer) is "Null".
std::string jsonTypeName(const kit::Json* value);

}  // namespace talvaris
