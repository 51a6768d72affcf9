// The RentalsTexts rows and lookups.
#include "src/modules/rentals/texts/rentals_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kRentalsTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/rentals/texts/rentals_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kRentalsTextsRows), "rentals_keyed_texts.inc stays sorted by key");

const KeyedStrings::Table kRentalsTextsTable{.rows = kRentalsTextsRows, .name = "RentalsTexts"};

}  // namespace

RentalsTexts::RentalsTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kRentalsTextsTable) {}

RentalsTexts RentalsTexts::of(kit::ui::BuildContext& context) {
  return RentalsTexts(languageOf(context));
}

bool RentalsTexts::hasKey(std::string_view key) {
  return RentalsTexts("en").contains(key);
}

std::span<const TextTableEntry> rentalsKeyedTextTable() {
  return kRentalsTextsRows;
}

}  // namespace talvaris
