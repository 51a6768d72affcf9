// ManualProviderStrings: the manual providers' texts (Autenti, Outlook) in the scope's language, by getter or
// by key; failure codes are keys too, the calendar's two codes give the calendar's texts and any unknown key
// the text of "MANUAL_UNAVAILABLE".
//
//   talvaris::calendar::ManualProviderStrings::of(context).text("MANUAL_CONFLICT");
#pragma once

#include <span>

#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::calendar {

class ManualProviderStrings : public AreaStrings {
 public:
  explicit ManualProviderStrings(const AppLocalizations& localizations)
      : AreaStrings(localizations), language_(localizations.localeName()) {}
  static ManualProviderStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/calendar/texts/manual_provider_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  // The text of a key or failure code; see above.
  std::string_view text(std::string_view key) const;

 private:
  std::string language_;
};

// The rows of manual_provider_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> manualProviderTextTable();

}  // namespace talvaris::calendar
