// The organization's service requests for the work-order screens (`WorkOrderServiceRequestReadController`),
// and the small value the edit dialog takes for the request an order was planned from.
//
//   auto requests = ref.watch(talvaris::workOrderServiceRequestReadProvider);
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

class OrganizationServiceRequestReadStore;

// A request's link values.
struct ServiceRequest {
  ServiceRequestId id;
  CustomerId customerId;
  DeviceId deviceId;
  std::string title;
  friend bool operator==(const ServiceRequest&, const ServiceRequest&) = default;
};

// None when the request names no customer or no device.
std::optional<ServiceRequest> compatibilityServiceRequestFromReadModel(const ServiceRequestReadModel& model);

using WorkOrderServiceRequestsState = kit::ListLoad<ServiceRequestReadModel>;

// The organization list load with the work orders' view capability.
class WorkOrderServiceRequestReadController final
    : public OrganizationListController<ServiceRequestReadModel> {
 public:
  explicit WorkOrderServiceRequestReadController(
      std::shared_ptr<const OrganizationServiceRequestReadStore> store);

 private:
  kit::Future<std::vector<ServiceRequestReadModel>> read(OrganizationId organizationId) override;

  std::shared_ptr<const OrganizationServiceRequestReadStore> store_;
};

extern const kit::NotifierProvider<WorkOrderServiceRequestReadController> workOrderServiceRequestReadProvider;

// The compatibility value of the request with that id among `requests`; none for no id or none found.
std::optional<ServiceRequest> workOrderRequestFor(const std::vector<ServiceRequestReadModel>& requests,
                                                  const std::optional<ServiceRequestId>& serviceRequestId);

}  // namespace talvaris
