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
extern const kit::Provider<std::shared_ptr<const PlatformComposition>> talvarisPlatformCompositionProvider;

extern const kit::Provider<std::shared_ptr<const ModuleRegistry>> talvarisModuleRegistryProvider;

extern const kit::Provider<std::shared_ptr<const ModuleAccessResolver>> talvarisModuleAccessResolverProvider;

}  // namespace talvaris
