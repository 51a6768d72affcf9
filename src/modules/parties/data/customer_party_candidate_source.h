// CustomerPartyCandidateSource: parties (persons or organizations) that may become customers of an
// organization, found by a query, one page after a party-id cursor. The composition root binds the backend
// adapter; until then reading the provider is a StateError naming the port.
//
//   auto source = ref.read(talvaris::customerPartyCandidateSourceProvider);
//   std::vector<PartyProjection> page = co_await source->findCandidates(std::nullopt, PartyKind::person,
//                                                                       organizationId, "Nowak");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

class CustomerPartyCandidateSource {
 public:
  virtual ~CustomerPartyCandidateSource() = default;
  // In the source's order; the caller checks the page (validatePartySearchSlice). The cursor is a party
  // id as the last page gave it, checked with the page.
  virtual kit::Future<std::vector<PartyProjection>> findCandidates(std::optional<PartyId> afterPartyId,
                                                                   PartyKind kind,
                                                                   OrganizationId organizationId,
                                                                   std::string query) = 0;
};

inline const auto customerPartyCandidateSourceProvider =
    kit::portProvider<CustomerPartyCandidateSource>("CustomerPartyCandidateSource");

}  // namespace talvaris::parties
