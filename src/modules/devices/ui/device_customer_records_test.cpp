// The customer's devices as card records: the contribution and the records' paging.
#include "src/modules/devices/ui/device_customer_records.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/customers/ui/customer_module_slot.h"

namespace talvaris::devices {
namespace {

// Exercises the devices' customer records against a fake backend: what the contribution declares,
// what the page fetch sends, how it reports faults and where a record leads. The fetch tests
// register a reply for the get_devices_customer_records call first, then go through the spec's own
// fetch callback, so the wiring in the spec is tested along with the call. The route test needs no
// backend, because deviceRecordRoute works on the record alone.
TEST(CustomersContributions, TheDevicesRecordsAskTheNextPageWithThePreviousCursor) {
  talvaris::testing::StoreTestWorld world;
  std::vector<kit::Json> sent;
  world.fake->onRpc("get_devices_customer_records",
                    [&sent](const kit::Json& params, const kit::backend::testing::CallContext&) {
                      sent.push_back(params);
                      return kit::Json::object();
                    });
  auto action = devicesCustomerContribution(world.client);
  EXPECT_EQ(action->key().value(), "customer_devices");
  EXPECT_EQ(action->sortOrder(), 150);
  EXPECT_EQ(action->options().requiredReadCapability, std::optional<std::string>("devices.view"));
  auto spec = devicesCustomerRecordsSpec(world.client);
  for (std::optional<std::string> after :
       {std::optional<std::string>(), std::optional<std::string>("d-50")}) {
    auto page = spec->options().fetch(customers::CustomerRef::from("org-1", "c-1"), after);
    world.settle(page);
  }
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["customer_id_input"], kit::Json("c-1"));
  EXPECT_TRUE(sent[0]["after_id_input"].isNull());
  EXPECT_EQ(sent[1]["after_id_input"], kit::Json("d-50"));
}

// The page fetch passes every backend fault on unchanged; the card's records section reads the page and
// refuses another organization's.
TEST(CustomersContributions, TheDevicesRecordsFetchRunsTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  // A well-formed page without records, so that any failure the matrix sees comes from the fault
  // it injected and not from the reply.
  world.fake->onRpc("get_devices_customer_records", [](const kit::Json&, const auto&) {
    return kit::Json{{"schemaVersion", 1}, {"records", kit::Json::array()}};
  });
  auto spec = devicesCustomerRecordsSpec(world.client);
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_devices_customer_records",
       .call =
           [&] {
             // Each run starts a new first-page fetch; discard drops the page, as the matrix looks
             // at how the call ends and not at its content.
             return talvaris::testing::discard(
                 spec->options().fetch(customers::CustomerRef::from("org-1", "c-1"), std::nullopt));
           }},
      talvaris::testing::passThroughFaultsWithoutRows());
}

// A record opens its device through the one location builder: trimmed and encoded; a blank source id
// opens the list.
TEST(CustomersContributions, ADevicesRecordOpensItsDevicePage) {
  // One case: the source id as stored and the route expected for it.
  struct Row {
    const char* name;
    const char* sourceRecordId;
    const char* route;
  };
  // Traced through the code: " d-1\t" is trimmed by DeviceId::from and gives "/devices/d-1". In
  // "a/b c" the slash becomes %2F and the blank %20, so the id stays one path segment. "   " gives
  // no DeviceId, hence the plain list route.
  const std::vector<Row> rows{{"an id", "d-1", "/devices/d-1"},
                              {"a padded id", " d-1\t", "/devices/d-1"},
                              {"an id to encode", "a/b c", "/devices/a%2Fb%20c"},
                              {"a blank id", "   ", "/devices"}};
  for (const Row& row : rows) {
    // Names the failing row in the output, since all rows share one expectation.
    SCOPED_TRACE(row.name);
    // Only sourceRecordId matters to the route; the record's own id differs from it so that mixing
    // up the two would fail the test.
    const customers::CustomerModuleRecord record{.id = "r-1",
                                                 .sourceRecordId = row.sourceRecordId,
                                                 .title = "Kocioł",
                                                 .subtitle = {},
                                                 .status = {},
                                                 .eventId = {},
                                                 .updatedAt = {}};
    EXPECT_EQ(deviceRecordRoute(record), row.route);
  }
}

}  // namespace
}  // namespace talvaris::devices
