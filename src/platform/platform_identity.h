// PlatformIdentity: the signed-in person as the platform sees it, with the system roles the platform
// supports (only "platform_owner" is ever kept).
#pragma once
#include <set>
#include <string>

#include "src/core/ids.h"

namespace talvaris {

struct PlatformIdentity {
  ProfileId id;
  std::string firstName;
  std::string lastName;
  std::string email;
  std::set<std::string> systemRoleKeys{};

  friend bool operator==(const PlatformIdentity&, const PlatformIdentity&) = default;
};

}  // namespace talvaris
