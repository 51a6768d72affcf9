// OrganizationConfigurationCommandPort: reads an organization's configuration and sends one change with
// the version and snapshot id it expects; SupabaseOrganizationConfigurationCommandPort over the backend.
//
//   talvaris::SupabaseOrganizationConfigurationCommandPort port(client);
//   auto read = co_await port.read("org-1");
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/organizations/configuration/organization_configuration_ids.h"
#include "src/organizations/configuration/organization_configuration_preview.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

struct OrganizationConfigurationApplyRequest {
  std::optional<OrderedKeySet<std::string>> configuredModuleKeys{};
  std::string expectedConfigurationVersion{};
  std::optional<OrganizationConfigurationSnapshotId> expectedSnapshotId{};
  OrganizationConfigurationMutationKind kind = OrganizationConfigurationMutationKind::setModulePreference;
  std::optional<std::string> moduleKey{};
  OrganizationId organizationId;
  std::optional<bool> preferenceEnabled{};
};

class OrganizationConfigurationCommandPort {
 public:
  virtual ~OrganizationConfigurationCommandPort() = default;
  virtual kit::Future<OrganizationConfigurationCommandRead> read(OrganizationId organizationId) = 0;
  virtual kit::Future<void> apply(OrganizationConfigurationApplyRequest request) = 0;
};

// Read: a reply that is not an object, or one for another organization, is a kit::FormatError. Apply: a
// refusal 40001 is OrganizationConfigurationVersionConflictException; every other failure passes as it is.
class SupabaseOrganizationConfigurationCommandPort final : public OrganizationConfigurationCommandPort {
 public:
  explicit SupabaseOrganizationConfigurationCommandPort(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<OrganizationConfigurationCommandRead> read(OrganizationId organizationId) override;
  kit::Future<void> apply(OrganizationConfigurationApplyRequest request) override;

 private:
  std::shared_ptr<kit::backend::Client> client_{};
};

}  // namespace talvaris
