// Access decisions for one module in the active organization.
#include "src/platform/module_access_decision.h"

#include "src/core/kernel_argument_error.h"

namespace talvaris {

// Decides whether a module may be opened and filters the navigation by the same decision. The
// evaluation runs its checks in a fixed order and returns at the first one that fails, so the
// reason names the earliest obstacle, not all of them. Decisions are built only through the two
// factories, which keep a reason off an allowed result and missing dependencies off other denials.
ModuleAccessDecision ModuleAccessDecision::allowed(bool readOnly) {
  ModuleAccessDecision d;
  d.allowed_ = true;
  d.readOnly_ = readOnly;
  return d;
}

ModuleAccessDecision ModuleAccessDecision::denied(ModuleAccessDenialReason reason,
                                                  OrderedKeySet<ModuleKey> missingDependencies) {
  if (!missingDependencies.empty() && reason != ModuleAccessDenialReason::dependencyNotEnabled) {
    throw KernelArgumentError("", "", "missingDependencies are only allowed with dependencyNotEnabled");
  }
  ModuleAccessDecision d;
  d.reason_ = reason;
  d.missing_ = std::move(missingDependencies);
  return d;
}

ModuleAccessDecision ModuleAccessResolver::evaluate(
    const PlatformContext& context, const ModuleKey& moduleKey,
    const OrganizationModuleEffectiveResolution& resolution) const {
  using Reason = ModuleAccessDenialReason;
  // Comes before the context checks, so an unknown module gives moduleNotRegistered even to a
  // person with an inactive membership.
  if (!registry_->contains(moduleKey)) return ModuleAccessDecision::denied(Reason::moduleNotRegistered);
  if (!context.activeOrganizationId()) return ModuleAccessDecision::denied(Reason::noActiveOrganization);
  const OrganizationMembership* membership = context.activeMembership();
  if (!membership || !membership->isActive) return ModuleAccessDecision::denied(Reason::inactiveMembership);
  // The check above makes this dereference valid. A resolution for org-2 must not decide anything
  // while org-1 is active.
  if (resolution.organizationId() != *context.activeOrganizationId()) {
    return ModuleAccessDecision::denied(Reason::entitlementOrganizationMismatch);
  }
  const OrganizationModuleEffectiveDecision* decision = resolution.decisionFor(moduleKey);
  // A registered module without a decision in the resolution gets the same reason as an
  // unregistered one.
  if (!decision) return ModuleAccessDecision::denied(Reason::moduleNotRegistered);
  if (decision->isEffective) return ModuleAccessDecision::allowed(decision->readOnly);
  // Tested before the general denial, so the caller learns which modules are missing.
  if (!decision->missingDependencies.empty()) {
    return ModuleAccessDecision::denied(Reason::dependencyNotEnabled, decision->missingDependencies);
  }
  return ModuleAccessDecision::denied(Reason::moduleNotEnabled);
}

std::vector<ModuleNavigationItem> ModuleNavigationResolver::resolveVisible(
    const PlatformContext& context, const OrganizationModuleEffectiveResolution& resolution) const {
  std::vector<ModuleNavigationItem> visible;
  for (const ModuleNavigationItem& item : navigation_->items()) {
    // Each item is judged on its own, and the visible ones keep the order of the navigation
    // registry.
    if (access_.evaluate(context, item.moduleKey(), resolution).isAllowed()) visible.push_back(item);
  }
  return visible;
}

const kit::FutureProvider<ModuleAccessDecision>::Family<ModuleKey> currentModuleAccessProvider =
    kit::FutureProvider<ModuleAccessDecision>::family<ModuleKey>([](kit::Ref&, const ModuleKey&) {
      // The future is already complete, so a reader gets the denial without waiting.
      return kit::Future<ModuleAccessDecision>::ready(
          ModuleAccessDecision::denied(ModuleAccessDenialReason::inactiveMembership));
    })
        .named("currentModuleAccessProvider")
        .autoDispose();

}  // namespace talvaris
