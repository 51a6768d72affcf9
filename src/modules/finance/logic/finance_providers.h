// The finance module's data side: the store port (bound by the composition), the loaders of the
// organization's provider connections and of its document pages, the read and action permissions, the
// denial reporter and the after-await test of screens. Every load is keyed by a scope (the auth epoch
// and the active-organization snapshot), refuses without a call unless the module is on and the person
// may "finance.view", checks after each await that it is still wanted and current (else
// StaleActiveOrganizationContextException), and refuses replies holding another organization's records.
//
//   const auto& page = ref.watch(financeDocumentsProvider({.scope = scope, .target = target}));
//   if (!financeWidgetCurrent(container, scope)) return;   // after every await of a screen
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/finance/data/finance_store.h"
#include "src/organizations/scope_record.h"

namespace kit {
class ProviderContainer;
}

namespace talvaris::finance {

using FinanceScope = ScopeRecord;

// Unbound: StateError "FinanceStore requires product binding".
extern const kit::Provider<std::shared_ptr<FinanceStore>> financeStoreProvider;

struct FinanceDocumentsKey {
  std::optional<FinanceDocumentId> afterId{};
  FinanceScope scope{};
  std::optional<FinanceTarget> target{};
  friend bool operator==(const FinanceDocumentsKey&, const FinanceDocumentsKey&) = default;
};
struct FinanceDocumentsKeyHash {
  std::size_t operator()(const FinanceDocumentsKey& key) const;
};

struct FinancePerformKey {
  std::string capability;
  FinanceScope scope{};
  friend bool operator==(const FinancePerformKey&, const FinancePerformKey&) = default;
};
struct FinancePerformKeyHash {
  std::size_t operator()(const FinancePerformKey& key) const;
};

// Whether the person may see finance documents in the scope now: false for a stale scope and while the
// module decision or the capability keys load or failed.
extern const kit::Provider<bool>::Family<FinanceScope, ScopeRecordHash> financeCanReadProvider;
// Whether the person may perform a finance capability ("finance.manage", "finance.issue",
// "finance.connect") now: false for a stale scope and while the module decision loads or failed.
extern const kit::Provider<bool>::Family<FinancePerformKey, FinancePerformKeyHash> financeCanPerformProvider;

// The organization's connections; one of another organization: kit::FormatError "Finance scope mismatch".
// A refusal is not reported.
extern const kit::FutureProvider<std::vector<FinanceConnection>>::Family<FinanceScope, ScopeRecordHash>
    financeConnectionsProvider;
// One page of documents; one of another organization: "Finance scope mismatch". A "denied" failure is
// reported while the scope is current.
extern const kit::FutureProvider<FinancePageResult>::Family<FinanceDocumentsKey, FinanceDocumentsKeyHash>
    financeDocumentsProvider;

// Reports an authorization denial for the scope, so that the member's capabilities are read again.
using FinanceScopeHook = std::function<void(const FinanceScope&)>;
extern const kit::Provider<FinanceScopeHook> financeDenialReporterProvider;

// Completes when the person may read finance data in the scope; FinanceFailure("denied") otherwise,
// StaleActiveOrganizationContextException once `alive` is false or the scope is no longer current.
kit::Future<void> financeRequireRead(kit::Ref ref, FinanceScope scope, std::function<bool()> alive);

// True only while the snapshot and the auth epoch read now (not watched) equal the scope's.
bool financeWidgetCurrent(kit::ProviderContainer& container, const FinanceScope& scope);

}  // namespace talvaris::finance
