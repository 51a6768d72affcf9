// The OrganizationFileBudgetStrings texts.
#include "src/organizations/file_budget/texts/organization_file_budget_strings.h"

#include <cstddef>

#include "kit/core/errors.h"
#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/b5_formats.h"

namespace talvaris {
namespace {

// Expands one list of texts twice: first into a table of rows, then into one accessor per
// TALVARIS_TEXT row. The accessors and usage() go through text(), which finds the row by key and
// returns what pick() takes from it. usage() then fills the two placeholders with formatted byte
// counts.
constexpr TextTableEntry kFileBudgetTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/organizations/file_budget/texts/organization_file_budget_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
// A row added out of key order stops the build here.
static_assert(isSortedByKey(kFileBudgetTexts), "organization_file_budget_texts.inc stays sorted by name");

}  // namespace

OrganizationFileBudgetStrings OrganizationFileBudgetStrings::of(kit::ui::BuildContext& context) {
  return OrganizationFileBudgetStrings(AppLocalizations::of(context));
}

std::string_view OrganizationFileBudgetStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kFileBudgetTexts, key);
  if (entry == nullptr)
    throw kit::ArgumentError("not a key of OrganizationFileBudgetStrings: " + std::string(key));
  return pick(*entry);
}

#define TALVARIS_TEXT(name, pl, en, de)                          \
  std::string_view OrganizationFileBudgetStrings::name() const { \
    return text(#name);                                          \
  }
// TALVARIS_CASE rows expand to nothing here, so they are in the table but get no accessor; text()
// reaches them by key.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/organizations/file_budget/texts/organization_file_budget_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string OrganizationFileBudgetStrings::usage(std::int64_t used, std::optional<std::int64_t> limit) const {
  std::string out(text("usage"));
  // Replaces the first occurrence only, and leaves the text alone when the placeholder is absent.
  auto fill = [&out](std::string_view placeholder, const std::string& value) {
    const std::size_t at = out.find(placeholder);
    if (at != std::string::npos) out.replace(at, placeholder.size(), value);
  };
  // Byte counts grouped by the locale.
  const B5Formats formats(column() == 0 ? "pl" : column() == 2 ? "de" : "en");
  fill("{used}", formats.count(used));
  // Only an absent limit gives the dash; a limit of 0 is printed as a number.
  fill("{limit}", limit ? formats.count(*limit) : std::string("—"));
  return out;
}

std::span<const TextTableEntry> organizationFileBudgetTextTable() {
  return kFileBudgetTexts;
}

}  // namespace talvaris
