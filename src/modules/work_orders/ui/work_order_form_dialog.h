// WorkOrderFormDialog: edits an existing work order (title, description, priority, planned start and end,
// notes). It checks what it can locally, builds the edited order and hands it to `onSave`, which the
// controller validates and stores; any failure of the save shows one "not confirmed" message and keeps the
// draft. It closes itself only after a success or on Cancel; it stands inside a DialogContextGuard that
// closes it when the organization context changes.
//
//   kit::spawn(showWorkOrderFormDialog(context, fingerprint, {.workOrder = order, .request = linked,
//       .onSave = [controller](WorkOrder edited) { return controller->updateWorkOrder(edited); }}));
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/state.h"
#include "src/modules/work_orders/logic/work_order_service_request_read.h"
#include "src/modules/work_orders/model/work_order.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::work_orders {

struct WorkOrderFormDialogOptions {
  WorkOrder workOrder;
  std::optional<ServiceRequest> request{};  // none: the stored links stay, the dialog says so
  std::function<kit::Future<void>(WorkOrder)> onSave{};
  // The summary's names of the request's customer and device; none shows them as unavailable.
  std::function<std::optional<std::string>(const CustomerId&)> customerName{};
  std::function<std::optional<std::string>(const DeviceId&)> deviceDescription{};
};

class WorkOrderFormDialog final : public kit::ui::StatefulWidget {
 public:
  explicit WorkOrderFormDialog(WorkOrderFormDialogOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkOrderFormDialogOptions options;
};

// Shows the dialog under a guard bound to the organization context it was opened in; completes when it
// closes.
kit::Future<void> showWorkOrderFormDialog(kit::ui::BuildContext& context,
                                          ActiveOrganizationContextFingerprint opened,
                                          WorkOrderFormDialogOptions options);

}  // namespace talvaris::work_orders
