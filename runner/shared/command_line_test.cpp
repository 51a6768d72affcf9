/*
 * Checks the splitter on whole command lines, then the UTF-8 list built on top of it. The first
 * test compares complete results, program name included, so a lost or extra empty argument shows
 * up as well as a wrong character. The second covers what entryArguments adds: dropping the first
 * entry and converting the rest one by one.
 */
#include "runner/shared/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvaris::runner {
namespace {

TEST(CommandLine, SplitsArgumentsByTheSystemRules) {
  struct Row {
    const char* name;
    std::u16string line;
    std::vector<std::u16string> expected;
  };
  // C++ escaping doubles the backslashes here. The odd row really holds three backslashes and a
  // mark, which give one backslash and a literal mark. The even row holds two, which give one
  // backslash, and the mark then closes the quotes, so the blank after it ends the argument.
  const Row rows[] = {
      {"program only", u"talvaris.exe", {u"talvaris.exe"}},
      {"quoted program with a space",
       u"\"C:\\Program Files\\T\\talvaris.exe\" a",
       {u"C:\\Program Files\\T\\talvaris.exe", u"a"}},
      {"program backslashes are kept", u"C:\\T\\talvaris.exe x", {u"C:\\T\\talvaris.exe", u"x"}},
      {"quoted argument keeps its space", u"t a \"b c\" d", {u"t", u"a", u"b c", u"d"}},
      {"tabs and runs of blanks", u"t \t a   b\t", {u"t", u"a", u"b"}},
      {"empty quoted argument", u"t \"\" x", {u"t", u"", u"x"}},
      {"quotes inside a word", u"t a\"b c\"d", {u"t", u"ab cd"}},
      {"escaped quote", u"t a\\\"b", {u"t", u"a\"b"}},
      {"even backslashes before a quote", u"t \"a\\\\\" b", {u"t", u"a\\", u"b"}},
      {"odd backslashes before a quote", u"t a\\\\\\\"b", {u"t", u"a\\\"b"}},
      {"backslashes without a quote", u"t C:\\a\\\\b\\", {u"t", u"C:\\a\\\\b\\"}},
      {"two quotes inside quotes", u"t \"a\"\"b\" c", {u"t", u"a\"b", u"c"}},
      {"open quote to the end", u"t \"a b", {u"t", u"a b"}},
      {"empty line", u"", {u""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(splitCommandLine(row.line), row.expected);
  }
}

TEST(CommandLine, EntryArgumentsAreUtf8WithoutTheProgramName) {
  EXPECT_EQ(entryArguments(u"\"C:\\T\\talvaris.exe\" a \"b c\" d za\u017c\u00f3\u0142\u0107"),
            (std::vector<std::string>{"a", "b c", "d", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"}));
  // A lone program name leaves nothing to convert: the result is an empty list, not a list with
  // one empty string.
  EXPECT_EQ(entryArguments(u"talvaris.exe"), std::vector<std::string>{});
  // An unpaired surrogate empties its own argument only; the list keeps its length and order.
  EXPECT_EQ(entryArguments(u"t a b\xD800 c"), (std::vector<std::string>{"a", "", "c"}));
}

}  // namespace
}  // namespace talvaris::runner
