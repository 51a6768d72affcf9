// CustomerCasesStrings: the texts of customer cases and their files in the scope's language, looked up by
// key; kinds, states, sources, author kinds and failure codes are keys of their own.
//
//   talvaris::customer_cases::CustomerCasesStrings strings(*talvaris::lookupAppLocalizations("de"));
//   strings.text("under_review");   // "In Prüfung"
#pragma once

#include <span>

#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::customer_cases {

class CustomerCasesStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static CustomerCasesStrings of(kit::ui::BuildContext& context);

  // The text of a key; a key missing from the table gives the "loadFailed" text.
  std::string_view text(std::string_view key) const;
};

// The rows of customer_cases_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> customerCasesTextTable();

}  // namespace talvaris::customer_cases
