// OrganizationFileBudgetEditing: the budget dialog's work: load the budget, validate the limit (MB) and
// the reason, and save one prepared write. After an unconfirmed outcome the prepared write stays (same
// request id, limit, reason and expected revision) and the fields lock; any definite answer drops it, so
// the next save validates again with a new request id. Results that arrive when `isCurrent` says no are
// dropped.
//
//   auto editing = talvaris::OrganizationFileBudgetEditing::create(store, "org-1", isCurrent,
//   newOperationRequestId); co_await editing->load(); bool saved = co_await editing->save(limitText,
//   reasonText);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/organizations/file_budget/organization_file_budget_store.h"

namespace talvaris {

class OrganizationFileBudgetEditing : public std::enable_shared_from_this<OrganizationFileBudgetEditing> {
 public:
  static std::shared_ptr<OrganizationFileBudgetEditing> create(
      std::shared_ptr<OrganizationFileBudgetStore> store, OrganizationId organizationId,
      std::function<bool()> isCurrent, std::function<std::string()> newRequestId);

  kit::Future<void> load();
  // True when the store confirmed the write and the editor is still current.
  kit::Future<bool> save(const std::string& limitText, const std::string& reasonText);
  // The context changed: a prepared write is dropped.
  void dropPendingWrite() { pending_.reset(); }

  bool busy() const { return busy_; }
  const std::optional<OrganizationFileBudget>& budget() const { return budget_; }
  const std::optional<std::string>& errorKey() const { return errorKey_; }
  const std::optional<OrganizationFileBudgetWrite>& pendingWrite() const { return pending_; }
  bool fieldsEnabled() const { return !busy_ && !pending_ && budget_; }
  bool primaryEnabled() const { return !busy_ && budget_.has_value(); }
  const char* primaryKey() const { return pending_ ? "retryWrite" : "save"; }
  // The limit in MB for the field after a load ("" without a limit).
  std::string limitFieldText() const;

 private:
  OrganizationFileBudgetEditing(std::shared_ptr<OrganizationFileBudgetStore> store,
                                OrganizationId organizationId, std::function<bool()> isCurrent,
                                std::function<std::string()> newRequestId)
      : store_(std::move(store)),
        organizationId_(std::move(organizationId)),
        isCurrent_(std::move(isCurrent)),
        newRequestId_(std::move(newRequestId)) {}

  std::shared_ptr<OrganizationFileBudgetStore> store_;
  OrganizationId organizationId_;
  std::function<bool()> isCurrent_;
  std::function<std::string()> newRequestId_;
  bool busy_ = true;
  std::optional<OrganizationFileBudget> budget_;
  std::optional<std::string> errorKey_;
  std::optional<OrganizationFileBudgetWrite> pending_;
};

// The reason's rule: 3 to 1000 characters (UTF-16 units) after trimming.
bool isValidFileBudgetReason(const std::string& trimmedReason);

}  // namespace talvaris
