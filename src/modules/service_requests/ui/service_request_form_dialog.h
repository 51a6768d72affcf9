// ServiceRequestFormDialog: creates or edits one service request. It owns the form's rules (assignment
// modes, the historical assignment that stays unchanged, validation of title, description, priority and
// due date) and never writes: Save hands one ServiceRequestEditableFields to the opener's callback and
// shows the result it answers. It closes with true after a success and false on Cancel; it always stands
// inside ServiceRequestDialogContextGuard.
//
//   make<ServiceRequestFormDialog>(ServiceRequestFormDialogOptions{
//       .referenceData = data, .submit = [](ServiceRequestEditableFields f) { return create(f); }});
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "kit/ui/state.h"
#include "src/modules/service_requests/data/service_request_reference_data.h"
#include "src/modules/service_requests/logic/service_request_mutation_coordinator.h"
#include "src/modules/service_requests/ui/service_request_form_rules.h"

namespace talvaris::service_requests {

struct ServiceRequestFormDialogOptions {
  std::optional<ServiceRequestReadModel> initialRequest{};  // none: a new request
  std::optional<CustomerId> initialCustomerId{};            // a new request raised for one customer
  ServiceRequestFormReferenceData referenceData = ServiceRequestFormReferenceData::notGranted();
  std::function<kit::Future<WriteOutcome>(ServiceRequestEditableFields)> submit{};
};

class ServiceRequestFormDialog final : public kit::ui::StatefulWidget {
 public:
  explicit ServiceRequestFormDialog(ServiceRequestFormDialogOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ServiceRequestFormDialogOptions options;
};

// The form's reference data for `fingerprint` as the provider holds it now (a failed read gives the failed
// data); none while it loads.
std::optional<ServiceRequestFormReferenceData> heldServiceRequestFormReferenceData(
    kit::ui::WidgetRef& ref, const ActiveOrganizationContextFingerprint& fingerprint);
// The same once its load has ended; a failure gives the failed data.
kit::Future<ServiceRequestFormReferenceData> loadedServiceRequestFormReferenceData(
    kit::ui::WidgetRef& ref, const ActiveOrganizationContextFingerprint& fingerprint);

}  // namespace talvaris::service_requests
