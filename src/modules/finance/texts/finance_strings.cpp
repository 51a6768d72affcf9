// The finance text table and error messages.
#include "src/modules/finance/texts/finance_strings.h"

#include "src/l10n/app_localizations.h"
#include "src/modules/finance/model/finance_records.h"

namespace talvaris::finance {
// Builds the finance text table from its row file and looks texts up in it for one language. A key
// without a row gives the "error" text, so a code that errorKey passes on unchanged still ends in
// a message.
#define TALVARIS_TEXT_TABLE financeTextTable
#define TALVARIS_TEXT_TABLE_ROWS "src/modules/finance/texts/finance_texts.inc"
#include "src/core/text_table_definition.inc"

FinanceStrings FinanceStrings::of(kit::ui::BuildContext& context) {
  return FinanceStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view FinanceStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(financeTextTable(), key);
  // The table must keep its "error" row: entry is dereferenced after this second lookup.
  if (entry == nullptr) entry = findTextEntry(financeTextTable(), "error");
  return entry->forLanguage(language_);
}

std::string FinanceStrings::errorKey(const std::exception_ptr& error) {
  // std::rethrow_exception must not be given a null pointer.
  if (!error) return "error";
  try {
    std::rethrow_exception(error);
  } catch (const FinanceFailure& failure) {
    const std::string& code = failure.code();
    if (code == "FINANCE_ACCESS_DENIED") return "denied";
    if (code == "FINANCE_REVISION_CONFLICT") return "conflict";
    if (code == "FINANCE_RATE_LIMITED") return "rateLimited";
    if (code == "FINANCE_REQUEST_INVALID") return "invalid";
    return code;
  } catch (...) {
  }
  return "error";
}

}  // namespace talvaris::finance
