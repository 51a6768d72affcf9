// The internal module set section's choices.
#include "src/modules/platform_admin/logic/internal_module_sets.h"
#include "src/platform/membership_role.h"

namespace talvaris::platform_admin {

// Narrows two lists to what the internal module set section may offer, copying the entries that
// pass and keeping their order. The organizations also depend on who is asking, while the preset
// versions depend on the catalogue alone.
std::vector<ActiveOrganizationSelectorOption> internalSetOwnedOrganizations(
    const ResolvedPlatformContextState& resolution,
    const std::vector<ActiveOrganizationSelectorOption>& options) {
  const auto* resolved = std::get_if<PlatformContextResolved>(&resolution);
  // The null check must come first: get_if gives null for any state other than the resolved one,
  // and the context can only be asked about its role after that.
  if (resolved == nullptr || !resolved->context.isPlatformOwner()) return {};
  std::vector<ActiveOrganizationSelectorOption> owned;
  for (const ActiveOrganizationSelectorOption& option : options) {
    if (option.membership.role == MembershipRole::owner && option.membership.isActive)
      owned.push_back(option);
  }
  return owned;
}

std::vector<module_presets::DurablePresetCatalogEntry> internalSetQuickStartVersions(
    const std::vector<module_presets::DurablePresetCatalogEntry>& catalogue) {
  std::vector<module_presets::DurablePresetCatalogEntry> versions;
  for (const module_presets::DurablePresetCatalogEntry& entry : catalogue) {
    const module_presets::PresetCatalogDefinition& definition = entry.definition;
    // The key alone is not enough, since one preset can have several versions. Each entry is
    // judged by itself, so more than one version can be returned.
    if (definition.key.value() == "service_cmms" &&
        definition.category == module_presets::PresetCatalogCategory::ready &&
        definition.lifecycle == module_presets::PresetCatalogLifecycle::published &&
        !entry.versionArchivedAt && !entry.presetArchivedAt)
      versions.push_back(entry);
  }
  return versions;
}

}  // namespace talvaris::platform_admin
