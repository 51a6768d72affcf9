// ModuleAccessDecision and ModuleAccessResolver: whether the acting person may open a module in the
// active organization, given the organization's effective module resolution; and the navigation items
// that follow from it.
//
//   talvaris::ModuleAccessResolver access(registry);
//   auto decision = access.evaluate(context, talvaris::ModuleKey("devices"), resolution);
//   if (!decision.isAllowed()) showDenial(*decision.reason());
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "kit/state/async_provider.h"
#include "src/platform/module_navigation_registry.h"
#include "src/platform/module_registry.h"
#include "src/platform/organization_module_effective_resolution.h"
#include "src/platform/platform_context.h"

namespace talvaris {

enum class ModuleAccessDenialReason {
  inactiveIdentity,
  noActiveOrganization,
  inactiveMembership,
  entitlementOrganizationMismatch,
  moduleNotRegistered,
  moduleNotEnabled,
  dependencyNotEnabled
};

enum class TalvarisModuleDenialCause {
  inactiveIdentity,
  noActiveOrganization,
  inactiveMembership,
  contextChanged,
  notRegistered,
  missingDependency,
  notSelected,
  disabledInConfiguration,
  commercialBlock,  // the organization's plan does not include the module
  roleCannotUseScreen,
  unknown
};

enum class TalvarisModuleDenialActionKind { none, settings, contactOwner, platformOffer, account };

class ModuleAccessDecision {
 public:
  static ModuleAccessDecision allowed(bool readOnly = false);
  // A KernelArgumentError when dependencies are given with any reason but dependencyNotEnabled.
  static ModuleAccessDecision denied(ModuleAccessDenialReason reason,
                                     OrderedKeySet<ModuleKey> missingDependencies = {});

  bool isAllowed() const { return allowed_; }
  bool readOnly() const { return readOnly_; }
  const std::optional<ModuleAccessDenialReason>& reason() const { return reason_; }
  const OrderedKeySet<ModuleKey>& missingDependencies() const { return missing_; }

  friend bool operator==(const ModuleAccessDecision&, const ModuleAccessDecision&) = default;

 private:
  ModuleAccessDecision() = default;
  bool allowed_ = false;
  bool readOnly_ = false;
  std::optional<ModuleAccessDenialReason> reason_;
  OrderedKeySet<ModuleKey> missing_;
};

class ModuleAccessResolver {
 public:
  explicit ModuleAccessResolver(std::shared_ptr<const ModuleRegistry> registry)
      : registry_(std::move(registry)) {}
  ModuleAccessDecision evaluate(const PlatformContext& context, const ModuleKey& moduleKey,
                                const OrganizationModuleEffectiveResolution& resolution) const;

 private:
  std::shared_ptr<const ModuleRegistry> registry_;
};

class ModuleNavigationResolver {
 public:
  ModuleNavigationResolver(std::shared_ptr<const ModuleNavigationRegistry> navigation,
                           ModuleAccessResolver access)
      : navigation_(std::move(navigation)), access_(std::move(access)) {}
  // The sorted items whose module is allowed (read-only counts).
  std::vector<ModuleNavigationItem> resolveVisible(
      const PlatformContext& context, const OrganizationModuleEffectiveResolution& resolution) const;

 private:
  std::shared_ptr<const ModuleNavigationRegistry> navigation_;
  ModuleAccessResolver access_;
};

// Unbound, every module is denied inactiveMembership; the composition root binds the real evaluation.
extern const kit::FutureProvider<ModuleAccessDecision>::Family<ModuleKey> currentModuleAccessProvider;

}  // namespace talvaris
