// OrganizationFileBudgetStrings: the texts of the organization file budget dialog in the scope's language.
//
//   talvaris::OrganizationFileBudgetStrings strings(*talvaris::lookupAppLocalizations("en"));
//   strings.usage(5, 10);   // "5 of 10 bytes used."
#pragma once

#include <span>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris {

class OrganizationFileBudgetStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static OrganizationFileBudgetStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/organizations/file_budget/texts/organization_file_budget_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  // The text of a key of the table; a key missing from it is a programming error (kit::ArgumentError).
  std::string_view text(std::string_view key) const;
  // "usage" with the retained bytes and the limit ("—" without one), as plain integers.
  std::string usage(std::int64_t used, std::optional<std::int64_t> limit) const;
};

// The rows of organization_file_budget_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> organizationFileBudgetTextTable();

}  // namespace talvaris
