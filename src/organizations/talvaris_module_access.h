// The product's binding of the module access decisions: currentModuleAccessProvider answers from the active
// organization's context and its module resolution, and denies whenever they no longer belong together.
//
//   kit::ProviderContainer root({talvaris::currentTalvarisModuleAccessOverride(), ...});
//   auto decision = co_await ref.watch(talvaris::currentTalvarisModuleAccessProvider(moduleKey).future());
#pragma once
#include "kit/state/async_provider.h"
#include "src/platform/module_access_decision.h"

namespace talvaris {

// The same provider family as currentModuleAccessProvider.
inline const auto& currentTalvarisModuleAccessProvider = currentModuleAccessProvider;

kit::Future<ModuleAccessDecision> buildCurrentTalvarisModuleAccess(kit::Ref ref, ModuleKey moduleKey);

// The override the composition root places in the root scope.
kit::Override currentTalvarisModuleAccessOverride();

}  // namespace talvaris
