// The InventoryStrings texts.
#include "src/modules/inventory/texts/inventory_strings.h"

#include <cstddef>

namespace talvaris::inventory {

namespace {

// One rows file is expanded three times, into a constexpr table, an enum of row positions and the
// InventoryStrings getters, so a getter reaches its row by index with no search by key.
constexpr TextTableEntry kInventoryTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/inventory/texts/inventory_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kInventoryTexts), "inventory_texts.inc stays sorted by name");

// Must expand the same rows as the table, TALVARIS_CASE ones included; leaving those out would
// shift each later index.
enum class InventoryText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/inventory/texts/inventory_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& inventoryRow(InventoryText row) {
  return kInventoryTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)             \
  std::string_view InventoryStrings::name() const { \
    return pick(inventoryRow(InventoryText::name)); \
  }
// These rows get no getter, as the header declares none; they are reached through the table.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/inventory/texts/inventory_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

InventoryStrings InventoryStrings::of(kit::ui::BuildContext& context) {
  return InventoryStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> inventoryTextTable() {
  return kInventoryTexts;
}

}  // namespace talvaris::inventory
