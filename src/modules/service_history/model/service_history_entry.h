// ServiceHistoryEntry: one event in a device's history (inspection, repair, failure, ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/json/readers.h"
#include "kit/time/date_time.h"
#include "src/modules/service_history/model/service_history_ids.h"

namespace talvaris::service_history {

enum class ServiceEventType { inspection, repair, failure, installation, maintenance };
// Each type with its stored text, in the order the form offers them; both directions read this table.
inline constexpr kit::json::WireName<ServiceEventType> kServiceEventTypeWire[] = {
    {"inspection", ServiceEventType::inspection},
    {"repair", ServiceEventType::repair},
    {"failure", ServiceEventType::failure},
    {"installation", ServiceEventType::installation},
    {"maintenance", ServiceEventType::maintenance}};

// "inspection", "repair", ...: the stored text of each value.
std::string_view serviceEventTypeWire(ServiceEventType type);
// The type stored as exactly this text; none for any other text.
std::optional<ServiceEventType> serviceEventTypeFromWire(std::string_view wire);

struct ServiceHistoryEntry {
  ServiceHistoryEntryId id;
  ServiceEventType eventType = ServiceEventType::inspection;
  std::string title;
  std::string description;                             // may be empty
  std::string performedBy;                             // the technician, as free text
  std::optional<WorkOrderReportId> workOrderReportId;  // the completion report that produced the entry
  kit::DateTime eventAt;
};

}  // namespace talvaris::service_history
