// The personal commerce module in the product: its entry, the store bound to the tools adapter over the
// shared backend client, and the tools catalogue's header filled with the balance and shortcuts.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/personal_commerce/data/personal_commerce_store.h"
#include "src/modules/personal_commerce/ui/personal_commerce_catalog_panel.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"

namespace talvaris {
namespace {

TEST(PersonalCommerceInTheProduct, BindsTheStoreAndFillsTheCatalogueHeader) {
  const std::vector<ModuleEntry> modules = talvarisProductModules();
  EXPECT_NE(std::find_if(modules.begin(), modules.end(),
                         [](const ModuleEntry& m) { return m.name == "personal_commerce"; }),
            modules.end());

  kit::ProviderContainer bare;
  EXPECT_EQ(bare.read(personal_commerce::personalCommerceStoreProvider), nullptr);  // no adapter, no store
  EXPECT_FALSE(bare.read(talvarisToolsCatalogHeaderProvider));                      // and no header

  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  ASSERT_NE(container.read(talvarisPersonalToolsAdapterProvider), nullptr);
  EXPECT_NE(container.read(personal_commerce::personalCommerceStoreProvider), nullptr);
  const ToolsCatalogHeaderBuilder header = container.read(talvarisToolsCatalogHeaderProvider);
  ASSERT_TRUE(header);
  const kit::ui::WidgetPtr widget = header([] {});
  EXPECT_NE(dynamic_cast<const personal_commerce::PersonalCommerceCatalogPanel*>(widget.get()), nullptr);
}

}  // namespace
}  // namespace talvaris
