// The text keys of the operator's failed actions, read from the backend's refusal by the tables of
// model/platform_admin_refusals.h.
//
//   std::string key(talvaris::platform_admin::platformOrganizationFeedbackKey(failure,
//   "adminOrgArchiveUnconfirmed"));
#pragma once

#include <exception>
#include <string_view>

namespace talvaris::platform_admin {

// The text key of a failed archive: the first refusal fragment its text holds, else
// "adminInventoryUnconfirmed".
std::string_view globalCatalogMessageKey(const std::exception_ptr& error);

// The text key of a failed organization action: a backend refusal whose code the refusal table names gives
// its key; any other code or error gives `fallback`.
std::string_view platformOrganizationFeedbackKey(const std::exception_ptr& error, std::string_view fallback);

}  // namespace talvaris::platform_admin
