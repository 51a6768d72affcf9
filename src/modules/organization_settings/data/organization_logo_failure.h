// The text key of a failed logo save or remove, read from the backend's refusal.
//
//   status = organizationLogoFailureKey(future.error());   // "logoConflict" or "logoFailure"
#pragma once

#include <exception>
#include <string>

namespace talvaris::organization_settings {

// The text key of a failed save or remove: "logoConflict" for a refusal with code 40001 or an edge
// function's 409, else "logoFailure".
std::string organizationLogoFailureKey(std::exception_ptr failure);

}  // namespace talvaris::organization_settings
