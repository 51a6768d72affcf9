// Tests of UTF-8 validity, lengths, repair and slicing.
#include "kit/text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace kit::text;

// Checks the UTF-8 functions against byte strings written out by hand: the strict reader of one
// sequence first, then lengths, validity with repair, and slicing. Case tables run in a loop under
// SCOPED_TRACE, so a failure names its row. The parts depend on one another: what the reader calls
// one ill-formed subpart must come out of the repair as one U+FFFD, count as one unit and one code
// point in the lengths, and appear as that U+FFFD in slices.
const std::string grinning = "\xF0\x9F\x98\x80";  // U+1F600
// U+FFFD takes three bytes but one UTF-16 unit, so a repaired text can have more bytes than its
// source.
const std::string replacement = "\xEF\xBF\xBD";

TEST(Utf8Sequence, ReadsOneSequenceStrictlyAndNamesTheByteThatBreaksIt) {
  struct Case {
    const char* name;
    std::string text;
    bool wellFormed;
    std::size_t length;       // the sequence, or the maximal ill-formed subpart
    char32_t codePoint;       // when well-formed
    std::size_t faultOffset;  // when ill-formed
  };
  // Length and faultOffset agree when at least one good byte precedes the fault, and differ when
  // the first byte is itself at fault (length 1, offset 0). Some leads narrow the range of their
  // second byte: ED allows only 80 to 9F, so ED 9F BF is U+D7FF while ED A0 80 breaks at offset 1.
  // In E2 28 A1 the byte 28 is no continuation, so the subpart is E2 alone and 28 is read afresh
  // as "(".
  const std::vector<Case> cases = {
      {"ascii", "a", true, 1, U'a', 0},
      {"two bytes", "\xC5\x82", true, 2, U'ł', 0},
      {"three bytes", "\xE2\x82\xAC", true, 3, U'€', 0},
      {"four bytes", grinning, true, 4, U'\U0001F600', 0},
      {"the last code point", "\xF4\x8F\xBF\xBF", true, 4, U'\U0010FFFF', 0},
      {"the last before the surrogates", "\xED\x9F\xBF", true, 3, U'\uD7FF', 0},
      {"a sequence followed by more", "\xC5\x82z", true, 2, U'ł', 0},
      {"overlong two bytes", "\xC0\x80", false, 1, 0, 0},
      {"overlong two bytes with C1", "\xC1\xBF", false, 1, 0, 0},
      {"overlong three bytes", "\xE0\x80\x80", false, 1, 0, 1},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", false, 1, 0, 1},
      {"a high surrogate", "\xED\xA0\x80", false, 1, 0, 1},
      {"a low surrogate", "\xED\xBF\xBF", false, 1, 0, 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, 1, 0, 1},
      {"a lead above F4", "\xF5\x80\x80\x80", false, 1, 0, 0},
      {"a lone continuation byte", "\x80", false, 1, 0, 0},
      {"truncated after the lead", "\xE2", false, 1, 0, 1},
      {"truncated after two of three", "\xE2\x82", false, 2, 0, 2},
      {"truncated after three of four", "\xF0\x9F\x98", false, 3, 0, 3},
      {"a broken continuation", "\xE2\x28\xA1", false, 1, 0, 1},
      {"a broken last continuation", "\xF0\x9F\x98\x28", false, 3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Utf8Sequence sequence = utf8SequenceAt(c.text, 0);
    EXPECT_EQ(sequence.wellFormed, c.wellFormed);
    EXPECT_EQ(sequence.length, c.length);
    // The short form must agree with the full reader. 0 is free to mean ill-formed because a
    // well-formed sequence has at least one byte.
    EXPECT_EQ(utf8SequenceLength(c.text, 0), c.wellFormed ? c.length : 0);
    if (c.wellFormed) {
      // Cast to plain integers, so the comparison works on the numeric code point.
      EXPECT_EQ(static_cast<std::uint32_t>(sequence.codePoint), static_cast<std::uint32_t>(c.codePoint));
    } else {
      EXPECT_EQ(sequence.faultOffset, c.faultOffset);
      // The text is ill-formed as a whole, and its repair replaces that subpart by one U+FFFD.
      EXPECT_FALSE(isValidUtf8(c.text));
      // Only the subpart is repaired here, because the whole text may need more than one mark: E2
      // 28 A1 in full gives U+FFFD, "(", U+FFFD.
      EXPECT_EQ(sanitizeUtf8(c.text.substr(0, c.length)), replacement);
    }
  }
  // In the middle of a text.
  EXPECT_EQ(utf8SequenceLength("ab\xE2\x82\xAC", 2), 3u);
  // The lead E2 asks for three bytes and only two are left from position 2, so the result is 0.
  EXPECT_EQ(utf8SequenceLength("ab\xE2\x82", 2), 0u);
}

TEST(Utf8Length, CountsUtf16UnitsAndCodePoints) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t units;
    std::size_t codePoints;
  };
  // A code point up to U+FFFF is one unit and a higher one is two, so "a", the emoji and "b" make
  // 1 + 2 + 1 = 4 units but 3 code points. Bytes do not matter: the four Polish letters take
  // seven. Nothing is composed either, so e and its combining accent stay two.
  const std::vector<Case> cases = {
      {"empty", "", 0, 0},
      {"ascii", "abc", 3, 3},
      {"polish letters", "Łódź", 4, 4},
      {"emoji alone", grinning, 2, 1},
      {"emoji in text", "a" + grinning + "b", 4, 3},
      {"combining mark", "e\xCC\x81", 2, 2},  // e + U+0301
      {"cjk", "\xE6\x97\xA5\xE6\x9C\xAC", 2, 2},
      {"highest code point", "\xF4\x8F\xBF\xBF", 2, 1},
      {"lone continuation byte counts as one", "a\x80z", 3, 3},
      {"truncated emoji counts as one", "\xF0\x9F\x98", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf16Length(c.text), c.units);
    EXPECT_EQ(codePointLength(c.text), c.codePoints);
  }
}

TEST(Utf8Validity, RejectsIllFormedSequencesAndRepairsThem) {
  struct Case {
    const char* name;
    std::string text;
    std::string sanitized;
  };
  // The number of marks depends on where a sequence breaks, not on how many bytes its lead asked
  // for. ED A0 80 gives three: A0 may not follow ED, so ED stands alone, and A0 and 80 are then
  // lone continuations. F0 9F 98 before "z" gives one, since all three bytes begin a possible
  // sequence. In E2 82 C5 82 the subpart ends before C5, so the valid letter after it survives.
  const std::vector<Case> cases = {
      {"overlong slash in two bytes", "\xC0\xAF", replacement + replacement},
      {"overlong nul", "\xC1\x80", replacement + replacement},
      {"overlong in three bytes", "\xE0\x80\xAF", replacement + replacement + replacement},
      {"overlong in four bytes", "\xF0\x80\x80\xAF", replacement + replacement + replacement + replacement},
      {"high surrogate encoded", "\xED\xA0\x80", replacement + replacement + replacement},
      {"low surrogate encoded", "\xED\xBF\xBF", replacement + replacement + replacement},
      {"above U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
      {"lead byte F5", "\xF5\x80", replacement + replacement},
      {"byte FF", "a\xFFz", "a" + replacement + "z"},
      {"lone continuation", "\x80", replacement},
      {"truncated two-byte at end", "ab\xC5", "ab" + replacement},
      {"truncated four-byte in the middle", "a\xF0\x9F\x98z", "a" + replacement + "z"},
      {"truncated three-byte before a valid one", "\xE2\x82\xC5\x82", replacement + "\xC5\x82"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(isValidUtf8(c.text));
    EXPECT_EQ(sanitizeUtf8(c.text), c.sanitized);
    // The repair must leave nothing to repair, so its output has to pass the strict check that the
    // input failed.
    EXPECT_TRUE(isValidUtf8(sanitizeUtf8(c.text)));
  }
}

TEST(Utf8Validity, AcceptsWellFormedTextUnchanged) {
  // U+FFFF is a noncharacter yet well-formed, so it must pass untouched. The last text gives its
  // length of 10 because the constructor without a length would stop at the NUL.
  for (const std::string& text : {std::string(), std::string("plain"), std::string("Zażółć gęślą jaźń"),
                                  "\xEF\xBF\xBF" + grinning, std::string("nul\0inside", 10)}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(isValidUtf8(text));
    EXPECT_EQ(sanitizeUtf8(text), text);
  }
}

TEST(Utf8Slicing, TruncationNeverSplitsASurrogatePair) {
  const std::string text = "a" + grinning + "b";  // units: a=0, emoji=1..2, b=3
  EXPECT_EQ(truncateUtf16(text, 0), "");
  EXPECT_EQ(truncateUtf16(text, 1), "a");
  // After "a" one unit is left and the emoji needs two, so the prefix ends there; it must not skip
  // the emoji and take "b" instead.
  EXPECT_EQ(truncateUtf16(text, 2), "a");
  EXPECT_EQ(truncateUtf16(text, 3), "a" + grinning);
  EXPECT_EQ(truncateUtf16(text, 4), text);
  EXPECT_EQ(truncateUtf16(text, 100), text);
  EXPECT_EQ(truncateCodePoints(text, 2), "a" + grinning);
  // The limit counts code points, not visible characters, so the accent is cut from its base
  // letter.
  EXPECT_EQ(truncateCodePoints("e\xCC\x81x", 1), "e");
}

TEST(Utf8Slicing, SlicesLeaveOutPairsCutAtEitherEnd) {
  const std::string text = "a" + grinning + "b" + grinning;  // units: 0 | 1 2 | 3 | 4 5
  EXPECT_EQ(sliceUtf16(text, 1, 2), grinning);
  // Unit 2 is the second half of the first emoji, so the range [2, 4) holds only "b" whole.
  EXPECT_EQ(sliceUtf16(text, 2, 2), "b");
  // The range [3, 5) ends in the middle of the second emoji, which is left out; one more unit, on
  // the next line, brings it in.
  EXPECT_EQ(sliceUtf16(text, 3, 2), "b");
  EXPECT_EQ(sliceUtf16(text, 3, 3), "b" + grinning);
  // The text has 6 units, so a start right at its end gives an empty slice and no error.
  EXPECT_EQ(sliceUtf16(text, 6, 1), "");
  // 1 + SIZE_MAX wraps to 0 in size_t, so an end computed by plain addition would make this slice
  // empty. A huge count has to mean "to the end".
  EXPECT_EQ(sliceUtf16(text, 1, SIZE_MAX), grinning + "b" + grinning);
  EXPECT_EQ(sliceCodePoints(text, 1, 2), grinning + "b");
  EXPECT_EQ(sliceCodePoints(text, 4, 1), "");
}

TEST(Utf8Slicing, IllFormedBytesComeOutReplaced) {
  EXPECT_EQ(truncateUtf16("a\xC5", 5), "a" + replacement);
  // The literal is split because "b" is a hex digit: written together, it would be read as part of
  // the \x escape.
  EXPECT_EQ(sliceCodePoints("\xFF"
                            "b",
                            0, 1),
            replacement);
}

}  // namespace
