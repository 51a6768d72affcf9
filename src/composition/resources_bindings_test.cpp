// The resources module in the product: its two pages, both store ports bound to their backend adapters
// over the shared client, its sections of the project page and the worker card and the navigation
// bindings it brings.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/projects/ui/project_details_sections.h"
#include "src/modules/resources/data/supabase_resource_store.h"
#include "src/modules/resources/logic/resources_providers.h"
#include "src/modules/resources/ui/resource_hooks.h"
#include "src/modules/resources/ui/resources_page.h"
#include "src/modules/workforce/ui/worker_details_sections.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"

namespace talvaris {
namespace {

// The routes are checked straight from the module list, one built page per case, and the stores,
// hooks and sections are read from a container filled with the product's overrides. Section
// positions are compared as exact numbers, so moving a section means changing its number here as
// well.
TEST(ResourcesInTheProduct, RegistersItsPagesItsAdaptersItsProjectSectionAndItsHooks) {
  const std::vector<ModuleEntry> modules = talvarisProductModules();
  const auto resources = std::find_if(modules.begin(), modules.end(),
                                      [](const ModuleEntry& m) { return m.name == "resources"; });
  ASSERT_NE(resources, modules.end());
  // One row says which route to take, which values to hand it, and what the page must hold
  // afterwards. An empty optional is an expectation too: the page must then have no kind or no
  // resource id.
  struct Case {
    std::string path;
    std::map<std::string, std::string> values;
    std::optional<std::string> kind;
    std::optional<ResourceId> resourceId;
  };
  // The first two rows share the "/resources" route and differ in the values alone: with kind
  // "vehicle" the page must carry that kind, without it none.
  const std::vector<Case> cases{
      {"/resources", {}, std::nullopt, std::nullopt},
      {"/resources", {{"kind", "vehicle"}}, "vehicle", std::nullopt},
      {"/resources/:resourceId",
       {{"resourceId", "7e0c5a51-3c1b-4f44-9d5e-2b1f0c8a9d11"}},
       std::nullopt,
       ResourceId::require("7e0c5a51-3c1b-4f44-9d5e-2b1f0c8a9d11")},
      // A blank id names no resource: the list opens.
      {"/resources/:resourceId", {{"resourceId", " "}}, std::nullopt, std::nullopt}};
  // Exactly two routes, so a page added to the module has to be added here as well.
  ASSERT_EQ(resources->routes.size(), 2u);
  for (const Case& c : cases) {
    // The lookup compares the route's pattern as text, so "/resources/:resourceId" is matched
    // literally, placeholder included.
    const auto route = std::find_if(resources->routes.begin(), resources->routes.end(),
                                    [&](const ModuleRoute& r) { return r.route.path == c.path; });
    ASSERT_NE(route, resources->routes.end()) << c.path;
    EXPECT_EQ(route->route.gate, ModuleKey("resources")) << c.path;
    // The location is the bare pattern and holds no real id or query. The id or kind the page must
    // show is found in the values alone.
    const WorkspaceRouteArguments arguments{.location = c.path, .values = c.values};
    const kit::ui::WidgetPtr page = route->page(arguments);
    const auto* resourcesPage = dynamic_cast<const resources::ResourcesPage*>(page.get());
    // A failed ASSERT leaves the whole test, so the remaining rows and the container checks below
    // do not run after it.
    ASSERT_NE(resourcesPage, nullptr) << c.path;
    EXPECT_EQ(resourcesPage->kind, c.kind) << c.path;
    EXPECT_EQ(resourcesPage->resourceId, c.resourceId) << c.path;
    // Opened through its route, the page stands on its own and must not take its embedded form.
    EXPECT_FALSE(resourcesPage->embedded) << c.path;
  }

  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(fake->config(), fake);
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.backend = client});
  // The container takes all the overrides at once, and each read below goes through the binding
  // the product would use.
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  EXPECT_NE(std::dynamic_pointer_cast<resources::SupabaseResourceStore>(
                container.read(resources::resourceStoreProvider)),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<resources::SupabaseResourceDocumentStore>(
                container.read(resources::resourceDocumentStoreProvider)),
            nullptr);
  // These three checks ask whether a hook is bound. None of the hooks is called here.
  EXPECT_TRUE(container.read(resources::openResourceReferenceProvider).has_value());
  EXPECT_TRUE(container.read(resources::openResourceCardProvider).has_value());
  EXPECT_TRUE(container.read(resources::resourceServiceCardProvider).has_value());

  // The sections are kept in a local vector, so the search, its end and the found iterator all
  // belong to the same sequence.
  const std::vector<projects::ProjectDetailsSection> sections =
      container.read(projects::projectDetailsSectionsProvider);
  const auto section = std::find_if(
      sections.begin(), sections.end(),
      [](const projects::ProjectDetailsSection& s) { return s.key == "project_resource_references"; });
  // Checked before the iterator is dereferenced, since a missing section would leave it at the
  // end.
  ASSERT_NE(section, sections.end());
  EXPECT_EQ(section->moduleKey, ModuleKey("resources"));
  EXPECT_EQ(section->sortOrder, 125);

  const std::vector<workforce::WorkerDetailsSection> workerSections =
      container.read(workforce::workerDetailsSectionsProvider);
  const auto workerSection = std::find_if(
      workerSections.begin(), workerSections.end(),
      [](const workforce::WorkerDetailsSection& s) { return s.key == "worker_resource_references"; });
  ASSERT_NE(workerSection, workerSections.end());
  // A worker section is placed by a slot as well as by a sort order, so both are pinned.
  EXPECT_EQ(workerSection->slot, workforce::WorkerDetailsSlot::links);
  EXPECT_EQ(workerSection->sortOrder, 250);
  EXPECT_EQ(workerSection->requiredModuleKey, ModuleKey("resources"));
}

}  // namespace
}  // namespace talvaris
