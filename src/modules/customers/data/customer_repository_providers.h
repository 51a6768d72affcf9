// The customers' shared repositories: one instance per provider scope over the bound backend client.
//
//   auto locations = ref.read(talvaris::customers::customerLocationRepositoryProvider);
//   co_await locations->updateLocation(edited);
#pragma once

#include <memory>

#include "kit/state/provider.h"

namespace talvaris::customers {

class CustomerLocationRepository;

// Reads backendClientProvider, so without its binding it fails as that port does.
extern const kit::Provider<std::shared_ptr<const CustomerLocationRepository>>
    customerLocationRepositoryProvider;

}  // namespace talvaris::customers
