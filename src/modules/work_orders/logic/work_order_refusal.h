// WorkOrderRefusal: why the work orders' controllers refuse a write before or after reading the stored
// order, and why the cost summary's load stops. Each refusal is thrown as a WriteFailure of its shared kind
// whose key is the refusal's text key in WorkOrdersTexts, so WorkOrdersTexts::failure shows its text.
//
//   throw workOrderRefusal(WorkOrderRefusal::endAfterStart);   // WriteFailure(invalid, "plannedEnd...")
//   workOrderRefusalOf(error) == WorkOrderRefusal::endAfterStart;
#pragma once

#include <exception>
#include <optional>
#include <string_view>

#include "src/core/write_failure.h"

namespace talvaris::work_orders {

enum class WorkOrderRefusal {
  notAllowed,                 // the acting person may not manage work orders
  notInOrganization,          // the order (or its customer) is not the active organization's
  statusNotManual,            // completed and cancelled are never set by hand
  closedStatusFixed,          // a completed or cancelled order keeps its status
  completedNotCancellable,    // a completed order is never cancelled
  manualSource,               // an order is made from a service request
  requestRequired,            // an order from a request names it
  planRequired,               // an order from a request has a planned start and end
  endAfterStart,              // the planned end is after the start
  customerNotInOrganization,  // the edited customer is not the active organization's
  deviceNotOfCustomer,        // the device is not the customer's
  requestNotInOrganization,   // the request is not of the organization and customer
  reportNotAllowed,           // the acting person may not manage completion reports
  cancelledNotReportable,     // a cancelled order is never completed
  alreadyReported,            // the order already has its completion report
  billingCustomerMissing,     // the cost summary finds no customer of the order in the organization
  billingContextChanged,      // the cost summary's screen, load or organization moved on while it read
};

// The refusal's shared kind (denied, invalid, blocked or conflict).
WriteOutcome workOrderRefusalKind(WorkOrderRefusal refusal);
// Its text key in WorkOrdersTexts (a failure row).
std::string_view workOrderRefusalKey(WorkOrderRefusal refusal);
// The failure to throw.
WriteFailure workOrderRefusal(WorkOrderRefusal refusal);
// The refusal a WriteFailure carries; none for any other error.
std::optional<WorkOrderRefusal> workOrderRefusalOf(const std::exception_ptr& error);

}  // namespace talvaris::work_orders
