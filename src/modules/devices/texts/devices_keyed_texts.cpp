// The DevicesTexts rows and lookups.
#include "src/modules/devices/texts/devices_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kDevicesTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/devices/texts/devices_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kDevicesTextsRows), "devices_keyed_texts.inc stays sorted by key");

const KeyedStrings::Table kDevicesTextsTable{.rows = kDevicesTextsRows, .name = "DevicesTexts"};

}  // namespace

DevicesTexts::DevicesTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kDevicesTextsTable) {}

DevicesTexts DevicesTexts::of(kit::ui::BuildContext& context) {
  return DevicesTexts(languageOf(context));
}

bool DevicesTexts::hasKey(std::string_view key) {
  return DevicesTexts("en").contains(key);
}

std::span<const TextTableEntry> devicesKeyedTextTable() {
  return kDevicesTextsRows;
}

}  // namespace talvaris
