// Offscreen screenshots of the organization dashboard, the customers page, the customer locations
// dialog with its form, and the customer card's device analytics section, light and dark, written into
// the build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "kit/async/helpers.h"
#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/customers/logic/customer_controller.h"
#include "src/modules/customers/logic/customer_location_controller.h"
#include "src/modules/customers/logic/location_usage_guard.h"
#include "src/modules/customers/testing/listed_locations.h"
#include "src/modules/customers/ui/customer_locations_dialog.h"
#include "src/modules/customers/ui/customers_page.h"
#include "src/modules/customers/ui/location_form.h"
#include "src/modules/dashboard/ui/dashboard_page.h"
#include "src/modules/device_analytics/logic/customer_analytics.h"
#include "src/modules/device_analytics/ui/customer_analytics_section.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/dashboard_contribution.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"
#include "src/testing/composition_parts.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::dashboard {
namespace {

using kit::ui::BuildContext;
using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Shared by the customers, the membership, the analytics reply and the analytics section, so that
// what is asked for and what is answered name the same organization.
constexpr const char* kOrg = "org-1";

using testing::screenshotContext;

// An empty string stands for a value the customer does not have: the field is then left unset
// instead of holding "". The arguments are read through their first character, so none of them may
// be null.
customers::Customer customer(const char* id, const char* name, const char* nip, const char* phone,
                             const char* email) {
  customers::Customer c{.id = CustomerId::require(id), .serviceCompanyId = OrganizationId::require(kOrg)};
  c.name = name;
  if (*nip) c.nip = nip;
  if (*phone) c.phone = phone;
  if (*email) c.email = email;
  return c;
}

// Builds a new list on each call. The order matters: openLocations takes element 0, and the sites
// below belong to that customer's id, c-1. The hotel has neither nip nor e-mail and the hospital
// no phone, so the page is also pictured with gaps.
std::vector<customers::Customer> demoCustomers() {
  return {customer("c-1", "Mleczarnia Łowicz Sp. z o.o.", "8341002233", "+48 46 830 12 00",
                   "serwis@mleczarnia-lowicz.pl"),
          customer("c-2", "Ciepłownia Miejska Gdańsk S.A.", "5840011122", "+48 58 320 45 10",
                   "techniczny@cieplownia.pl"),
          customer("c-3", "Piekarnia Złoty Kłos", "7251234567", "+48 42 636 22 11", "biuro@zlotyklos.pl"),
          customer("c-4", "Hotel Wawel", "", "+48 12 421 00 00", ""),
          customer("c-5", "Szpital Powiatowy w Kutnie", "7750001122", "", "administracja@szpital-kutno.pl")};
}

// A read-only store over demoCustomers(). Its answers are ready futures, so a picture does not
// have to wait for data.
struct Customers final : customers::CustomerStore {
  kit::Future<std::vector<customers::Customer>> getForCompany(OrganizationId o, bool a) const override {
    return getForOrganization(o, a);
  }
  kit::Future<std::vector<customers::Customer>> getForOrganization(OrganizationId,
                                                                   bool archived) const override {
    // Archived customers are an empty list, not the same five again. The organization is ignored,
    // as there is a single set of demo data.
    return kit::Future<std::vector<customers::Customer>>::ready(archived ? std::vector<customers::Customer>{}
                                                                         : demoCustomers());
  }
  kit::Future<std::optional<customers::Customer>> getByIdForOrganization(CustomerId id, OrganizationId,
                                                                         bool) const override {
    // The list is a temporary that lives as long as the loop, so the match is handed back as a
    // copy and not as a reference into it.
    for (const customers::Customer& c : demoCustomers())
      if (c.id == id.value()) return kit::Future<std::optional<customers::Customer>>::ready(c);
    // An unknown id is a normal answer without a customer, not a failed future.
    return kit::Future<std::optional<customers::Customer>>::ready(std::nullopt);
  }
};

// Makes a location that belongs to c-1, the customer whose dialog is opened. As with customers, an
// empty address leaves the field unset; l-3 is such a row.
customers::CustomerLocation site(const char* id, const char* name, const char* address) {
  customers::CustomerLocation l{.id = CustomerLocationId::require(id),
                                .customerId = CustomerId::require("c-1")};
  l.name = name;
  if (*address) l.address = address;
  // A fixed time, so nothing taken from it changes between runs. A location that was never edited
  // has the same time for both fields.
  l.createdAt = kit::parseIso8601("2026-10-01T08:00:00Z");
  l.updatedAt = l.createdAt;
  return l;
}

// Fills the rows of its base class once, at construction. Two sites have an address and one has
// none, so the dialog's picture covers both forms of a row.
struct Sites final : customers::testing::ListedLocations {
  Sites() {
    rows = {site("l-1", "Hala produkcyjna", "ul. Przemysłowa 4, 99-400 Łowicz"),
            site("l-2", "Magazyn chłodniczy", "ul. Przemysłowa 6, 99-400 Łowicz"),
            site("l-3", "Biuro handlowe", "")};
  }
};

// Answers false for any location, so the dialog is pictured as it looks when no location is in
// use.
struct NothingUsed final : customers::LocationUsageGuard {
  kit::Future<bool> isLocationInUse(CustomerId, CustomerLocationId) const override {
    return kit::Future<bool>::ready(false);
  }
};

// Makes a contribution that answers with a fixed count, or with the no-data value when `count` is
// nullopt. It names no roles and no modules to refresh on, leaving those fields at their defaults.
// All tiles share one capability key, as the pictures do not vary the person's rights.
std::shared_ptr<const DashboardContribution> tile(const char* id, const char* module, const char* title,
                                                  DashboardMetricIcon icon, int order,
                                                  std::optional<std::int64_t> count,
                                                  std::optional<std::string> target) {
  return std::make_shared<const DashboardContribution>(DashboardContribution::Fields{
      .metricId = id,
      .moduleKey = ModuleKey(module),
      .capabilityKey = "devices.view",
      .titleKey = title,
      .sortOrder = order,
      .icon = icon,
      .targetKey = std::move(target),
      .reader = [count](const DashboardMetricRequest& request) {
        // The result is built directly from the request, without going through JSON. The
        // observation time is fixed, so the as-of text does not follow the day of the run.
        return kit::Future<DashboardMetricResult>::ready(DashboardMetricResult(
            kit::parseIso8601("2026-12-17T08:00:00Z"), request,
            count ? DashboardMetricValue::count(*count) : DashboardMetricValue::noData()));
      }});
}

// The same three modules as in the widget tests, but the repairs tile has no count and no target.
// One picture thus shows two tiles with values beside one without data.
std::shared_ptr<const PlatformComposition> composition() {
  auto def = [](const std::string& key) { return talvaris::testing::moduleDefinition(key); };
  auto item = [](const std::string& module, int order) {
    return talvaris::testing::primaryNavigationItem(module, order);
  };
  return PlatformComposition::fromExtensions({std::make_shared<const TalvarisExtension>(
      ExtensionKey("workspace"),
      TalvarisExtension::Contents{
          .modules = {def("customers"), def("devices"), def("device_analytics")},
          .navigationItems = {item("customers", 100), item("devices", 200)},
          .dashboardContributions = {
              tile("customers.active_count", "customers", "dashboardCustomers", DashboardMetricIcon::people,
                   100, 1234, std::string("customers.list")),
              tile("devices.active_count", "devices", "dashboardDevices", DashboardMetricIcon::equipment, 200,
                   56, std::string("devices.list")),
              tile("device_analytics.recorded_repairs", "device_analytics", "dashboardRepairs",
                   DashboardMetricIcon::activity, 300, std::nullopt, std::nullopt)}})});
}

// One page of analytics rows in the form the source returns. The customer id is echoed from the
// call, so that the reply fits the customer who was asked about.
kit::Json analyticsReply(const std::string& customerId) {
  // `last` is JSON so that it can be null: the device with 0 repairs has no last repair date.
  auto row = [](const char* id, const char* name, int repairs, double cost, kit::Json last) {
    return kit::Json{{"device_id", id},
                     {"device_name", name},
                     {"repair_count", repairs},
                     {"total_repair_cost", cost},
                     {"last_repair_at", std::move(last)}};
  };
  // More rows are announced, and the next id is that of the last row, d-4, so the section is
  // pictured in its state with a further page to load.
  return kit::Json{
      {"schemaVersion", 1},
      {"sourceModule", "device_analytics"},
      {"organizationId", kOrg},
      {"customerId", customerId},
      {"rows", kit::Json::array({row("d-1", "Viessmann Vitodens 200-W", 3, 4820.5, "2026-11-02T09:30:00Z"),
                                 row("d-2", "Vaillant ecoTEC plus", 1, 640, "2026-06-14T12:00:00Z"),
                                 row("d-4", "Daikin Altherma 3", 0, 0, kit::Json())})},
      {"hasMore", true},
      {"nextId", "d-4"},
      {"observedAt", "2026-12-17T08:00:00Z"}};
}

// Replaces the providers that the pictured pages read, so that they run on the demo data above. It
// is called once per picture, and each call makes new stores, which keeps one picture's state out
// of the next.
std::vector<kit::Override> overrides() {
  OrganizationPublicIdentity organization{.organizationId = OrganizationId::require(kOrg),
                                          .organizationName = "Serwis Termo Północ"};
  // `target` is what ties a destination to a tile; `location` is the route it leads to. The keys
  // for name, icon and section stay empty.
  auto destination = [](const char* item, const char* module, const char* target, const char* location) {
    return TalvarisNavigationDestination{.itemKey = NavigationItemKey(item),
                                         .moduleKey = ModuleKey(module),
                                         .displayNameKey = {},
                                         .targetKey = target,
                                         .iconKey = {},
                                         .location = location,
                                         .icon = {},
                                         .sectionKey = {}};
  };
  // The targets repeat those given to the first two tiles in composition(). A different spelling
  // here would leave those tiles without a way to open their module.
  std::vector<TalvarisNavigationDestination> destinations{
      destination("customers_primary", "customers", "customers.list", "/customers"),
      destination("devices_primary", "devices", "devices.list", "/devices")};
  return {
      activeOrganizationPlatformContextProvider.overrideWith(
          [](kit::Ref&) { return std::optional<PlatformContext>(screenshotContext()); }),
      currentOrganizationMemberCapabilityKeysProvider.overrideWith(
          [](kit::Ref&) { return kit::Future<std::set<std::string>>::ready({}); }),
      currentModuleAccessProvider.overrideWith([](kit::Ref&, const ModuleKey&) {
        return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
      }),
      talvarisPlatformCompositionProvider.overrideWithValue(composition()),
      currentActiveOrganizationSelectorOptionsProvider.overrideWithValue(
          std::vector<ActiveOrganizationSelectorOption>{
              {organization, OrganizationMembership{OrganizationId::require(kOrg), MembershipRole::owner,
                                                    true, std::nullopt}}}),
      currentTalvarisNavigationDestinationsProvider.overrideWith([destinations](kit::Ref&) {
        // The list is captured by value, because the override runs after this function has
        // returned.
        return kit::Future<std::vector<TalvarisNavigationDestination>>::ready(destinations);
      }),
      customers::customerStoreProvider.overrideWithValue(
          std::shared_ptr<const customers::CustomerStore>(std::make_shared<Customers>())),
      customers::locationsCustomerStoreProvider.overrideWithValue(
          std::shared_ptr<const customers::CustomerStore>(std::make_shared<Customers>())),
      customers::customerLocationStoreProvider.overrideWithValue(
          std::shared_ptr<const customers::CustomerLocationStore>(std::make_shared<Sites>())),
      customers::locationUsageGuardProvider.overrideWithValue(
          std::shared_ptr<const customers::LocationUsageGuard>(std::make_shared<NothingUsed>())),
      device_analytics::customerAnalyticsSourceProvider.overrideWithValue(
          device_analytics::CustomerAnalyticsSource(
              [](const OrganizationId&, const CustomerId& customerId, std::optional<DeviceId>) {
                // The organization and the device id to continue from are ignored, so asking for a
                // further page would give the same rows again.
                return kit::Future<kit::Json>::ready(analyticsReply(customerId.value()));
              })),
  };
}

// Each picture gets its own host window. The `shows` finders name texts from the demo data, so
// that a picture is tied to content and not just to a window that has painted.
class CustomerPagesScreenshots : public testing::ScreenshotTest {
 protected:
  // `body` as the scaffold's body in the host window; `open` then opens a dialog over it.
  static kit::qt::testing::Picture render(
      bool dark, const std::vector<kit::ui::Finder>& shows, kit::ui::Size size,
      const std::function<WidgetPtr()>& body,
      const std::function<void(BuildContext&, kit::ProviderContainer&)>& open = {}) {
    testing::ScreenshotHost app("customer pages", size, overrides());
    // Null until the app is built and writes the context through the address given to themedApp.
    // That is why a painted frame is awaited before it is used to open a dialog.
    BuildContext* home = nullptr;
    app.setRootWidget(testing::themedApp(
        dark, [body] { return make<material::Scaffold>(material::ScaffoldOptions{.body = body()}); }, &home));
    app.show();
    // An EXPECT, since a fatal assertion may only be used in a function that returns void. After a
    // failure the code goes on and still tries to take the picture.
    EXPECT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    return testing::grabSettled(
        app, shows, {.before = std::chrono::milliseconds(300), .after = std::chrono::milliseconds(700)}, home,
        open, app.container());
  }

  // Opens the locations dialog for the first demo customer with the snapshot, fingerprint and
  // session epoch current at that moment. The fingerprint is dereferenced unchecked, so it needs
  // an active organization context; the overrides provide one.
  static void openLocations(BuildContext& home, kit::ProviderContainer& container) {
    const ActiveOrganizationContextSnapshot snapshot =
        container.read(activeOrganizationContextSnapshotProvider);
    // Started without waiting for it: the picture has to be taken while the dialog is still open.
    kit::spawn(
        customers::showCustomerLocations(home, {.customer = demoCustomers()[0],
                                                .openedFingerprint = *snapshot.fingerprint,
                                                .openedSnapshot = snapshot,
                                                .authEpoch = container.read(sessionAuthEpochProvider)}));
  }
};

TEST_F(CustomerPagesScreenshots, DashboardCustomersLocationsAndAnalyticsInTheLightAndTheDarkTheme) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    // Part of the file name, as in "dashboard-dark.png", so the second pass does not overwrite the
    // pictures of the first.
    const std::string theme = dark ? "dark" : "light";
    // A picture that fails is reported without ending the test, so the remaining ones are still
    // written.
    auto save = [&](const kit::qt::testing::Picture& picture, const std::string& name) {
      EXPECT_TRUE(kit::qt::testing::savedShowing(picture, path(name + "-" + theme + ".png")));
    };
    // The third tile has no count, so it is found by its title and not by a number. Less the
    // page's padding of 48, the width leaves 1052, enough for three columns.
    save(render(dark, {find::text("1234"), find::text("56"), find::text("Zarejestrowane naprawy")},
                {1100, 640}, [] { return make<DashboardPage>(); }),
         "dashboard");
    // Here 620 - 48 = 572 lies between 560 and 840, so the grid has two columns and the third tile
    // wraps below. Each tile is (572 - 16) / 2 = 278 wide.
    save(render(dark, {find::text("1234"), find::text("56"), find::text("Zarejestrowane naprawy")},
                {620, 640}, [] { return make<DashboardPage>(); }),
         "dashboard-narrow");
    // The name belongs to the last demo customer and the number to the first, so both ends of the
    // list have to be on the page.
    save(render(dark, {find::text("Szpital Powiatowy w Kutnie"), find::text("8341002233")}, {1200, 640},
                [] { return make<customers::CustomersPage>(); }),
         "customers-page");
    // The dialog opens over the customers page. One text is its title with the customer's name,
    // the other a row from Sites, so both the dialog and its loaded list are covered.
    save(
        render(
            dark, {find::text("Lokalizacje: Mleczarnia Łowicz Sp. z o.o."), find::text("Magazyn chłodniczy")},
            {1200, 760}, [] { return make<customers::CustomersPage>(); }, &openLocations),
        "customer-locations");
    save(render(
             dark, {find::text("Edytuj lokalizację"), find::text("Usuń poprzedni adres")}, {1200, 900},
             [] { return make<customers::CustomersPage>(); },
             [](BuildContext& home, kit::ProviderContainer& container) {
               const auto snapshot = container.read(activeOrganizationContextSnapshotProvider);
               // Built by hand with the values of row l-1, since the form takes the location
               // itself and needs no store to find it. It has an address, so the form starts with
               // one filled in.
               customers::CustomerLocation edited =
                   site("l-1", "Hala produkcyjna", "ul. Przemysłowa 4, 99-400 Łowicz");
               // The callback for saving completes at once and stores nothing, which is enough for
               // a form that is pictured and never submitted.
               kit::spawn(customers::showCustomerLocationForm(
                   home, CustomerId::require("c-1"), edited, *snapshot.fingerprint,
                   [](customers::CustomerLocation) { return kit::Future<void>::ready(); }));
             }),
         "location-form");
    // The cost 4820.5 of the first device is expected with a decimal comma, so the finder also
    // checks that the amount is formatted for the locale.
    save(render(dark, {find::text("Vaillant ecoTEC plus"), find::text("4820,5")}, {1000, 520},
                [] {
                  // The section takes the snapshot and the session epoch as arguments, and a ref
                  // to watch them exists only inside a consumer's builder. When either changes,
                  // the section is built again with the new values.
                  return make<kit::ui::Consumer>([](BuildContext&, kit::ui::WidgetRef& ref) -> WidgetPtr {
                    const auto snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
                    return make<kit::ui::Padding>(
                        kit::ui::EdgeInsets::all(24),
                        device_analytics::customerAnalyticsSection(OrganizationId::require(kOrg),
                                                                   CustomerId::require("c-1"), snapshot,
                                                                   ref.watch(sessionAuthEpochProvider)));
                  });
                }),
         "customer-analytics");
  }
}

}  // namespace
}  // namespace talvaris::dashboard
