// Tests of the in-memory preferences fake.
#include "kit/os/testing/in_memory_preferences.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"

namespace kit::testing {
namespace {

// Checks the fake in its two special modes: operations held back until they are released, and
// reads or writes made to fail. Each test starts from a one-entry map, issues operations through
// futures, then inspects the stored values with peek and the log with writes.
TEST(InMemoryPreferences, HeldOperationsCompleteInCallOrder) {
  ManualEventLoop loop;
  InMemoryPreferences prefs(std::map<std::string, std::string>{{"k", "old"}});
  prefs.holdOperations(true);
  auto read = prefs.getString("k");
  auto write = prefs.setString("k", "new");
  auto removal = prefs.remove("other");
  EXPECT_EQ(prefs.pendingOperations(), 3u);
  // Releasing one operation finishes only the read, which was called first, so it yields "old"
  // although a write to the same key is already waiting.
  ASSERT_TRUE(prefs.releaseNext());
  loop.runUntilIdle();
  EXPECT_EQ(read.value(), "old");
  EXPECT_FALSE(write.isReady());
  prefs.releaseAll();
  loop.runUntilIdle();
  EXPECT_TRUE(write.hasValue());
  EXPECT_TRUE(removal.hasValue());
  EXPECT_EQ(prefs.peek("k"), "new");
  // A removal is logged as a write without a value, even for a key that was not in the starting
  // map.
  EXPECT_EQ(prefs.writes(), (std::vector<InMemoryPreferences::Write>{{"k", "new"}, {"other", std::nullopt}}));
}

TEST(InMemoryPreferences, InjectedFailuresLeaveTheValuesAlone) {
  ManualEventLoop loop;
  InMemoryPreferences prefs(std::map<std::string, std::string>{{"k", "v"}});
  prefs.failReads(true);
  prefs.failWrites(true);
  EXPECT_TRUE(prefs.getString("k").hasError());
  EXPECT_TRUE(prefs.setString("k", "x").hasError());
  EXPECT_EQ(prefs.peek("k"), "v");
  EXPECT_TRUE(prefs.writes().empty());
}

}  // namespace
}  // namespace kit::testing
