// PostalAddress's JSON object.
#include "src/shared/postal_address_json.h"

#include "kit/core/errors.h"

namespace talvaris {

// Converts between an address and its JSON object. Reading checks only the JSON types and leaves
// trimming and dropping blanks to fromComponents, so an object with nothing but blank texts yields
// no address; writing emits the kept components.
std::optional<PostalAddress> postalAddressFromJson(const kit::Json* value) {
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_object()) throw kit::FormatError("Invalid postal address");
  std::vector<std::pair<std::string, std::string>> components;
  for (std::string_view key : PostalAddress::componentKeys()) {
    auto it = value->find(key);
    // An absent key and a null one count the same; only a value of another type throws, which
    // rejects the whole address.
    if (it == value->end() || it->is_null()) continue;
    if (!it->is_string()) throw kit::FormatError("Invalid postal address field");
    components.emplace_back(std::string(key), it->get<std::string>());
  }
  return PostalAddress::fromComponents(components);
}

kit::Json postalAddressToJson(const PostalAddress& address) {
  kit::Json object = kit::Json::object();
  for (const auto& [key, value] : address.components()) object[key] = value;
  return object;
}

kit::Json optionalPostalAddressToJson(const std::optional<PostalAddress>& address) {
  if (!address) return nullptr;
  return postalAddressToJson(*address);
}

}  // namespace talvaris
