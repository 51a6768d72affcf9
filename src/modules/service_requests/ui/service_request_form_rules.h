// The service-request form's rules without widgets: which assignment modes are offered, whether an
// existing assignment can be edited (else it is kept as "historical"), how a mode change reconciles the
// selection, the due date's text form, and how write results become the dialogs' outcomes.
//
//   std::vector<ServiceRequestFormMode> modes = availableServiceRequestFormModes(referenceData);
//   std::optional<kit::DateTime> due = parseServiceRequestDueDate("2025-02-30");   // none
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/time/date_time.h"
#include "src/core/write_outcome.h"
#include "src/modules/service_requests/data/service_request_reference_data.h"
#include "src/modules/service_requests/data/service_request_writer.h"
#include "src/modules/service_requests/model/service_request.h"
#include "src/modules/service_requests/ui/service_request_dialog_context_guard.h"

namespace talvaris::service_requests {

enum class ServiceRequestFormMode { internal, customerGeneral, companyDevice, customerDevice };

std::string_view serviceRequestFormModeName(ServiceRequestFormMode mode);  // "internal", ...
std::string_view serviceRequestFormModeLabelKey(ServiceRequestFormMode mode);
// The ServiceRequestsTexts key shown for a failed save; none for success.
std::optional<std::string_view> serviceRequestFormSubmitMessageKey(WriteOutcome result);
ServiceRequestFormMode serviceRequestFormModeFor(ServiceRequestVariant variant);

// internal always; customerGeneral with a loaded customer; companyDevice with a loaded device without
// customer; customerDevice when a loaded customer has a loaded device. In this order.
std::vector<ServiceRequestFormMode> availableServiceRequestFormModes(
    const ServiceRequestFormReferenceData& data);
// The customers, in their order, that have at least one device option (both integrations loaded).
std::vector<ServiceRequestCustomerOption> serviceRequestCustomerDeviceCustomers(
    const ServiceRequestFormReferenceData& data);
// Whether the request's customer and device are confirmed among the options.
bool isServiceRequestAssignmentEditable(const ServiceRequestReadModel& request,
                                        const ServiceRequestFormReferenceData& data);

struct ServiceRequestFormSelection {
  ServiceRequestFormMode mode = ServiceRequestFormMode::internal;
  std::optional<CustomerId> customerId{};
  std::optional<DeviceId> deviceId{};
  friend bool operator==(const ServiceRequestFormSelection&, const ServiceRequestFormSelection&) = default;
};
// The selection after choosing `mode`: unchanged when the mode is not offered; otherwise what the new
// mode can keep of the customer and device.
ServiceRequestFormSelection changeServiceRequestFormMode(const ServiceRequestFormSelection& current,
                                                         ServiceRequestFormMode mode,
                                                         const ServiceRequestFormReferenceData& data);
// The device options the device field offers in the selection's mode.
std::vector<ServiceRequestDeviceOption> serviceRequestFormDeviceChoices(
    const ServiceRequestFormSelection& selection, const ServiceRequestFormReferenceData& data);

// "YYYY-MM-DD" of the date's calendar fields; empty for none.
std::string formatServiceRequestDueDate(const std::optional<kit::DateTime>& date);
// Exactly four, two and two digits of a real calendar day (2025-02-30 is refused), as local midnight.
std::optional<kit::DateTime> parseServiceRequestDueDate(std::string_view text);

WriteOutcome serviceRequestFormSubmitResultOf(const ServiceRequestWriteResult& result);
// invalidCommand and unavailable both give unavailable.
WriteOutcome serviceRequestCancelResultOf(const ServiceRequestWriteResult& result);

}  // namespace talvaris::service_requests
