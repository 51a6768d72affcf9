// The access scope's cache key.
#include "src/platform/organization_access_scope.h"

#include <string_view>

namespace talvaris {

std::string OrganizationAccessScope::cacheKey() const {
  const std::string_view k = kind();
  return std::to_string(k.size()) + ":" + std::string(k) + std::to_string(customerId_.size()) + ":" +
         customerId_;
}

}  // namespace talvaris
