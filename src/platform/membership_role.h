// MembershipRole: a person's role in one organization. The membership's reader turns the wire text into
// it; everything past the reader compares the value, never the text.
//
//   if (fingerprint->membershipRole == talvaris::MembershipRole::member) keys = grantedKeys();
#pragma once

#include <optional>
#include <string_view>

namespace talvaris {

enum class MembershipRole {
  owner,     // runs the organization: every capability
  member,    // a worker: the capabilities granted to them
  customer,  // a customer's person: the customer portal only
};

// The role the wire text names exactly ("owner", "member", "customer"), else none.
std::optional<MembershipRole> membershipRoleFromWire(std::string_view text);
// The role's wire text.
std::string_view membershipRoleWire(MembershipRole role);
// True for the organization's own people (owner and member), not a customer.
bool isOrganizationStaffRole(MembershipRole role);

}  // namespace talvaris
