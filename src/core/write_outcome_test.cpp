/*
 * Checks the key of each outcome against its expected text and that no two outcomes share one. The
 * list is written by hand, so a new outcome is covered only once it has a row here.
 */
#include "src/core/write_outcome.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace talvaris {
namespace {

TEST(WriteOutcome, EachOutcomeHasItsOwnKey) {
  struct Case {
    WriteOutcome outcome;
    std::string key;
  };
  std::set<std::string> seen;
  for (const Case& c : std::initializer_list<Case>{{WriteOutcome::stored, "stored"},
                                                   {WriteOutcome::invalid, "invalid"},
                                                   {WriteOutcome::denied, "denied"},
                                                   {WriteOutcome::conflict, "conflict"},
                                                   {WriteOutcome::blocked, "blocked"},
                                                   {WriteOutcome::unavailable, "unavailable"},
                                                   {WriteOutcome::mfaRequired, "mfaRequired"}}) {
    EXPECT_EQ(writeOutcomeKey(c.outcome), c.key);
    // insert reports false in `second` when the set already holds the key, which is how a
    // duplicate shows.
    EXPECT_TRUE(seen.insert(c.key).second) << c.key;
  }
}

}  // namespace
}  // namespace talvaris
