// The data of a completed work order's cost summary, read straight from the backend one read after another
// with a currency check after each, its sums, and the two texts it formats (amounts with the code PLN and
// labour time).
//
//   auto data = co_await talvaris::work_orders::loadWorkOrderBillingSummary(reads, order, organizationId,
//   requireCurrent);
//   kit::intl::formatAmount(kit::Decimal::parse("37.5"), kit::Currency::of("PLN"), "en",
//   kBillingAmountShown);
//   // "PLN 37.50"
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/intl/money_format.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/part.h"
#include "src/modules/work_orders/model/work_order.h"
#include "src/modules/work_orders/model/work_order_part_usage.h"
#include "src/modules/work_orders/model/work_order_report.h"
#include "src/modules/work_orders/texts/work_orders_keyed_texts.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris {
namespace customers {
class CustomerRepository;
}  // namespace customers
namespace devices {
class DeviceRepository;
}  // namespace devices
namespace inventory {
class PartRepository;
}  // namespace inventory
}  // namespace talvaris

namespace talvaris::work_orders {
class WorkOrderPartUsageRepository;
class WorkOrderReportRepository;

struct WorkOrderBillingReads {
  std::shared_ptr<const customers::CustomerRepository> customers;
  std::shared_ptr<const devices::DeviceRepository> devices;
  std::shared_ptr<const WorkOrderReportRepository> reports;
  std::shared_ptr<const WorkOrderPartUsageRepository> usages;
  std::shared_ptr<const inventory::PartRepository> parts;
};

struct WorkOrderBillingSummaryData {
  std::string customerName;
  std::optional<std::string> deviceLabel;  // none: not among the customer's devices
  std::optional<WorkOrderReport> report;   // the newest
  std::vector<WorkOrderPartUsage> usages;
  std::map<inventory::PartId, std::optional<inventory::Part>> partsById;  // none: the part could not be read

  kit::Decimal partsTotal() const;
  // Labour, manual materials, additional costs and parts, exact; none without a report. kit::ArgumentError
  // past kit::Decimal's digits (the load refuses such a summary first).
  std::optional<kit::Decimal> totalRepairCost() const;
};

inline constexpr const char* kBillingAmountOutOfRange = "Work order costs out of range";

// The reads in order (customer, its devices, the reports, the usages, each distinct part), `requireCurrent`
// before the first and after each; a part that cannot be read is kept as none, a customer the organization
// does not hold stops the load (WorkOrderRefusal::billingCustomerMissing). A total repair cost past
// kit::Decimal's digits fails with the kit::FormatError kBillingAmountOutOfRange.
kit::Future<WorkOrderBillingSummaryData> loadWorkOrderBillingSummary(WorkOrderBillingReads reads,
                                                                     WorkOrder workOrder,
                                                                     OrganizationId organizationId,
                                                                     std::function<void()> requireCurrent);

// The currency check of one load, in order: still shown, still the newest load, the snapshot current (the
// stale-context error), its fingerprint the bound one, and the work-orders screen open to the person;
// else the refusal WorkOrderRefusal::billingContextChanged.
struct WorkOrderBillingCurrency {
  bool mounted = false;
  bool newestLoad = false;
  ActiveOrganizationContextSnapshot snapshot;
  ActiveOrganizationContextSnapshot current;
  ActiveOrganizationContextFingerprint bound;
  std::set<std::string> capabilityKeys;
};
void requireWorkOrderBillingCurrent(const WorkOrderBillingCurrency& currency);

// Billing amounts (PLN, rounded half up to two decimals): the language's currency pattern with the code.
inline constexpr kit::intl::AmountFormat kBillingAmountShown{.currency = kit::intl::AmountCurrency::code};
// "59 min", "1 h 0 min", "2 h 15 min" in the language's texts and decimal pattern.
std::string workOrderBillingMinutes(const std::string& language, std::int64_t minutes);

}  // namespace talvaris::work_orders
