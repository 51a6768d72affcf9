// WorkOrderPartUsageRepository over its RPC.
#include "src/modules/work_orders/data/work_order_part_usage_repository.h"

#include <map>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/read_failure.h"
#include "src/modules/work_orders/data/work_order_rows.h"

namespace talvaris::work_orders {
namespace {

// Reads part usages through one RPC, for chosen work orders or for a whole organization. Both
// public methods go through readPartUsages, which builds the parameters, calls the backend,
// converts the rows and checks the costs before anything is returned. One unreadable row or
// overflowing sum therefore fails the whole read.
constexpr const char* kPartUsageRpc = "get_work_order_part_usages_for_organization";

// Each line total and each work order's sum is shown: they must not add up past kit::Decimal's digits.
void requireFiniteCosts(const std::vector<WorkOrderPartUsage>& usages) {
  // Summed per work order, since that is what is shown: 9e37 twice on one order needs 39 digits
  // and fails, while on two orders it passes.
  std::map<WorkOrderId, kit::Decimal> sums;
  try {
    for (const WorkOrderPartUsage& usage : usages) {
      sums[usage.workOrderId] += usage.lineCost();
    }
  } catch (const kit::ArgumentError&) {
    throw kit::FormatError(std::string(kPartUsageRpc) + ": costs out of range");
  }
}

kit::Future<std::vector<WorkOrderPartUsage>> readPartUsages(
    std::shared_ptr<kit::backend::Client> client, OrganizationId organizationId,
    std::optional<std::vector<std::string>> workOrderIds) {
  const std::string id = organizationId.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", id);
  params.set("work_order_ids_input",
             workOrderIds ? kit::Json::array(jsonTexts(*workOrderIds)) : kit::Json(nullptr));
  // Null asks for every work order, so an empty choice must go out as [] or it would fetch the
  // whole organization.
  if (workOrderIds && workOrderIds->empty()) params.set("work_order_ids_input", kit::Json::array());
  kit::Json reply;
  try {
    reply = co_await client->rpc(kPartUsageRpc, params.build());
  } catch (const kit::backend::BackendError&) {
    throw ReadFailure("partUsageUnreadable");
  }
  std::vector<WorkOrderPartUsage> usages =
      rowsOf(reply, kPartUsageRpc, [](const kit::Json& row, const std::string& context) {
        return workOrderPartUsageFromRow(row, context);
      });
  requireFiniteCosts(usages);
  co_return usages;
}

}  // namespace

kit::Future<std::vector<WorkOrderPartUsage>> WorkOrderPartUsageRepository::getForWorkOrdersForOrganization(
    OrganizationId organizationId, std::vector<WorkOrderId> workOrderIds) const {
  return readPartUsages(client_, std::move(organizationId), distinctIds(workOrderIds));
}

kit::Future<std::vector<WorkOrderPartUsage>> WorkOrderPartUsageRepository::getForOrganization(
    OrganizationId organizationId) const {
  return readPartUsages(client_, std::move(organizationId), std::nullopt);
}

}  // namespace talvaris::work_orders
