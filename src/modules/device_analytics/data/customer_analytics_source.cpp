// The analytics pages' adapter over the backend client.
#include "src/modules/device_analytics/data/customer_analytics_source.h"

#include <memory>

#include "kit/backend/client.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::device_analytics {

namespace {

// Builds the function that fetches one raw analytics page through the backend client. The
// provider's lambda takes its ids by reference and passes them to callAnalyticsPage, whose
// by-value parameters live in the coroutine frame, so they outlast the caller's objects while the
// call is suspended.
kit::Future<kit::Json> callAnalyticsPage(std::shared_ptr<kit::backend::Client> client,
                                         OrganizationId organizationId, CustomerId customerId,
                                         std::optional<DeviceId> afterId) {
  // Without afterId the cursor is sent as a default kit::Json, which asks for the first page; the
  // parameter itself is present either way.
  kit::Json params = kit::JsonObjectBuilder()
                         .set("organization_id_input", organizationId.value())
                         .set("customer_id_input", customerId.value())
                         .set("after_device_id_input", afterId ? kit::Json(afterId->value()) : kit::Json())
                         .build();
  co_return co_await client->rpc("get_customer_device_analytics_page", params);
}

}  // namespace

const kit::Provider<CustomerAnalyticsSource> customerAnalyticsSourceProvider =
    kit::Provider<CustomerAnalyticsSource>([](kit::Ref& ref) {
      std::shared_ptr<kit::backend::Client> client = ref.watch(backendClientProvider);
      // The captured shared_ptr keeps the client alive as long as a copy of this source exists.
      return CustomerAnalyticsSource([client](const OrganizationId& organizationId,
                                              const CustomerId& customerId, std::optional<DeviceId> afterId) {
        return callAnalyticsPage(client, organizationId, customerId, std::move(afterId));
      });
    }).named("customerAnalyticsSourceProvider");

}  // namespace talvaris::device_analytics
