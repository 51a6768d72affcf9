// The rentals module in the product: its extensions (after the resources module it needs), the "/rentals"
// page, the module registry's order, and the port bound to the backend adapter over the shared client.
#include <gtest/gtest.h>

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

TEST(RentalsInTheProduct, RegistersTheModuleItsPageAndTheAdapter) {
  const std::vector<TalvarisProductModule> modules = talvarisProductModules();
  auto rentals =
      std::find_if(modules.begin(), modules.end(), [](const auto& m) { return m.name == "rentals"; });
  ASSERT_NE(rentals, modules.end());
  std::vector<std::string> extensions;
  for (const auto& extension : rentals->extensions) extensions.push_back(extension->key().value());
  EXPECT_EQ(extensions, (std::vector<std::string>{"resources", "rentals"}));
  ASSERT_EQ(rentals->pages.size(), 1u);
  EXPECT_EQ(rentals->pages[0].path, "/rentals");
  const WorkspaceRouteArguments arguments;
  const kit::ui::WidgetPtr page = rentals->pages[0].build(arguments);
  EXPECT_NE(dynamic_cast<const rentals::RentalsPage*>(page.get()), nullptr);

  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});
  const ModuleRegistry& registry = *root->platform()->moduleRegistry();
  EXPECT_NE(registry.find(ModuleKey("rentals")), nullptr);
  EXPECT_NE(registry.find(ModuleKey("resources")), nullptr);
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  EXPECT_NE(
      std::dynamic_pointer_cast<rentals::SupabaseRentalsStore>(container.read(rentals::rentalsStoreProvider)),
      nullptr);
}

TEST(RentalsInTheProduct, AnUnboundPortSaysSo) {
  kit::ProviderContainer container;
  try {
    (void)container.read(rentals::rentalsStoreProvider);
    ADD_FAILURE() << "no error";
  } catch (const kit::StateError& e) {
    EXPECT_STREQ(e.what(), "RentalsStore must be bound by product composition");
  }
}

}  // namespace
}  // namespace talvaris
