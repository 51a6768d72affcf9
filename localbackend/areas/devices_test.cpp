// The devices area seeds a fake backend that the device store and the device controller read and write
// through the real client.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/devices/logic/device_controller.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

// The device calls answer the organization's staff: the demo owner, on the wire.
struct DevicesAreaWorld : SignedInAreaWorld {
  DevicesAreaWorld() : SignedInAreaWorld({"accounts", "devices"}) {}
  OrganizationId org = OrganizationId::require(demo::kOrganizationId);
};

// One world runs through the whole cycle of list, archive, restore, edit and add. The steps build
// on each other: `first` is read once, and its version is used again later.
TEST(DevicesArea, TheStoreReadsAndWritesTheDemoDevices) {
  DevicesAreaWorld world;
  devices::SupabaseOrganizationDeviceStore store(world.client);
  auto active = store.getForOrganization(world.org, false);
  // The store's answers arrive through the event loop, so each call is followed by running it
  // until idle. Before that the result would still be pending.
  world.loop.runUntilIdle();
  ASSERT_TRUE(active.hasValue()) << (active.hasError() ? "failed" : "pending");
  const std::vector<devices::Device>& devices = active.value();
  // A lower bound, so the demo table, 25 devices at present, can change without breaking the test.
  ASSERT_GE(devices.size(), 20u);
  // Counts the devices without a customer. The two bounds require both kinds to be present; the
  // seed has 8 company devices among its 25.
  std::size_t company = 0;
  for (const devices::Device& d : devices) company += d.customerId ? 0 : 1;
  EXPECT_GT(company, 0u);
  EXPECT_LT(company, devices.size());

  // A copy holding the seeded updated_at, which serves as the expected version in the updates
  // further down.
  const devices::Device first = devices.front();
  auto archived = store.archiveForOrganization(first.id, world.org);
  world.loop.runUntilIdle();
  ASSERT_TRUE(archived.hasValue());
  EXPECT_TRUE(archived.value().archived);
  auto archive = store.getForOrganization(world.org, true);
  world.loop.runUntilIdle();
  // The seed archives nothing, so exactly the device archived above must come back.
  ASSERT_EQ(archive.value().size(), 1u);
  auto restored = store.restoreForOrganization(first.id, world.org);
  world.loop.runUntilIdle();
  EXPECT_TRUE(restored.hasValue());

  // Works with the version read at the start because neither archiving nor restoring moves
  // updated_at.
  devices::DeviceChanges changes;
  changes.model = "Vitodens 222-F";
  devices::Device edited = first.copyWith(changes);
  auto updated = store.updateForOrganization(world.org, edited);
  world.loop.runUntilIdle();
  EXPECT_TRUE(updated.hasValue());
  // `edited` still carries the seeded stamp, while the first update moved the stored one to
  // 2026-02-17. The backend answers 40001, which the store has to surface as its own conflict
  // exception.
  auto stale = store.updateForOrganization(world.org, edited);  // the old version again
  world.loop.runUntilIdle();
  ASSERT_TRUE(stale.hasError());
  EXPECT_THROW(std::rethrow_exception(stale.error()), devices::DeviceUpdateConflictException);

  // No customer is set, so this adds a company device and the backend has no reference to check.
  devices::NewDevice fresh;
  fresh.manufacturer = "Junkers";
  fresh.model = "Cerapur Smart";
  fresh.serialNumber = "JK-2026-0001";
  auto added = store.addForOrganization(world.org, fresh);
  world.loop.runUntilIdle();
  EXPECT_TRUE(added.hasValue());
}

TEST(DevicesArea, TheControllerLoadsTheDemoOrganizationAndItsCustomersLocations) {
  DevicesAreaWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization(demo::kOrganizationId), "owner"));
  // Held until the end of the test, so that the controller is being listened to while the loop
  // runs and the states below are read.
  auto sub = world.container.listen(devices::deviceControllerProvider, [] {});
  world.loop.runUntilIdle();
  EXPECT_EQ(world.container.read(devices::deviceLoadStateProvider).phase, kit::LoadPhase::ready);
  EXPECT_GE(world.container.read(devices::deviceControllerProvider).size(), 20u);

  auto customers =
      world.container.read(customers::devicesCustomerStoreProvider)->getForOrganization(world.org);
  world.loop.runUntilIdle();
  ASSERT_TRUE(customers.hasValue());
  // The customer at position 0 has the fixed portal id. Finding it here shows that the seeded
  // table and the demo ids agree.
  bool portal = false;
  std::vector<CustomerId> ids;
  for (const customers::Customer& c : customers.value()) {
    portal |= c.id == demo::kPortalCustomerId;
    ids.push_back(c.id);
  }
  EXPECT_TRUE(portal);
  auto sites = world.container.read(customers::devicesCustomerLocationStoreProvider)->getForCustomers(ids);
  world.loop.runUntilIdle();
  ASSERT_TRUE(sites.hasValue());
  // The five seeded customers have 2, 1, 2, 2 and 1 sites, eight in all, so the bound leaves room
  // for changes.
  EXPECT_GE(sites.value().size(), 5u);
}

// Each case names the caller, the RPC, its parameters and the expected error code, with "none" for
// a call that must succeed.
TEST(DevicesArea, TheCallsRefuseWhomTheyMust) {
  // Looked up in a seeded backend rather than written out. Ids follow from positions, so the same
  // one is valid in the worlds the cases run in.
  const std::string device = lookUpSeeded([](const kit::backend::testing::FakeBackend& seeded) {
    return firstIdOf(seeded, "devices", [](const kit::Json&) { return true; });
  });
  const char* kUnknown = "a3b5c7d9-e1f3-4000-8000-00000000dead";
  auto one = [](const std::string& id) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId}, {"device_id_input", id}};
  };
  // Customer and location are left out, so these updates pass the reference check and the outcome
  // depends only on the caller, the id and the version.
  auto update = [](const std::string& id, const char* expected) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"device_id_input", id},
                     {"expected_updated_at_input", expected},
                     {"manufacturer_input", "Viessmann"},
                     {"model_input", "Vitodens 300"},
                     {"status_input", "active"}};
  };
  const kit::Json create{{"organization_id_input", demo::kOrganizationId},
                         {"manufacturer_input", "Junkers"},
                         {"model_input", "Cerapur"},
                         {"status_input", "active"}};
  // The seeded stamp as a client sends it, with milliseconds and "Z". Without the last letter it
  // matches the start of the stored text, so the update is accepted; the case dated the 14th is
  // not.
  const char* kRead = "2026-01-15T09:00:00.000Z";
  const std::vector<CallCase> cases{
      {"the list: a portal member", "portal", "get_devices_for_organization",
       kit::Json{{"organization_id_input", demo::kOrganizationId}}, "42501"},
      {"one device: a stranger", "stranger", "get_device_for_organization", one(device), "42501"},
      {"an update of an unknown device", "owner", "update_device_for_organization", update(kUnknown, kRead),
       "P0002"},
      {"an update against a version before", "owner", "update_device_for_organization",
       update(device, "2026-01-14T09:00:00.000Z"), "40001"},
      {"an update against the version read", "owner", "update_device_for_organization", update(device, kRead),
       "none"},
      {"archiving an unknown device", "owner", "archive_device_for_organization", one(kUnknown), "P0002"},
      {"restoring an unknown device", "owner", "restore_device_for_organization", one(kUnknown), "P0002"},
      {"the member with the demo grants creates", "member", "create_device_for_organization", create, "none"},
  };
  expectCalls(cases);
  // A right is a staff member's: a portal membership holding the key is still refused.
  expectCalls({{"a portal member holding devices.manage", "portal", "create_device_for_organization", create,
                "42501"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // The grant is written straight into the table, so the refusal can't be put down
                // to a missing key: it must come from the kind of membership.
                appendRow(backend, "organization_member_capabilities",
                          kit::Json{{"id", "e9000000-0000-4000-8000-000000000001"},
                                    {"service_company_id", demo::kOrganizationId},
                                    {"profile_id", demo::kPortalUserId},
                                    {"capability_key", "devices.manage"}});
              });
  // The same member creates a device successfully above, so here the missing grants alone explain
  // the refusals. The rights are checked before anything else about the device, which is why valid
  // ids and versions still end in 42501. The last case shows that reading needs membership only.
  expectCalls(
      {
          {"creating without devices.manage", "member", "create_device_for_organization", create, "42501"},
          {"updating without devices.manage", "member", "update_device_for_organization",
           update(device, kRead), "42501"},
          {"archiving without devices.archive", "member", "archive_device_for_organization", one(device),
           "42501"},
          {"restoring without devices.archive", "member", "restore_device_for_organization", one(device),
           "42501"},
          {"reading with the view grants", "member", "get_device_for_organization", one(device), "none"},
      },
      leaveTheMemberViewGrantsOnly);
}

}  // namespace
}  // namespace talvaris::localbackend
