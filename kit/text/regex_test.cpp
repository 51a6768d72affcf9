// Tests of the ICU-backed regular expressions.
#include "kit/text/regex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/core/errors.h"

namespace {

using kit::text::Regex;

TEST(Regex, FindsEveryMatchWithItsGroupsInUtf8) {
  const Regex size("(-?[0-9]+)\\s*x\\s*(-?[0-9]+)(mm)?");
  // The trailing "x 5" has no number before its x, so there are two matches, not three. In the
  // first, (mm)? takes no part and comes back as "" at index 3.
  const auto matches = size.findAll("800 x 300; 20x-10mm; x 5");
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0], (std::vector<std::string>{"800 x 300", "800", "300", ""}));
  EXPECT_EQ(matches[1], (std::vector<std::string>{"20x-10mm", "20", "-10", "mm"}));
  // The dot takes the whole code point "ł", which is two bytes in UTF-8.
  EXPECT_EQ(Regex("ó(.)").first("żółć")->at(1), "ł");
  EXPECT_FALSE(size.first("no numbers").has_value());
}

TEST(Regex, FoldsCaseOnlyWhenAsked) {
  struct Case {
    const char* pattern;
    Regex::Case mode;
    const char* text;
    bool found;
  };
  // Full folding turns "ß" into "ss", so texts of different length match. In "800x300mm" both "0"
  // and "m" are word characters, so there is no \b between them.
  const std::vector<Case> cases = {
      {"materiał", Regex::Case::insensitive, "MATERIAŁ: S235", true},
      {"materiał", Regex::Case::sensitive, "MATERIAŁ: S235", false},
      {"straße", Regex::Case::insensitive, "STRASSE", true},
      {"\\bmm\\b", Regex::Case::sensitive, "800x300mm", false},
      {"\\bmm\\b", Regex::Case::sensitive, "800 x 300 mm.", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Regex(c.pattern, c.mode).search(c.text), c.found) << c.pattern;
}

TEST(Regex, EmptyMatchesAdvanceAndBadPatternsAreRefused) {
  // "x*" matches the empty text at offsets 0, 1 and 2 of "ab", the end included.
  EXPECT_EQ(Regex("x*").findAll("ab").size(), 3u);
  EXPECT_THROW(Regex("(unclosed"), kit::ArgumentError);
}

}  // namespace
