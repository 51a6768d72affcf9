// Invitation material and replies from any input: the pasted material is a token or a refusal (an
// accepted token is at most 512 characters and reads again as itself); acceptance and activation replies
// map or are refused with a FormatError.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/invitations/access_invitation_values.h"
#include "src/invitations/invitation_material.h"
#include "src/invitations/invitation_outcomes.h"
#include "src/invitations/invitation_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(text, 2);

  talvaris::InvitationMaterialParse material = talvaris::parseInvitationPersonInput(parts[0]);
  require(material.material.has_value() == (material.kind == talvaris::InvitationMaterialKind::material),
          "material only when accepted");
  if (material.material) {
    require(!material.material->empty() && material.material->size() <= 512, "a token of 1 to 512 bytes");
    require(talvaris::parseInvitationPersonInput(*material.material) == material, "a token reads as itself");
  } else {
    const std::optional<std::string_view> key = talvaris::invitationMaterialValidationKey(material.kind);
    require(key.has_value() && !talvaris::InvitationStrings::forLanguage("en").text(*key).empty(),
            "a refusal has a message");
  }
  (void)talvaris::invitationPersonInputFromActivationRoute(std::string(parts[0]));

  std::optional<kit::Json> reply = kit::json::tryParse(parts[1]);
  if (!reply) return 0;
  try {
    (void)talvaris::parseAccessInvitationAcceptanceResult(*reply);
  } catch (const kit::FormatError&) {
  }
  try {
    (void)talvaris::parseAccessInvitationAcceptancePreview(*reply);
  } catch (const kit::FormatError&) {
  }
  for (int status : {200, 400, 401, 403, 404, 409, 410, 429, 500}) {
    try {
      (void)talvaris::parseAccessInvitationActivationResponse(*reply, status);
    } catch (const kit::FormatError&) {
    }
  }
  return 0;
}
