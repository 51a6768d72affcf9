// The costs module's data side: the two store ports (bound by the composition), the read providers of a
// summary, a page and a cost's history, the write permission, the denial reporter and the cost-change
// hook. Every read is keyed by a scope (ScopeRecord: the auth epoch and the active-organization snapshot),
// refuses without a call unless the module is allowed and the person may "costs.view", checks after each
// await that it is still wanted and current (else StaleActiveOrganizationContextException, nothing
// reported), refuses replies of other scopes, and reports an access denial while the scope is current.
//
//   const auto& page = ref.watch(costsPagesProvider({.afterId = cursor, .scope = scope, .target = target}));
//   const bool canEdit = ref.watch(costsCanWriteProvider({.archive = false, .scope = scope}));
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/costs/data/costs_store.h"
#include "src/organizations/scope_record.h"

namespace talvaris::costs {

using CostsScope = ScopeRecord;

// Unbound: StateError "CostsStore must be bound by product composition".
extern const kit::Provider<std::shared_ptr<CostsStore>> costsStoreProvider;
// Unbound: StateError "CostsSummaryStore must be bound by product composition".
extern const kit::Provider<std::shared_ptr<CostsSummaryStore>> costsSummaryStoreProvider;

struct CostsSummaryKey {
  CostsScope scope{};
  std::optional<CostTargetRef> target{};
  friend bool operator==(const CostsSummaryKey&, const CostsSummaryKey&) = default;
};
struct CostsSummaryKeyHash {
  std::size_t operator()(const CostsSummaryKey& key) const;
};

struct CostsPageKey {
  std::optional<CostId> afterId{};
  bool includeArchived = false;
  CostsScope scope{};
  std::optional<CostTargetRef> target{};
  friend bool operator==(const CostsPageKey&, const CostsPageKey&) = default;
};
struct CostsPageKeyHash {
  std::size_t operator()(const CostsPageKey& key) const;
};

struct CostsHistoryKey {
  std::optional<std::int64_t> beforeRevision{};
  CostId costId;
  CostsScope scope{};
  friend bool operator==(const CostsHistoryKey&, const CostsHistoryKey&) = default;
};
struct CostsHistoryKeyHash {
  std::size_t operator()(const CostsHistoryKey& key) const;
};

struct CostsWriteKey {
  bool archive = false;
  CostsScope scope{};
  friend bool operator==(const CostsWriteKey&, const CostsWriteKey&) = default;
};
struct CostsWriteKeyHash {
  std::size_t operator()(const CostsWriteKey& key) const;
};

// The summary of the scope's organization or of one target; another organization or target in the reply:
// kit::FormatError "Costs summary scope mismatch".
extern const kit::FutureProvider<CostsSummary>::Family<CostsSummaryKey, CostsSummaryKeyHash>
    costsSummaryProvider;
// One page; a cost of another organization: "Costs scope mismatch".
extern const kit::FutureProvider<CostsPageResult>::Family<CostsPageKey, CostsPageKeyHash> costsPagesProvider;
// One page of a cost's history; a snapshot of another organization or cost: "Costs history scope mismatch".
extern const kit::FutureProvider<CostsHistoryResult>::Family<CostsHistoryKey, CostsHistoryKeyHash>
    costsHistoryProvider;

// Whether the actor may create and edit (archive false: "costs.manage") or archive and restore
// ("costs.archive") now: false for a stale scope and while the module decision loads, reloads or failed.
extern const kit::Provider<bool>::Family<CostsWriteKey, CostsWriteKeyHash> costsCanWriteProvider;

// Reports an authorization denial for the scope's epoch and snapshot, so that the member's capabilities
// are read again.
using CostsScopeHook = std::function<void(const CostsScope&)>;
extern const kit::Provider<CostsScopeHook> costsDenialReporterProvider;
// Told that costs of the scope changed (after every cost dialog); does nothing until a module that shows
// cost totals binds it.
extern const kit::Provider<CostsScopeHook> costsChangedProvider;

}  // namespace talvaris::costs
