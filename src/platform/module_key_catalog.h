// The product's module keys, one constant each: for code that names a module it does not depend on (an
// optional integration, a section shown while another module is on) and for keys that arrive from the
// wire, where a key outside the catalogue is an error rather than a silent default.
//
//   .optionalIntegrationKeys = {module_keys::finance(), module_keys::customers()}
//   const ModuleKey key = moduleKeyFromWire(row.find("module_key"), "module states");  // refused if unknown
#pragma once

#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/platform/module_keys.h"

namespace talvaris {
namespace module_keys {

const ModuleKey& calendar();
const ModuleKey& costs();
const ModuleKey& customerCases();
const ModuleKey& customerPortal();
const ModuleKey& customers();
const ModuleKey& deviceAnalytics();
const ModuleKey& devices();
const ModuleKey& finance();
const ModuleKey& inventory();
const ModuleKey& locations();
const ModuleKey& machineServiceWorkOrders();
const ModuleKey& maintenance();
const ModuleKey& projects();
const ModuleKey& rentals();
const ModuleKey& reports();
const ModuleKey& resources();
const ModuleKey& serviceHistory();
const ModuleKey& serviceRequests();
const ModuleKey& technicians();

}  // namespace module_keys

// Every key of the catalogue, in the order above.
const std::vector<ModuleKey>& knownModuleKeys();

bool isKnownModuleKey(std::string_view text);

// A module key from the reply `from`, through the one parse of keys from the wire (src/platform/wire_key.h):
// the catalogue's key spelled exactly so, or a kit::FormatError naming the key and `from`.
ModuleKey moduleKeyFromWire(const kit::Json* value, std::string_view from);
ModuleKey moduleKeyFromWire(std::string_view text, std::string_view from);

}  // namespace talvaris
