// The invitation create reply from any input (a status byte, then the body): the payload reader never
// fails and never reads an error status as created; the create source over a backend answering with the
// input gives a result, and only a transport error escapes it.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "src/invitations/invitation_create.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 2);
  if (std::optional<kit::Json> body = kit::json::tryParse(parts[1])) {
    for (int status : {200, 201, 400, 403, 404, 409, 422, 500}) {
      talvaris::AccessInvitationCreateResult result =
          talvaris::parseAccessInvitationCreatePayload(*body, status);
      require(status < 400 || result.outcome != talvaris::AccessInvitationCreateOutcome::created,
              "an error status is never a creation");
      (void)result.decision();
    }
  }

  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1]});
  talvaris::SupabaseAccessInvitationCreateSource source(backend.client());
  talvaris::AccessInvitationCreateRequest request{
      .type = talvaris::AccessInvitationType::serviceCompanyOwner,
      .email = "jan@example.test",
      .serviceCompanyId = talvaris::OrganizationId::require("org-1")};
  request.proposedMembershipRole = talvaris::MembershipRole::member;
  request.proposedCapabilityKeys = {"devices.read"};
  auto created = source.create(request);
  backend.settle(created);
  if (created.hasError()) {
    try {
      std::rethrow_exception(created.error());
    } catch (const kit::http::HttpError&) {
    }
  }
  return 0;
}
