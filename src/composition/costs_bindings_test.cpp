// The costs module in the product: its entry (after the projects module it needs), the "/costs" page,
// both store ports bound to one backend adapter over the shared client, and its section of the project
// page.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/costs/data/supabase_costs_store.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/ui/costs_section.h"
#include "src/modules/projects/ui/project_details_sections.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"

namespace talvaris {
namespace {

// Looks at the plain module list first, which needs no backend, then builds the composition root
// over a fake backend and reads the bindings from a container made of the product's overrides. The
// second half therefore goes through the same provider overrides as the product, and no adapter is
// constructed by hand.
TEST(CostsInTheProduct, RegistersTheModuleItsPageItsAdapterAndItsProjectSection) {
  const std::vector<ModuleEntry> modules = talvarisProductModules();
  // Yields modules.end() for an unknown name, so both results are asserted before they are
  // dereferenced. The iterators stay valid because the vector is const and outlives them.
  const auto named = [&](const std::string& name) {
    return std::find_if(modules.begin(), modules.end(), [&](const ModuleEntry& m) { return m.name == name; });
  };
  const auto projects = named("projects");
  const auto costs = named("costs");
  ASSERT_NE(projects, modules.end());
  ASSERT_NE(costs, modules.end());
  // Iterators of one vector compare by position, so "less than" means "listed earlier".
  EXPECT_LT(projects, costs);  // after the module whose page it contributes to
  ASSERT_NE(costs->module, nullptr);
  EXPECT_EQ(costs->module->key().value(), "costs");
  // Has to stop the test on failure, because the next lines index routes[0].
  ASSERT_EQ(costs->routes.size(), 1u);
  EXPECT_EQ(costs->routes[0].route.path, "/costs");
  EXPECT_EQ(costs->routes[0].route.gate, ModuleKey("costs"));
  const WorkspaceRouteArguments arguments;
  const kit::ui::WidgetPtr page = costs->routes[0].page(arguments);
  // The cast gives null for a page of another type as well as for no page at all.
  EXPECT_NE(dynamic_cast<const costs::CostsPage*>(page.get()), nullptr);

  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});
  EXPECT_NE(root->platform()->moduleRegistry()->find(ModuleKey("costs")), nullptr);
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  const auto store =
      std::dynamic_pointer_cast<costs::SupabaseCostsStore>(container.read(costs::costsStoreProvider));
  const auto summaryStore =
      std::dynamic_pointer_cast<costs::SupabaseCostsStore>(container.read(costs::costsSummaryStoreProvider));
  // Two failed casts would both be null and compare equal below, so this check is what gives the
  // comparison its meaning.
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store, summaryStore);  // one adapter serves both ports

  const std::vector<projects::ProjectDetailsSection> sections =
      container.read(projects::projectDetailsSectionsProvider);
  const auto section =
      std::find_if(sections.begin(), sections.end(),
                   [](const projects::ProjectDetailsSection& s) { return s.key == "project_costs"; });
  // Guards the dereferences that follow, since find_if returns end() when no section has the key.
  ASSERT_NE(section, sections.end());
  EXPECT_EQ(section->moduleKey, ModuleKey("costs"));
  EXPECT_EQ(section->sortOrder, 200);
}

}  // namespace
}  // namespace talvaris
