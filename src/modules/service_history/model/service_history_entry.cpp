// The stored texts of the service event types.
#include "src/modules/service_history/model/service_history_entry.h"

namespace talvaris {

const char* serviceEventTypeWire(ServiceEventType type) {
  switch (type) {
    case ServiceEventType::inspection:
      return "inspection";
    case ServiceEventType::repair:
      return "repair";
    case ServiceEventType::failure:
      return "failure";
    case ServiceEventType::installation:
      return "installation";
    case ServiceEventType::maintenance:
      return "maintenance";
  }
  return "inspection";
}

}  // namespace talvaris
