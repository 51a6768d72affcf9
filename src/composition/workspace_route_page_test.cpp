// Pages of the workspace routes through the router: the details of a device without a usable workspace
// fingerprint, the fingerprint handed to the details page, the organization setup by role and the
// extensions page by role with its sections built afresh after a switch.
#include "src/workspace/workspace_route_page.h"

#include <gtest/gtest.h>

#include "kit/router/router.h"
#include "kit/ui/consumer.h"
#include "kit/ui/text.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/organizations/platform_context_providers.h"
#include "src/workspace/app_router.h"
#include "src/workspace/organization_extensions_page.h"
#include "src/workspace/workspace_test_world.h"

namespace talvaris {
namespace {

using kit::ui::find::byKey;
using testing::WorkspaceTestWorld;

std::shared_ptr<const WorkspacePageRegistry> detailPages() {
  auto pages = std::make_shared<WorkspacePageRegistry>();
  pages->bind("/devices/:deviceId", [](const WorkspaceRouteArguments& a) {
    return kit::ui::make<kit::ui::Text>(
        "urządzenie " + a.value("deviceId") + " w " +
        (a.fingerprint ? a.fingerprint->organizationId.value() : std::string("?")));
  });
  return pages;
}

// A signed-in world with the router on screen and two organizations, both entitled to customers
// and devices. No organization is acted for yet: a test picks one, with a role, through `act`
// before it looks at a page.
struct RouteWorld : WorkspaceTestWorld {
  RouteWorld() : WorkspaceTestWorld({workspacePageRegistryProvider.overrideWithValue(detailPages())}) {
    configure("org-1",
              {module("customers", {"commercially_entitled"}), module("devices", {"commercially_entitled"})});
    configure("org-2",
              {module("customers", {"commercially_entitled"}), module("devices", {"commercially_entitled"})});
    signIn(testing::testProfile("p1"));
    show(kit::ui::make<WorkspaceRouterView>());
  }
  // Settles after the navigation, so the checks that follow see the new page and not the one being
  // left.
  void go(const std::string& location) {
    container.read(appRouterProvider)->go(location);
    settle();
  }
};

TEST(WorkspaceRoutePage, DeviceDetailsNeedTheWorkspaceFingerprint) {
  RouteWorld world;
  world.act(testing::testOrganization("org-1"), "owner");
  world.go("/devices/d-7");
  EXPECT_TRUE(world.shows("urządzenie d-7 w org-1"));

  // Set before `act`, so the switch to the member role already meets the reduced capabilities. The
  // organization's entitlement to devices stays; what the member lacks is a capability for them.
  world.capabilityKeys["org-1"] = {"customers.view"};
  world.act(testing::testOrganization("org-1"), "member");  // a member without a devices capability
  world.go("/devices/d-7");
  EXPECT_FALSE(world.shows("urządzenie d-7 w org-1"));
  EXPECT_TRUE(world.has("module-access-denied"));  // the gate refuses the screen before the details
}

// The page is shown alone, without the router view, so the result of the tap is read from the
// router's location.
TEST(WorkspaceRoutePage, TheDetailsUnavailablePageGoesBackToItsList) {
  WorkspaceTestWorld world;
  world.show(kit::ui::make<WorkspaceDetailUnavailablePage>("/devices"));
  EXPECT_TRUE(world.shows("Szczegóły są niedostępne."));
  auto router = world.container.read(appRouterProvider);
  // Starts from another address, so that "/devices" at the end can only come from the button.
  router->go("/customers");
  ASSERT_TRUE(world.tester->tap(kit::ui::find::text("Powrót")));
  world.settle();
  EXPECT_EQ(router->location(), "/devices");
}

TEST(WorkspaceRoutePage, OrganizationSetupIsTheOwners) {
  RouteWorld world;
  world.act(testing::testOrganization("org-1"), "member");
  world.go("/organization-setup");
  EXPECT_TRUE(world.shows("Uzupełnij dane firmy"));
  EXPECT_TRUE(world.shows("Tylko właściciel tej organizacji może zmieniać jej ustawienia."));
  // Only the role changes, with no new navigation: the page already open has to follow it and drop
  // the owner-only notice.
  world.act(testing::testOrganization("org-1"), "owner");
  EXPECT_FALSE(world.has("organization-setup-owner-only"));
}

// The product binds the owner's page: the billing details, whose save starts the work on the dashboard.
TEST(WorkspaceRoutePage, AnOwnersOrganizationSetupSavesTheBillingDetailsAndStartsTheWork) {
  WorkspaceTestWorld world(
      {workspacePageRegistryProvider.overrideWithValue(workspacePagesOf(talvarisProductModules())),
       resolvedPlatformContextProvider.overrideWithValue(std::optional<PlatformContext>(
           WorkspaceTestWorld::context(testing::testOrganization("org-1"), "owner")))},
      {1280, 2400});
  // Stays empty until the save reaches the backend, which tells a save that was never sent from
  // one sent with wrong values.
  std::optional<kit::Json> saved;
  // No rows: the organization has no billing profile stored yet, so the name and country have to
  // be typed in below.
  world.backend->onRpc("get_organization_billing_profile",
                       [](const kit::Json&, const auto&) { return kit::Json::array(); });
  world.backend->onRpc("upsert_organization_billing_profile_v2",
                       [&saved](const kit::Json& params, const auto&) {
                         // Keeps the parameters for the checks and answers with a row that repeats
                         // the submitted name, as a stored profile would.
                         saved = params;
                         return kit::Json::array({kit::Json{{"service_company_id", "org-1"},
                                                            {"legal_name", params.at("legal_name_input")},
                                                            {"country_code", "PL"},
                                                            {"created_at", "2026-01-01T00:00:00Z"},
                                                            {"updated_at", "2026-01-01T00:00:00Z"}}});
                       });
  world.signIn(testing::testProfile("p1"));
  world.act(testing::testOrganization("org-1"), "owner");
  world.show(kit::ui::make<WorkspaceRouterView>());
  auto router = world.container.read(appRouterProvider);
  router->go("/organization-setup");
  world.settle();
  EXPECT_TRUE(world.shows("Uzupełnij dane firmy"));
  // The route must resolve to a bound page; the heading alone does not prove it.
  EXPECT_FALSE(world.has("workspace-page-not-in-build"));
  ASSERT_TRUE(world.tester->enterText(byKey("billing-legal-name"), "Serwis Północ sp. z o.o."));
  ASSERT_TRUE(world.tester->enterText(byKey("billing-country"), "PL"));
  ASSERT_TRUE(world.tester->tap(kit::ui::find::text("Rozpocznij pracę")));
  world.settle();
  // An ASSERT, because the next line reads through the optional.
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->at("legal_name_input").asString(), "Serwis Północ sp. z o.o.");
  // Leaving for "/" shows that the page took the backend's answer as a successful save.
  EXPECT_EQ(router->location(), "/");
}

// A section that counts the states made for it.
int extensionSectionStates = 0;
// Stateful on purpose: a state carried over from one organization to the next would show the same
// text, and only the count of new states reveals the difference.
class CountingSection final : public kit::ui::StatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};
class CountingSectionState final : public kit::ui::State<CountingSection> {
 public:
  // Runs once in a state's life, while `build` may run many times, so the counter gives the states
  // made and not the rebuilds.
  void initState() override { ++extensionSectionStates; }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    return kit::ui::make<kit::ui::Text>("karta sekcji");
  }
};
// Defined after the state class, since make_unique needs the complete type.
std::unique_ptr<kit::ui::StateBase> CountingSection::createState() const {
  return std::make_unique<CountingSectionState>();
}

TEST(OrganizationExtensionsPage, ShowsTheSectionsToWorkspaceActorsAndRebuildsThemPerOrganization) {
  // The counter is shared by the whole test program, so it is reset before use.
  extensionSectionStates = 0;
  WorkspaceTestWorld world;
  world.show(kit::ui::make<OrganizationExtensionsPage>(std::vector<ExtensionSectionBuilder>{
      [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr { return kit::ui::make<CountingSection>(); }}));
  // A customer gets the prompt to choose an organization and none of the sections.
  world.act(testing::testOrganization("org-1"), "customer");
  EXPECT_TRUE(world.shows("Wybierz organizację, aby zarządzać jej rozszerzeniami."));
  EXPECT_FALSE(world.shows("karta sekcji"));
  world.act(testing::testOrganization("org-1"), "member");
  EXPECT_TRUE(world.shows("Połącz usługi, z których korzysta Twoja organizacja."));
  EXPECT_TRUE(world.shows("karta sekcji"));
  // Taken as a starting point, so the test does not depend on how many states the earlier steps
  // made. If it is 1 here, the switch to org-2 must bring it to 2.
  const int states = extensionSectionStates;
  world.act(testing::testOrganization("org-2"), "member");
  EXPECT_TRUE(world.shows("karta sekcji"));
  EXPECT_EQ(extensionSectionStates, states + 1);  // nothing kept from the earlier organization
}

TEST(WorkspaceRoutePage, TheExtensionsRouteShowsTheComposedSections) {
  // Here the sections come from the provider, as the route's page takes them, and not from the
  // constructor as in the test above.
  WorkspaceTestWorld world({organizationExtensionSectionsProvider.overrideWithValue(
      std::vector<ExtensionSectionBuilder>{[](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<kit::ui::Text>("karta Autenti");
      }})});
  world.show(kit::ui::make<WorkspaceRouterView>());
  world.act(testing::testOrganization("org-1"), "member");
  // The query part must not keep the address from matching the extensions route.
  world.container.read(appRouterProvider)->go("/extensions?googleCalendar=denied");
  world.settle();
  EXPECT_TRUE(world.has("organization-extensions-page"));
  EXPECT_TRUE(world.shows("karta Autenti"));
}

}  // namespace
}  // namespace talvaris
