// The ManualProviderStrings texts.
#include "src/modules/calendar/texts/manual_provider_strings.h"

#include <cstddef>

#include "src/modules/calendar/texts/calendar_strings.h"

namespace talvaris::calendar {

namespace {

// The .inc file is included once for every shape its rows must take, with the two macros redefined
// before it. Here both macros make a table row, so plain texts and case texts share one array.
constexpr TextTableEntry kManualProviderTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/calendar/texts/manual_provider_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
// Rows are added at their sorted place in the .inc file; one out of order stops the build.
static_assert(isSortedByKey(kManualProviderTexts), "manual_provider_texts.inc stays sorted by name");

// Expanding the same rows in the same order makes an enumerator's value its row's index: the third
// row is 2 in both.
enum class ManualProviderText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/calendar/texts/manual_provider_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& manualProviderRow(ManualProviderText row) {
  return kManualProviderTexts[static_cast<std::size_t>(row)];
}

}  // namespace

// TALVARIS_CASE expands to nothing here, so case rows get no getter and are reached through
// text().
#define TALVARIS_TEXT(name, pl, en, de)                       \
  std::string_view ManualProviderStrings::name() const {      \
    return pick(manualProviderRow(ManualProviderText::name)); \
  }
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/calendar/texts/manual_provider_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string_view ManualProviderStrings::text(std::string_view key) const {
  const CalendarStrings calendar(*lookupAppLocalizations(language_));
  // These two codes are answered before the table is searched, so a row with the same key would
  // not be used.
  if (key == "MANUAL_TIME_ZONE_REQUIRED") return calendar.zoneRequired();
  if (key == "MANUAL_SOURCE_UNAVAILABLE") return calendar.sourceNotInstalled();
  const TextTableEntry* entry = findTextEntry(kManualProviderTexts, key);
  if (entry == nullptr) entry = &manualProviderRow(ManualProviderText::MANUAL_UNAVAILABLE);
  return pick(*entry);
}

ManualProviderStrings ManualProviderStrings::of(kit::ui::BuildContext& context) {
  return ManualProviderStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> manualProviderTextTable() {
  return kManualProviderTexts;
}

}  // namespace talvaris::calendar
