// The repositories reached through one shared instance: one per provider scope, over the application's
// backend client, so that every provider or screen that uses one gets the same instance.
//
//   auto devices = ref.read(talvaris::devices::deviceRepositoryProvider);
//   co_await devices->getById(id);
#pragma once

#include <memory>

#include "kit/state/provider.h"

namespace talvaris::devices {

class DeviceRepository;

// Each reads backendClientProvider, so without its binding it fails as that port does.
extern const kit::Provider<std::shared_ptr<const DeviceRepository>> deviceRepositoryProvider;

}  // namespace talvaris::devices
