// The stored texts of the service event types.
#include "src/modules/service_history/model/service_history_entry.h"

#include "kit/core/errors.h"

namespace talvaris {

std::string_view serviceEventTypeWire(ServiceEventType type) {
  for (const auto& entry : kServiceEventTypeWire) {
    if (entry.value == type) return entry.wire;
  }
  throw kit::ArgumentError("ServiceEventType " + std::to_string(static_cast<int>(type)) +
                           " has no stored text");
}

std::optional<ServiceEventType> serviceEventTypeFromWire(std::string_view wire) {
  for (const auto& entry : kServiceEventTypeWire) {
    if (entry.wire == wire) return entry.value;
  }
  return std::nullopt;
}

}  // namespace talvaris
