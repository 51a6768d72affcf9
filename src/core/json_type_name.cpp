// JSON type names for format errors.
#include "src/core/json_type_name.h"

namespace talvaris {

std::string jsonTypeName(const kit::Json* value) {
  if (!value || value->is_null()) return "Null";
  if (value->is_string()) return "String";
  if (value->is_boolean()) return "bool";
  if (value->is_number_integer()) return "int";
  if (value->is_number()) return "double";
  if (value->is_array()) return "List";
  return "Map";
}

}  // namespace talvaris
