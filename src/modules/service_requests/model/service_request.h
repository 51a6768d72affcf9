// ServiceRequestReadModel: one service request as read, with its status, priority and the variant derived
// from which of customer and device it names. The stored texts of status and priority are the backend's.
//
//   std::optional<ServiceRequestStatus> status = serviceRequestStatusFromWire("in_progress");
//   if (request.variant() == ServiceRequestVariant::customerDevice) { ... }
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris::service_requests {

enum class ServiceRequestStatus {
  newRequest,
  assigned,
  accepted,
  inProgress,
  waitingForParts,
  completed,
  cancelled
};
enum class ServiceRequestPriority { low, normal, high, critical };
// Not stored: which of customer and device a request names.
enum class ServiceRequestVariant { internal, customerGeneral, companyDevice, customerDevice };

// "new", "assigned", ..., "cancelled".
std::string_view serviceRequestStatusWire(ServiceRequestStatus status);
// Exact, case-sensitive; none for any other text.
std::optional<ServiceRequestStatus> serviceRequestStatusFromWire(std::string_view text);
// The value's name: "low", "normal", "high", "critical".
std::string_view serviceRequestPriorityWire(ServiceRequestPriority priority);
std::optional<ServiceRequestPriority> serviceRequestPriorityFromWire(std::string_view text);
// "ServiceRequestStatus.inProgress", for diagnostics.
std::string serviceRequestStatusName(ServiceRequestStatus status);
std::string serviceRequestVariantName(ServiceRequestVariant variant);

struct ServiceRequestReadModel {
  ServiceRequestId id;
  OrganizationId organizationId;
  std::optional<CustomerId> customerId;
  std::optional<DeviceId> deviceId;
  std::string title;
  std::string description;
  ServiceRequestPriority priority = ServiceRequestPriority::normal;
  ServiceRequestStatus status = ServiceRequestStatus::newRequest;
  std::optional<kit::DateTime> dueDate;  // a stored day reads as local midnight
  kit::DateTime createdAt;
  kit::DateTime updatedAt;  // full precision: writes send it back as the expected version

  ServiceRequestVariant variant() const;
  // "ServiceRequestReadModel(<id>, ServiceRequestVariant.internal, ServiceRequestStatus.newRequest)".
  std::string toString() const;
  friend bool operator==(const ServiceRequestReadModel&, const ServiceRequestReadModel&) = default;
};

}  // namespace talvaris::service_requests
