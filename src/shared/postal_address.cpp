// PostalAddress: the components kept and the street line.
#include "src/shared/postal_address.h"

#include "kit/text/trim.h"

namespace talvaris {

// Reduces loose name and value pairs to an address with a fixed key order, then answers lookups
// from what was kept. The key array drives the filtering, so its order becomes the order of the
// stored components, and equality compares them in that order.
const std::array<std::string_view, 8>& PostalAddress::componentKeys() {
  static const std::array<std::string_view, 8> keys = {"street", "buildingNumber", "unitNumber", "postalCode",
                                                       "city",   "region",         "country",    "line2"};
  return keys;
}

std::optional<PostalAddress> PostalAddress::fromComponents(
    const std::vector<std::pair<std::string, std::string>>& components) {
  PostalAddress address;
  for (std::string_view key : componentKeys()) {
    for (const auto& [name, value] : components) {
      if (name != key) continue;
      std::string trimmed(kit::text::trim(value));
      if (!trimmed.empty()) address.components_.emplace_back(std::string(key), std::move(trimmed));
      // The first pair with a key decides: a blank first "city" drops the city even if a later
      // "city" has text.
      break;
    }
  }
  if (address.components_.empty()) return std::nullopt;
  return address;
}

std::optional<std::string> PostalAddress::component(std::string_view key) const {
  for (const auto& [name, value] : components_) {
    if (name == key) return value;
  }
  return std::nullopt;
}

std::optional<std::string> PostalAddress::streetLine() const {
  std::string number;
  for (std::string_view key : {std::string_view("buildingNumber"), std::string_view("unitNumber")}) {
    // "12" and "3" give "12/3", after street "Długa" the line "Długa 12/3"; a unit alone gives
    // "Długa 3", without a slash.
    if (auto part = component(key)) number += (number.empty() ? "" : "/") + *part;
  }
  std::string line = component("street").value_or("");
  if (!number.empty()) line += (line.empty() ? "" : " ") + number;
  if (line.empty()) return std::nullopt;
  return line;
}

}  // namespace talvaris
