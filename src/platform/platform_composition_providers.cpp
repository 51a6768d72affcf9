/*
 * Three chained providers: the composition comes from an override, the module registry is read
 * from it and the access resolver is built on that registry, so overriding the first supplies all
 * three.
 */
#include "src/platform/platform_composition_providers.h"

namespace talvaris {

const kit::Provider<std::shared_ptr<const PlatformComposition>> talvarisPlatformCompositionProvider =
    kit::portProvider<const PlatformComposition>("PlatformComposition");

const kit::Provider<std::shared_ptr<const ModuleRegistry>> talvarisModuleRegistryProvider =
    kit::Provider<std::shared_ptr<const ModuleRegistry>>([](kit::Ref& ref) {
      // Shares the composition's own registry; no second one is built.
      return ref.watch(talvarisPlatformCompositionProvider)->moduleRegistry();
    }).named("talvarisModuleRegistryProvider");

const kit::Provider<std::shared_ptr<const ModuleAccessResolver>> talvarisModuleAccessResolverProvider =
    kit::Provider<std::shared_ptr<const ModuleAccessResolver>>([](kit::Ref& ref) {
      return std::make_shared<const ModuleAccessResolver>(ref.watch(talvarisModuleRegistryProvider));
    }).named("talvarisModuleAccessResolverProvider");

}  // namespace talvaris
