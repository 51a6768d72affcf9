// Module names and descriptions in the three languages.
#include "src/platform/texts/module_display_names.h"

#include <array>

#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"

namespace talvaris {

namespace {

// Resolves a module's display name in two steps: the module key becomes a display-name key, which
// is then looked up in a text table and read in the column of the localization's language.
// Descriptions skip the first step, because their table is keyed by the module key itself. The
// tables are compile-time constants with static storage, so the spans handed out stay valid for
// the whole run.
struct KeyMapping {
  std::string_view moduleKey;
  std::string_view displayNameKey;
};

// clang-format off
constexpr KeyMapping kDisplayNameKeys[] = {
      {"customers", "moduleCustomersName"},
      {"projects", "moduleProjectsName"},
      {"resources", "moduleResourcesName"},
      {"rentals", "moduleRentalsName"},
      {"equipment_rental", "presetEquipmentRentalName"},
      {"locations", "moduleLocationsName"},
      {"devices", "moduleDevicesName"},
      {"service_history", "moduleServiceHistoryName"},
      {"maintenance", "moduleMaintenanceName"},
      {"technicians", "moduleTechniciansName"},
      {"service_requests", "moduleServiceRequestsName"},
      {"machine_service_work_orders", "moduleMachineServiceWorkOrdersName"},
      {"inventory", "moduleInventoryName"},
      {"reports", "moduleReportsName"},
      {"costs", "moduleCostsName"},
      {"customer_cases", "moduleCustomerCasesName"},
      {"finance", "moduleFinanceName"},
      {"calendar", "moduleCalendarName"},
      {"customer_portal", "moduleCustomerPortalName"},
      {"device_analytics", "moduleDeviceAnalyticsName"},
      {"service_cmms", "presetServiceCmmsName"},
};

// clang-format on

constexpr TextTableEntry kModuleDisplayNameTexts[] = {
#define TALVARIS_TEXT_ROWS "src/platform/texts/module_display_name_texts.inc"
#include "src/core/text_table_rows.inc"
};
// A row added out of order stops the build here instead of reaching the lookup.
static_assert(isSortedByKey(kModuleDisplayNameTexts), "module_display_name_texts.inc stays sorted by key");

constexpr TextTableEntry kModuleDescriptionTexts[] = {
#define TALVARIS_TEXT_ROWS "src/platform/texts/module_description_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kModuleDescriptionTexts), "module_description_texts.inc stays sorted by key");

}  // namespace

std::string displayNameKeyForModuleKey(std::string_view moduleKey) {
  // A linear scan in which the first match wins, so this table, unlike the two text tables, needs
  // no sorting.
  for (const KeyMapping& mapping : kDisplayNameKeys) {
    if (mapping.moduleKey == moduleKey) return std::string(mapping.displayNameKey);
  }
  // Together with the same fallback in resolveModuleDisplayName, this makes an unknown module
  // appear under its raw key.
  return std::string(moduleKey);
}

std::string resolveModuleDisplayName(const AppLocalizations& localizations, std::string_view displayNameKey) {
  const TextTableEntry* entry = findTextEntry(kModuleDisplayNameTexts, displayNameKey);
  if (entry == nullptr) return std::string(displayNameKey);
  return std::string(entry->inColumn(areaTextColumn(localizations)));
}

// Expects a key such as "calendar", not the display-name key "moduleCalendarName" that the name
// lookup takes.
std::string resolveModuleDescription(const AppLocalizations& localizations, std::string_view moduleKey) {
  const TextTableEntry* entry = findTextEntry(kModuleDescriptionTexts, moduleKey);
  // A missing description does not fall back to the key as a missing name does, so no raw key
  // appears as a sentence.
  if (entry == nullptr) return {};
  return std::string(entry->inColumn(areaTextColumn(localizations)));
}

std::span<const TextTableEntry> moduleDisplayNameTextTable() {
  return kModuleDisplayNameTexts;
}

std::span<const TextTableEntry> moduleDescriptionTextTable() {
  return kModuleDescriptionTexts;
}

}  // namespace talvaris
