/*
 * Checks both directions of the conversion against literal bytes and units. Broken input must
 * empty the whole result, whereas text that is merely too long must keep everything up to the
 * limit. The length tests therefore place surrogate pairs right at the cut, where the two rules
 * could be confused.
 */
#include "runner/shared/utf8_argument.h"

#include <gtest/gtest.h>

#include <string>

namespace talvaris::runner {
namespace {

TEST(ToUtf8, ConvertsOrGivesEmptyText) {
  struct Row {
    const char* name;
    std::u16string input;
    std::string expected;
  };
  const std::u16string pair = u"\U0001F600";
  // The German bytes are split into two literals because a hex escape would otherwise take the
  // following "e" as another digit.
  const Row rows[] = {
      {"empty", u"", ""},
      {"ascii", u"b c", "b c"},
      {"polish letters", u"za\u017c\u00f3\u0142\u0107", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
      {"german letters", u"Gr\u00fc\u00dfe",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {"surrogate pair", u"a" + pair, "a\xF0\x9F\x98\x80"},
      {"unpaired high surrogate at the end", u"ab\xD800", ""},
      {"unpaired high surrogate before a letter", u"a\xD83Dz", ""},
      {"unpaired low surrogate", u"a\xDE00z", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ToUtf8(row.input.c_str()), row.expected);
  }
}

TEST(ToUtf8, NoneGivesEmptyText) {
  EXPECT_EQ(ToUtf8(nullptr), "");
}

TEST(ToUtf8, CutsLongTextToTheLimit) {
  struct Row {
    const char* name;
    std::u16string input;
    std::string expected;
  };
  const std::u16string pair = u"\U0001F600";
  // The pair across the cut has its high half at index 32766 and its low half at 32767, so the
  // length drops to 32766. In the last row the pair ends at index 32766 and is kept whole, and
  // only the final x goes.
  const Row rows[] = {
      {"one unit past the limit", std::u16string(32768, u'x'), std::string(32767, 'x')},
      {"exactly the limit", std::u16string(32767, u'y'), std::string(32767, 'y')},
      {"far past the limit", std::u16string(40000, u'z'), std::string(32767, 'z')},
      // The limit falls between the two halves of a pair: the whole pair goes, not the whole text.
      {"pair across the cut", std::u16string(32766, u'x') + pair, std::string(32766, 'x')},
      {"pair before the cut", std::u16string(32765, u'x') + pair + u"x",
       std::string(32765, 'x') + "\xF0\x9F\x98\x80"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ToUtf8(row.input.c_str()), row.expected);
  }
}

TEST(ToUtf16, ConvertsWellFormedTextAndRefusesBrokenBytes) {
  EXPECT_EQ(toUtf16("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"), u"za\u017c\u00f3\u0142\u0107");
  EXPECT_EQ(toUtf16("a\xF0\x9F\x98\x80"), u"a\U0001F600");
  // The byte 0xC5 opens a two-byte sequence that the text does not finish; the valid "a" before it
  // is dropped too.
  EXPECT_EQ(toUtf16("a\xC5"), u"");
  EXPECT_EQ(toUtf16("a\xED\xA0\x80"), u"");  // an encoded surrogate
}

}  // namespace
}  // namespace talvaris::runner
