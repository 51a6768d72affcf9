// The shared load of the inventory lists.
#include "src/modules/inventory/logic/inventory_list_controller.h"

#include <utility>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/modules/inventory/model/inventory_category.h"
#include "src/modules/inventory/model/part.h"
#include "src/modules/inventory/model/stock_movement.h"
#include "src/modules/inventory/model/supplier.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

namespace talvaris {

std::optional<ActiveOrganizationContextFingerprint> inventoryWorkspaceFingerprint(
    const ActiveOrganizationContextSnapshot& snapshot) {
  if (!snapshot.fingerprint) return std::nullopt;
  if (!isOrganizationWorkspaceActor(snapshot.fingerprint->membershipRole)) return std::nullopt;
  return snapshot.fingerprint;
}

namespace {

bool isMemberRole(const ActiveOrganizationContextFingerprint& fingerprint) {
  return kit::text::trim(fingerprint.membershipRole) == "member";
}

}  // namespace

template <class T>
typename InventoryListController<T>::State InventoryListController<T>::build() {
  const kit::Ref& ref = this->ref();
  std::weak_ptr<InventoryListController> weak = this->template sharedSelf<InventoryListController>();
  ref.listen(activeOrganizationContextSnapshotProvider,
             [weak](const ActiveOrganizationContextSnapshot& snapshot) {
               if (auto self = weak.lock()) self->onSnapshot(snapshot);
             });
  if (followCapabilityKeys_) {
    ref.listen(currentOrganizationMemberCapabilityKeysProvider,
               [weak](const kit::AsyncValue<std::set<std::string>>* previous,
                      const kit::AsyncValue<std::set<std::string>>& next) {
                 if (auto self = weak.lock()) self->onCapabilityKeys(previous, next);
               });
  }
  kit::Completer<void> first;
  initialLoad_ = first.future();
  kit::EventLoop::current().postMicrotask([weak, first]() mutable {
    auto self = weak.lock();
    if (!self || !self->live()) {
      first.complete();
      return;
    }
    self->reload().onComplete([first](const kit::Future<void>&) mutable { first.complete(); });
  });
  return State{};
}

template <class T>
kit::Future<void> InventoryListController<T>::reload() {
  auto self = this->template sharedSelf<InventoryListController>();
  if (!live()) co_return;
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  if (!inventoryWorkspaceFingerprint(snapshot)) {
    clear(InventoryLoadStatus::idle);
    co_return;
  }
  try {
    // Named first: a defaulted argument inside co_await breaks under g++ 12.
    kit::Future<void> loading = loadForSnapshot(snapshot, false);
    co_await loading;
  } catch (...) {
    // A load without propagation reports through its state only.
  }
}

template <class T>
void InventoryListController<T>::search(const std::string& text) {
  query_ = kit::text::toLower(kit::text::trim(text));
  if (live()) publishFiltered(this->state().status);
}

template <class T>
kit::Future<void> InventoryListController<T>::loadForSnapshot(ActiveOrganizationContextSnapshot snapshot,
                                                              bool propagateErrors,
                                                              std::string refusalMessage) {
  auto self = this->template sharedSelf<InventoryListController>();
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      inventoryWorkspaceFingerprint(snapshot);
  if (!fingerprint || !live()) co_return;
  const std::int64_t load = ++loadGeneration_;
  publishFiltered(InventoryLoadStatus::loading);
  const bool allowed = co_await awaitCanPerform(*fingerprint, kInventoryViewCapability);
  if (!isCurrentLoad(load, snapshot)) co_return;
  if (!allowed) {
    clear(InventoryLoadStatus::refused);
    if (propagateErrors) throw kit::StateError(refusalMessage);
    co_return;
  }
  const OrganizationOperationDenialContext denial = captureOrganizationOperationDenialContext(this->ref());
  std::exception_ptr failure;
  std::vector<T> rows;
  try {
    rows = co_await read(fingerprint->organizationId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!isCurrentLoad(load, snapshot)) co_return;
  if (failure) {
    reportThrownOrganizationOperationAuthorizationDenied(this->ref(), failure, denial);
    clear(InventoryLoadStatus::failed);
    if (propagateErrors) std::rethrow_exception(failure);
    co_return;
  }
  all_ = std::make_shared<const std::vector<T>>(std::move(rows));
  publishFiltered(InventoryLoadStatus::ready);
}

template <class T>
bool InventoryListController<T>::isCurrentLoad(std::int64_t load,
                                               const ActiveOrganizationContextSnapshot& snapshot) const {
  return live() && load == loadGeneration_ && tracker().isCurrent(snapshot);
}

template <class T>
ActiveOrganizationContextSnapshotTracker& InventoryListController<T>::tracker() const {
  return *this->ref().read(activeOrganizationContextSnapshotProvider.notifier());
}

template <class T>
bool InventoryListController<T>::canPerform(const ActiveOrganizationContextFingerprint& fingerprint,
                                            const std::string& key) const {
  return personCanPerformOrganizationCapability(
      key, readResolvedOrganizationMemberCapabilityKeys(this->ref()), fingerprint.membershipRole);
}

template <class T>
kit::Future<bool> InventoryListController<T>::awaitCanPerform(
    ActiveOrganizationContextFingerprint fingerprint, std::string key) {
  auto self = this->template sharedSelf<InventoryListController>();
  if (!isMemberRole(fingerprint)) co_return canPerform(fingerprint, key);
  const bool allowed = co_await awaitCurrentPersonCanPerformOrganizationCapability(
      this->ref(), key, std::optional<std::string>(fingerprint.membershipRole));
  co_return allowed;
}

template <class T>
void InventoryListController<T>::clear(InventoryLoadStatus status) {
  all_ = std::make_shared<const std::vector<T>>();
  if (live()) this->setState(State{all_, status});
}

template <class T>
void InventoryListController<T>::publishFiltered(InventoryLoadStatus status) {
  if (!live()) return;
  if (query_.empty()) {
    this->setState(State{all_, status});
    return;
  }
  auto filtered = std::make_shared<std::vector<T>>();
  for (const T& item : *all_) {
    if (matches(item, query_)) filtered->push_back(item);
  }
  this->setState(State{std::move(filtered), status});
}

template <class T>
void InventoryListController<T>::onSnapshot(const ActiveOrganizationContextSnapshot& snapshot) {
  if (!live()) return;
  ++loadGeneration_;
  const bool workspace = inventoryWorkspaceFingerprint(snapshot).has_value();
  clear(workspace ? InventoryLoadStatus::loading : InventoryLoadStatus::idle);
  if (workspace) kit::spawn(reloadQuietly(snapshot));
}

template <class T>
kit::Future<void> InventoryListController<T>::reloadQuietly(ActiveOrganizationContextSnapshot snapshot) {
  auto self = this->template sharedSelf<InventoryListController>();
  try {
    // Named first: a defaulted argument inside co_await breaks under g++ 12.
    kit::Future<void> loading = loadForSnapshot(std::move(snapshot), false);
    co_await loading;
  } catch (...) {
    // Published as the state.
  }
}

template <class T>
void InventoryListController<T>::onCapabilityKeys(const kit::AsyncValue<std::set<std::string>>* previous,
                                                  const kit::AsyncValue<std::set<std::string>>& next) {
  if (!live() || previous == nullptr || !previous->hasValue()) return;
  if (next.isLoading() || next.hasError() || !next.hasValue()) return;
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      inventoryWorkspaceFingerprint(snapshot);
  if (!fingerprint || !isMemberRole(*fingerprint)) return;
  const bool had = previous->requireValue().contains(kInventoryViewCapability);
  const bool has = next.requireValue().contains(kInventoryViewCapability);
  if (!had && has) {
    kit::spawn(reloadQuietly(snapshot));
  } else if (had && !has) {
    ++loadGeneration_;
    clear(InventoryLoadStatus::refused);
  }
}

template class InventoryListController<Part>;
template class InventoryListController<InventoryCategory>;
template class InventoryListController<Supplier>;
template class InventoryListController<StockMovement>;

}  // namespace talvaris
