// The device controller (staleness, the keyed lock map, archive and restore outcomes, search) and the
// device reference data sources.
#include <gtest/gtest.h>

#include <deque>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/write_failure.h"
#include "src/l10n/testing/keyed_failure_text.h"
#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/testing/listed_locations.h"
#include "src/modules/devices/data/device_reference_data.h"
#include "src/modules/devices/logic/device_controller.h"
#include "src/modules/devices/testing/device_test_support.h"
#include "src/modules/devices/texts/devices_keyed_texts.h"
#include "src/platform/dashboard_module_data_revision.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::devices {
namespace {

// Drives the controller and the reference data sources against scripted stores on a hand-run event
// loop. A DevicesWorld starts with org-1 active and its list loaded; a test then changes the
// context, holds or fails store calls, runs the loop and compares the visible ids, the phase, the
// store's call log or the dashboard revision. The later tests leave the controller aside and run
// the reference data over scripted customers, locations and access answers, where read counters
// show which reads were skipped.
customers::Customer testCustomer(std::string id, std::string organization, std::string name) {
  customers::Customer c{.id = CustomerId::require(std::move(id)),
                        .serviceCompanyId = OrganizationId::require(std::move(organization))};
  c.name = std::move(name);
  return c;
}

customers::CustomerLocation testLocation(std::string id, std::string customer, std::string name) {
  customers::CustomerLocation l{.id = CustomerLocationId::require(id),
                                .customerId = CustomerId::require(customer)};
  l.name = std::move(name);
  return l;
}

using testing::FixedLabels;
using testing::makeDevice;
using testing::ScriptedDeviceStore;

// A separate base, listed first in DevicesWorld: bases are built in order, so store and labels
// exist when the world's constructor passes them as overrides. Members of DevicesWorld itself
// would be built only after that.
struct DeviceStoreHolder {
  std::shared_ptr<ScriptedDeviceStore> store = std::make_shared<ScriptedDeviceStore>();
  std::shared_ptr<FixedLabels> labels = std::make_shared<FixedLabels>();
};

struct DevicesWorld : DeviceStoreHolder, talvaris::testing::OrganizationContextTestWorld {
  DevicesWorld()
      : OrganizationContextTestWorld(
            {organizationDeviceStoreProvider.overrideWithValue(store),
             organizationDeviceReferenceLabelsSourceProvider.overrideWithValue(labels)}) {
    // d-2 has no customer and is searched by the company label, while c-404 of d-3 has no name in
    // the labels. The lower-case "viessmann" beside "Viessmann" tells case-blind search from exact
    // manufacturer names.
    store->active["org-1"] = {makeDevice("d-1", "viessmann", "c-1"), makeDevice("d-2", "Bosch"),
                              makeDevice("d-3", "Viessmann", "c-404")};
    store->archived["org-1"] = {makeDevice("d-9", "Junkers")};
    store->active["org-2"] = {makeDevice("e-1", "Daikin")};
    setContext(context(talvaris::testing::testOrganization("org-1"), "owner"));
    loop.runUntilIdle();
  }
  std::shared_ptr<DeviceController> controller() {
    return container.read(deviceControllerProvider.notifier());
  }
  std::vector<std::string> visible() {
    std::vector<std::string> ids;
    for (const Device& d : container.read(deviceControllerProvider)) ids.push_back(d.id.value());
    return ids;
  }
  kit::LoadPhase phase() { return container.read(deviceLoadStateProvider).phase; }
  int dashboardRevision(const std::string& org) {
    return container.read(
        dashboardModuleDataRevisionProvider({customers::devicesModuleKey, OrganizationId::require(org)}));
  }
  // Completes the held writes from the front, each taken off the queue first, then runs the loop
  // so that the reloads behind them finish too.
  void release() {
    while (!store->held.empty()) {
      kit::Completer<void> c = store->held.front();
      store->held.pop_front();
      c.complete();
    }
    loop.runUntilIdle();
  }
  // Sums up a future after running the loop: "pending" while unfinished, empty text on success,
  // otherwise the failure's text from the Polish table. The tests therefore read "" as success.
  template <class T>
  std::string outcome(const kit::Future<T>& f) {
    loop.runUntilIdle();
    if (!f.isReady()) return "pending";
    if (!f.hasError()) return "";
    return talvaris::testing::keyedFailureText(DevicesTexts("pl"), f.error());
  }
  // Initialized before the constructor's body, so the controller is already being listened to when
  // the body sets the first context.
  kit::ProviderSubscription<kit::NotifierProvider<DeviceController>> sub =
      container.listen(deviceControllerProvider, [] {});
};

TEST(DeviceController, LoadsAndSearchesTheOrganizationsDevices) {
  DevicesWorld world;
  EXPECT_EQ(world.phase(), kit::LoadPhase::ready);
  EXPECT_EQ(world.visible(), (std::vector<std::string>{"d-1", "d-2", "d-3"}));
  struct Search {
    const char* query;
    std::vector<std::string> ids;
  };
  // The blank query trims to nothing and shows all. "VIESS" finds both spellings, "firmy" reaches
  // d-2 through the company label, and "hala" finds nothing although l-1 is named "Hala
  // produkcyjna": location names are not searched.
  for (const Search& s :
       {Search{"   ", {"d-1", "d-2", "d-3"}}, Search{"VIESS", {"d-1", "d-3"}}, Search{"firmy", {"d-2"}},
        Search{"łowicz", {"d-1"}}, Search{"hala", {}}, Search{"sn-d-2", {"d-2"}}}) {
    SCOPED_TRACE(s.query);
    world.controller()->search(s.query, " Urządzenie firmy ");
    EXPECT_EQ(world.visible(), s.ids);
    EXPECT_EQ(world.controller()->hasActiveSearch(), !std::string(s.query).starts_with(" "));
  }
  EXPECT_EQ(world.controller()->customerNameFor(CustomerId::require("c-404")), std::nullopt);
  EXPECT_EQ(world.controller()->locationNameFor(CustomerLocationId::require("l-1")), "Hala produkcyjna");
}

TEST(DeviceController, TheArchiveToggleKeepsTheSearchAndAContextChangeResetsBoth) {
  DevicesWorld world;
  world.controller()->search("junk", "Urządzenie firmy");
  auto toggled = world.controller()->setShowingArchived(true);
  world.loop.runUntilIdle();
  EXPECT_EQ(world.store->calls.back(), "list:org-1:archived");
  EXPECT_EQ(world.visible(), std::vector<std::string>{"d-9"});
  // Kept state would show here: the query "junk" would hide the Daikin e-1, and the archive flag
  // would ask for the archived list of org-2. Both must be reset before the new load.
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  world.loop.runUntilIdle();
  EXPECT_FALSE(world.controller()->showingArchived());
  EXPECT_FALSE(world.controller()->hasActiveSearch());
  EXPECT_EQ(world.visible(), std::vector<std::string>{"e-1"});
}

TEST(DeviceController, FailingLabelsStillGiveAReadyListAndAFailingReadTheFailurePhase) {
  DevicesWorld world;
  world.labels->fail = true;
  auto reload = world.controller()->loadDevices();
  world.loop.runUntilIdle();
  EXPECT_EQ(world.phase(), kit::LoadPhase::ready);
  EXPECT_EQ(world.controller()->customerNameFor(CustomerId::require("c-1")), std::nullopt);
  // The failed read shows in the phase alone: loadDevices still completes without an error, and
  // the rows of the earlier load are gone.
  world.store->failList = std::make_exception_ptr(kit::StateError("down"));
  auto failed = world.controller()->loadDevices();
  EXPECT_EQ(world.outcome(failed), "");
  EXPECT_EQ(world.phase(), kit::LoadPhase::failure);
  EXPECT_TRUE(world.visible().empty());
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "customer"));
  EXPECT_EQ(world.phase(), kit::LoadPhase::idle);
  EXPECT_EQ(world.container.read(deviceLoadStateProvider).toString(),
            "DeviceLoadState(DeviceLoadPhase.idle)");
}

TEST(DeviceController, TheKeyedLocksRefuseABusyResourceAtOnce) {
  DevicesWorld world;
  auto revision = world.container.listen(
      dashboardModuleDataRevisionProvider({customers::devicesModuleKey, OrganizationId::require("org-1")}),
      [] {});
  // Held writes stay unfinished, so their locks stay taken while the other calls are tried.
  world.store->holdWrites = true;
  auto controller = world.controller();
  struct Second {
    const char* name;
    std::function<kit::Future<void>()> call;
    std::string outcome;
  };
  auto first = controller->updateDevice(makeDevice("d-1", "Viessmann", "c-1"));
  auto firstAdd =
      controller->addDevice({.manufacturer = "Vaillant", .model = "ecoTEC", .serialNumber = "21"});
  world.loop.runUntilIdle();
  // Taken after the first two writes have reached the store; an unchanged count later shows that
  // the refused calls never got that far.
  const std::size_t callsBefore = world.store->calls.size();
  // Update, archive and restore share one key per device, here "org-1:d-1", and the padded id "
  // d-1 " must land on it too. The second add collides although its device differs, since an add
  // is locked by its context.
  const std::vector<Second> seconds{
      {"update of the same device", [&] { return controller->updateDevice(makeDevice(" d-1 ", "X")); },
       "DeviceMutationBusyException"},
      {"archive of the same device",
       [&] { return talvaris::testing::discard(controller->archiveDevice(DeviceId::require("d-1"))); },
       "DeviceMutationBusyException"},
      {"restore of the same device", [&] { return controller->restoreDevice(DeviceId::require("d-1")); },
       "DeviceMutationBusyException"},
      {"a second add in the same context",
       [&] { return controller->addDevice({.manufacturer = "Buderus", .model = "GB", .serialNumber = "1"}); },
       "DeviceMutationBusyException"},
  };
  for (const Second& s : seconds) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(world.outcome(s.call()), s.outcome);
  }
  EXPECT_EQ(world.store->calls.size(), callsBefore);                 // the store was not called
  auto other = controller->restoreDevice(DeviceId::require("d-2"));  // another device runs
  world.loop.runUntilIdle();
  EXPECT_EQ(world.store->calls.back(), "restore:d-2");
  world.release();
  EXPECT_EQ(world.outcome(first), "");
  EXPECT_EQ(world.outcome(firstAdd), "");
  EXPECT_EQ(world.outcome(other), "");
  // One step for each of the update, the first add and the restore of d-2. Their reloads may
  // overtake one another, yet an overtaken reload still ends its write without an error, and
  // refused calls add nothing.
  EXPECT_EQ(world.dashboardRevision("org-1"), 3);

  // Tests the lock alone: a token releases only the hold it was given for, so an earlier holder
  // that lets go a second time cannot free the key under its next holder.
  DeviceMutationLocks locks;
  auto token = locks.tryAcquire("org-1:d-1");
  locks.release("org-1:d-1", *token);
  auto newer = locks.tryAcquire("org-1:d-1");
  locks.release("org-1:d-1", *token);  // a stale release leaves the newer lock
  EXPECT_TRUE(locks.isHeld("org-1:d-1"));
  locks.release("org-1:d-1", *newer);
  EXPECT_FALSE(locks.isHeld("org-1:d-1"));
}

TEST(DeviceController, ArchiveAndRestoreOutcomes) {
  using Code = DeviceArchiveBlockerCode;
  struct Case {
    const char* name;
    DeviceArchiveOutcome outcome;
    bool reloads;
  };
  for (const Case& c :
       {Case{"archived", DeviceArchiveOutcome::archivedOutcome(), true},
        Case{"blocked by a request", DeviceArchiveOutcome::blocked({Code::openServiceRequest}), false},
        Case{"blocked by all three",
             DeviceArchiveOutcome::blocked(
                 {Code::openServiceRequest, Code::activeMachineServiceWorkOrder, Code::other}),
             false}}) {
    SCOPED_TRACE(c.name);
    DevicesWorld world;
    auto revision = world.container.listen(
        dashboardModuleDataRevisionProvider({customers::devicesModuleKey, OrganizationId::require("org-1")}),
        [] {});
    world.store->archiveOutcome = c.outcome;
    // Counted before the archive because building the world has already read the list; only the
    // difference belongs to this call.
    const std::size_t lists = std::count_if(world.store->calls.begin(), world.store->calls.end(),
                                            [](const std::string& s) { return s.starts_with("list:"); });
    auto archived = world.controller()->archiveDevice(DeviceId::require("d-2"));
    world.loop.runUntilIdle();
    ASSERT_TRUE(archived.isReady());
    // Each case gives a value and not an error: a blocked archive is a normal result that names
    // its blockers.
    EXPECT_EQ(archived.value(), c.outcome);
    const std::size_t after = std::count_if(world.store->calls.begin(), world.store->calls.end(),
                                            [](const std::string& s) { return s.starts_with("list:"); });
    EXPECT_EQ(after - lists, c.reloads ? 1u : 0u);
    EXPECT_EQ(world.dashboardRevision("org-1"), c.reloads ? 1 : 0);
  }
}

// A write that was stored but whose list reload failed says so apart from a failed write: the list shows
// its failure and the caller must not offer the write again.
TEST(DeviceController, AWriteWhoseReloadFailsIsReportedAsStored) {
  struct Case {
    const char* name;
    std::function<kit::Future<void>(DeviceController&)> write;
    const char* stored;
  };
  const std::vector<Case> cases = {
      {"add",
       [](DeviceController& c) {
         return c.addDevice({.manufacturer = "Buderus", .model = "GB", .serialNumber = "1"});
       },
       "add:Buderus"},
      {"update", [](DeviceController& c) { return c.updateDevice(makeDevice("d-2", "Bosch")); },
       "update:d-2"},
      {"archive",
       [](DeviceController& c) {
         return talvaris::testing::discard(c.archiveDevice(DeviceId::require("d-2")));
       },
       "archive:d-2"},
      {"restore", [](DeviceController& c) { return c.restoreDevice(DeviceId::require("d-9")); },
       "restore:d-9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DevicesWorld world;
    // Set once the world has loaded, so the next list read, the reload behind the write, is the
    // one that fails; the write itself goes through.
    world.store->failList = std::make_exception_ptr(kit::StateError("list unavailable"));
    auto written = c.write(*world.controller());
    world.loop.runUntilIdle();
    ASSERT_TRUE(written.isReady());
    ASSERT_TRUE(written.hasError());
    EXPECT_THROW(std::rethrow_exception(written.error()), StoredWriteReloadFailed);
    EXPECT_EQ(world.outcome(written), "devicesReloadFailed");
    // Exactly one store call: the write was made, and not tried again after the reload failed.
    EXPECT_EQ(std::count(world.store->calls.begin(), world.store->calls.end(), c.stored), 1);
    EXPECT_EQ(world.phase(), kit::LoadPhase::failure);
  }
}

TEST(DeviceController, AContextChangeDuringAnArchiveSupersedesItAndLoadsTheNewOrganization) {
  DevicesWorld world;
  auto revision = world.container.listen(
      dashboardModuleDataRevisionProvider({customers::devicesModuleKey, OrganizationId::require("org-1")}),
      [] {});
  world.store->holdWrites = true;
  auto archived = world.controller()->archiveDevice(DeviceId::require("d-2"));
  world.loop.runUntilIdle();
  // Changes the workspace while the store still holds the archive, which moves the controller's
  // mutation generation on; the answer that release() then delivers belongs to a stale context.
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  world.release();  // the backend archived the device all the same
  EXPECT_EQ(world.outcome(archived), "DeviceMutationSupersededException");
  EXPECT_EQ(world.visible(), std::vector<std::string>{"e-1"});
  // Stays 0 although the store did the archive: the check for a superseded write comes before the
  // dashboard mark.
  EXPECT_EQ(world.dashboardRevision("org-1"), 0);
  // The lock went with the write: a new archive of that device runs.
  world.store->holdWrites = false;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  EXPECT_EQ(world.outcome(world.controller()->archiveDevice(DeviceId::require("d-2"))), "");
}

TEST(DeviceController, ManufacturersAreDistinctAndSortedByCodeUnits) {
  DevicesWorld world;
  auto names = world.controller()->getManufacturers();
  world.loop.runUntilIdle();
  ASSERT_TRUE(names.isReady());
  // Code unit order puts "V" (86) before "v" (118), so the two spellings stay apart and the
  // lower-case one comes last.
  EXPECT_EQ(names.value(), (std::vector<std::string>{"Bosch", "Viessmann", "viessmann"}));
  auto found = world.controller()->getById(DeviceId::require("d-2"));
  world.loop.runUntilIdle();
  ASSERT_TRUE(found.value().has_value());
  // Under the customer role the manufacturer read and the add below are both refused, and the
  // refusal arrives in the future, not as a throw at the call.
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "customer"));
  const kit::Future<std::vector<std::string>> refusedRead = world.controller()->getManufacturers();
  EXPECT_EQ(world.outcome(refusedRead), "Brak aktywnej organizacji w sesji.");
  EXPECT_EQ(writeFailureKeyOf(refusedRead.error(), WriteOutcome::denied), "devicesNoOrganization");
  const kit::Future<void> refusedAdd =
      world.controller()->addDevice({.manufacturer = "A", .model = "B", .serialNumber = "C"});
  EXPECT_EQ(world.outcome(refusedAdd), "Brak aktywnej organizacji w sesji.");
  EXPECT_EQ(writeFailureKeyOf(refusedAdd.error(), WriteOutcome::denied), "devicesNoOrganization");
}

// --- reference data ---

struct ScriptedCustomers final : customers::CustomerStore {
  // Handed out whole whatever organization is asked for, so a row missing from a result was
  // dropped by the source under test.
  std::vector<customers::Customer> rows;
  bool fail = false;
  // mutable because the store's read methods are const. It is raised before the failure branch, so
  // a failing read counts as a read.
  mutable int reads = 0;
  kit::Future<std::vector<customers::Customer>> getForCompany(OrganizationId o, bool a) const override {
    return getForOrganization(o, a);
  }
  kit::Future<std::vector<customers::Customer>> getForOrganization(OrganizationId, bool) const override {
    ++reads;
    if (fail)
      return kit::Future<std::vector<customers::Customer>>::failed(
          std::make_exception_ptr(kit::StateError("customers")));
    return kit::Future<std::vector<customers::Customer>>::ready(rows);
  }
  kit::Future<std::optional<customers::Customer>> getByIdForOrganization(CustomerId, OrganizationId,
                                                                         bool) const override {
    return kit::Future<std::optional<customers::Customer>>::ready(std::nullopt);
  }
};

struct ScriptedLocations final : customers::testing::ListedLocations {
  bool fail = false;
  mutable int reads = 0;
  // Ignores the customer ids it is given, as ScriptedCustomers ignores the organization; l-9 of
  // the foreign c-9 is thus offered on each successful read, and the source has to leave it out.
  kit::Future<std::vector<customers::CustomerLocation>> getForCustomers(
      std::vector<CustomerId>) const override {
    ++reads;
    if (fail) {
      return kit::Future<std::vector<customers::CustomerLocation>>::failed(
          std::make_exception_ptr(kit::StateError("sites")));
    }
    return kit::Future<std::vector<customers::CustomerLocation>>::ready(rows);
  }
};

// A failing check is a third answer, apart from a refusal: the part it was asked for reports a
// failure, where a refusal reports not granted.
enum class Access { yes, no, fails };

struct ScriptedAccess final : DeviceOptionalIntegrationAccess {
  Access customers = Access::yes, locations = Access::yes;
  static kit::Future<bool> answer(Access a) {
    if (a == Access::fails)
      return kit::Future<bool>::failed(std::make_exception_ptr(kit::StateError("access")));
    return kit::Future<bool>::ready(a == Access::yes);
  }
  kit::Future<bool> isCustomersAvailable() const override { return answer(customers); }
  kit::Future<bool> isLocationsAvailable() const override { return answer(locations); }
};

TEST(DeviceReferenceData, EachPartIsLoadedNotGrantedOrFailed) {
  using S = DeviceFormReferenceDataState;
  // One row gives the access answers and read faults, then the expected states, option counts,
  // label presence and store reads. The label numbers are only compared with zero.
  struct Case {
    const char* name;
    Access customers, locations;
    bool customerReadFails, locationReadFails, noCustomers;
    S customersState, locationsState;
    std::size_t customerOptions, locationOptions, labelCustomers, labelLocations;
    int customerReads, locationReads;
  };
  // Locations depend on customers. With customers refused, or their check failing, locations are
  // not granted and nothing is read. With the customer read failing, locations fail too if they
  // are usable and are not granted otherwise, again without a site read. With no customers there
  // is nobody to ask sites for, so locations count as loaded after 0 reads. A failing location
  // check or read leaves the customers loaded.
  const std::vector<Case> cases{
      {"both usable", Access::yes, Access::yes, false, false, false, S::loaded, S::loaded, 2, 1, 2, 1, 1, 1},
      {"customers not usable", Access::no, Access::yes, false, false, false, S::notGranted, S::notGranted, 0,
       0, 0, 0, 0, 0},
      {"locations not usable", Access::yes, Access::no, false, false, false, S::loaded, S::notGranted, 2, 0,
       2, 0, 1, 0},
      {"no customers", Access::yes, Access::yes, false, false, true, S::loaded, S::loaded, 0, 0, 0, 0, 1, 0},
      {"the site read fails", Access::yes, Access::yes, false, true, false, S::loaded, S::failure, 2, 0, 2, 0,
       1, 1},
      {"the customer read fails", Access::yes, Access::yes, true, false, false, S::failure, S::failure, 0, 0,
       0, 0, 1, 0},
      {"the customer read fails without locations", Access::yes, Access::no, true, false, false, S::failure,
       S::notGranted, 0, 0, 0, 0, 1, 0},
      {"the customers check fails", Access::fails, Access::yes, false, false, false, S::failure,
       S::notGranted, 0, 0, 0, 0, 0, 0},
      {"the locations check fails", Access::yes, Access::fails, false, false, false, S::loaded, S::failure, 2,
       0, 2, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    talvaris::testing::TestWorld world;
    auto customers = std::make_shared<ScriptedCustomers>();
    auto locations = std::make_shared<ScriptedLocations>();
    auto access = std::make_shared<ScriptedAccess>();
    access->customers = c.customers;
    access->locations = c.locations;
    customers->fail = c.customerReadFails;
    locations->fail = c.locationReadFails;
    if (!c.noCustomers) {
      // Of these three rows c-9 belongs to org-2, so org-1 gets 2 options; of the two sites below
      // l-9 hangs on c-9, which leaves 1.
      customers->rows = {testCustomer("c-1", "org-1", "Ciepłownia"),
                         testCustomer("c-2", "org-1", "Mleczarnia"), testCustomer("c-9", "org-2", "Obca")};
    }
    locations->rows = {testLocation("l-1", "c-1", "Kotłownia"), testLocation("l-9", "c-9", "Obcy")};
    // The optional-integration source wraps the customer-bound one and puts the access answers in
    // front of it, so refused customers show as 0 reads in both stores.
    auto form = std::make_shared<OptionalIntegrationOrganizationDeviceFormReferenceDataSource>(
        std::make_shared<LegacyCustomerBoundOrganizationDeviceFormReferenceDataSource>(customers, locations),
        access);
    auto labels = std::make_shared<OptionalIntegrationOrganizationDeviceReferenceLabelsSource>(
        std::make_shared<LegacyCustomerBoundOrganizationDeviceReferenceLabelsSource>(customers, locations),
        access);
    auto data = form->getForOrganization(OrganizationId::require("org-1"));
    world.loop.runUntilIdle();
    // The future succeeds in each case, failing reads included; the failure is carried in the two
    // states.
    ASSERT_TRUE(data.isReady() && !data.hasError());
    EXPECT_EQ(data.value().customersState(), c.customersState);
    EXPECT_EQ(data.value().locationsState(), c.locationsState);
    EXPECT_EQ(data.value().customers().size(), c.customerOptions);
    EXPECT_EQ(data.value().locations().size(), c.locationOptions);
    // Checked before the labels source runs, because both sources share these stores and it would
    // add its own reads.
    EXPECT_EQ(customers->reads, c.customerReads);
    EXPECT_EQ(locations->reads, c.locationReads);
    auto names = labels->getForOrganization(OrganizationId::require("org-1"));
    world.loop.runUntilIdle();
    ASSERT_TRUE(names.isReady() && !names.hasError());
    EXPECT_EQ(names.value().customerNameFor(CustomerId::require("c-2")).has_value(), c.labelCustomers > 0);
    EXPECT_EQ(names.value().locationNameFor(CustomerLocationId::require("l-1")).has_value(),
              c.labelLocations > 0);
    // Expected in each case, also when both stores answer: a name from another organization's
    // customer or site must not reach the labels.
    EXPECT_FALSE(names.value().customerNameFor(CustomerId::require("c-9")).has_value());
    EXPECT_FALSE(names.value().locationNameFor(CustomerLocationId::require("l-9")).has_value());
  }
  // Rows given together with a failure state are not handed out, so a caller that looks only at
  // the options cannot offer entries from a failed load.
  DeviceFormReferenceData failed(DeviceFormReferenceData::Parts{
      .customers = {{CustomerId::require("c-1"), "A"}},
      .locations = {{CustomerLocationId::require("l-1"), CustomerId::require("c-1"), "B"}},
      .customersState = S::failure,
      .locationsState = S::failure});
  EXPECT_TRUE(failed.customers().empty());
  EXPECT_TRUE(failed.locationsForCustomer(CustomerId::require("c-1")).empty());
  EXPECT_EQ((DeviceFormCustomerOption{CustomerId::require("c-1"), "A"}.toString()),
            "DeviceFormCustomerOption(id: c-1, displayName: A)");
}

// A customer's sites in the form are the sites naming that customer; the other customers' stay out.
TEST(DeviceFormReferenceData, ACustomersSitesAreTheOnesNamingIt) {
  // Leaves both states at their defaults, under which the rows are handed out. l-1 and l-3 name
  // c-1 with l-2 between them, and the expected ids keep the order given here.
  const DeviceFormReferenceData data(DeviceFormReferenceData::Parts{
      .customers = {{CustomerId::require("c-1"), "A"}, {CustomerId::require("c-2"), "B"}},
      .locations = {{CustomerLocationId::require("l-1"), CustomerId::require("c-1"), "Hala"},
                    {CustomerLocationId::require("l-2"), CustomerId::require("c-2"), "Biuro"},
                    {CustomerLocationId::require("l-3"), CustomerId::require("c-1"), "Magazyn"}}});
  struct Row {
    const char* name;
    const char* customer;
    std::vector<std::string> sites;
  };
  for (const Row& row : std::vector<Row>{{"the first customer", "c-1", {"l-1", "l-3"}},
                                         {"the second customer", "c-2", {"l-2"}},
                                         {"a customer without sites", "c-9", {}}}) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> ids;
    for (const DeviceFormLocationOption& site : data.locationsForCustomer(CustomerId::require(row.customer)))
      ids.push_back(site.id.value());
    EXPECT_EQ(ids, row.sites);
  }
}

}  // namespace
}  // namespace talvaris::devices
