// The RentalStrings texts.
#include "src/modules/rentals/texts/rental_strings.h"

#include "kit/core/errors.h"
#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"

namespace talvaris::rentals {
namespace {

// Expands the rows of the .inc file into a constant table, each row's name becoming its key, and
// serves texts from it by key and language.
constexpr TextTableEntry kRentalTexts[] = {
#define TALVARIS_RENTAL(name, pl, en, de) {#name, pl, en, de},
#include "src/modules/rentals/texts/rentals_texts.inc"
#undef TALVARIS_RENTAL
};
// A row added out of order stops the build here.
static_assert(isSortedByKey(kRentalTexts), "rentals_texts.inc stays sorted by key");

}  // namespace

RentalStrings RentalStrings::of(kit::ui::BuildContext& context) {
  return RentalStrings(AppLocalizations::of(context));
}

RentalStrings RentalStrings::forLanguage(std::string_view language) {
  // Codes match exactly: "pl" and "de" pass through, while "fr", "PL" or "de-AT" become "en".
  const std::string_view code = language == "pl" || language == "de" ? language : std::string_view("en");
  return RentalStrings(*lookupAppLocalizations(code));
}

std::string_view RentalStrings::call(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kRentalTexts, key);
  // An unknown key throws instead of showing an empty or raw text, so a misspelt key surfaces at
  // its first use.
  if (entry == nullptr) throw kit::ArgumentError("RentalStrings has no text for the key " + std::string(key));
  return pick(*entry);
}

std::string RentalStrings::operator()(std::string_view key) const {
  return std::string(call(key));
}

std::span<const TextTableEntry> rentalsTextTable() {
  return kRentalTexts;
}

}  // namespace talvaris::rentals
