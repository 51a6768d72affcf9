// The budget dialog's load and save.
#include "src/organizations/file_budget/organization_file_budget_editing.h"

#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/organizations/file_budget/file_budget_megabytes.h"

namespace talvaris {
namespace {

const char* budgetErrorKeyFor(const std::string& code) {
  if (code == "denied") return "budgetAuth";
  if (code == "conflict") return "changed";
  if (code == "invalid") return "budgetInvalid";
  return "unconfirmed";
}

}  // namespace

bool isValidFileBudgetReason(const std::string& trimmedReason) {
  // A character outside the basic plane, such as an emoji, counts as two units.
  const std::size_t length = kit::text::utf16Length(trimmedReason);
  return length >= 3 && length <= 1000;
}

// The constructor is private, so make_shared can't reach it. The object must be owned by a shared
// pointer, because load and save call shared_from_this.
std::shared_ptr<OrganizationFileBudgetEditing> OrganizationFileBudgetEditing::create(
    std::shared_ptr<OrganizationFileBudgetStore> store, OrganizationId organizationId,
    std::function<bool()> isCurrent, std::function<std::string()> newRequestId) {
  return std::shared_ptr<OrganizationFileBudgetEditing>(new OrganizationFileBudgetEditing(
      std::move(store), std::move(organizationId), std::move(isCurrent), std::move(newRequestId)));
}

std::string OrganizationFileBudgetEditing::limitFieldText() const {
  if (!budget_ || !budget_->limitBytes) return "";
  return bytesToMegabytes(*budget_->limitBytes);
}

kit::Future<void> OrganizationFileBudgetEditing::load() {
  // Keeps the editor alive until the coroutine ends, even if the dialog lets go of it during the
  // await.
  auto self = shared_from_this();
  if (!isCurrent_()) co_return;
  busy_ = true;
  errorKey_.reset();
  // The outcome waits in locals until the editor is known to be current, so a late reply changes
  // no field.
  std::optional<OrganizationFileBudget> loaded;
  std::optional<std::string> error;
  try {
    loaded = co_await store_->getBudgetAdmin(organizationId_);
  } catch (const OrganizationFileBudgetFailure& failure) {
    error = failure.code() == "denied" ? "budgetAuth" : "loadFailed";
  } catch (...) {
    error = "loadFailed";
  }
  if (!isCurrent_()) co_return;
  // After a failed load an earlier budget stays in place beside the error.
  if (loaded) budget_ = loaded;
  errorKey_ = error;
  busy_ = false;
}

kit::Future<bool> OrganizationFileBudgetEditing::save(const std::string& limitText,
                                                      const std::string& reasonText) {
  auto self = shared_from_this();
  if (!isCurrent_() || busy_ || !budget_) co_return false;
  // With a prepared write the field texts are not looked at: the retry sends the stored write
  // again.
  if (!pending_) {
    const std::optional<std::int64_t> bytes = megabytesToBytes(limitText);
    const std::string reason(kit::text::trim(reasonText));
    // The new limit may equal the retained bytes but not go below them: with 2000000 retained, "2"
    // passes and "1.999999" does not.
    if (!bytes || *bytes < budget_->retainedBytes || !isValidFileBudgetReason(reason)) {
      errorKey_ = "budgetInvalid";
      co_return false;
    }
    // Carries the revision of the loaded budget, so the store can tell that the budget changed
    // since.
    pending_ = OrganizationFileBudgetWrite{.organizationId = organizationId_,
                                           .limitBytes = *bytes,
                                           .expectedRevision = budget_->revision,
                                           .requestId = newRequestId_(),
                                           .reason = reason};
  }
  // Set before the await, so a second save made meanwhile is refused by the guard above.
  busy_ = true;
  errorKey_.reset();
  std::optional<std::string> code;
  try {
    co_await store_->setBudgetAdmin(*pending_);
  } catch (const OrganizationFileBudgetFailure& failure) {
    code = failure.code();
  } catch (...) {
    // An unknown error doesn't tell whether the write arrived, so it is treated as unconfirmed and
    // the same request can be repeated.
    code = "unconfirmed";
  }
  if (!isCurrent_()) co_return false;
  busy_ = false;
  if (!code) co_return true;
  if (*code != "unconfirmed") pending_.reset();
  errorKey_ = budgetErrorKeyFor(*code);
  co_return false;
}

}  // namespace talvaris
