// Invitation material.
#include "src/invitations/invitation_material.h"

#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/core/web_address.h"

namespace talvaris {

namespace {

// Classifies pasted text as a usable invitation token or as a kind of refusal.
// parseInvitationPersonInput trims and bounds the input, then sends anything with address features
// through the path and query checks, and the rest straight to the token check. Both routes end in
// parseRawInvitationMaterial, so a token meets the same length and character rules either way. The
// functions share no state.
constexpr std::size_t kInvitationInputLimit = 2048;
constexpr std::size_t kInvitationMaterialLimit = 512;
constexpr std::size_t kInvitationMaterialMinimum = 4;

bool isMaterialCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-' || c == '~' || c == '=';
}

InvitationMaterialParse parseRawInvitationMaterial(std::string_view text) {
  // Length is tested before characters, so 600 spaces and letters mixed report tooLong, while
  // "abc" reports invalid.
  const std::size_t length = kit::text::utf16Length(text);
  if (length > kInvitationMaterialLimit) return {.kind = InvitationMaterialKind::tooLong};
  if (length < kInvitationMaterialMinimum) return {.kind = InvitationMaterialKind::invalid};
  for (char c : text) {
    if (!isMaterialCharacter(c)) return {.kind = InvitationMaterialKind::invalid};
  }
  return {.material = std::string(text), .kind = InvitationMaterialKind::material};
}

bool isActivationPath(std::string_view path) {
  std::string_view trimmed = kit::text::trim(path);
  // Drops one trailing slash: "/activate/" passes, "/activate//" does not. The size test keeps a
  // lone "/" whole.
  if (trimmed.size() > 1 && trimmed.back() == '/') trimmed.remove_suffix(1);
  return trimmed == "/activate";
}

bool looksLikeAddress(const WebAddress& address, std::string_view text) {
  return !address.scheme.empty() || address.hasAuthority || !address.host.empty() || address.query ||
         address.fragment || (!text.empty() && text.front() == '/');
}

InvitationMaterialParse parseActivationAddress(const WebAddress& address) {
  if (!isActivationPath(address.path)) return {.kind = InvitationMaterialKind::invalid};
  const std::vector<std::string> tokens = address.queryValues("invitation_token");
  const std::vector<std::string> invitationCodes = address.queryValues("invitation_code");
  const std::vector<std::string> codes = address.queryValues("code");
  // Repeats are refused before mixtures are looked at, so two tokens plus one code give invalid,
  // not ambiguous.
  if (tokens.size() > 1 || invitationCodes.size() > 1 || codes.size() > 1) {
    return {.kind = InvitationMaterialKind::invalid};
  }
  if (!tokens.empty() && (!invitationCodes.empty() || !codes.empty())) {
    return {.kind = InvitationMaterialKind::ambiguous};
  }
  // Reached with a code alone or with no known parameter; neither yields material.
  if (tokens.empty()) return {.kind = InvitationMaterialKind::invalid};
  return parseRawInvitationMaterial(tokens.front());
}

}  // namespace

InvitationMaterialParse parseInvitationPersonInput(std::string_view input) {
  const std::string_view trimmed = kit::text::trim(input);
  if (trimmed.empty()) return {.kind = InvitationMaterialKind::empty};
  if (kit::text::utf16Length(trimmed) > kInvitationInputLimit)
    return {.kind = InvitationMaterialKind::tooLong};
  // A parsed address without any address feature, such as one holding just a path, falls through
  // to the bare token check.
  if (std::optional<WebAddress> address = WebAddress::parse(trimmed);
      address && looksLikeAddress(*address, trimmed)) {
    return parseActivationAddress(*address);
  }
  return parseRawInvitationMaterial(trimmed);
}

std::optional<std::string_view> invitationMaterialValidationKey(InvitationMaterialKind kind) {
  switch (kind) {
    case InvitationMaterialKind::material:
      return std::nullopt;
    case InvitationMaterialKind::empty:
      return "materialEmpty";
    case InvitationMaterialKind::tooLong:
      return "materialTooLong";
    case InvitationMaterialKind::invalid:
    case InvitationMaterialKind::ambiguous:
      return "materialInvalid";
  }
  // Reached only by a value outside the enumerators.
  return "materialInvalid";
}

std::optional<std::string> invitationPersonInputFromActivationRoute(const std::string& entryAddress) {
  std::optional<WebAddress> address = WebAddress::parse(entryAddress);
  // Tests only the shape. An address with just a fragment or a code passes here, yet
  // parseInvitationPersonInput answers invalid for it.
  if (!address || !isActivationPath(address->path) || (!address->query && !address->fragment))
    return std::nullopt;
  return entryAddress;
}

}  // namespace talvaris
