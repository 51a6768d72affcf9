/*
 * Takes keys from a fresh lock in each case and checks which release frees them. The cases follow
 * one rule from two sides: raw tokens passed to release by hand, and holds that release from their
 * destructor. In both, a key taken again after a clear must survive the release of its earlier
 * holder.
 */
#include "kit/async/keyed_token_lock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(KeyedTokenLock, OneHolderPerKeyAndOnlyItsTokenFreesTheKey) {
  struct Case {
    const char* name;
    bool releaseWithOwnToken;
    bool heldAfter;
  };
  const std::vector<Case> cases = {
      {"the holder's token frees the key", true, false},
      {"a stale token changes nothing", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::KeyedTokenLock locks;
    const auto first = locks.tryAcquire("write:a");
    ASSERT_TRUE(first);
    EXPECT_FALSE(locks.tryAcquire("write:a")) << "the key is held";
    EXPECT_TRUE(locks.tryAcquire("write:b")) << "another key is free";
    // The first token is 1 and the one for the other key is 2, so 101 was never issued and matches
    // no entry.
    locks.release("write:a", c.releaseWithOwnToken ? *first : *first + 100);
    EXPECT_EQ(locks.isHeld("write:a"), c.heldAfter);
  }
}

TEST(KeyedTokenLock, AReleaseFromBeforeAClearDoesNotFreeTheNewHolder) {
  kit::KeyedTokenLock locks;
  const auto old = locks.tryAcquire("k");
  ASSERT_TRUE(old);
  locks.clear();
  EXPECT_FALSE(locks.isHeld("k"));
  const auto fresh = locks.tryAcquire("k");
  ASSERT_TRUE(fresh);
  // Clearing empties the map but keeps the counter, so the tokens are 1 and 2; a counter that
  // restarted would let the old release through.
  EXPECT_NE(*old, *fresh);
  locks.release("k", *old);
  EXPECT_TRUE(locks.isHeld("k")) << "the late release of the old work must not free the new holder";
  locks.release("k", *fresh);
  EXPECT_FALSE(locks.isHeld("k"));
}

TEST(KeyedTokenLock, AHoldFreesItsKeyWhenItGoesAndOnlyItsOwn) {
  kit::KeyedTokenLock locks;
  {
    std::optional<kit::KeyedTokenLock::Hold> held = locks.tryHold("k");
    ASSERT_TRUE(held);
    EXPECT_FALSE(locks.tryHold("k")) << "the key is held";
    std::optional<kit::KeyedTokenLock::Hold> moved(std::move(*held));
    // Moving left this hold with a null lock pointer, so its destructor releases nothing.
    held.reset();
    EXPECT_TRUE(locks.isHeld("k")) << "the moved-from hold frees nothing";
  }
  EXPECT_FALSE(locks.isHeld("k"));
  std::optional<kit::KeyedTokenLock::Hold> old = locks.tryHold("k");
  locks.clear();
  const auto fresh = locks.tryAcquire("k");
  ASSERT_TRUE(fresh);
  // This hold carries token 2 while the key is now held under 3, so its release finds the key but
  // leaves it.
  old.reset();
  EXPECT_TRUE(locks.isHeld("k")) << "a hold from before a clear must not free the new holder";
}

}  // namespace
