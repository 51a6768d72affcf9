// The workspace navigation in the state container: the resolvers over the composition, the visible
// destinations of the acting person in the active organization, and the one function that makes
// everything depending on module access be worked out again.
//
//   const auto& destinations = ref.watch(talvaris::currentTalvarisNavigationDestinationsProvider);
//   ref.read(talvaris::invalidateTalvarisModuleAccessSourcesProvider)();   // a retry button
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kit/state/async_provider.h"
#include "src/navigation/talvaris_navigation.h"

namespace talvaris {

extern const kit::Provider<std::shared_ptr<const ModuleNavigationResolver>>
    talvarisModuleNavigationResolverProvider;
extern const kit::Provider<TalvarisNavigationPresentationResolver>
    talvarisNavigationPresentationResolverProvider;
extern const kit::Provider<std::shared_ptr<const TalvarisNavigationProjection>>
    talvarisNavigationProjectionProvider;

kit::Future<std::vector<TalvarisNavigationDestination>> buildCurrentTalvarisNavigationDestinations(
    kit::Ref ref);

// Empty without an active organization or while the module resolution belongs to an earlier context; fails
// on a capability denial, or on a failed capability read with no keys to fall back on.
extern const kit::FutureProvider<std::vector<TalvarisNavigationDestination>>
    currentTalvarisNavigationDestinationsProvider;

// Invalidates, in this order, the module resolution, the member's capability keys, the destinations and
// every module access decision.
extern const kit::Provider<std::function<void()>> invalidateTalvarisModuleAccessSourcesProvider;

}  // namespace talvaris
