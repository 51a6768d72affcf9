// OrganizationConfigurationCommand: reads an organization's configuration, validates a wanted change
// against the module registry (a preview) and applies a valid preview, reading the configuration back.
//
//   talvaris::OrganizationConfigurationCommand command(registry, port);
//   auto read = co_await command.read("org-1");
//   auto preview = command.previewSetModulePreference(actor, true, "devices", read);
//   auto result = co_await command.apply(preview);   // result.read: the configuration after the write
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/organizations/configuration/organization_configuration_command_port.h"
#include "src/platform/module_registry.h"

namespace talvaris {

class OrganizationConfigurationCommand {
 public:
  OrganizationConfigurationCommand(std::shared_ptr<const ModuleRegistry> registry,
                                   std::shared_ptr<OrganizationConfigurationCommandPort> port)
      : registry_(std::move(registry)), port_(std::move(port)) {}

  // A reply for another organization is a StateError.
  kit::Future<std::shared_ptr<const OrganizationConfigurationCommandRead>> read(
      OrganizationId organizationId) const;

  // Never throws for bad input: problems become issues.
  OrganizationConfigurationPreview previewSetModulePreference(
      const OrganizationConfigurationCommandActor& actor, bool afterPreference, const std::string& moduleKey,
      const std::shared_ptr<const OrganizationConfigurationCommandRead>& read) const;
  OrganizationConfigurationPreview previewReplaceConfiguredModules(
      const OrganizationConfigurationCommandActor& actor, const std::vector<std::string>& moduleKeys,
      const std::shared_ptr<const OrganizationConfigurationCommandRead>& read) const;

  // OrganizationConfigurationValidationException for a preview with issues (nothing sent);
  // OrganizationConfigurationVersionConflictException for a refused version; the port's other failures as
  // they are; OrganizationConfigurationReadBackException when the write happened and the read after it
  // failed.
  kit::Future<OrganizationConfigurationApplyResult> apply(OrganizationConfigurationPreview preview) const;

  const ModuleRegistry& registry() const { return *registry_; }

 private:
  std::shared_ptr<const ModuleRegistry> registry_;
  std::shared_ptr<OrganizationConfigurationCommandPort> port_;
};

// Trimmed, then lower-cased (ASCII: module keys are ASCII by rule).
std::string normalizeModuleKeyText(const std::string& text);

}  // namespace talvaris
