// The shared text: copies share one buffer and outlive the original, assignments keep the count right,
// and it compares, hashes and converts as the text it holds.
#include "kit/text/shared_text.h"

#include <gtest/gtest.h>

#include <sstream>

#include <unordered_set>
#include <vector>
#include "kit/core/errors.h"

namespace {

using kit::SharedText;

// The inner block ends both `source` and `original`, so the later comparisons read a buffer that
// only the copies keep alive.
TEST(SharedText, CopiesShareOneBufferThatOutlivesTheOriginal) {
  std::vector<SharedText> copies;
  {
    const std::string source = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
    SharedText original(source);
    for (int i = 0; i < 3; ++i) copies.push_back(original);
    // Equal data pointers show that the buffer is shared, which equal text alone would not.
    EXPECT_EQ(copies[0].view().data(), original.view().data());
  }
  for (const SharedText& copy : copies) EXPECT_EQ(copy, "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01");
  // Assigning over, to itself and from a moved-from text.
  SharedText other("Koparka");
  // Drops one of the three counts on the id's buffer. The self-assignment below raises the
  // remaining two to three before releasing, so the buffer is never freed on the way.
  copies[1] = other;
  copies[2] = copies[2];
  SharedText moved = std::move(other);
  EXPECT_TRUE(other.empty());  // NOLINT(bugprone-use-after-move): the moved-from text is empty
  EXPECT_EQ(copies[1], moved);
  EXPECT_EQ(copies[2].size(), 36u);
  // Releases the id held by copies[0] and takes over the buffer of "Koparka" without changing its
  // count.
  copies[0] = std::move(copies[1]);
  EXPECT_EQ(copies[0], "Koparka");
}

TEST(SharedText, SlicesShareTheBufferAndKeepItAlive) {
  SharedText first;
  SharedText second;
  {
    // Each part is 14 bytes long, so the joined text has 28 and the second part starts at offset
    // 14.
    const SharedText all = SharedText::concat({"r-1:2026-03-10", "r-2:2026-03-11"});
    first = all.slice(0, 14);
    second = all.slice(14, 14);
    // A slice of a slice: byte 4 of `second` is byte 18 of the buffer.
    EXPECT_EQ(second.slice(4, 10), "2026-03-11");
    EXPECT_TRUE(all.slice(28, 0).empty());
    // 20 + 9 is 29, one byte past the end. An offset of 29 is refused even for an empty slice,
    // whereas 28 is accepted above.
    EXPECT_THROW((void)all.slice(20, 9), kit::ArgumentError);
    EXPECT_THROW((void)all.slice(29, 0), kit::ArgumentError);
  }
  // `all` is gone by now, and the two slices hold the buffer.
  EXPECT_EQ(first, "r-1:2026-03-10");
  EXPECT_EQ(second, "r-2:2026-03-11");
  EXPECT_EQ(SharedText(first), first);
  EXPECT_NE(first, second);
}

TEST(SharedText, ReadsComparesAndHashesAsItsText) {
  const SharedText empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty, "");
  EXPECT_EQ(SharedText(""), empty);
  const SharedText text("Łódź");
  // Sizes are bytes, not letters: "Łódź" has 7.
  EXPECT_EQ(text.size(), std::string("Łódź").size());
  EXPECT_EQ(text, std::string("Łódź"));
  EXPECT_EQ(std::string(text) + "!", "Łódź!");
  EXPECT_EQ(text + ", Polska", "Łódź, Polska");
  EXPECT_EQ("w " + text, "w Łódź");
  EXPECT_LT(SharedText("a"), SharedText("b"));
  EXPECT_EQ(SharedText::concat({"r-1", ":", "2026-03-10"}), "r-1:2026-03-10");
  EXPECT_TRUE(SharedText::concat({"", ""}).empty());
  EXPECT_EQ(SharedText::filled(3, [](char* out) { out[0] = 'a', out[1] = 'b', out[2] = 'c'; }), "abc");
  // The two "x" texts have separate buffers but count as one element, since hash and equality go
  // by the text.
  std::unordered_set<SharedText> set{SharedText("x"), SharedText("x"), SharedText("y")};
  EXPECT_EQ(set.size(), 2u);
  std::ostringstream out;
  out << text;
  EXPECT_EQ(out.str(), "Łódź");
}

}  // namespace
