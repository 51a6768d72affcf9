// The CustomerCasesStrings texts.
#include "src/modules/customer_cases/texts/customer_cases_strings.h"

#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"

namespace talvaris::customer_cases {
namespace {

// Expands an included list of rows into one constant table, checks its order at compile time, and
// serves key lookups from it with a fallback row.
constexpr TextTableEntry kCustomerCasesTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/customer_cases/texts/customer_cases_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCustomerCasesTexts), "customer_cases_texts.inc stays sorted by key");

}  // namespace

CustomerCasesStrings CustomerCasesStrings::of(kit::ui::BuildContext& context) {
  return CustomerCasesStrings(AppLocalizations::of(context));
}

std::string_view CustomerCasesStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kCustomerCasesTexts, key);
  // An unknown key such as "xyz" ends up with this row's text. The table must keep its
  // "loadFailed" row, because the result is dereferenced below.
  if (entry == nullptr) entry = findTextEntry(kCustomerCasesTexts, "loadFailed");
  return pick(*entry);
}

std::span<const TextTableEntry> customerCasesTextTable() {
  return kCustomerCasesTexts;
}

}  // namespace talvaris::customer_cases
