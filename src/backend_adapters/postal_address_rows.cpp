// The optional postal address column of a row.
#include "src/backend_adapters/postal_address_rows.h"

#include "src/backend_adapters/row_reader.h"

namespace talvaris {

std::optional<PostalAddress> rowPostalAddress(const kit::Json& row, std::string_view key,
                                              std::string_view context) {
  const kit::Json* value = rowValue(row, key, context);
  if (value == nullptr) return std::nullopt;
  return PostalAddress::fromJson(*value);
}

}  // namespace talvaris
