// PostalAddress: a structured address of up to eight trimmed, non-empty components under fixed keys
// ("street", "buildingNumber", "unitNumber", "postalCode", "city", "region", "country", "line2").
//
//   auto address = talvaris::PostalAddress::fromComponents({{"street", "Długa"}, {"city", " Łódź "}});
//   address->component("city");  // "Łódź"
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvaris {

class PostalAddress {
 public:
  // The component keys in their order.
  static const std::array<std::string_view, 8>& componentKeys();

  // Keeps the trimmed, non-empty components of known keys in key order; none when nothing is left.
  static std::optional<PostalAddress> fromComponents(
      const std::vector<std::pair<std::string, std::string>>& components);

  // The kept components in key order.
  const std::vector<std::pair<std::string, std::string>>& components() const { return components_; }
  std::optional<std::string> component(std::string_view key) const;
  // The street, then a blank and building and unit number joined by "/"; none when empty.
  std::optional<std::string> streetLine() const;

  friend bool operator==(const PostalAddress&, const PostalAddress&) = default;

 private:
  PostalAddress() = default;
  std::vector<std::pair<std::string, std::string>> components_;
};

}  // namespace talvaris
