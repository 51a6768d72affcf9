// General categories through ICU's u_charType.
#include "kit/text/char_category.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "kit/text/utf8.h"

namespace kit::text {
namespace {

// Scans UTF-8 text one sequence at a time, looks up each code point's general category in ICU and
// stops at the first one asked for. Code points of other categories, such as letters and digits,
// do not match.
Category categoryOf(char32_t cp, bool& known) {
  known = true;
  switch (u_charType(static_cast<UChar32>(cp))) {
    case U_CONTROL_CHAR:
      return Category::control;
    case U_FORMAT_CHAR:
      return Category::format;
    case U_SURROGATE:
      return Category::surrogate;
    case U_LINE_SEPARATOR:
      return Category::lineSeparator;
    case U_PARAGRAPH_SEPARATOR:
      return Category::paragraphSeparator;
    case U_SPACE_SEPARATOR:
      return Category::spaceSeparator;
    case U_PRIVATE_USE_CHAR:
      return Category::privateUse;
    case U_UNASSIGNED:
      return Category::unassigned;
    default:
      // The returned `control` is only a filler here; a caller that ignored `known` would take
      // each letter for a control character.
      known = false;
      return Category::control;
  }
}

}  // namespace

bool containsCategory(std::string_view text, std::initializer_list<Category> categories) {
  const auto asked = [&](Category c) {
    return std::find(categories.begin(), categories.end(), c) != categories.end();
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Utf8Sequence sequence = utf8SequenceAt(text, pos);
    // Advances before the checks, so the `continue` below cannot revisit the same sequence.
    pos += sequence.length;
    if (!sequence.wellFormed) {
      // Well-formed UTF-8 cannot encode a surrogate, so ill-formed input is what counts as one; a
      // stray 0xFF matches too.
      if (asked(Category::surrogate)) return true;
      continue;
    }
    bool known = false;
    const Category category = categoryOf(sequence.codePoint, known);
    if (known && asked(category)) return true;
  }
  return false;
}

}  // namespace kit::text
