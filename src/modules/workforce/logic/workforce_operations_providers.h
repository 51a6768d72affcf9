// The shared state of workforce operations: the store port (bound by the module's entry), the guarded
// loaders of role cards, the own card, assignment and time-entry pages, the self-service right, the
// refresh after a command, and the hooks through which the composition root lets the screens open a worker
// card or a work target and pick a target (none by default: the screens leave those controls out).
// Every loader goes through one guarded read: the module allowed and "technicians.view" or
// "technicians.self_service" granted, the scope tested after each await (else
// StaleActiveOrganizationContextException), a denial reported while the scope is current.
//
//   const auto& page = ref.watch(workforceTimeEntriesProvider({.scope = scope, .workerId = id}));
//   refreshWorkforceOperations(ref);  // after a confirmed command
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/workforce/data/workforce_operations_store.h"
#include "src/modules/workforce/logic/workforce_providers.h"

namespace kit::ui {
class BuildContext;
}

namespace talvaris::workforce {

// Unbound: StateError "WorkforceOperationsStore must be bound by product composition".
extern const kit::Provider<std::shared_ptr<WorkforceOperationsStore>> workforceOperationsStoreProvider;

struct WorkerRoleCardKey {
  WorkforceScope scope{};
  WorkerId workerId;
  friend bool operator==(const WorkerRoleCardKey&, const WorkerRoleCardKey&) = default;
};
struct WorkerRoleCardKeyHash {
  std::size_t operator()(const WorkerRoleCardKey& key) const;
};

// One page of operations. Assignments ignore `status`, time entries ignore `archived`.
struct WorkforceOperationsKey {
  std::optional<std::string> afterId{};
  bool archived = false;
  std::optional<std::string> from{};
  WorkforceScope scope{};
  std::optional<std::string> status{};
  std::optional<WorkTargetRef> target{};
  std::optional<std::string> until{};
  std::optional<WorkerId> workerId{};
  friend bool operator==(const WorkforceOperationsKey&, const WorkforceOperationsKey&) = default;
};
struct WorkforceOperationsKeyHash {
  std::size_t operator()(const WorkforceOperationsKey& key) const;
};

extern const kit::FutureProvider<WorkerRoleCard>::Family<WorkerRoleCardKey, WorkerRoleCardKeyHash>
    workerRoleCardProvider;
// The signed-in person's own card; none when they are no worker of the organization.
extern const kit::FutureProvider<std::optional<WorkerRoleCard>>::Family<WorkforceScope, WorkforceScopeHash>
    workforceSelfCardProvider;
extern const kit::FutureProvider<WorkforceOperationsPage<WorkforceAssignment>>::Family<
    WorkforceOperationsKey, WorkforceOperationsKeyHash>
    workforceAssignmentsProvider;
extern const kit::FutureProvider<WorkforceOperationsPage<WorkforceTimeEntry>>::Family<
    WorkforceOperationsKey, WorkforceOperationsKeyHash>
    workforceTimeEntriesProvider;

// Whether the reader may report and manage their own time: the scope current, the module decision resolved
// and allowed, "technicians.self_service" granted; false while the decision loads or after it failed.
extern const kit::Provider<bool>::Family<WorkforceScope, WorkforceScopeHash> workforceCanSelfServeProvider;

// Called after every refresh; the composition root reloads the cost summaries and finance overviews.
extern const kit::Provider<std::function<void()>> workforceOperationsChangedProvider;

// Invalidates role cards, the own card, assignments, time entries and the worker list, in this order, then
// calls the changed callback. Takes a build's ref or a container.
template <class RefT>
void refreshWorkforceOperations(const RefT& ref) {
  ref.invalidate(workerRoleCardProvider);
  ref.invalidate(workforceSelfCardProvider);
  ref.invalidate(workforceAssignmentsProvider);
  ref.invalidate(workforceTimeEntriesProvider);
  ref.invalidate(workforcePagesProvider);
  const std::function<void()> changed = ref.read(workforceOperationsChangedProvider);
  if (changed) changed();
}

// The text key a failed operation shows: "denied", "changed", "invalid", else "unconfirmed" (other codes,
// a stale scope, format and transport errors).
std::string workforceOperationErrorKey(const std::exception_ptr& error);

// Hooks of the composition root.
// A worker's card in an organization; the opener opens nothing unless it is the scope's and the scope is
// current.
struct WorkerCardOpenRequest {
  OrganizationId organizationId;
  WorkforceScope scope;
  WorkerId workerId;
};
using WorkforceWorkerCardOpener =
    std::function<kit::Future<void>(kit::ui::BuildContext&, WorkerCardOpenRequest)>;
using WorkforceWorkTargetOpener =
    std::function<kit::Future<void>(kit::ui::BuildContext&, WorkforceScope, WorkTargetRef)>;
using WorkforceWorkTargetPicker = std::function<kit::Future<std::optional<WorkTargetRef>>(
    kit::ui::BuildContext&, std::optional<WorkTargetRef> initial, WorkforceScope)>;
extern const kit::Provider<std::optional<WorkforceWorkerCardOpener>> workforceWorkerCardOpenerProvider;
extern const kit::Provider<std::optional<WorkforceWorkTargetOpener>> workforceWorkTargetOpenerProvider;
extern const kit::Provider<std::optional<WorkforceWorkTargetPicker>> workforceWorkTargetPickerProvider;

}  // namespace talvaris::workforce
