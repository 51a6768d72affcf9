// The shared repository instances: one per scope over the bound client, and the port's failure without it.
#include "src/modules/devices/data/device_repository_provider.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/state/provider_container.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/devices/data/device_repository.h"

namespace talvaris::devices {
namespace {

// Reads the provider from separate containers over one fake backend to show that the instance
// belongs to the container, not to the client. Two reads in one container give the same pointer; a
// second container bound to the same client gives another. The single recorded request shows that
// the shared instance really uses the bound client.
TEST(SharedRepositoryProviders, EveryReaderOfAScopeGetsTheSameInstance) {
  talvaris::testing::StoreTestWorld world;
  world.fake->setTable("devices", kit::Json::array());
  kit::ProviderContainer container(
      std::vector<kit::Override>{backendClientProvider.overrideWithValue(world.client)});
  auto first = container.read(deviceRepositoryProvider);
  EXPECT_EQ(container.read(deviceRepositoryProvider), first);
  auto found = first->getById(DeviceId::require("d-1"));
  world.settle(found);
  EXPECT_EQ(talvaris::testing::failureText(found), "");
  EXPECT_EQ(world.fake->callsTo("GET", "/rest/v1/devices").size(), 1u);
  kit::ProviderContainer other(
      std::vector<kit::Override>{backendClientProvider.overrideWithValue(world.client)});
  EXPECT_NE(other.read(deviceRepositoryProvider), first);
}

// No override is given, so the first read of the repository has to surface the missing client's
// own error.
TEST(SharedRepositoryProviders, WithoutABackendBindingTheyFailAsThePort) {
  kit::ProviderContainer container;
  try {
    container.read(deviceRepositoryProvider);
    // Without this line the test would pass silently if nothing were thrown.
    ADD_FAILURE() << "built without a backend client";
  } catch (const kit::StateError& e) {
    EXPECT_EQ(std::string(e.what()), "BackendClient requires a product composition override.");
  }
}

}  // namespace
}  // namespace talvaris::devices
