// The form's reference data: per-integration states, devices offered only with their loaded customer, the
// display names, and the provider per fingerprint (not granted until a member's keys arrive, dropped when
// the context changes during the read).
#include "src/modules/service_requests/data/service_request_reference_data.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/core/errors.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/service_requests/testing/service_request_test_support.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

namespace talvaris::service_requests {
namespace {

using State = ServiceRequestReferenceDataState;

// Both checks answer from public fields with futures that are already settled. A case therefore
// picks granted, refused or failed by plain assignment, as long as it does so before the source
// asks.
struct FixedAccess final : ServiceRequestOptionalIntegrationAccess {
  std::optional<bool> customers = true;  // none: the check fails
  std::optional<bool> devices = true;
  // Three answers come out of one optional: true and false give a ready future, while an empty
  // value gives a failed one. The difference matters because a refused check must end in
  // notGranted and a broken one in failure.
  static kit::Future<bool> answer(std::optional<bool> value) {
    if (!value) return kit::Future<bool>::failed(std::make_exception_ptr(kit::StateError("access")));
    return kit::Future<bool>::ready(*value);
  }
  kit::Future<bool> isCustomersAvailable() const override { return answer(customers); }
  kit::Future<bool> isDevicesAvailable() const override { return answer(devices); }
};

// Returns its rows whatever organization is asked for. Leaving out the customer of org-2 is
// therefore the work of the source under test, and this fake must not start filtering or that
// check would prove nothing.
struct ListedCustomers final : customers::CustomerStore {
  std::vector<customers::Customer> rows;
  bool fail = false;
  // The failure travels inside the future and is not thrown from the call, so the source has to
  // handle it where it awaits the read.
  kit::Future<std::vector<customers::Customer>> getForCompany(OrganizationId, bool) const override {
    if (fail)
      return kit::Future<std::vector<customers::Customer>>::failed(
          std::make_exception_ptr(kit::StateError("c")));
    return kit::Future<std::vector<customers::Customer>>::ready(rows);
  }
  // Delegates so that both list reads share the rows and the fail switch, whichever of the two the
  // source calls.
  kit::Future<std::vector<customers::Customer>> getForOrganization(OrganizationId o, bool a) const override {
    return getForCompany(o, a);
  }
  // Finds nothing by id, so a customer can reach the form data only through a list read.
  kit::Future<std::optional<customers::Customer>> getByIdForOrganization(CustomerId, OrganizationId,
                                                                         bool) const override {
    return kit::Future<std::optional<customers::Customer>>::ready(std::nullopt);
  }
};

// Only the list read can be steered. The writes below succeed without touching the rows, since
// they are here to satisfy the interface.
struct ListedDevices final : devices::OrganizationDeviceStore {
  std::vector<devices::Device> rows;
  bool fail = false;
  kit::Future<std::vector<devices::Device>> getForOrganization(OrganizationId, bool) const override {
    if (fail)
      return kit::Future<std::vector<devices::Device>>::failed(std::make_exception_ptr(kit::StateError("d")));
    return kit::Future<std::vector<devices::Device>>::ready(rows);
  }
  kit::Future<std::optional<devices::Device>> getByIdForOrganization(DeviceId,
                                                                     OrganizationId) const override {
    return kit::Future<std::optional<devices::Device>>::ready(std::nullopt);
  }
  kit::Future<void> addForOrganization(OrganizationId, devices::NewDevice) const override {
    return kit::Future<void>::ready();
  }
  kit::Future<void> updateForOrganization(OrganizationId, devices::Device) const override {
    return kit::Future<void>::ready();
  }
  kit::Future<devices::DeviceArchiveOutcome> archiveForOrganization(DeviceId, OrganizationId) const override {
    return kit::Future<devices::DeviceArchiveOutcome>::ready({});
  }
  kit::Future<void> restoreForOrganization(DeviceId, OrganizationId) const override {
    return kit::Future<void>::ready();
  }
};

customers::Customer customer(std::string id, std::string org, std::string name) {
  customers::Customer c{.id = CustomerId::require(std::move(id)),
                        .serviceCompanyId = OrganizationId::require(std::move(org))};
  c.name = std::move(name);
  return c;
}

// An empty customerId makes a device that belongs to no customer, the kind that stays on offer
// even when the customers are missing. The tests compare ids only, so the model and the serial
// number can be the same for each device.
devices::Device device(std::string id, std::optional<std::string> customerId,
                       std::string manufacturer = "Viessmann") {
  devices::Device d{.id = DeviceId::require(id)};
  if (customerId) d.customerId = CustomerId::require(*customerId);
  d.manufacturer = std::move(manufacturer);
  d.model = "Vitodens";
  d.serialNumber = "SN-1";
  return d;
}

// One source with its access checks and stores. The parts are held by shared pointers, so a case
// can change their fields after construction and the source still sees the change in load().
struct SourceWorld {
  kit::ManualEventLoop loop;
  std::shared_ptr<FixedAccess> access = std::make_shared<FixedAccess>();
  std::shared_ptr<ListedCustomers> customers = std::make_shared<ListedCustomers>();
  std::shared_ptr<ListedDevices> devices = std::make_shared<ListedDevices>();
  // These count how often a store factory runs, not how often a store is read. They show that no
  // store is built for an integration that is not granted.
  int customerStoresMade = 0;
  int deviceStoresMade = 0;
  SourceWorld() {
    // load() asks for org-1, so of these two rows only c-1 may be offered.
    customers->rows = {customer("c-1", "org-1", "Mleczarnia Łowicz"), customer("c-x", "org-2", "Obca firma")};
    // The three devices cover the three relations to the customer list: d-own has no customer,
    // d-c1 points to the listed c-1, and d-archived-customer points to c-9, which is in no list.
    devices->rows = {device("d-own", std::nullopt), device("d-c1", "c-1"),
                     device("d-archived-customer", "c-9")};
  }
  // Builds a new source and runs one read to its end. The factories capture this world by pointer,
  // which holds because the source is a local that does not leave the call. Calling value() also
  // demands that a failed check or read was turned into a state and did not fail the whole future.
  ServiceRequestFormReferenceData load() {
    auto source = OptionalIntegrationOrganizationServiceRequestFormReferenceDataSource::lazy(
        access,
        [this] {
          ++customerStoresMade;
          return std::shared_ptr<const customers::CustomerStore>(customers);
        },
        [this] {
          ++deviceStoresMade;
          return std::shared_ptr<const devices::OrganizationDeviceStore>(devices);
        });
    kit::Future<ServiceRequestFormReferenceData> data =
        source->getForOrganization(OrganizationId::require("org-1"));
    // The future may be read only after the loop has gone idle, because the source's continuations
    // run on it.
    loop.runUntilIdle();
    return data.value();
  }
};

// Keeps the order of the data, so comparing the result also fixes the order in which devices are
// offered.
std::vector<std::string> deviceIds(const ServiceRequestFormReferenceData& data) {
  std::vector<std::string> ids;
  for (const auto& d : data.devices()) ids.push_back(d.id.value());
  return ids;
}

TEST(ServiceRequestReferenceData, EachIntegrationHasItsOwnState) {
  struct Case {
    const char* name;
    // An empty value here makes the access check itself fail, as in FixedAccess.
    std::optional<bool> customers, devices;
    bool customerReadFails, deviceReadFails;
    State customersState, devicesState;
    std::vector<std::string> devicesOffered;
    // A store is made once its check has granted access, even if the read then fails (1), and is
    // not made after a refused or failed check (0).
    int customerStores, deviceStores;
  };
  // The device list depends on the customer state. When the customer read fails, c-1 is not known,
  // so d-c1 is dropped along with d-archived-customer and only d-own is left, while devicesState
  // stays loaded.
  const std::vector<Case> cases{
      {"both granted: a device of a customer outside the list is left out",
       true,
       true,
       false,
       false,
       State::loaded,
       State::loaded,
       {"d-own", "d-c1"},
       1,
       1},
      {"customers off, devices on: only the organization's own devices",
       false,
       true,
       false,
       false,
       State::notGranted,
       State::loaded,
       {"d-own"},
       0,
       1},
      {"a failed customer read keeps the devices without customer",
       true,
       true,
       true,
       false,
       State::failure,
       State::loaded,
       {"d-own"},
       1,
       1},
      {"a failed access check of devices",
       true,
       std::nullopt,
       false,
       false,
       State::loaded,
       State::failure,
       {},
       1,
       0},
      {"a failed device read", true, true, false, true, State::loaded, State::failure, {}, 1, 1},
      {"nothing granted: no store is made",
       false,
       false,
       false,
       false,
       State::notGranted,
       State::notGranted,
       {},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case starts the counters at zero and carries no fail switch over from
    // the case before.
    SourceWorld world;
    world.access->customers = c.customers;
    world.access->devices = c.devices;
    world.customers->fail = c.customerReadFails;
    world.devices->fail = c.deviceReadFails;
    ServiceRequestFormReferenceData data = world.load();
    EXPECT_EQ(data.customersState(), c.customersState);
    EXPECT_EQ(data.devicesState(), c.devicesState);
    EXPECT_EQ(deviceIds(data), c.devicesOffered);
    EXPECT_EQ(world.customerStoresMade, c.customerStores);
    EXPECT_EQ(world.deviceStoresMade, c.deviceStores);
    if (c.customersState == State::loaded) {
      // The size must be asserted before the element is read: an empty list would make the index
      // below invalid. A failure here ends the whole test, so later cases are not run.
      ASSERT_EQ(data.customers().size(), 1u) << "only the organization's own customers";
      EXPECT_EQ(data.customers()[0],
                (ServiceRequestCustomerOption{CustomerId::require("c-1"), "Mleczarnia Łowicz"}));
    }
  }
  // Customer rows passed together with a failure state are not handed out, while the devices,
  // whose state is loaded, keep their row. The rule is kept by the data object itself and not only
  // by the source.
  ServiceRequestFormReferenceData failed(State::failure, State::loaded, {{CustomerId::require("c-1"), "x"}},
                                         {{DeviceId::require("d-1"), std::nullopt, "y"}});
  EXPECT_TRUE(failed.customers().empty());
  EXPECT_EQ(failed.devices().size(), 1u);
}

TEST(ServiceRequestReferenceData, DeviceDisplayNames) {
  struct Case {
    const char* manufacturer;
    const char* model;
    const char* serial;
    const char* shown;
  };
  // Parts are trimmed and blank ones skipped. The serial number stands in parentheses only behind
  // another part: " 7543 " becomes "(7543)" after the model, but plain "7543" when it is alone.
  // With all three blank the device id d-42 is shown.
  for (const Case& c :
       {Case{" Viessmann ", "Vitodens 200-W", " 7543 ", "Viessmann Vitodens 200-W (7543)"},
        Case{"", "  ", "7543", "7543"}, Case{"Bosch", "", "", "Bosch"}, Case{" ", "", " ", "d-42"}}) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(serviceRequestDeviceDisplayName(DeviceId::require("d-42"), c.manufacturer, c.model, c.serial),
              c.shown);
  }
}

// A source whose reads wait until the test lets them go.
struct HeldSource final : OrganizationServiceRequestFormReferenceDataSource {
  // Mutable because the read is const. Each read appends one completer, so the size is the number
  // of reads made and the index is their order.
  mutable std::vector<kit::Completer<ServiceRequestFormReferenceData>> held;
  kit::Future<ServiceRequestFormReferenceData> getForOrganization(OrganizationId) const override {
    held.emplace_back();
    return held.back().future();
  }
};

// A base class of its own, because bases are constructed before members. ProviderWorld hands the
// source to its second base's constructor, and a plain member would not exist yet at that point.
struct HeldSourceHolder {
  std::shared_ptr<HeldSource> source = std::make_shared<HeldSource>();
};

// The order of the bases matters: HeldSourceHolder has to come first so that source is set when
// the override list is built.
struct ProviderWorld : HeldSourceHolder, testing::ServiceRequestsWorld {
  ProviderWorld()
      : ServiceRequestsWorld({organizationServiceRequestFormReferenceDataSourceProvider.overrideWithValue(
            std::shared_ptr<const OrganizationServiceRequestFormReferenceDataSource>(source))}) {
    signIn(talvaris::testing::testProfile("p1"));
  }
  // Gives an equal value on each call, so a test can complete a read with one copy and compare the
  // result with another.
  static ServiceRequestFormReferenceData loaded() {
    return ServiceRequestFormReferenceData(State::loaded, State::notGranted,
                                           {{CustomerId::require("c-1"), "Mleczarnia"}});
  }
  // Derives the fingerprint from a context of its own and does not make that context active;
  // setContext does that. The organization and role must match the ones set there if the
  // fingerprint is to count as active. The dereference needs a context from which a fingerprint
  // can be made.
  ActiveOrganizationContextFingerprint fingerprint(const std::string& org, const std::string& role) {
    PlatformContext c = context(talvaris::testing::testOrganization(org), role);
    return *ActiveOrganizationContextFingerprint::tryFrom(&c);
  }
};

TEST(ServiceRequestReferenceData, AMemberGetsNotGrantedUntilTheKeysArriveThenTheData) {
  ProviderWorld world;
  // The failure must be in place before the context is set and the loop runs, so that the first
  // capability read meets it and the member is left without keys.
  world.backend->inject(
      "POST", std::string("/rest/v1/rpc/") + talvaris::testing::OrganizationContextTestWorld::capabilitiesRpc,
      kit::backend::testing::InjectedFailure::postgres("XX000"));
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "member"));
  const auto fp = world.fingerprint("org-1", "member");
  // The subscription is held to the end of the test so the provider stays in use between the
  // reads. Its callback is empty because the test looks at the value itself after each run of the
  // loop.
  auto sub = world.container.listen(serviceRequestFormReferenceDataProvider(fp),
                                    [](const kit::AsyncValue<ServiceRequestFormReferenceData>&) {});
  world.loop.runUntilIdle();
  const auto* first = world.container.read(serviceRequestFormReferenceDataProvider(fp)).valueOrNull();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, ServiceRequestFormReferenceData::notGranted());
  // The value came without a read of the source, so nothing was asked for on behalf of a member
  // whose rights were unknown.
  EXPECT_TRUE(world.source->held.empty());
  // The keys arrive with the view capability: the provider reads the source.
  world.container.read(organizationMemberCapabilityRefreshTickProvider.notifier())->update([](int t) {
    return t + 1;
  });
  // The first run takes the provider through the refreshed keys to its read, which then waits in
  // held. Only a second run, after complete(), can deliver the data.
  world.loop.runUntilIdle();
  ASSERT_EQ(world.source->held.size(), 1u);
  world.source->held[0].complete(ProviderWorld::loaded());
  world.loop.runUntilIdle();
  const auto* data = world.container.read(serviceRequestFormReferenceDataProvider(fp)).valueOrNull();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(*data, ProviderWorld::loaded());
}

TEST(ServiceRequestReferenceData, AReadThatOutlivesItsContextGivesNotGranted) {
  ProviderWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  const auto fp = world.fingerprint("org-1", "owner");
  kit::Future<ServiceRequestFormReferenceData> pending =
      world.container.read(serviceRequestFormReferenceDataProvider(fp).future());
  world.loop.runUntilIdle();
  // The read must really be under way before the context changes. Otherwise the test would pass
  // through the check made ahead of the read and miss the one made after it.
  ASSERT_EQ(world.source->held.size(), 1u);
  // The order is the point of the test: the context moves to org-2 first, and only then does the
  // read for org-1 return loaded data.
  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  world.source->held[0].complete(ProviderWorld::loaded());
  world.loop.runUntilIdle();
  ASSERT_TRUE(pending.isReady());
  // Two endings are accepted, an error or notGranted. What must not come out is the loaded data of
  // org-1.
  if (!pending.hasError()) {
    EXPECT_EQ(pending.value(), ServiceRequestFormReferenceData::notGranted());
  }
  // A fingerprint that is not the active one is not granted without a read.
  const std::size_t reads = world.source->held.size();
  kit::Future<ServiceRequestFormReferenceData> stale =
      world.container.read(serviceRequestFormReferenceDataProvider(fp).future());
  world.loop.runUntilIdle();
  ASSERT_TRUE(stale.isReady());
  EXPECT_EQ(stale.value(), ServiceRequestFormReferenceData::notGranted());
  // The fingerprint of org-1 is asked for while org-2 is active, and the unchanged count shows
  // that the source was not called again.
  EXPECT_EQ(world.source->held.size(), reads);
}

}  // namespace
}  // namespace talvaris::service_requests
