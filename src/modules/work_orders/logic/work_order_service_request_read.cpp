// The organization's service requests for the work-order screens.
#include "src/modules/work_orders/logic/work_order_service_request_read.h"

#include <utility>

#include "kit/text/trim.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/work_orders/logic/work_order_controller.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/organizations/organization_list_controller_impl.h"

namespace talvaris::work_orders {

// Turns an organization's stored service requests into the compact value that a work order links
// to, and supplies the controller and provider that load them. The load starts in the provider,
// which builds the controller around a watched store; the inherited list controller then calls
// `read` with an organization id. Conversion is a separate, stateless step over the models already
// loaded. Both links are tested before they are dereferenced, and ids and title are copied
// unchanged.
std::optional<ServiceRequest> compatibilityServiceRequestFromReadModel(
    const service_requests::ServiceRequestReadModel& model) {
  if (!model.customerId || !model.deviceId) return std::nullopt;
  return ServiceRequest{
      .id = model.id, .customerId = *model.customerId, .deviceId = *model.deviceId, .title = model.title};
}

std::optional<ServiceRequest> workOrderRequestFor(
    const std::vector<service_requests::ServiceRequestReadModel>& requests,
    const std::optional<ServiceRequestId>& serviceRequestId) {
  // None has three causes here: no id given, no model with that id, or a matching model without a
  // customer or device. The first match ends the search, so a later duplicate is never tried.
  if (!serviceRequestId) return std::nullopt;
  for (const service_requests::ServiceRequestReadModel& model : requests) {
    if (model.id == *serviceRequestId) return compatibilityServiceRequestFromReadModel(model);
  }
  return std::nullopt;
}

WorkOrderServiceRequestReadController::WorkOrderServiceRequestReadController(
    std::shared_ptr<const service_requests::OrganizationServiceRequestReadStore> store)
    : OrganizationListController<service_requests::ServiceRequestReadModel>(
          {.viewCapability = kWorkOrdersViewCapability,
           .refusalKey = "youNotAllowedManageWorkOrders",
           .loadingAtBuild = true}),
      store_(std::move(store)) {}

kit::Future<std::vector<service_requests::ServiceRequestReadModel>>
WorkOrderServiceRequestReadController::read(OrganizationId organizationId) {
  return store_->getForOrganization(organizationId);
}

}  // namespace talvaris::work_orders

namespace talvaris {
// Explicit instantiation has to stand in a namespace enclosing the template, hence the step out of
// `work_orders`. It emits the base class members for this element type here.
template class OrganizationListController<service_requests::ServiceRequestReadModel>;
}  // namespace talvaris

namespace talvaris::work_orders {

const kit::NotifierProvider<WorkOrderServiceRequestReadController> workOrderServiceRequestReadProvider =
    kit::NotifierProvider<WorkOrderServiceRequestReadController>([](kit::Ref& ref) {
      // Watching the store provider, not just reading it, ties the controller to the store: a
      // replaced store leads to a new controller.
      return std::make_shared<WorkOrderServiceRequestReadController>(
          ref.watch(service_requests::organizationServiceRequestReadStoreProvider));
    }).named("workOrderServiceRequestReadProvider");

}  // namespace talvaris::work_orders
