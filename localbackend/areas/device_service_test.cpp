// The devices' service area: the history and plan readers, the entry writer and the plan writer of the
// application over the seeded stand-in, signed in on the wire; callers outside the organization refused.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/devices/data/organization_device_store.h"
#include "src/modules/maintenance/data/maintenance_plan_repository.h"
#include "src/modules/maintenance/data/maintenance_plan_writer.h"
#include "src/modules/maintenance/logic/maintenance_due.h"
#include "src/modules/maintenance/logic/organization_maintenance_plan_store.h"
#include "src/modules/service_history/data/service_history_repository.h"
#include "src/modules/service_history/data/service_history_store.h"
#include "src/shared/values/calendar_days.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

// Tests the service history and the maintenance plans over a seeded backend at two levels. The
// first two tests sign in and go through the application's stores and writers, writing something
// and then reading it back through the matching reader. The last two send raw calls, which lets
// them pass values the typed writers would not, such as a number for a text. The fixture shares
// one client among all stores, so a new sign-in changes the caller for each of them. Its settled()
// has to run the loop before a result can be read.
struct DeviceServiceAreaWorld : testing::OrganizationContextTestWorld {
  DeviceServiceAreaWorld() { installLocalAreas(*backend, {"accounts", "devices", "device_service"}); }
  // Can be called again within a test to change the caller. The email is printed when the sign-in
  // fails, which shows which account was meant.
  void signIn(const char* email, const char* password) {
    auto signedIn = client->auth().signInWithPassword(email, password);
    loop.runUntilIdle();
    EXPECT_TRUE(signedIn.hasValue()) << email;
  }
  // Meant for calls whose future must succeed. The writers report a refusal as a failure value
  // inside a successful future, so refused writes can go through here too.
  template <class T>
  T settled(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.hasValue());
    return future.value();
  }
  // Shared ownership, because the history and plan stores built in the tests take this same device
  // store.
  std::shared_ptr<devices::SupabaseOrganizationDeviceStore> devices =
      std::make_shared<devices::SupabaseOrganizationDeviceStore>(client);
  std::string org = demo::kOrganizationId;
};

TEST(DeviceServiceArea, HistoryIsReadAndAddedWithTheStatusAfter) {
  DeviceServiceAreaWorld world;
  world.signIn("owner@demo.talvaris.test", "demo-owner-1");
  // The history reader is put together from the device store and the history repository, while the
  // entry creator further down needs just the client.
  service_history::LegacyDeviceBoundOrganizationServiceHistoryStore history(
      world.devices, std::make_shared<service_history::ServiceHistoryRepository>(world.client));
  std::vector<devices::Device> all =
      world.settled(world.devices->getForOrganization(OrganizationId::require(world.org), false));
  // Calling front() on an empty vector is undefined, so the test stops here if no device was
  // seeded.
  ASSERT_FALSE(all.empty());
  const DeviceId first = all.front().id;
  // Counted before the write, so the later check needs no fixed number of seeded entries.
  const std::size_t before =
      world.settled(history.getForDeviceInOrganization(first, OrganizationId::require(world.org))).size();
  EXPECT_GE(before, 2u);

  service_history::SupabaseOrganizationServiceHistoryEntryCreator creator(world.client);
  // A fixed instant replaces the clock, and zero days after it gives the local midnight of that
  // day. The entry's time is compared for equality below, so it has to be reproducible.
  const kit::DateTime today = localMidnightAfterDays(kit::DateTime::utc(2026, 12, 17, 12), 0);
  // The entry also names the status the device should have afterwards, so this single write has
  // two effects, and both are checked below.
  service_history::CreateServiceHistoryEntryResult created =
      world.settled(creator.create({.organizationId = OrganizationId::require(world.org),
                                    .deviceId = first,
                                    .eventType = service_history::ServiceEventType::failure,
                                    .title = "Awaria sterownika",
                                    .description = "Sterownik nie startuje.",
                                    .performedBy = "Jan Kowalski",
                                    .eventAt = today,
                                    .deviceStatusAfter = devices::DeviceStatus::broken}));
  // The outcome is a variant, and nothing below makes sense unless the entry was stored, so the
  // test ends here on a failure.
  ASSERT_TRUE(std::holds_alternative<service_history::CreateServiceHistoryEntrySuccess>(created));
  std::vector<service_history::ServiceHistoryEntry> entries =
      world.settled(history.getForDeviceInOrganization(first, OrganizationId::require(world.org)));
  ASSERT_EQ(entries.size(), before + 1);
  // Without this flag the loop would pass when no entry carries the title, because its inner check
  // would never run.
  bool found = false;
  for (const service_history::ServiceHistoryEntry& e : entries) {
    if (e.title == "Awaria sterownika") {
      found = true;
      EXPECT_EQ(e.eventAt, today);  // the stored local wall time reads back as the same local midnight
    }
  }
  EXPECT_TRUE(found);
  // The device is read again because the copy in all predates the write. The entry alone must have
  // moved it to broken.
  std::optional<devices::Device> device =
      world.settled(world.devices->getByIdForOrganization(first, OrganizationId::require(world.org)));
  ASSERT_TRUE(device);
  EXPECT_EQ(device->status, devices::DeviceStatus::broken);

  // Another organization's caller is refused as a denial.
  service_history::CreateServiceHistoryEntryResult foreign =
      world.settled(creator.create({.organizationId = OrganizationId::require(demo::kSecondOrganizationId),
                                    .deviceId = first,
                                    .title = "x",
                                    .description = "x",
                                    .performedBy = "x",
                                    .eventAt = today}));
  // The device was read from world.org while the call names the second organization, and that pair
  // must be refused. The assertion keeps std::get from throwing on the next line if the write went
  // through.
  ASSERT_TRUE(std::holds_alternative<service_history::CreateServiceHistoryEntryFailure>(foreign));
  EXPECT_EQ(std::get<service_history::CreateServiceHistoryEntryFailure>(foreign).code, WriteOutcome::denied);
}

TEST(DeviceServiceArea, PlansAreWrittenAndTheDueOnesProjected) {
  DeviceServiceAreaWorld world;
  world.signIn("owner@demo.talvaris.test", "demo-owner-1");
  maintenance::LegacyDeviceBoundOrganizationMaintenancePlanStore plans(
      world.devices, std::make_shared<maintenance::MaintenancePlanRepository>(world.client));
  std::vector<maintenance::MaintenancePlan> all =
      world.settled(plans.getForOrganization(OrganizationId::require(world.org)));
  // A lower bound, so that adding demo plans does not break the test.
  ASSERT_GE(all.size(), 5u);
  std::vector<devices::Device> devices =
      world.settled(world.devices->getForOrganization(OrganizationId::require(world.org), false));
  // The projection takes its point in time as an argument, so which plans count as due depends on
  // the seed and this fixed date, not on the day the test runs.
  const std::vector<maintenance::MaintenanceDueProjectionItem> due =
      maintenance::projectDueMaintenance(devices, all, kit::DateTime::utc(2026, 12, 17, 12).toLocal());
  EXPECT_FALSE(due.empty());

  maintenance::SupabaseOrganizationMaintenancePlanWriter writer(world.client);
  const std::string deviceId = devices.front().id.value();
  // The description is two spaces and the instructions are absent: neither stops the plan from
  // being created.
  maintenance::MaintenancePlanWriteResult created =
      world.settled(writer.create({.organizationId = OrganizationId::require(world.org),
                                   .deviceId = DeviceId::require(deviceId),
                                   .title = "Nowy plan",
                                   .description = std::string("  "),
                                   .instructions = std::nullopt,
                                   .intervalDays = 30,
                                   .nextDueDate = kit::DateTime::local(2027, 1, 5)}));
  ASSERT_TRUE(std::holds_alternative<maintenance::MaintenancePlanWriteSuccess>(created));
  const MaintenancePlanId planId = std::get<maintenance::MaintenancePlanWriteSuccess>(created).planId;
  // Gives the plan a new title, interval and due date, 30 to 31 days and 5 to 6 January, so the
  // values read back below can come from the update alone.
  maintenance::MaintenancePlanWriteResult updated =
      world.settled(writer.update({.organizationId = OrganizationId::require(world.org),
                                   .planId = planId,
                                   .title = "Plan miesięczny",
                                   .description = std::nullopt,
                                   .instructions = std::nullopt,
                                   .intervalDays = 31,
                                   .nextDueDate = kit::DateTime::local(2027, 1, 6)}));
  EXPECT_TRUE(std::holds_alternative<maintenance::MaintenancePlanWriteSuccess>(updated));
  // Deactivation comes after the update, so one read at the end can check both writes, and that
  // deactivating left the updated fields alone.
  maintenance::MaintenancePlanWriteResult off = world.settled(
      writer.deactivate({.organizationId = OrganizationId::require(world.org), .planId = planId}));
  EXPECT_TRUE(std::holds_alternative<maintenance::MaintenancePlanWriteSuccess>(off));
  // The plan must still be listed for its device although it is inactive. If the reader hid
  // inactive plans, the loop would check nothing and this flag would stay false.
  bool seen = false;
  for (const maintenance::MaintenancePlan& p : world.settled(plans.getForDeviceInOrganization(
           DeviceId::require(deviceId), OrganizationId::require(world.org)))) {
    if (p.id != planId) continue;
    seen = true;
    EXPECT_EQ(p.title, "Plan miesięczny");
    EXPECT_EQ(p.intervalDays, 31);
    EXPECT_EQ(p.nextDueDate, kit::DateTime::local(2027, 1, 6));
    EXPECT_FALSE(p.isActive);
    // The update passed no description, and the plan must read back with none.
    EXPECT_EQ(p.description, std::nullopt);
  }
  EXPECT_TRUE(seen);

  // A plan of another organization's caller, and the portal user, are refused.
  maintenance::MaintenancePlanWriteResult foreign = world.settled(writer.deactivate(
      {.organizationId = OrganizationId::require(demo::kSecondOrganizationId), .planId = planId}));
  // The plan belongs to world.org, so naming the second organization must not reach it. std::get
  // throws if the result holds a success, which fails the test as well.
  EXPECT_EQ(std::get<maintenance::MaintenancePlanWriteFailure>(foreign).code, WriteOutcome::denied);
  // The writer built earlier is used again: it shares the client, so its next call is made as the
  // portal user. Plan and organization now match, which leaves the caller as the reason for the
  // refusal.
  world.signIn("portal@demo.talvaris.test", "demo-portal-1");
  maintenance::MaintenancePlanWriteResult portal = world.settled(
      writer.deactivate({.organizationId = OrganizationId::require(world.org), .planId = planId}));
  EXPECT_EQ(std::get<maintenance::MaintenancePlanWriteFailure>(portal).code, WriteOutcome::denied);
}

// Covers the argument checks and the refusals through raw calls, where malformed values can be
// written down directly.
TEST(DeviceServiceArea, TheCallsRefuseWhomTheyMust) {
  struct Ids {
    std::string device, plan;
  };
  // The cases need real ids before they can be written, so the ids are looked up in a seeded
  // backend first. The predicates accept any row, because the cases do not depend on which device
  // or plan it is.
  const Ids ids = lookUpSeeded([](const kit::backend::testing::FakeBackend& seeded) {
    return Ids{firstIdOf(seeded, "devices", [](const kit::Json&) { return true; }),
               firstIdOf(seeded, "maintenance_plans", [](const kit::Json&) { return true; })};
  });
  const std::string& device = ids.device;
  // The four parameters are the ones the cases vary. The other texts are valid, so a 22023 points
  // at the varied value.
  auto entry = [&](const std::string& id, const char* type, const char* at, kit::Json statusAfter) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"device_id_input", id},
                     {"event_type_input", type},
                     {"event_at_input", at},
                     {"title_input", "Przegląd"},
                     {"description_input", "Bez uwag."},
                     {"performed_by_input", "Jan Kowalski"},
                     {"device_status_after_input", statusAfter}};
  };
  // Carries a device id and a plan id together, so the same builder serves both the create and the
  // update call.
  auto plan = [&](kit::Json interval, const char* due, kit::Json description) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"device_id_input", device},
                     {"plan_id_input", ids.plan},
                     {"title_input", "Przegląd"},
                     {"description_input", description},
                     {"interval_days_input", interval},
                     {"next_due_date_input", due}};
  };
  // A local time without a zone, the form in which the history keeps its dates.
  const char* kAt = "2026-12-17T00:00:00.000";
  const char* kEntry = "create_service_history_entry_for_organization";
  // Unknown devices and plans give 42501, the same code as a missing right, while malformed values
  // give 22023. A null status after is accepted, but the number 3 is not. The oversized interval
  // is 2^64 - 1, above the largest signed 64-bit value, 9223372036854775807, and must be refused
  // instead of wrapping around.
  expectCalls({
      {"an entry for an unknown device", "owner", kEntry,
       entry("a3b5c7d9-e1f3-4000-8000-00000000dead", "repair", kAt, kit::Json()), "42501"},
      {"an entry of an unknown kind", "owner", kEntry, entry(device, "party", kAt, kit::Json()), "22023"},
      {"an entry without a time", "owner", kEntry, entry(device, "repair", "yesterday", kit::Json()),
       "22023"},
      {"an entry with an unknown status after", "owner", kEntry,
       entry(device, "repair", kAt, kit::Json("melted")), "22023"},
      {"an entry with a status after that is no text", "owner", kEntry,
       entry(device, "repair", kAt, kit::Json(3)), "22023"},
      {"an entry without a status after", "owner", kEntry, entry(device, "repair", kAt, kit::Json()), "none"},
      {"an entry with a status after", "owner", kEntry, entry(device, "repair", kAt, kit::Json("service")),
       "none"},
      {"an entry by a portal member", "portal", kEntry, entry(device, "repair", kAt, kit::Json()), "42501"},
      {"a plan with no interval", "owner", "create_maintenance_plan_for_organization",
       plan(kit::Json(0), "2027-01-05", kit::Json()), "22023"},
      {"a plan with an interval past the 64-bit range", "owner", "create_maintenance_plan_for_organization",
       plan(kit::Json::parse("18446744073709551615"), "2027-01-05", kit::Json()), "22023"},
      {"a plan due on no day", "owner", "create_maintenance_plan_for_organization",
       plan(kit::Json(30), "soon", kit::Json()), "22023"},
      {"a plan described by a number", "owner", "create_maintenance_plan_for_organization",
       plan(kit::Json(30), "2027-01-05", kit::Json(7)), "22023"},
      {"a plan", "owner", "create_maintenance_plan_for_organization",
       plan(kit::Json(30), "2027-01-05", kit::Json("Co miesiąc")), "none"},
      {"an unknown plan", "owner", "deactivate_maintenance_plan_for_organization",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"plan_id_input", "f1a3b5c7-d9e1-4000-8000-00000000dead"}},
       "42501"},
      {"a plan updated", "owner", "update_maintenance_plan_for_organization",
       plan(kit::Json(31), "2027-01-06", kit::Json()), "none"},
  });
  // Stands in a call of its own because the grant setup is an argument of expectCalls and would
  // otherwise apply to the cases above as well.
  expectCalls({{"an entry without the history right", "member", kEntry,
                entry(device, "repair", kAt, kit::Json()), "42501"}},
              leaveTheMemberViewGrantsOnly);
}

// Null and blank must both mean no change, and a named status must be taken over. The call is sent
// raw so that the blank text reaches the backend as written.
TEST(DeviceServiceArea, ADeviceKeepsItsStatusUnlessTheEntryNamesTheStatusAfter) {
  struct Case {
    const char* name;
    kit::Json statusAfter;
    const char* expected;
  };
  // The first two rows expect the status the device started with; the third expects the one that
  // was sent.
  const std::vector<Case> cases{
      {"no status after", kit::Json(), "active"},
      {"a blank status after", kit::Json("  "), "active"},
      {"a status after", kit::Json("broken"), "broken"},
  };
  // Each case gets a fresh backend, so the broken status written by one cannot show up in another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    auto backend = seededAreas();
    auto client = kit::backend::Client::create(backend->config(), backend);
    // Picks a device that is active at the start. Any other status would make the expected value
    // of the first two cases wrong.
    const std::string device = firstIdOf(
        *backend, "devices", [](const kit::Json& row) { return textOf(row, "status") == "active"; });
    signInAs(*backend, *client, loop, "owner");
    auto created = client->rpc("create_service_history_entry_for_organization",
                               kit::Json{{"organization_id_input", demo::kOrganizationId},
                                         {"device_id_input", device},
                                         {"event_type_input", "inspection"},
                                         {"event_at_input", "2026-12-17T00:00:00.000"},
                                         {"title_input", "Przegląd"},
                                         {"description_input", "Bez uwag."},
                                         {"performed_by_input", "Jan Kowalski"},
                                         {"device_status_after_input", c.statusAfter}});
    loop.runUntilIdle();
    // This check carries the first two cases: a refused call would also leave the device active,
    // and they would pass without an entry having been written.
    ASSERT_TRUE(created.hasValue());
    // Reads the row straight from the backend, so the result does not depend on how the
    // application's device store maps statuses.
    const std::vector<kit::Json> rows =
        selectRows(*backend, "devices", [&](const kit::Json& row) { return textOf(row, "id") == device; });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(textOf(rows[0], "status"), c.expected);
  }
}

}  // namespace
}  // namespace talvaris::localbackend
