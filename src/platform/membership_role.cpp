// The membership role's wire texts.
#include "src/platform/membership_role.h"

#include <utility>

namespace talvaris {

namespace {

// Translates roles to wire texts and back through one table, so the two directions cannot
// disagree.
constexpr std::pair<MembershipRole, std::string_view> kWire[] = {
    {MembershipRole::owner, "owner"},
    {MembershipRole::member, "member"},
    {MembershipRole::customer, "customer"},
};

}  // namespace

std::optional<MembershipRole> membershipRoleFromWire(std::string_view text) {
  for (const auto& [role, wire] : kWire)
    if (wire == text) return role;
  return std::nullopt;
}

// The view points into string literals, so it stays valid for the program's life.
std::string_view membershipRoleWire(MembershipRole role) {
  for (const auto& [known, wire] : kWire)
    if (known == role) return wire;
  // Reached only by a value without a row in the table, which gives an empty view.
  return {};
}

bool isOrganizationStaffRole(MembershipRole role) {
  return role == MembershipRole::owner || role == MembershipRole::member;
}

}  // namespace talvaris
