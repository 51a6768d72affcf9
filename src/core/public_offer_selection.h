// The public offer a link from the maker's public pages carries through sign-in: a price version and a
// preset version, read from "/public-offer", rebuilt as the canonical offer address, and wrapped as the
// `returnTo` of the web application's sign-in address.
//
//   auto offer = talvaris::PublicOfferSelection::fromEntry(*talvaris::WebAddress::parse(entry));
//   auto login = talvaris::publicOfferAuthenticationCallback(entryAddress, webAppHost);
#pragma once

#include <optional>
#include <string>

#include "src/core/ids.h"
#include "src/core/web_address.h"

namespace talvaris {

struct PublicOfferSelection {
  PriceVersionId priceVersionId;    // lower-case UUID
  PresetVersionId presetVersionId;  // lower-case UUID

  // The path must be exactly "/public-offer", without a fragment; each id exactly once, in UUID form.
  static std::optional<PublicOfferSelection> fromEntry(const WebAddress& entry);
  // "/public-offer?priceVersionId=...&presetVersionId=..." and `lang` when it is "pl", "en" or "de".
  std::string toUri(const std::optional<std::string>& lang) const;

  friend bool operator==(const PublicOfferSelection&, const PublicOfferSelection&) = default;
};

// The offer address carried by the entry's single `returnTo` (at most 512 characters, relative, no
// fragment), with the entry's `lang`; none otherwise.
std::optional<std::string> publicOfferLoginReturn(const WebAddress& entry);

// The web application's sign-in address on `webAppHost` whose `returnTo` is the entry's offer (the entry
// itself, or its `returnTo`); none without an offer or a host.
std::optional<std::string> publicOfferAuthenticationCallback(const WebAddress& entry,
                                                             const std::string& webAppHost);

}  // namespace talvaris
