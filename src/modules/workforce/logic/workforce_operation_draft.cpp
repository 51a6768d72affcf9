// The operation editor's draft: prefill, checks, payload and the kept write.
#include "src/modules/workforce/logic/workforce_operation_draft.h"

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"

namespace talvaris::workforce {
namespace {

// Carries one command from prefilled fields to a store call and back to a checked receipt. The
// constructor fills the fields, and validate() and payload() read them according to the command.
// save() freezes the payload in write_ and sends it through sendCommand(), which picks the time or
// the assignment call. While unconfirmed_ is set, save() skips both the checks and the payload, so
// later edits to the fields don't reach the kept request.
std::string trimmed(const std::string& text) {
  return std::string(kit::text::trim(text));
}

// An integer 1..1440 written in decimal digits only.
std::optional<std::int64_t> minutesOf(const std::string& text) {
  // At most four digits are read, so the sum can't overflow, and the range check then decides:
  // "0060" gives 60, "1441" is refused and "00060" is too long. A sign or a decimal point fails on
  // the digit test.
  const std::string digits = trimmed(text);
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  std::int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > kMaxWorkMinutes) return std::nullopt;
  return value;
}

// A missing target becomes an explicit JSON null, so the targetRef key is still present in the
// payload.
kit::Json targetJson(const std::optional<WorkTargetRef>& target) {
  return target ? target->toJson() : kit::Json(nullptr);
}

// Parameters are taken by value because the coroutine frame must own them across co_await, after
// the sending lambda has returned. The receipt is read from the record the store answered with,
// not from the inputs; otherwise the comparison in save() would prove nothing.
kit::Future<WorkforceOperationDraft::Receipt> sendCommand(std::shared_ptr<WorkforceOperationsStore> store,
                                                          OrganizationId organizationId, kit::Json body,
                                                          WorkforceOperationInputs inputs,
                                                          std::string requestId) {
  if (inputs.forTime) {
    // Without an entry the call goes out with revision 0 and no id, the form a create takes.
    const WorkforceTimeEntry entry = co_await store->timeCommand(
        inputs.command, inputs.entry ? inputs.entry->revision : 0, organizationId, body, requestId,
        inputs.entry ? std::optional<WorkforceTimeEntryId>(inputs.entry->timeEntryId) : std::nullopt);
    co_return WorkforceOperationDraft::Receipt{entry.workerId, entry.organizationId};
  }
  const WorkforceAssignment assignment = co_await store->assignmentCommand(
      inputs.assignment ? std::optional<WorkforceAssignmentId>(inputs.assignment->assignmentId)
                        : std::nullopt,
      inputs.command, inputs.assignment ? inputs.assignment->revision : 0, organizationId, body, requestId);
  co_return WorkforceOperationDraft::Receipt{assignment.workerId, assignment.organizationId};
}

}  // namespace

WorkforceOperationDraft::WorkforceOperationDraft(WorkforceOperationInputs inputs,
                                                 std::function<std::string()> makeId)
    : inputs_(std::move(inputs)), write_(std::move(makeId)) {
  const auto& entry = inputs_.entry;
  const auto& assignment = inputs_.assignment;
  // An entry wins over an assignment, and the section's day is the last resort. Time reported from
  // an assignment therefore starts on that assignment's day.
  workDate = entry        ? entry->workDate
             : assignment ? assignment->workDate
                          : inputs_.initialWorkDate.value_or("");
  description = entry        ? entry->approvedDescription.value_or(entry->reportedDescription)
                : assignment ? assignment->brief
                             : std::string();
  // Approved minutes come before reported ones. Without an entry the field stays empty and
  // validate() refuses it until something is typed.
  if (entry) minutes = std::to_string(entry->approvedMinutes.value_or(entry->reportedMinutes));
  target = entry ? entry->targetRef : assignment ? assignment->targetRef : inputs_.target;
  status = assignment && !inputs_.forTime ? assignment->status : std::string("assigned");
}

bool WorkforceOperationDraft::showsForm() const {
  const std::string& c = inputs_.command;
  return c != "archive" && c != "restore" && c != "withdraw" && c != "reject";
}

bool WorkforceOperationDraft::showsTarget() const {
  // Matches payload(), which sends targetRef for time only on create but for assignments on update
  // too.
  return showsForm() && (!inputs_.forTime || inputs_.command == "create");
}

bool WorkforceOperationDraft::showsConfirmation() const {
  return !showsForm();
}

std::string WorkforceOperationDraft::titleKey() const {
  if (inputs_.command == "create") return inputs_.forTime ? "addTime" : "addAssignment";
  if (inputs_.command == "update") return "edit";
  return inputs_.command;
}

WorkforceOperationFieldErrors WorkforceOperationDraft::validate() const {
  WorkforceOperationFieldErrors errors;
  // Only shown fields are checked, so a leftover bad day can't block a reject, and a withdraw
  // passes with no checks at all.
  if (showsForm()) {
    if (!validWorkforceDay(trimmed(workDate))) errors.workDate = "invalid";
    const std::string text = trimmed(description);
    if (text.empty()) {
      errors.description = "invalid";
    } else if (kit::text::codePointLength(text) > kMaxOperationDescription) {
      errors.description = "descriptionTooLong";
    }
    if (showsMinutes() && !minutesOf(minutes)) errors.minutes = "invalid";
  }
  if (showsReason() && trimmed(reason).empty()) errors.reason = "invalid";
  return errors;
}

// Can be called on unchecked fields: unreadable minutes come out as 0. save() validates before it
// builds a body, so that 0 isn't sent from there.
kit::Json WorkforceOperationDraft::payload() const {
  const std::string& command = inputs_.command;
  kit::JsonObjectBuilder json;
  if (command == "create") json.set("workerId", inputs_.workerId.value());
  if (inputs_.forTime) {
    if (command == "withdraw") return json.build();
    if (command == "reject") return json.set("reason", trimmed(reason)).build();
    json.set("minutes", minutesOf(minutes).value_or(0));
    json.set("description", trimmed(description));
    if (command == "create") {
      json.set("workDate", trimmed(workDate));
      json.set("targetRef", targetJson(target));
      if (inputs_.assignment) json.set("assignmentId", inputs_.assignment->assignmentId.value());
    } else if (command == "update") {
      json.set("workDate", trimmed(workDate));
    } else if (command == "correct") {
      json.set("reason", trimmed(reason));
    }
  } else {
    if (command == "archive" || command == "restore") return json.build();
    json.set("workDate", trimmed(workDate));
    json.set("brief", trimmed(description));
    json.set("targetRef", targetJson(target));
    if (command != "create") json.set("status", status);
  }
  // Normalised as the wire carries it.
  return kit::json::parseStrict(kit::json::compact(json.build()), "payload");
}

kit::Future<bool> WorkforceOperationDraft::save(std::shared_ptr<WorkforceOperationsStore> store,
                                                OrganizationId organizationId) {
  // A second call during a running save returns false and leaves errorKey_ as it was. The draft
  // must outlive the returned future, since the coroutine writes its members after the send.
  if (saving_) co_return false;
  if (!unconfirmed_ && validate().any()) {
    errorKey_ = "invalid";
    co_return false;
  }
  if (!write_.pending()) {
    const kit::Json body = payload();
    const WorkforceOperationInputs inputs = inputs_;
    // Body, inputs and organization are captured as copies. The request id is bound into the inner
    // function, so sending that function again repeats the same id, payload and revision.
    write_.prepare([store, organizationId, body, inputs](const std::string& requestId) {
      return [store, organizationId, body, inputs, requestId] {
        return sendCommand(store, organizationId, body, inputs, requestId);
      };
    });
  }
  saving_ = true;
  errorKey_.reset();
  std::exception_ptr failure;
  try {
    const Receipt receipt = co_await write_.send();
    // Thrown inside the try, so a receipt for someone else takes the same path as a failed call
    // and gets its error key there.
    if (receipt.workerId != inputs_.workerId || receipt.organizationId != organizationId)
      throw kit::FormatError("Workforce receipt mismatch");
    write_.drop();
    unconfirmed_ = false;
    saving_ = false;
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  errorKey_ = workforceOperationErrorKey(failure);
  unconfirmed_ = *errorKey_ == "unconfirmed";
  // After any key but "unconfirmed" the write is let go, and the next save() validates again and
  // builds a new body under a new id.
  write_.settle(unconfirmed_);
  saving_ = false;
  co_return false;
}

// Clearing unconfirmed_ along with the write matters: if it stayed set, the next save() would
// build a new body without validating it. errorKey_ is left as it was.
void WorkforceOperationDraft::abandon() {
  write_.drop();
  unconfirmed_ = false;
}

}  // namespace talvaris::workforce
