// The InvoiceStrings table.
#include "src/modules/personal_commerce/texts/invoice_strings.h"

#include "src/core/text_table.h"
#include "src/l10n/localization_scope.h"

namespace talvaris::personal_commerce {

namespace {

// Compiles the rows of the .inc file into a constant table and answers lookups by key in the
// language an InvoiceStrings object holds.
constexpr TextTableEntry kInvoiceTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/personal_commerce/texts/invoice_texts.inc"
#include "src/core/text_table_rows.inc"
};
// A row added out of order stops the build instead of disturbing lookups at run time.
static_assert(isSortedByKey(kInvoiceTexts), "invoice_texts.inc stays sorted by key");

}  // namespace

InvoiceStrings InvoiceStrings::of(kit::ui::BuildContext& context) {
  // A scope without a language reads as English.
  return InvoiceStrings(scopeLanguageCode(context).value_or("en"));
}

bool InvoiceStrings::has(std::string_view key) const {
  return findTextEntry(kInvoiceTexts, key) != nullptr;
}

std::string_view InvoiceStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kInvoiceTexts, key);
  // The missing key travels in the error, so the failing call can be found.
  if (entry == nullptr) throw TextArgumentError("key", std::string(key), "Unknown invoice text");
  return entry->forLanguage(language_);
}

std::span<const TextTableEntry> invoiceTextTable() {
  return kInvoiceTexts;
}

}  // namespace talvaris::personal_commerce
