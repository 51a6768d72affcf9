// The AddressTexts rows and lookups.
#include "src/shared/address/texts/address_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kAddressTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/shared/address/texts/address_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kAddressTextsRows), "address_keyed_texts.inc stays sorted by key");

const KeyedStrings::Table kAddressTextsTable{.rows = kAddressTextsRows, .name = "AddressTexts"};

}  // namespace

AddressTexts::AddressTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kAddressTextsTable) {}

AddressTexts AddressTexts::of(kit::ui::BuildContext& context) {
  return AddressTexts(languageOf(context));
}

bool AddressTexts::hasKey(std::string_view key) {
  return AddressTexts("en").contains(key);
}

std::span<const TextTableEntry> addressKeyedTextTable() {
  return kAddressTextsRows;
}

}  // namespace talvaris
