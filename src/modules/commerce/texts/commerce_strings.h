// CommerceStrings: the commerce screens' own texts (the shared commerce rows live in
// OrganizationCommerceTexts), in the column of the localisation object's class: Polish, English, German for
// any other.
//
//   talvaris::commerce::CommerceStrings::forLanguage("pl").maxResources();   // "Limit aktywnych zasobów"
#pragma once

#include <span>

#include <string_view>

#include "src/l10n/area_strings.h"

namespace talvaris::commerce {

class CommerceStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  // The table of the localisation class of a language: "pl", "en", "de", German for any other.
  static CommerceStrings forLanguage(std::string_view languageCode);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/commerce/texts/commerce_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

// The rows of commerce_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> commerceTextTable();

}  // namespace talvaris::commerce
