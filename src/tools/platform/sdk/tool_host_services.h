// What a host hands one tool: its ports, the external service registry (services by key) and the
// integration registry, and the answer to "does the host provide this service?".
//
//   talvaris::ToolHostServices services{.exportPort = exporter,
//       .externalServices = std::make_shared<talvaris::ToolExternalServiceRegistry>(engines)};
//   services.provides("drawing_engine");
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"

namespace talvaris {

struct ToolRunContext;

class ToolSessionPort;
class ToolExportPort;
class ToolCapabilityExecutionPort;
class ToolResultLibraryPort;

// Any service the host offers a tool by key: a request object in, a reply object out. Failures are
// ToolExecutionFailure, ToolExecutionCancelled (the context's token was set) or the service's own errors.
class ToolExternalServicePort {
 public:
  virtual ~ToolExternalServicePort() = default;
  virtual kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) = 0;
};

// No binding kind exists yet; the registry stays empty.
class ToolIntegrationBinding {
 public:
  virtual ~ToolIntegrationBinding() = default;
};

class ToolExternalServiceRegistry {
 public:
  using Services = std::vector<std::pair<std::string, std::shared_ptr<ToolExternalServicePort>>>;

  // Throws ToolArgumentError "Invalid service key" for a key outside ^[a-z0-9_]+$. A repeated key keeps
  // its first place and takes the later service.
  explicit ToolExternalServiceRegistry(Services services = {});

  bool has(const std::string& key) const { return find(key) != nullptr; }
  std::shared_ptr<ToolExternalServicePort> find(const std::string& key) const;
  // In the order they were entered.
  std::vector<std::string> keys() const;
  const Services& services() const { return services_; }
  // A copy in which `key` holds `service`: in its place when present, else last.
  ToolExternalServiceRegistry with(const std::string& key,
                                   std::shared_ptr<ToolExternalServicePort> service) const;

 private:
  Services services_;
};

// Keyed by tool key text, ":" and an integration key.
class ToolIntegrationRegistry {
 public:
  std::shared_ptr<ToolIntegrationBinding> find(const std::string& toolKey,
                                               const std::string& integrationKey) const;

 private:
  std::map<std::string, std::shared_ptr<ToolIntegrationBinding>> bindings_;
};

struct ToolHostServices {
  std::shared_ptr<ToolSessionPort> sessionPort{};
  std::shared_ptr<ToolExportPort> exportPort{};
  std::shared_ptr<ToolIntegrationRegistry> integrations{};
  std::shared_ptr<ToolCapabilityExecutionPort> capabilities{};
  // A slot no host fills.
  std::shared_ptr<void> recognition{};
  std::shared_ptr<ToolResultLibraryPort> personalLibrary{};
  std::shared_ptr<const ToolExternalServiceRegistry> externalServices{};

  bool provides(const std::string& serviceKey) const;

  // The same when all seven fields are the same objects.
  friend bool operator==(const ToolHostServices&, const ToolHostServices&) = default;
};

}  // namespace talvaris
