// Invitation material: what a person pastes or types to answer an access invitation (a link to
// "/activate" with `invitation_token`, or the bare token), turned into the token or into the reason it is
// refused. One-time codes are typed on the activation page and are never taken from a link.
//
//   InvitationMaterialParse p = talvaris::parseInvitationPersonInput(pasted);
//   if (auto key = invitationMaterialValidationKey(p.kind)) showError(strings.text(*key));  //
//   InvitationStrings
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace talvaris {

enum class InvitationMaterialKind { material, empty, tooLong, invalid, ambiguous };

struct InvitationMaterialParse {
  std::optional<std::string> material{};  // only for kind material, exactly as accepted
  InvitationMaterialKind kind = InvitationMaterialKind::invalid;
  friend bool operator==(const InvitationMaterialParse&, const InvitationMaterialParse&) = default;
};

// Input of at most 2048 characters (trimmed): an address whose path is "/activate" carrying one
// `invitation_token` in its query (a fragment is never read), or a bare token of 4 to 512 characters of
// A-Z a-z 0-9 . _ - ~ =.
InvitationMaterialParse parseInvitationPersonInput(std::string_view input);

// The InvitationStrings key of a refused kind's message; none for material.
std::optional<std::string_view> invitationMaterialValidationKey(InvitationMaterialKind kind);

// The whole entry address when its path is "/activate" and it has a query or a fragment; else none.
std::optional<std::string> invitationPersonInputFromActivationRoute(const std::string& entryAddress);

}  // namespace talvaris
