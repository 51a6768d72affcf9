// CustomerPortalStrings: the texts of the customer portal (page, sections, device details, portal service
// requests and the customer card's portal access) in the scope's language;
// `resolveCustomerPortalSectionLabel` turns a contributed section's label key into its title.
//
//   talvaris::customer_portal::CustomerPortalStrings(*talvaris::lookupAppLocalizations("en")).title();  //
//   "Customer portal"
#pragma once

#include <span>

#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::customer_portal {

class CustomerPortalStrings : public AreaStrings {
 public:
  explicit CustomerPortalStrings(const AppLocalizations& localizations) : AreaStrings(localizations) {}
  static CustomerPortalStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/customer_portal/texts/customer_portal_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  // "{prefix}{role}".
  std::string rolePrefixed(std::string_view role) const;

 private:
  std::string_view row(std::string_view name) const;
};

// A contributed portal section's title: "customerCasesSectionTitle" and "portalServiceRequestListTitle" are
// keys of this table (Polish, English, otherwise German); any other label comes back as it is.
std::string resolveCustomerPortalSectionLabel(const AppLocalizations& localizations, std::string_view label);

// The rows of customer_portal_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> customerPortalTextTable();

}  // namespace talvaris::customer_portal
