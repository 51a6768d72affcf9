// NumberingStrings: the texts of record numbering (the numbering dialog, the projects module's number field)
// in the scope's language.
//
//   talvaris::NumberingStrings strings(*talvaris::lookupAppLocalizations("de"));
//   strings.text("conflict");   // "Einstellungen geändert. Schließen und neu laden."
#pragma once

#include <span>

#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class NumberingStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static NumberingStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/numbering/texts/numbering_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  // The text of a key of the table; a key missing from it is a programming error (kit::ArgumentError).
  std::string_view text(std::string_view key) const;
};

// The rows of numbering_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> numberingTextTable();

}  // namespace talvaris
