// The inventory's shared repositories: one instance per provider scope over the bound backend client.
//
//   auto suppliers = ref.watch(talvaris::inventory::supplierRepositoryProvider);
#pragma once

#include <memory>

#include "kit/state/provider.h"

namespace talvaris::inventory {

class SupplierRepository;

// Reads backendClientProvider, so without its binding it fails as that port does.
extern const kit::Provider<std::shared_ptr<const SupplierRepository>> supplierRepositoryProvider;

}  // namespace talvaris::inventory
