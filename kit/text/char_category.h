// Unicode general categories of the code points in a text (ICU), for checks of names from outside.
//
//   kit::text::containsCategory(name, {kit::text::Category::control, kit::text::Category::format});
#pragma once

#include <initializer_list>
#include <string_view>

namespace kit::text {

// The general categories a check can ask for (Cc, Cf, Cs, Zl, Zp, Zs, Co, Cn).
enum class Category {
  control,
  format,
  surrogate,
  lineSeparator,
  paragraphSeparator,
  spaceSeparator,
  privateUse,
  unassigned
};

// True when a code point of the text is in one of the categories. An ill-formed UTF-8 sequence (an encoded
// surrogate among them) counts as a surrogate.
bool containsCategory(std::string_view text, std::initializer_list<Category> categories);

}  // namespace kit::text
