// The costs loaders, their read guard and the write guard.
#include "src/modules/costs/logic/costs_providers.h"

#include <set>

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/costs/model/costs_capabilities.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/costs/model/costs_module_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/scoped_module_load.h"
#include "src/organizations/scoped_module_read.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::costs {
namespace {

// No target hashes to 0. A target that happened to hash to 0 would only share a bucket, since the
// keys' operator== still tells them apart.
std::size_t targetHash(const std::optional<CostTargetRef>& target) {
  return target ? kit::hashValues(target->namespaceName, target->subjectId) : 0;
}

// The read rules of every costs loader.
ScopedModuleReadRules readRules() {
  // The refusal made before a call and the one recognised in a store's failure use the same code,
  // so callers see one kind of denial; change both together. The reporter is read from ref only
  // when a denial is reported, not when the rules are built.
  return {.module = costsModuleKey(),
          .rights = {kViewCapability},
          .denial = [] { return std::make_exception_ptr(CostsFailure("costs.access_denied")); },
          .isDenial =
              [](const std::exception_ptr& error) { return isCostsFailure(error, "costs.access_denied"); },
          .reportDenial = [](const kit::Ref& ref,
                             const CostsScope& scope) { ref.read(costsDenialReporterProvider)(scope); }};
}

// Ref and key are taken by value and the callbacks capture their own copy of the key, because the
// returned future can finish long after the provider's callback and its references are gone.
kit::Future<CostsSummary> loadSummary(kit::Ref ref, CostsSummaryKey key) {
  // The store is passed as the address of its provider, so building the load does not read the
  // port; an unbound port throws only once the provider is read.
  ScopedModuleLoad<CostsSummary, CostsSummaryStore> load{.rules = readRules(),
                                                         .store = &costsSummaryStoreProvider};
  load.read = [key](CostsSummaryStore& store) {
    return store.summary(scopeOrganization(key.scope), key.target);
  };
  // The targets are compared as optionals, so the check works both ways: a reply for one target is
  // refused when the whole organization was asked for, and the reverse.
  load.check = [key](const CostsSummary& summary) {
    if (!scopeRecordHolds(key.scope, summary.organizationId) || summary.targetRef != key.target)
      throw kit::FormatError("Costs summary scope mismatch");
  };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

kit::Future<CostsPageResult> loadPage(kit::Ref ref, CostsPageKey key) {
  ScopedModuleLoad<CostsPageResult, CostsStore> load{.rules = readRules(), .store = &costsStoreProvider};
  load.read = [key](CostsStore& store) {
    return store.list(scopeOrganization(key.scope), key.target, key.includeArchived, key.afterId);
  };
  // One foreign cost refuses the whole page instead of being filtered out. An empty page passes,
  // as there is nothing to compare.
  load.check = [key](const CostsPageResult& page) {
    for (const CostEntry& entry : page.items) {
      if (!scopeRecordHolds(key.scope, entry.organizationId)) throw kit::FormatError("Costs scope mismatch");
    }
  };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

kit::Future<CostsHistoryResult> loadHistory(kit::Ref ref, CostsHistoryKey key) {
  ScopedModuleLoad<CostsHistoryResult, CostsStore> load{.rules = readRules(), .store = &costsStoreProvider};
  load.read = [key](CostsStore& store) {
    return store.history(scopeOrganization(key.scope), key.costId, key.beforeRevision);
  };
  // The organization and the cost id must both fit in every snapshot, so a history that mixes two
  // costs of the same organization is refused too. An empty history passes.
  load.check = [key](const CostsHistoryResult& history) {
    for (const CostRevision& revision : history.items) {
      if (!scopeRecordHolds(key.scope, revision.snapshot.organizationId) ||
          revision.snapshot.costId != key.costId)
        throw kit::FormatError("Costs history scope mismatch");
    }
  };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

}  // namespace

// This and the hashes below must use only fields that operator== compares, or equal keys could
// land in different buckets and load twice.
std::size_t CostsSummaryKeyHash::operator()(const CostsSummaryKey& key) const {
  return kit::hashValues(ScopeRecordHash{}(key.scope), targetHash(key.target));
}

// A first page, with no afterId, hashes as an empty string. Leaving a field out of the hash would
// cost speed only, while leaving it out of the key would let two different pages share one result.
std::size_t CostsPageKeyHash::operator()(const CostsPageKey& key) const {
  return kit::hashValues(key.afterId ? key.afterId->value() : std::string(), key.includeArchived,
                         ScopeRecordHash{}(key.scope), targetHash(key.target));
}

// No beforeRevision hashes as -1. A key that really held -1 would get the same hash but still
// compare unequal, so the two are never mixed up.
std::size_t CostsHistoryKeyHash::operator()(const CostsHistoryKey& key) const {
  return kit::hashValues(key.beforeRevision.value_or(-1), key.costId.value(), ScopeRecordHash{}(key.scope));
}

// The archive flag is part of the key, so the manage and the archive permission of one scope are
// separate entries.
std::size_t CostsWriteKeyHash::operator()(const CostsWriteKey& key) const {
  return kit::hashValues(key.archive, ScopeRecordHash{}(key.scope));
}

const kit::Provider<std::shared_ptr<CostsStore>> costsStoreProvider =
    kit::Provider<std::shared_ptr<CostsStore>>([](kit::Ref&) -> std::shared_ptr<CostsStore> {
      // The lambda spells out its return type because a body that only throws would otherwise be
      // deduced as void.
      throw kit::StateError("CostsStore must be bound by product composition");
    }).named("costsStoreProvider");

const kit::Provider<std::shared_ptr<CostsSummaryStore>> costsSummaryStoreProvider =
    kit::Provider<std::shared_ptr<CostsSummaryStore>>([](kit::Ref&) -> std::shared_ptr<CostsSummaryStore> {
      throw kit::StateError("CostsSummaryStore must be bound by product composition");
    }).named("costsSummaryStoreProvider");

// This family and the two below pass the referenced ref and key on to loaders that copy them.
// Widgets asking with equal keys get the same entry, which is why the scope belongs in the key: a
// new scope means a new load.
const kit::FutureProvider<CostsSummary>::Family<CostsSummaryKey, CostsSummaryKeyHash> costsSummaryProvider =
    kit::FutureProvider<CostsSummary>::family<CostsSummaryKey, CostsSummaryKeyHash>(
        [](kit::Ref& ref, const CostsSummaryKey& key) { return loadSummary(ref, key); })
        .named("costsSummaryProvider")
        .autoDispose();

const kit::FutureProvider<CostsPageResult>::Family<CostsPageKey, CostsPageKeyHash> costsPagesProvider =
    kit::FutureProvider<CostsPageResult>::family<CostsPageKey, CostsPageKeyHash>(
        [](kit::Ref& ref, const CostsPageKey& key) { return loadPage(ref, key); })
        .named("costsPagesProvider")
        .autoDispose();

const kit::FutureProvider<CostsHistoryResult>::Family<CostsHistoryKey, CostsHistoryKeyHash>
    costsHistoryProvider =
        kit::FutureProvider<CostsHistoryResult>::family<CostsHistoryKey, CostsHistoryKeyHash>(
            [](kit::Ref& ref, const CostsHistoryKey& key) { return loadHistory(ref, key); })
            .named("costsHistoryProvider")
            .autoDispose();

const kit::Provider<bool>::Family<CostsWriteKey, CostsWriteKeyHash> costsCanWriteProvider =
    kit::Provider<bool>::family<CostsWriteKey, CostsWriteKeyHash>(
        [](kit::Ref& ref, const CostsWriteKey& key) {
          // Exactly one capability is asked for, and neither implies the other here: someone with
          // only the manage capability gets false for an archive key. The call watches its inputs,
          // so the answer changes when the module decision does.
          return watchScopedModuleWrite(ref, key.scope, costsModuleKey(),
                                        std::string(key.archive ? kArchiveCapability : kManageCapability));
        })
        .named("costsCanWriteProvider")
        .autoDispose();

const kit::Provider<CostsScopeHook> costsDenialReporterProvider =
    kit::Provider<CostsScopeHook>([](kit::Ref& ref) -> CostsScopeHook {
      // The hook keeps its own copy of ref, since it is called after this builder has returned.
      return [ref](const CostsScope& scope) { reportOrganizationOperationAuthorizationDenied(ref, scope); };
    }).named("costsDenialReporterProvider");

const kit::Provider<CostsScopeHook> costsChangedProvider =
    kit::Provider<CostsScopeHook>([](kit::Ref&) -> CostsScopeHook {
      // A callable that does nothing, not an empty std::function, which would throw
      // std::bad_function_call. Callers can therefore call the hook without testing it first.
      return [](const CostsScope&) {};
    }).named("costsChangedProvider");

}  // namespace talvaris::costs
