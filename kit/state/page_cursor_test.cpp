// PageCursor: forward and back through the pages return to the same cursors, the first page has none
// before it, and a restart forgets the way.
#include "kit/state/page_cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using PageCursor = kit::PageCursor<>;

TEST(PageCursorTest, WalksForwardAndBackThroughTheSameCursors) {
  struct Case {
    const char* name;
    std::function<void(PageCursor&)> moves;
    std::optional<std::string> at;
    bool hasPrevious;
  };
  const std::vector<Case> cases = {
      {"the first page", [](PageCursor&) {}, std::nullopt, false},
      {"one page on", [](PageCursor& p) { p.next("c1"); }, "c1", true},
      {"two pages on",
       [](PageCursor& p) {
         p.next("c1");
         p.next("c2");
       },
       "c2", true},
      {"two on and one back",
       [](PageCursor& p) {
         p.next("c1");
         p.next("c2");
         p.previous();
       },
       "c1", true},
      {"three on and two back",
       [](PageCursor& p) {
         p.next("c1");
         p.next("c2");
         p.next("c3");
         p.previous();
         p.previous();
       },
       "c1", true},
      {"back to the first",
       [](PageCursor& p) {
         p.next("c1");
         p.previous();
       },
       std::nullopt, false},
      {"back from the first stays", [](PageCursor& p) { p.previous(); }, std::nullopt, false},
      {"back past the first stays",
       [](PageCursor& p) {
         p.next("c1");
         p.previous();
         p.previous();
       },
       std::nullopt, false},
      {"a restart forgets the way",
       [](PageCursor& p) {
         p.next("c1");
         p.next("c2");
         p.restart();
       },
       std::nullopt, false},
      {"on again after a restart",
       [](PageCursor& p) {
         p.next("c1");
         p.restart();
         p.next("c9");
         p.previous();
       },
       std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageCursor pages;
    c.moves(pages);
    EXPECT_EQ(pages.at(), c.at);
    EXPECT_EQ(pages.hasPrevious(), c.hasPrevious);
  }
}

TEST(PageCursorTest, KeepsCursorsOfAnyKind) {
  kit::PageCursor<std::int64_t> revisions;
  revisions.next(40);
  revisions.next(20);
  revisions.previous();
  EXPECT_EQ(revisions.at(), std::optional<std::int64_t>(40));
}

}  // namespace
