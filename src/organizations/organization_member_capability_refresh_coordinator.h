// OrganizationMemberCapabilityRefreshCoordinator: orders the re-reads of the member's capability keys
// (30-second ticks, app resume, reported authorization denials) so that at most one read is in flight,
// at most one denial re-read is queued and a burst of denials costs one trailing re-read.
//
//   auto denial = talvaris::readScopeRecord(ref);   // before the call
//   try { co_await store->write(...); }
//   catch (...) { talvaris::reportThrownOrganizationOperationAuthorizationDenied(ref,
//   std::current_exception(), denial); }
#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/state/notifier_provider.h"
#include "src/core/write_failure.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/scope_record.h"

namespace talvaris {

class OrganizationMemberCapabilitySession;

// Every increment forces a new read of the keys.
extern const kit::StateProvider<int> organizationMemberCapabilityRefreshTickProvider;

class OrganizationOperationAuthorizationDeniedException : public kit::StateError {
 public:
  explicit OrganizationOperationAuthorizationDeniedException(const std::string& message)
      : kit::StateError(message) {}
};

// A write the backend refused as not permitted, keyed like any WriteFailure(denied) by the row its screen
// shows; a report of it re-reads the member's keys as the exception above does.
class OrganizationWriteDeniedFailure : public WriteFailure {
 public:
  explicit OrganizationWriteDeniedFailure(std::optional<std::string> key)
      : WriteFailure(WriteOutcome::denied, std::move(key)) {}
};

class OrganizationMemberCapabilityRefreshCoordinator {
 public:
  explicit OrganizationMemberCapabilityRefreshCoordinator(kit::Ref ref);

  std::int64_t beginTrackedRequest();
  void acknowledgeSettled(std::int64_t generation);
  kit::Future<void> waitForCurrentRequest();
  bool onAuthorizationDenied(int authEpoch, const ActiveOrganizationContextSnapshot& snapshot);
  bool consumeTrailingDenialAndQueue();
  void onScheduledTick() { queueVerification(); }
  // Adds one to the refresh tick when the active role is exactly "member".
  void queueVerification();
  void markDisposed();
  // Starts the keys read without anyone awaiting it.
  void startKeysRead();

  bool isTracking() const { return trackedGeneration_.has_value(); }

 private:
  bool activeRoleIsMember() const;
  bool isCurrentMemberDenialContext(const std::optional<ActiveOrganizationContextSnapshot>& snapshot,
                                    const std::optional<int>& epoch) const;
  void startTrailingIfNeeded();
  OrganizationMemberCapabilitySession& session() const;

  kit::Ref ref_;
  std::optional<std::int64_t> trackedGeneration_;
  bool trackedIsDenialReread_ = false;
  bool denialRereadQueued_ = false;
  bool trailingDenialPending_ = false;
  std::optional<ActiveOrganizationContextSnapshot> pendingDenialSnapshot_;
  std::optional<int> pendingDenialEpoch_;
  bool trailingRereadStarted_ = false;
  bool disposed_ = false;
  std::optional<kit::Completer<void>> settleSignal_;
};

extern const kit::Provider<std::shared_ptr<OrganizationMemberCapabilityRefreshCoordinator>>
    organizationMemberCapabilityRefreshCoordinatorProvider;

// True for OrganizationOperationAuthorizationDeniedException, OrganizationWriteDeniedFailure and backend
// errors 42501 and PGRST301.
bool isOrganizationOperationAuthorizationDenial(const std::exception_ptr& error);
void reportOrganizationOperationAuthorizationDenied(const kit::Ref& ref, const ScopeRecord& denial);
void reportThrownOrganizationOperationAuthorizationDenied(const kit::Ref& ref,
                                                          const std::exception_ptr& error,
                                                          const ScopeRecord& denial);

}  // namespace talvaris
