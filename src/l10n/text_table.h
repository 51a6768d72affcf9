// The shape of the compiled three-language text tables: entries sorted by key (byte order), looked up by
// binary search. Generated data files define the arrays; nothing is parsed or loaded at run time.
//
//   const talvaris::TextTableEntry* entry = talvaris::findTextEntry(talvaris::b5StringsTable(),
//   "commonNoData");
#pragma once

#include <span>
#include <string_view>

namespace talvaris {

struct TextTableEntry {
  std::string_view key;
  std::string_view pl;
  std::string_view en;
  std::string_view de;

  // Polish for "pl", German for "de", English for any other language.
  std::string_view forLanguage(std::string_view language) const {
    if (language == "pl") return pl;
    if (language == "de") return de;
    return en;
  }
};

// The entry of `key`, or nullptr.
const TextTableEntry* findTextEntry(std::span<const TextTableEntry> table, std::string_view key);

// The main table behind B5Strings (1,519 entries) and the second table behind B4Strings (968 keys).
std::span<const TextTableEntry> b5StringsTable();
std::span<const TextTableEntry> b4StringsTable();

}  // namespace talvaris
