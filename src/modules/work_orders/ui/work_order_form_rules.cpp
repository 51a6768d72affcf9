// The work-order form's plan check and edited order.
#include "src/modules/work_orders/ui/work_order_form_rules.h"

#include "kit/text/trim.h"

namespace talvaris::work_orders {

// Checks the form's planned dates and then folds its fields into a copy of the stored order, using
// nothing but the arguments passed in.
std::optional<std::string_view> workOrderFormPlanMessageKey(WorkOrderSource source,
                                                            const std::optional<kit::DateTime>& start,
                                                            const std::optional<kit::DateTime>& end) {
  // Orders from other sources pass with one or both dates missing.
  if (source == WorkOrderSource::serviceRequest && (!start || !end)) return "woFormDatesRequired";
  // The strict comparison also refuses an empty span: 10:00 to 10:00 gets the message, 10:00 to
  // 10:01 passes.
  if (start && end && !(*start < *end)) return "woFormEndAfterStart";
  return std::nullopt;
}

WorkOrder editedWorkOrder(const WorkOrder& stored, const std::optional<ServiceRequest>& request,
                          const WorkOrderFormFields& fields, kit::DateTime now) {
  // Starting from a copy keeps what the form does not edit, such as the id and status.
  WorkOrder edited = stored;
  if (request) {
    edited.serviceRequestId = request->id;
    edited.customerId = request->customerId;
    edited.deviceId = request->deviceId;
  }
  edited.title = std::string(kit::text::trim(fields.title));
  edited.description = std::string(kit::text::trim(fields.description));
  edited.priority = fields.priority;
  edited.plannedStart = fields.plannedStart;
  edited.plannedEnd = fields.plannedEnd;
  const std::string notes(kit::text::trim(fields.notes));
  edited.notes = notes.empty() ? std::nullopt : std::optional<std::string>(notes);
  edited.updatedAt = now;
  return edited;
}

}  // namespace talvaris::work_orders
