// EntityNumberingSave: what the numbering dialog does when the user saves: checks the prefix as typed,
// sends the policy with one request id, and maps the outcome to an error key. The id is kept only while
// the outcome is unconfirmed (a repeat must be recognised); after a definite answer the next save is a new
// request with a new id.
//
//   talvaris::EntityNumberingSave saving(policy, talvaris::newOperationRequestId);
//   bool saved = co_await saving.save(store, organizationId, automatic, prefixText, isCurrent);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/numbering/entity_numbering_store.h"

namespace talvaris {

class EntityNumberingSave : public std::enable_shared_from_this<EntityNumberingSave> {
 public:
  static std::shared_ptr<EntityNumberingSave> create(EntityNumberingPolicy policy,
                                                     std::function<std::string()> newRequestId);

  // True when the store confirmed the policy (and the caller is still current). A null store fails as
  // unconfirmed ("error" and the retry button), as the backend could not be asked.
  kit::Future<bool> save(std::shared_ptr<EntityNumberingStore> store, OrganizationId organizationId,
                         bool automatic, std::string prefix, std::function<bool()> isCurrent);

  bool busy() const { return busy_; }
  bool unconfirmed() const { return unconfirmed_; }
  const std::optional<std::string>& errorKey() const { return errorKey_; }
  const std::string& requestId() const { return requestId_; }
  // "retry" while unconfirmed, else "save".
  const char* primaryKey() const { return unconfirmed_ ? "retry" : "save"; }
  bool fieldsEnabled() const { return !busy_ && !unconfirmed_; }

 private:
  EntityNumberingSave(EntityNumberingPolicy policy, std::function<std::string()> newRequestId)
      : policy_(std::move(policy)), newRequestId_(std::move(newRequestId)), requestId_(newRequestId_()) {}

  EntityNumberingPolicy policy_;
  std::function<std::string()> newRequestId_;
  std::string requestId_;
  bool busy_ = false;
  bool unconfirmed_ = false;
  std::optional<std::string> errorKey_;
};

}  // namespace talvaris
