// The MaintenanceStrings texts.
#include "src/modules/maintenance/texts/maintenance_strings.h"

#include <cstddef>
#include <string>

#include "kit/intl/plural_rules.h"
#include "src/core/text_table.h"

namespace talvaris::maintenance {

namespace {

constexpr TextTableEntry kMaintenanceTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/maintenance/texts/maintenance_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kMaintenanceTexts), "maintenance_texts.inc stays sorted by name");

// The position of each row in kMaintenanceTexts.
enum class MaintenanceText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/maintenance/texts/maintenance_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& maintenanceRow(MaintenanceText row) {
  return kMaintenanceTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                 \
  std::string_view MaintenanceStrings::name() const {   \
    return pick(maintenanceRow(MaintenanceText::name)); \
  }
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/maintenance/texts/maintenance_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string MaintenanceStrings::intervalDays(long long days) const {
  return fillPlaceholder(pick(maintenanceRow(MaintenanceText::intervalDaysText)), "count",
                         std::to_string(days));
}

std::string MaintenanceStrings::nextDue(std::string_view formattedDate) const {
  return fillPlaceholder(pick(maintenanceRow(MaintenanceText::nextDueText)), "date", formattedDate);
}

std::string MaintenanceStrings::deactivateMessage(std::string_view planName) const {
  return fillPlaceholder(pick(maintenanceRow(MaintenanceText::deactivateMessageText)), "name", planName);
}

std::string MaintenanceStrings::dueDaysOverdue(int days) const {
  if (column() == 0) return localizations_->maintenanceDueDaysOverdue(days);
  const bool one =
      kit::intl::pluralCategory(days, column() == 1 ? "en" : "de") == kit::intl::PluralCategory::one;
  const MaintenanceText row = one ? MaintenanceText::dueDayOverdueText : MaintenanceText::dueDaysOverdueText;
  return fillPlaceholder(pick(maintenanceRow(row)), "count", std::to_string(days));
}

MaintenanceStrings MaintenanceStrings::of(kit::ui::BuildContext& context) {
  return MaintenanceStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> maintenanceTextTable() {
  return kMaintenanceTexts;
}

}  // namespace talvaris::maintenance
