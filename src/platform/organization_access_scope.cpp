// The access scope's cache key.
#include "src/platform/organization_access_scope.h"

#include <string_view>

namespace talvaris {

// Puts before the kind and the customer id each one's own length in bytes and a colon, then joins
// them.
std::string OrganizationAccessScope::cacheKey() const {
  const std::string_view k = kind();
  const std::string& customer = customerId_.value();
  return std::to_string(k.size()) + ":" + std::string(k) + std::to_string(customer.size()) + ":" + customer;
}

}  // namespace talvaris
