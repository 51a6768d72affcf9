// The assigned-project card's loader and ports.
#include "src/modules/project_documents/logic/assigned_project_providers.h"

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/projects/model/project_capabilities.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/organizations/scoped_module_load.h"
#include "src/organizations/scoped_module_read.h"

namespace talvaris::project_documents {
namespace {

// Loads the assigned-project card behind a chain of gates: the right to read the projects module,
// then the relation decision, and only then the store, so a refused reader causes no store call.
// The organization context and the session epoch are watched for their changes alone; their values
// are dropped. The two ports at the end of the chain start out unbound or false, and
// assignedProjectCardProvider runs the loader per key.
kit::Future<AssignedProjectCard> loadCard(kit::Ref ref, AssignedProjectCardKey key) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  // Also refuses a scope without an organization, and throws for a stale one.
  std::vector<std::string> rights{projects::kViewAssignedCapability};
  if (!co_await awaitScopedModuleRead(ref, key.scope, projects::projectsModuleKey(), std::move(rights)))
    throw projects::ProjectFailure("projects.access_denied");
  kit::Future<bool> available = ref.watch(assignedProjectRelationAvailableProvider.future());
  const bool relation = co_await available;
  // Checked before the relation is looked at, so a switch of organization during the await ends as
  // stale and not as access denied.
  requireScopeRecordCurrent(ref, key.scope);
  if (!relation) throw projects::ProjectFailure("projects.access_denied");
  // Relies on the module read above having refused a scope without an organization.
  const OrganizationId organizationId = scopeOrganization(key.scope);
  std::shared_ptr<AssignedProjectStore> store = ref.watch(assignedProjectStoreProvider);
  AssignedProjectCard card =
      co_await store->get(key.afterDocument, key.afterWork, organizationId, key.projectId);
  requireScopeRecordCurrent(ref, key.scope);
  // The reply must match on both ids. One that differs in either is treated as malformed data, not
  // as a denial.
  if (card.project.organizationId != organizationId || card.project.projectId != key.projectId)
    throw kit::FormatError("Assigned project scope mismatch");
  co_return card;
}

}  // namespace

std::size_t AssignedProjectCardKeyHash::operator()(const AssignedProjectCardKey& key) const {
  // A missing work cursor and an empty one hash alike. That is only a collision, since operator==
  // still tells them apart.
  return kit::hashValues(key.afterDocument, key.afterWork.value_or(""), key.projectId,
                         projects::ProjectScopeHash{}(key.scope));
}

const kit::Provider<std::shared_ptr<AssignedProjectStore>> assignedProjectStoreProvider =
    kit::Provider<std::shared_ptr<AssignedProjectStore>>([](kit::Ref&)
                                                             -> std::shared_ptr<AssignedProjectStore> {
      throw kit::StateError("Assigned project transport not bound");
    }).named("assignedProjectStoreProvider");

// Answers false at once instead of staying pending, so an unbound loader ends in access denied
// rather than waiting.
const kit::FutureProvider<bool> assignedProjectRelationAvailableProvider =
    kit::FutureProvider<bool>([](kit::Ref&) { return kit::Future<bool>::ready(false); })
        .named("assignedProjectRelationAvailableProvider")
        .autoDispose();

// loadCard takes ref and key by value, so its coroutine frame owns both across the awaits and does
// not depend on the references this lambda receives.
const kit::FutureProvider<AssignedProjectCard>::Family<AssignedProjectCardKey, AssignedProjectCardKeyHash>
    assignedProjectCardProvider =
        kit::FutureProvider<AssignedProjectCard>::family<AssignedProjectCardKey, AssignedProjectCardKeyHash>(
            [](kit::Ref& ref, const AssignedProjectCardKey& key) { return loadCard(ref, key); })
            .named("assignedProjectCardProvider")
            .autoDispose();

}  // namespace talvaris::project_documents
