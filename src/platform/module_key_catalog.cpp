// The catalogue of the product's module keys.
#include "src/platform/module_key_catalog.h"

#include <string>

#include "src/platform/wire_key.h"

namespace talvaris {
namespace module_keys {

// Defines the catalogue's keys and the lookup that admits wire text to it. Each macro use expands
// to a function with a local static, built on its first call, so a key can be used during the
// static initialization of another source file whatever the order. knownModuleKeys() gathers the
// keys into one list, isKnownModuleKey() searches that list, and both moduleKeyFromWire()
// overloads pass that search as their acceptance test.
#define TALVARIS_MODULE_KEY(name, text) \
  const ModuleKey& name() {             \
    static const ModuleKey key(text);   \
    return key;                         \
  }

TALVARIS_MODULE_KEY(calendar, "calendar")
TALVARIS_MODULE_KEY(costs, "costs")
TALVARIS_MODULE_KEY(customerCases, "customer_cases")
TALVARIS_MODULE_KEY(customerPortal, "customer_portal")
TALVARIS_MODULE_KEY(customers, "customers")
TALVARIS_MODULE_KEY(deviceAnalytics, "device_analytics")
TALVARIS_MODULE_KEY(devices, "devices")
TALVARIS_MODULE_KEY(finance, "finance")
TALVARIS_MODULE_KEY(inventory, "inventory")
TALVARIS_MODULE_KEY(locations, "locations")
TALVARIS_MODULE_KEY(machineServiceWorkOrders, "machine_service_work_orders")
TALVARIS_MODULE_KEY(maintenance, "maintenance")
TALVARIS_MODULE_KEY(projects, "projects")
TALVARIS_MODULE_KEY(rentals, "rentals")
TALVARIS_MODULE_KEY(reports, "reports")
TALVARIS_MODULE_KEY(resources, "resources")
TALVARIS_MODULE_KEY(serviceHistory, "service_history")
TALVARIS_MODULE_KEY(serviceRequests, "service_requests")
TALVARIS_MODULE_KEY(technicians, "technicians")

#undef TALVARIS_MODULE_KEY

}  // namespace module_keys

// The list is written by hand beside the definitions above, so a new constant has to be added here
// as well; until then moduleKeyFromWire() refuses its text.
const std::vector<ModuleKey>& knownModuleKeys() {
  using namespace module_keys;
  static const std::vector<ModuleKey> keys{calendar(),
                                           costs(),
                                           customerCases(),
                                           customerPortal(),
                                           customers(),
                                           deviceAnalytics(),
                                           devices(),
                                           finance(),
                                           inventory(),
                                           locations(),
                                           machineServiceWorkOrders(),
                                           maintenance(),
                                           projects(),
                                           rentals(),
                                           reports(),
                                           resources(),
                                           serviceHistory(),
                                           serviceRequests(),
                                           technicians()};
  return keys;
}

// Compares plain text without building a ModuleKey, so a malformed text such as "Costs" gives
// false, where the ModuleKey constructor would throw a KernelArgumentError. The match is exact: no
// trimming and no case folding.
bool isKnownModuleKey(std::string_view text) {
  for (const ModuleKey& key : knownModuleKeys()) {
    if (key.value() == text) return true;
  }
  return false;
}

namespace {
constexpr std::string_view kModuleKeyKind = "module key";
}  // namespace

// The text is checked against the catalogue before the ModuleKey is built, so an unknown key is
// reported as a wire error and not as an invalid argument.
ModuleKey moduleKeyFromWire(const kit::Json* value, std::string_view from) {
  return ModuleKey(knownWireKeyText(value, {kModuleKeyKind, from}, isKnownModuleKey));
}

ModuleKey moduleKeyFromWire(std::string_view text, std::string_view from) {
  return ModuleKey(knownWireKeyText(text, {kModuleKeyKind, from}, isKnownModuleKey));
}

}  // namespace talvaris
