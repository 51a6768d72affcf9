// InventoryStrings: the inventory screens' own texts in the scope's language (the load failures and their
// retry); the other inventory texts are InventoryTexts keys.
//
//   talvaris::inventory::InventoryStrings::of(context).partsLoadFailure();
#pragma once

#include <span>

#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::inventory {

class InventoryStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static InventoryStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/inventory/texts/inventory_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

// The rows of inventory_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> inventoryTextTable();

}  // namespace talvaris::inventory
