// The backend refusals the operator's screens tell apart, one table each: the organization actions' error
// codes and the global catalogue's refusal fragments, each with the text key it shows. The stand-in
// refuses with the same codes and fragments.
#pragma once

#include <string_view>

namespace talvaris::platform_admin {

struct RefusalText {
  std::string_view refusal;  // a database error code, or a fragment of the error's text
  std::string_view textKey;  // a PlatformAdminTexts key
};

// A failed organization action, by the code of its database error.
inline constexpr RefusalText kOrganizationRefusalCodes[] = {
    {"42501", "adminOrgAccessUnconfirmed"},   // the operator's access does not allow it
    {"40001", "adminOrgConflict"},            // the data changed meanwhile
    {"P5352", "adminOrgArchiveOpenRentals"},  // the organization still has open rentals
};

// A failed catalogue change, by the first fragment its text contains, in this order.
// polish-wire: the backend's refusal to archive a supplier with an active global part
inline constexpr RefusalText kCatalogRefusalFragments[] = {
    {"aktywnej części globalnej", "adminInventoryActivePartsDenial"},
    {"duplicate", "adminInventoryDuplicate"},
    {"23505", "adminInventoryDuplicate"},
};

}  // namespace talvaris::platform_admin
