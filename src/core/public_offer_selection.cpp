// The public offer selection read from its entry address.
#include "src/core/public_offer_selection.h"

namespace talvaris {

namespace {

// Checks the 8-4-4-4-12 layout: hyphens at indexes 8, 13, 18 and 23, hex digits of either case
// elsewhere. The version and variant digits are not looked at, so a UUID of zeros passes.
bool isOfferIdentifier(const std::string& text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

// Lower-cases the id so that two spellings of one UUID give equal selections and the same rebuilt
// address. The form is checked first, so the loop meets only hex digits and hyphens.
std::optional<std::string> offerIdentifier(const WebAddress& entry, std::string_view name) {
  std::optional<std::string> value = entry.singleQueryValue(name);
  if (!value || !isOfferIdentifier(*value)) return std::nullopt;
  for (char& c : *value) {
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
  }
  return value;
}

}  // namespace

std::optional<PublicOfferSelection> PublicOfferSelection::fromEntry(const WebAddress& entry) {
  if (entry.path != "/public-offer" || entry.fragment) return std::nullopt;
  std::optional<std::string> price = offerIdentifier(entry, "priceVersionId");
  std::optional<std::string> preset = offerIdentifier(entry, "presetVersionId");
  if (!price || !preset) return std::nullopt;
  // A UUID is never blank.
  return PublicOfferSelection{.priceVersionId = PriceVersionId::require(*price),
                              .presetVersionId = PresetVersionId::require(*preset)};
}

// Builds the address from the two ids alone, so other parameters of the entry are dropped. The
// fixed order gives one address per selection and language; an unsupported `lang` such as "fr" is
// left out.
std::string PublicOfferSelection::toUri(const std::optional<std::string>& lang) const {
  std::vector<std::pair<std::string, std::string>> query{{"priceVersionId", priceVersionId.value()},
                                                         {"presetVersionId", presetVersionId.value()}};
  if (std::optional<std::string> language = supportedLanguageParameter(lang)) {
    query.emplace_back("lang", *language);
  }
  return "/public-offer?" + buildQuery(query);
}

std::optional<std::string> publicOfferLoginReturn(const WebAddress& entry) {
  std::optional<std::string> returnTo = entry.singleQueryValue("returnTo");
  if (!returnTo || returnTo->size() > 512) return std::nullopt;
  std::optional<WebAddress> inner = WebAddress::parse(*returnTo);
  // Both tests are needed for a relative address: a text starting with "//host" has no scheme but
  // does have an authority.
  if (!inner || !inner->scheme.empty() || inner->hasAuthority || inner->fragment) return std::nullopt;
  std::optional<PublicOfferSelection> selection = PublicOfferSelection::fromEntry(*inner);
  if (!selection) return std::nullopt;
  // The language is the outer entry's; a `lang` inside `returnTo` is dropped with the rest of its
  // text.
  return selection->toUri(entry.singleQueryValue("lang"));
}

std::optional<std::string> publicOfferAuthenticationCallback(const WebAddress& entry,
                                                             const std::string& webAppHost) {
  if (webAppHost.empty()) return std::nullopt;
  const std::optional<std::string> lang = supportedLanguageParameter(entry.singleQueryValue("lang"));
  std::optional<std::string> target;
  // An entry that is itself an offer wins, and its `returnTo` is then not read.
  if (std::optional<PublicOfferSelection> selection = PublicOfferSelection::fromEntry(entry)) {
    target = selection->toUri(lang);
  } else {
    target = publicOfferLoginReturn(entry);
  }
  if (!target) return std::nullopt;
  std::vector<std::pair<std::string, std::string>> query{{"returnTo", *target}};
  // The language goes out twice: inside `returnTo` for the offer page, and here for the sign-in
  // page.
  if (lang) query.emplace_back("lang", *lang);
  return httpsAddress(webAppHost, "/login", query);
}

}  // namespace talvaris
