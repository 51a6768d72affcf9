// WorkforceOperationDraft: what the operation editor holds for one assignment or time command (create,
// update, approve, correct, reject, withdraw, archive, restore): the four fields prefilled from the entry
// or assignment, which of them the command shows and locks, their checks, the payload, and the one pending
// write that an unconfirmed outcome keeps and resends under the same request id. The screen decides who
// may write and when the scope went stale; the draft knows none of it.
//
//   WorkforceOperationDraft draft({.workerId = id, .command = "approve", .forTime = true, .entry = entry});
//   if (co_await draft.save(store, organizationId)) close(true); else show(draft.errorKey());
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/core/request_ids.h"
#include "src/modules/workforce/data/workforce_operations_store.h"
#include "src/platform/pending_write.h"

namespace talvaris::workforce {

inline constexpr std::size_t kMaxOperationDescription = 4000;  // Unicode code points

struct WorkforceOperationInputs {
  WorkerId workerId;
  std::string command = "create";
  bool forTime = true;
  std::optional<WorkforceAssignment> assignment{};  // edited, or the one time is reported from
  std::optional<WorkforceTimeEntry> entry{};
  std::optional<WorkTargetRef> target{};         // the section's
  std::optional<std::string> initialWorkDate{};  // the section's day
};

// The text keys of failed fields; none where the field is fine or not shown.
struct WorkforceOperationFieldErrors {
  std::optional<std::string> workDate;
  std::optional<std::string> description;
  std::optional<std::string> minutes;
  std::optional<std::string> reason;
  bool any() const { return workDate || description || minutes || reason; }
};

class WorkforceOperationDraft {
 public:
  explicit WorkforceOperationDraft(
      WorkforceOperationInputs inputs,
      std::function<std::string()> makeId = [] { return newOperationRequestId(); });

  const WorkforceOperationInputs& inputs() const { return inputs_; }

  // The fields, as the screen edits them.
  std::string workDate;
  std::string description;
  std::string minutes;
  std::string reason;
  std::optional<WorkTargetRef> target;
  std::string status;  // assignment status: "assigned", "completed", "cancelled"

  // What the command shows: archive, restore, withdraw and reject have no form.
  bool showsForm() const;
  bool showsMinutes() const { return showsForm() && inputs_.forTime; }
  bool showsStatus() const { return showsForm() && !inputs_.forTime && inputs_.assignment.has_value(); }
  bool showsTarget() const;
  bool showsReason() const { return inputs_.command == "correct" || inputs_.command == "reject"; }
  bool showsConfirmation() const;
  // Approve and correct keep the reported day.
  bool workDateEditable() const { return inputs_.command != "approve" && inputs_.command != "correct"; }
  // "addTime", "addAssignment", "edit" or the command itself.
  std::string titleKey() const;

  WorkforceOperationFieldErrors validate() const;
  // The command's payload from the trimmed fields.
  kit::Json payload() const;

  // Validates (unless a kept write is resent), prepares the write once and sends it; true on a receipt of
  // this worker and organization. On false, errorKey() is "invalid" for refused fields (nothing sent),
  // else the failure's key ("denied", "changed", "invalid", "unconfirmed"); only "unconfirmed" keeps the
  // write for an identical retry.
  kit::Future<bool> save(std::shared_ptr<WorkforceOperationsStore> store, OrganizationId organizationId);

  bool unconfirmed() const { return unconfirmed_; }
  bool saving() const { return saving_; }
  const std::optional<std::string>& errorKey() const { return errorKey_; }
  // The kept write's request id ("" when none).
  std::string requestId() const { return write_.requestId(); }
  // Drops the kept write (the editor closes or its scope went stale).
  void abandon();

  // Whose record the command answered with.
  struct Receipt {
    WorkerId workerId;
    OrganizationId organizationId;
  };

 private:
  WorkforceOperationInputs inputs_;
  PendingWrite<Receipt> write_;
  bool unconfirmed_ = false;
  bool saving_ = false;
  std::optional<std::string> errorKey_;
};

}  // namespace talvaris::workforce
