// The active organization's module resolution over the fake backend: the read for the current context, the
// platform-internal full access, the entitlements, and reads dropped after an organization change or
// after the provider went away.
#include "src/organizations/current_organization_module_resolution.h"

#include <gtest/gtest.h>

#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/organization_module_configuration_source.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

using testing::OrganizationContextTestWorld;
using Read = std::optional<CurrentOrganizationModuleResolutionRead>;

// A test world that subscribes to the resolution provider and logs what it publishes. Tests set
// the configuration and the context first, then call watch, then compare the log or ask for single
// modules.
struct ModuleResolutionWorld : OrganizationContextTestWorld {
  using OrganizationContextTestWorld::OrganizationContextTestWorld;
  std::vector<std::string> published;  // organization id of every published read, "none" for none
  // Holds the only subscription the world makes to the resolution provider. Resetting it leaves
  // the provider without a listener, which is how a test brings about disposal.
  std::optional<
      kit::ProviderSubscription<std::decay_t<decltype(currentOrganizationModuleResolutionProvider)>>>
      sub;

  // Subscribes and runs the loop until nothing is left to do, so a read that isn't held back has
  // finished on return. Calling it again replaces the earlier subscription.
  void watch() {
    sub.emplace(container.listen(currentOrganizationModuleResolutionProvider,
                                 [this](const kit::AsyncValue<Read>& v) {
                                   // Loading states are skipped even if they still carry an
                                   // earlier value, and errors without a value leave no entry. The
                                   // log therefore shows settled results only, with a settled none
                                   // written as "none" and not confused with silence.
                                   if (const Read* read = v.valueOrNull(); read && !v.isLoading()) {
                                     published.push_back(*read ? (*read)->resolution.organizationId().value()
                                                               : "none");
                                   }
                                 },
                                 {.fireImmediately = true}));
    loop.runUntilIdle();
  }
  const kit::AsyncValue<Read>& value() { return container.read(currentOrganizationModuleResolutionProvider); }
  // False also covers the cases without a resolution, so a false alone doesn't show that a read
  // was made.
  bool effective(const std::string& module) {
    const Read* read = value().valueOrNull();
    return read && *read && (*read)->resolution.decisionFor(ModuleKey(module))->isEffective;
  }
};

// Follows one read from the configured modules through the resolution to the entitlements built on
// it.
TEST(CurrentOrganizationModuleResolution, ResolvesTheConfigurationOfTheActiveOrganization) {
  ModuleResolutionWorld world;
  world.configure("org-1", {ModuleResolutionWorld::module("customers", {"commercially_entitled"}),
                            ModuleResolutionWorld::module("devices", {"commercially_entitled"})});
  world.setContext(ModuleResolutionWorld::context(testing::testOrganization("org-1"), "owner"));
  world.watch();
  const Read* read = world.value().valueOrNull();
  ASSERT_TRUE(read && *read);
  // The epoch must be that of the snapshot in force, since callers compare the two to decide
  // whether a read is still theirs.
  EXPECT_EQ((*read)->epoch, world.container.read(activeOrganizationContextSnapshotProvider).epoch);
  EXPECT_EQ((*read)->snapshot.organizationId(), "org-1");
  EXPECT_TRUE(world.effective("devices"));
  // The configuration of org-1 leaves rentals out, and a module left out must not be effective.
  EXPECT_FALSE(world.effective("rentals"));

  // The entitlements provider is auto-disposed as well, so the subscription is kept in a variable
  // to hold it alive while the loop runs and the value is read.
  auto entitlements = world.container.listen(currentOrganizationModuleEntitlementsProvider, [] {});
  world.loop.runUntilIdle();
  const auto* set = world.container.read(currentOrganizationModuleEntitlementsProvider).valueOrNull();
  ASSERT_TRUE(set && *set);
  EXPECT_EQ((*set)->organizationId(), "org-1");
  // A vector comparison, so the order counts too: customers before devices.
  EXPECT_EQ((*set)->moduleKeys().items(),
            (std::vector<ModuleKey>{ModuleKey("customers"), ModuleKey("devices")}));
}

// Without a context the build returns none before it reaches the source. That none is a settled
// value, hence one "none" entry together with zero reads.
TEST(CurrentOrganizationModuleResolution, IsNoneWithoutAnActiveOrganization) {
  ModuleResolutionWorld world;
  world.watch();
  EXPECT_EQ(world.published, (std::vector<std::string>{"none"}));
  EXPECT_EQ(world.configurationReads(), 0u);
}

// The two rounds differ only in the platformOwner flag, so a different outcome can come only from
// the access taken from the context. The same module with the same configuration is effective for
// the platform owner and not for the plain member.
TEST(CurrentOrganizationModuleResolution, InternalModulesNeedPlatformInternalFullAccess) {
  for (bool platformOwner : {false, true}) {
    SCOPED_TRACE(platformOwner ? "platform owner" : "plain member");
    ModuleResolutionWorld world;
    world.configure("org-1", {ModuleResolutionWorld::module("customers", {"is_configured"})}, "internal");
    world.setContext(
        ModuleResolutionWorld::context(testing::testOrganization("org-1"), "member", true, platformOwner));
    world.watch();
    EXPECT_EQ(world.effective("customers"), platformOwner);
  }
}

// The organization changes while the first build is suspended in its fetch. The two organizations
// have different modules, so a result taken from the wrong reply would show in the last two
// checks.
TEST(CurrentOrganizationModuleResolution, DropsAReadAfterTheOrganizationChanged) {
  ModuleResolutionWorld world;
  world.configure("org-1", {ModuleResolutionWorld::module("customers", {"commercially_entitled"})});
  world.configure("org-2", {ModuleResolutionWorld::module("rentals", {"commercially_entitled"})});
  world.setContext(ModuleResolutionWorld::context(testing::testOrganization("org-1"), "owner"));
  // Must come before watch: otherwise the read for org-1 would finish inside it and be published
  // before the change.
  world.holdConfigurationReads();
  world.watch();
  world.setContext(ModuleResolutionWorld::context(testing::testOrganization("org-2"),
                                                  "owner"));  // while org-1's read hangs
  world.backend->releasePending();
  world.loop.runUntilIdle();
  // One read for each organization: the change starts a new fetch and doesn't reuse the one that
  // was hanging.
  EXPECT_EQ(world.configurationReads(), 2u);
  // Neither org-1 nor a "none" from the dropped build may appear, because listeners should see
  // only the result for the current context.
  EXPECT_EQ(world.published, (std::vector<std::string>{"org-2"}));
  EXPECT_TRUE(world.effective("rentals"));
  EXPECT_FALSE(world.effective("customers"));
}

// Here the context stays the same and the listener goes away, so the reply for org-1 arrives when
// the build's ref is no longer mounted.
TEST(CurrentOrganizationModuleResolution, DropsAReadAfterItWasDisposed) {
  ModuleResolutionWorld world;
  world.configure("org-1", {ModuleResolutionWorld::module("customers", {"commercially_entitled"})});
  world.setContext(ModuleResolutionWorld::context(testing::testOrganization("org-1"), "owner"));
  world.holdConfigurationReads();
  world.watch();
  world.sub.reset();
  world.loop.runUntilIdle();  // nothing watches it any more: disposed
  // Released only after the disposal above has run; the other way round, the reply would reach a
  // live build.
  world.backend->releasePending();
  world.loop.runUntilIdle();
  EXPECT_TRUE(world.published.empty());
  world.watch();  // a new watcher reads afresh
  // The second read shows that the late reply was not kept for the next watcher.
  EXPECT_EQ(world.configurationReads(), 2u);
  EXPECT_EQ(world.published, (std::vector<std::string>{"org-1"}));
}

// The reply to the read for org-1 names org-9. This source rejects it with an error, and the
// provider must pass that error on and not turn it into none.
TEST(CurrentOrganizationModuleResolution, FailsWithTheSourcesError) {
  ModuleResolutionWorld world;
  world.configurations["org-1"] =
      kit::Json{{"organizationId", "org-9"}, {"assignmentKind", "none"}, {"modules", kit::Json::array()}};
  world.setContext(ModuleResolutionWorld::context(testing::testOrganization("org-1"), "owner"));
  world.watch();
  ASSERT_TRUE(world.value().hasError());
  try {
    // The provider holds the error as an exception pointer; rethrowing it is the way to check both
    // its type and its text.
    std::rethrow_exception(world.value().error());
  } catch (const kit::FormatError& e) {
    EXPECT_STREQ(e.what(), "moduleConfigurationReplyInvalid: the reply names another organization");
  }
}

// Answers every read with the configured snapshot of `answered`, whatever was asked.
class FixedConfigurationSource final : public OrganizationModuleConfigurationSource {
 public:
  explicit FixedConfigurationSource(kit::Json snapshot) : snapshot_(std::move(snapshot)) {}
  // Ignoring the requested id lets a well-formed snapshot of another organization reach the build,
  // which the world's own source would have refused with an error.
  kit::Future<OrganizationModuleResolutionSnapshot> fetchForOrganization(const OrganizationId&) override {
    return kit::Future<OrganizationModuleResolutionSnapshot>::ready(
        OrganizationModuleResolutionSnapshot::fromJson(snapshot_));
  }

 private:
  kit::Json snapshot_;
};

// Covers the build's own comparison of ids. The org-1 round is the control: the same source and
// modules are published when the id matches, so the "none" of the org-2 round comes from the id
// alone.
TEST(CurrentOrganizationModuleResolution, PublishesNothingForASnapshotOfAnotherOrganization) {
  for (const char* answered : {"org-1", "org-2"}) {
    SCOPED_TRACE(answered);
    const kit::Json snapshot{
        {"organizationId", answered},
        {"assignmentKind", "commercial"},
        {"modules",
         kit::Json::array({ModuleResolutionWorld::module("customers", {"commercially_entitled"})})}};
    // The override goes in through the constructor, so it is in place before the first watch reads
    // the source provider.
    ModuleResolutionWorld world({organizationModuleConfigurationSourceProvider.overrideWithValue(
        std::shared_ptr<OrganizationModuleConfigurationSource>(
            std::make_shared<FixedConfigurationSource>(snapshot)))});
    world.setContext(ModuleResolutionWorld::context(testing::testOrganization("org-1"), "owner"));
    world.watch();
    EXPECT_EQ(world.published,
              (std::vector<std::string>{std::string(answered) == "org-1" ? "org-1" : "none"}));
  }
}

}  // namespace
}  // namespace talvaris
