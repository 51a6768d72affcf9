// Customer party candidates over the backend.
#include "src/modules/parties/data/supabase_customer_party_candidate_source.h"

#include "kit/backend/client.h"
#include "src/modules/parties/data/customer_party_candidate_reply.h"

namespace talvaris::parties {

// Runs one candidate search as a single RPC: customerPartyCandidateParams builds the arguments and
// parseCustomerPartyCandidates turns the raw reply into projections. Nothing is caught here, so
// errors reach the caller unchanged.
kit::Future<std::vector<PartyProjection>> SupabaseCustomerPartyCandidateSource::findCandidates(
    std::optional<PartyId> afterPartyId, PartyKind kind, OrganizationId organizationId, std::string query) {
  // Gives the coroutine frame its own reference, so the pending call no longer depends on this
  // object.
  auto client = client_;
  kit::Json params =
      customerPartyCandidateParams(query, organizationId, std::string(partyKindName(kind)),
                                   afterPartyId ? std::optional(afterPartyId->value()) : std::nullopt);
  const kit::Json reply = co_await client->rpc("find_my_customer_party_candidates", std::move(params));
  co_return parseCustomerPartyCandidates(reply);
}

}  // namespace talvaris::parties
