// The coordinator's switches, its revision and the reconciliation with the confirmed directory.
#include "src/app/acting_context_coordinator.h"

#include <gtest/gtest.h>

#include "src/app/acting_context_options.h"
#include "src/app/acting_context_test_env.h"
#include "src/organizations/active_organization_directory_request_clock.h"

namespace talvaris {
namespace {

using testing::ActingContextEnv;
using testing::membershipOf;
using testing::testOrganization;
using testing::testOrganizations;
using testing::testProfile;
using Kind = PlatformSurfaceKind;

// Drives the coordinator in a fresh ActingContextEnv and compares the selections, the landing and
// the revision it leaves behind. The revision starts at 0 and gains one per accepted switch, so
// its final value also proves how many calls were refused. The first tests cover direct switches,
// refusals and dispatch by option kind. The last two cover reconciliation: a table of surfaces and
// directories for its decisions, then one of outdated arguments for its guards.
TEST(ActingContextCoordinator, SwitchesWriteSelectionsBoundToTheProfile) {
  ActingContextEnv env;
  auto coordinator = env.coordinator();
  auto clock = env.container.read(activeOrganizationDirectoryRequestClockProvider);
  const ProfileId p1 = testProfile("p1");
  EXPECT_EQ(coordinator->revision(), 0);

  EXPECT_TRUE(coordinator->selectOrganization(testOrganization("o1"), p1, testOrganizations({"o1", "o2"})));
  EXPECT_EQ(env.selection(), ActiveOrganizationSelection(testOrganization("o1"), p1));
  EXPECT_EQ(env.surfaceSelection(), PlatformSurfaceSelection(p1, Kind::organization));
  EXPECT_EQ(coordinator->revision(), 1);
  EXPECT_EQ(clock->generation(), 1);  // requests in flight are void

  coordinator->selectPlatformAdministration(true, p1, PlatformAdministrationSection::offer);
  EXPECT_EQ(env.landing(), PlatformAdministrationLanding(p1, PlatformAdministrationSection::offer));
  EXPECT_EQ(env.surfaceSelection(), PlatformSurfaceSelection(p1, Kind::platformAdministration));
  EXPECT_EQ(env.selection(), ActiveOrganizationSelection(testOrganization("o1"), p1));  // kept

  coordinator->selectPersonalAccount(p1);
  EXPECT_EQ(env.surfaceSelection(), PlatformSurfaceSelection(p1, Kind::personalAccount));
  // Three accepted switches give 3. The request clock must show the same number, since every
  // switch moves both.
  EXPECT_EQ(coordinator->revision(), 3);
  EXPECT_EQ(clock->generation(), 3);
}

TEST(ActingContextCoordinator, RefusedSwitchesChangeNothing) {
  ActingContextEnv env;
  auto coordinator = env.coordinator();
  const ProfileId p1 = testProfile("p1");
  // One accepted switch first, so there is a surface selection to compare with and the revision
  // stands at 1.
  coordinator->selectPersonalAccount(p1);
  const auto before = env.surfaceSelection();

  EXPECT_FALSE(coordinator->selectOrganization(testOrganization("o3"), p1, testOrganizations({"o1", "o2"})));
  // With nothing selectable, even an organization that would otherwise be accepted is refused.
  EXPECT_FALSE(coordinator->selectOrganization(testOrganization("o1"), p1, {}));
  coordinator->selectPlatformAdministration(false, p1);
  // The kind says organization but the id is empty, so the option must be ignored rather than
  // dereferenced.
  coordinator->selectOption(false, ActingContextOption{ActingContextKind::organization, std::nullopt, "?"},
                            p1, testOrganizations({"o1"}));
  // Still 1 after four refused calls: none of them reached bumpRevision.
  EXPECT_EQ(coordinator->revision(), 1);
  EXPECT_EQ(env.surfaceSelection(), before);
  // No organization or landing was written either, not even for a moment's choice that was later
  // refused.
  EXPECT_FALSE(env.selection());
  EXPECT_FALSE(env.landing());
}

TEST(ActingContextCoordinator, SelectOptionDispatchesOnTheKind) {
  ActingContextEnv env;
  auto coordinator = env.coordinator();
  const ProfileId p1 = testProfile("p1");
  const std::set<OrganizationId> selectable = testOrganizations({"o2"});
  const ActingContextOption organization{ActingContextKind::organization, testOrganization("o2"), "Beta",
                                         std::nullopt};
  coordinator->selectOption(false, organization, p1, selectable);
  EXPECT_EQ(env.selection(), ActiveOrganizationSelection(testOrganization("o2"), p1));
  // The first argument is false, so this call is refused and the organization surface from the
  // previous step must remain.
  coordinator->selectOption(false, ActingContextOption::platformAdministration(), p1, selectable);
  EXPECT_EQ(env.surfaceSelection()->kind(), Kind::organization);  // not a platform owner
  coordinator->selectOption(true, ActingContextOption::platformAdministration(), p1, selectable);
  // selectOption passes no section, so the landing shows the default one, organizations.
  EXPECT_EQ(env.landing(), PlatformAdministrationLanding(p1, PlatformAdministrationSection::organizations));
  EXPECT_EQ(env.surfaceSelection()->kind(), Kind::platformAdministration);
  coordinator->selectOption(true, ActingContextOption::personalAccount(), p1, selectable);
  EXPECT_EQ(env.surfaceSelection()->kind(), Kind::personalAccount);
  // Four calls, of which the one without platform ownership was refused, leave 3.
  EXPECT_EQ(coordinator->revision(), 3);
}

// Each row sets up a person's choice, the surface and the resolved organization, then reconciles
// against a set of selectable ids. Together the rows show which of the three ids matters on which
// surface.
TEST(ActingContextCoordinator, ReconcilesWithTheSelectableDirectory) {
  struct Case {
    const char* name;
    std::optional<std::string> chosen;  // "-" for the explicit no-organization choice
    Kind surface;
    // The organization the platform context resolves to, which may be set although the person
    // chose none.
    std::optional<std::string> active;
    bool platformOwner;
    std::set<std::string> selectable;
    // The expected return value; it also decides whether the revision and the selection may differ
    // afterwards.
    bool changed;
    Kind surfaceAfter;
  };
  // Two pairs of rows are worth comparing. With nothing chosen, o1 active and only o2 selectable,
  // administration clears the selection, but the personal account does nothing. With an
  // organization shown, losing it moves the person to the personal account, whereas administration
  // stays open when the chosen one is lost.
  const std::vector<Case> cases = {
      {"shown workspace still selectable",
       "o1",
       Kind::organization,
       "o1",
       false,
       {"o1", "o2"},
       false,
       Kind::organization},
      {"shown workspace gone", "o1", Kind::organization, "o1", false, {"o2"}, true, Kind::personalAccount},
      {"shown portal gone", "o3", Kind::organization, "o3", false, {"o1"}, true, Kind::personalAccount},
      {"administration, chosen organization gone",
       "o1",
       Kind::platformAdministration,
       "o1",
       true,
       {"o2"},
       true,
       Kind::platformAdministration},
      {"administration, all selectable",
       "o1",
       Kind::platformAdministration,
       "o1",
       true,
       {"o1"},
       false,
       Kind::platformAdministration},
      {"administration, active organization gone",
       std::nullopt,
       Kind::platformAdministration,
       "o1",
       true,
       {"o2"},
       true,
       Kind::platformAdministration},
      {"personal account, chosen organization gone",
       "o1",
       Kind::personalAccount,
       "o1",
       false,
       {"o2"},
       true,
       Kind::personalAccount},
      {"personal account, nothing chosen",
       std::nullopt,
       Kind::personalAccount,
       "o1",
       false,
       {"o2"},
       false,
       Kind::personalAccount},
      {"personal account, chosen organization selectable",
       "o2",
       Kind::personalAccount,
       "o2",
       false,
       {"o2"},
       false,
       Kind::personalAccount},
      {"explicit no organization",
       "-",
       Kind::organization,
       std::nullopt,
       false,
       {},
       false,
       Kind::organization},
  };
  // A new environment per row keeps the revision at 0 and carries no selection over from the row
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActingContextEnv env;
    env.signIn(testing::testProfile("p1"));
    // The memberships are the same in every row, and o3 is held as a customer, which is what makes
    // its row a portal rather than a workspace. Only the selectable set shrinks.
    env.resolve({membershipOf("o1"), membershipOf("o2", MembershipRole::owner),
                 membershipOf("o3", MembershipRole::customer)},
                c.active, c.platformOwner);
    // An empty optional compares unequal to the marker, so a row with no choice skips both
    // branches and leaves the selection unset.
    if (c.chosen == "-") {
      env.container.read(activeOrganizationSelectionProvider.notifier())->selectNone(testProfile("p1"));
    } else if (c.chosen) {
      env.chooseOrganization(*c.chosen, "p1");
    }
    env.chooseSurface(c.surface, "p1");
    const auto selectionBefore = env.selection();
    auto coordinator = env.coordinator();
    const auto directory = env.directoryOf(testOrganizations(c.selectable));
    // The leading 0 is the current revision, since the setup makes no switch through the
    // coordinator. Epoch and key are taken from the environment, so the guards pass and the
    // outcome rests on the row's ids.
    EXPECT_EQ(coordinator->reconcileActiveOrganizationWithSelectableDirectory(
                  0, env.epoch(), directory.key, testProfile("p1"), testOrganizations(c.selectable)),
              c.changed);
    // A fallback from a shown organization writes two selections but still counts as one step.
    EXPECT_EQ(coordinator->revision(), c.changed ? 1 : 0);
    // A change must leave the explicit no-organization choice, not an empty selection; otherwise
    // the earlier value must survive untouched.
    EXPECT_EQ(env.selection(),
              c.changed ? ActiveOrganizationSelection::noOrganization(testProfile("p1")) : selectionBefore);
    EXPECT_EQ(env.surfaceSelection(), PlatformSurfaceSelection(testProfile("p1"), c.surfaceAfter));
  }
}

// Each row after the control spoils exactly one argument, so a refusal can be traced to a single
// guard.
TEST(ActingContextCoordinator, ReconciliationChecksRevisionEpochKeyAndUser) {
  struct Case {
    const char* name;
    std::int64_t revision;
    // Added to the environment's epoch: 0 keeps it current, 1 makes it differ.
    int epochShift;
    bool otherKey;
    std::string profile;
  };
  const std::vector<Case> cases = {
      {"all current", 0, 0, false, "p1"},  // the control: this one acts
      {"older revision", -1, 0, false, "p1"}, {"newer revision", 1, 0, false, "p1"},
      {"another epoch", 0, 1, false, "p1"},   {"another directory key", 0, 0, true, "p1"},
      {"another profile", 0, 0, false, "p2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActingContextEnv env;
    env.signIn(testing::testProfile("p1"));
    env.resolve({membershipOf("o1")}, "o1");
    env.chooseOrganization("o1", "p1");
    env.chooseSurface(Kind::organization, "p1");
    // The directory must be in place for the key row to mean anything, because reconciliation
    // skips the comparison when none is confirmed.
    env.setDirectory(testOrganizations({"o2"}));
    const auto directory = env.directoryOf(testOrganizations({"o2"}));
    // In the control row the shown o1 is not in {o2}, so the fallback does happen. That shows the
    // other rows are held back by their spoiled argument and not by the setup.
    const bool acts = std::string(c.name) == "all current";
    EXPECT_EQ(env.coordinator()->reconcileActiveOrganizationWithSelectableDirectory(
                  c.revision, env.epoch() + c.epochShift, directory.key + (c.otherKey ? 1 : 0),
                  testProfile(c.profile), testOrganizations({"o2"})),
              acts);
    // The surface confirms the return value: it moves to the personal account in the control row
    // only.
    EXPECT_EQ(env.surfaceSelection()->kind(), acts ? Kind::personalAccount : Kind::organization);
  }
  // With nobody signed in there is no user to match p1, so the call has to refuse.
  ActingContextEnv signedOut;
  EXPECT_FALSE(signedOut.coordinator()->reconcileActiveOrganizationWithSelectableDirectory(
      0, 0, 0, testProfile("p1"), {}));
}

}  // namespace
}  // namespace talvaris
