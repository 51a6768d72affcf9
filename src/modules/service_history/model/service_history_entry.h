// ServiceHistoryEntry: one event in a device's history (inspection, repair, failure, ...).
#pragma once

#include <optional>
#include <string>

#include "kit/time/date_time.h"

namespace talvaris {

// In this order; the stored texts equal the names.
enum class ServiceEventType { inspection, repair, failure, installation, maintenance };

// "inspection", "repair", ...: the stored text of each value.
const char* serviceEventTypeWire(ServiceEventType type);

struct ServiceHistoryEntry {
  std::string id;
  ServiceEventType eventType = ServiceEventType::inspection;
  std::string title;
  std::string description;                       // may be empty
  std::string performedBy;                       // the technician, as free text
  std::optional<std::string> workOrderReportId;  // the completion report that produced the entry
  kit::DateTime eventAt;
};

}  // namespace talvaris
