// JSON type names for format errors.
#include "src/core/json_type_name.h"

namespace talvaris {

std::string jsonTypeName(const kit::Json* value) {
  if (!value || value->isNull()) return "Null";
  if (value->isString()) return "String";
  if (value->isBool()) return "bool";
  if (value->isInteger()) return "int";
  if (value->isNumber()) return "double";
  if (value->isArray()) return "List";
  return "Map";
}

}  // namespace talvaris
