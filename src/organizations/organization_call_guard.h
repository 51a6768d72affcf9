// The guard around one backend call of an organization operation. The denial context is captured
// before the call; after it the caller's currency check runs first (a stale context wins over any
// outcome), then a failure is reported as a possible authorization denial and rethrown.
//
//   auto check = [self, fingerprint] { self->requireUnchangedFingerprint(fingerprint); };
//   return awaitOrganizationCall(ref(), store_->save(device), check);
//
// (Continuations, not a coroutine: clang 14's function-type sanitizer cannot emit free coroutine
// templates.)
//
// `awaitOrganizationMutation` is the same guard whose currency check is the active-organization snapshot
// the operation started in:
//
//   kit::Future<std::optional<Part>> read = parts_->getByIdForOrganization(id, organization);
//   stored = co_await awaitOrganizationMutation(ref(), read, snapshot);
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/state/ref.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

namespace talvaris {

class OrganizationCallGuard {
 public:
  explicit OrganizationCallGuard(const kit::Ref& ref);

  // Reports `error` as a possible denial while the caller is still mounted.
  void report(std::exception_ptr error) const;
  // Reports `error` and rethrows it.
  [[noreturn]] void fail(std::exception_ptr error) const;

 private:
  kit::Ref ref_;
  ScopeRecord denial_;
};

template <class T>
kit::Future<T> awaitOrganizationCall(const kit::Ref& ref, const kit::Future<T>& call,
                                     std::function<void()> requireCurrent) {
  kit::Completer<T> completer;
  call.onComplete([completer, guard = OrganizationCallGuard(ref),
                   requireCurrent = std::move(requireCurrent)](const kit::Future<T>& done) {
    try {
      requireCurrent();
    } catch (...) {
      completer.completeError(std::current_exception());
      return;
    }
    if (done.hasError()) {
      guard.report(done.error());
      completer.completeError(done.error());
    } else if constexpr (std::is_void_v<T>) {
      completer.complete();
    } else {
      completer.complete(done.value());
    }
  });
  return completer.future();
}

// Throws the stale-context error while `snapshot` is no longer the active organization's.
std::function<void()> organizationSnapshotCheck(const kit::Ref& ref,
                                                ActiveOrganizationContextSnapshot snapshot);

template <class T>
kit::Future<T> awaitOrganizationMutation(const kit::Ref& ref, const kit::Future<T>& call,
                                         ActiveOrganizationContextSnapshot snapshot) {
  return awaitOrganizationCall(ref, call, organizationSnapshotCheck(ref, std::move(snapshot)));
}

}  // namespace talvaris
