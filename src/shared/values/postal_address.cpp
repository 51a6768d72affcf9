// Reading and formatting postal addresses.
#include "src/shared/values/postal_address.h"

#include "kit/core/errors.h"
#include "kit/text/trim.h"

namespace talvaris {

namespace {

// The separator goes in only between two non-empty parts, so a missing part leaves no stray one:
// "5" then "3" with "/" gives "5/3", while "" then "3" gives "3".
void appendPart(std::string& out, std::string_view part, std::string_view separator) {
  if (part.empty()) return;
  if (!out.empty()) out += separator;
  out += part;
}

}  // namespace

// This order is the one fromComponents stores and toJson writes. streetLine and format look the
// keys up by literal, so a key renamed here must be renamed there too, or that part silently drops
// out of the text.
const std::array<PostalAddressComponent, 8>& postalAddressComponents() {
  static const std::array<PostalAddressComponent, 8> kComponents{{
      {"street", 140, "postalStreet"},
      {"buildingNumber", 40, "postalBuildingNumber"},
      {"unitNumber", 30, "postalUnitNumber"},
      {"postalCode", 20, "partyPostalCode"},
      {"city", 120, "partyCity"},
      {"region", 100, "partyRegion"},
      {"country", 80, "partyAddressCountry"},
      {"line2", 140, "partyAddressLine2"},
  }};
  return kComponents;
}

std::optional<PostalAddress> PostalAddress::fromJson(const std::optional<kit::Json>& value) {
  if (!value) return std::nullopt;
  return fromJson(*value);
}

std::optional<PostalAddress> PostalAddress::fromJson(const kit::Json& value) {
  if (value.isNull()) return std::nullopt;
  if (!value.isObject()) throw kit::FormatError("Invalid postal address");
  std::vector<std::pair<std::string, std::string>> texts;
  for (const PostalAddressComponent& c : postalAddressComponents()) {
    const kit::Json* found = value.find(c.key);
    // A null component counts as missing. Keys outside the table are never looked up, so extra
    // members of the object are ignored without an error.
    if (found == nullptr || found->isNull()) continue;
    if (!found->isString()) throw kit::FormatError("Invalid postal address field");
    texts.emplace_back(std::string(c.key), std::string(found->asString()));
  }
  return fromComponents(texts);
}

std::optional<PostalAddress> PostalAddress::fromComponents(
    const std::vector<std::pair<std::string, std::string>>& texts) {
  PostalAddress address;
  // Walking the table on the outside puts the components in the fixed order whatever the order of
  // the input, so operator==, which compares the vectors, treats the same parts given in another
  // order as equal.
  for (const PostalAddressComponent& c : postalAddressComponents()) {
    for (const auto& [key, text] : texts) {
      if (key != c.key) continue;
      std::string_view trimmed = kit::text::trim(text);
      if (!trimmed.empty()) address.components_.emplace_back(std::string(c.key), std::string(trimmed));
      // The first entry of a key decides, even when it is blank: "city" given as " " and then as
      // "Gdynia" leaves no city.
      break;
    }
  }
  if (address.components_.empty()) return std::nullopt;
  return address;
}

std::optional<std::string> PostalAddress::component(std::string_view key) const {
  for (const auto& [k, v] : components_) {
    if (k == key) return v;
  }
  return std::nullopt;
}

std::optional<std::string> PostalAddress::streetLine() const {
  std::string number;
  appendPart(number, component("buildingNumber").value_or(""), "/");
  appendPart(number, component("unitNumber").value_or(""), "/");
  std::string line;
  appendPart(line, component("street").value_or(""), " ");
  appendPart(line, number, " ");
  if (line.empty()) return std::nullopt;
  return line;
}

std::string PostalAddress::format(const std::optional<std::string>& legacyStreet) const {
  std::string out;
  std::optional<std::string> street = streetLine();
  // The legacy street stands in only when street, building and unit are all missing. With only
  // unit "3" present, the line starts with "3" and the legacy street is not used.
  appendPart(out, street ? *street : legacyStreet.value_or(""), ", ");
  appendPart(out, component("line2").value_or(""), ", ");
  // Postal code and city are joined by a space first, so the comma-separated line takes them as
  // one part, and an address with neither gets no empty slot.
  std::string place;
  appendPart(place, component("postalCode").value_or(""), " ");
  appendPart(place, component("city").value_or(""), " ");
  appendPart(out, place, ", ");
  appendPart(out, component("region").value_or(""), ", ");
  appendPart(out, component("country").value_or(""), ", ");
  return out;
}

kit::Json PostalAddress::toJson() const {
  kit::JsonObjectBuilder out;
  for (const auto& [k, v] : components_) out.set(k, v);
  return out.build();
}

}  // namespace talvaris
