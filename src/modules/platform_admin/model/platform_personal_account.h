// PlatformPersonalAccount: one personal account of the platform (a person who can sign in), as the
// operator's overview lists it.
#pragma once

#include <string>

#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris::platform_admin {

struct PlatformPersonalAccount {
  ProfileId id;
  std::string firstName;  // trimmed; empty when absent
  std::string lastName;
  std::string email;
  bool isActive = false;  // only a JSON true
  kit::DateTime createdAt;
};

}  // namespace talvaris::platform_admin
