// The read side of a project's finance and materials: the two store ports (bound by the composition),
// the finance access and manage rights, the overview and history pages, the material pages, one material,
// its events and history, and the whole purchase list. Every loader is keyed by a scope record; after
// every await it checks that it is still wanted and the scope still current (else
// StaleActiveOrganizationContextException), awaits the project first, and refuses records of another
// organization or project. An access denial while the scope is current is reported once.
//
//   const auto& overview = ref.watch(projectFinanceOverviewProvider({.projectId = id, .scope = scope}));
//   kit::Future<std::vector<ProjectMaterial>> list =
//       container.read(projectPurchaseListProvider({.projectId = id, .scope = scope}).future());
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/project_finance/data/project_finance_stores.h"
#include "src/modules/projects/logic/project_scope.h"

namespace kit {
class ProviderContainer;
}

namespace talvaris::project_finance {

using projects::ProjectScope;
using projects::ProjectScopeHash;

// Unbound: StateError "ProjectFinanceStore must be bound by composition".
extern const kit::Provider<std::shared_ptr<ProjectFinanceStore>> projectFinanceStoreProvider;
// Unbound: StateError "ProjectMaterialStore not composed".
extern const kit::Provider<std::shared_ptr<ProjectMaterialStore>> projectMaterialStoreProvider;

struct FinanceOverviewKey {
  ProjectId projectId;
  ProjectScope scope{};
  friend bool operator==(const FinanceOverviewKey&, const FinanceOverviewKey&) = default;
};
struct FinanceOverviewKeyHash {
  std::size_t operator()(const FinanceOverviewKey& key) const;
};
struct FinanceHistoryKey {
  std::optional<std::int64_t> beforeRevision{};
  FinanceOverviewKey key;
  friend bool operator==(const FinanceHistoryKey&, const FinanceHistoryKey&) = default;
};
struct FinanceHistoryKeyHash {
  std::size_t operator()(const FinanceHistoryKey& key) const;
};

// May the person see the project's finance ("projects.finance_view" in an allowed projects module, as an
// owner or member): false, never a failure, for no organization or another role.
extern const kit::FutureProvider<bool>::Family<ProjectScope, ProjectScopeHash> projectFinanceAccessProvider;
// The overview; "projects.access_denied" without access; terms of another project: "Finance scope mismatch".
extern const kit::FutureProvider<ProjectFinanceOverview>::Family<FinanceOverviewKey, FinanceOverviewKeyHash>
    projectFinanceOverviewProvider;
// May the person change the terms now ("projects.finance_manage"): false while stale or loading.
extern const kit::Provider<bool>::Family<ProjectScope, ProjectScopeHash> projectFinanceCanManageProvider;
// One page of earlier terms, after the overview; an item of another project: "Finance history scope
// mismatch".
extern const kit::FutureProvider<ProjectFinanceHistory>::Family<FinanceHistoryKey, FinanceHistoryKeyHash>
    projectFinanceHistoryProvider;

struct MaterialsPageKey {
  std::optional<ProjectMaterialId> afterId{};  // the last material of the page before
  bool includeArchived = false;
  ProjectId projectId;
  bool purchaseOnly = false;
  ProjectScope scope{};
  friend bool operator==(const MaterialsPageKey&, const MaterialsPageKey&) = default;
};
struct MaterialKey {
  ProjectMaterialId materialId;
  ProjectId projectId;
  ProjectScope scope{};
  friend bool operator==(const MaterialKey&, const MaterialKey&) = default;
};
struct MaterialEventsKey {
  std::optional<ProjectMaterialEventId> afterId{};  // the last event of the page before
  ProjectMaterialId materialId;
  ProjectId projectId;
  ProjectScope scope{};
  friend bool operator==(const MaterialEventsKey&, const MaterialEventsKey&) = default;
};
struct MaterialHistoryKey {
  std::optional<std::int64_t> beforeRevision{};
  ProjectMaterialId materialId;
  ProjectId projectId;
  ProjectScope scope{};
  friend bool operator==(const MaterialHistoryKey&, const MaterialHistoryKey&) = default;
};
struct PurchaseListKey {
  ProjectId projectId;
  ProjectScope scope{};
  friend bool operator==(const PurchaseListKey&, const PurchaseListKey&) = default;
};
struct MaterialKeysHash {
  std::size_t operator()(const MaterialsPageKey& key) const;
  std::size_t operator()(const MaterialKey& key) const;
  std::size_t operator()(const MaterialEventsKey& key) const;
  std::size_t operator()(const MaterialHistoryKey& key) const;
  std::size_t operator()(const PurchaseListKey& key) const;
};

// A page that breaks its filter (archived without includeArchived, not a short purchase under
// purchaseOnly) is refused whole: kit::FormatError "Invalid material filter".
extern const kit::FutureProvider<ProjectMaterialPage>::Family<MaterialsPageKey, MaterialKeysHash>
    projectMaterialsProvider;
extern const kit::FutureProvider<ProjectMaterial>::Family<MaterialKey, MaterialKeysHash>
    projectMaterialProvider;
// After the material; every event must belong to it.
extern const kit::FutureProvider<ProjectMaterialEventPage>::Family<MaterialEventsKey, MaterialKeysHash>
    projectMaterialEventsProvider;
extern const kit::FutureProvider<ProjectMaterialHistoryPage>::Family<MaterialHistoryKey, MaterialKeysHash>
    projectMaterialHistoryProvider;

inline constexpr int kPurchaseListPageLimit = 200;
inline constexpr std::size_t kPurchaseListLimit = 5000;
inline constexpr std::chrono::seconds kPurchaseListPageTimeout{20};
// Every page of the purchase list, one after another, each within 20 seconds: more than 5000 materials or
// 200 pages: ProjectFailure "projects.purchase_export_limit"; a repeated cursor: "Repeated purchase-list
// cursor"; a repeated or unfit material: "Invalid purchase-list projection".
extern const kit::FutureProvider<std::vector<ProjectMaterial>>::Family<PurchaseListKey, MaterialKeysHash>
    projectPurchaseListProvider;

// Drops every cached materials read (all projects) after a write.
void refreshProjectMaterials(kit::ProviderContainer& container);

}  // namespace talvaris::project_finance
