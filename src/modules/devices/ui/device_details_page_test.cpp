// The device details page and its section slot, headless: the card, the access-denied cases, a context
// change, and which contributed sections show.
#include <gtest/gtest.h>

#include "kit/state/notifier_provider.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/modules/devices/logic/device_controller.h"
#include "src/modules/devices/testing/device_test_support.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/devices/ui/devices_page.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/organizations/testing/module_access_test_sources.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::devices {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;

// The arguments swap on the way through: callers here name the organization first, while
// actingContext takes the role first. Both are strings, so a swapped pair would still compile and
// yield a different context.
PlatformContext detailsContext(const std::string& organization, const std::string& role) {
  return talvaris::testing::actingContext(role, organization);
}

// The optional is dereferenced unchecked, so this is only for a context that does yield a
// fingerprint, as the owner of org-1 does.
ActiveOrganizationContextFingerprint fingerprintOf(const PlatformContext& context) {
  return *ActiveOrganizationContextFingerprint::tryFrom(&context);
}

// The builder writes its own key and the id of the device it was handed into the text, so
// textSection("service_history", ...) shown for d-1 reads "section service_history of d-1". A test
// can then tell both which section was built and for which device. The key is captured by value
// because the builder runs long after this call has returned.
std::shared_ptr<const DeviceDetailsSection> textSection(const std::string& key, const std::string& module,
                                                        int order) {
  return std::make_shared<const DeviceDetailsSection>(
      DeviceDetailsSectionKey(key), ModuleKey(module), order,
      [key](const DeviceDetailsSectionArguments& a) -> std::shared_ptr<const kit::ui::Widget> {
        return make<kit::ui::Text>("section " + key + " of " + a.device.id.value());
      });
}

// The state the overrides read, kept in a base so that it is constructed before DetailsApp's
// tester and destroyed after it. The override lambdas reach these members through this, so they
// must exist before the first pump and outlive the widgets.
struct DetailsSources {
  kit::StateProvider<std::optional<PlatformContext>> context{
      [](kit::Ref&) { return std::optional<PlatformContext>(detailsContext("org-1", "owner")); }};
  // Empty in these tests: the owner still sees the page with no capability keys, while a member
  // with the same empty set is denied.
  kit::StateProvider<std::set<std::string>> keys{[](kit::Ref&) { return std::set<std::string>{}; }};
  std::shared_ptr<testing::ScriptedDeviceStore> store = std::make_shared<testing::ScriptedDeviceStore>();
  std::shared_ptr<testing::FixedLabels> labels = std::make_shared<testing::FixedLabels>();
  // A plain set, not a provider: changing it notifies nobody, so a test must also invalidate
  // currentModuleAccessProvider for the module it added.
  std::set<std::string> failingModules;
};

// Each instance is a whole app with its own store and provider container, already settled when the
// constructor returns. The store is filled in the constructor body, after the tester exists but
// before the widget is pumped, so the page's first read finds the devices.
struct DetailsApp : DetailsSources {
  explicit DetailsApp(std::string deviceId = "d-1", kit::ui::Size size = {1280, 900})
      : tester({.surfaceSize = size,
                .overrides = {
                    activeOrganizationPlatformContextProvider.overrideWith(
                        [this](kit::Ref& ref) { return ref.watch(context); }),
                    currentOrganizationMemberCapabilityKeysProvider.overrideWith([this](kit::Ref& ref) {
                      return kit::Future<std::set<std::string>>::ready(ref.watch(keys));
                    }),
                    currentModuleAccessProvider.overrideWith([this](kit::Ref&, const ModuleKey& key) {
                      // Decided per module when the provider runs: a listed key gives a failed
                      // future rather than a denial, and every other key is allowed.
                      if (failingModules.contains(key.value()))
                        return kit::Future<ModuleAccessDecision>::failed(
                            std::make_exception_ptr(kit::StateError("x")));
                      return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
                    }),
                    organizationDeviceStoreProvider.overrideWithValue(store),
                    organizationDeviceReferenceLabelsSourceProvider.overrideWithValue(labels),
                    deviceDetailsSectionRegistryProvider.overrideWith([](kit::Ref&) {
                      std::vector<std::shared_ptr<const TalvarisModule>> modules;
                      // The registry rejects a section whose module is missing here, so both
                      // modules used below must be listed. "devices" contributes no section.
                      for (const char* key : {"devices", "service_history", "maintenance"})
                        modules.push_back(
                            std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key)));
                      // Listed with order 200 before order 100, so the on-screen order can only
                      // come from the registry's sorting and not from this list.
                      return std::make_shared<const DeviceDetailsSectionRegistry>(
                          std::vector<std::shared_ptr<const DeviceDetailsSection>>{
                              textSection("maintenance_plans", "maintenance", 200),
                              textSection("service_history", "service_history", 100)},
                          ModuleRegistry(std::move(modules)));
                    })}}) {
    Device company = testing::makeDevice("d-1", "Viessmann");
    company.locationId =
        CustomerLocationId::require("l-1");  // a company device shows no location, whatever it carries
    company.notes = "";
    Device customer = testing::makeDevice("d-2", "Bosch", "c-1");
    // The same location as the company device, so the label "Hala produkcyjna" appearing for d-2
    // and not for d-1 comes down to the kind of device.
    customer.locationId = CustomerLocationId::require("l-1");
    customer.notes = "Kotłownia, klucz u portiera";
    store->active["org-1"] = {company, customer};
    // Kept apart from the active list, so opening d-9 exercises a device that exists but is
    // archived.
    store->archived["org-1"] = {testing::makeDevice("d-9", "Junkers")};
    // Taken once for the owner of org-1 and never updated. Later setContext calls change the
    // active context around the page, not the one it was opened under, and that difference is what
    // the denial tests rely on.
    const ActiveOrganizationContextFingerprint opened = fingerprintOf(detailsContext("org-1", "owner"));
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [deviceId, opened](BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = deviceDetailsPageOrList(deviceId, opened)});
        }}));
    tester.pumpAndSettle();
  }
  // Settles before returning, so a test can check the page right after the call. An empty optional
  // stands for no active context.
  void setContext(std::optional<PlatformContext> next) {
    tester.container().read(context.notifier())->setState(std::move(next));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  kit::ui::WidgetTester tester;
};

TEST(DeviceDetailsPage, ShowsTheDeviceAndItsSectionsInOrder) {
  DetailsApp app;
  EXPECT_GE(app.tester.count(find::text("Viessmann Model d-1")), 2u);  // title and headline
  EXPECT_TRUE(app.shows("Company device"));
  // A lower bound, since the sections or the rest of the page may hold dashes of their own.
  EXPECT_GE(app.tester.count(find::text("—")), 4u);  // location, install date, warranty, empty notes
  EXPECT_FALSE(app.shows("Hala produkcyjna"));
  const std::vector<kit::ui::Element*> history =
      app.tester.findAll(find::text("section service_history of d-1"));
  const std::vector<kit::ui::Element*> plans =
      app.tester.findAll(find::text("section maintenance_plans of d-1"));
  ASSERT_EQ(history.size(), 1u);
  ASSERT_EQ(plans.size(), 1u);
  // A smaller top is higher on the page: service_history with order 100 must sit above
  // maintenance_plans with order 200.
  EXPECT_LT(app.tester.rectOf(find::text("section service_history of d-1")).top,
            app.tester.rectOf(find::text("section maintenance_plans of d-1")).top);

  DetailsApp customer("d-2");
  EXPECT_TRUE(customer.shows("Mleczarnia Łowicz"));
  EXPECT_TRUE(customer.shows("Hala produkcyjna"));
  EXPECT_TRUE(customer.shows("Kotłownia, klucz u portiera"));
}

// The address's id is read once: trimmed, and a blank one opens the list instead of a page reading nothing.
TEST(DeviceDetailsPage, TheAddressedIdIsTrimmedAndABlankOneOpensTheList) {
  // With details true the device page must open, otherwise the list; exactly one of the two is
  // expected in each row.
  struct Row {
    const char* name;
    std::string id;
    bool details;
  };
  const std::vector<Row> rows{{"an id", "d-2", true},
                              {"a padded id", " d-2\t", true},
                              {"a blank id", "  ", false},
                              {"an empty id", "", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DetailsApp app(row.id);
    EXPECT_EQ(app.tester.exists(find::byType<DeviceDetailsPage>()), row.details);
    EXPECT_EQ(app.tester.exists(find::byType<DevicesPage>()), !row.details);
    // These notes belong to d-2 alone, so seeing them for " d-2\t" shows that the trimmed id
    // reached the store lookup, not merely that some details page opened.
    EXPECT_EQ(app.shows("Kotłownia, klucz u portiera"), row.details);
  }
}

TEST(DeviceDetailsPage, DeniesArchivedDevicesAndOtherContexts) {
  DetailsApp archived("d-9");
  EXPECT_TRUE(archived.shows("Access denied to this device."));
  // An archived device must read as a denial and not as a failed load, so both texts are checked.
  EXPECT_FALSE(archived.shows("Could not load the device."));

  DetailsApp app;
  // The page stays mounted while the organization changes beneath it, so this covers the switch on
  // an open page, not a page opened in the wrong context.
  app.setContext(detailsContext("org-2", "owner"));
  EXPECT_TRUE(app.shows("Access denied to this device."));
  // The sections must go with the card; one left behind would still show data of the device from
  // org-1.
  EXPECT_FALSE(app.tester.exists(find::text("section service_history of d-1")));
  // Back in the opened context the page reads the device again.
  app.setContext(detailsContext("org-1", "owner"));
  EXPECT_TRUE(app.shows("Company device"));

  // A member without a devices capability.
  app.setContext(detailsContext("org-1", "member"));
  EXPECT_TRUE(app.shows("Access denied to this device."));
}

TEST(DeviceDetailsPage, ASectionWhoseAccessFailedIsLeftOut) {
  DetailsApp app;
  // The constructor has already settled with all modules allowed, so the section was on the page
  // before this. The key goes in before the invalidation, because the override reads the set when
  // the provider runs again.
  app.failingModules.insert("service_history");
  app.tester.container().invalidate(currentModuleAccessProvider(ModuleKey("service_history")));
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::text("section service_history of d-1")));
  // One failed access check takes out only its own section; the neighbour stays.
  EXPECT_TRUE(app.tester.exists(find::text("section maintenance_plans of d-1")));
}

}  // namespace
}  // namespace talvaris::devices
