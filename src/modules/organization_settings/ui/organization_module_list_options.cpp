// The module list's options over a configuration snapshot.
#include "src/modules/organization_settings/ui/organization_module_list_options.h"

#include "src/l10n/app_localizations.h"
#include "src/modules/organization_settings/texts/organization_modules_strings.h"
#include "src/organizations/configuration/organization_module_labels.h"
#include "src/platform/texts/module_display_names.h"

namespace talvaris::organization_settings {

namespace controls = shared::controls;

// Turns a configuration snapshot into the items, labels and callbacks that the shared module list
// draws from. organizationModuleListOptions copies each row into an item up front, but leaves the
// status and reason texts to callbacks that look the row up again by module key. The resolver
// built here feeds the reason text, so modules named in it take their names from the same
// snapshot. The lambdas capture by value, so the returned options refer to neither argument after
// the call.
std::function<std::string(const ModuleKey&)> organizationModuleNameResolver(
    const OrganizationModuleConfigurationSnapshot& snapshot, const std::string& language) {
  return [snapshot, l10n = lookupAppLocalizations(language)](const ModuleKey& key) {
    // The lookup gives null for a key without a row; the display-name key is then derived from the
    // module key itself.
    const auto* row = snapshot[key.value()];
    return resolveModuleDisplayName(*l10n,
                                    row ? row->displayNameKey : displayNameKeyForModuleKey(key.value()));
  };
}

controls::OrganizationModuleConfigurationListOptions organizationModuleListOptions(
    const OrganizationModuleConfigurationSnapshot& snapshot, const std::string& language) {
  auto l10n = lookupAppLocalizations(language);
  const OrganizationModulesStrings strings(*l10n);
  std::vector<controls::OrganizationModuleConfigurationListItem> items;
  for (const auto& row : snapshot.items) {
    controls::OrganizationModuleConfigurationListItem item;
    item.moduleKey = row.moduleKey.value();
    item.displayNameKey = row.displayNameKey;
    item.hasPreference = row.preferenceOwned;
    item.preferenceValue = row.switchedOn;
    item.canChangePreference = row.canToggle;
    for (const ModuleKey& key : row.allDependencies) item.mandatoryDependencies.insert(key.value());
    for (const ModuleKey& key : row.optionalIntegrations) item.optionalIntegrations.insert(key.value());
    items.push_back(std::move(item));
  }
  // The returned pointer is used only within one callback run, while the closure that owns this
  // snapshot copy is alive.
  auto rowOf = [snapshot](const std::string& key) { return snapshot[key]; };
  auto nameOfKey = organizationModuleNameResolver(snapshot, language);
  return controls::OrganizationModuleConfigurationListOptions{
      .items = std::move(items),
      .displayName = [l10n](const std::string& key) { return resolveModuleDisplayName(*l10n, key); },
      .requiresLabel = std::string(strings.requiresLabel()),
      .canWorkWithLabel = std::string(strings.canWorkWith()),
      .noneText = std::string(strings.none()),
      .statusLabel =
          [language, rowOf](const controls::OrganizationModuleConfigurationListItem& item) {
            const auto* row = rowOf(item.moduleKey);
            // An item whose key finds no row gets an empty status instead of a null dereference.
            return row ? organizationModuleStatusLabel(language, *row) : std::string();
          },
      .reasonLabel =
          [language, rowOf, kind = snapshot.assignmentKind,
           nameOfKey](const controls::OrganizationModuleConfigurationListItem& item) {
            const auto* row = rowOf(item.moduleKey);
            return row ? organizationModuleReasonLabel(language, *row, kind, nameOfKey) : std::string();
          }};
}

}  // namespace talvaris::organization_settings
