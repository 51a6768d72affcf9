// AppUser: the signed-in person as the identity session publishes it (the profile id equals the backend
// auth user id). Built from a `profiles` row and never changed afterwards.
#pragma once
#include <string>

#include "src/core/ids.h"

namespace talvaris {

struct AppUser {
  ProfileId id;
  std::string firstName;
  std::string lastName;
  std::string email;  // may be empty
  bool isActive = true;

  friend bool operator==(const AppUser&, const AppUser&) = default;
};

}  // namespace talvaris
