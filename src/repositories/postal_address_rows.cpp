// The optional postal address column of a row.
#include "src/repositories/postal_address_rows.h"

#include "src/repositories/row_reader.h"

namespace talvaris {

std::optional<PostalAddress> rowPostalAddress(const kit::Json& row, std::string_view key,
                                              std::string_view context) {
  const kit::Json* value = rowValue(row, key, context);
  if (value == nullptr) return std::nullopt;
  return PostalAddress::fromJson(*value);
}

}  // namespace talvaris
