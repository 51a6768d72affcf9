// Tests of Unicode trimming.
#include "kit/text/trim.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace kit::text;

TEST(Trim, RemovesUnicodeWhiteSpaceAtBothEnds) {
  struct Case {
    const char* name;
    std::string text;
    std::string trimmed;
  };
  // Some literals are split after an escape because a hex escape takes every hex digit that
  // follows: "\xA0" joined to "a" would read as one longer number. In the row with "\xFF", the
  // blanks on both sides go and the ill-formed byte stays, as it decodes to no white space.
  const std::vector<Case> cases = {
      {"ascii blanks", " \t\r\nabc \n", "abc"},
      {"no-break space",
       "\xC2\xA0"
       "Łódź\xC2\xA0",
       "Łódź"},
      {"em space", "\xE2\x80\x83x\xE2\x80\x83", "x"},
      {"ideographic space",
       "\xE3\x80\x80"
       "日本\xE3\x80\x80",
       "日本"},
      {"next line and line separator",
       "\xC2\x85"
       "a\xE2\x80\xA8",
       "a"},
      {"inner spaces stay",
       "\xC2\xA0"
       "a\xC2\xA0"
       "b ",
       "a\xC2\xA0"
       "b"},
      {"zero width space is not white space",
       "\xE2\x80\x8B"
       "a",
       "\xE2\x80\x8B"
       "a"},
      {"only spaces", " \xC2\xA0\xE3\x80\x80", ""},
      {"ill-formed byte stops trimming", " \xFF ", "\xFF"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trim(c.text), c.trimmed);
  }
}

TEST(Trim, TrimsOneSideAndTellsBlankText) {
  // Both ends mix an em space with an ASCII blank, so each side must strip two different
  // characters and leave the other side alone.
  const std::string text = "\xE2\x80\x83 a \xE2\x80\x83";
  EXPECT_EQ(trimStart(text), "a \xE2\x80\x83");
  EXPECT_EQ(trimEnd(text), "\xE2\x80\x83 a");
  EXPECT_TRUE(isBlank("\xC2\xA0\t"));
  EXPECT_TRUE(isBlank(""));
  EXPECT_FALSE(isBlank(" . "));
  EXPECT_EQ(trimmedOrNone("\xC2\xA0 a b\t"), std::optional<std::string>("a b"));
  // Text that trims to nothing gives no value, not an empty string.
  EXPECT_EQ(trimmedOrNone(" \xE3\x80\x80"), std::nullopt);
  EXPECT_EQ(trimmedOrNone(""), std::nullopt);
}

}  // namespace
