/*
 * Picks each text of the finance card and the materials screens by key and language from two
 * constant tables, whose rows come from .inc files expanded at compile time. Both string classes
 * hold just a language code and send their look-ups through one shared helper, each with its own
 * table and fallback key. The of() factories take the language from the locale of the build
 * context, while tests can pass a code directly.
 */
#include "src/modules/project_finance/texts/project_finance_strings.h"

#include "src/l10n/app_localizations.h"

namespace talvaris::project_finance {
namespace {

constexpr TextTableEntry kFinanceTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/project_finance/texts/project_finance_texts.inc"
#include "src/core/text_table_rows.inc"
};
// A row added out of key order stops the build here instead of surfacing later as a failed
// look-up.
static_assert(isSortedByKey(kFinanceTexts), "project_finance_texts.inc stays sorted by key");

constexpr TextTableEntry kMaterialsTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/project_finance/texts/project_materials_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kMaterialsTexts), "project_materials_texts.inc stays sorted by key");

std::string_view lookup(std::span<const TextTableEntry> table, std::string_view key,
                        std::string_view fallback, std::string_view language) {
  const TextTableEntry* entry = findTextEntry(table, key);
  // The fallback key must itself be a row of the same table, because the second result is used
  // without another null check.
  if (entry == nullptr) entry = findTextEntry(table, fallback);
  return entry->forLanguage(language);
}

}  // namespace

std::span<const TextTableEntry> projectFinanceTextTable() {
  return kFinanceTexts;
}
std::span<const TextTableEntry> projectMaterialsTextTable() {
  return kMaterialsTexts;
}

ProjectFinanceStrings ProjectFinanceStrings::of(kit::ui::BuildContext& context) {
  return ProjectFinanceStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view ProjectFinanceStrings::text(std::string_view key) const {
  return lookup(kFinanceTexts, key, "unknownReason", language_);
}

std::string_view ProjectFinanceStrings::basis(AmountBasis basis) const {
  // A wire word without a row gives the "unknownReason" text; "not_applicable" looks up
  // "basis_not_applicable".
  return text("basis_" + std::string(amountBasisWire(basis)));
}

ProjectMaterialsStrings ProjectMaterialsStrings::of(kit::ui::BuildContext& context) {
  return ProjectMaterialsStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view ProjectMaterialsStrings::text(std::string_view key) const {
  return lookup(kMaterialsTexts, key, "unavailable", language_);
}

std::string_view ProjectMaterialsStrings::unit(std::string_view unitKey) const {
  return text("unit_" + std::string(unitKey));
}

}  // namespace talvaris::project_finance
