/*
 * Takes tickets from a clock, changes the clock or the world's fingerprint, and checks which
 * tickets still count as current. The first cases call the clock directly, where each begin or
 * invalidation adds one to the generation. The last one puts the check behind a real await, with
 * two completers standing for answers that arrive after a newer request has begun.
 */
#include "kit/async/request_clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"

namespace {

TEST(RequestClock, ANewerRequestMakesTheEarlierTicketStale) {
  kit::RequestClock<std::string> clock;
  const auto first = clock.begin("p1");
  EXPECT_TRUE(clock.isCurrent(first, "p1"));
  const auto second = clock.begin("p1");
  // Both requests ask for "p1", so the fingerprint cannot tell them apart; the generation alone
  // makes the first one stale.
  EXPECT_FALSE(clock.isLatest(first));
  EXPECT_FALSE(clock.isCurrent(first, "p1"));
  EXPECT_TRUE(clock.isCurrent(second, "p1"));
  EXPECT_EQ(clock.generation(), 2);
}

TEST(RequestClock, AMovedFingerprintOrAnInvalidationMakesTheTicketStale) {
  struct Case {
    const char* name;
    bool invalidate;
    std::string now;
    bool current;
  };
  const std::vector<Case> cases = {
      {"same fingerprint, nothing happened", false, "p1", true},
      {"fingerprint moved on", false, "p2", false},
      {"owner invalidated", true, "p1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::RequestClock<std::string> clock;
    const auto ticket = clock.begin("p1");
    // Each stale row breaks one condition only: the moved fingerprint leaves the generation at 1,
    // and the invalidation raises it to 2 while the fingerprint still matches.
    if (c.invalidate) clock.invalidate();
    EXPECT_EQ(clock.isCurrent(ticket, c.now), c.current);
  }
}

TEST(RequestClock, WithoutAFingerprintItIsAGenerationCounter) {
  kit::RequestClock<> clock;
  const auto ticket = clock.begin();
  EXPECT_TRUE(clock.isCurrent(ticket));
  clock.invalidate();
  EXPECT_FALSE(clock.isCurrent(ticket));
  // One begin and one invalidation make 2; the begin below takes generation 3 and is current at
  // once.
  EXPECT_EQ(clock.generation(), 2);
  EXPECT_TRUE(clock.isCurrent(clock.begin()));
}

TEST(RequestClock, ACurrentTicketStartsNothingAndLastsUntilTheNextChange) {
  struct Case {
    const char* name;
    bool beginAfter;
    bool invalidateAfter;
    bool latest;
  };
  const std::vector<Case> cases{
      {"nothing happened since", false, false, true},
      {"a request started since", true, false, false},
      {"an invalidation came since", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::RequestClock<> clock;
    const auto started = clock.begin();
    // Copies generation 1 without raising it, so both tickets are equal here and go stale together
    // on the next change.
    const auto queued = clock.current();
    EXPECT_TRUE(clock.isLatest(started));  // current() starts no request
    if (c.beginAfter) (void)clock.begin();
    if (c.invalidateAfter) clock.invalidate();
    EXPECT_EQ(clock.isLatest(queued), c.latest);
  }
}

// The ticket is taken before the await and compared after it. The clock and the world are
// references, so the check sees changes made during the wait, and both must outlive the coroutine;
// the name and the future are taken by value and live in its frame.
kit::Future<std::optional<std::string>> readFor(kit::RequestClock<std::string>& clock, std::string who,
                                                kit::Future<std::string> answer, const std::string& world) {
  const auto ticket = clock.begin(who);
  std::string value = co_await answer;
  if (!clock.isCurrent(ticket, world)) co_return std::nullopt;
  co_return value;
}

TEST(RequestClock, ALateAnswerAcrossAnAwaitIsDropped) {
  kit::ManualEventLoop loop;
  kit::RequestClock<std::string> clock;
  std::string world = "p1";
  kit::Completer<std::string> early;
  kit::Completer<std::string> late;
  kit::Future<std::optional<std::string>> first = readFor(clock, "p1", early.future(), world);
  kit::Future<std::optional<std::string>> second = readFor(clock, "p1", late.future(), world);
  // The first answer also arrives first, yet it is dropped: the second request had already moved
  // the generation from 1 to 2, while the world stayed at "p1" throughout.
  early.complete("roles of the first read");
  late.complete("roles of the second read");
  loop.runUntilIdle();
  EXPECT_EQ(first.value(), std::nullopt);
  EXPECT_EQ(second.value(), "roles of the second read");
}

}  // namespace
