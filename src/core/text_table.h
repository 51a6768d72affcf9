// The one shape of every three-language text table: constant rows (key, Polish, English, German) compiled
// into an array sorted by key (byte order), checked sorted at compile time and read by binary search.
// Nothing is parsed or loaded at run time.
//
// B5Strings, B4Strings and PublicOfferStrings keep their rows in their .cpp files. The area tables and
// the module names keep theirs in `<table>_texts.inc`, one row a line:
//   TALVARIS_TEXT(name, "pl", "en", "de")   a row and the getter `name()` of the area class;
//   TALVARIS_CASE(name, "pl", "en", "de")   a row that only the table's own operations choose;
// and the table's .cpp expands the file into the sorted array, an index per row and the getters (see
// src/modules/devices/texts/device_strings.cpp). A new area table is a header declaring its getters, its .inc
// and that .cpp.
//
//   const talvaris::TextTableEntry* entry = talvaris::findTextEntry(talvaris::b5StringsTable(),
//   "commonNoData");
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "kit/core/errors.h"

namespace talvaris {

struct TextTableEntry {
  std::string_view key;
  std::string_view pl;
  std::string_view en;
  std::string_view de;

  // Polish for "pl", German for "de", English for any other language.
  constexpr std::string_view forLanguage(std::string_view language) const {
    if (language == "pl") return pl;
    if (language == "de") return de;
    return en;
  }
  // 0 Polish, 1 English, anything else German (the area tables' column).
  constexpr std::string_view inColumn(int column) const {
    if (column == 0) return pl;
    if (column == 1) return en;
    return de;
  }
};

// True when every key is greater than the one before it (sorted, no duplicates).
constexpr bool isSortedByKey(std::span<const TextTableEntry> table) {
  for (std::size_t i = 1; i < table.size(); ++i) {
    if (!(table[i - 1].key < table[i].key)) return false;
  }
  return true;
}

// The entry of `key`, or nullptr.
const TextTableEntry* findTextEntry(std::span<const TextTableEntry> table, std::string_view key);

// The invalid-argument error of the text machinery: which argument was invalid and its value.
class TextArgumentError : public kit::ArgumentError {
 public:
  TextArgumentError(std::string name, std::string invalidValue, const std::string& message)
      : kit::ArgumentError(message), name_(std::move(name)), invalidValue_(std::move(invalidValue)) {}

  const std::string& name() const { return name_; }
  const std::string& invalidValue() const { return invalidValue_; }

 private:
  std::string name_;
  std::string invalidValue_;
};

// Every occurrence of "{name}" in `text` replaced by `value`; other placeholders stay as written.
std::string fillPlaceholder(std::string_view text, std::string_view name, std::string_view value);

// The Polish text of `key`'s row, NUL-terminated (rows are string literals): the text a store's or a rule's
// error carries, which a screen shows translated. Throws the TextArgumentError of a missing key.
const char* polishText(std::span<const TextTableEntry> table, std::string_view key);

// Throws the TextArgumentError for a key that `table` lacks: argument "key", the key as the invalid value.
[[noreturn]] void throwMissingTextKey(std::string_view table, std::string_view key);

}  // namespace talvaris
