// The values a configuration change travels in: who asks (actor), the locally validated change (preview),
// the result of applying it and the three failures of apply.
//
//   auto preview = command.previewSetModulePreference(actor, false, "devices", read);
//   if (preview.isValid()) co_await command.apply(preview);
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kit/core/errors.h"
#include "src/organizations/configuration/organization_configuration_command_read.h"
#include "src/platform/module_keys.h"

namespace talvaris {

// The enumerator's name is the wire value of the command kind.
enum class OrganizationConfigurationMutationKind { setModulePreference, replaceConfiguredModules };
const char* mutationKindWire(OrganizationConfigurationMutationKind kind);

enum class OrganizationConfigurationValidationIssue {
  unknownModule,
  missingMandatoryDependency,
  preferenceNotWritable,
  internalConfigurationNotAllowed,
  commercialConfigurationIsImmutable,
};

struct OrganizationConfigurationCommandActor {
  bool platformInternalFullAccess = false;
  bool mayEditConfiguredModules = false;
};

struct OrganizationConfigurationPreview {
  OrganizationConfigurationMutationKind kind = OrganizationConfigurationMutationKind::setModulePreference;
  // Shared so that "the very read the editor holds" can be told apart from an equal one.
  std::shared_ptr<const OrganizationConfigurationCommandRead> baseRead{};
  OrderedKeySet<std::string> beforeConfiguredModuleKeys{};
  OrderedKeySet<std::string> afterConfiguredModuleKeys{};
  OrderedKeySet<std::string> addedModuleKeys{};
  OrderedKeySet<std::string> removedModuleKeys{};
  OrderedKeySet<ModuleKey> missingMandatoryDependencies{};
  std::map<ModuleKey, OrderedKeySet<ModuleKey>> missingMandatoryDependenciesByModule{};
  std::set<OrganizationConfigurationValidationIssue> issues{};
  std::optional<std::string> moduleKey{};
  std::optional<bool> afterPreference{};

  bool isValid() const { return issues.empty(); }
};

struct OrganizationConfigurationApplyResult {
  bool applied = true;
  std::shared_ptr<const OrganizationConfigurationCommandRead> read{};
};

// The backend refused the write: the configuration changed meanwhile.
class OrganizationConfigurationVersionConflictException : public kit::StateError {
 public:
  OrganizationConfigurationVersionConflictException()
      : kit::StateError("Organization configuration version conflict.") {}
};

// The write happened, the read that follows it failed.
class OrganizationConfigurationReadBackException : public kit::StateError {
 public:
  OrganizationConfigurationReadBackException()
      : kit::StateError("Organization configuration read-back failed.") {}
};

class OrganizationConfigurationValidationException : public kit::StateError {
 public:
  explicit OrganizationConfigurationValidationException(
      std::set<OrganizationConfigurationValidationIssue> issues)
      : kit::StateError("Organization configuration preview is invalid."), issues_(std::move(issues)) {}
  const std::set<OrganizationConfigurationValidationIssue>& issues() const { return issues_; }

 private:
  std::set<OrganizationConfigurationValidationIssue> issues_{};
};

}  // namespace talvaris
