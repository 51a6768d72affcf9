// The resource loaders and guards over in-memory stores and a settable acting context: the read guard
// before any call, denial reports, staleness after an await, the scope checks of each reply, the write
// and service-create permissions, and the documents' wait for the resource.
#include "src/modules/resources/logic/resources_providers.h"

#include <gtest/gtest.h>

#include "src/modules/resources/testing/resource_fakes.h"
#include "src/testing/module_guard_cases.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::resources {
namespace {

using testing::kOrg;
using testing::kOtherOrg;
using testing::resourceIdOf;
using testing::resourceOf;
using testing::resourcePageOf;
using testing::resourceUuidOf;

// The default is an owner without granted keys, which the guards accept; tests of refusals pass
// "member" and a set of keys instead.
struct ResourcesWorld : talvaris::testing::ProviderTestWorld<testing::ResourceTestSources, WriteFailure> {
  explicit ResourcesWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    act(projects::testing::projectContext(role, kOrg), std::move(granted));
  }
  // Read from the container on each call: a scope taken before switchOrganization keeps the old
  // organization, which is how the staleness test gets its outdated key.
  ResourceScope scope() { return readScopeRecord(container); }
  ResourceDetailsKey details(int n = 1) {
    return ResourceDetailsKey{
        .organizationId = testing::orgId(), .resourceId = testing::resourceIdOf(n), .scope = scope()};
  }
  // Runs the loop until idle so that the new context has spread before the test goes on.
  void switchOrganization() {
    container.read(context.notifier())->setState(projects::testing::projectContext("owner", kOtherOrg));
    loop.runUntilIdle();
  }
};

TEST(ResourcesReadGuard, RefusesWithoutACallUnlessTheModuleIsOnAndThePersonMayView) {
  for (const talvaris::testing::ReadGuardCase& row :
       talvaris::testing::readGuardCases("resources", "denied")) {
    SCOPED_TRACE(row.name);
    ResourcesWorld world(row.role, row.keys);
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    // Replies are queued for the refused rows too. A read that slipped past the guard would then
    // succeed and show up as a wrong outcome and a recorded call.
    world.resources->listResults.push(resourcePageOf({resourceOf(1)}));
    world.resources->getResults.push(resourceOf(1));
    // An empty outcome stands for a read that succeeded. A refused row therefore expects no calls,
    // and two reports: one from the page and one from the details.
    const bool allowed = row.outcome.empty();
    EXPECT_EQ(world.outcomeOf(resourcePagesProvider({.scope = world.scope()})), row.outcome);
    EXPECT_EQ(world.outcomeOf(resourceDetailsProvider(world.details())), row.outcome);
    EXPECT_EQ(world.resources->listCalls.size(), allowed ? 1u : 0u);
    EXPECT_EQ(world.resources->getCalls.size(), allowed ? 1u : 0u);
    // Each refused read reports the denial, so that the capabilities are read again.
    EXPECT_EQ(world.resourceDenials->size(), allowed ? 0u : 2u);
  }
}

// The cursor, the archived flag, the kind and the query all differ from the key's defaults, so a
// value that is dropped on the way to the store is noticed.
TEST(ResourcesLoaders, AskTheStoreForTheKeysFilterAndCursor) {
  ResourcesWorld world;
  world.resources->listResults.push(resourcePageOf({resourceOf(1)}));
  EXPECT_EQ(world.outcomeOf(resourcePagesProvider({.afterId = resourceIdOf(9),
                                                   .archived = true,
                                                   .kind = ResourceKind::property,
                                                   .query = "hala",
                                                   .scope = world.scope()})),
            "");
  ASSERT_EQ(world.resources->listCalls.size(), 1u);
  const auto& call = world.resources->listCalls[0];
  EXPECT_EQ(call.afterId, resourceIdOf(9));
  EXPECT_TRUE(call.archived);
  EXPECT_EQ(call.kind, ResourceKind::property);
  // The key has no organization field; this one was taken from its scope.
  EXPECT_EQ(call.organizationId, kOrg);
  EXPECT_EQ(call.query, "hala");
}

TEST(ResourcesLoaders, RefuseRepliesOfAnotherScope) {
  struct Row {
    const char* name;
    // Each row queues its own reply and runs its own read, and the shared loop compares only the
    // outcome text.
    std::function<std::string(ResourcesWorld&)> load;
    const char* outcome;
  };
  const Row rows[] = {
      {"a page holding another organization's resource",
       [](ResourcesWorld& w) {
         // The first resource is fine and the second is foreign, which shows that a single bad row
         // refuses the page.
         w.resources->listResults.push(resourcePageOf({resourceOf(1), resourceOf(2, "vehicle", kOtherOrg)}));
         return w.outcomeOf(resourcePagesProvider({.scope = w.scope()}));
       },
       "Resource scope mismatch"},
      {"another resource than asked",
       [](ResourcesWorld& w) {
         // Resource 2 is in the right organization, so only the comparison of the ids can catch
         // it.
         w.resources->getResults.push(resourceOf(2));
         return w.outcomeOf(resourceDetailsProvider(w.details(1)));
       },
       "Resource scope mismatch"},
      {"details asked for another organization",
       [](ResourcesWorld& w) {
         ResourceDetailsKey key = w.details();
         // The scope stays that of the first organization while the key names the other one. The
         // refusal must come before the store is asked, hence the check that no call was recorded.
         key.organizationId = testing::orgId(kOtherOrg);
         const std::string outcome = w.outcomeOf(resourceDetailsProvider(key));
         EXPECT_TRUE(w.resources->getCalls.empty());
         return outcome;
       },
       "denied"},
      {"referenced resources holding another organization's",
       [](ResourcesWorld& w) {
         w.resources->forTargetResults.push({resourceOf(1, "equipment", kOtherOrg)});
         return w.outcomeOf(
             referencedResourcesProvider({.target = ProjectId::require("p-1"), .scope = w.scope()}));
       },
       "Resource scope mismatch"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row, so neither queued replies nor loaded providers carry over to the
    // next.
    ResourcesWorld world;
    EXPECT_EQ(row.load(world), row.outcome);
  }
}

TEST(ResourcesLoaders, AStalePageIsNeverDelivered) {
  ResourcesWorld world;
  // Keeps the store's reply open, so that the test decides what happens while the load waits.
  kit::Completer<ResourcePage> held = world.resources->listResults.hold();
  const ResourcePageKey key{.scope = world.scope()};
  EXPECT_EQ(world.outcomeOf(resourcePagesProvider(key),
                            [&] {
                              // The order is the point: the organization changes first and the
                              // reply comes second. The page itself is valid and is refused only
                              // because it arrives too late.
                              world.switchOrganization();
                              held.complete(resourcePageOf({resourceOf(1)}));
                            }),
            StaleActiveOrganizationContextException::text);
  // A stale load is not a denial, so nothing is reported.
  EXPECT_TRUE(world.resourceDenials->empty());
}

TEST(ResourcesLoaders, ReferencedResourcesDoNotReportDenials) {
  // A member without any key is refused by the guard, as for a page, but here the list of reports
  // must stay empty.
  ResourcesWorld world("member", {});
  EXPECT_EQ(world.outcomeOf(referencedResourcesProvider(
                {.target = workforce::WorkerId::require("w-1"), .scope = world.scope()})),
            "denied");
  EXPECT_TRUE(world.resources->forTargetCalls.empty());
  EXPECT_TRUE(world.resourceDenials->empty());
}

TEST(ResourcesLoaders, LinksAndDocumentsWaitForTheResource) {
  ResourcesWorld world;
  // A plain failure, not a denial: it has to reach the links with its outcome unchanged, and the
  // links' store must not be asked.
  world.resources->getResults.fail(WriteFailure(WriteOutcome::unavailable));
  EXPECT_EQ(world.outcomeOf(resourceLinksProvider(world.details())), "unavailable");
  EXPECT_TRUE(world.resources->linksCalls.empty());

  // A second world, because the first one's details have already failed.
  ResourcesWorld other;
  other.resources->getResults.fallback = resourceOf(1);
  // The document is of the right organization but of resource 2, while 1 is asked for, so the
  // comparison of the resource alone refuses it.
  other.documents->listResults.push(ResourceDocumentPage{
      .items = {ResourceDocument::fromJson(testing::documentJson(1, kOrg, resourceUuidOf(2)))}});
  EXPECT_EQ(other.outcomeOf(
                resourceDocumentsProvider({.resourceId = testing::resourceIdOf(1), .scope = other.scope()})),
            "Invalid documents scope");
  ASSERT_EQ(other.documents->listCalls.size(), 1u);
  // The fake records a call as text: "-" for no cursor, "active" for archived ones left out, then
  // the organization and the resource. The call was made, so the refusal came from checking the
  // reply.
  EXPECT_EQ(other.documents->listCalls[0], std::string("-/active/") + kOrg + "/" + resourceUuidOf(1));
}

TEST(ResourcesWriteGuards, FollowTheRightsAndTheDevicesModule) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    std::set<std::string> deniedModules;
    bool manage, archive, serviceCreate;
  };
  // Turning off the devices module takes away only the service-create permission, and turning off
  // the resources module takes away the other two. The last column depends on the devices module
  // and its manage right alone, which is why it stays true in the final row.
  const Row rows[] = {
      {"an owner", "owner", {}, {}, true, true, true},
      {"an owner without the devices module", "owner", {}, {"devices"}, true, true, false},
      {"a member who may archive only",
       "member",
       {"resources.view", "resources.archive"},
       {},
       false,
       true,
       false},
      {"a member who may manage", "member", {"resources.view", "resources.manage"}, {}, true, false, false},
      {"a member who may also manage devices",
       "member",
       {"resources.manage", "devices.manage"},
       {},
       true,
       false,
       true},
      {"an owner with the resources module off", "owner", {}, {"resources"}, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResourcesWorld world(row.role, row.keys);
    world.deniedModules = row.deniedModules;
    world.container.read(world.moduleAllowed.notifier())->setState(true);
    world.loop.runUntilIdle();
    // Taken after the loop is idle, so that the keys below carry the settled context. An outdated
    // scope would turn all three answers to false.
    const ResourceScope scope = world.scope();
    // The three subscriptions are kept in variables until the end of the row, so that the
    // auto-disposed providers stay alive between the loop run and the reads.
    auto manage = world.container.listen(resourceCanWriteProvider({.archive = false, .scope = scope}),
                                         [](auto, auto) {});
    auto archive = world.container.listen(resourceCanWriteProvider({.archive = true, .scope = scope}),
                                          [](auto, auto) {});
    auto service = world.container.listen(resourceServiceCreateAllowedProvider(scope), [](auto, auto) {});
    // The permissions are false while the module decision loads, so the rows that expect true need
    // the loop to finish first.
    world.loop.runUntilIdle();
    EXPECT_EQ(world.container.read(resourceCanWriteProvider({.archive = false, .scope = scope})), row.manage);
    EXPECT_EQ(world.container.read(resourceCanWriteProvider({.archive = true, .scope = scope})), row.archive);
    EXPECT_EQ(world.container.read(resourceServiceCreateAllowedProvider(scope)), row.serviceCreate);
  }
}

TEST(ResourcesPorts, UnboundStoresNameTheirBinding) {
  // A bare container without any bindings, unlike the worlds above.
  kit::ProviderContainer container;
  // EXPECT_THROW sees only the type, so the message is checked in an inner catch. The rethrow is
  // needed, or the macro would find that nothing was thrown.
  EXPECT_THROW(
      {
        try {
          (void)container.read(resourceStoreProvider);
        } catch (const kit::StateError& e) {
          EXPECT_STREQ(e.what(), "ResourceStore must be bound by product composition");
          throw;
        }
      },
      kit::StateError);
  EXPECT_THROW((void)container.read(resourceDocumentStoreProvider), kit::StateError);
}

}  // namespace
}  // namespace talvaris::resources
