// PostalAddress: a structured address of up to eight trimmed, non-empty components with a JSON object of
// the same keys (its editable form is PostalAddressDraft, src/shared/address/postal_address_draft.h).
//
//   std::optional<talvaris::PostalAddress> a = talvaris::PostalAddress::fromJson(row["address"]);
//   a->format();                    // "Długa 5/3, 00-001 Warszawa, PL"
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/json/json.h"

namespace talvaris {

struct PostalAddressComponent {
  std::string_view key;       // also the JSON key
  std::size_t maxCodePoints;  // the form's limit, in Unicode code points
  std::string_view labelKey;  // the AddressTexts key of the field's label
};

// The eight components in their fixed order.
const std::array<PostalAddressComponent, 8>& postalAddressComponents();

class PostalAddress {
 public:
  // None stays none; an object gives the address of its text components (trimmed, non-empty; none when
  // nothing is left). Not an object: kit::FormatError "Invalid postal address"; a component that is
  // neither text nor null: "Invalid postal address field". Lengths are not checked here.
  static std::optional<PostalAddress> fromJson(const std::optional<kit::Json>& value);
  static std::optional<PostalAddress> fromJson(const kit::Json& value);
  // From component texts by key (the same rules as JSON).
  static std::optional<PostalAddress> fromComponents(
      const std::vector<std::pair<std::string, std::string>>& texts);

  // The present components in the fixed order.
  const std::vector<std::pair<std::string, std::string>>& components() const { return components_; }
  std::optional<std::string> component(std::string_view key) const;

  // "street building/unit", or none when all three are missing.
  std::optional<std::string> streetLine() const;
  // One line: street line (else `legacyStreet`), line 2, "postalCode city", region, country.
  std::string format(const std::optional<std::string>& legacyStreet = std::nullopt) const;
  kit::Json toJson() const;

  friend bool operator==(const PostalAddress&, const PostalAddress&) = default;

 private:
  PostalAddress() = default;
  std::vector<std::pair<std::string, std::string>> components_;
};

}  // namespace talvaris
