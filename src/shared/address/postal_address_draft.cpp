// Editing postal addresses: one text controller per component.
#include "src/shared/address/postal_address_draft.h"

#include "kit/core/errors.h"
#include "kit/ui/text_editing.h"

namespace talvaris {

// Holds an address under edit as one text controller per component key, in the order
// postalAddressComponents() gives, beside an optional legacy line. The reads rebuild a
// PostalAddress from the current controller texts on each call, so typed text counts at once
// without a save step. The legacy line is the fallback when those texts yield no address or no
// street line. After dispose() the keys stay in the list with null pointers, which the loops have
// to allow for.
PostalAddressDraft::PostalAddressDraft(const std::optional<PostalAddress>& address,
                                       std::optional<std::string> legacy)
    : legacy_(address ? std::nullopt : std::move(legacy)) {
  for (const PostalAddressComponent& c : postalAddressComponents()) {
    std::string text = address ? address->component(c.key).value_or("") : std::string();
    controllers_.emplace_back(std::string(c.key),
                              std::make_shared<kit::ui::TextEditingController>(std::move(text)));
  }
}

const std::shared_ptr<kit::ui::TextEditingController>& PostalAddressDraft::controller(
    std::string_view key) const {
  for (const auto& [k, c] : controllers_) {
    if (k == key) return c;
  }
  throw kit::ArgumentError("unknown postal address component: " + std::string(key));
}

std::optional<PostalAddress> PostalAddressDraft::components() const {
  std::vector<std::pair<std::string, std::string>> texts;
  for (const auto& [k, c] : controllers_) {
    if (c) texts.emplace_back(k, c->text());
  }
  return PostalAddress::fromComponents(texts);
}

std::optional<std::string> PostalAddressDraft::formatted() const {
  if (std::optional<PostalAddress> a = components()) return a->format();
  return legacy_;
}

// Falls back further than formatted(): with just the city "Gdynia" typed beside a legacy line,
// formatted() gives "Gdynia" and this still gives the legacy line.
std::optional<std::string> PostalAddressDraft::streetLine() const {
  if (std::optional<PostalAddress> a = components()) {
    if (std::optional<std::string> line = a->streetLine()) return line;
  }
  return legacy_;
}

void PostalAddressDraft::reset(const std::optional<PostalAddress>& address,
                               std::optional<std::string> legacy) {
  legacy_ = (!address || !address->streetLine()) ? std::move(legacy) : std::nullopt;
  // The texts change inside the existing controllers, so fields already bound to them stay bound.
  for (const auto& [k, c] : controllers_) {
    if (c) c->setText(address ? address->component(k).value_or("") : std::string());
  }
}

void PostalAddressDraft::dispose() {
  for (auto& [k, c] : controllers_) c.reset();
}

}  // namespace talvaris
