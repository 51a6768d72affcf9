// Typed ids from a test's literals. A blank literal is the test's own mistake and throws.
//
//   world.signIn(talvaris::testing::testProfile("p1"));
#pragma once
#include <set>
#include <string>
#include <string_view>

#include "src/core/ids.h"

namespace talvaris::testing {

inline ProfileId testProfile(std::string_view text) {
  return ProfileId::require(text, "profileId");
}

inline OrganizationId testOrganization(std::string_view text) {
  return OrganizationId::require(text, "organizationId");
}

inline CustomerId testCustomer(std::string_view text) {
  return CustomerId::require(text, "customerId");
}

inline std::set<OrganizationId> testOrganizations(const std::set<std::string>& texts) {
  std::set<OrganizationId> typed;
  for (const std::string& text : texts) typed.insert(testOrganization(text));
  return typed;
}

}  // namespace talvaris::testing
