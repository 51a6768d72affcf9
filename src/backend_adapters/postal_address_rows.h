// The optional postal address column of a row ("address_components" in customers' locations, suppliers
// and billing profiles).
#pragma once

#include <optional>
#include <string_view>

#include "kit/json/json.h"
#include "src/shared/values/postal_address.h"

namespace talvaris {

// None when the column is absent or null; otherwise PostalAddress::fromJson's rules and errors.
std::optional<PostalAddress> rowPostalAddress(const kit::Json& row, std::string_view key,
                                              std::string_view context);

}  // namespace talvaris
