// The portal reads on the wire: parameters and their checks, lenient reply shapes, strict rows, the
// denial exception and the fault matrix.
#include "src/modules/customer_portal/data/customer_portal_read_repository.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/customers/testing/customer_row_json.h"
#include "src/modules/devices/testing/device_row_json.h"

namespace talvaris::customer_portal {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Builds one customer row as the backend would send it. Only the id varies, so a test can tell
// which row of a reply was read, as with "c-1" and "c-2" in one list. The archived column is
// switched off in the row builder's options.
Json portalCustomer(const std::string& id) {
  return customers::testing::customerRowJson(
      {.id = id, .organization = "org-1", .name = "Klient", .archivedColumn = false});
}

// The status "unheard-of" is deliberate: a device read with this row must come back as active,
// which shows that an unknown status text does not fail the read. Give the row a real status and
// that check loses its meaning.
Json portalDevice(const std::string& id) {
  return devices::testing::deviceRowJson(
      {.id = id, .model = "GA", .serial = "SN", .status = "unheard-of", .archivedColumn = false});
}

// The event type is the only thing that varies: "cleaning" serves as a type the read refuses,
// "repair" as one it accepts. Both nullable links, work_order_id and work_order_report_id, are
// sent as null rather than left out.
Json portalHistory(const std::string& type) {
  return Json{{"id", "h-1"},
              {"device_id", "d-1"},
              {"work_order_id", nullptr},
              {"event_type", type},
              {"title", "T"},
              {"description", "D"},
              {"performed_by", "Jan"},
              {"work_order_report_id", nullptr},
              {"event_at", "2026-01-01T00:00:00Z"},
              {"created_at", "2026-01-01T00:00:00Z"}};
}

// Turns a settled future into one text that tests can compare: "" for success, "argument: message"
// for a KernelArgumentError, "denied" for a refusal, otherwise what(). The first matching handler
// wins, so the specific handlers have to stay ahead of std::exception. Call it only after the
// future has settled, since a future still without an error also gives "".
template <class T>
std::string portalFailureOf(const kit::Future<T>& future) {
  if (!future.hasError()) return "";
  try {
    std::rethrow_exception(future.error());
  } catch (const KernelArgumentError& e) {
    return e.argumentName() + ": " + e.message();
  } catch (const CustomerPortalReadDeniedException&) {
    return "denied";
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Holds a portal repository over a fake backend. A test writes the wanted reply into replies under
// the function's name, runs a read, and finds the parameters that were sent in params under the
// same name. The portal is built from world.client, so world has to stay declared before it.
struct PortalFixture : ::testing::Test {
  talvaris::testing::StoreTestWorld world;
  CustomerPortalReadRepository portal{world.client};
  std::map<std::string, Json> replies;
  std::map<std::string, Json> params;

  void SetUp() override {
    for (const char* rpc :
         {"get_customer_portal_customer", "get_customer_portal_devices", "get_customer_portal_device",
          "get_customer_portal_locations", "get_customer_portal_maintenance_schedule",
          "get_customer_portal_device_maintenance_schedule", "get_customer_portal_device_service_history"}) {
      // The default reply is a list without rows, so a test sets only the replies it cares about.
      replies[rpc] = Json::array();
      // The handler looks its reply up when the call arrives, so a test may change replies at any
      // time before the read runs. It keeps its own std::string of the name as the key for both
      // maps, and reaches those maps through the fixture's this pointer.
      world.fake->onRpc(rpc, [this, name = std::string(rpc)](const Json& p, const auto&) {
        params[name] = p;
        return replies[name];
      });
    }
  }
  // For reads that are expected to succeed: it drives the future to its end and shows the failure
  // text if there is one. EXPECT_EQ is needed here because ASSERT_EQ returns without a value,
  // which does not compile in a function returning T. Reads that should fail settle their future
  // themselves and call portalFailureOf.
  template <class T>
  T run(kit::Future<T> future) {
    world.settle(future);
    EXPECT_EQ(portalFailureOf(future), "");
    return future.value();
  }
};

TEST_F(PortalFixture, SendsTrimmedIdsAndTheDeviceOnlyForDeviceReads) {
  run(portal.getDevices(OrganizationId::require(" org-1 "), CustomerId::require(" c-1 ")));
  // The whole object is compared, so a stray member such as device_id_input in a customer-wide
  // read fails the test just as an untrimmed " org-1 " would.
  EXPECT_EQ(params["get_customer_portal_devices"],
            (Json{{"organization_id_input", "org-1"}, {"customer_id_input", "c-1"}}));
  run(portal.getDeviceServiceHistory(OrganizationId::require("org-1"), CustomerId::require("c-1"),
                                     DeviceId::require(" d-1 ")));
  // A device read sends the same two ids plus the device, and " d-1 " arrives as "d-1".
  EXPECT_EQ(
      params["get_customer_portal_device_service_history"],
      (Json{{"organization_id_input", "org-1"}, {"customer_id_input", "c-1"}, {"device_id_input", "d-1"}}));
}

TEST_F(PortalFixture, RepliesThatAreNoListReadEmptyAndTheFirstCustomerWins) {
  // A null reply means no customer, not an error. The next step expects the same of an object
  // where a list belongs.
  replies["get_customer_portal_customer"] = nullptr;
  EXPECT_FALSE(
      run(portal.getCustomer(OrganizationId::require("org-1"), CustomerId::require("c-1"))).has_value());
  replies["get_customer_portal_customer"] = Json::object();
  EXPECT_FALSE(
      run(portal.getCustomer(OrganizationId::require("org-1"), CustomerId::require("c-1"))).has_value());
  // With two rows in the list the read gives back "c-1", the first, and does not complain about
  // the second.
  replies["get_customer_portal_customer"] = Json::array({portalCustomer("c-1"), portalCustomer("c-2")});
  EXPECT_EQ(run(portal.getCustomer(OrganizationId::require("org-1"), CustomerId::require("c-1")))->id, "c-1");
  // A list wrapped in an object is still no list, so the read succeeds with no devices.
  replies["get_customer_portal_devices"] = Json{{"devices", Json::array()}};
  EXPECT_TRUE(run(portal.getDevices(OrganizationId::require("org-1"), CustomerId::require("c-1"))).empty());
  // The row's status is "unheard-of", and the read turns it into active instead of refusing the
  // row.
  replies["get_customer_portal_device"] = Json::array({portalDevice("d-1")});
  EXPECT_EQ(run(portal.getDevice(OrganizationId::require("org-1"), CustomerId::require("c-1"),
                                 DeviceId::require("d-1")))
                ->status,
            devices::DeviceStatus::active);
}

TEST_F(PortalFixture, RowsAreReadStrictly) {
  // Complete except that address_components carries only a city. The read is expected to give no
  // components at all for it, while the plain address text is kept.
  Json location{{"id", "l-1"},
                {"customer_id", "c-1"},
                {"name", "Hala"},
                {"address", "Długa 1"},
                {"address_components", {{"city", "Łódź"}}},
                {"contact_person", nullptr},
                {"contact_phone", nullptr},
                {"notes", nullptr},
                {"created_at", "2026-01-01T00:00:00Z"},
                {"updated_at", "2026-01-01T00:00:00Z"}};
  replies["get_customer_portal_locations"] = Json::array({location});
  const auto locations =
      run(portal.getLocations(OrganizationId::require("org-1"), CustomerId::require("c-1")));
  EXPECT_FALSE(locations.at(0).addressComponents.has_value());
  EXPECT_EQ(locations.at(0).address, "Długa 1");

  replies["get_customer_portal_maintenance_schedule"] = Json::array(
      {{{"device_id", "d-1"}, {"title", "Przegląd"}, {"next_due_date", "2026-05-01"}, {"plan_id", "p-1"}}});
  // A due date without a time of day is accepted and keeps its calendar day: "2026-05-01" reads as
  // 1 May 2026.
  EXPECT_EQ(run(portal.getMaintenanceSchedule(OrganizationId::require("org-1"), CustomerId::require("c-1")))
                .at(0)
                .nextDueDate.date(),
            kit::Date(2026, 5, 1));

  // One refused reply: the function that answers, what it answers, the read to start and the exact
  // failure text. The call is held as a function because the reply has to be in place before the
  // read starts, and it yields Future<void> so that reads with different result types fit in one
  // table.
  struct Case {
    const char* name;
    std::string rpc;
    Json reply;
    std::function<kit::Future<void>()> call;
    std::string error;
  };
  // This row is wrong in two ways: it has no created_at and its type "cleaning" is refused too.
  // The error that comes back therefore shows which check runs first.
  Json historyWithoutCreated = portalHistory("cleaning");
  historyWithoutCreated = kit::testing::jsonWithout(historyWithoutCreated, {"created_at"});
  const std::vector<Case> cases = {
      {"element not an object", "get_customer_portal_devices", Json::array({7}),
       [&] {
         // The reply itself is a list, so the leniency for other shapes does not apply; its
         // element 7 is refused with its position, [0], in the message.
         return talvaris::testing::discard(
             portal.getDevices(OrganizationId::require("org-1"), CustomerId::require("c-1")));
       },
       "get_customer_portal_devices[0] must be an object"},
      {"unknown history type", "get_customer_portal_device_service_history",
       Json::array({portalHistory("cleaning")}),
       [&] {
         // Every column is present here, so only the type is left to refuse. This message comes
         // without the function name and row position that the other cases carry.
         return talvaris::testing::discard(portal.getDeviceServiceHistory(
             OrganizationId::require("org-1"), CustomerId::require("c-1"), DeviceId::require("d-1")));
       },
       "Nieznany typ wpisu historii."},
      {"created_at checked first", "get_customer_portal_device_service_history",
       Json::array({historyWithoutCreated}),
       [&] {
         // The missing created_at is reported, not the unknown type, so the column check has to
         // stay ahead of the type check.
         return talvaris::testing::discard(portal.getDeviceServiceHistory(
             OrganizationId::require("org-1"), CustomerId::require("c-1"), DeviceId::require("d-1")));
       },
       "get_customer_portal_device_service_history[0]: created_at is required"},
      {"schedule without plan id", "get_customer_portal_device_maintenance_schedule",
       Json::array({{{"device_id", "d-1"}, {"title", "P"}, {"next_due_date", "2026-05-01"}}}),
       [&] {
         // The item has everything but plan_id, and the error names the device's own schedule
         // function rather than the customer-wide one.
         return talvaris::testing::discard(portal.getDeviceMaintenanceSchedule(
             OrganizationId::require("org-1"), CustomerId::require("c-1"), DeviceId::require("d-1")));
       },
       "get_customer_portal_device_maintenance_schedule[0]: plan_id is required"},
      {"schedule with a blank device id", "get_customer_portal_maintenance_schedule",
       Json::array(
           {{{"device_id", " "}, {"title", "P"}, {"next_due_date", "2026-05-01"}, {"plan_id", "p-1"}}}),
       [&] {
         // A device_id of " " is present but blank, which gets a different message from a missing
         // one.
         return talvaris::testing::discard(
             portal.getMaintenanceSchedule(OrganizationId::require("org-1"), CustomerId::require("c-1")));
       },
       "get_customer_portal_maintenance_schedule[0]: device_id must not be blank"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replies stay in the map from case to case, so each case overwrites the one for its own
    // function before it starts the read.
    replies[c.rpc] = c.reply;
    auto future = c.call();
    // The fixture's run() would not do here, since it reports any failure as a test failure.
    world.settle(future);
    EXPECT_EQ(portalFailureOf(future), c.error);
  }
}

// A schedule item without one of its columns is refused as a whole read, never read as empty.
TEST_F(PortalFixture, EveryColumnOfAScheduleItemMustBeThere) {
  const std::string rpc = "get_customer_portal_maintenance_schedule";
  std::vector<kit::testing::RequiredMember> columns;
  // Builds one expectation per column. The path {0, column} points at that member of the first
  // list element, and for "title" the expected text is
  // "get_customer_portal_maintenance_schedule[0]: title is required".
  for (const char* column : {"device_id", "title", "next_due_date", "plan_id"})
    columns.push_back({{0, column}, rpc + "[0]: " + column + " is required"});
  kit::testing::expectMembersRequired(Json::array({{{"device_id", "d-1"},
                                                    {"title", "Przegląd"},
                                                    {"next_due_date", "2026-05-01"},
                                                    {"plan_id", "p-1"}}}),
                                      columns, [&](const Json& reply) {
                                        // The callback gets a reply, serves it through the fake
                                        // and hands the failure text back for comparison. It
                                        // returns "" when the read succeeds, so a column that is
                                        // no longer required shows up as a mismatch.
                                        replies[rpc] = reply;
                                        auto read = portal.getMaintenanceSchedule(
                                            OrganizationId::require("org-1"), CustomerId::require("c-1"));
                                        world.settle(read);
                                        return portalFailureOf(read);
                                      });
}

// The reads' fault table: backend failures pass on, a refusal ends in CustomerPortalReadDeniedException.
std::vector<talvaris::testing::StoreFaultCase> portalReadFaults() {
  // Accepts only the denial exception. Another std::exception becomes a failed assertion carrying
  // its what(), so the test output says which error came instead.
  const auto denied = FaultOutcome::matches(
      [](std::exception_ptr error, talvaris::testing::StoreFault) -> ::testing::AssertionResult {
        try {
          std::rethrow_exception(error);
        } catch (const CustomerPortalReadDeniedException&) {
          return ::testing::AssertionSuccess();
        } catch (const std::exception& e) {
          return ::testing::AssertionFailure() << e.what();
        }
      });
  // Both a missing privilege and an expired token count as a refusal, so these two faults are
  // paired with the denied outcome. FaultOutcome::succeeds() goes to the pass-through table
  // because the reads do not reject foreign rows themselves.
  return talvaris::testing::withOutcomes(talvaris::testing::passThroughFaults(FaultOutcome::succeeds()),
                                         {{talvaris::testing::StoreFault::insufficientPrivilege, denied},
                                          {talvaris::testing::StoreFault::jwtExpired, denied}});
}

// Runs the matrix on a single read. The foreign reply holds a device with another id than the
// "d-1" asked for, and the read is still expected to hand it on.
TEST_F(PortalFixture, ReadsRunTheFaultMatrix) {
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_customer_portal_device",
       .foreignReply = Json::array({portalDevice("d-of-another-customer")}),
       .call =
           [&] {
             return talvaris::testing::discard(portal.getDevice(
                 OrganizationId::require("org-1"), CustomerId::require("c-1"), DeviceId::require("d-1")));
           }},
      portalReadFaults());
}

// Every read hands its rows on as the backend gave them: the portal's host drops a customer of another
// organization and devices of another customer, and the device page shows another customer's device as
// not found (their tests run that through the matrix). Refusals are the reads' own.
TEST_F(PortalFixture, EveryReadRunsTheFaultMatrix) {
  const auto faults = portalReadFaults();
  const OrganizationId org = OrganizationId::require("org-1");
  const CustomerId customer = CustomerId::require("c-1");
  const DeviceId device = DeviceId::require("d-1");
  // Belongs to "c-2" while the read asks for "c-1". It must otherwise be a valid row, or the
  // strict row checks would fail the read before ownership came into question.
  const Json location{{"id", "l-1"},
                      {"customer_id", "c-2"},
                      {"name", "Hala"},
                      {"address", "Długa 1"},
                      {"contact_person", nullptr},
                      {"contact_phone", nullptr},
                      {"notes", nullptr},
                      {"created_at", "2026-01-01T00:00:00Z"},
                      {"updated_at", "2026-01-01T00:00:00Z"}};
  // A schedule item has no customer column, so what makes it foreign is its device: "d-2", where
  // the device schedule is asked for "d-1".
  const Json plan{{"device_id", "d-2"}, {"title", "P"}, {"next_due_date", "2026-05-01"}, {"plan_id", "p-1"}};
  // Gives the full request path, so "get_customer_portal_devices" becomes
  // "/rest/v1/rpc/get_customer_portal_devices".
  auto rpc = [](const char* name) { return std::string("/rest/v1/rpc/") + name; };
  // Each entry pairs a named read with the shared fault table. A new portal read needs its own
  // entry here, with a foreign reply that passes the row checks.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "customer",
         .method = "POST",
         .path = rpc("get_customer_portal_customer"),
         .foreignReply =
             Json::array({kit::testing::jsonWith(portalCustomer("c-1"), {"service_company_id"}, "org-2")}),
         .call = [&] { return talvaris::testing::discard(portal.getCustomer(org, customer)); }},
        faults},
       {{.name = "devices",
         .method = "POST",
         .path = rpc("get_customer_portal_devices"),
         .foreignReply = Json::array(
             {portalDevice("d-1"), kit::testing::jsonWith(portalDevice("d-2"), {"customer_id"}, "c-2")}),
         .call = [&] { return talvaris::testing::discard(portal.getDevices(org, customer)); }},
        faults},
       {{.name = "another device",
         .method = "POST",
         .path = rpc("get_customer_portal_device"),
         .foreignReply = Json::array({portalDevice("d-2")}),
         .call = [&] { return talvaris::testing::discard(portal.getDevice(org, customer, device)); }},
        faults},
       {{.name = "locations",
         .method = "POST",
         .path = rpc("get_customer_portal_locations"),
         .foreignReply = Json::array({location}),
         .call = [&] { return talvaris::testing::discard(portal.getLocations(org, customer)); }},
        faults},
       {{.name = "maintenance schedule",
         .method = "POST",
         .path = rpc("get_customer_portal_maintenance_schedule"),
         .foreignReply = Json::array({plan}),
         .call = [&] { return talvaris::testing::discard(portal.getMaintenanceSchedule(org, customer)); }},
        faults},
       {{.name = "device schedule",
         .method = "POST",
         .path = rpc("get_customer_portal_device_maintenance_schedule"),
         .foreignReply = Json::array({plan}),
         .call =
             [&] {
               return talvaris::testing::discard(portal.getDeviceMaintenanceSchedule(org, customer, device));
             }},
        faults},
       {{.name = "device history",
         .method = "POST",
         .path = rpc("get_customer_portal_device_service_history"),
         .foreignReply = Json::array({portalHistory("repair")}),
         .call =
             [&] {
               // The history row uses "repair" because a type the reader refuses would end the
               // read with an error, and the foreign reply could then not succeed.
               return talvaris::testing::discard(portal.getDeviceServiceHistory(org, customer, device));
             }},
        faults}});
}

}  // namespace
}  // namespace talvaris::customer_portal
