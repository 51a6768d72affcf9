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

namespace talvaris {
namespace {

TEST(CustomersContributions, TheDevicesRecordsAskTheNextPageWithThePreviousCursor) {
  testing::StoreTestWorld world;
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
    auto page = spec->options().fetch(CustomerRef::from("org-1", "c-1"), after);
    world.settle(page);
  }
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["customer_id_input"], kit::Json("c-1"));
  EXPECT_TRUE(sent[0]["after_id_input"].isNull());
  EXPECT_EQ(sent[1]["after_id_input"], kit::Json("d-50"));
}

}  // namespace
}  // namespace talvaris
