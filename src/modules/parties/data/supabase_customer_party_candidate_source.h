// SupabaseCustomerPartyCandidateSource: customer party candidates over find_my_customer_party_candidates.
// The reply is read strictly ("Invalid customer candidate response", "Invalid customer candidate", and
// the party projection's own errors); backend refusals pass as they are.
//
//   talvaris::parties::SupabaseCustomerPartyCandidateSource source(client);
//   auto page = co_await source.findCandidates(std::nullopt, talvaris::PartyKind::person, organization,
//   "Nowak");
#pragma once

#include <memory>

#include "src/modules/parties/data/customer_party_candidate_source.h"

namespace kit::backend {
class Client;
}

namespace talvaris::parties {

class SupabaseCustomerPartyCandidateSource final : public CustomerPartyCandidateSource {
 public:
  explicit SupabaseCustomerPartyCandidateSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<std::vector<PartyProjection>> findCandidates(std::optional<PartyId> afterPartyId,
                                                           PartyKind kind, OrganizationId organizationId,
                                                           std::string query) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::parties
