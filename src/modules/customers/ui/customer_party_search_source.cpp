// The customer party search: two optional slices, their merge and the probe.
#include "src/modules/customers/ui/customer_party_search_source.h"

#include <map>

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/modules/parties/data/customer_party_candidate_source.h"
#include "src/modules/parties/data/party_directory.h"

namespace talvaris::customers {
namespace {

// Serves both as the cut for the merged page and as the mark of a full slice: a slice with fewer
// items is taken to have nothing beyond it.
constexpr std::size_t kPageSize = 30;

class UnboundCandidates final : public parties::CustomerPartyCandidateSource {
 public:
  // Fails through the returned future, so `optionalSlice` turns it into a missing slice and the
  // directory's parties still make a page.
  kit::Future<std::vector<PartyProjection>> findCandidates(std::optional<PartyId>, PartyKind, OrganizationId,
                                                           std::string) override {
    return kit::Future<std::vector<PartyProjection>>::failed(
        std::make_exception_ptr(kit::StateError("Customer candidate source is not configured")));
  }
};

using Slice = std::optional<std::vector<PartyProjection>>;

// Lowers ASCII letters only, independent of locale. The result is just a map key; the party keeps
// the spelling of its id.
std::string lowered(const std::string& id) {
  std::string out = id;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A slice read that fails in any way gives none.
kit::Future<Slice> optionalSlice(std::function<kit::Future<std::vector<PartyProjection>>()> read,
                                 std::optional<PartyId> cursor, PartyKind kind, kit::Duration limit) {
  try {
    // Called inside the try because a read may throw before it returns a future; that counts as a
    // failed slice too.
    kit::Future<std::vector<PartyProjection>> started = read();
    kit::Future<std::vector<PartyProjection>> bounded = kit::timeout(started, limit);
    std::vector<PartyProjection> items = co_await std::move(bounded);
    // A slice that came in time but breaks the search order or size is dropped whole, not
    // repaired.
    co_return parties::validatePartySearchSlice(std::move(items), cursor, kind);
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace

std::vector<PartyProjection> CustomerPartySearchSource::merge(const std::vector<PartyProjection>& canonical,
                                                              const std::vector<PartyProjection>& aliases) {
  std::map<std::string, PartyProjection> held;
  auto take = [&held](const PartyProjection& party) {
    const std::string key = lowered(party.ref.id().value());
    auto found = held.find(key);
    if (found == held.end()) {
      held.emplace(key, party);
      return;
    }
    // Checked before the revision comparison: the same revision with different content has no
    // newer side to pick, so the whole merge is refused.
    if (found->second.ref.revision() == party.ref.revision() &&
        found->second.contentSha256 != party.contentSha256)
      throw kit::FormatError("Conflicting canonical party projection");
    // Strictly lower, so revision 3 gives way to 4, while at 3 against 3 the canonical party stays
    // because it was taken first.
    if (found->second.ref.revision() < party.ref.revision()) found->second = party;
  };
  for (const PartyProjection& party : canonical) take(party);
  for (const PartyProjection& party : aliases) take(party);
  std::vector<PartyProjection> merged;
  merged.reserve(held.size());
  for (auto& [key, party] : held) merged.push_back(std::move(party));
  // The map is ordered by lower-cased text, but the page must follow the search order, as its last
  // id becomes the cursor of the probe.
  std::stable_sort(merged.begin(), merged.end(), [](const PartyProjection& a, const PartyProjection& b) {
    return parties::comparePartySearchIds(a.ref.id().value(), b.ref.id().value()) < 0;
  });
  return merged;
}

kit::Future<parties::PartySearchPage> CustomerPartySearchSource::search(
    std::optional<PartyId> afterPartyId, PartyKind kind, std::optional<OrganizationId> organizationId,
    std::string query) {
  if (!organizationId) throw kit::ArgumentError("Customer search requires an organization");
  const OrganizationId organization = *organizationId;
  // Nothing after these copies reads a member, and the lambdas below hold the shared pointers by
  // value across the awaits.
  auto directory = directory_;
  auto candidates = candidates_;
  const kit::Duration limit = timeout_;
  auto aliasesAfter = [=](std::optional<PartyId> cursor) {
    return optionalSlice([=] { return candidates->findCandidates(cursor, kind, organization, query); },
                         cursor, kind, limit);
  };
  auto canonicalAfter = [=](std::optional<PartyId> cursor) {
    return optionalSlice([=] { return directory->findVisible(kind, organizationId, query, cursor); }, cursor,
                         kind, limit);
  };
  // Both reads are started before either is awaited, so a slow source doesn't delay the start of
  // the other.
  kit::Future<Slice> aliasRead = aliasesAfter(afterPartyId);
  kit::Future<Slice> canonicalRead = canonicalAfter(afterPartyId);
  Slice canonical = co_await std::move(canonicalRead);
  Slice aliases = co_await std::move(aliasRead);
  if (!canonical && !aliases) throw kit::StateError("Party search sources are unavailable");
  std::vector<PartyProjection> merged;
  try {
    const std::vector<PartyProjection> none;
    merged = merge(canonical ? *canonical : none, aliases ? *aliases : none);
  } catch (const kit::FormatError&) {
    // Without a canonical slice there is nothing to fall back on, so the conflict fails the
    // search.
    if (!canonical) throw;
    merged = *canonical;
    // Clearing the aliases makes the steps below treat them as a failed slice, which marks the
    // page as partial.
    aliases.reset();
  }
  // More than 30 needs items from both slices, so the page isn't partial, and the items cut off
  // already prove that more exist. 30 canonical and 5 new aliases give 30 items with hasMore true.
  if (merged.size() > kPageSize) {
    merged.erase(merged.begin() + kPageSize, merged.end());
    co_return parties::PartySearchPage(std::move(merged), true, false);
  }
  if (merged.size() == kPageSize) {
    const PartyId last = merged.back().ref.id();
    // Three outcomes per slice: a missing one stays unknown, a short one answers empty without a
    // read, and only a full one is read again after the last merged id.
    auto probe = [&](const Slice& slice, auto after) -> kit::Future<Slice> {
      if (!slice) return kit::Future<Slice>::ready(std::nullopt);
      if (slice->size() < kPageSize) return kit::Future<Slice>::ready(std::vector<PartyProjection>{});
      return after(last);
    };
    kit::Future<Slice> aliasProbe = probe(aliases, aliasesAfter);
    kit::Future<Slice> canonicalProbe = probe(canonical, canonicalAfter);
    const Slice nextCanonical = co_await std::move(canonicalProbe);
    const Slice nextAliases = co_await std::move(aliasProbe);
    const bool partial = !nextCanonical || !nextAliases;
    const bool found = (nextCanonical && !nextCanonical->empty()) || (nextAliases && !nextAliases->empty());
    // One found item settles it even if the other probe failed. With nothing found, a failed probe
    // leaves hasMore unknown, and only two empty answers give false.
    std::optional<bool> hasMore =
        found ? std::optional<bool>(true) : (partial ? std::nullopt : std::optional<bool>(false));
    co_return parties::PartySearchPage(std::move(merged), hasMore, partial);
  }
  // Below 30 items with both slices present, neither was full, so the end is reached without a
  // probe.
  if (canonical && aliases) co_return parties::PartySearchPage(std::move(merged), false, false);
  co_return parties::PartySearchPage(std::move(merged), std::nullopt, true);
}

const kit::Provider<std::shared_ptr<parties::PartySearchSource>> customerPartySearchSourceProvider =
    kit::Provider<std::shared_ptr<parties::PartySearchSource>>(
        [](kit::Ref& ref) -> std::shared_ptr<parties::PartySearchSource> {
          std::shared_ptr<parties::CustomerPartyCandidateSource> candidates;
          try {
            // Only this lookup is guarded: an unbound candidate port is tolerated, whereas an
            // error from the directory provider below passes through.
            candidates = ref.watch(parties::customerPartyCandidateSourceProvider);
          } catch (const kit::StateError&) {
            candidates = std::make_shared<UnboundCandidates>();
          }
          return std::make_shared<CustomerPartySearchSource>(ref.watch(parties::partyDirectoryProvider),
                                                             std::move(candidates));
        })
        .named("customerPartySearchSourceProvider");

}  // namespace talvaris::customers
