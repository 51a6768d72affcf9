// The DashboardStrings texts.
#include "src/modules/dashboard/texts/dashboard_strings.h"

#include <cstddef>

namespace talvaris::dashboard {

namespace {

// Expands one row file three times: into the table of keys with their pl, en and de texts, into an
// enum, and into the accessors. Enum and table follow the same order, so an enumerator's value is
// the index of its row.
constexpr TextTableEntry kDashboardTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#include "src/modules/dashboard/texts/dashboard_texts.inc"
#undef TALVARIS_TEXT
};
// Stops the build when a row is added out of order.
static_assert(isSortedByKey(kDashboardTexts), "dashboard_texts.inc stays sorted by name");

enum class DashboardText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#include "src/modules/dashboard/texts/dashboard_texts.inc"
#undef TALVARIS_TEXT
};

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                                          \
  std::string_view DashboardStrings::name() const {                              \
    return pick(kDashboardTexts[static_cast<std::size_t>(DashboardText::name)]); \
  }
#include "src/modules/dashboard/texts/dashboard_texts.inc"
#undef TALVARIS_TEXT

DashboardStrings DashboardStrings::of(kit::ui::BuildContext& context) {
  return DashboardStrings(AppLocalizations::of(context));
}

// The span points into the constant table and stays valid for the whole run.
std::span<const TextTableEntry> dashboardTextTable() {
  return kDashboardTexts;
}

}  // namespace talvaris::dashboard
