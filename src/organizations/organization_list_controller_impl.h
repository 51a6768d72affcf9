// The members of OrganizationListController<T>, for the files that instantiate it.
#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/core/write_failure.h"
#include "src/organizations/organization_list_controller.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/platform/membership_role.h"

namespace talvaris {

template <class T>
typename OrganizationListController<T>::State OrganizationListController<T>::build() {
  const kit::Ref& ref = this->ref();
  // Weak, so that neither a listener nor the queued microtask keeps a discarded controller alive.
  std::weak_ptr<OrganizationListController> weak = this->template sharedSelf<OrganizationListController>();
  ref.listen(activeOrganizationContextSnapshotProvider,
             [weak](const ActiveOrganizationContextSnapshot& snapshot) {
               if (auto self = weak.lock()) self->onSnapshot(snapshot);
             });
  if (options_.followCapabilityKeys) {
    ref.listen(currentOrganizationMemberCapabilityKeysProvider,
               [weak](const kit::AsyncValue<std::set<std::string>>* previous,
                      const kit::AsyncValue<std::set<std::string>>& next) {
                 if (auto self = weak.lock()) self->onCapabilityKeys(previous, next);
               });
  }
  kit::Completer<void> first;
  initialLoad_ = first.future();
  // Put off to a microtask because a load publishes state, and this build has not returned its
  // first state yet. `first` is completed even when the controller is gone by then, so whoever
  // awaits initialLoad() is not left hanging.
  kit::EventLoop::current().postMicrotask([weak, first]() mutable {
    auto self = weak.lock();
    if (!self || !self->live()) {
      first.complete();
      return;
    }
    self->reload().onComplete([first](const kit::Future<void>&) mutable { first.complete(); });
  });
  if (options_.loadingAtBuild && organizationWorkspaceFingerprint(tracker().capture())) {
    // Resets the loader directly and not through reset(), which would also publish during the
    // build.
    loader_.reset(State::loading());
  }
  return loader_.state();
}

template <class T>
kit::Future<void> OrganizationListController<T>::reload() {
  // Held in the coroutine's frame, so the controller outlives the awaits below.
  auto self = this->template sharedSelf<OrganizationListController>();
  if (!live()) co_return;
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  if (!organizationWorkspaceFingerprint(snapshot)) {
    // Without an active owner or member there is nothing to load, and rows from before are
    // cleared.
    reset(State::idle());
    co_return;
  }
  try {
    kit::Future<void> loading = loadForSnapshot(snapshot, false);
    co_await loading;
  } catch (...) {
    // A load without propagation reports through its state only.
  }
}

template <class T>
void OrganizationListController<T>::search(const std::string& text) {
  // "  Bolt " becomes "bolt". The rows already loaded are filtered again without a new request.
  query_ = kit::text::toLower(kit::text::trim(text));
  publish();
}

template <class T>
bool OrganizationListController<T>::matches(const T&, const std::string&) const {
  return true;
}

// Runs in the order ticket, permission, read, settle. The context can change during either await,
// so the ticket is checked against the current snapshot after each of them, and an overtaken load
// ends without touching the state.
template <class T>
kit::Future<void> OrganizationListController<T>::loadForSnapshot(ActiveOrganizationContextSnapshot snapshot,
                                                                 bool propagateErrors) {
  auto self = this->template sharedSelf<OrganizationListController>();
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      organizationWorkspaceFingerprint(snapshot);
  if (!fingerprint || !live()) co_return;
  // The ticket ties this load to its snapshot; a newer begin makes it out of date. The publish
  // after it shows the loading state.
  const typename Loader::Ticket ticket = loader_.begin(snapshot);
  publish();
  const bool allowed = co_await awaitCanPerform(*fingerprint, options_.viewCapability);
  if (!allowed) {
    // An overtaken load returns here even with `propagateErrors`: a refusal for a context that has
    // been left is not the caller's concern.
    if (!settle(ticket, State::denied())) co_return;
    if (propagateErrors) throw WriteFailure(WriteOutcome::denied, options_.refusalKey);
    co_return;
  }
  // Checked before the read, so no request is sent for a load that has already been overtaken.
  if (!live() || !loader_.isCurrent(ticket, tracker().capture())) co_return;
  // Taken before the request, so a denial is reported against the scope in which the read began
  // and not the one in which it failed.
  const ScopeRecord denial = readScopeRecord(this->ref());
  std::exception_ptr failure;
  std::vector<T> rows;
  try {
    rows = co_await read(fingerprint->organizationId);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A failure that arrives too late is dropped whole: not reported, not published and not
    // rethrown.
    if (!live() || !loader_.isCurrent(ticket, tracker().capture())) co_return;
    reportThrownOrganizationOperationAuthorizationDenied(this->ref(), failure, denial);
    settle(ticket, State::failure(failure));
    if (propagateErrors) std::rethrow_exception(failure);
    co_return;
  }
  // The result is ignored on purpose: rows of an overtaken load are refused by the loader and
  // simply dropped.
  settle(ticket, State::ready(std::move(rows)));
}

// The one way a load's outcome reaches the state. It publishes only if the loader accepts the
// ticket for the snapshot current now, and returns false otherwise.
template <class T>
bool OrganizationListController<T>::settle(const typename Loader::Ticket& ticket, State outcome) {
  if (!live() || !loader_.settle(ticket, tracker().capture(), std::move(outcome))) return false;
  publish();
  return true;
}

template <class T>
void OrganizationListController<T>::reset(State next) {
  loader_.reset(std::move(next));
  publish();
}

template <class T>
ActiveOrganizationContextSnapshotTracker& OrganizationListController<T>::tracker() const {
  return *this->ref().read(activeOrganizationContextSnapshotProvider.notifier());
}

template <class T>
bool OrganizationListController<T>::canPerform(const ActiveOrganizationContextFingerprint& fingerprint,
                                               const std::string& key) const {
  return currentPersonCanPerformIn(this->ref(), fingerprint, key);
}

template <class T>
kit::Future<bool> OrganizationListController<T>::awaitCanPerform(
    ActiveOrganizationContextFingerprint fingerprint, std::string key) {
  // Keeps the controller alive while the capability keys are awaited.
  auto self = this->template sharedSelf<OrganizationListController>();
  kit::Future<bool> asking =
      awaitCurrentPersonCanPerform(this->ref(), std::move(fingerprint), std::move(key));
  const bool allowed = co_await std::move(asking);
  co_return allowed;
}

// Filters a copy and leaves the loader's rows whole. With three rows loaded and one matching, the
// state shows one, all() still gives three, and an empty query brings all three back.
template <class T>
void OrganizationListController<T>::publish() {
  if (!live()) return;
  const State& loaded = loader_.state();
  if (query_.empty()) {
    this->setState(loaded);
    return;
  }
  std::vector<T> filtered;
  for (const T& item : loaded.items()) {
    if (matches(item, query_)) filtered.push_back(item);
  }
  State shown = loaded;
  // Gives the copy a new row list, since the old one is shared with the loader's state.
  shown.rows = std::make_shared<const std::vector<T>>(std::move(filtered));
  this->setState(std::move(shown));
}

template <class T>
void OrganizationListController<T>::onSnapshot(const ActiveOrganizationContextSnapshot& snapshot) {
  if (!live()) return;
  const bool workspace = organizationWorkspaceFingerprint(snapshot).has_value();
  // The reset comes before the load starts, so rows of the previous organization are not shown
  // while the new ones are on their way.
  reset(workspace ? State::loading() : State::idle());
  // Nobody awaits this load, so it goes through reloadQuietly, which swallows what is thrown.
  if (workspace) kit::spawn(reloadQuietly(snapshot));
}

template <class T>
kit::Future<void> OrganizationListController<T>::reloadQuietly(ActiveOrganizationContextSnapshot snapshot) {
  auto self = this->template sharedSelf<OrganizationListController>();
  try {
    kit::Future<void> loading = loadForSnapshot(std::move(snapshot), false);
    co_await loading;
  } catch (...) {
    // Published as the state.
  }
}

// Acts only on a change between two known key sets. Gaining the view key loads the list, losing it
// denies the list, and a change in other keys does nothing. The first set has no predecessor and
// is left to the load, which awaits the keys itself.
template <class T>
void OrganizationListController<T>::onCapabilityKeys(const kit::AsyncValue<std::set<std::string>>* previous,
                                                     const kit::AsyncValue<std::set<std::string>>& next) {
  if (!live() || previous == nullptr || !previous->hasValue()) return;
  if (next.isLoading() || next.hasError() || !next.hasValue()) return;
  const ActiveOrganizationContextSnapshot snapshot = tracker().capture();
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      organizationWorkspaceFingerprint(snapshot);
  // An owner does not depend on capability keys, so a change in them must not reload or deny an
  // owner's list.
  if (!fingerprint || fingerprint->membershipRole != MembershipRole::member) return;
  const bool had = previous->requireValue().contains(options_.viewCapability);
  const bool has = next.requireValue().contains(options_.viewCapability);
  if (!had && has) {
    kit::spawn(reloadQuietly(snapshot));
  } else if (had && !has) {
    // Replaces the whole state, so the rows loaded while the right was held disappear at once.
    reset(State::denied());
  }
}

}  // namespace talvaris
