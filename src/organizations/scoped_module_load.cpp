// The guard and the denial report of the shared scoped loader body.
#include "src/organizations/scoped_module_load.h"

#include "src/identity/session_state_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris {

// Runs a module's read in fixed steps: subscribe, guard, call, re-check the scope, check the rows.
// A failure at any step after subscribing is caught, reported if the rules count it as a denial,
// and rethrown unchanged. A scope without an organization throws here, so callers get a reference
// and need no null test.
const OrganizationId& scopeOrganization(const ScopeRecord& scope) {
  const OrganizationId* id = scope.organization();
  if (!id) throw StaleActiveOrganizationContextException();
  return *id;
}

void watchScopedModuleContext(const kit::Ref& ref) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
}

kit::Future<void> requireScopedModuleRead(kit::Ref ref, ScopeRecord scope, ScopedModuleReadRules rules) {
  kit::Future<bool> allowed = awaitScopedModuleRead(ref, scope, rules.module, rules.rights);
  if (!co_await allowed) std::rethrow_exception(rules.denial());
}

void reportScopedModuleDenial(const kit::Ref& ref, const ScopeRecord& scope,
                              const ScopedModuleReadRules& rules, const std::exception_ptr& error) {
  // mounted() comes first because the currency test reads through the ref. A refusal from a scope
  // since left is not reported.
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) return;
  if (!rules.reportDenial || !rules.isDenial(error)) return;
  rules.reportDenial(ref, scope);
}

namespace detail {

kit::Future<void> runScopedModuleLoad(kit::Ref ref, ScopeRecord scope, ScopedModuleReadRules rules,
                                      std::function<kit::Future<void>()> call, std::function<void()> check) {
  watchScopedModuleContext(ref);
  std::exception_ptr failure;
  bool called = false;
  try {
    kit::Future<void> guard = requireScopedModuleRead(ref, scope, rules);
    co_await guard;
    kit::Future<void> reply = call();
    // Set only once call() has returned, so a throw while starting the call still counts as a
    // refusal before it.
    called = true;
    co_await reply;
    requireScopeRecordCurrent(ref, scope);
    check();
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (called || rules.reportsRefusalBeforeCall) reportScopedModuleDenial(ref, scope, rules, failure);
  std::rethrow_exception(failure);
}

}  // namespace detail
}  // namespace talvaris
