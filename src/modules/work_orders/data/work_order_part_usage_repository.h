// WorkOrderPartUsageRepository: the parts used on an organization's work orders, through the RPC
// get_work_order_part_usages_for_organization.
//
//   talvaris::work_orders::WorkOrderPartUsageRepository usages(client);
//   std::vector<talvaris::WorkOrderId> orders{talvaris::WorkOrderId::require("w-1")};
//   auto used = co_await usages.getForWorkOrdersForOrganization(organizationId, std::move(orders));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/work_orders/model/work_order_part_usage.h"

namespace kit::backend {
class Client;
}

namespace talvaris::work_orders {

// A blank organization id is a KernelArgumentError before any call. A refusal of the RPC becomes the
// ReadFailure "partUsageUnreadable"; a malformed reply fails as read, and
// so does one whose line totals or work-order sums overflow (a kit::FormatError "...: costs out of range").
class WorkOrderPartUsageRepository {
 public:
  explicit WorkOrderPartUsageRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  // Duplicates removed; an empty list is sent as an empty list.
  kit::Future<std::vector<WorkOrderPartUsage>> getForWorkOrdersForOrganization(
      OrganizationId organizationId, std::vector<WorkOrderId> workOrderIds) const;
  // Every work order of the organization.
  kit::Future<std::vector<WorkOrderPartUsage>> getForOrganization(OrganizationId organizationId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::work_orders
