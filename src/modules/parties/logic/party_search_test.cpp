// Party search: the look-ahead, its time-outs, and the checks every page passes.
#include "src/modules/parties/logic/party_search.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "src/modules/parties/testing/fake_party_directory.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

// The number is written as 12 zero-padded hex digits, so ids sort in the order of n: 9 ends in
// 009, 10 in 00a and 29 in 01d. The text takes 36 characters plus the terminator.
std::string searchId(int n, char first = '0') {
  char text[40];
  std::snprintf(text, sizeof text, "%c0000000-0000-4000-8000-%012x", first, n);
  return text;
}

// Passing std::nullopt as kind builds a party without one, which validation accepts for whichever
// kind was requested.
PartyProjection searchParty(const std::string& id, std::optional<std::string> kind = "person") {
  return PartyProjection::fromJson(testing::partyJson({.partyId = id, .kind = kind}));
}

std::vector<PartyProjection> searchParties(int from, int count) {
  std::vector<PartyProjection> out;
  for (int i = from; i < from + count; ++i) out.push_back(searchParty(searchId(i)));
  return out;
}

class PartySearchTest : public ::testing::Test {
 protected:
  kit::Future<PartySearchPage> search(std::optional<PartyId> after = std::nullopt) {
    return source_.search(std::move(after), PartyKind::person, std::nullopt, "Nowak");
  }
  // The lambda owns its copy of the pages and removes one per call, so a test must supply at least
  // as many pages as the search makes calls.
  void answerPages(std::vector<std::vector<PartyProjection>> pages) {
    directory_->onFindVisible = [pages](const testing::RecordedSearch&) mutable {
      std::vector<PartyProjection> next = pages.front();
      pages.erase(pages.begin());
      return kit::Future<std::vector<PartyProjection>>::ready(std::move(next));
    };
  }

  kit::ManualEventLoop loop_;
  std::shared_ptr<testing::FakePartyDirectory> directory_ = std::make_shared<testing::FakePartyDirectory>();
  // Initialised from directory_, so it must stay declared after it. Both share one fake, which
  // lets a test set answers and read the recorded searches while the source uses it.
  DirectoryPartySearchSource source_{directory_};
};

// The rows sit on both sides of the page size: 29 items settle the answer with one call, while 30
// need a second call whose result decides hasMore.
TEST_F(PartySearchTest, LooksAheadOnlyAfterAFullPage) {
  struct Row {
    const char* name;
    std::vector<std::vector<PartyProjection>> pages;
    std::optional<bool> hasMore;
    std::size_t calls;
  };
  for (const Row& row : std::vector<Row>{
           {"29 items", {searchParties(0, 29)}, false, 1},
           {"30 and an empty look-ahead", {searchParties(0, 30), {}}, false, 2},
           {"30 and one more", {searchParties(0, 30), searchParties(30, 1)}, true, 2},
       }) {
    SCOPED_TRACE(row.name);
    // The rows share one fixture, so calls recorded for the previous row would otherwise be
    // counted again.
    directory_->searches.clear();
    answerPages(row.pages);
    auto page = search();
    loop_.runUntilIdle();
    ASSERT_TRUE(page.isReady());
    ASSERT_FALSE(page.hasError());
    EXPECT_EQ(page.value().hasMore(), row.hasMore);
    EXPECT_FALSE(page.value().partialFailure());
    EXPECT_EQ(directory_->searches.size(), row.calls);
    if (row.calls == 2) {
      // Items 0 to 29 fill the first page, so the look-ahead must start after the id of item 29.
      EXPECT_EQ(directory_->searches[1].afterPartyId, searchId(29));
    }
  }
}

TEST_F(PartySearchTest, ALookAheadThatTimesOutGivesAPartialPage) {
  // Never completed, so the future taken from it stays pending and only the time-out can end the
  // call.
  kit::Completer<std::vector<PartyProjection>> never;
  int call = 0;
  directory_->onFindVisible = [&](const testing::RecordedSearch&) {
    // The first call gets a full page at once, which triggers the look-ahead; later calls hang.
    return call++ == 0 ? kit::Future<std::vector<PartyProjection>>::ready(searchParties(0, 30))
                       : never.future();
  };
  auto page = search();
  loop_.runUntilIdle();
  // The full first page is not handed out early: the search stays pending until the look-ahead is
  // settled.
  EXPECT_FALSE(page.isReady());
  // Moves the manual clock by exactly the limit of one call, so the test does not wait in real
  // time.
  loop_.advance(std::chrono::seconds(8));
  loop_.runUntilIdle();
  ASSERT_TRUE(page.isReady());
  EXPECT_EQ(page.value().items().size(), 30u);
  EXPECT_TRUE(page.value().partialFailure());
  // Tests whether the optional holds a value, so this passes only for an undetermined result; an
  // optional holding false would fail.
  EXPECT_FALSE(page.value().hasMore());
}

// The first read happens outside the try block of search, so its time-out reaches the caller
// instead of becoming a partial page.
TEST_F(PartySearchTest, AFirstPageThatTimesOutFailsTheSearch) {
  kit::Completer<std::vector<PartyProjection>> never;
  directory_->onFindVisible = [&](const testing::RecordedSearch&) { return never.future(); };
  auto page = search();
  loop_.advance(std::chrono::seconds(8));
  loop_.runUntilIdle();
  ASSERT_TRUE(page.hasError());
  EXPECT_THROW(std::rethrow_exception(page.error()), kit::TimeoutError);
}

TEST(ValidatePartySearchSlice, ChecksKindOrderAndCursor) {
  // Returns the message of the FormatError, or an empty string when the slice passes. Other
  // exception types escape and fail the test.
  auto failure = [](std::vector<PartyProjection> items, std::optional<PartyId> after, PartyKind kind) {
    try {
      validatePartySearchSlice(std::move(items), after, kind);
    } catch (const kit::FormatError& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  // The upper-case A checks that order and equality ignore case.
  const std::string a = "A0000000-0000-4000-8000-000000000001";
  const std::string b = "b0000000-0000-4000-8000-000000000001";
  EXPECT_EQ(failure({searchParty(b), searchParty(a)}, std::nullopt, PartyKind::person),
            "Invalid party search page");
  EXPECT_EQ(failure({searchParty(a), searchParty(b)}, std::nullopt, PartyKind::person), "");
  // An item equal to the cursor compares as 0, so a page that repeats the last item of the
  // previous one is refused.
  EXPECT_EQ(failure({searchParty(a)}, PartyId::require(a), PartyKind::person), "Invalid party search page");
  // The cursor is checked before the items, hence the PartyRef message rather than the one for a
  // bad page.
  EXPECT_EQ(failure({searchParty(b)}, PartyId::require("not-an-id"), PartyKind::person), "Invalid PartyRef");
  EXPECT_EQ(failure({searchParty(a)}, std::nullopt, PartyKind::organization), "Invalid party search page");
  EXPECT_EQ(failure({searchParty(a, std::nullopt)}, std::nullopt, PartyKind::organization), "");
  // These 31 items are in order and of the right kind, so only the size check can refuse them.
  EXPECT_EQ(failure(searchParties(0, 31), std::nullopt, PartyKind::person), "Invalid party page size");
  EXPECT_LT(comparePartySearchIds(a, b), 0);
  EXPECT_EQ(comparePartySearchIds(a, "a0000000-0000-4000-8000-000000000001"), 0);
}

TEST(PartySearchPage, KeepsItsInvariants) {
  EXPECT_THROW(PartySearchPage({}, std::nullopt, false), kit::ArgumentError);
  EXPECT_THROW(PartySearchPage({}, true), kit::ArgumentError);
  EXPECT_THROW(PartySearchPage(searchParties(0, 31), false), kit::ArgumentError);
  // A partial failure permits an undetermined hasMore, even on an empty page.
  EXPECT_NO_THROW(PartySearchPage({}, std::nullopt, true));
  EXPECT_NO_THROW(PartySearchPage({}, false));
}

}  // namespace
}  // namespace talvaris::parties
