/*
 * Checks the role texts in both directions and the split between staff and customers. The first
 * test runs a table of accepted and refused texts, the second asks about each role directly.
 */
#include "src/platform/membership_role.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace talvaris {
namespace {

TEST(MembershipRole, OnlyTheThreeWireTextsNameARoleAndEachReadsBackAsItsText) {
  struct Case {
    std::string text;
    std::optional<MembershipRole> role;
  };
  // The refused texts probe exact matching: an empty text, a capital letter, a leading space and
  // two names outside the table.
  for (const Case& c : std::initializer_list<Case>{{"owner", MembershipRole::owner},
                                                   {"member", MembershipRole::member},
                                                   {"customer", MembershipRole::customer},
                                                   {"", std::nullopt},
                                                   {"Owner", std::nullopt},
                                                   {" member", std::nullopt},
                                                   {"technician", std::nullopt},
                                                   {"platform_owner", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(membershipRoleFromWire(c.text), c.role);
    // Refused texts have no role to read back, so only the accepted ones make the round trip.
    if (c.role) EXPECT_EQ(membershipRoleWire(*c.role), c.text);
  }
}

TEST(MembershipRole, OwnersAndMembersAreTheOrganizationsStaffCustomersAreNot) {
  EXPECT_TRUE(isOrganizationStaffRole(MembershipRole::owner));
  EXPECT_TRUE(isOrganizationStaffRole(MembershipRole::member));
  EXPECT_FALSE(isOrganizationStaffRole(MembershipRole::customer));
}

}  // namespace
}  // namespace talvaris
