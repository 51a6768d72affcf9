// Catalogue rows from the entitlements and the transitive mandatory dependencies.
#include "src/platform/module_catalog_projection.h"

#include "src/core/kernel_argument_error.h"

namespace talvaris {

// Builds one catalogue row per registered module from an organization's entitlements. The
// constructor ties the presets to the same module registry, and project then combines two facts
// for each module, its own entitlement and that of its mandatory dependencies, into one of four
// statuses.
ModuleCatalogProjection::ModuleCatalogProjection(std::shared_ptr<const ModuleRegistry> moduleRegistry,
                                                 std::shared_ptr<const ModulePresetRegistry> presetRegistry)
    : modules_(std::move(moduleRegistry)), presets_(std::move(presetRegistry)) {
  // Compares pointers, so a separately built registry with equal content is refused too.
  if (presets_->moduleRegistry() != modules_) {
    throw KernelArgumentError("presetRegistry", "ModulePresetRegistry",
                              "the ModulePresetRegistry must use the same ModuleRegistry instance");
  }
}

ModuleCatalogSnapshot ModuleCatalogProjection::project(
    const OrganizationModuleEntitlements& entitlements) const {
  using Status = ModuleCatalogTechnicalStatus;
  ModuleCatalogSnapshot snapshot{
      .organizationId = entitlements.organizationId(), .modules = {}, .presets = {}};
  for (const auto& module : modules_->modules()) {
    // Stays true for a module without mandatory dependencies; one unentitled module in the closure
    // makes it false for good.
    bool dependenciesEntitled = true;
    for (const ModuleKey& dependency : modules_->mandatoryDependencyClosureFor(module->key())) {
      dependenciesEntitled = dependenciesEntitled && entitlements.contains(dependency);
    }
    const bool entitled = entitlements.contains(module->key());
    // An entitled module with an unentitled dependency becomes enabledMissingDependencies; an
    // unentitled one with all dependencies in place becomes notEnabledReady.
    const Status status =
        entitled ? (dependenciesEntitled ? Status::enabled : Status::enabledMissingDependencies)
                 : (dependenciesEntitled ? Status::notEnabledReady : Status::notEnabledMissingDependencies);
    snapshot.modules.push_back({module->key(), module->displayNameKey(), status});
  }
  // Presets are listed whatever the entitlements are.
  for (const ModulePreset& preset : presets_->presets()) snapshot.presets.push_back({preset.key});
  return snapshot;
}

}  // namespace talvaris
