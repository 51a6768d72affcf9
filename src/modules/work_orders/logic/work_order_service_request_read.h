// The organization's service requests for the work-order screens (`WorkOrderServiceRequestReadController`),
// and the small value the edit dialog takes for the request an order was planned from.
//
//   auto requests = ref.watch(talvaris::work_orders::workOrderServiceRequestReadProvider);
//   if (requests.loadFailed()) showRetry();
//   std::optional<ServiceRequest> linked = compatibilityServiceRequestFromReadModel(requests.items()[0]);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/list_load.h"
#include "kit/state/notifier_provider.h"
#include "src/modules/service_requests/model/service_request.h"
#include "src/organizations/organization_list_controller.h"

namespace talvaris {
namespace service_requests {
class OrganizationServiceRequestReadStore;
}  // namespace service_requests
}  // namespace talvaris

namespace talvaris::work_orders {

// A request's link values.
struct ServiceRequest {
  ServiceRequestId id;
  CustomerId customerId;
  DeviceId deviceId;
  std::string title;
  friend bool operator==(const ServiceRequest&, const ServiceRequest&) = default;
};

// None when the request names no customer or no device.
std::optional<ServiceRequest> compatibilityServiceRequestFromReadModel(
    const service_requests::ServiceRequestReadModel& model);

using WorkOrderServiceRequestsState = kit::ListLoad<service_requests::ServiceRequestReadModel>;

// The organization list load with the work orders' view capability.
class WorkOrderServiceRequestReadController final
    : public OrganizationListController<service_requests::ServiceRequestReadModel> {
 public:
  explicit WorkOrderServiceRequestReadController(
      std::shared_ptr<const service_requests::OrganizationServiceRequestReadStore> store);

 private:
  kit::Future<std::vector<service_requests::ServiceRequestReadModel>> read(
      OrganizationId organizationId) override;

  std::shared_ptr<const service_requests::OrganizationServiceRequestReadStore> store_;
};

extern const kit::NotifierProvider<WorkOrderServiceRequestReadController> workOrderServiceRequestReadProvider;

// The compatibility value of the request with that id among `requests`; none for no id or none found.
std::optional<ServiceRequest> workOrderRequestFor(
    const std::vector<service_requests::ServiceRequestReadModel>& requests,
    const std::optional<ServiceRequestId>& serviceRequestId);

}  // namespace talvaris::work_orders
