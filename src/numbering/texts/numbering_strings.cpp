// The NumberingStrings texts.
#include "src/numbering/texts/numbering_strings.h"

#include <cstddef>

#include "kit/core/errors.h"
#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"

namespace talvaris {
namespace {

// The .inc file is expanded twice in this file. Here both macros produce a table row; in the
// expansion below TALVARIS_CASE produces nothing, so those entries have no method and are reached
// through text(key).
constexpr TextTableEntry kNumberingTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/numbering/texts/numbering_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
// A row added out of order stops the build.
static_assert(isSortedByKey(kNumberingTexts), "numbering_texts.inc stays sorted by name");

}  // namespace

NumberingStrings NumberingStrings::of(kit::ui::BuildContext& context) {
  return NumberingStrings(AppLocalizations::of(context));
}

std::string_view NumberingStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kNumberingTexts, key);
  if (entry == nullptr) throw kit::ArgumentError("not a key of NumberingStrings: " + std::string(key));
  return pick(*entry);
}

// Each method looks up its own name as the key, so it shares the table and the language choice
// with text().
#define TALVARIS_TEXT(name, pl, en, de)             \
  std::string_view NumberingStrings::name() const { \
    return text(#name);                             \
  }
#define TALVARIS_CASE(name, pl, en, de)
#include "src/numbering/texts/numbering_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::span<const TextTableEntry> numberingTextTable() {
  // The array has static storage, so the span stays valid for the whole run.
  return kNumberingTexts;
}

}  // namespace talvaris
