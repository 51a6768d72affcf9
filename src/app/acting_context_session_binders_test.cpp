// The session binder's boundary rule and the directory reconciliation binder's guards.
#include "src/app/acting_context_session_binders.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/app/acting_context_options.h"
#include "src/app/acting_context_test_env.h"
#include "src/core/backend_client_provider.h"

namespace talvaris {
namespace {

using testing::ActingContextEnv;
using testing::membershipOf;
using testing::testOrganization;
using testing::testProfile;
using testing::TestWorld;
using Kind = PlatformSurfaceKind;

// Checks the boundary rule alone, with plain recorders in place of the providers.
TEST(AuthenticatedUiSelectionSessionBoundary, ClearsThePreviousThenTheNextProfile) {
  struct Case {
    const char* name;
    std::string previous;  // texts as they entered; a blank one is no user
    std::string next;
    std::vector<std::string> calls;
  };
  // The padded texts rely on ProfileId::from: " A " has to equal "A", and a blank text has to give
  // no id. The last case goes from "" to blanks, so it expects no calls although the texts differ.
  const std::vector<Case> cases = {
      {"first sign-in", "", "A", {"clear A", "hook A"}},
      {"same profile again", "A", " A ", {}},
      {"another profile", "A", "B", {"clear A", "hook A", "clear B", "hook B"}},
      {"sign-out", " A", "", {"clear A", "hook A"}},
      {"nobody to nobody", "", "  ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both callbacks write to the same list, so the order between clearing and hook is checked,
    // not just the order within each.
    std::vector<std::string> calls;
    applyAuthenticatedUiSelectionSessionBoundary(
        [&](const ProfileId& id) { calls.push_back("hook " + id.value()); },
        [&](const ProfileId& id) { calls.push_back("clear " + id.value()); }, ProfileId::from(c.next),
        ProfileId::from(c.previous));
    EXPECT_EQ(calls, c.calls);
  }
}

TEST(AuthenticatedUiSelectionSessionBinder, ForgetsSelectionsOfTheProfilesThatChange) {
  struct Case {
    const char* name;
    std::string surfaceOwner, landingOwner, selectionOwner;  // the profiles the stored values are bound to
    std::vector<std::optional<std::string>> users;           // signed-in users after the first, A
    bool surfaceKept, landingKept, selectionKept;
  };
  // The owners are spread over profiles to show which id did the clearing. From A to B, the
  // surface of A and the landing of B go, while the selection of C stays. In the last case
  // sign-out clears the landing of A, and the later sign-in of B clears the surface that was
  // waiting for B.
  const std::vector<Case> cases = {
      {"same id again clears nothing", "A", "A", "A", {"A"}, true, true, true},
      {"A to B clears A's then B's", "A", "B", "C", {"B"}, false, false, true},
      {"sign-out clears the last", "A", "A", "A", {std::nullopt}, false, false, false},
      {"values of another profile stay", "C", "C", "C", {"B", std::nullopt}, true, true, true},
      {"B after a sign-out", "B", "A", "C", {std::nullopt, "B"}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActingContextEnv env;
    env.signIn(testing::testProfile("A"));
    // Installed after A signs in, so the binder starts with A as the last user seen, and before
    // the selections are stored. The subscription is kept in a variable so that the binder stays
    // installed for the whole case.
    auto binder = env.container.listen(authenticatedUiSelectionSessionBinderProvider, [] {});
    env.chooseSurface(Kind::organization, c.surfaceOwner);
    env.chooseLanding(c.landingOwner);
    env.chooseOrganization("o1", c.selectionOwner);
    // Each user is applied in turn, so a case with two entries crosses two boundaries.
    for (const auto& user : c.users) {
      if (user) {
        // A new user value even for the same id, as after a token refresh.
        env.signIn(testing::testProfile(*user), "Ola");
      } else {
        env.signOut();
      }
    }
    // What is left is compared per store, since each store can be bound to a different profile.
    EXPECT_EQ(env.surfaceSelection().has_value(), c.surfaceKept);
    EXPECT_EQ(env.landing().has_value(), c.landingKept);
    EXPECT_EQ(env.selection().has_value(), c.selectionKept);
  }
}

// A person signed in as p1, shown the workspace of o1, with the directory reconciliation binder installed.
struct ShownWorkspace : ActingContextEnv {
  // Kept as a member so that the binder lives as long as the environment, and so that a case can
  // close it early.
  kit::ProviderSubscription<kit::Provider<std::monostate>> binder;

  // Everything is in place before the binder is installed: user, resolved context, selection,
  // surface and a directory that lists o1.
  ShownWorkspace() {
    signIn(testing::testProfile("p1"));
    resolve({membershipOf("o1"), membershipOf("o2")}, "o1");
    chooseOrganization("o1", "p1");
    chooseSurface(Kind::organization, "p1");
    setDirectory(testing::testOrganizations({"o1", "o2"}));
    binder = container.listen(authenticatedDirectoryReconciliationBinderProvider, [] {});
    // The listener fires on installation and posts a task; draining it here means that a test
    // begins with no reconciliation waiting.
    loop.runUntilIdle();
  }
  // The directory changes and its listener has run; the reconciliation waits in a microtask.
  void directoryBecomes(const std::set<std::string>& texts) {
    // Setting the value alone is not enough: the flush is what lets the listener run, while the
    // loop is left untouched so that the task stays pending.
    setDirectory(testing::testOrganizations(texts));
    container.flush();
  }
  // Both halves must hold: the selection says no organization for p1, and the surface is p1's
  // personal account.
  bool fellBack() {
    return selection() == ActiveOrganizationSelection::noOrganization(testProfile("p1")) &&
           surfaceSelection() == PlatformSurfaceSelection(testProfile("p1"), Kind::personalAccount);
  }
};

TEST(DirectoryReconciliationBinder, ShownOrganizationLeavingTheDirectoryFallsBackToThePersonalAccount) {
  ShownWorkspace env;
  EXPECT_EQ(env.surface(), AuthenticatedAppSurface(
                               AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")}));
  EXPECT_EQ(env.coordinator()->revision(), 0);  // o1 was selectable: nothing to do
  // o1 is the organization being shown, so leaving just o2 in the directory is what calls for the
  // fallback.
  env.directoryBecomes({"o2"});
  EXPECT_EQ(env.selection(), ActiveOrganizationSelection(testOrganization("o1"),
                                                         testProfile("p1")));  // deferred to a microtask
  env.loop.runUntilIdle();
  EXPECT_TRUE(env.fellBack());
  // The fallback counts as one change of the coordinator, from revision 0 to 1.
  EXPECT_EQ(env.coordinator()->revision(), 1);
}

// Each case steps in between the listener and its microtask, then checks that the waiting
// reconciliation for {o2} had no effect.
TEST(DirectoryReconciliationBinder, LeavesAloneWhatChangedBeforeItsMicrotask) {
  struct Case {
    const char* name;
    std::function<void(ShownWorkspace&)> meanwhile;
    std::function<bool(ShownWorkspace&)> expected;
  };
  // The cases aim at different guards. A switch moves the revision; a newer directory takes a
  // higher ticket, and as it lists o1 again its own task changes nothing, hence revision 0. A
  // missing directory, a changed epoch and another user fail the comparisons with what the task
  // captured, and disposal sets the flag.
  const std::vector<Case> cases = {
      {"the person switched",
       [](ShownWorkspace& env) {
         env.coordinator()->selectOrganization(testing::testOrganization("o2"), testing::testProfile("p1"),
                                               testing::testOrganizations({"o2"}));
       },
       [](ShownWorkspace& env) {
         return env.selection() == ActiveOrganizationSelection(testOrganization("o2"), testProfile("p1"));
       }},
      {"a newer directory supersedes", [](ShownWorkspace& env) { env.directoryBecomes({"o1"}); },
       [](ShownWorkspace& env) {
         // The revision is checked as well, to show that the selection was never touched rather
         // than changed and set back.
         return env.selection() == ActiveOrganizationSelection(testOrganization("o1"), testProfile("p1")) &&
                env.coordinator()->revision() == 0;
       }},
      {"the directory went away", [](ShownWorkspace& env) { env.setDirectory(std::nullopt); },
       [](ShownWorkspace& env) {
         return env.selection() == ActiveOrganizationSelection(testOrganization("o1"), testProfile("p1"));
       }},
      {"the session changed",
       [](ShownWorkspace& env) { env.container.read(sessionAuthEpochProvider.notifier())->setState(1); },
       [](ShownWorkspace& env) {
         return env.selection() == ActiveOrganizationSelection(testOrganization("o1"), testProfile("p1"));
       }},
      {"another user signed in",
       [](ShownWorkspace& env) {
         // Only the user is replaced here; the selection remains bound to p1, and the expectation
         // looks for exactly that value.
         env.setSignedInUser(AppUser{testProfile("p2"), "Ola", "Nowak", "", true});
       },
       [](ShownWorkspace& env) {
         return env.selection() == ActiveOrganizationSelection(testOrganization("o1"), testProfile("p1"));
       }},
      {"the binder was disposed",
       [](ShownWorkspace& env) {
         // The subscription is closed first, then the provider is invalidated, so that its
         // disposal runs while the task is still waiting.
         env.binder.close();
         env.container.invalidate(authenticatedDirectoryReconciliationBinderProvider);
       },
       [](ShownWorkspace& env) {
         return env.selection() == ActiveOrganizationSelection(testOrganization("o1"), testProfile("p1"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShownWorkspace env;
    // The order carries the test: post the task, interfere, then drain the loop. Draining earlier
    // would let the fallback happen before the interference.
    env.directoryBecomes({"o2"});
    c.meanwhile(env);
    env.loop.runUntilIdle();
    // Checked apart from the case's own expectation, so an unwanted fallback is reported as such.
    EXPECT_FALSE(env.fellBack());
    EXPECT_TRUE(c.expected(env));
  }
}

// The whole chain over the fake backend: memberships, directory, platform context and surface.
TEST(DirectoryReconciliationBinder, FollowsTheBackendDirectory) {
  using kit::Json;
  TestWorld world;
  world.addMembership(testing::testProfile("p1"), testing::testOrganization("o1"));
  world.addMembership(testing::testProfile("p1"), testing::testOrganization("o2"));
  std::vector<std::string> listed = {"o1", "o2"};
  // The handler captures the list by reference, so changing the vector later changes what the next
  // directory call returns.
  world.backend->onRpc("get_my_active_organization_directory_v2", [&listed](const Json&, const auto&) {
    kit::JsonArrayBuilder rows;
    for (const std::string& id : listed) {
      rows.push(Json{{"organization_id", id},
                     {"organization_name", "Firma " + id},
                     {"organization_access_state", "available"},
                     {"logo_asset_id", nullptr},
                     {"logo_version", 0}});
    }
    return rows.build();
  });
  kit::ProviderContainer& container = world.container;
  auto surface = container.listen(authenticatedAppSurfaceProvider, [] {});
  auto view = container.listen(currentActingContextOptionsViewProvider, [] {});
  // Both binders are installed before the sign-in, so they see the session from its start and not
  // just a finished state.
  auto sessionBinder = container.listen(authenticatedUiSelectionSessionBinderProvider, [] {});
  auto directoryBinder = container.listen(authenticatedDirectoryReconciliationBinderProvider, [] {});
  world.signIn(testing::testProfile("p1"));
  EXPECT_EQ(surface.read(), AuthenticatedAppSurface(AuthenticatedAppSurfacePersonalAccount{}));
  // Three options: the personal account, o1 and o2. The check is fatal because the rest of the
  // test builds on a loaded directory.
  ASSERT_EQ(view.read().options.size(), 3u);

  const auto directory = container.read(confirmedActiveOrganizationDirectoryProvider);
  // Must stop the test on failure, since the directory is dereferenced just below.
  ASSERT_TRUE(directory);
  // Selects through the coordinator with the ids that the directory itself confirmed, the same set
  // that reconciliation later judges by.
  EXPECT_TRUE(container.read(actingContextCoordinatorProvider)
                  ->selectOrganization(testing::testOrganization("o1"), testing::testProfile("p1"),
                                       directory->selectableOrganizationIds));
  world.loop.runUntilIdle();
  EXPECT_EQ(surface.read(), AuthenticatedAppSurface(
                                AuthenticatedAppSurfaceOrganizationWorkspace{OrganizationId::require("o1")}));

  // o1 disappears on the backend first and the sources are invalidated after that; in the other
  // order a fetch could still see the old list.
  listed = {"o2"};
  container.read(invalidateActiveOrganizationContextSourcesProvider)();
  // Draining the loop covers the new fetch, the directory change it causes and the reconciliation
  // task posted from that.
  world.loop.runUntilIdle();
  EXPECT_EQ(surface.read(), AuthenticatedAppSurface(AuthenticatedAppSurfacePersonalAccount{}));
  EXPECT_EQ(container.read(activeOrganizationSelectionProvider),
            ActiveOrganizationSelection::noOrganization(testProfile("p1")));
  // The personal account and o2 remain, so the switcher's list follows the same directory as the
  // fallback.
  EXPECT_EQ(view.read().options.size(), 2u);

  world.signOut();
  // After sign-out no value is left at all, not even the "no organization" selection that the
  // fallback had stored for p1, because the session binder clears the profile that leaves.
  EXPECT_FALSE(container.read(activeOrganizationSelectionProvider));
  EXPECT_FALSE(container.read(platformSurfaceSelectionProvider));
}

}  // namespace
}  // namespace talvaris
