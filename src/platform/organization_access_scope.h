// OrganizationAccessScope: a membership's restriction to a part of an organization. The only kind is the
// customer portal, with the customer id.
//
//   talvaris::OrganizationAccessScope scope(talvaris::CustomerId::require("c-1"));
//   scope.cacheKey();  // "15:customer_portal3:c-1"
#pragma once

#include <string>

#include "src/core/ids.h"

namespace talvaris {

class OrganizationAccessScope {
 public:
  explicit OrganizationAccessScope(CustomerId customerId) : customerId_(std::move(customerId)) {}

  static constexpr const char* kind() { return "customer_portal"; }
  const CustomerId& customerId() const { return customerId_; }
  // Length-prefixed, so that no two scopes share a cache key.
  std::string cacheKey() const;

  friend bool operator==(const OrganizationAccessScope&, const OrganizationAccessScope&) = default;

 private:
  CustomerId customerId_;
};

}  // namespace talvaris
