// Party search over the directory with its look-ahead.
#include "src/modules/parties/logic/party_search.h"

#include <chrono>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "src/modules/parties/data/party_directory.h"

namespace talvaris::parties {

namespace {

// A page shorter than this counts as the last one, so the directory has to fill its pages up to 30
// whenever it can.
constexpr std::size_t kPageSize = 30;
// Applies to each directory call separately, so a search with a look-ahead can wait for two
// limits, 16 seconds in all.
constexpr auto kCallLimit = std::chrono::seconds(8);

// Parameters are taken by value because the coroutine still needs them after it suspends: the
// cursor and kind are checked against the answer.
kit::Future<std::vector<PartyProjection>> readSlice(std::shared_ptr<PartyDirectory> directory, PartyKind kind,
                                                    std::optional<OrganizationId> organizationId,
                                                    std::string query, std::optional<PartyId> cursor) {
  std::vector<PartyProjection> items = co_await kit::timeout(
      directory->findVisible(kind, organizationId, std::move(query), cursor), kCallLimit);
  co_return validatePartySearchSlice(std::move(items), cursor, kind);
}

}  // namespace

PartySearchPage::PartySearchPage(std::vector<PartyProjection> items, std::optional<bool> hasMore,
                                 bool partialFailure)
    : items_(std::move(items)), hasMore_(hasMore), partialFailure_(partialFailure) {
  // An empty optional does not equal true, so an undetermined hasMore passes the last test even
  // without items.
  if (items_.size() > kPageSize || (!hasMore_ && !partialFailure_) || (hasMore_ == true && items_.empty())) {
    throw kit::ArgumentError("Invalid party search page");
  }
}

int comparePartySearchIds(std::string_view lhs, std::string_view rhs) {
  return comparePartyIdsIgnoringCase(lhs, rhs);
}

std::vector<PartyProjection> validatePartySearchSlice(std::vector<PartyProjection> items,
                                                      const std::optional<PartyId>& afterPartyId,
                                                      PartyKind kind) {
  if (items.size() > kPageSize) throw kit::FormatError("Invalid party page size");
  if (afterPartyId) PartyRef(afterPartyId->value(), 1);
  std::optional<PartyId> previous = afterPartyId;
  for (const PartyProjection& item : items) {
    if (item.kind && *item.kind != kind) throw kit::FormatError("Invalid party search page");
    // Starting from the cursor makes the first item come strictly after it. A repeated id compares
    // as 0 and is refused like a descending one.
    if (previous && comparePartySearchIds(item.ref.id().value(), previous->value()) <= 0) {
      throw kit::FormatError("Invalid party search page");
    }
    previous = item.ref.id();
  }
  return items;
}

kit::Future<PartySearchPage> DirectoryPartySearchSource::search(std::optional<PartyId> afterPartyId,
                                                                PartyKind kind,
                                                                std::optional<OrganizationId> organizationId,
                                                                std::string query) {
  // The local copy keeps the directory alive across the awaits; the rest of the body no longer
  // touches this object.
  auto directory = directory_;
  std::vector<PartyProjection> first =
      co_await readSlice(directory, kind, organizationId, query, afterPartyId);
  if (first.size() < kPageSize) co_return PartySearchPage(std::move(first), false);
  const PartyId cursor = first.back().ref.id();
  std::optional<bool> more;
  // The first page is already valid here, so any failure of the look-ahead, including a slice that
  // fails validation, costs only the knowledge of whether more exist.
  try {
    std::vector<PartyProjection> next = co_await readSlice(directory, kind, organizationId, query, cursor);
    // Only emptiness matters; the look-ahead items are dropped and read again when the caller asks
    // for the next page.
    more = !next.empty();
  } catch (...) {
    more.reset();
  }
  if (!more) co_return PartySearchPage(std::move(first), std::nullopt, true);
  co_return PartySearchPage(std::move(first), *more);
}

}  // namespace talvaris::parties
