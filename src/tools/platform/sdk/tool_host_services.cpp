// Host services and their registries.
#include "src/tools/platform/sdk/tool_host_services.h"

#include <algorithm>

#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_key.h"

namespace talvaris {

// Builds the list of external services, looks ports up in it and answers whether a host provides a
// service. The constructor checks and merges the entries, and with() goes through it again, so a
// registry is never changed in place by these methods. ToolHostServices asks the registry only for
// keys it does not know itself.
ToolExternalServiceRegistry::ToolExternalServiceRegistry(Services services) {
  for (auto& entry : services) {
    const std::string& key = entry.first;
    auto& port = entry.second;
    if (!isToolContractKey(key)) throw ToolArgumentError("services", key, "Invalid service key");
    auto same =
        std::find_if(services_.begin(), services_.end(), [&](const auto& e) { return e.first == key; });
    if (same != services_.end()) {
      same->second = std::move(port);
    } else {
      services_.emplace_back(key, std::move(port));
    }
  }
}

std::shared_ptr<ToolExternalServicePort> ToolExternalServiceRegistry::find(const std::string& key) const {
  for (const auto& [name, port] : services_) {
    if (name == key) return port;
  }
  return nullptr;
}

std::vector<std::string> ToolExternalServiceRegistry::keys() const {
  std::vector<std::string> out;
  // A key entered with a null port is listed here, although has() answers false for it.
  for (const auto& entry : services_) out.push_back(entry.first);
  return out;
}

ToolExternalServiceRegistry ToolExternalServiceRegistry::with(
    const std::string& key, std::shared_ptr<ToolExternalServicePort> service) const {
  Services copy = services_;
  // Appending is enough, since the constructor checks the key and folds a repeat into its earlier
  // place: {a, b, c} plus b stays a, b, c with the new port.
  copy.emplace_back(key, std::move(service));
  return ToolExternalServiceRegistry(std::move(copy));
}

std::shared_ptr<ToolIntegrationBinding> ToolIntegrationRegistry::find(
    const std::string& toolKey, const std::string& integrationKey) const {
  auto it = bindings_.find(toolKey + ":" + integrationKey);
  return it == bindings_.end() ? nullptr : it->second;
}

bool ToolHostServices::provides(const std::string& serviceKey) const {
  if (serviceKey == "session") return sessionPort != nullptr;
  if (serviceKey == "export") return exportPort != nullptr;
  if (serviceKey == "capability_execution") return capabilities != nullptr;
  // Answers false whatever the slot holds.
  if (serviceKey == "recognition") return false;
  if (serviceKey == "personal_library") return personalLibrary != nullptr;
  // The names above are settled first, so a registry entry called "session" cannot stand in for a
  // null sessionPort.
  return externalServices != nullptr && externalServices->has(serviceKey);
}

}  // namespace talvaris
