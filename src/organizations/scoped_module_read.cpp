// The shared read guard of the modules' loaders.
#include "src/organizations/scoped_module_read.h"

#include <algorithm>
#include <set>

#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"

namespace talvaris {

// Decides whether a load may read and whether a person may write in a scope. awaitScopedModuleRead
// calls requireScopeRecordCurrent before its first wait and after each one, since the scope can
// move while it is suspended, and a moved scope throws instead of answering false.
// watchScopedModuleWrite never waits and answers false for a moved scope.
void requireScopeRecordCurrent(const kit::Ref& ref, const ScopeRecord& scope) {
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) throw StaleActiveOrganizationContextException();
}

kit::Future<bool> awaitScopedModuleRead(kit::Ref ref, ScopeRecord scope, ModuleKey module,
                                        std::vector<std::string> capabilities) {
  requireScopeRecordCurrent(ref, scope);
  const std::optional<MembershipRole> role = scope.role();
  if (!scope.snapshot.fingerprint || !isOrganizationWorkspaceActor(role)) co_return false;
  // Both watches start before the first wait, so the two waits overlap and both dependencies are
  // registered at once.
  kit::Future<ModuleAccessDecision> access = ref.watch(currentModuleAccessProvider(module).future());
  kit::Future<CapabilityRights> rights = watchCurrentPersonRightsIn(ref, *scope.snapshot.fingerprint);
  const ModuleAccessDecision decision = co_await access;
  requireScopeRecordCurrent(ref, scope);
  const CapabilityRights granted = co_await rights;
  requireScopeRecordCurrent(ref, scope);
  // One of the capabilities is enough; an empty list gives false.
  co_return decision.isAllowed() &&
      std::any_of(capabilities.begin(), capabilities.end(),
                  [&](const std::string& capability) { return granted.canPerform(capability); });
}

bool watchScopedModuleWrite(const kit::Ref& ref, const ScopeRecord& scope, const ModuleKey& module,
                            const std::string& capability) {
  // All three are watched before any return, so a change in any of them is noticed even when the
  // answer was false.
  const ScopeRecord live = watchScopeRecord(ref);
  const bool mayWrite = ref.watch(currentPersonCanPerformProvider(capability));
  const auto& decision = ref.watch(currentModuleAccessProvider(module));
  if (live != scope) return false;
  if (decision.isLoading() || decision.hasError() || !decision.hasValue() ||
      !decision.requireValue().isAllowed())
    return false;
  return mayWrite;
}

}  // namespace talvaris
