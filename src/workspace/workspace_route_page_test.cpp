// Pages of the workspace routes through the router: the details of a device without a usable workspace
// fingerprint, the fingerprint handed to the details page, the organization setup by role and the
// extensions page by role with its sections built afresh after a switch.
#include "src/workspace/workspace_route_page.h"

#include <gtest/gtest.h>

#include "kit/router/router.h"
#include "kit/ui/consumer.h"
#include "kit/ui/text.h"
#include "src/workspace/app_router.h"
#include "src/workspace/organization_extensions_page.h"
#include "src/workspace/workspace_test_world.h"

namespace talvaris {
namespace {

using kit::ui::find::byKey;
using testing::WorkspaceTestWorld;

// Runs the route pages in a headless world and checks them by visible text and widget key.
// RouteWorld replaces the page registry with one that holds a single details page, configures two
// organizations, signs a person in and mounts the router. The tests then switch role or
// organization with act, move with go and look at what is shown. Expected texts are Polish because
// the world's locale defaults to "pl".
std::shared_ptr<const WorkspacePageRegistry> detailPages() {
  auto pages = std::make_shared<WorkspacePageRegistry>();
  pages->bind("/devices/:deviceId", [](const WorkspaceRouteArguments& a) {
    // The text names the fingerprint's organization, so "urządzenie d-7 w org-1" proves that the
    // fingerprint reached the builder; without one it would end in "?".
    return kit::ui::make<kit::ui::Text>(
        "urządzenie " + a.value("deviceId") + " w " +
        (a.fingerprint ? a.fingerprint->organizationId.value() : std::string("?")));
  });
  return pages;
}

struct RouteWorld : WorkspaceTestWorld {
  RouteWorld() : WorkspaceTestWorld({workspacePageRegistryProvider.overrideWithValue(detailPages())}) {
    // Both organizations have the devices module entitled, so a refused device page comes from the
    // role or its capabilities, not from the configuration.
    configure("org-1",
              {module("customers", {"commercially_entitled"}), module("devices", {"commercially_entitled"})});
    configure("org-2",
              {module("customers", {"commercially_entitled"}), module("devices", {"commercially_entitled"})});
    signIn("p1");
    show(kit::ui::make<WorkspaceRouterView>());
  }
  void go(const std::string& location) {
    container.read(appRouterProvider)->go(location);
    // Without settling, the checks that follow would look at the frame from before the navigation.
    settle();
  }
};

TEST(WorkspaceRoutePage, DeviceDetailsNeedTheWorkspaceFingerprint) {
  RouteWorld world;
  world.act("org-1", "owner");
  world.go("/devices/d-7");
  EXPECT_TRUE(world.shows("urządzenie d-7 w org-1"));

  // Set before the switch to member, the role whose capability keys are read.
  world.capabilityKeys["org-1"] = {"customers.view"};
  world.act("org-1", "member");  // a member without a devices capability
  world.go("/devices/d-7");
  EXPECT_FALSE(world.shows("urządzenie d-7 w org-1"));
  EXPECT_TRUE(world.has("module-access-denied"));  // the gate refuses the screen before the details
}

// The page is mounted directly, since on a gated route the gate's own pane can appear in its
// place.
TEST(WorkspaceRoutePage, TheDetailsUnavailablePageGoesBackToItsList) {
  WorkspaceTestWorld world;
  world.show(kit::ui::make<WorkspaceDetailUnavailablePage>("/devices"));
  EXPECT_TRUE(world.shows("Szczegóły są niedostępne."));
  auto router = world.container.read(appRouterProvider);
  // Moves the router to a place that is not the expected target. As "/devices" was never visited,
  // arriving there shows that the fallback location was used and not an earlier page.
  router->go("/customers");
  ASSERT_TRUE(world.tester->tap(kit::ui::find::text("Powrót")));
  world.settle();
  EXPECT_EQ(router->location(), "/devices");
}

// No builder is bound to the setup path here, so the owner gets the not-in-build body; the test
// therefore checks only that the owner-only text is gone.
TEST(WorkspaceRoutePage, OrganizationSetupIsTheOwners) {
  RouteWorld world;
  world.act("org-1", "member");
  world.go("/organization-setup");
  EXPECT_TRUE(world.shows("Uzupełnij dane firmy"));
  EXPECT_TRUE(world.shows("Tylko właściciel tej organizacji może zmieniać jej ustawienia."));
  // No navigation follows: the open page watches the context snapshot and changes in place.
  world.act("org-1", "owner");
  EXPECT_FALSE(world.has("organization-setup-owner-only"));
}

// A section that counts the states made for it.
int extensionSectionStates = 0;
class CountingSection final : public kit::ui::StatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};
class CountingSectionState final : public kit::ui::State<CountingSection> {
 public:
  // initState runs once for each state object while build can run many times, so the counter tells
  // a new state from a mere rebuild.
  void initState() override { ++extensionSectionStates; }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    return kit::ui::make<kit::ui::Text>("karta sekcji");
  }
};
std::unique_ptr<kit::ui::StateBase> CountingSection::createState() const {
  return std::make_unique<CountingSectionState>();
}

TEST(OrganizationExtensionsPage, ShowsTheSectionsToWorkspaceActorsAndRebuildsThemPerOrganization) {
  // The counter is a global and would otherwise keep its value when the test is repeated in one
  // process.
  extensionSectionStates = 0;
  WorkspaceTestWorld world;
  world.show(kit::ui::make<OrganizationExtensionsPage>(std::vector<ExtensionSectionBuilder>{
      [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr { return kit::ui::make<CountingSection>(); }}));
  // A customer belongs to the organization but is no workspace actor, so the hint appears instead
  // of the sections.
  world.act("org-1", "customer");
  EXPECT_TRUE(world.shows("Wybierz organizację, aby zarządzać jej rozszerzeniami."));
  EXPECT_FALSE(world.shows("karta sekcji"));
  world.act("org-1", "member");
  EXPECT_TRUE(world.shows("Połącz usługi, z których korzysta Twoja organizacja."));
  EXPECT_TRUE(world.shows("karta sekcji"));
  // Taken after the first showing, so the check below measures the switch alone: exactly one more
  // state, where an unchanged count would mean the old state was kept.
  const int states = extensionSectionStates;
  world.act("org-2", "member");
  EXPECT_TRUE(world.shows("karta sekcji"));
  EXPECT_EQ(extensionSectionStates, states + 1);  // nothing kept from the earlier organization
}

// The test binds no page to "/extensions", so WorkspaceRoutePage builds the page itself from the
// overridden section list.
TEST(WorkspaceRoutePage, TheExtensionsRouteShowsTheComposedSections) {
  WorkspaceTestWorld world({organizationExtensionSectionsProvider.overrideWithValue(
      std::vector<ExtensionSectionBuilder>{[](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<kit::ui::Text>("karta Autenti");
      }})});
  world.show(kit::ui::make<WorkspaceRouterView>());
  world.act("org-1", "member");
  // The query must not keep the location from matching its route.
  world.container.read(appRouterProvider)->go("/extensions?googleCalendar=denied");
  world.settle();
  EXPECT_TRUE(world.has("organization-extensions-page"));
  EXPECT_TRUE(world.shows("karta Autenti"));
}

}  // namespace
}  // namespace talvaris
