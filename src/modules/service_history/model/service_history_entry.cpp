// The stored texts of the service event types.
#include "src/modules/service_history/model/service_history_entry.h"

#include "kit/core/errors.h"
#include "kit/json/wire_names.h"

namespace talvaris::service_history {

// Converts event types to and from their stored texts through the single table
// kServiceEventTypeWire. A value without a row throws with its number in the message, while an
// unknown text gives an empty optional.
std::string_view serviceEventTypeWire(ServiceEventType type) {
  if (const std::optional<std::string_view> wire = kit::json::wireOfValue(kServiceEventTypeWire, type))
    return *wire;
  throw kit::ArgumentError("ServiceEventType " + std::to_string(static_cast<int>(type)) +
                           " has no stored text");
}

std::optional<ServiceEventType> serviceEventTypeFromWire(std::string_view wire) {
  return kit::json::valueOfWire(kServiceEventTypeWire, wire);
}

}  // namespace talvaris::service_history
