// The finance and materials loaders and the store ports.
#include "src/modules/project_finance/logic/project_finance_providers.h"

#include <set>

#include "kit/async/helpers.h"
#include "kit/state/provider_container.h"
#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_capabilities.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/scoped_module_read.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::project_finance {
namespace {

using projects::ProjectFailure;

// Subscribes the calling provider to the organization context and the auth epoch; the values are
// dropped because only the subscription matters. The loaders call it before their first await, so
// a change in either one reruns the load even when that load has already failed.
void watchFinanceContext(const kit::Ref& ref) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
}

// Repeated after awaits, because the provider can be disposed or the scope replaced while a
// coroutine is suspended. The mounted test comes first, so the scope lookup never uses the ref of
// a disposed provider.
void requireFinanceCurrent(const kit::Ref& ref, const ProjectScope& scope) {
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) throw StaleActiveOrganizationContextException();
}

// A read denial is reported only while the scope is current.
void reportFinanceDenial(const kit::Ref& ref, const ProjectScope& scope, const std::exception_ptr& error) {
  // Returns quietly instead of throwing: the callers rethrow the original error right after this,
  // and a stale exception here would hide it.
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) return;
  // Only the access_denied code goes further. A scope mismatch, a stale context or the purchase
  // export limit passes through to the caller unreported.
  if (!projects::isProjectFailure(error, "projects.access_denied")) return;
  ref.read(projects::projectDenialReporterProvider)(scope);
}

// The organization of the scope, after the project itself was read (watched, so that its failure is the
// load's and a reload of the project reloads the load).
kit::Future<OrganizationId> awaitProject(kit::Ref ref, ProjectScope scope, ProjectId projectId) {
  // The parameters are taken by value, as in the other coroutines here, so the coroutine frame
  // owns them and they outlive the caller's references across suspension.
  requireFinanceCurrent(ref, scope);
  // A scope without a fingerprint names no organization, so it counts as denied. This must precede
  // the dereference on the next line.
  if (!scope.snapshot.fingerprint) throw ProjectFailure("projects.access_denied");
  const OrganizationId organizationId = scope.snapshot.fingerprint->organizationId;
  kit::Future<void> project = projects::awaitProjectDetails(ref, organizationId, projectId, scope);
  co_await project;
  // The scope was current before the project read, but may not be after it; without this second
  // check the organization of an abandoned scope could be handed to a store.
  requireFinanceCurrent(ref, scope);
  co_return organizationId;
}

// Resolves to whether the projects module can be read in this scope with the finance view
// capability. A false result is not an error here; loadOverview turns it into
// projects.access_denied.
kit::Future<bool> loadFinanceAccess(kit::Ref ref, ProjectScope scope) {
  watchFinanceContext(ref);
  std::vector<std::string> rights{projects::kFinanceViewCapability};
  co_return co_await awaitScopedModuleRead(ref, scope, projects::projectsModuleKey(), std::move(rights));
}

// Runs three steps in order: the finance right, the project, then the store read. Each one must
// succeed before the next begins, so the store is not queried for a scope that lacks the right or
// a project that failed to load.
kit::Future<ProjectFinanceOverview> loadOverview(kit::Ref ref, FinanceOverviewKey key) {
  watchFinanceContext(ref);
  requireFinanceCurrent(ref, key.scope);
  kit::Future<bool> access = ref.watch(projectFinanceAccessProvider(key.scope).future());
  const bool allowed = co_await access;
  requireFinanceCurrent(ref, key.scope);
  // Thrown ahead of the try block, so a missing finance right, like a failed project read below,
  // reaches the caller without passing through reportFinanceDenial. Only failures from the store
  // part are reported here.
  if (!allowed) throw ProjectFailure("projects.access_denied");
  kit::Future<OrganizationId> project = awaitProject(ref, key.scope, key.projectId);
  const OrganizationId organizationId = co_await project;
  // The handler only stores the exception; reporting and rethrowing follow after it. Success
  // leaves through co_return, so the lines after the try block run only with failure set, which
  // rethrow_exception requires.
  std::exception_ptr failure;
  try {
    std::shared_ptr<ProjectFinanceStore> store = ref.watch(projectFinanceStoreProvider);
    kit::Future<ProjectFinanceOverview> read = store->overview(organizationId, key.projectId);
    ProjectFinanceOverview overview = co_await read;
    // If the scope went stale during the read, the exception thrown here lands in the handler
    // below too. reportFinanceDenial then finds the scope not current and does nothing, and the
    // stale exception is rethrown.
    requireFinanceCurrent(ref, key.scope);
    // The answer must carry the identifiers that were asked for. An overview for the right
    // organization but another project is rejected as malformed rather than shown under the wrong
    // key.
    if (overview.terms.organizationId != organizationId || overview.terms.projectId != key.projectId)
      throw kit::FormatError("Finance scope mismatch");
    co_return overview;
  } catch (...) {
    failure = std::current_exception();
  }
  reportFinanceDenial(ref, key.scope, failure);
  std::rethrow_exception(failure);
}

// Gated by the overview: its value is discarded, but awaiting it means the finance right and the
// project have been checked for the same key. Because it is watched, a reloaded overview also
// reloads the history.
kit::Future<ProjectFinanceHistory> loadFinanceHistory(kit::Ref ref, FinanceHistoryKey key) {
  watchFinanceContext(ref);
  kit::Future<ProjectFinanceOverview> overview = ref.watch(projectFinanceOverviewProvider(key.key).future());
  (void)co_await overview;
  requireFinanceCurrent(ref, key.key.scope);
  if (!key.key.scope.snapshot.fingerprint) throw ProjectFailure("projects.access_denied");
  const OrganizationId organizationId = key.key.scope.snapshot.fingerprint->organizationId;
  std::shared_ptr<ProjectFinanceStore> store = ref.watch(projectFinanceStoreProvider);
  kit::Future<ProjectFinanceHistory> read =
      store->history(key.beforeRevision, organizationId, key.key.projectId);
  ProjectFinanceHistory page = co_await read;
  requireFinanceCurrent(ref, key.key.scope);
  // One foreign entry fails the whole page, so callers never get a partly filtered history. An
  // empty page passes.
  for (const ProjectFinanceTerms& terms : page.items)
    if (terms.organizationId != organizationId || terms.projectId != key.key.projectId)
      throw kit::FormatError("Finance history scope mismatch");
  co_return page;
}

// Lists leave materialId out and check organization and project alone, since their rows have
// different ids. Reads about one material pass the id, so a row from the right project but for
// another material fails as well.
void requireMaterialScope(const ProjectMaterial& material, const OrganizationId& organizationId,
                          const ProjectId& projectId,
                          const std::optional<ProjectMaterialId>& materialId = std::nullopt) {
  if (material.organizationId != organizationId || material.projectId != projectId ||
      (materialId && material.materialId != *materialId))
    throw kit::FormatError("Invalid material scope");
}

// The guarded read of every materials loader: the project first, the denial reported.
template <class T, class Load>
kit::Future<T> guardedMaterialRead(kit::Ref ref, ProjectScope scope, ProjectId projectId, Load load) {
  watchFinanceContext(ref);
  std::exception_ptr failure;
  // The project await sits inside the try block, so an access denial from the project read is
  // reported just like one from the store call.
  try {
    kit::Future<OrganizationId> project = awaitProject(ref, scope, projectId);
    const OrganizationId organizationId = co_await project;
    // The loader receives the organization only now, once the project has been read, so no store
    // call can start ahead of that check.
    kit::Future<T> read = load(organizationId);
    T value = co_await read;
    requireFinanceCurrent(ref, scope);
    co_return value;
  } catch (...) {
    failure = std::current_exception();
  }
  reportFinanceDenial(ref, scope, failure);
  std::rethrow_exception(failure);
}

// Fetches a single page and does not follow its cursor; the next page is a separate key with
// afterId set. The rows are checked again against the filters sent, so a store that ignores one
// causes an error instead of wrong rows.
kit::Future<ProjectMaterialPage> listChecked(kit::Ref ref, MaterialsPageKey key,
                                             OrganizationId organizationId) {
  std::shared_ptr<ProjectMaterialStore> store = ref.watch(projectMaterialStoreProvider);
  kit::Future<ProjectMaterialPage> read = store->list({.afterId = key.afterId,
                                                       .organizationId = organizationId,
                                                       .projectId = key.projectId,
                                                       .purchaseOnly = key.purchaseOnly,
                                                       .includeArchived = key.includeArchived});
  ProjectMaterialPage page = co_await read;
  requireFinanceCurrent(ref, key.scope);
  for (const ProjectMaterial& material : page.items) {
    requireMaterialScope(material, organizationId, key.projectId);
    // Archived rows are accepted only with includeArchived set and purchaseOnly clear. With both
    // set, the condition is (false || true), so an archived row is still rejected: purchaseOnly
    // wins.
    if ((!key.includeArchived || key.purchaseOnly) && material.isArchived())
      throw kit::FormatError("Invalid material filter");
    // A purchase row must both come from the purchase source and still have a shortage; a fully
    // covered material does not belong in this view.
    if (key.purchaseOnly && (material.sourceKind != "purchase" || material.shortage.isZero()))
      throw kit::FormatError("Invalid material filter");
  }
  co_return page;
}

// Checks the returned id as well as organization and project, so a different material from the
// same project is not accepted as the answer.
kit::Future<ProjectMaterial> getChecked(kit::Ref ref, MaterialKey key, OrganizationId organizationId) {
  std::shared_ptr<ProjectMaterialStore> store = ref.watch(projectMaterialStoreProvider);
  kit::Future<ProjectMaterial> read = store->get(key.materialId, organizationId, key.projectId);
  ProjectMaterial material = co_await read;
  requireFinanceCurrent(ref, key.scope);
  requireMaterialScope(material, organizationId, key.projectId, key.materialId);
  co_return material;
}

// Loads the parent material first, through its own provider, because each event is validated
// against that material. Watching it ties the two together: invalidating the material reruns this
// load.
kit::Future<ProjectMaterialEventPage> eventsChecked(kit::Ref ref, MaterialEventsKey key,
                                                    OrganizationId organizationId) {
  kit::Future<ProjectMaterial> parent = ref.watch(
      projectMaterialProvider({.materialId = key.materialId, .projectId = key.projectId, .scope = key.scope})
          .future());
  const ProjectMaterial material = co_await parent;
  requireFinanceCurrent(ref, key.scope);
  std::shared_ptr<ProjectMaterialStore> store = ref.watch(projectMaterialStoreProvider);
  kit::Future<ProjectMaterialEventPage> read =
      store->events(key.afterId, key.materialId, organizationId, key.projectId);
  ProjectMaterialEventPage page = co_await read;
  requireFinanceCurrent(ref, key.scope);
  for (const ProjectMaterialEvent& event : page.items) event.requireParent(material);
  co_return page;
}

// Pages backwards by revision. The identifiers are checked on the snapshot inside each entry,
// including the material id, since every entry must describe the same material.
kit::Future<ProjectMaterialHistoryPage> historyChecked(kit::Ref ref, MaterialHistoryKey key,
                                                       OrganizationId organizationId) {
  std::shared_ptr<ProjectMaterialStore> store = ref.watch(projectMaterialStoreProvider);
  kit::Future<ProjectMaterialHistoryPage> read =
      store->history(key.beforeRevision, key.materialId, organizationId, key.projectId);
  ProjectMaterialHistoryPage page = co_await read;
  requireFinanceCurrent(ref, key.scope);
  for (const ProjectMaterialHistoryEntry& entry : page.entries)
    requireMaterialScope(entry.snapshot, organizationId, key.projectId, key.materialId);
  co_return page;
}

// Walks the cursor from the first page to the last and returns the complete list or throws; it
// never returns a truncated one. Pages, rows and time per page are all bounded, so a misbehaving
// store cannot keep the loop running.
kit::Future<std::vector<ProjectMaterial>> purchaseListChecked(kit::Ref ref, PurchaseListKey key,
                                                              OrganizationId organizationId) {
  std::vector<ProjectMaterial> collected;
  std::set<ProjectMaterialId> seenMaterials;
  std::set<ProjectMaterialId> seenCursors;
  std::optional<ProjectMaterialId> cursor;
  for (int pageNumber = 0; pageNumber < kPurchaseListPageLimit; ++pageNumber) {
    requireFinanceCurrent(ref, key.scope);
    // Read rather than watched, so this loop does not subscribe the list to the store provider.
    std::shared_ptr<ProjectMaterialStore> store = ref.read(projectMaterialStoreProvider);
    // The timeout covers one page, not the whole walk, so the total wait can reach
    // kPurchaseListPageLimit times this value.
    kit::Future<ProjectMaterialPage> read = kit::timeout(store->list({.afterId = cursor,
                                                                      .organizationId = organizationId,
                                                                      .projectId = key.projectId,
                                                                      .purchaseOnly = true}),
                                                         kPurchaseListPageTimeout);
    ProjectMaterialPage page = co_await read;
    requireFinanceCurrent(ref, key.scope);
    for (ProjectMaterial& material : page.items) {
      // The insert is the last operand, so an id is recorded only for a row that passed the other
      // tests, and a second appearance fails the load. It also has to run before the move below,
      // while the material still holds its id.
      if (material.organizationId != organizationId || material.projectId != key.projectId ||
          material.isArchived() || material.sourceKind != "purchase" || material.shortage.isZero() ||
          !seenMaterials.insert(material.materialId).second)
        throw kit::FormatError("Invalid purchase-list projection");
      collected.push_back(std::move(material));
    }
    // Tested after each page and before the end-of-list check, so an oversized last page fails
    // too. A total equal to kPurchaseListLimit passes; one more row throws.
    if (collected.size() > kPurchaseListLimit) throw ProjectFailure("projects.purchase_export_limit");
    if (!page.nextCursor) co_return collected;
    // Catches a cursor loop. For cursors A, B, A the third insert fails; without this test, empty
    // pages could cycle until the page limit and be reported as an export that is too large.
    if (!seenCursors.insert(*page.nextCursor).second) throw kit::FormatError("Repeated purchase-list cursor");
    cursor = page.nextCursor;
  }
  // Reached when the last permitted page still names a next cursor. The rows gathered so far are
  // dropped, since a partial purchase list would look complete.
  throw ProjectFailure("projects.purchase_export_limit");
}

}  // namespace

std::size_t FinanceOverviewKeyHash::operator()(const FinanceOverviewKey& key) const {
  return kit::hashValues(key.projectId, ProjectScopeHash{}(key.scope));
}
std::size_t FinanceHistoryKeyHash::operator()(const FinanceHistoryKey& key) const {
  // A missing revision hashes as -1. Should a key ever hold -1 itself, the two would merely
  // collide, which a hash permits; what matters is that equal keys hash alike.
  return kit::hashValues(key.beforeRevision.value_or(-1), FinanceOverviewKeyHash{}(key.key));
}
// One functor with an overload per key type serves all the material families. A field added to a
// key's equality can be left out of its hash at the cost of collisions, but a field that equality
// ignores must not be hashed.
std::size_t MaterialKeysHash::operator()(const MaterialsPageKey& key) const {
  return kit::hashValues(key.afterId, key.includeArchived, key.projectId, key.purchaseOnly,
                         ProjectScopeHash{}(key.scope));
}
std::size_t MaterialKeysHash::operator()(const MaterialKey& key) const {
  return kit::hashValues(key.materialId, key.projectId, ProjectScopeHash{}(key.scope));
}
std::size_t MaterialKeysHash::operator()(const MaterialEventsKey& key) const {
  return kit::hashValues(key.afterId, key.materialId, key.projectId, ProjectScopeHash{}(key.scope));
}
std::size_t MaterialKeysHash::operator()(const MaterialHistoryKey& key) const {
  return kit::hashValues(key.beforeRevision.value_or(-1), key.materialId, key.projectId,
                         ProjectScopeHash{}(key.scope));
}
std::size_t MaterialKeysHash::operator()(const PurchaseListKey& key) const {
  return kit::hashValues(key.projectId, ProjectScopeHash{}(key.scope));
}

// Has no default: the builder throws until an implementation is bound, so a missing binding
// surfaces as a StateError on the first load that reaches the store.
const kit::Provider<std::shared_ptr<ProjectFinanceStore>> projectFinanceStoreProvider =
    kit::Provider<std::shared_ptr<ProjectFinanceStore>>([](kit::Ref&)
                                                            -> std::shared_ptr<ProjectFinanceStore> {
      throw kit::StateError("ProjectFinanceStore must be bound by composition");
    }).named("projectFinanceStoreProvider");

const kit::Provider<std::shared_ptr<ProjectMaterialStore>> projectMaterialStoreProvider =
    kit::Provider<std::shared_ptr<ProjectMaterialStore>>([](kit::Ref&)
                                                             -> std::shared_ptr<ProjectMaterialStore> {
      throw kit::StateError("ProjectMaterialStore not composed");
    }).named("projectMaterialStoreProvider");

const kit::FutureProvider<bool>::Family<ProjectScope, ProjectScopeHash> projectFinanceAccessProvider =
    kit::FutureProvider<bool>::family<ProjectScope, ProjectScopeHash>(
        [](kit::Ref& ref, const ProjectScope& scope) { return loadFinanceAccess(ref, scope); })
        .named("projectFinanceAccessProvider")
        .autoDispose();

const kit::FutureProvider<ProjectFinanceOverview>::Family<FinanceOverviewKey, FinanceOverviewKeyHash>
    projectFinanceOverviewProvider =
        kit::FutureProvider<ProjectFinanceOverview>::family<FinanceOverviewKey, FinanceOverviewKeyHash>(
            [](kit::Ref& ref, const FinanceOverviewKey& key) { return loadOverview(ref, key); })
            .named("projectFinanceOverviewProvider")
            .autoDispose();

// Answers synchronously and falls back to false whenever the right cannot be confirmed, so
// controls that depend on it stay off while access is loading or has failed.
const kit::Provider<bool>::Family<ProjectScope, ProjectScopeHash> projectFinanceCanManageProvider =
    kit::Provider<bool>::family<ProjectScope, ProjectScopeHash>([](kit::Ref& ref, const ProjectScope& scope) {
      // The scope, the capability keys and the module decision are all watched before the first
      // return. A false given early is therefore recomputed once any of them changes.
      const ProjectScope live = watchScopeRecord(ref);
      (void)ref.watch(currentOrganizationMemberCapabilityKeysProvider);
      const auto& decision = ref.watch(currentModuleAccessProvider(projects::projectsModuleKey()));
      if (live != scope) return false;
      // Loading, error, no value and a refusal all give false. The order matters: requireValue is
      // reached only when a value is known to exist.
      if (decision.isLoading() || decision.hasError() || !decision.hasValue() ||
          !decision.requireValue().isAllowed())
        return false;
      return ref.watch(currentPersonCanPerformProvider(projects::kFinanceManageCapability));
    })
        .named("projectFinanceCanManageProvider")
        .autoDispose();

const kit::FutureProvider<ProjectFinanceHistory>::Family<FinanceHistoryKey, FinanceHistoryKeyHash>
    projectFinanceHistoryProvider =
        kit::FutureProvider<ProjectFinanceHistory>::family<FinanceHistoryKey, FinanceHistoryKeyHash>(
            [](kit::Ref& ref, const FinanceHistoryKey& key) { return loadFinanceHistory(ref, key); })
            .named("projectFinanceHistoryProvider")
            .autoDispose();

const kit::FutureProvider<ProjectMaterialPage>::Family<MaterialsPageKey, MaterialKeysHash>
    projectMaterialsProvider =
        kit::FutureProvider<ProjectMaterialPage>::family<MaterialsPageKey, MaterialKeysHash>(
            [](kit::Ref& ref, const MaterialsPageKey& key) {
              // The lambda captures ref and key by value because it runs after the project await,
              // when the reference parameters of this callback may be gone. The other material
              // families below do the same.
              return guardedMaterialRead<ProjectMaterialPage>(
                  ref, key.scope, key.projectId,
                  [ref, key](OrganizationId org) { return listChecked(ref, key, org); });
            })
            .named("projectMaterialsProvider")
            .autoDispose();

const kit::FutureProvider<ProjectMaterial>::Family<MaterialKey, MaterialKeysHash> projectMaterialProvider =
    kit::FutureProvider<ProjectMaterial>::family<MaterialKey, MaterialKeysHash>(
        [](kit::Ref& ref, const MaterialKey& key) {
          return guardedMaterialRead<ProjectMaterial>(
              ref, key.scope, key.projectId,
              [ref, key](OrganizationId org) { return getChecked(ref, key, org); });
        })
        .named("projectMaterialProvider")
        .autoDispose();

const kit::FutureProvider<ProjectMaterialEventPage>::Family<MaterialEventsKey, MaterialKeysHash>
    projectMaterialEventsProvider =
        kit::FutureProvider<ProjectMaterialEventPage>::family<MaterialEventsKey, MaterialKeysHash>(
            [](kit::Ref& ref, const MaterialEventsKey& key) {
              return guardedMaterialRead<ProjectMaterialEventPage>(
                  ref, key.scope, key.projectId,
                  [ref, key](OrganizationId org) { return eventsChecked(ref, key, org); });
            })
            .named("projectMaterialEventsProvider")
            .autoDispose();

const kit::FutureProvider<ProjectMaterialHistoryPage>::Family<MaterialHistoryKey, MaterialKeysHash>
    projectMaterialHistoryProvider =
        kit::FutureProvider<ProjectMaterialHistoryPage>::family<MaterialHistoryKey, MaterialKeysHash>(
            [](kit::Ref& ref, const MaterialHistoryKey& key) {
              return guardedMaterialRead<ProjectMaterialHistoryPage>(
                  ref, key.scope, key.projectId,
                  [ref, key](OrganizationId org) { return historyChecked(ref, key, org); });
            })
            .named("projectMaterialHistoryProvider")
            .autoDispose();

const kit::FutureProvider<std::vector<ProjectMaterial>>::Family<PurchaseListKey, MaterialKeysHash>
    projectPurchaseListProvider =
        kit::FutureProvider<std::vector<ProjectMaterial>>::family<PurchaseListKey, MaterialKeysHash>(
            [](kit::Ref& ref, const PurchaseListKey& key) {
              // The guard surrounds the whole page walk, so a denial on a later page is reported
              // just like one on the first.
              return guardedMaterialRead<std::vector<ProjectMaterial>>(
                  ref, key.scope, key.projectId,
                  [ref, key](OrganizationId org) { return purchaseListChecked(ref, key, org); });
            })
            .named("projectPurchaseListProvider")
            .autoDispose();

// Invalidates whole families rather than one key, so cached entries for every project, filter and
// cursor are dropped together. The finance overview and history are left as they are. A new
// provider that caches material data has to be added here, or it would keep showing old rows after
// a refresh.
void refreshProjectMaterials(kit::ProviderContainer& container) {
  container.invalidate(projectPurchaseListProvider);
  container.invalidate(projectMaterialsProvider);
  container.invalidate(projectMaterialProvider);
  container.invalidate(projectMaterialEventsProvider);
  container.invalidate(projectMaterialHistoryProvider);
}

}  // namespace talvaris::project_finance
