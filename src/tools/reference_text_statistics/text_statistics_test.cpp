// The text counts (code points, words at the white-space set, lines over every line break, UTF-8 bytes),
// the input and output checks, and the texts with their fallbacks.
#include "src/tools/reference_text_statistics/text_statistics.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/text/utf8.h"
#include "src/tools/platform/sdk/tool_localization.h"
#include "src/tools/reference_text_statistics/reference_text.h"

namespace talvaris::reference_text_statistics {
namespace {

using kit::Json;

// Encodes one code point so that the tables can give characters by number; 0x85 becomes the two
// bytes C2 85.
std::string utf8(char32_t cp) {
  std::string out;
  kit::text::appendUtf8(out, cp);
  return out;
}

// Counts each row twice, as it stands and with U+0085 appended. countPlainText gives up at U+0085,
// so the second count of a well-formed row goes through forEachCodePoint, and the two paths have
// to agree on words and lines.
TEST(TextStatistics, CountsCharactersWordsLinesAndBytes) {
  // Lines are breaks plus one, so the empty text has one line. Ill-formed parts count three bytes
  // each, whatever their size: the cut E2 82 is one part, giving 3 + 3 = 6 bytes, while C0 AF is
  // two, giving 1 + 6 = 7. In "a U+0085 b" with spaces, the middle run waits in `pending` until
  // "b" shows that it is not at the end, so the words are 1 + 2 = 3.
  const struct {
    const char* name;
    std::string text;
    TextStatistics expected;  // characters, words, lines, bytes
  } cases[] = {
      {"CR LF, CR and a final LF", "a\r\nb\rc\n", {7, 3, 4, 7}},
      {"one emoji", "\xF0\x9F\x98\x80", {1, 1, 1, 4}},
      {"a Polish word", "żółw", {4, 1, 1, 7}},
      {"a text ending in a line break", "ab\n", {3, 1, 2, 3}},
      {"two line breaks at the end", "ab\r\n\r\n", {6, 1, 3, 6}},
      {"LF CR is two breaks", "a\n\rb", {4, 2, 3, 4}},
      {"runs of spaces are one split", "  a \t\t b  ", {10, 2, 1, 10}},
      {"U+0085 inside a word", "a" + utf8(0x85) + "b", {3, 1, 1, 4}},
      {"U+0085 alone", utf8(0x85), {1, 0, 1, 2}},
      {"U+0085 trimmed at both ends", utf8(0x85) + " a " + utf8(0x85), {5, 1, 1, 7}},
      {"U+0085 as a word between spaces", "a " + utf8(0x85) + " b", {5, 3, 1, 6}},
      {"U+0085 leading a word", utf8(0x85) + "a b", {4, 2, 1, 5}},
      {"empty", "", {0, 0, 1, 0}},
      // An ill-formed byte counts as the U+FFFD that replaces it.
      {"a lone continuation byte",
       "a\x80"
       "b",
       {3, 1, 1, 5}},
      {"a cut sequence at the end", "ab \xE2\x82", {4, 2, 1, 6}},
      {"CJK and an ideographic space", "日本\u3000語", {4, 2, 1, 12}},
      {"an overlong form", "a\xC0\xAF", {3, 1, 1, 7}},
  };
  for (const auto& c : cases) {
    // Names the row in a failure; the EXPECT checks let the remaining counts and rows run after a
    // mismatch.
    SCOPED_TRACE(c.name);
    const TextStatistics got = countTextStatistics(c.text);
    EXPECT_EQ(got.characters, c.expected.characters);
    EXPECT_EQ(got.words, c.expected.words);
    EXPECT_EQ(got.lines, c.expected.lines);
    EXPECT_EQ(got.utf8Bytes, c.expected.utf8Bytes);
    // A trailing U+0085 is trimmed (the text then takes the count's general path): one character and two
    // bytes more, the same words and lines.
    const TextStatistics trimmed = countTextStatistics(c.text + utf8(0x85));
    EXPECT_EQ(trimmed.characters, c.expected.characters + 1);
    // The added U+0085 either joins the last run, which keeps its word, or forms a run after a
    // split that holds no word character and is dropped at the end of the text.
    EXPECT_EQ(trimmed.words, c.expected.words);
    // Only CR and LF raise the break count.
    EXPECT_EQ(trimmed.lines, c.expected.lines);
    EXPECT_EQ(trimmed.utf8Bytes, c.expected.utf8Bytes + 2);
  }
}

// Each character of the ECMAScript \s set splits two words; U+0085 and look-alikes do not.
TEST(TextStatistics, EveryCharacterOfTheWhiteSpaceSetSplitsWords) {
  // These 14 and the eleven added by the loop below make 25 characters.
  std::vector<char32_t> splitting{0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0xA0,
                                  0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF};
  for (char32_t cp = 0x2000; cp <= 0x200A; ++cp) splitting.push_back(cp);
  for (char32_t cp : splitting) {
    // Cast because C++20 deletes the insertion of char32_t into a narrow stream; the trace shows
    // the code point as a number.
    SCOPED_TRACE(static_cast<std::uint32_t>(cp));
    // A character taken for part of a word would leave one run, and so one word.
    EXPECT_EQ(countTextStatistics("a" + utf8(cp) + "b").words, 2);
    EXPECT_TRUE(isBlankText(utf8(cp)));
  }
  // U+0085 is trimmed at the ends but does not split, and the other four are word characters to
  // spaceOf. U+200B lies one past the split range that ends at U+200A, so it catches a bound set
  // too high.
  for (char32_t cp : {char32_t{0x85}, char32_t{0x200B}, char32_t{0x180E}, char32_t{0x1F}, char32_t{0x2060}}) {
    SCOPED_TRACE(static_cast<std::uint32_t>(cp));
    EXPECT_EQ(countTextStatistics("a" + utf8(cp) + "b").words, 1);
  }
  // Blank is wider than the split set: isBlankText turns down Space::none alone, so the trimOnly
  // U+0085 passes.
  EXPECT_TRUE(isBlankText(utf8(0x85) + " \r\n"));
  EXPECT_FALSE(isBlankText(utf8(0x200B)));
}

// The check goes from shape to type to content, and the rows cover each stage. The issue names the
// field "text" once that member is known to be the single one; a wrong shape names no field.
TEST(ReferenceChecks, TheInputIsExactlyOneNonBlankText) {
  const struct {
    const char* name;
    Json input;
    std::optional<ToolValidationIssue> issue;
  } cases[] = {
      {"a text", Json{{"text", "a b"}}, std::nullopt},
      {"spaces only", Json{{"text", "   "}}, ToolValidationIssue{"reference.input.text_empty", "text"}},
      {"U+0085 only", Json{{"text", utf8(0x85)}}, ToolValidationIssue{"reference.input.text_empty", "text"}},
      {"a number", Json{{"text", 7}}, ToolValidationIssue{"reference.input.text_type", "text"}},
      {"null", Json{{"text", Json()}}, ToolValidationIssue{"reference.input.text_type", "text"}},
      {"a second member", Json{{"text", "a"}, {"locale", "pl"}},
       ToolValidationIssue{"reference.input.exact_object", std::nullopt}},
      {"an empty object", Json::parse("{}"),
       ToolValidationIssue{"reference.input.exact_object", std::nullopt}},
      {"another member", Json{{"txt", "a"}},
       ToolValidationIssue{"reference.input.exact_object", std::nullopt}},
      {"an array", Json::array({"a"}), ToolValidationIssue{"reference.input.exact_object", std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Whole optionals are compared, so a valid input has to give nullopt and not merely another
    // code.
    EXPECT_EQ(referenceInputIssue(c.input), c.issue);
  }
}

TEST(ReferenceChecks, TheOutputIsTheFourNonNegativeIntegers) {
  const Json good = referenceOutput({7, 3, 4, 7});
  std::vector<std::string> keys;
  for (const auto& member : good.members()) keys.emplace_back(member.key);
  // Comparing vectors checks the order of the members as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"characterCount", "wordCount", "lineCount", "utf8ByteCount"}));
  // Builds a variant of `good` with one member set. Setting a present key has to keep the count at
  // four for the integer check to be reached, while "extra" makes five and ends at the shape
  // check.
  const auto with = [&good](std::string_view key, Json value) {
    return kit::JsonObjectBuilder(good).set(key, std::move(value)).build();
  };
  // Zeros pass as a whole, even a lineCount of 0 that countTextStatistics does not produce, since
  // the check looks at sign and type. In the last row lineCount is spoilt first, yet
  // characterCount is named, because the check walks kReferenceOutputMembers.
  const struct {
    const char* name;
    Json output;
    std::optional<ToolValidationIssue> issue;
  } cases[] = {
      {"the counts", good, std::nullopt},
      {"zeros", referenceOutput({}), std::nullopt},
      {"an extra member", with("extra", 1), ToolValidationIssue{"reference.output.shape", std::nullopt}},
      {"a missing member", kit::JsonObjectBuilder(good).remove("lineCount").build(),
       ToolValidationIssue{"reference.output.shape", std::nullopt}},
      {"not an object", Json::array({}), ToolValidationIssue{"reference.output.shape", std::nullopt}},
      {"-1 words", with("wordCount", -1), ToolValidationIssue{"reference.output.integer", "wordCount"}},
      {"2.5 words", with("wordCount", 2.5), ToolValidationIssue{"reference.output.integer", "wordCount"}},
      {"a text as bytes", with("utf8ByteCount", "7"),
       ToolValidationIssue{"reference.output.integer", "utf8ByteCount"}},
      // The first wrong member in the output's order is named.
      {"two wrong members",
       kit::JsonObjectBuilder(good).set("lineCount", -2).set("characterCount", 0.5).build(),
       ToolValidationIssue{"reference.output.integer", "characterCount"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(referenceOutputIssue(c.output), c.issue);
  }
}

TEST(ReferenceTexts, PickTheLanguageAndFallBackToThePlatformsMessages) {
  EXPECT_EQ(referenceText("reference.result.words", "de"), "Wörter");
  // The locale is reduced to its language subtag before the row is read, so neither the region nor
  // its separator, "-" or "_", changes the text.
  EXPECT_EQ(referenceText("reference.result.words", "de-AT"), "Wörter");
  EXPECT_EQ(referenceText("reference.result.words", "pl_PL"), "Słowa");
  EXPECT_EQ(referenceText("reference.result.words", "fr"), "Words");
  EXPECT_EQ(referenceText("reference.input.text_empty", "en"), "Enter non-empty text.");
  EXPECT_EQ(referenceText("reference.name", "de"), "Demo für Textstatistiken");
  // Keys the table lacks (the platform's and the output codes) are the platform's texts.
  for (const char* key : {"tool.input.too_large", "reference.output.shape", "reference.inputTextEmpty"}) {
    SCOPED_TRACE(key);
    // The expected text comes from the platform's lookup itself, so its wording can change freely.
    // The keys leave referenceText by different ways: the first lacks the prefix, the second
    // becomes "outputShape", which has no row, and the third is refused at its capital T.
    EXPECT_EQ(referenceText(key, "pl"), localizeToolMessage(key, "pl"));
  }
}

}  // namespace
}  // namespace talvaris::reference_text_statistics
