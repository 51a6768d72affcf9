// Party search: pages of at most 30 parties of one kind, ordered by id, with the id after which a page
// starts as its cursor. DirectoryPartySearchSource reads a look-ahead page to tell whether more exist.
//
//   talvaris::DirectoryPartySearchSource source(directory);
//   talvaris::parties::PartySearchPage page = co_await source.search(std::nullopt, PartyKind::person, org,
//   "Nowak");
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

class PartyDirectory;

class PartySearchPage {
 public:
  // kit::ArgumentError "Invalid party search page": more than 30 items, hasMore undetermined without a
  // partial failure, or hasMore true without items.
  PartySearchPage(std::vector<PartyProjection> items, std::optional<bool> hasMore,
                  bool partialFailure = false);

  const std::vector<PartyProjection>& items() const { return items_; }
  // None: undetermined (the look-ahead failed).
  std::optional<bool> hasMore() const { return hasMore_; }
  bool partialFailure() const { return partialFailure_; }

 private:
  std::vector<PartyProjection> items_;
  std::optional<bool> hasMore_;
  bool partialFailure_;
};

class PartySearchSource {
 public:
  virtual ~PartySearchSource() = default;
  // The query is trimmed and its length checked by the caller.
  virtual kit::Future<PartySearchPage> search(std::optional<PartyId> afterPartyId, PartyKind kind,
                                              std::optional<OrganizationId> organizationId,
                                              std::string query) = 0;
};

class DirectoryPartySearchSource final : public PartySearchSource {
 public:
  explicit DirectoryPartySearchSource(std::shared_ptr<PartyDirectory> directory)
      : directory_(std::move(directory)) {}
  kit::Future<PartySearchPage> search(std::optional<PartyId> afterPartyId, PartyKind kind,
                                      std::optional<OrganizationId> organizationId,
                                      std::string query) override;

 private:
  std::shared_ptr<PartyDirectory> directory_;
};

// The check of one page against its request: at most 30 items ("Invalid party page size"), a valid
// cursor ("Invalid PartyRef"), items of the kind (or without kind) in strictly ascending id order
// ("Invalid party search page"). kit::FormatError.
std::vector<PartyProjection> validatePartySearchSlice(std::vector<PartyProjection> items,
                                                      const std::optional<PartyId>& afterPartyId,
                                                      PartyKind kind);

// Negative, zero or positive as the lower-cased lhs sorts before, with or after the lower-cased rhs.
int comparePartySearchIds(std::string_view lhs, std::string_view rhs);

}  // namespace talvaris::parties
