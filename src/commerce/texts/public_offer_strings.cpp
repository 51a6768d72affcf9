// The public offer texts.
#include "src/commerce/texts/public_offer_strings.h"

#include "src/core/text_table.h"
#include "src/l10n/localization_scope.h"

namespace talvaris {

namespace {
// Builds the table at compile time from the row file and answers lookups in it by key, in the
// language each object holds.
constexpr TextTableEntry kPublicOfferTexts[] = {
#define TALVARIS_TEXT_ROWS "src/commerce/texts/public_offer_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kPublicOfferTexts), "the rows stay sorted by key");
}  // namespace

std::string_view PublicOfferStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kPublicOfferTexts, key);
  // This call must not return: the next line dereferences entry, which is null here.
  if (entry == nullptr) throwMissingTextKey("PublicOfferStrings", key);
  return entry->forLanguage(language_);
}

// The span views static storage, so it stays valid after the call.
std::span<const TextTableEntry> publicOfferStringsTable() {
  return kPublicOfferTexts;
}

PublicOfferStrings PublicOfferStrings::of(kit::ui::BuildContext& context) {
  return PublicOfferStrings(requiredScopeLanguageCode(context, "PublicOfferStrings::of"));
}

}  // namespace talvaris
