// The workforce module's read side and write guards: the repository port (bound by the module's entry), the
// loader of one page of the worker list, the write permission, the denial reporter and the request ids of
// worker commands. The loader is keyed by a scope record; after each await it checks that it is still
// wanted and the scope still current (else StaleActiveOrganizationContextException), refuses a page
// holding another organization's worker ("Workforce scope mismatch") and reports a denied read once while
// the scope is current.
//
//   const auto& page = ref.watch(workforcePagesProvider({.afterId = cursor, .archived = false, .scope =
//   scope})); const bool canEdit = ref.watch(workforceCanWriteProvider({.archive = false, .scope = scope}));
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "kit/state/ref.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/workforce/data/workforce_repository.h"

namespace talvaris::workforce {

using WorkforceScope = projects::ProjectScope;
using WorkforceScopeHash = projects::ProjectScopeHash;

// Unbound: StateError "WorkforceRepository must be bound by composition".
extern const kit::Provider<std::shared_ptr<WorkforceRepository>> workforceRepositoryProvider;

struct WorkforcePageKey {
  std::optional<WorkerId> afterId{};
  bool archived = false;
  WorkforceScope scope{};
  friend bool operator==(const WorkforcePageKey&, const WorkforcePageKey&) = default;
};
struct WorkforcePageKeyHash {
  std::size_t operator()(const WorkforcePageKey& key) const;
};

struct WorkforceWriteKey {
  bool archive = false;
  WorkforceScope scope{};
  friend bool operator==(const WorkforceWriteKey&, const WorkforceWriteKey&) = default;
};
struct WorkforceWriteKeyHash {
  std::size_t operator()(const WorkforceWriteKey& key) const;
};

struct WorkforceWorkerKey {
  OrganizationId organizationId;
  WorkerId workerId;
  WorkforceScope scope{};
  friend bool operator==(const WorkforceWorkerKey&, const WorkforceWorkerKey&) = default;
};
struct WorkforceWorkerKeyHash {
  std::size_t operator()(const WorkforceWorkerKey& key) const;
};

// One page of the scope organization's workers (archived ones too when `archived`), after the cursor.
// "workforce.access_denied" without a call for no organization, a non-workspace role, a disallowed module
// or without "technicians.view".
extern const kit::FutureProvider<WorkforcePageResult>::Family<WorkforcePageKey, WorkforcePageKeyHash>
    workforcePagesProvider;

// One worker of the scope's organization, under the same guard as the pages; another organization is
// "workforce.access_denied" without a call, a reply of other ids "Workforce scope mismatch".
extern const kit::FutureProvider<OrganizationWorker>::Family<WorkforceWorkerKey, WorkforceWorkerKeyHash>
    workforceWorkerProvider;

// Whether the actor may create and edit (archive false: "technicians.manage") or archive and restore
// ("technicians.archive") now: false for a stale scope and while the module decision loads or failed.
extern const kit::Provider<bool>::Family<WorkforceWriteKey, WorkforceWriteKeyHash> workforceCanWriteProvider;

// Reports an authorization denial for the scope's epoch and snapshot, so that the member's capabilities
// are read again.
using WorkforceDenialReporter = std::function<void(const WorkforceScope&)>;
extern const kit::Provider<WorkforceDenialReporter> workforceDenialReporterProvider;

// Throws StaleActiveOrganizationContextException unless the ref is live and the scope current.
void requireWorkforceScopeCurrent(const kit::Ref& ref, const WorkforceScope& scope);
// The read guard: a workspace actor of the scope's organization, the module allowed and one of
// `capabilities` granted, else "workforce.access_denied"; the scope is tested again after each await.
kit::Future<void> requireWorkforceRead(kit::Ref ref, WorkforceScope scope,
                                       std::vector<std::string> capabilities);
// Reports `failure` through the denial reporter when it is "workforce.access_denied" and the scope current.
void reportWorkforceReadDenial(const kit::Ref& ref, const WorkforceScope& scope,
                               const std::exception_ptr& failure);

}  // namespace talvaris::workforce
