// The shared text: it keeps a JSON text's bytes (no copy, however long), copies share them too, and it
// compares, orders, joins and hashes as the text it holds.
#include "kit/json/shared_text.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "kit/core/errors.h"

namespace kit {
namespace {

TEST(SharedText, KeepsTheBytesOfAJsonTextAndSharesThemWithItsCopies) {
  const Json reply{{"title", "Modernizacja kotłowni w hali B"}, {"number", "R-1"}};
  const SharedText title = SharedText::of(reply["title"]);
  EXPECT_EQ(title.data(), reply["title"].asString().data());
  const SharedText copy = title;
  EXPECT_EQ(copy.data(), title.data());
  // A short text lives in the value itself: equal, not shared.
  const SharedText number = SharedText::of(reply["number"]);
  EXPECT_EQ(number, "R-1");
  // The bytes outlive the reply they came from.
  SharedText kept;
  {
    const Json parsed = Json::parse(R"({"id":"0f3e2d1c-4b5a-4c6d-9e8f-000000000001"})");
    kept = SharedText::of(parsed["id"]);
  }
  EXPECT_EQ(kept, "0f3e2d1c-4b5a-4c6d-9e8f-000000000001");
  EXPECT_THROW((void)SharedText::of(Json(7)), ArgumentError);
  EXPECT_THROW((void)SharedText::of(Json()), ArgumentError);
}

TEST(SharedText, SlicesShareTheBytesAndOutliveTheirWhole) {
  SharedText first;
  SharedText second;
  {
    const SharedText all(std::string_view("e4f6a8b0-2c3d-4000-8000-000000000001:2026-03-10r-2:2026-03-11"));
    first = all.slice(0, 47);
    second = all.slice(47, 14);
    EXPECT_EQ(first.data(), all.data());
    EXPECT_EQ(second.slice(4, 10), "2026-03-11");
    EXPECT_TRUE(all.slice(61, 0).empty());
    EXPECT_THROW((void)all.slice(50, 12), ArgumentError);
    EXPECT_THROW((void)all.slice(62, 0), ArgumentError);
  }
  EXPECT_EQ(first, "e4f6a8b0-2c3d-4000-8000-000000000001:2026-03-10");
  EXPECT_EQ(second, "r-2:2026-03-11");
  EXPECT_EQ(second.size(), 14u);
  EXPECT_NE(first, second);
  // A slice of a short text works the same.
  EXPECT_EQ(SharedText("R-1/7").slice(2, 1), "1");
}

TEST(SharedText, ReadsComparesAndJoinsAsItsText) {
  const SharedText empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty, "");
  const SharedText long_text(std::string(40, 'a'));
  EXPECT_EQ(long_text.size(), 40u);
  const std::string asString = long_text;
  EXPECT_EQ(asString, std::string(40, 'a'));
  const std::string_view asView = long_text;
  EXPECT_EQ(asView, std::string(40, 'a'));

  const SharedText b("b");
  EXPECT_TRUE(b == std::string("b"));
  EXPECT_TRUE(std::string("b") == b);
  EXPECT_TRUE(b != "c");
  EXPECT_TRUE(b < SharedText("c"));
  EXPECT_TRUE(b > std::string_view("a"));
  EXPECT_TRUE(SharedText("ab") < std::string("b"));
  EXPECT_EQ(b + "/x", "b/x");
  EXPECT_EQ("x/" + b, "x/b");
  EXPECT_EQ(b + b, "bb");
  EXPECT_EQ(std::string("s") + b, "sb");
  std::ostringstream out;
  out << SharedText("Łódź");
  EXPECT_EQ(out.str(), "Łódź");

  const std::set<SharedText> ordered{SharedText("c"), SharedText("a"), SharedText("b")};
  EXPECT_EQ(*ordered.begin(), "a");
  EXPECT_EQ(std::hash<SharedText>()(SharedText(std::string(30, 'z'))),
            std::hash<SharedText>()(SharedText::of(Json(std::string(30, 'z')))));
}

}  // namespace
}  // namespace kit
