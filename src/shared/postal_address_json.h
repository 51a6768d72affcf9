// PostalAddress to and from its JSON object (component key to text).
//
//   std::optional<talvaris::PostalAddress> a = talvaris::postalAddressFromJson(row.contains("x") ? &row["x"]
//   : nullptr);
#pragma once

#include <optional>

#include "kit/json/json.h"
#include "src/shared/postal_address.h"

namespace talvaris {

// None (a null pointer or JSON null) gives none; not an object: kit::FormatError "Invalid postal address";
// a component that is neither null nor text: "Invalid postal address field". Other keys are ignored.
std::optional<PostalAddress> postalAddressFromJson(const kit::Json* value);
// The component object, only the components present.
kit::Json postalAddressToJson(const PostalAddress& address);
// The object, or null without an address.
kit::Json optionalPostalAddressToJson(const std::optional<PostalAddress>& address);

}  // namespace talvaris
