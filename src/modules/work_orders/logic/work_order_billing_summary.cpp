// The cost summary's reads and texts.
#include "src/modules/work_orders/logic/work_order_billing_summary.h"

#include <utility>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/intl/number_format.h"
#include "kit/money/money.h"
#include "src/modules/customers/data/customer_repository.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/devices/data/device_repository.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/inventory/data/part_repository.h"
#include "src/modules/work_orders/data/work_order_part_usage_repository.h"
#include "src/modules/work_orders/data/work_order_report_repository.h"
#include "src/modules/work_orders/logic/work_order_part_usage_controller.h"
#include "src/modules/work_orders/logic/work_order_refusal.h"
#include "src/modules/work_orders/logic/work_orders_definitions.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/navigation/talvaris_navigation.h"

namespace talvaris::work_orders {

// Gathers what a completed order's cost summary shows, adds up its costs, and decides whether the
// result may still be used. The load awaits its reads one at a time and calls the caller's check
// between them, so a change of context stops it before the next read. The sums are computed from
// the loaded data on demand and are not stored. The load computes the total once itself, so that
// an amount out of range fails there and not on display.
kit::Decimal WorkOrderBillingSummaryData::partsTotal() const {
  return workOrderPartUsageTotalCost(usages);
}

// For example, labour 100, materials 20, additional costs 5.50 and parts 12 give 137.50. Without a
// report the result is none even when parts were used, so a parts-only sum is never taken for the
// total.
std::optional<kit::Decimal> WorkOrderBillingSummaryData::totalRepairCost() const {
  if (!report) return std::nullopt;
  return report->laborCost + report->manualMaterialCost + report->additionalCost + partsTotal();
}

// The parameters are taken by value because the coroutine uses them after its awaits, when the
// caller's own objects may be gone.
kit::Future<WorkOrderBillingSummaryData> loadWorkOrderBillingSummary(WorkOrderBillingReads reads,
                                                                     WorkOrder workOrder,
                                                                     OrganizationId organizationId,
                                                                     std::function<void()> requireCurrent) {
  requireCurrent();
  WorkOrderBillingSummaryData data;
  const std::optional<customers::Customer> customer =
      co_await reads.customers->getByIdForOrganization(workOrder.customerId, organizationId, true);
  requireCurrent();
  if (!customer) throw workOrderRefusal(WorkOrderRefusal::billingCustomerMissing);
  data.customerName = customer->name;
  std::vector<CustomerId> customerIds{workOrder.customerId};
  const std::vector<devices::Device> devices =
      co_await reads.devices->getForCustomersIncludingArchived(customerIds);
  requireCurrent();
  // If no device matches, the label stays none and the load goes on, unlike a missing customer,
  // which ends it.
  for (const devices::Device& device : devices) {
    if (device.id == workOrder.deviceId) {
      data.deviceLabel = device.manufacturer + " " + device.model + " (" + device.serialNumber + ")";
      break;
    }
  }
  const WorkOrderId orderId = workOrder.id;
  const std::vector<WorkOrderReport> reports = co_await reads.reports->getForWorkOrder(orderId);
  requireCurrent();
  // Takes the first report without comparing times, so it relies on the repository listing the
  // newest first.
  if (!reports.empty()) data.report = reports.front();
  std::vector<WorkOrderId> orderIds{orderId};
  data.usages = co_await reads.usages->getForWorkOrdersForOrganization(organizationId, orderIds);
  requireCurrent();
  for (const WorkOrderPartUsage& usage : data.usages) {
    // Usages of parts A, B and A cause two part reads. A failed read also leaves an entry, so that
    // part is not tried again.
    if (data.partsById.contains(usage.partId)) continue;
    std::optional<inventory::Part> part;
    try {
      part = co_await reads.parts->getByIdForOrganization(usage.partId, organizationId);
    } catch (...) {
      part.reset();
    }
    data.partsById[usage.partId] = std::move(part);
    // Kept outside the try block, whose catch-all would otherwise swallow the refusal and let an
    // outdated load continue.
    requireCurrent();
  }
  // The report's costs and the parts can still add up past the digits (the usage read checks its own sums).
  try {
    (void)data.totalRepairCost();
  } catch (const kit::ArgumentError&) {
    throw kit::FormatError(kBillingAmountOutOfRange);
  }
  co_return data;
}

void requireWorkOrderBillingCurrent(const WorkOrderBillingCurrency& currency) {
  if (!currency.mounted || !currency.newestLoad)
    throw workOrderRefusal(WorkOrderRefusal::billingContextChanged);
  // A changed snapshot has its own exception type, so callers can tell it from the refusals around
  // it.
  if (!(currency.snapshot == currency.current)) throw StaleActiveOrganizationContextException();
  // This must precede the screen check, which dereferences the fingerprint.
  if (!currency.snapshot.fingerprint || !(*currency.snapshot.fingerprint == currency.bound)) {
    throw workOrderRefusal(WorkOrderRefusal::billingContextChanged);
  }
  if (!canUseOrganizationWorkspaceModuleScreen(machineServiceWorkOrdersModuleKey(),
                                               currency.snapshot.fingerprint->membershipRole,
                                               currency.capabilityKeys)) {
    throw workOrderRefusal(WorkOrderRefusal::billingContextChanged);
  }
}

std::string workOrderBillingMinutes(const std::string& language, std::int64_t minutes) {
  const WorkOrdersTexts strings(language);
  auto number = [&](std::int64_t value) { return kit::intl::formatInteger(value, language); };
  // Values below 60 stay in minutes, negative ones included.
  if (minutes < 60) return fillPlaceholder(strings.text("woBillingMinutes"), "minutes", number(minutes));
  // For 135 minutes, 135 / 60 fills in 2 hours and the remainder 15 goes into the same text next.
  // At exactly 60 the minutes part is still shown, as 0.
  const std::string text =
      fillPlaceholder(strings.text("woBillingHoursMinutes"), "hours", number(minutes / 60));
  return fillPlaceholder(text, "minutes", number(minutes % 60));
}

}  // namespace talvaris::work_orders
