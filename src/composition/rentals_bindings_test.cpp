// The rentals module in the product: its entry (after the resources module it needs), the "/rentals"
// page, the module registry's order, and the port bound to the backend adapter over the shared client.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/rentals/data/supabase_rentals_store.h"
#include "src/modules/rentals/model/rentals_store.h"
#include "src/modules/rentals/ui/rentals_page.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"

namespace talvaris {
namespace {

// The test works in two halves: it first inspects the plain module list, which needs no ports,
// then builds a composition root over a fake backend and looks the same modules up in the
// platform's registry. The ASSERT lines guard the dereferences and index accesses that follow
// them, while the EXPECT lines let later checks still run.
TEST(RentalsInTheProduct, RegistersTheModuleItsPageAndTheAdapter) {
  const std::vector<ModuleEntry> modules = talvarisProductModules();
  const auto named = [&](const std::string& name) {
    return std::find_if(modules.begin(), modules.end(), [&](const ModuleEntry& m) { return m.name == name; });
  };
  const auto resources = named("resources");
  const auto rentals = named("rentals");
  ASSERT_NE(resources, modules.end());
  ASSERT_NE(rentals, modules.end());
  // Both iterators point into the same vector, so comparing them compares positions in the list.
  // The two assertions before it matter, because an end iterator would compare as larger than any
  // found entry.
  EXPECT_LT(resources, rentals);  // after the module it depends on
  ASSERT_NE(resources->module, nullptr);
  EXPECT_EQ(resources->module->key().value(), "resources");
  ASSERT_EQ(resources->routes.size(), 2u);
  EXPECT_EQ(resources->routes[0].route.path, "/resources");
  EXPECT_EQ(resources->routes[1].route.path, "/resources/:resourceId");
  ASSERT_NE(rentals->module, nullptr);
  EXPECT_EQ(rentals->module->key().value(), "rentals");
  ASSERT_EQ(rentals->routes.size(), 1u);
  EXPECT_EQ(rentals->routes[0].route.path, "/rentals");
  EXPECT_EQ(rentals->routes[0].route.gate, ModuleKey("rentals"));
  const WorkspaceRouteArguments arguments;
  // The page is built through the route's own builder with default arguments, and the cast then
  // checks its concrete type.
  const kit::ui::WidgetPtr page = rentals->routes[0].page(arguments);
  EXPECT_NE(dynamic_cast<const rentals::RentalsPage*>(page.get()), nullptr);

  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  // The root gets a client that talks to the fake, so the store read below is bound as in the
  // product but without a real server.
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});
  const ModuleRegistry& registry = *root->platform()->moduleRegistry();
  EXPECT_NE(registry.find(ModuleKey("rentals")), nullptr);
  EXPECT_NE(registry.find(ModuleKey("resources")), nullptr);
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  // The cast to the concrete store tells the backend adapter from any other implementation of the
  // port. A null pointer in the provider would fail the check too.
  EXPECT_NE(
      std::dynamic_pointer_cast<rentals::SupabaseRentalsStore>(container.read(rentals::rentalsStoreProvider)),
      nullptr);
}

// A container built without overrides leaves the port on its default, and reading it must throw
// instead of handing out an empty store.
TEST(RentalsInTheProduct, AnUnboundPortSaysSo) {
  kit::ProviderContainer container;
  try {
    (void)container.read(rentals::rentalsStoreProvider);
    // Reached when the read returns normally. Without this line a missing exception would let the
    // test pass.
    ADD_FAILURE() << "no error";
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "RentalsStore must be bound by product composition");
  }
}

}  // namespace
}  // namespace talvaris
