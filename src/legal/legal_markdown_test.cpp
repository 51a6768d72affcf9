// The legal markdown subset.
#include "src/legal/legal_markdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using talvaris::LegalMarkdownBlockType;
using talvaris::parseLegalMarkdown;

// One line per block: "h2:text", "p:text", "b:text", "n7:text"; bold spans in **, links as [label|href].
std::string legalOutline(const std::string& text) {
  std::string out;
  for (const auto& block : parseLegalMarkdown(text).blocks) {
    // The newline goes before each block but the first, and each block adds at least its prefix,
    // so a document without blocks gives an empty string, as the "empty" and "only tags" cases
    // expect.
    if (!out.empty()) out += "\n";
    switch (block.type) {
      case LegalMarkdownBlockType::heading:
        // Relies on the parser having set a level for each heading block; the other block types
        // never reach this dereference.
        out += "h" + std::to_string(*block.level) + ":";
        break;
      case LegalMarkdownBlockType::paragraph:
        out += "p:";
        break;
      case LegalMarkdownBlockType::bullet:
        out += "b:";
        break;
      case LegalMarkdownBlockType::numbered:
        // The number is printed from its integer value, so "07." shows as "n7" and the leading
        // zero is gone.
        out += "n" + std::to_string(*block.number) + ":";
        break;
    }
    for (const auto& span : block.spans) {
      // Bold is tested first, so a span that was both bold and linked would be printed without its
      // target.
      if (span.bold) {
        out += "**" + span.text + "**";
      } else if (span.href) {
        out += "[" + span.text + "|" + *span.href + "]";
      } else {
        out += span.text;
      }
    }
  }
  return out;
}

TEST(LegalMarkdown, ClassifiesLinesIntoBlocks) {
  struct Case {
    const char* name;
    std::string text;
    std::string outline;
  };
  // The rows cover both sides of each line rule. A lone "\r" is no line break, so "# a\rb" stays
  // one line and is not taken as a heading, while "\r\n" ends a line. The long number is above the
  // signed 64-bit maximum of 9223372036854775807 and so keeps its line a paragraph.
  const std::vector<Case> cases = {
      {"four hashes", "#### Word", "p:#### Word"},
      {"hash without blank", "#Word", "p:#Word"},
      {"indented level two", "   ## Word", "h2:Word"},
      {"three levels", "# A\n## B\n### C", "h1:A\nh2:B\nh3:C"},
      {"bullets", "- one\n* two", "b:one\nb:two"},
      {"numbered keeps its number", "07. seven\n3. three", "n7:seven\nn3:three"},
      {"digits without blank", "1.text", "p:1.text"},
      {"hyphen without blank", "-text", "p:-text"},
      {"bullet starting with digits", "- 1. item", "b:1. item"},
      {"bold line is a paragraph", "**Ważne**", "p:**Ważne**"},
      {"adjacent lines join", "first\nsecond", "p:first second"},
      {"blank line splits", "first\n\nsecond", "p:first\np:second"},
      {"paragraph then bullet", "plain\n- item", "p:plain\nb:item"},
      {"crlf lines", "# T\r\nbody\r\n", "h1:T\np:body"},
      {"lone carriage return in a heading", "# a\rb", "p:# a\rb"},
      {"too large a number stays text", "99999999999999999999. big", "p:99999999999999999999. big"},
      {"empty", "", ""},
      {"only blank lines", "\n  \n\t\n", ""},
      {"only tags", "<b></b>", ""},
  };
  for (const Case& c : cases) {
    // The trace adds the row's name to a failure, and EXPECT_EQ lets the loop go on, so one run
    // reports all the failing rows.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(legalOutline(c.text), c.outline);
  }
}

TEST(LegalMarkdown, SplitsInlineSpans) {
  struct Case {
    const char* name;
    std::string text;
    std::string outline;
  };
  // A refused target drops the brackets and the target but keeps the label. In the script row the
  // target ends at the only ")", giving "javascript:alert(1", which is refused, so just "x" is
  // left. Bold and links do not nest: the outer one wins and the inner marks stay as text.
  const std::vector<Case> cases = {
      {"bold in text", "a **b** c", "p:a **b** c"},
      {"https link", "see [site](https://talvaris.com/x)", "p:see [site|https://talvaris.com/x]"},
      {"upper-case scheme", "[a](HTTP://x.pl)", "p:[a|HTTP://x.pl]"},
      {"same-site path", "[terms](/regulamin)", "p:[terms|/regulamin]"},
      {"scheme-relative", "[a](//cdn.example.com/x)", "p:[a|//cdn.example.com/x]"},
      {"trimmed target", "[a](  /dpa  )", "p:[a|/dpa]"},
      {"mail link is plain", "[write](mailto:a@b.pl)", "p:write"},
      {"script link is plain", "[x](javascript:alert(1)", "p:x"},
      {"relative path is plain", "[x](docs/a.html)", "p:x"},
      {"fragment is plain", "[x](#top)", "p:x"},
      {"link inside bold stays literal", "**see [a](/b)**", "p:**see [a](/b)**"},
      {"bold inside label stays literal", "[**a**](/b)", "p:[**a**|/b]"},
      {"lone asterisks", "a ** b", "p:a ** b"},
      {"label without target", "[a] b", "p:[a] b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(legalOutline(c.text), c.outline);
  }
  const auto spans = parseLegalMarkdown("[**a**](/b)").blocks.at(0).spans;
  // ASSERT_EQ ends the test on a wrong count, so spans[0] below is never read from an empty
  // vector.
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_FALSE(spans[0].bold);
  EXPECT_EQ(spans[0].href, "/b");
}

// Only tags go: a "<" or ">" beside a number, a blank or across lines is text and keeps the words around
// it; a tag closed around an inner one goes as well, and a second strip changes nothing.
TEST(LegalMarkdown, StripsTagsAndKeepsTheText) {
  struct Case {
    const char* name;
    std::string text;
    std::string stripped;
  };
  // Nested rows need the strip to go on after a removal: taking "<b>" out of "<<b>b>" leaves
  // "<b>", which must go too. In "a<b>c<d" the last "<" is never closed, so "<d" stays as text.
  const std::vector<Case> cases = {
      {"tag pair", "a<b>c</b>d", "acd"},
      {"script tag", "x<script src=y>z", "xz"},
      {"self-closing tag", "a<br/>b<br />c", "abc"},
      {"closing tag with a name", "a</p>b", "ab"},
      {"comment", "a<!-- note -->b", "ab"},
      {"comment holding a greater-than", "a<!-- x > y -->b", "ab"},
      {"declaration", "<!DOCTYPE html>a", "a"},
      {"comparisons keep their words", "Kara wynosi <5% ceny, a >2% przy zwłoce.",
       "Kara wynosi <5% ceny, a >2% przy zwłoce."},
      {"lone less-than", "<", "<"},
      {"stray less-than", "a < b", "a < b"},
      {"stray greater-than", "a > b", "a > b"},
      {"spaced comparison", "a < b > c", "a < b > c"},
      {"arrows", "a <- b -> c", "a <- b -> c"},
      {"empty brackets", "a<>b", "a<>b"},
      {"no removal across lines", "a < b\nterms\nc > d", "a < b\nterms\nc > d"},
      {"crlf inside brackets", "a <\r\nb>c", "a <\r\nb>c"},
      {"tag beside a comparison", "<b>1 <2</b>", "1 <2"},
      {"nested bold", "<<b>b>", ""},
      {"nested script", "<<script>script>alert(1)<</script>/script>", "alert(1)"},
      {"a less-than after the last tag", "a<b>c<d", "ac<d"},
      {"only less-thans", "<<<", "<<<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stripped = talvaris::stripUnsafeLegalMarkup(c.text);
    EXPECT_EQ(stripped, c.stripped);
    // Stripping the result again catches a tag that the first strip put together from the pieces
    // around a removed one.
    EXPECT_EQ(talvaris::stripUnsafeLegalMarkup(stripped), stripped);
  }
  // The same comparisons go through the whole parser here, to show that its own stripping keeps
  // them as well.
  EXPECT_EQ(legalOutline("1 < 2\n\n3 > 2"), "p:1 < 2\np:3 > 2");
  EXPECT_EQ(legalOutline("Kara wynosi <5% ceny, a >2% przy zwłoce."),
            "p:Kara wynosi <5% ceny, a >2% przy zwłoce.");
}

// Blanks around a target are accepted but one inside it is not, "%" must be followed by two hex
// digits, and a scheme cannot begin with a digit.
TEST(LegalMarkdown, SafeHrefs) {
  EXPECT_TRUE(talvaris::isSafeLegalHref(" https://a.pl/x?y=1#z "));
  EXPECT_TRUE(talvaris::isSafeLegalHref("/polityka-cookies"));
  EXPECT_FALSE(talvaris::isSafeLegalHref("ftp://a.pl"));
  EXPECT_FALSE(talvaris::isSafeLegalHref("JavaScript:alert(1)"));
  EXPECT_FALSE(talvaris::isSafeLegalHref("/a b"));
  EXPECT_FALSE(talvaris::isSafeLegalHref("/a%zz"));
  EXPECT_FALSE(talvaris::isSafeLegalHref(""));
  EXPECT_FALSE(talvaris::isSafeLegalHref("1http://x"));
}

}  // namespace
