// SharedControlsStrings: the shared controls' own texts in the scope's language (the back button's label).
//
//   talvaris::SharedControlsStrings::of(context).back();   // "Zurück"
#pragma once

#include <span>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class SharedControlsStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  // The table of AppLocalizations::of(context).
  static SharedControlsStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#include "src/shared/controls/texts/shared_controls_texts.inc"
#undef TALVARIS_TEXT
};

// The rows, sorted by name (for the table's own tests).
std::span<const TextTableEntry> sharedControlsStringsTable();

}  // namespace talvaris
