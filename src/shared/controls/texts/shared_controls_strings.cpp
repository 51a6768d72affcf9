// The SharedControlsStrings texts.
#include "src/shared/controls/texts/shared_controls_strings.h"

#include <cstddef>

namespace talvaris {

namespace {

// Expands one row file into a text table, an enum and the accessors by giving TALVARIS_TEXT a
// different meaning before each include. Table and enum follow the same row order, so an
// enumerator doubles as the index of its row.
constexpr TextTableEntry kSharedControlsTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#include "src/shared/controls/texts/shared_controls_texts.inc"
#undef TALVARIS_TEXT
};
// A row out of order stops the build.
static_assert(isSortedByKey(kSharedControlsTexts), "shared_controls_texts.inc stays sorted by name");

enum class SharedControlsText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#include "src/shared/controls/texts/shared_controls_texts.inc"
#undef TALVARIS_TEXT
};

}  // namespace

// The first row's accessor reads index 0, the second's index 1, and so on; pick then gets the
// whole row.
#define TALVARIS_TEXT(name, pl, en, de)                                                    \
  std::string_view SharedControlsStrings::name() const {                                   \
    return pick(kSharedControlsTexts[static_cast<std::size_t>(SharedControlsText::name)]); \
  }
#include "src/shared/controls/texts/shared_controls_texts.inc"
#undef TALVARIS_TEXT

SharedControlsStrings SharedControlsStrings::of(kit::ui::BuildContext& context) {
  return SharedControlsStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> sharedControlsStringsTable() {
  return kSharedControlsTexts;
}

}  // namespace talvaris
