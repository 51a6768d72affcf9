// The numbering dialog's save.
#include "src/numbering/entity_numbering_save.h"

namespace talvaris {

std::shared_ptr<EntityNumberingSave> EntityNumberingSave::create(EntityNumberingPolicy policy,
                                                                 std::function<std::string()> newRequestId) {
  return std::shared_ptr<EntityNumberingSave>(
      new EntityNumberingSave(std::move(policy), std::move(newRequestId)));
}

kit::Future<bool> EntityNumberingSave::save(std::shared_ptr<EntityNumberingStore> store,
                                            OrganizationId organizationId, bool automatic, std::string prefix,
                                            std::function<bool()> isCurrent) {
  // The coroutine frame holds this reference, so the object outlives the wait for the store even
  // if the dialog drops its own.
  auto self = shared_from_this();
  if (!isCurrent() || busy_) co_return false;
  if (!isValidNumberingPrefix(prefix)) {
    errorKey_ = "invalid";
    co_return false;
  }
  busy_ = true;
  errorKey_.reset();
  // Revision and padding stay those given to create(); only the two edited fields are replaced.
  EntityNumberingPolicy sent = policy_;
  sent.automatic = automatic;
  sent.prefix = prefix;
  std::optional<std::string> failureCode;
  bool definite = false;
  try {
    if (!store) throw kit::StateError("Numbering unavailable");
    co_await store->save(organizationId, "projects", sent, requestId_);
    definite = true;
  } catch (const NumberingFailure& failure) {
    failureCode = failure.code();
    // A NumberingFailure is an answer from the backend, so it counts as definite just like a
    // success.
    definite = true;
  } catch (...) {
    failureCode = "error";
  }
  // Runs before the second isCurrent() check, so an answered id is retired even when the caller
  // has moved on. After a socket error the old id stays for the repeat.
  if (definite) requestId_ = newRequestId_();
  if (!isCurrent()) co_return false;
  busy_ = false;
  if (!failureCode) co_return true;
  errorKey_ = failureCode;
  unconfirmed_ = !definite;
  co_return false;
}

}  // namespace talvaris
