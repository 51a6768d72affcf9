// Local validation of configuration changes and their application.
#include "src/organizations/configuration/organization_configuration_command.h"

#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/organization_module_effective_resolution.h"

namespace talvaris {
namespace {

// Previews configuration changes locally and sends the valid ones through a port. Both preview
// methods normalize the module keys, collect issues instead of throwing, and keep the read they
// were computed from. Applying takes such a preview, refuses it if it has issues, sends it with
// the version and snapshot of that read, and then reads the configuration again for the result.
// Key text that is not a lower snake key yields no module key here, which the previews turn into
// an unknown module issue.
std::optional<ModuleKey> moduleKeyOf(const std::string& text) {
  if (!isLowerSnakeKey(text)) return std::nullopt;
  return ModuleKey(text);
}

// Keeps the order of the first set. With before {a, b} and after {b, c}, after minus before gives
// the added {c} and before minus after gives the removed {a}.
OrderedKeySet<std::string> minus(const OrderedKeySet<std::string>& a, const OrderedKeySet<std::string>& b) {
  std::vector<std::string> out;
  for (const std::string& key : a) {
    if (!b.contains(key)) out.push_back(key);
  }
  return OrderedKeySet<std::string>(out);
}

// A free coroutine that takes the port by value, so its frame keeps the port alive across the
// await even if the command object is gone by then.
kit::Future<std::shared_ptr<const OrganizationConfigurationCommandRead>> readConfiguration(
    std::shared_ptr<OrganizationConfigurationCommandPort> port, OrganizationId id) {
  OrganizationConfigurationCommandRead read = co_await port->read(id);
  // A reply for another organization must not become the base of a preview, as its version and
  // keys would then be applied to the wrong one.
  if (read.organizationId() != id) throw kit::StateError("Organization configuration response mismatch.");
  co_return std::make_shared<const OrganizationConfigurationCommandRead>(std::move(read));
}

}  // namespace

// Lowercases ASCII letters alone, independent of locale, so " Orders " becomes "orders" and other
// characters stay as they are for the later key check.
std::string normalizeModuleKeyText(const std::string& text) {
  std::string key(kit::text::trim(text));
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

kit::Future<std::shared_ptr<const OrganizationConfigurationCommandRead>>
OrganizationConfigurationCommand::read(OrganizationId organizationId) const {
  return readConfiguration(port_, std::move(organizationId));
}

OrganizationConfigurationPreview OrganizationConfigurationCommand::previewSetModulePreference(
    const OrganizationConfigurationCommandActor& actor, bool afterPreference, const std::string& moduleKey,
    const std::shared_ptr<const OrganizationConfigurationCommandRead>& read) const {
  const std::string normalized = normalizeModuleKeyText(moduleKey);
  const std::optional<ModuleKey> key = moduleKeyOf(normalized);
  const auto definition = key ? registry_->find(*key) : nullptr;
  const OrganizationEnvironmentModuleState* state = read->moduleState(normalized);

  OrganizationConfigurationPreview preview;
  preview.kind = OrganizationConfigurationMutationKind::setModulePreference;
  preview.baseRead = read;
  preview.moduleKey = normalized;
  preview.afterPreference = afterPreference;
  // A module has to be known to both the registry and this organization's read. The order matters,
  // since the second branch dereferences the definition.
  if (definition == nullptr || state == nullptr) {
    preview.issues.insert(OrganizationConfigurationValidationIssue::unknownModule);
  } else if (!read->moduleConfigurationV1() && !definition->preferenceWritable()) {
    preview.issues.insert(OrganizationConfigurationValidationIssue::preferenceNotWritable);
  }

  std::vector<OrganizationEnvironmentModuleState> simulated;
  for (const auto& module : read->modules()) {
    OrganizationEnvironmentModuleState copy = module;
    // The module is found by address, so this relies on moduleState pointing into the same
    // collection that modules() walks. A null state matches nothing and the copy stays unchanged.
    if (&module == state) {
      copy.preferenceRecorded = true;
      copy.preferenceEnabled = afterPreference;
      // Switching on also configures the module under the V1 configuration. Switching off never
      // clears the flag.
      copy.isConfigured = module.isConfigured || (afterPreference && read->moduleConfigurationV1());
    }
    simulated.push_back(std::move(copy));
  }
  // Dependencies matter only when switching on. The resolver sees the simulated states, so the
  // decision reflects the organization as it would be after the change.
  if (afterPreference && key) {
    const OrganizationModuleEffectiveResolver resolver(registry_);
    const auto resolution = resolver.resolve({.platformInternalFullAccess = actor.platformInternalFullAccess},
                                             read->resolutionSnapshotWith(std::move(simulated)));
    if (const auto* decision = resolution.decisionFor(*key)) {
      preview.missingMandatoryDependencies = decision->missingDependencies;
    }
  }
  if (!preview.missingMandatoryDependencies.empty()) {
    preview.issues.insert(OrganizationConfigurationValidationIssue::missingMandatoryDependency);
    // Dereferencing key is valid here because missing dependencies are filled in only inside the
    // branch that checked it.
    preview.missingMandatoryDependenciesByModule.emplace(*key, preview.missingMandatoryDependencies);
  }

  preview.beforeConfiguredModuleKeys = read->configuredModuleKeys();
  std::vector<std::string> after = preview.beforeConfiguredModuleKeys.items();
  // If the key is already configured, the difference below yields no added key. Removed keys stay
  // empty, as a preference change takes no module out of the configuration.
  if (afterPreference && read->moduleConfigurationV1()) after.push_back(normalized);
  preview.afterConfiguredModuleKeys = OrderedKeySet<std::string>(after);
  preview.addedModuleKeys = minus(preview.afterConfiguredModuleKeys, preview.beforeConfiguredModuleKeys);
  return preview;
}

OrganizationConfigurationPreview OrganizationConfigurationCommand::previewReplaceConfiguredModules(
    const OrganizationConfigurationCommandActor& actor, const std::vector<std::string>& moduleKeys,
    const std::shared_ptr<const OrganizationConfigurationCommandRead>& read) const {
  OrganizationConfigurationPreview preview;
  preview.kind = OrganizationConfigurationMutationKind::replaceConfiguredModules;
  preview.baseRead = read;
  std::vector<std::string> wanted;
  for (const std::string& key : moduleKeys) {
    std::string normalized = normalizeModuleKeyText(key);
    // Blank entries are dropped silently, while malformed ones are kept so that they show up as
    // unknown modules below.
    if (!normalized.empty()) wanted.push_back(std::move(normalized));
  }
  preview.afterConfiguredModuleKeys = OrderedKeySet<std::string>(wanted);
  if (!read->moduleConfigurationV1() &&
      read->assignmentKind() == OrganizationModuleAssignmentKind::commercial) {
    preview.issues.insert(OrganizationConfigurationValidationIssue::commercialConfigurationIsImmutable);
  }
  // Without V1, active owner access blocks the change for everyone; with V1, the actor's
  // permission alone decides this issue.
  if ((!read->moduleConfigurationV1() && read->ownerAccessActive()) || !actor.mayEditConfiguredModules) {
    preview.issues.insert(OrganizationConfigurationValidationIssue::internalConfigurationNotAllowed);
  }
  std::vector<ModuleKey> missingAll;
  for (const std::string& text : preview.afterConfiguredModuleKeys) {
    const std::optional<ModuleKey> key = moduleKeyOf(text);
    if (!key || !registry_->contains(*key)) {
      preview.issues.insert(OrganizationConfigurationValidationIssue::unknownModule);
      continue;
    }
    std::vector<ModuleKey> missing;
    for (const ModuleKey& dependency : registry_->mandatoryDependencyClosureFor(*key)) {
      // A dependency counts as met when it is part of the same request. If a needs b, asking for
      // {a} reports b under a, while {a, b} reports nothing.
      if (preview.afterConfiguredModuleKeys.contains(dependency.value())) continue;
      missing.push_back(dependency);
      missingAll.push_back(dependency);
    }
    if (!missing.empty())
      preview.missingMandatoryDependenciesByModule.emplace(*key, OrderedKeySet<ModuleKey>(missing));
  }
  preview.missingMandatoryDependencies = OrderedKeySet<ModuleKey>(missingAll);
  if (!preview.missingMandatoryDependencies.empty()) {
    preview.issues.insert(OrganizationConfigurationValidationIssue::missingMandatoryDependency);
  }
  preview.beforeConfiguredModuleKeys = read->configuredModuleKeys();
  preview.addedModuleKeys = minus(preview.afterConfiguredModuleKeys, preview.beforeConfiguredModuleKeys);
  preview.removedModuleKeys = minus(preview.beforeConfiguredModuleKeys, preview.afterConfiguredModuleKeys);
  return preview;
}

kit::Future<OrganizationConfigurationApplyResult> OrganizationConfigurationCommand::apply(
    OrganizationConfigurationPreview preview) const {
  // Refused before the port is touched, so an invalid preview changes nothing.
  if (!preview.isValid()) throw OrganizationConfigurationValidationException(preview.issues);
  // Local copies of the port and the base read keep both usable after the awaits without going
  // through this.
  auto port = port_;
  const auto base = preview.baseRead;
  OrganizationConfigurationApplyRequest request{.organizationId = base->organizationId()};
  request.kind = preview.kind;
  // Version and snapshot come from the read the preview was based on, not from a new one, so the
  // request states which configuration the change was computed against.
  request.expectedConfigurationVersion = base->configurationVersion();
  request.expectedSnapshotId = base->currentSnapshotId();
  if (preview.kind == OrganizationConfigurationMutationKind::replaceConfiguredModules) {
    request.configuredModuleKeys = preview.afterConfiguredModuleKeys;
  }
  request.moduleKey = preview.moduleKey;
  request.preferenceEnabled = preview.afterPreference;
  co_await port->apply(std::move(request));
  std::shared_ptr<const OrganizationConfigurationCommandRead> after;
  bool readBackFailed = false;
  // The port has already accepted the change at this point, so a failed read gets its own
  // exception and is not mistaken for a failed apply. Errors from the apply call itself pass
  // through unchanged.
  try {
    after = co_await readConfiguration(port, base->organizationId());
  } catch (...) {
    readBackFailed = true;
  }
  if (readBackFailed) throw OrganizationConfigurationReadBackException();
  co_return OrganizationConfigurationApplyResult{.applied = true, .read = std::move(after)};
}

}  // namespace talvaris
