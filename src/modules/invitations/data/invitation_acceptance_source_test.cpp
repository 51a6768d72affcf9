// The backend source of the invitation acceptance under the store fault matrix: a refusal or a reply that
// cannot be read is the service's failure, other errors pass through; a reply names whichever
// organization invited the person.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/invitations/data/invitation_acceptance_source.h"

namespace talvaris::invitations {
namespace {

using testing::FaultOutcome;
using testing::StoreFault;

// Runs both calls of the Supabase source through one table of faults, so preview and acceptance
// are held to the same error contract. The test world supplies the client on which the source is
// built; each matrix entry names the RPC path and a callback that makes the call, and the table
// says how that call must end. The callbacks capture the source by reference, so the matrix has to
// finish inside this test body.
TEST(SupabaseAccessInvitationAcceptanceSource, PreviewAndAcceptanceRunTheFaultMatrix) {
  testing::StoreTestWorld world;
  SupabaseAccessInvitationAcceptanceSource source(world.client);
  // The reply for the otherOrganizationRow fault. It names org-2 and must still succeed, because a
  // person can be invited by an organization they have no link to yet.
  const kit::Json invitingOrganization{{"outcome", "ready"},
                                       {"organization_id", "org-2"},
                                       {"organization_name", "Serwis Maszyn Nowak"},
                                       {"role_key", "owner"}};
  const auto serviceFailure =
      FaultOutcome::throws<AccessInvitationLookupFailure>("Invitation service failure");
  // Timeout is the one fault expected to leave the source unchanged; the coordinator's withinLimit
  // is where a kit::TimeoutError becomes the lookup failure.
  const std::vector<testing::StoreFaultCase> faults = {
      {StoreFault::timeout, FaultOutcome::passesUnchanged()},
      {StoreFault::serverError, serviceFailure},
      {StoreFault::malformedJson, serviceFailure},
      {StoreFault::otherOrganizationRow, FaultOutcome::succeeds()},
      {StoreFault::insufficientPrivilege, serviceFailure},
      {StoreFault::jwtExpired, serviceFailure},
      {StoreFault::serializationFailure, serviceFailure},
      {StoreFault::invalidParameter, serviceFailure},
  };
  testing::runStoreFaultMatrix(world,
                               {
                                   {{.name = "preview",
                                     .method = "POST",
                                     .path = "/rest/v1/rpc/preview_access_invitation_for_current_identity",
                                     .foreignReply = invitingOrganization,
                                     .call = [&] { return testing::discard(source.preview(" tok-1 ")); }},
                                    faults},
                                   {{.name = "acceptance",
                                     .method = "POST",
                                     .path = "/rest/v1/rpc/accept_access_invitation_for_current_identity",
                                     .foreignReply = invitingOrganization,
                                     .call = [&] { return testing::discard(source.accept(" tok-1 ")); }},
                                    faults},
                               });
}

}  // namespace
}  // namespace talvaris::invitations
