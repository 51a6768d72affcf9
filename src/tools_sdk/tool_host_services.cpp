// Host services and their registries.
#include "src/tools_sdk/tool_host_services.h"

#include "src/tools_sdk/tool_argument_error.h"
#include "src/tools_sdk/tool_key.h"

namespace talvaris {

// Holds the keyed services a host offers and answers whether a given one is present. The
// constructor checks a key before storing its port, so one bad key throws and no registry comes
// into being. Lookups return null for an unknown key, and the check for a provided service turns
// to the external registry only after the built-in names.
ToolExternalServiceRegistry::ToolExternalServiceRegistry(Services services) {
  for (auto& [key, port] : services) {
    if (!isToolContractKey(key)) throw ToolArgumentError("services", key, "Invalid service key");
    services_[key] = std::move(port);
  }
}

std::shared_ptr<ToolExternalServicePort> ToolExternalServiceRegistry::find(const std::string& key) const {
  auto it = services_.find(key);
  return it == services_.end() ? nullptr : it->second;
}

std::vector<std::string> ToolExternalServiceRegistry::keys() const {
  std::vector<std::string> out;
  for (const auto& entry : services_) out.push_back(entry.first);
  return out;
}

std::shared_ptr<ToolIntegrationBinding> ToolIntegrationRegistry::find(
    const std::string& toolKey, const std::string& integrationKey) const {
  // Both parts form one map key, as in "sheet:drive", so bindings_ has to be filled with the same
  // separator.
  auto it = bindings_.find(toolKey + ":" + integrationKey);
  return it == bindings_.end() ? nullptr : it->second;
}

// Built-in names are settled first, so an external service registered as "session" doesn't count
// when sessionPort is null.
bool ToolHostServices::provides(const std::string& serviceKey) const {
  if (serviceKey == "session") return sessionPort != nullptr;
  if (serviceKey == "export") return exportPort != nullptr;
  if (serviceKey == "capability_execution") return capabilities != nullptr;
  if (serviceKey == "recognition") return false;
  if (serviceKey == "personal_library") return personalLibrary != nullptr;
  return externalServices != nullptr && externalServices->has(serviceKey);
}

}  // namespace talvaris
