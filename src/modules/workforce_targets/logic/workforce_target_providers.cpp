// The work-target page loader.
#include "src/modules/workforce_targets/logic/workforce_target_providers.h"

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/organizations/scoped_module_load.h"
#include "src/organizations/scoped_module_read.h"

namespace talvaris::workforce_targets {
namespace {

// Loads one page of targets for a scope and exposes it as a provider family. The watches come
// before the wait, tying the result to the active organization and the session. The scope is
// checked twice: before the port is read, so a stale scope sends nothing, and after the reply, so
// a page that arrives once the scope has lapsed is dropped. The ref and key are copies, which
// keeps them valid across the wait.
kit::Future<WorkforceTargetOptions> loadOptions(kit::Ref ref, WorkforceTargetOptionsKey key) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  requireScopeRecordCurrent(ref, key.scope);
  std::shared_ptr<WorkforceTargetSearch> search = ref.read(workforceTargetSearchProvider);
  WorkforceTargetOptions page =
      co_await search->search(scopeOrganization(key.scope), key.ns, key.query, key.afterId);
  requireScopeRecordCurrent(ref, key.scope);
  co_return page;
}

}  // namespace

std::size_t WorkforceTargetOptionsKeyHash::operator()(const WorkforceTargetOptionsKey& key) const {
  // No cursor and an empty cursor hash alike, but the key's equality still tells them apart, so
  // this costs at most a collision.
  return kit::hashValues(key.afterId.value_or(""), key.ns, key.query, ScopeRecordHash{}(key.scope));
}

const kit::Provider<std::shared_ptr<WorkforceTargetSearch>> workforceTargetSearchProvider =
    kit::Provider<std::shared_ptr<WorkforceTargetSearch>>([](kit::Ref&)
                                                              -> std::shared_ptr<WorkforceTargetSearch> {
      throw kit::StateError("Workforce target search must be bound by composition");
    }).named("workforceTargetSearchProvider");

// The query is part of the key exactly as given. "pompa" and "pompa " are therefore two entries,
// although the search trims both to the same request.
const kit::FutureProvider<WorkforceTargetOptions>::Family<WorkforceTargetOptionsKey,
                                                          WorkforceTargetOptionsKeyHash>
    workforceTargetOptionsProvider =
        kit::FutureProvider<WorkforceTargetOptions>::family<WorkforceTargetOptionsKey,
                                                            WorkforceTargetOptionsKeyHash>(
            [](kit::Ref& ref, const WorkforceTargetOptionsKey& key) { return loadOptions(ref, key); })
            .named("workforceTargetOptionsProvider")
            .autoDispose();

}  // namespace talvaris::workforce_targets
