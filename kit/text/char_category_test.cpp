/*
 * Runs containsCategory over a table of short UTF-8 texts with one fixed list of categories, then
 * asks for single categories, so that both the decoding and the choice of list are covered. Bytes
 * outside ASCII are written as escapes where the character would be invisible in an editor.
 */
#include "kit/text/char_category.h"

#include <gtest/gtest.h>

namespace kit::text {
namespace {

TEST(ContainsCategory, FindsEachAskedCategoryAndOnlyThose) {
  const std::initializer_list<Category> unsafe = {Category::control, Category::format, Category::surrogate,
                                                  Category::lineSeparator, Category::paragraphSeparator};
  struct Case {
    const char* name;
    std::string_view text;
    bool expected;
  };
  const Case cases[] = {
      {"plain", "plate.dxf", false},
      {"letters beyond ASCII", "płyta-Straße.step", false},
      {"a blank is a space separator, not asked", "a b.dxf", false},
      {"tab (Cc)", "a\tb", true},
      {"DEL (Cc)", "a\x7f", true},
      {"C1 control U+0085 (Cc)", "a\xc2\x85", true},
      {"zero width space U+200B (Cf)", "a\xe2\x80\x8b.dxf", true},
      {"byte order mark U+FEFF (Cf)",
       "\xef\xbb\xbf"
       "a",
       true},
      {"line separator U+2028 (Zl)", "a\xe2\x80\xa8", true},
      {"paragraph separator U+2029 (Zp)", "a\xe2\x80\xa9", true},
      {"encoded surrogate U+D800 counts as Cs", "a\xed\xa0\x80", true},
      {"truncated sequence counts as Cs", "a\xc5", true},
  };
  // The trace puts the row's name into a failure message, since many of the texts would print as
  // nothing visible.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(containsCategory(c.text, unsafe), c.expected);
  }
  // The answer follows the list: a blank is found once spaceSeparator is asked, and a tab, being
  // Cc, is not found as Cf.
  EXPECT_TRUE(containsCategory("a b", {Category::spaceSeparator}));
  EXPECT_FALSE(containsCategory("a\tb", {Category::format}));
}

}  // namespace
}  // namespace kit::text
