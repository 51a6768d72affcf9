// The parts page loader: the project read first, the store's page for the scope's organization, a part of
// another project refused, a scope that goes stale during any await, and the hooks' defaults.
#include "src/modules/project_parts/logic/project_parts_providers.h"

#include <gtest/gtest.h>

#include "src/modules/project_parts/testing/project_part_fakes.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::project_parts {
namespace {

using namespace testing;

// Drives the parts loader against fake project and part stores and checks the outcome text, which
// is empty on success. The world starts with an owner's organization context, and the scope in a
// key is read from the container at the moment key() is called. The loader tests prepare the
// fakes' results and let outcomeOf run the provider, while the last test reads the hooks from a
// bare container.
struct PartsWorld : talvaris::testing::ProviderTestWorld<PartsTestSources, projects::ProjectFailure> {
  PartsWorld() { act(projects::testing::projectContext("owner")); }
  ProjectScope scope() { return readScopeRecord(container); }
  ProjectPartsKey key(std::optional<std::string> after = std::nullopt) {
    return ProjectPartsKey{.afterId = after ? ProjectPartId::from(*after) : std::nullopt,
                           .includeArchived = true,
                           .projectId = projects::testing::projectIdOf(1),
                           .scope = scope()};
  }
};

TEST(ProjectPartsLoader, ReadsTheProjectThenThePageOfItsOrganization) {
  PartsWorld world;
  world.parts->listResults.push(partPage({partOf(1), partOf(2)}, partUuidOf(2)));
  EXPECT_EQ(world.outcomeOf(projectPartsProvider(world.key(partUuidOf(0)))), "");
  ASSERT_EQ(world.projects->getCalls.size(), 1u);
  ASSERT_EQ(world.parts->listCalls.size(), 1u);
  EXPECT_EQ(world.parts->listCalls[0].organizationId, kOrg);
  EXPECT_EQ(world.parts->listCalls[0].afterId, ProjectPartId::from(partUuidOf(0)));
  EXPECT_TRUE(world.parts->listCalls[0].includeArchived);
}

TEST(ProjectPartsLoader, APageFailsWithItsProject) {
  PartsWorld world;
  world.projects->getResults.fallback.reset();
  world.projects->getResults.fail(projects::ProjectFailure("projects.access_denied"));
  EXPECT_EQ(world.outcomeOf(projectPartsProvider(world.key())), "projects.access_denied");
  // The store was not asked, which shows that the project is awaited first.
  EXPECT_TRUE(world.parts->listCalls.empty());
}

TEST(ProjectPartsLoader, RefusesAPartOfAnotherProject) {
  PartsWorld world;
  // The first part is in scope and the second is not, so one stray item is enough to refuse the
  // page.
  world.parts->listResults.push(partPage({partOf(1), ProjectPart::fromJson(partJson(2, kOrg, 2))}));
  EXPECT_EQ(world.outcomeOf(projectPartsProvider(world.key())), "Invalid part scope");
}

TEST(ProjectPartsLoader, EndsStaleWhenTheOrganizationChangesDuringTheList) {
  PartsWorld world;
  // Built before the change, so it keeps the old organization's scope.
  const ProjectPartsKey key = world.key();
  kit::Completer<ProjectPartPage> held = world.parts->listResults.hold();
  const std::string outcome = world.outcomeOf(projectPartsProvider(key), [&] {
    world.container.read(world.context.notifier())
        ->setState(projects::testing::projectContext("owner", kOtherOrg));
    // Lets the change take effect while the list is still pending; the page completed afterwards
    // is valid in itself, so the stale scope alone ends the load.
    world.loop.runUntilIdle();
    held.complete(partPage({partOf(1)}));
  });
  EXPECT_EQ(outcome, StaleActiveOrganizationContextException::text);
}

TEST(ProjectPartsHooks, UnboundTheyOfferNothing) {
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  EXPECT_EQ(container.read(projectPartCadComparatorProvider), nullptr);
  EXPECT_EQ(container.read(projectPartResultSourceProvider), nullptr);
  // An empty std::function converts to false; the editor test below is callable and answers false
  // instead.
  EXPECT_FALSE(container.read(projectPartFileSaverProvider));
  EXPECT_FALSE(container.read(projectPartToolEditorSupportProvider)(partOf(1)));
  try {
    (void)container.read(projectPartStoreProvider);
    // Reached only if the read did not throw.
    FAIL() << "no error";
  } catch (const kit::StateError& error) {
    EXPECT_STREQ(error.what(), "ProjectPartStore not composed");
  }
}

}  // namespace
}  // namespace talvaris::project_parts
