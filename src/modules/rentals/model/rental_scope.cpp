// The rentals scope's organization and profile.
#include "src/modules/rentals/model/rental_scope.h"

namespace talvaris::rentals {

std::string RentalScope::organizationId() const {
  return snapshot.fingerprint ? snapshot.fingerprint->organizationId.value() : std::string();
}

std::string RentalScope::profileId() const {
  return snapshot.fingerprint ? snapshot.fingerprint->identityId.value() : std::string();
}

}  // namespace talvaris::rentals
