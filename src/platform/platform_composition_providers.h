// The platform composition in the state container: the composition root binds
// talvarisPlatformCompositionProvider; the module registry and the access resolver follow from it.
//
//   kit::ProviderContainer root({talvaris::talvarisPlatformCompositionProvider.overrideWithValue(
//       talvaris::PlatformComposition::fromExtensions(extensions))});
//   auto registry = root.read(talvaris::talvarisModuleRegistryProvider);
#pragma once
#include <memory>

#include "kit/state/provider.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/platform_composition.h"

namespace talvaris {

// Unbound it fails with "PlatformComposition requires a product composition override.".
inline const auto talvarisPlatformCompositionProvider =
    kit::portProvider<const PlatformComposition>("PlatformComposition");

inline const auto talvarisModuleRegistryProvider =
    kit::Provider<std::shared_ptr<const ModuleRegistry>>([](kit::Ref& ref) {
      return ref.watch(talvarisPlatformCompositionProvider)->moduleRegistry();
    }).named("talvarisModuleRegistryProvider");

inline const auto talvarisModuleAccessResolverProvider =
    kit::Provider<std::shared_ptr<const ModuleAccessResolver>>([](kit::Ref& ref) {
      return std::make_shared<const ModuleAccessResolver>(ref.watch(talvarisModuleRegistryProvider));
    }).named("talvarisModuleAccessResolverProvider");

}  // namespace talvaris
