// The work orders' refusals, their kinds and text keys.
#include "src/modules/work_orders/logic/work_order_refusal.h"

#include <string>

namespace talvaris::work_orders {

namespace {

// Maps each work order refusal to its outcome kind and text key through one constant table, read
// in both directions. Lookups by refusal supply the kind, the key or a ready WriteFailure; the
// reverse lookup recovers the refusal from a caught error by matching kind and key together.
struct Row {
  WorkOrderRefusal refusal;
  WriteOutcome kind;
  std::string_view key;
};

// Keys must stay unique within a kind, since the reverse lookup returns the first match. They are
// string literals, so the views handed out stay valid for the whole run.
constexpr Row kRows[] = {
    {WorkOrderRefusal::notAllowed, WriteOutcome::denied, "youNotAllowedManageWorkOrders"},
    {WorkOrderRefusal::notInOrganization, WriteOutcome::invalid, "workOrderUnavailable"},
    {WorkOrderRefusal::statusNotManual, WriteOutcome::invalid, "completedCancelledStatus"},
    {WorkOrderRefusal::closedStatusFixed, WriteOutcome::blocked, "statusCompletedCancelled"},
    {WorkOrderRefusal::completedNotCancellable, WriteOutcome::blocked, "completedWorkOrderCannot"},
    {WorkOrderRefusal::manualSource, WriteOutcome::invalid, "createWorkOrderService"},
    {WorkOrderRefusal::requestRequired, WriteOutcome::invalid, "workOrderRequiresLinked"},
    {WorkOrderRefusal::planRequired, WriteOutcome::invalid, "workOrderNeedsPlanned"},
    {WorkOrderRefusal::endAfterStart, WriteOutcome::invalid, "plannedEndMustAfterStart"},
    {WorkOrderRefusal::customerNotInOrganization, WriteOutcome::invalid, "customerUnavailableActive"},
    {WorkOrderRefusal::deviceNotOfCustomer, WriteOutcome::invalid, "deviceNotLinkedSelected"},
    {WorkOrderRefusal::requestNotInOrganization, WriteOutcome::invalid, "requestUnavailableOrganization"},
    {WorkOrderRefusal::reportNotAllowed, WriteOutcome::denied, "youNotAllowedManageWork"},
    {WorkOrderRefusal::cancelledNotReportable, WriteOutcome::blocked, "cancelledWorkOrderCannot"},
    {WorkOrderRefusal::alreadyReported, WriteOutcome::blocked, "workOrderAlreadyHasCompletion"},
    {WorkOrderRefusal::billingCustomerMissing, WriteOutcome::invalid, "billingCustomerMissing"},
    {WorkOrderRefusal::billingContextChanged, WriteOutcome::conflict, "billingContextChanged"},
};

const Row& rowOf(WorkOrderRefusal refusal) {
  for (const Row& row : kRows)
    if (row.refusal == refusal) return row;
  // Reached only by a value without a row, which is then reported as notAllowed with kind denied;
  // the first row's position therefore matters.
  return kRows[0];
}

}  // namespace

WriteOutcome workOrderRefusalKind(WorkOrderRefusal refusal) {
  return rowOf(refusal).kind;
}

std::string_view workOrderRefusalKey(WorkOrderRefusal refusal) {
  return rowOf(refusal).key;
}

WriteFailure workOrderRefusal(WorkOrderRefusal refusal) {
  const Row& row = rowOf(refusal);
  // The failure gets its own string copy of the key.
  return WriteFailure(row.kind, std::string(row.key));
}

std::optional<WorkOrderRefusal> workOrderRefusalOf(const std::exception_ptr& error) {
  for (const Row& row : kRows) {
    // The key is asked for under this row's kind, so a known key under another kind does not
    // match. An invalid failure with key "vin" passes through all rows and yields nullopt.
    const std::optional<std::string> key = writeFailureKeyOf(error, row.kind);
    if (key && *key == row.key) return row.refusal;
  }
  return std::nullopt;
}

}  // namespace talvaris::work_orders
