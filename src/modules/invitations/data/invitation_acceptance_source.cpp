// The invitation acceptance's backend adapter.
#include "src/modules/invitations/data/invitation_acceptance_source.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::invitations {

namespace {

// Previews or accepts an access invitation for the signed-in identity through two backend
// procedures. Both methods send the trimmed token through acceptanceCall and then parse the reply.
// Backend errors and malformed replies come out as one AccessInvitationLookupFailure with the
// service reason, so callers need not know the backend's own exceptions.
kit::Json materialParams(const std::string& material) {
  return kit::JsonObjectBuilder()
      .set("invitation_token_input", kit::Json(std::string(kit::text::trim(material))))
      .build();
}

// Refusals of the REST layer and unreadable replies (a body that is not JSON included) are the service's
// failure.
kit::Future<kit::Json> acceptanceCall(std::shared_ptr<kit::backend::Client> client, std::string name,
                                      std::string material) {
  // The await has to stand inside the try, since a failed call throws when it is resumed.
  // Exceptions of other types pass through unchanged. The parameters are taken by value so that
  // they live in the coroutine while it waits.
  try {
    kit::Json params = materialParams(material);
    co_return co_await client->rpc(std::move(name), std::move(params));
  } catch (const kit::backend::BackendError&) {
    throw AccessInvitationLookupFailure(AccessInvitationFailureReason::service);
  } catch (const kit::FormatError&) {
    throw AccessInvitationLookupFailure(AccessInvitationFailureReason::service);
  }
}

}  // namespace

kit::Future<AccessInvitationAcceptancePreview> SupabaseAccessInvitationAcceptanceSource::preview(
    std::string material) {
  kit::Json reply =
      co_await acceptanceCall(client_, "preview_access_invitation_for_current_identity", material);
  // A second try is needed here: the reply was valid JSON, but its content may still not fit the
  // preview.
  try {
    co_return parseAccessInvitationAcceptancePreview(reply);
  } catch (const kit::FormatError&) {
    throw AccessInvitationLookupFailure(AccessInvitationFailureReason::service);
  }
}

kit::Future<AccessInvitationAcceptanceResult> SupabaseAccessInvitationAcceptanceSource::accept(
    std::string material) {
  kit::Json reply =
      co_await acceptanceCall(client_, "accept_access_invitation_for_current_identity", material);
  // The procedure has already returned at this point, so a failure thrown here does not mean that
  // the invitation was left unaccepted.
  try {
    co_return parseAccessInvitationAcceptanceResult(reply);
  } catch (const kit::FormatError&) {
    throw AccessInvitationLookupFailure(AccessInvitationFailureReason::service);
  }
}

// Typed as the interface, so an override can put another source in place of the backend one.
const kit::Provider<std::shared_ptr<AccessInvitationAcceptanceSource>>
    accessInvitationAcceptanceSourceProvider =
        kit::Provider<std::shared_ptr<AccessInvitationAcceptanceSource>>(
            [](kit::Ref& ref) -> std::shared_ptr<AccessInvitationAcceptanceSource> {
              return std::make_shared<SupabaseAccessInvitationAcceptanceSource>(
                  ref.read(backendClientProvider));
            })
            .named("accessInvitationAcceptanceSourceProvider");

}  // namespace talvaris::invitations
