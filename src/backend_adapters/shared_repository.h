// One repository instance per provider scope, over the bound backend client: the provider behind every
// shared repository (shared_repository_providers.h and the modules' own).
//
//   const kit::Provider<std::shared_ptr<const DeviceRepository>> deviceRepositoryProvider =
//       talvaris::sharedRepository<DeviceRepository>("deviceRepositoryProvider");
#pragma once

#include <memory>

#include "kit/state/provider.h"
#include "src/core/backend_client_provider.h"

namespace talvaris {

// Without a backendClientProvider binding it fails as that port does.
template <class Repository>
kit::Provider<std::shared_ptr<const Repository>> sharedRepository(const char* name) {
  return kit::Provider<std::shared_ptr<const Repository>>([](kit::Ref& ref) {
           return std::shared_ptr<const Repository>(
               std::make_shared<Repository>(ref.watch(backendClientProvider)));
         })
      .named(name);
}

}  // namespace talvaris
