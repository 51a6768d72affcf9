// The customer locations: the maps link rule, the dialog's phases and buttons, deleting with its usage
// check and confirmation, the form's save (a stored site closes the form even when the list cannot be
// read again) and the notice after a context change.
#include "src/modules/customers/ui/customer_locations_dialog.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/customers/logic/customer_location_controller.h"
#include "src/modules/customers/logic/location_usage_guard.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/ui/customers_contributions.h"
#include "src/modules/devices/ui/device_customer_records.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/module_access_decision.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::customers {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::make;

// Runs the locations dialog as a whole in a widget tester, over in-memory stores that LocationsApp
// puts in place of the real providers. A test builds the app, sets rows or failure flags, calls
// open() and then taps widgets by key, letting the tester settle after a tap before it looks at
// the result. The stores are shared with the running app, so a flag or row changed in the middle
// of a test takes effect at the next store call. Outcomes are read from two sides: the widgets
// shown, and what the stores and the launcher recorded.
TEST(GoogleMapsLocationUri, NormalisesTheAddressAndKeepsToTheLengthLimit) {
  EXPECT_EQ(googleMapsLocationUri(std::nullopt, LocationMapAction::map), std::nullopt);
  EXPECT_EQ(googleMapsLocationUri(" \n\t  \r\n", LocationMapAction::map), std::nullopt);
  // Both tabs collapse into one %20 and the outer blanks vanish, but the blank before the comma is
  // kept as %20 and the comma itself is not escaped. Letters outside ASCII go out as their UTF-8
  // bytes, so ł becomes %C5%82.
  EXPECT_EQ(googleMapsLocationUri("  ul. Długa\t\t5 ,  Gdańsk ", LocationMapAction::map),
            "https://www.google.com/maps/search/?api=1&query=ul.%20D%C5%82uga%205%20,%20Gda%C5%84sk");
  EXPECT_EQ(googleMapsLocationUri("Rynek 1", LocationMapAction::directions),
            "https://www.google.com/maps/dir/?api=1&destination=Rynek%201");
  const std::string prefix = "https://www.google.com/maps/search/?api=1&query=";
  // The prefix has 48 characters, which leaves 2000 for the address. The letter a needs no
  // escaping, so each one adds exactly one character: 2000 of them give a link of 2048, and one
  // more gives 2049 and no link.
  const std::string fits(2048 - prefix.size(), 'a');
  EXPECT_EQ(googleMapsLocationUri(fits, LocationMapAction::map)->size(), 2048u);
  EXPECT_EQ(googleMapsLocationUri(fits + "a", LocationMapAction::map), std::nullopt);
}

TEST(CustomersContributions, DevicesRecordsRouteAndStatusLabels) {
  CustomerModuleRecord record{.id = "r-1",
                              .sourceRecordId = "a/b",
                              .title = "Kocioł",
                              .subtitle = {},
                              .status = {},
                              .eventId = {},
                              .updatedAt = {}};
  // The route is built from sourceRecordId, not from the record's own id, and the slash is escaped
  // so that a/b stays a single path segment.
  EXPECT_EQ(devices::deviceRecordRoute(record), "/devices/a%2Fb");
  // The second argument picks the language: 1 gives the English label here and 0 the Polish one.
  EXPECT_EQ(devices::deviceRecordStatusLabel("service", 1), std::optional<std::string>("In service"));
  EXPECT_EQ(devices::deviceRecordStatusLabel("broken", 0), std::optional<std::string>("Uszkodzone"));
  // A missing status and a status without a label both give no text, so the raw key does not reach
  // the caller.
  EXPECT_EQ(devices::deviceRecordStatusLabel(std::nullopt, 1), std::nullopt);
  EXPECT_EQ(devices::deviceRecordStatusLabel("archived", 1), std::nullopt);
  EXPECT_EQ(locationsCustomerModuleAction()->key(), manageCustomerLocationsActionKey);
  EXPECT_EQ(locationsCustomerModuleAction()->sortOrder(), 100);
}

// Builds a site whose name follows from its id, such as "Hala l-1". Both timestamps are the same
// fixed moment, which keeps the tests independent of the clock.
CustomerLocation site(const std::string& id, const std::string& customer, const std::string& address) {
  CustomerLocation l{.id = CustomerLocationId::require(id), .customerId = CustomerId::require(customer)};
  l.name = "Hala " + id;
  l.address = address;
  l.createdAt = kit::parseIso8601("2026-10-01T08:00:00Z");
  l.updatedAt = l.createdAt;
  return l;
}

// In-memory site store that answers with finished futures. Its fields are mutable because the
// store interface is const, while the tests need the calls recorded and the rows changed.
struct SiteStore final : CustomerLocationStore {
  mutable std::vector<CustomerLocation> rows;
  mutable std::vector<CustomerLocation> added;
  mutable std::vector<std::string> deleted;
  mutable bool failReads = false;
  // Copied into failReads by addLocation, which lets the first load succeed and only the read
  // after the write fail.
  mutable bool failReadsAfterWrite = false;
  // Ignores the customers asked for and returns all rows, including those of c-2. Whatever keeps
  // foreign sites out of the dialog therefore has to happen above the store.
  kit::Future<std::vector<CustomerLocation>> getForCustomers(std::vector<CustomerId>) const override {
    if (failReads)
      return kit::Future<std::vector<CustomerLocation>>::failed(
          std::make_exception_ptr(kit::StateError("read")));
    return kit::Future<std::vector<CustomerLocation>>::ready(rows);
  }
  kit::Future<std::optional<CustomerLocation>> getById(CustomerLocationId id) const override {
    for (const CustomerLocation& l : rows)
      if (l.id == id.value()) return kit::Future<std::optional<CustomerLocation>>::ready(l);
    return kit::Future<std::optional<CustomerLocation>>::ready(std::nullopt);
  }
  kit::Future<void> addLocation(CustomerLocation location) const override {
    // Recorded before the id is replaced, so added holds exactly what the form sent, while rows
    // holds the site under the id "l-new" given by the store.
    added.push_back(location);
    location.id = CustomerLocationId::require("l-new");
    rows.insert(rows.begin(), location);
    // Assigns in both directions: with failReadsAfterWrite left false, a successful add also
    // clears an earlier failReads.
    failReads = failReadsAfterWrite;
    return kit::Future<void>::ready();
  }
  // Reports success but leaves rows alone, so a saved edit would not show up in a later read.
  kit::Future<void> updateLocation(CustomerLocation) const override { return kit::Future<void>::ready(); }
  kit::Future<void> deleteLocation(CustomerLocationId id) const override {
    deleted.push_back(id.value());
    // The row has to go as well as being recorded, or a reload after the deletion would list the
    // site again.
    std::erase_if(rows, [&](const CustomerLocation& l) { return l.id == id.value(); });
    return kit::Future<void>::ready();
  }
};

// Customer store holding just c-1 of org-1. Any other organization or id gets an empty answer
// rather than an error.
struct OneCustomer final : CustomerStore {
  Customer customer{.id = CustomerId::require("c-1"), .serviceCompanyId = OrganizationId::require("org-1")};
  kit::Future<std::vector<Customer>> getForCompany(OrganizationId o, bool a) const override {
    return getForOrganization(o, a);
  }
  kit::Future<std::vector<Customer>> getForOrganization(OrganizationId o, bool archived) const override {
    // The customer counts as not archived, so a request for archived customers finds nothing even
    // in the right organization.
    if (archived || o != customer.serviceCompanyId) return kit::Future<std::vector<Customer>>::ready({});
    return kit::Future<std::vector<Customer>>::ready({customer});
  }
  kit::Future<std::optional<Customer>> getByIdForOrganization(CustomerId id, OrganizationId o,
                                                              bool) const override {
    if (id != customer.id || o != customer.serviceCompanyId)
      return kit::Future<std::optional<Customer>>::ready(std::nullopt);
    return kit::Future<std::optional<Customer>>::ready(customer);
  }
};

// Usage check driven by a set of site ids; the customer is not looked at, and an id outside the
// set counts as unused.
struct UsedSites final : LocationUsageGuard {
  std::set<std::string> used;
  kit::Future<bool> isLocationInUse(CustomerId, CustomerLocationId id) const override {
    return kit::Future<bool>::ready(used.contains(id.value()));
  }
};

// The app under test with its replaceable parts. The tester is declared after the context, stores
// and launch fields because its overrides reach them through this: they exist before it is built,
// and it is destroyed before them.
struct LocationsApp {
  // A state provider rather than a fixed value, so that switchOrganization can replace the context
  // while the dialog is open.
  kit::StateProvider<std::optional<PlatformContext>> context{[](kit::Ref&) {
    return std::optional<PlatformContext>(talvaris::testing::OrganizationContextTestWorld::context(
        talvaris::testing::testOrganization("org-1"), "owner"));
  }};
  std::shared_ptr<SiteStore> sites = std::make_shared<SiteStore>();
  std::shared_ptr<OneCustomer> customers = std::make_shared<OneCustomer>();
  std::shared_ptr<UsedSites> guard = std::make_shared<UsedSites>();
  std::vector<std::string> launched;
  bool launchWorks = true;
  kit::ui::WidgetTester tester{options()};
  kit::ui::BuildContext* home = nullptr;

  LocationsApp() {
    customers->customer.name = "Mleczarnia Łowicz";
    // One row for each case the list must tell apart: a usable address, an address of one blank,
    // and a site of another customer.
    sites->rows = {site("l-1", "c-1", "ul. Długa 5, Gdańsk"), site("l-2", "c-1", " "),
                   site("l-9", "c-2", "Inna 1")};
  }
  kit::ui::WidgetTester::Options options() {
    // The locale is fixed because the tests look widgets up by their English text. The capability
    // set is empty and module access is allowed, so the owner role in the context has to be enough
    // to manage locations.
    return {.surfaceSize = {1000, 1800},
            .locale = "en",
            .overrides = {
                activeOrganizationPlatformContextProvider.overrideWith(
                    [this](kit::Ref& ref) { return ref.watch(context); }),
                currentOrganizationMemberCapabilityKeysProvider.overrideWith(
                    [](kit::Ref&) { return kit::Future<std::set<std::string>>::ready({}); }),
                currentModuleAccessProvider.overrideWith([](kit::Ref&, const ModuleKey&) {
                  return kit::Future<ModuleAccessDecision>::ready(ModuleAccessDecision::allowed());
                }),
                customerLocationStoreProvider.overrideWith(
                    [this](kit::Ref&) { return std::shared_ptr<const CustomerLocationStore>(sites); }),
                locationsCustomerStoreProvider.overrideWith(
                    [this](kit::Ref&) { return std::shared_ptr<const CustomerStore>(customers); }),
                locationUsageGuardProvider.overrideWith(
                    [this](kit::Ref&) { return std::shared_ptr<const LocationUsageGuard>(guard); }),
                locationMapLaunchProvider.overrideWithValue(
                    std::function<kit::Future<bool>(const std::string&)>([this](const std::string& link) {
                      // The link is recorded before the outcome is decided, so failed launches
                      // appear in launched too.
                      launched.push_back(link);
                      return kit::Future<bool>::ready(launchWorks);
                    })),
            }};
  }
  // Starts the app and opens the dialog through the contributed action, with an opening taken from
  // the state at that moment. It can be called again on the same app, which builds the tree anew
  // and takes a new snapshot.
  void open() {
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [this](kit::ui::BuildContext& c) -> kit::ui::WidgetPtr {
          // The action needs a build context from inside the running app. It is captured while the
          // home is built, so home stays null until the first frame and the settling below must
          // come before it is used.
          home = &c;
          return make<material::Scaffold>(material::ScaffoldOptions{.body = kit::ui::SizedBox::shrink()});
        }}));
    tester.pumpAndSettle();
    const ActiveOrganizationContextSnapshot snapshot =
        tester.container().read(activeOrganizationContextSnapshotProvider);
    // The fingerprint is dereferenced unchecked, which relies on the context provider holding an
    // organization at this point.
    CustomerLocationsOpening opening{.customer = customers->customer,
                                     .openedFingerprint = *snapshot.fingerprint,
                                     .openedSnapshot = snapshot,
                                     .authEpoch = tester.container().read(sessionAuthEpochProvider)};
    // Spawned instead of awaited: the dialog stays open while the test goes on, and its future
    // completes only on closing.
    kit::spawn(
        locationsCustomerModuleAction()->options().open({.context = home,
                                                         .customer = opening.customer,
                                                         .openedFingerprint = opening.openedFingerprint,
                                                         .openedSnapshot = opening.openedSnapshot,
                                                         .authEpoch = opening.authEpoch}));
    tester.pumpAndSettle();
  }
  // Moves to org-2 with the same role, so the organization is what differs from the context
  // captured by open().
  void switchOrganization() {
    tester.container()
        .read(context.notifier())
        ->setState(talvaris::testing::OrganizationContextTestWorld::context(
            talvaris::testing::testOrganization("org-2"), "owner"));
    tester.pumpAndSettle();
  }
  bool shows(const std::string& text) { return tester.exists(find::text(text)); }
  bool has(const std::string& key) { return tester.exists(find::byKey(key)); }
};

TEST(CustomerLocationsDialog, ListsTheCustomersSitesWithMapLinksForRealAddresses) {
  LocationsApp app;
  app.open();
  ASSERT_TRUE(app.shows("Locations: Mleczarnia Łowicz")) << ::testing::PrintToString(app.tester.texts());
  EXPECT_TRUE(app.has("customer-location-l-1"));
  EXPECT_TRUE(app.has("customer-location-l-2"));
  EXPECT_FALSE(app.has("customer-location-l-9"));  // another customer's
  EXPECT_TRUE(app.has("customer-location-map-l-1"));
  EXPECT_FALSE(app.has("customer-location-map-l-2"));  // a blank address
  // The blank address is still shown as stored; it only loses its map link.
  EXPECT_EQ(app.tester.textOf(find::byKey("customer-location-address-l-2")), " ");
  EXPECT_TRUE(app.has("customer-locations-add"));
  // Directions and map are separate buttons on the same row, and the expected link shows the
  // /maps/dir/ form with the stored address.
  app.tester.tap(find::byKey("customer-location-directions-l-1"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.launched,
            std::vector<std::string>{
                "https://www.google.com/maps/dir/?api=1&destination=ul.%20D%C5%82uga%205,%20Gda%C5%84sk"});
  // A launcher that answers false must lead to a message, since nothing else would tell the person
  // that the tap had no effect.
  app.launchWorks = false;
  app.tester.tap(find::byKey("customer-location-map-l-1"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Could not open Google Maps. Try again."));
}

TEST(CustomerLocationsDialog, AMapButtonDoesNothingOnceTheStoredAddressChanged) {
  LocationsApp app;
  app.open();
  // Changes the stored row behind the dialog's back, as another user's edit would, and then starts
  // a reload without settling.
  app.sites->rows[0].address = "Nowa 7, Sopot";
  kit::spawn(app.tester.container().read(customerLocationControllerProvider.notifier())->loadLocations());
  // The button of the address shown before the reload rebuilt the list.
  auto before = app.tester.widget<material::TextButton>(find::byKey("customer-location-map-l-1"));
  ASSERT_NE(before, nullptr);
  // Lets the reload finish in the event loop while the test keeps hold of the old button. Calling
  // its callback directly stands for a tap that arrives just as the data changes: the button
  // carries "ul. Długa 5, Gdańsk" while the store now says "Nowa 7, Sopot", so nothing may be
  // launched.
  app.tester.loop().runUntilIdle();
  before->options.onPressed();
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.launched.empty());
}

TEST(CustomerLocationsDialog, AFailedLoadShowsRetryAndNoAddButton) {
  LocationsApp app;
  // Set before open() so that the very first load fails and there is no earlier list to fall back
  // on.
  app.sites->failReads = true;
  app.open();
  EXPECT_TRUE(app.shows("Locations could not be loaded."));
  EXPECT_FALSE(app.has("customer-locations-add"));
  // Retry has to read the store again; with the flag cleared, the same dialog recovers without
  // being reopened.
  app.sites->failReads = false;
  app.tester.tap(find::byKey("customer-locations-retry"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.has("customer-location-l-1"));
}

TEST(CustomerLocationsDialog, ASiteInUseIsNotDeletedAndNotConfirmed) {
  LocationsApp app;
  app.guard->used = {"l-1"};
  app.open();
  app.tester.tap(find::byKey("customer-location-delete-l-1"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("This location cannot be deleted because another module uses it."));
  // The usage check comes before the confirmation, so the person is not asked about a deletion
  // that would be refused anyway.
  EXPECT_FALSE(app.shows("Delete location"));
  EXPECT_TRUE(app.sites->deleted.empty());
  // The button must be usable again after the refusal, because the site may be released later.
  EXPECT_TRUE(app.tester.isEnabled(find::byKey("customer-location-delete-l-1")));
}

TEST(CustomerLocationsDialog, CancellingTheConfirmationDeletesNothingAndConfirmingDeletes) {
  LocationsApp app;
  app.open();
  app.tester.tap(find::byKey("customer-location-delete-l-1"));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.shows("Delete location"));
  // While one site's confirmation is open, the buttons of the other rows are locked too, which
  // keeps a second operation from starting alongside it.
  EXPECT_FALSE(app.tester.isEnabled(find::byKey("customer-location-edit-l-2")));
  app.tester.tap(find::text("Cancel"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.sites->deleted.empty());
  // Cancelling must lift that lock; otherwise the list would stay dead until the dialog was
  // reopened.
  EXPECT_TRUE(app.tester.isEnabled(find::byKey("customer-location-edit-l-2")));
  app.tester.tap(find::byKey("customer-location-delete-l-1"));
  app.tester.pumpAndSettle();
  app.tester.tap(find::text("Delete"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.sites->deleted, std::vector<std::string>{"l-1"});
  EXPECT_FALSE(app.has("customer-location-l-1"));
}

// The list and its form close through their own buttons, again and again, and the list answers after each.
TEST(CustomerLocationsDialog, TheListAndItsFormCloseAndOpenAgain) {
  LocationsApp app;
  // The second round uses the same app, so state left behind by the first, such as a lock or an
  // unfinished future, would show up here.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    app.open();
    ASSERT_TRUE(app.has("customer-locations-dialog"));
    app.tester.tap(find::byKey("customer-locations-add"));
    app.tester.pumpAndSettle();
    ASSERT_TRUE(app.has("location-form"));
    // Text is typed first so that cancelling has something to discard; the empty added list at the
    // end shows that none of it was stored.
    app.tester.enterText(find::semanticsId("location-form-name"), "Magazyn");
    app.tester.tap(find::byKey("location-form-cancel"));
    app.tester.pumpAndSettle();
    EXPECT_FALSE(app.has("location-form"));
    EXPECT_TRUE(app.has("customer-location-l-1"));
    app.tester.tap(find::byKey("customer-locations-close"));
    app.tester.pumpAndSettle();
    EXPECT_FALSE(app.has("customer-locations-dialog"));
  }
  EXPECT_TRUE(app.sites->added.empty());
}

TEST(CustomerLocationForm, ANewSiteIsSavedAndTheListShowsTheBackendsId) {
  LocationsApp app;
  app.open();
  app.tester.tap(find::byKey("customer-locations-add"));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.shows("Add location"));
  // Saving with an empty name must stop at the field's own error, before the store is called.
  app.tester.tap(find::byKey("location-form-save"));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.shows("Required field"));
  EXPECT_TRUE(app.sites->added.empty());
  // The name is trimmed before it is stored, and a phone of only blanks becomes no value rather
  // than an empty text.
  app.tester.enterText(find::semanticsId("location-form-name"), "  Magazyn  ");
  app.tester.enterText(find::semanticsId("location-form-phone"), " ");
  app.tester.tap(find::byKey("location-form-save"));
  app.tester.pumpAndSettle();
  ASSERT_EQ(app.sites->added.size(), 1u);
  EXPECT_EQ(app.sites->added[0].name, "Magazyn");
  EXPECT_EQ(app.sites->added[0].customerId, "c-1");
  EXPECT_FALSE(app.sites->added[0].contactPhone);
  EXPECT_FALSE(app.has("location-form"));
  // The id "l-new" exists only in the store's rows, so finding it proves that the list was read
  // again after the save and not patched with the form's own record.
  EXPECT_TRUE(app.has("customer-location-l-new"));
}

TEST(CustomerLocationForm, AStoredSiteClosesTheFormEvenWhenTheListCannotBeReadAgain) {
  LocationsApp app;
  app.open();
  // Set only after open(), and acted on by addLocation, so the list loads normally and the write
  // itself succeeds.
  app.sites->failReadsAfterWrite = true;
  app.tester.tap(find::byKey("customer-locations-add"));
  app.tester.pumpAndSettle();
  app.tester.enterText(find::semanticsId("location-form-name"), "Magazyn");
  app.tester.tap(find::byKey("location-form-save"));
  app.tester.pumpAndSettle();
  EXPECT_EQ(app.sites->added.size(), 1u);
  EXPECT_FALSE(app.has("location-form"));
  // A failed reread must not pass for a failed save: the person would save again and store the
  // site twice. The error belongs to the list behind the form.
  EXPECT_FALSE(app.shows("The location could not be saved. Try again."));
  EXPECT_TRUE(app.shows("Locations could not be loaded."));
}

TEST(CustomerLocationForm, SwitchingOrganizationTurnsTheFormIntoTheNotice) {
  LocationsApp app;
  app.open();
  app.tester.tap(find::byKey("customer-location-edit-l-1"));
  app.tester.pumpAndSettle();
  ASSERT_TRUE(app.shows("Edit location"));
  app.switchOrganization();
  EXPECT_FALSE(app.has("location-form-save"));
  // The form lies on top of the list dialog and both check the context for themselves, so the
  // notice appears once in each.
  EXPECT_EQ(app.tester.count(find::text("These locations are no longer available in the current context.")),
            2u);
  app.tester.pumpAndSettle();
}

}  // namespace
}  // namespace talvaris::customers
