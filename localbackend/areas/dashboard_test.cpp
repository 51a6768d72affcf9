// The dashboard and device analytics areas through the real client and the application's own readers:
// the three tiles' counts, the owner-only repairs, the customer's device records and analytics pages.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/modules/customers/ui/customers_contributions.h"
#include "src/modules/device_analytics/logic/customer_analytics.h"
#include "src/modules/devices/logic/devices_dashboard_tile.h"
#include "src/modules/devices/ui/device_customer_records.h"
#include "src/platform/dashboard_contribution.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {

namespace {

// A signed-in client over a backend with just the areas these tests call. The areas are installed
// before the sign-in, so the accounts are in place when it runs. The default user is the owner, so
// a test about another role has to name its user.
struct DashboardAreaWorld : testing::TestWorld {
  explicit DashboardAreaWorld(const char* email = "owner@demo.talvaris.test",
                              const char* password = "demo-owner-1") {
    installLocalAreas(*backend, {"accounts", "devices", "device_service", "dashboard", "device_analytics"});
    signInOnTheWire(*client, loop, email, password);
  }
  // Adapts the client to the function type the dashboard tiles read through. The lambda holds its
  // own shared pointer, so the client lives as long as any copy of the returned function.
  DashboardMetricRpc rpc() {
    std::shared_ptr<kit::backend::Client> c = client;
    return [c](const std::string& function, kit::Json params) { return c->rpc(function, std::move(params)); };
  }
  // The call passed as the argument has already been started when the loop runs, so its reply is
  // in the future that comes back. Reading a future without this step would ask for a value that
  // has not arrived.
  template <class T>
  kit::Future<T> settle(kit::Future<T> future) {
    loop.runUntilIdle();
    return future;
  }
  // Turns a settled future into a code that can be compared: the backend's error code, or "none"
  // when no BackendError came out of it. Settle the future first.
  std::string refusal(const kit::Future<kit::Json>& future) {
    try {
      (void)future.value();
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    } catch (...) {
    }
    return "none";
  }
};

TEST(DashboardArea, TheOwnerReadsTheThreeTiles) {
  DashboardAreaWorld world;
  // The counts are lower bounds, so demo data may gain customers, devices or repairs without
  // breaking the test, but may not fall below 3, 20 and 1.
  struct Case {
    std::shared_ptr<const DashboardContribution> tile;
    std::int64_t atLeast;
  };
  for (const Case& c : std::vector<Case>{{customers::customersDashboardContribution(), 3},
                                         {devices::devicesDashboardContribution(), 20},
                                         {device_analytics::deviceAnalyticsDashboardContribution(), 1}}) {
    // Names the tile in a failure message, since all three run through the same assertions.
    SCOPED_TRACE(c.tile->metricId());
    // The tile makes the call and parses the reply itself, so this covers the metric id and the
    // reply's fields as well as the count.
    auto read =
        world.settle(c.tile->read(OrganizationId::require(demo::kOrganizationId), std::nullopt, world.rpc()));
    // The future and then the optional count are asserted before they are dereferenced below. A
    // failed ASSERT leaves the whole test, so the tiles after it are not tried.
    ASSERT_TRUE(read.hasValue());
    ASSERT_TRUE(read.value().value().countValue());
    EXPECT_GE(*read.value().value().countValue(), c.atLeast);
  }
}

// One member is tried three ways: refused the owner-only repairs of the own organization, allowed
// its device count, and refused the customer count of an organization the member does not belong
// to.
TEST(DashboardArea, MembersAndStrangersAreRefused) {
  DashboardAreaWorld member("member@demo.talvaris.test", "demo-member-1");
  auto params = kit::Json{{"organization_id_input", demo::kOrganizationId}};
  EXPECT_EQ(
      member.refusal(member.settle(member.client->rpc("get_device_analytics_dashboard_metric_v1", params))),
      "42501");
  // The same parameters succeed here, which shows that the refusal above came from the role and
  // not from a malformed call.
  auto devices = member.settle(member.client->rpc("get_devices_dashboard_metric_v1", params));
  EXPECT_TRUE(devices.hasValue());
  auto other = kit::Json{{"organization_id_input", demo::kSecondOrganizationId}};
  EXPECT_EQ(member.refusal(member.settle(member.client->rpc("get_customers_dashboard_metric_v1", other))),
            "42501");
}

TEST(DeviceAnalyticsArea, TheCustomersPagesMatchTheClientsFormats) {
  DashboardAreaWorld world;
  // Summed over all customers, because a single customer may well have no repairs.
  std::int64_t repairs = 0;
  kit::Decimal cost;
  // Every customer row is asked about under the same organization, so the demo data must hold no
  // customer of another one: the backend would refuse it and the ASSERT would end the test.
  for (const kit::Json& row : world.backend->rows("customers").elements()) {
    const std::string customer(row.at("id").asString());
    SCOPED_TRACE(customer);
    // A null after_device_id_input asks for the first page.
    auto analytics = world.settle(world.client->rpc(
        "get_customer_device_analytics_page", kit::Json{{"organization_id_input", demo::kOrganizationId},
                                                        {"customer_id_input", customer},
                                                        {"after_device_id_input", nullptr}}));
    ASSERT_TRUE(analytics.hasValue());
    // The application's own parser reads the reply, so a change to the backend's format that the
    // client cannot follow shows up here.
    device_analytics::CustomerAnalyticsPage page = device_analytics::parseCustomerAnalyticsPage(
        analytics.value(), {.customerId = CustomerId::require(customer),
                            .organizationId = OrganizationId::require(demo::kOrganizationId)});
    for (const device_analytics::CustomerAnalyticsRow& r : page.rows) {
      repairs += r.repairCount;
      cost += r.totalRepairCost;
    }
    // The device records go through the spec the application uses, both for the fetch and for the
    // parsing, so no parameter names are repeated here.
    auto spec = devices::devicesCustomerRecordsSpec(world.client);
    const customers::CustomerRef ref = customers::CustomerRef::from(demo::kOrganizationId, customer);
    auto records = world.settle(spec->options().fetch(ref, std::nullopt));
    ASSERT_TRUE(records.hasValue());
    customers::CustomerModuleRecordPage devices = spec->parse(records.value(), ref);
    // Two separate calls must agree on how many devices the customer has. The check on hasMore
    // makes sure that the records side is the full list and not a first page that happens to
    // match.
    EXPECT_EQ(devices.records.size(), page.rows.size());
    EXPECT_FALSE(devices.hasMore);
  }
  // Without these two, a backend that answered every customer with empty pages would pass the
  // loop, since 0 equals 0.
  EXPECT_GE(repairs, 1);
  EXPECT_GT(cost, kit::Decimal());
}

TEST(DeviceAnalyticsArea, AnotherOrganizationsCustomerIsRefused) {
  DashboardAreaWorld world;
  // The owner may make this call for the organization, so the refusal is about the customer id:
  // 22023 for a customer that is not the organization's, where a missing role gives 42501.
  auto reply = world.settle(world.client->rpc(
      "get_devices_customer_records", kit::Json{{"organization_id_input", demo::kOrganizationId},
                                                {"customer_id_input", "c7a1e3f5-2b4d-4f6a-8c0e-000000000099"},
                                                {"after_id_input", nullptr}}));
  EXPECT_EQ(world.refusal(reply), "22023");
}

TEST(DashboardArea, TheCallsRefuseWhomTheyMust) {
  // The three parameter sets cover the metrics, which need just an organization, and the customer
  // pages. The two customer sets share one customer id and differ only in the organization, so a
  // different outcome can come only from that pairing.
  const kit::Json organization{{"organization_id_input", demo::kOrganizationId}};
  // The second organization, which the owner also owns, asked about a customer of the first.
  const kit::Json foreignCustomer{{"organization_id_input", demo::kSecondOrganizationId},
                                  {"customer_id_input", demo::kPortalCustomerId}};
  const kit::Json ownCustomer{{"organization_id_input", demo::kOrganizationId},
                              {"customer_id_input", demo::kPortalCustomerId}};
  // Each row holds a label, the caller, the function, its parameters and the expected code, with
  // "none" for a call that must succeed. Successful rows stand beside the refused ones so that a
  // call refusing everybody would fail too. The member may read device records but not the
  // analytics page.
  expectCalls({
      {"customers tile: a portal member", "portal", "get_customers_dashboard_metric_v1", organization,
       "42501"},
      {"customers tile: the member", "member", "get_customers_dashboard_metric_v1", organization, "none"},
      {"devices tile: a stranger", "stranger", "get_devices_dashboard_metric_v1", organization, "42501"},
      {"repairs tile: a member", "member", "get_device_analytics_dashboard_metric_v1", organization, "42501"},
      {"repairs tile: the owner", "owner", "get_device_analytics_dashboard_metric_v1", organization, "none"},
      {"analytics page: a member", "member", "get_customer_device_analytics_page", ownCustomer, "42501"},
      {"analytics page: another organization's customer", "owner", "get_customer_device_analytics_page",
       foreignCustomer, "22023"},
      {"analytics page: the owner", "owner", "get_customer_device_analytics_page", ownCustomer, "none"},
      {"device records: a portal member", "portal", "get_devices_customer_records", ownCustomer, "42501"},
      {"device records: another organization's customer", "member", "get_devices_customer_records",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"customer_id_input", "c7a1e3f5-2b4d-4f6a-8c0e-00000000ff01"}},
       "22023"},
      {"device records: the owner, another organization's customer", "owner", "get_devices_customer_records",
       foreignCustomer, "22023"},
      {"device records: the member", "member", "get_devices_customer_records", ownCustomer, "none"},
  });
}

}  // namespace
}  // namespace talvaris::localbackend
