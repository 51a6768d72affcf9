// The party search of the customer form: two slices at once, the parties the organization sees in the
// party directory (canonical) and the candidates the customer candidate source proposes (aliases), merged
// into one page of at most 30. One failed slice gives a page of the other marked as a partial failure;
// only both failing fails the search. A merged page of exactly 30 probes beyond it to tell hasMore.
//
//   CustomerPartySearchSource source(directory, candidates);
//   PartySearchPage page = co_await source.search(std::nullopt, PartyKind::person, organizationId, "Nowak");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "kit/time/duration.h"
#include "src/modules/parties/logic/party_search.h"

namespace talvaris::parties {
class CustomerPartyCandidateSource;
}  // namespace talvaris::parties

namespace talvaris::customers {

class CustomerPartySearchSource final : public parties::PartySearchSource {
 public:
  CustomerPartySearchSource(std::shared_ptr<parties::PartyDirectory> directory,
                            std::shared_ptr<parties::CustomerPartyCandidateSource> candidates,
                            kit::Duration timeout = std::chrono::seconds(8))
      : directory_(std::move(directory)), candidates_(std::move(candidates)), timeout_(timeout) {}
  // kit::ArgumentError "Customer search requires an organization" for no organization; kit::StateError
  // "Party search sources are unavailable" when both slices fail.
  kit::Future<parties::PartySearchPage> search(std::optional<PartyId> afterPartyId, PartyKind kind,
                                               std::optional<OrganizationId> organizationId,
                                               std::string query) override;

  // The canonical parties, then the aliases, keyed by lower-cased id: a higher revision wins, at equal
  // revisions the first seen stays; equal revisions with different content hashes are a kit::FormatError
  // "Conflicting canonical party projection". Sorted by comparePartySearchIds.
  static std::vector<PartyProjection> merge(const std::vector<PartyProjection>& canonical,
                                            const std::vector<PartyProjection>& aliases);

 private:
  std::shared_ptr<parties::PartyDirectory> directory_;
  std::shared_ptr<parties::CustomerPartyCandidateSource> candidates_;
  kit::Duration timeout_;
};

// The source the customer form hands to the party picker. With the candidate port unbound, the alias
// slice fails with "Customer candidate source is not configured" and pages come from the directory alone.
extern const kit::Provider<std::shared_ptr<parties::PartySearchSource>> customerPartySearchSourceProvider;

}  // namespace talvaris::customers
