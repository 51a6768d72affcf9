// The customer party search: the two-slice merge, the probe beyond a full page, and partial failures.
#include "src/modules/customers/ui/customer_party_search_source.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "src/modules/parties/data/customer_party_candidate_source.h"
#include "src/modules/parties/testing/fake_party_directory.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::customers {
namespace {

using Parties = std::vector<PartyProjection>;

// The number becomes twelve zero-padded hex digits, so ids sort as their numbers do: 9 ends in 009
// and 10 in 00a.
std::string mergeId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "a0000000-0000-4000-8000-%012x", n);
  return text;
}

// With the defaults, two calls for one id give equal revision and hash, which `merge` accepts as
// the same party. Tests of conflicts change one of the two.
PartyProjection mergeParty(const std::string& id, std::int64_t revision = 3,
                           std::string hash = talvaris::testing::kDigest) {
  kit::Json json = talvaris::testing::partyJson({.partyId = id, .revision = revision, .kind = "person"});
  json = talvaris::testing::withMember(json, "contentSha256", hash);
  return PartyProjection::fromJson(json);
}

// Covers `from` up to but not including `from + count`: (30, 1) is the single party that follows
// (0, 30).
Parties mergeParties(int from, int count) {
  Parties out;
  for (int i = from; i < from + count; ++i) out.push_back(mergeParty(mergeId(i)));
  return out;
}

// A slice answer: parties, a failure, or no answer (the time-out decides).
struct SliceAnswer {
  // Unset means a failure, which differs from an empty vector: that is a successful slice without
  // parties.
  std::optional<Parties> parties{};
  bool hang = false;
};
SliceAnswer failed() {
  return {};
}
SliceAnswer answers(Parties parties) {
  return {std::move(parties)};
}

kit::Future<Parties> answer(const SliceAnswer& a) {
  // Tested before `parties`, since a hanging answer has none either. Nothing completes this
  // future, so the slice ends only through the source's time-out.
  if (a.hang) return kit::Completer<Parties>().future();
  if (!a.parties) return kit::Future<Parties>::failed(std::make_exception_ptr(kit::StateError("down")));
  return kit::Future<Parties>::ready(*a.parties);
}

class ScriptedCandidates final : public parties::CustomerPartyCandidateSource {
 public:
  // Used up from the front, one answer per call: the first slice, then the probe. A call beyond
  // the script fails.
  std::vector<SliceAnswer> answers;
  std::vector<std::optional<PartyId>> cursors;
  kit::Future<Parties> findCandidates(std::optional<PartyId> after, PartyKind, OrganizationId,
                                      std::string) override {
    // Recorded before the answer is chosen, so calls that fail are counted as well.
    cursors.push_back(after);
    if (answers.empty()) return answer(failed());
    SliceAnswer next = answers.front();
    answers.erase(answers.begin());
    return answer(next);
  }
};

class CustomerPartySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Gives the directory the same front-first script as the candidates, read from `canonical_`;
    // an exhausted script fails here too.
    directory_->onFindVisible = [this](const talvaris::parties::testing::RecordedSearch&) {
      if (canonical_.empty()) return answer(failed());
      SliceAnswer next = canonical_.front();
      canonical_.erase(canonical_.begin());
      return answer(next);
    };
  }
  // Runs the search on the manual loop and returns its future, ready or failed, for the test to
  // inspect.
  kit::Future<parties::PartySearchPage> search(
      std::optional<std::string> organization = std::string(talvaris::testing::kPartyA)) {
    std::optional<OrganizationId> id;
    if (organization) id = OrganizationId::from(*organization);
    kit::Future<parties::PartySearchPage> page = source_.search(std::nullopt, PartyKind::person, id, "Nowak");
    loop_.runUntilIdle();
    // Time moves only while the page is pending. Each step of 9 seconds exceeds the source's
    // default limit of 8, so a hanging first read and a hanging probe would both run out within
    // three steps.
    for (int i = 0; i < 3 && !page.isReady(); ++i) {
      loop_.advance(std::chrono::seconds(9));
      loop_.runUntilIdle();
    }
    return page;
  }

  // Declared first, so it is built before the sources and destroyed after them.
  kit::ManualEventLoop loop_;
  std::shared_ptr<talvaris::parties::testing::FakePartyDirectory> directory_ =
      std::make_shared<talvaris::parties::testing::FakePartyDirectory>();
  std::shared_ptr<ScriptedCandidates> candidates_ = std::make_shared<ScriptedCandidates>();
  std::vector<SliceAnswer> canonical_;
  // Must follow `directory_` and `candidates_`, because members are initialized in order of
  // declaration and this one copies both pointers. It keeps the default time-out.
  CustomerPartySearchSource source_{directory_, candidates_};
};

TEST_F(CustomerPartySearchTest, MergesTheSlicesAndProbesBeyondAFullPage) {
  Parties outOfOrder = mergeParties(0, 3);
  // Leaves the ids as 2, 1, 0, which the slice validation must reject.
  std::swap(outOfOrder[0], outOfOrder[2]);
  struct Case {
    const char* name;
    std::vector<SliceAnswer> canonical;  // first slice, then the probe
    std::vector<SliceAnswer> aliases;
    std::size_t items;
    std::optional<bool> hasMore;
    bool partial;
    // Shows whether the directory was probed: 1 is the first read alone, 2 adds a probe after a
    // full page.
    std::size_t directoryCalls;
  };
  // Item counts alone don't tell the cases apart. 20 canonical and 10 aliases fill the page, yet
  // neither slice is full, so no probe runs and hasMore is false. 30 canonical with failed aliases
  // do probe: an empty answer leaves hasMore unknown, one more party makes it true, and the page
  // is partial either way.
  const std::vector<Case> cases{
      {"30 canonical and 5 new aliases",
       {answers(mergeParties(0, 30))},
       {answers(mergeParties(100, 5))},
       30,
       true,
       false,
       1},
      {"20 canonical and 10 aliases, none full",
       {answers(mergeParties(0, 20))},
       {answers(mergeParties(100, 10))},
       30,
       false,
       false,
       1},
      {"30 canonical, failed aliases, an empty probe",
       {answers(mergeParties(0, 30)), answers({})},
       {failed()},
       30,
       std::nullopt,
       true,
       2},
      {"30 canonical, failed aliases, a probe that finds more",
       {answers(mergeParties(0, 30)), answers(mergeParties(30, 1))},
       {failed()},
       30,
       true,
       true,
       2},
      {"30 canonical, 30 equal aliases, both probes empty",
       {answers(mergeParties(0, 30)), answers({})},
       {answers(mergeParties(0, 30)), answers({})},
       30,
       false,
       false,
       2},
      {"30 canonical whose probe fails",
       {answers(mergeParties(0, 30)), failed()},
       {answers({})},
       30,
       std::nullopt,
       true,
       2},
      {"few canonical, failed aliases", {answers(mergeParties(0, 4))}, {failed()}, 4, std::nullopt, true, 1},
      {"failed canonical, few aliases", {failed()}, {answers(mergeParties(0, 4))}, 4, std::nullopt, true, 1},
      {"canonical out of order counts as failed",
       {answers(outOfOrder)},
       {answers(mergeParties(10, 2))},
       2,
       std::nullopt,
       true,
       1},
      {"aliases of 31 count as failed",
       {answers(mergeParties(0, 2))},
       {answers(mergeParties(100, 31))},
       2,
       std::nullopt,
       true,
       1},
      {"a canonical time-out",
       {SliceAnswer{.hang = true}},
       {answers(mergeParties(0, 2))},
       2,
       std::nullopt,
       true,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both scripts are replaced for each case, so answers a previous case left unused can't reach
    // this one.
    canonical_ = c.canonical;
    candidates_->answers = c.aliases;
    // The fake adds up its searches over the whole test; without this the call counts of earlier
    // cases would be included.
    directory_->searches.clear();
    kit::Future<parties::PartySearchPage> page = search();
    ASSERT_TRUE(page.isReady());
    ASSERT_FALSE(page.hasError());
    EXPECT_EQ(page.value().items().size(), c.items);
    // Compares optionals, so unknown and false are told apart.
    EXPECT_EQ(page.value().hasMore(), c.hasMore);
    EXPECT_EQ(page.value().partialFailure(), c.partial);
    EXPECT_EQ(directory_->searches.size(), c.directoryCalls);
  }
}

TEST_F(CustomerPartySearchTest, FailsWhenBothSlicesFailOrNoOrganizationIsGiven) {
  canonical_ = {failed()};
  candidates_->answers = {failed()};
  kit::Future<parties::PartySearchPage> both = search();
  ASSERT_TRUE(both.hasError());
  EXPECT_THROW(std::rethrow_exception(both.error()), kit::StateError);

  // Drops what the first search recorded, so the checks at the end see only the search without an
  // organization.
  directory_->searches.clear();
  candidates_->cursors.clear();

  kit::Future<parties::PartySearchPage> none = search(std::nullopt);
  ASSERT_TRUE(none.hasError());
  // An exception of another type isn't caught here and fails the test.
  try {
    std::rethrow_exception(none.error());
  } catch (const kit::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "Customer search requires an organization");
  }
  // The organization is checked before either read starts, so neither source may have been asked.
  EXPECT_TRUE(directory_->searches.empty());
  EXPECT_TRUE(candidates_->cursors.empty());
}

TEST(CustomerPartySearchMerge, KeepsTheNewestRevisionAndRefusesContradictions) {
  const std::string id = mergeId(1);
  std::string upper = id;
  // Same id in upper case, to show that the merge key ignores case.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string otherHash(64, 'b');
  Parties merged = CustomerPartySearchSource::merge({mergeParty(id, 3)}, {mergeParty(id, 4)});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].ref.revision(), 4);
  // The newer revision wins from either side: here the canonical party has it, above the alias
  // had.
  merged = CustomerPartySearchSource::merge({mergeParty(id, 4)}, {mergeParty(id, 3)});
  EXPECT_EQ(merged.at(0).ref.revision(), 4);
  merged = CustomerPartySearchSource::merge({mergeParty(id, 3)}, {mergeParty(upper, 3)});
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].ref.id().value(), id);  // the canonical one stays at equal revisions
  EXPECT_THROW(CustomerPartySearchSource::merge({mergeParty(id, 3)}, {mergeParty(id, 3, otherHash)}),
               kit::FormatError);
  // 5 and 9 are canonical and 7 is an alias, so 7 in the middle shows that the result is sorted
  // and not merely appended.
  merged = CustomerPartySearchSource::merge({mergeParty(mergeId(5)), mergeParty(mergeId(9))},
                                            {mergeParty(mergeId(7))});
  ASSERT_EQ(merged.size(), 3u);
  EXPECT_EQ(merged[1].ref.id().value(), mergeId(7));
}

TEST_F(CustomerPartySearchTest, AContradictingAliasSliceLeavesTheCanonicalOneAlone) {
  const std::string otherHash(64, 'c');
  canonical_ = {answers({mergeParty(mergeId(1)), mergeParty(mergeId(2))})};
  // Party 1 contradicts the canonical one at revision 3. That discards the whole alias slice,
  // including the harmless party 3, so two items remain.
  candidates_->answers = {answers({mergeParty(mergeId(1), 3, otherHash), mergeParty(mergeId(3))})};
  kit::Future<parties::PartySearchPage> page = search();
  ASSERT_FALSE(page.hasError());
  EXPECT_EQ(page.value().items().size(), 2u);
  EXPECT_TRUE(page.value().partialFailure());
  // Two items are no full page, so no probe runs, and with the aliases dropped the end stays
  // unknown.
  EXPECT_EQ(page.value().hasMore(), std::nullopt);
}

}  // namespace
}  // namespace talvaris::customers
