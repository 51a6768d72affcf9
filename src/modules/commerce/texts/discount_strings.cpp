// The discount texts.
#include "src/modules/commerce/texts/discount_strings.h"

#include "src/core/text_table.h"
#include "src/l10n/localization_scope.h"

namespace talvaris::commerce {
namespace {

// Builds the discount table from the row include and answers lookups in it. The constructor
// reduces a locale to a column number once, and text() then uses that number for whichever row the
// key finds.
constexpr TextTableEntry kDiscountTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/commerce/texts/discount_texts.inc"
#include "src/core/text_table_rows.inc"
};
// A row added out of key order stops the build here instead of surfacing in a lookup.
static_assert(isSortedByKey(kDiscountTexts), "the rows stay sorted by key");

}  // namespace

DiscountStrings::DiscountStrings(std::string_view locale) {
  const std::string language = canonicalLanguageCode(locale);
  // "de-AT" reduced to "de" gives column 2; "fr" matches neither test and gives 1.
  index_ = language == "pl" ? 0 : language == "de" ? 2 : 1;
}

DiscountStrings DiscountStrings::of(kit::ui::BuildContext& context) {
  return DiscountStrings(requiredScopeLanguageCode(context, "DiscountStrings::of"));
}

std::string_view DiscountStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kDiscountTexts, key);
  if (entry == nullptr) throwMissingTextKey("DiscountStrings", key);
  return entry->inColumn(index_);
}

std::span<const TextTableEntry> discountTextTable() {
  return kDiscountTexts;
}

}  // namespace talvaris::commerce
