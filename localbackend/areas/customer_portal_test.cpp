// The customer portal's calls on the wire, signed in as the demo portal person: their own customer's
// devices, schedule and history, nothing of another customer (42501) nor for staff, and a new request that
// takes its customer from the membership and refuses another customer's device.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/modules/customer_portal/data/customer_portal_read_repository.h"
#include "src/modules/customer_portal/data/portal_service_request_ports.h"
#include "src/modules/customer_portal/logic/customer_portal_host.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;

// Signs in as the portal person unless a test passes another account. The devices area has to be
// in the list, because the portal's seed step fills a column on the devices table and does nothing
// without it.
struct PortalAreaWorld : SignedInAreaWorld {
  explicit PortalAreaWorld(const char* email = "portal@demo.talvaris.test",
                           const char* password = "demo-portal-1")
      : SignedInAreaWorld({"accounts", "devices", "device_service", "service_requests", "customer_portal"},
                          email, password) {}
  template <class T>
  kit::Future<T> settle(kit::Future<T> future) {
    // The calls finish on this loop, so a future is worth inspecting only after it has run dry.
    // The result may still be an error, which is why the tests check hasValue before reading it.
    loop.runUntilIdle();
    return future;
  }
  // Reduces a call to one comparable word: "ok" when no error is present after settling, the
  // backend's code such as "42501", or "other" for an exception of a different type.
  std::string codeOf(const std::string& rpc, Json params) {
    auto call = settle(client->rpc(rpc, std::move(params)));
    if (!call.hasError()) return "ok";
    try {
      // The error is held as an exception pointer, so it has to be thrown again before its type
      // and code can be read.
      std::rethrow_exception(call.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (...) {
      return "other";
    }
  }
};

TEST(CustomerPortalArea, ThePortalPersonReadsTheirOwnCustomer) {
  PortalAreaWorld world;
  // Goes through the application's own loader rather than bare calls, so the columns the portal
  // returns must also be ones the application can parse.
  customer_portal::RepositoryCustomerPortalDataLoader loader(
      std::make_shared<const customer_portal::CustomerPortalReadRepository>(world.client));
  auto loaded = world.settle(loader.load({.customerId = CustomerId::require(demo::kPortalCustomerId),
                                          .organizationId = OrganizationId::require(demo::kOrganizationId),
                                          .includeDevices = true,
                                          .includeLocations = true,
                                          .includeMaintenance = true}));
  ASSERT_TRUE(loaded.hasValue());
  const customer_portal::CustomerPortalData& data = loaded.value();
  ASSERT_TRUE(data.customer);
  EXPECT_FALSE(data.devices.empty());
  EXPECT_FALSE(data.locations.empty());
  // The check above that devices is not empty gives this loop its weight: over an empty list it
  // would pass without comparing anything.
  for (const devices::Device& device : data.devices) EXPECT_EQ(device.customerId, demo::kPortalCustomerId);
  // Needs at least one active plan on a device of the demo customer that is not archived, as the
  // schedule leaves out the rest.
  EXPECT_FALSE(data.maintenanceSchedule.empty());

  customer_portal::CustomerPortalReadRepository portal(world.client);
  const OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  const CustomerId customer = CustomerId::require(demo::kPortalCustomerId);
  auto history = world.settle(portal.getDeviceServiceHistory(org, customer, data.devices[0].id));
  // Only success is asked for, since a device without any entries answers with an empty list,
  // which is a value too.
  EXPECT_TRUE(history.hasValue());

  customer_portal::SupabaseCustomerServiceRequestReadStore requests(world.client);
  auto listed = world.settle(requests.listForCustomer(OrganizationId::require(demo::kOrganizationId),
                                                      CustomerId::require(demo::kPortalCustomerId)));
  ASSERT_TRUE(listed.hasValue());
  EXPECT_FALSE(listed.value().empty());
}

TEST(CustomerPortalArea, RefusesAnotherCustomerAndStaff) {
  // The refusal rests on this id differing from the one on the membership; no customer row is
  // looked up first.
  const std::string otherCustomer = "c7a1e3f5-2b4d-4000-8000-000000000002";
  {
    PortalAreaWorld world;
    // These four calls need just the organization and the customer. The device calls also require
    // a device id and go through the same customer check.
    for (const char* rpc : {"get_customer_portal_customer", "get_customer_portal_devices",
                            "get_customer_portal_locations", "get_customer_portal_maintenance_schedule"}) {
      EXPECT_EQ(world.codeOf(rpc, Json{{"organization_id_input", demo::kOrganizationId},
                                       {"customer_id_input", otherCustomer}}),
                "42501")
          << rpc;
    }
  }
  {
    // The owner names the right organization and the right customer here, so the refusal can only
    // come from the role.
    PortalAreaWorld owner("owner@demo.talvaris.test", "demo-owner-1");
    EXPECT_EQ(
        owner.codeOf("get_customer_portal_devices", Json{{"organization_id_input", demo::kOrganizationId},
                                                         {"customer_id_input", demo::kPortalCustomerId}}),
        "42501");
    customer_portal::SupabaseCustomerServiceRequestWriter writer(owner.client);
    auto created =
        owner.settle(writer.create({.organizationId = OrganizationId::require(demo::kOrganizationId),
                                    .title = "T",
                                    .description = "D"}));
    // The writer reports a refusal as a value, not as a failed future, so hasValue is true even
    // though nothing was created.
    ASSERT_TRUE(created.hasValue());
    // The 42501 of the call arrives as denied. Had the write succeeded, std::get would throw and
    // fail the test.
    EXPECT_EQ(std::get<service_requests::ServiceRequestWriteFailure>(created.value()).code,
              WriteOutcome::denied);
  }
}

TEST(CustomerPortalArea, ANewRequestBelongsToTheCallersCustomer) {
  PortalAreaWorld world;
  customer_portal::SupabaseCustomerServiceRequestWriter writer(world.client);
  const std::string foreignDevice = "a3b5c7d9-e1f3-4000-8000-000000000001";  // a device of another customer
  auto refused = world.settle(writer.create({.organizationId = OrganizationId::require(demo::kOrganizationId),
                                             .deviceId = DeviceId::from(foreignDevice),
                                             .title = "Cudzy",
                                             .description = "D"}));
  ASSERT_TRUE(refused.hasValue());
  // The caller is a proper portal customer, so the outcome is invalid, from 22023, and not denied:
  // the fault lies in the device, not in who is asking.
  EXPECT_EQ(std::get<service_requests::ServiceRequestWriteFailure>(refused.value()).code,
            WriteOutcome::invalid);

  // No device is given this time, which the call accepts and stores as null.
  auto created = world.settle(writer.create({.organizationId = OrganizationId::require(demo::kOrganizationId),
                                             .title = "Nie grzeje",
                                             .description = "Pompa ciepła nie startuje.",
                                             .priority = service_requests::ServiceRequestPriority::high}));
  ASSERT_TRUE(created.hasValue());
  EXPECT_TRUE(std::holds_alternative<service_requests::ServiceRequestWriteSuccess>(created.value()));
  const auto rows = selectRows(*world.backend, "service_requests",
                               [](const Json& row) { return textOf(row, "title") == "Nie grzeje"; });
  ASSERT_EQ(rows.size(), 1u);
  // The request above carries no customer id, so this value can only have come from the
  // membership.
  EXPECT_EQ(textOf(rows[0], "customer_id"), demo::kPortalCustomerId);
  EXPECT_EQ(textOf(rows[0], "status"), "new");

  // The device choices read the customer's active devices through organization_id.
  struct AllDevices final : service_requests::ServiceRequestOptionalIntegrationAccess {
    // Both answers are ready at once and true, so the optional modules count as present and the
    // device choices can be read.
    kit::Future<bool> isCustomersAvailable() const override { return kit::Future<bool>::ready(true); }
    kit::Future<bool> isDevicesAvailable() const override { return kit::Future<bool>::ready(true); }
  };
  customer_portal::SupabaseCustomerServiceRequestDeviceReferenceSource source(world.client,
                                                                              std::make_shared<AllDevices>());
  auto options = world.settle(source.getForCustomer(OrganizationId::require(demo::kOrganizationId),
                                                    CustomerId::require(demo::kPortalCustomerId)));
  ASSERT_TRUE(options.hasValue());
  EXPECT_EQ(options.value().state(), service_requests::ServiceRequestReferenceDataState::loaded);
  // Depends on the area's seed step, which copies service_company_id into organization_id on demo
  // devices that lack it.
  EXPECT_FALSE(options.value().devices().empty());
}

TEST(CustomerPortalArea, TheCallsRefuseWhomTheyMust) {
  struct Ids {
    std::string otherCustomer, ownDevice, otherDevice;
  };
  // The ids are taken from the seeded rows instead of being written out, so the cases keep working
  // when the demo data gets other ids.
  const Ids ids = lookUpSeeded([](const kit::backend::testing::FakeBackend& seeded) {
    Ids found;
    found.otherCustomer = firstIdOf(seeded, "customers", [](const kit::Json& row) {
      return textOf(row, "id") != demo::kPortalCustomerId;
    });
    found.ownDevice = firstIdOf(seeded, "devices", [](const kit::Json& row) {
      return textOf(row, "customer_id") == demo::kPortalCustomerId;
    });
    // Has to follow the customer lookup, because it searches for a device of the customer found
    // there.
    found.otherDevice = firstIdOf(seeded, "devices", [&](const kit::Json& row) {
      return textOf(row, "customer_id") == found.otherCustomer;
    });
    return found;
  });
  const std::string& otherCustomer = ids.otherCustomer;
  const std::string& ownDevice = ids.ownDevice;
  const std::string& otherDevice = ids.otherDevice;
  const kit::Json own{{"organization_id_input", demo::kOrganizationId},
                      {"customer_id_input", demo::kPortalCustomerId}};
  // An empty device becomes null, meaning a request without a device. The other fields are valid,
  // so each case fails only for the priority, device or account it is about.
  auto request = [](const char* priority, const std::string& device) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"title_input", "Kocioł nie grzeje"},
                     {"description_input", "Od rana."},
                     {"priority_input", priority},
                     {"device_id_input", device.empty() ? kit::Json() : kit::Json(device)}};
  };
  // Each case gives a label, the account, the call, its parameters and the expected code, where
  // "none" stands for a call that is not refused. "urgent" is a priority the call doesn't know,
  // and "high" with the own device shows that a valid request still passes.
  const std::vector<CallCase> cases{
      {"staff do not read the portal", "owner", "get_customer_portal_customer", own, "42501"},
      {"another customer's portal", "portal", "get_customer_portal_devices",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"customer_id_input", otherCustomer}},
       "42501"},
      {"the own portal", "portal", "get_customer_portal_devices", own, "none"},
      {"staff file no portal request", "owner", "create_service_request_for_customer", request("normal", ""),
       "42501"},
      {"an unknown priority", "portal", "create_service_request_for_customer", request("urgent", ""),
       "22023"},
      {"another customer's device", "portal", "create_service_request_for_customer",
       request("normal", otherDevice), "22023"},
      {"the own device", "portal", "create_service_request_for_customer", request("high", ownDevice), "none"},
  };
  expectCalls(cases);
  // A staff membership acts in no portal, even one that names a customer.
  expectCalls(
      {{"staff naming the customer read no portal", "owner", "get_customer_portal_customer", own, "42501"},
       {"staff naming the customer file no portal request", "owner", "create_service_request_for_customer",
        request("normal", ""), "42501"}},
      [](kit::backend::testing::FakeBackend& backend) {
        // Puts the portal customer on the owner's membership and leaves the role alone. The
        // customer ids now match, so the role check is all that can refuse these calls.
        updateRows(
            backend, "organization_memberships",
            [](const kit::Json& row) { return textOf(row, "profile_id") == demo::kOwnerId; },
            [](kit::Json row) {
              return withColumn(std::move(row), "customer_id", kit::Json(demo::kPortalCustomerId));
            });
      });
  // A portal membership that names no customer acts for none.
  expectCalls({{"a portal membership without its customer", "portal", "create_service_request_for_customer",
                request("normal", ""), "42501"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // The role stays customer and only the customer id is cleared, so the call gets
                // past the role check and must be stopped by the test for an empty customer.
                updateRows(
                    backend, "organization_memberships",
                    [](const kit::Json& row) { return textOf(row, "profile_id") == demo::kPortalUserId; },
                    [](kit::Json row) { return withColumn(std::move(row), "customer_id", kit::Json()); });
              });
}

}  // namespace
}  // namespace talvaris::localbackend
