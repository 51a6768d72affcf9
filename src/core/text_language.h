// The language the text tables show for a language tag, for values written beside their texts (amounts).
//
//   talvaris::textLanguage("fr");   // "en"
#pragma once

#include <string_view>

namespace talvaris {

// "pl", "de", else "en", as TextTableEntry::forLanguage picks.
constexpr std::string_view textLanguage(std::string_view language) {
  return language == "pl" || language == "de" ? language : std::string_view("en");
}

}  // namespace talvaris
