// The DashboardTexts rows and lookups.
#include "src/dashboard/texts/dashboard_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kDashboardTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/dashboard/texts/dashboard_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
// An unsorted row stops the build here instead of surfacing in a lookup at run time.
static_assert(isSortedByKey(kDashboardTextsRows), "dashboard_keyed_texts.inc stays sorted by key");

const KeyedStrings::Table kDashboardTextsTable{.rows = kDashboardTextsRows, .name = "DashboardTexts"};

}  // namespace

DashboardTexts::DashboardTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kDashboardTextsTable) {}

DashboardTexts DashboardTexts::of(kit::ui::BuildContext& context) {
  return DashboardTexts(languageOf(context));
}

// Asks a temporary English instance, so a caller needs neither a BuildContext nor a language.
bool DashboardTexts::hasKey(std::string_view key) {
  return DashboardTexts("en").contains(key);
}

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const TextTableEntry> dashboardKeyedTextTable() {
  return kDashboardTextsRows;
}

}  // namespace talvaris
