// The service request's enumerations and their stored texts.
#include "src/modules/service_requests/model/service_request.h"

#include <array>
#include <utility>

namespace talvaris::service_requests {

namespace {

constexpr std::array<std::pair<ServiceRequestStatus, std::string_view>, 7> kStatusWire{{
    {ServiceRequestStatus::newRequest, "new"},
    {ServiceRequestStatus::assigned, "assigned"},
    {ServiceRequestStatus::accepted, "accepted"},
    {ServiceRequestStatus::inProgress, "in_progress"},
    {ServiceRequestStatus::waitingForParts, "waiting_for_parts"},
    {ServiceRequestStatus::completed, "completed"},
    {ServiceRequestStatus::cancelled, "cancelled"},
}};
constexpr std::array<std::string_view, 7> kStatusNames{
    "newRequest", "assigned", "accepted", "inProgress", "waitingForParts", "completed", "cancelled"};
constexpr std::array<std::pair<ServiceRequestPriority, std::string_view>, 4> kPriorityWire{{
    {ServiceRequestPriority::low, "low"},
    {ServiceRequestPriority::normal, "normal"},
    {ServiceRequestPriority::high, "high"},
    {ServiceRequestPriority::critical, "critical"},
}};
constexpr std::array<std::string_view, 4> kVariantNames{"internal", "customerGeneral", "companyDevice",
                                                        "customerDevice"};

}  // namespace

std::string_view serviceRequestStatusWire(ServiceRequestStatus status) {
  return kStatusWire[static_cast<std::size_t>(status)].second;
}

std::optional<ServiceRequestStatus> serviceRequestStatusFromWire(std::string_view text) {
  for (const auto& [status, wire] : kStatusWire) {
    if (wire == text) return status;
  }
  return std::nullopt;
}

std::string_view serviceRequestPriorityWire(ServiceRequestPriority priority) {
  return kPriorityWire[static_cast<std::size_t>(priority)].second;
}

std::optional<ServiceRequestPriority> serviceRequestPriorityFromWire(std::string_view text) {
  for (const auto& [priority, wire] : kPriorityWire) {
    if (wire == text) return priority;
  }
  return std::nullopt;
}

std::string serviceRequestStatusName(ServiceRequestStatus status) {
  return "ServiceRequestStatus." + std::string(kStatusNames[static_cast<std::size_t>(status)]);
}

std::string serviceRequestVariantName(ServiceRequestVariant variant) {
  return "ServiceRequestVariant." + std::string(kVariantNames[static_cast<std::size_t>(variant)]);
}

ServiceRequestVariant ServiceRequestReadModel::variant() const {
  if (customerId)
    return deviceId ? ServiceRequestVariant::customerDevice : ServiceRequestVariant::customerGeneral;
  return deviceId ? ServiceRequestVariant::companyDevice : ServiceRequestVariant::internal;
}

std::string ServiceRequestReadModel::toString() const {
  return "ServiceRequestReadModel(" + id.value() + ", " + serviceRequestVariantName(variant()) + ", " +
         serviceRequestStatusName(status) + ")";
}

}  // namespace talvaris::service_requests
