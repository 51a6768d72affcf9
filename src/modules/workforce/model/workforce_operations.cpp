// The strict readers of workforce operations. The order of the checks decides which message a bad value
// gets.
#include "src/modules/workforce/model/workforce_operations.h"

#include <set>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/text/utf8.h"

namespace talvaris::workforce {
namespace {

// Turns backend JSON into work targets, assignments, time entries, role cards and time history,
// and throws at the first broken rule, so no half-read record gets out. The helpers check one
// value each and mostly take the pointer that find returns, null for an absent member. Record
// readers collect checked locals and build the struct last. The role card and the history reuse
// the readers of the records inside them, then compare the result with the organization, worker or
// time entry the caller asked for.
constexpr const char* kText = "Invalid Workforce text";
constexpr const char* kRevision = "Invalid Workforce revision";
constexpr const char* kWorkTime = "Invalid work time";

bool absentOrNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

[[noreturn]] void fail(const char* message) {
  throw kit::FormatError(message);
}

const kit::json::Refuse refuseText = kit::json::refuseWith(kText);
const kit::json::Refuse refuseRevision = kit::json::refuseWith(kRevision);
const kit::json::Refuse refuseWorkTime = kit::json::refuseWith(kWorkTime);

// An id member that may be absent or null; checked, not kept.
void checkOptionalId(const kit::Json* value) {
  // A value that is present must still be a well-formed id, although the record built from the
  // reply does not take it.
  if (!absentOrNull(value)) (void)workforceId(value);
}

// Only an absent or null value gives nullopt; a malformed timestamp still throws.
std::optional<kit::DateTime> optionalTimestamp(const kit::Json* value) {
  if (absentOrNull(value)) return std::nullopt;
  return workforceTimestamp(value);
}

// Shared by reported and approved minutes, with 1 as the lower bound, so zero minutes are refused
// in both.
std::int64_t minutes(const kit::Json* value) {
  return kit::json::intValue(value, refuseWorkTime, 1, kMaxWorkMinutes);
}

// The organization is handed in because the target's own JSON is not asked for one.
std::optional<WorkTargetRef> optionalTarget(const kit::Json* value, const OrganizationId& organizationId) {
  if (absentOrNull(value)) return std::nullopt;
  return WorkTargetRef::fromJson(*value, organizationId);
}

bool isTargetNamespace(std::string_view ns) {
  // The empty check comes first because ns[0] is read in the same condition. "projects.task_2"
  // passes, "2projects" and "Projects" do not.
  if (ns.empty() || ns.size() > 80 || ns[0] < 'a' || ns[0] > 'z') return false;
  for (char c : ns) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.')) return false;
  }
  return true;
}

}  // namespace

// Returns its argument, so the check can be wrapped around a value in place, as
// WorkerRoleCard::fromJson does. The reference lives no longer than the value passed in.
const kit::Json& workforceObject(const kit::Json& value) {
  if (!value.isObject()) fail("Invalid Workforce object");
  return value;
}

std::string workforceId(const kit::Json* value) {
  // The order matters: the pointer is tested before it is used, and the type before the text is
  // read.
  if (value == nullptr || !value->isString() || !isWorkforceId(value->asString()))
    fail("Invalid Workforce reference");
  return std::string(value->asString());
}

kit::DateTime workforceTimestamp(const kit::Json* value) {
  // The length is limited before parsing. A missing, non-text or overlong value gets the message
  // here, while a text that is no timestamp fails with the parser's own error.
  if (value == nullptr || !value->isString() || kit::text::utf16Length(value->asString()) > 64) fail(kText);
  return kit::parseIso8601(value->asString()).toUtc();
}

std::string workforceDay(const kit::Json* value) {
  // The limit of 10 separates two failures: "2026-03-011" is refused as text, "2026-02-30" is
  // short enough and is refused as a day.
  std::string day = kit::json::textValue(value, refuseText, 10);
  if (!validWorkforceDay(day)) fail("Invalid Workforce day");
  return day;
}

WorkTargetRef WorkTargetRef::fromJson(const kit::Json& value, const OrganizationId& organizationId) {
  workforceObject(value);
  std::string ns = kit::json::textValue(value.find("namespace"), refuseText, 80);
  const kit::Json* accessible = value.find("accessible");
  // The accessible flag has to be an explicit boolean; a missing one refuses the target and does
  // not count as false.
  if (!isTargetNamespace(ns) || accessible == nullptr || !accessible->isBool()) fail("Invalid work target");
  // workforceId takes a JSON pointer, so the caller's id is wrapped in a local value to go through
  // the same check as ids from a reply.
  const kit::Json organization(organizationId.value());
  (void)workforceId(&organization);
  std::string subjectId = workforceId(value.find("subjectId"));
  return WorkTargetRef{.organizationId = organizationId,
                       .ns = std::move(ns),
                       .subjectId = std::move(subjectId),
                       .label = kit::json::optionalTextValue(value.find("label"), refuseText, 500),
                       .accessible = accessible->asBool()};
}

// Writes just the two members that name the target. The result is not input for fromJson, which
// also demands the accessible flag.
kit::Json WorkTargetRef::toJson() const {
  return kit::Json{{"namespace", ns}, {"subjectId", subjectId}};
}

WorkforceAssignment WorkforceAssignment::fromJson(const kit::Json& value) {
  workforceObject(value);
  // Read early because the target below needs it, and moved into the record only after that use.
  auto organizationId = workforceIdOf<OrganizationId>(value.find("organizationId"));
  std::string status = kit::json::textValue(value.find("status"), refuseText, 20);
  if (status != "assigned" && status != "completed" && status != "cancelled")
    fail("Invalid assignment state");
  auto assignmentId = workforceIdOf<WorkforceAssignmentId>(value.find("assignmentId"));
  auto workerId = workforceIdOf<WorkerId>(value.find("workerId"));
  std::optional<std::string> workerName =
      kit::json::optionalTextValue(value.find("workerName"), refuseText, 300);
  const std::int64_t revision = kit::json::intValue(value.find("revision"), refuseRevision, 1);
  std::string workDate = workforceDay(value.find("workDate"));
  std::string brief = kit::json::textValue(value.find("brief"), refuseText, 10000);
  std::optional<WorkTargetRef> targetRef = optionalTarget(value.find("targetRef"), organizationId);
  std::optional<kit::DateTime> archivedAt = optionalTimestamp(value.find("archivedAt"));
  (void)workforceTimestamp(value.find("createdAt"));
  (void)workforceTimestamp(value.find("updatedAt"));
  // Designated initializers must follow the order in which the struct declares its fields.
  // createdAt and updatedAt had to be valid timestamps but are not passed on.
  return WorkforceAssignment{.assignmentId = std::move(assignmentId),
                             .organizationId = std::move(organizationId),
                             .workerId = std::move(workerId),
                             .workDate = std::move(workDate),
                             .brief = std::move(brief),
                             .status = std::move(status),
                             .workerName = std::move(workerName),
                             .revision = revision,
                             .targetRef = std::move(targetRef),
                             .archivedAt = archivedAt};
}

WorkforceTimeEntry WorkforceTimeEntry::fromJson(const kit::Json& value) {
  workforceObject(value);
  auto organizationId = workforceIdOf<OrganizationId>(value.find("organizationId"));
  std::string status = kit::json::textValue(value.find("status"), refuseText, 20);
  if (status != "pending" && status != "approved" && status != "rejected" && status != "withdrawn")
    fail("Invalid time state");
  std::optional<std::int64_t> approvedMinutesValue;
  const kit::Json* approvedMinutes = value.find("approvedMinutes");
  // The range is checked before the status rules: a pending entry with 0 approved minutes fails as
  // invalid work time, not as an unexpected approval.
  if (!absentOrNull(approvedMinutes)) approvedMinutesValue = minutes(approvedMinutes);
  const kit::Json* approvedDescription = value.find("approvedDescription");
  const kit::Json* approvedBy = value.find("approvedBy");
  const kit::Json* approvedAt = value.find("approvedAt");
  const kit::Json* approvedRevision = value.find("approvedRevision");
  const kit::Json* revision = value.find("revision");
  if (status == "approved") {
    // An approval counts only with all five members present and for the entry's current revision:
    // approvedRevision 3 beside revision 4 is refused. The description must be a text but may be
    // empty. The null tests precede the comparison because it dereferences both pointers.
    const bool complete = approvedMinutesValue && !absentOrNull(approvedRevision) &&
                          !absentOrNull(approvedBy) && !absentOrNull(approvedAt) &&
                          approvedDescription != nullptr && approvedDescription->isString() &&
                          revision != nullptr && *approvedRevision == *revision;
    if (!complete) fail("Missing time approval");
  } else if (!absentOrNull(approvedMinutes) || !absentOrNull(approvedDescription) ||
             !absentOrNull(approvedBy) || !absentOrNull(approvedAt) || !absentOrNull(approvedRevision)) {
    // Null members are fine on an entry that is not approved; one non-null approval member is
    // enough to refuse it.
    fail("Unexpected time approval");
  }
  auto timeEntryId = workforceIdOf<WorkforceTimeEntryId>(value.find("timeEntryId"));
  auto workerId = workforceIdOf<WorkerId>(value.find("workerId"));
  std::optional<std::string> workerName =
      kit::json::optionalTextValue(value.find("workerName"), refuseText, 300);
  checkOptionalId(value.find("assignmentId"));
  // The approval check above only compared the raw JSON values; that the revision is an integer
  // from 1 up is settled here.
  const std::int64_t revisionValue = kit::json::intValue(revision, refuseRevision, 1);
  std::string workDate = workforceDay(value.find("workDate"));
  const std::int64_t reportedMinutes = minutes(value.find("reportedMinutes"));
  std::string reportedDescription =
      kit::json::textValue(value.find("reportedDescription"), refuseText, 10000);
  auto submittedBy = workforceIdOf<ProfileId>(value.find("submittedBy"));
  (void)workforceTimestamp(value.find("submittedAt"));
  std::optional<WorkTargetRef> targetRef = optionalTarget(value.find("targetRef"), organizationId);
  // Presence was settled by the status rules; this adds the limit of 10000 and gives nullopt for
  // an entry without approval.
  std::optional<std::string> approvedText =
      kit::json::optionalTextValue(approvedDescription, refuseText, 10000);
  checkOptionalId(approvedBy);
  (void)optionalTimestamp(approvedAt);
  if (!absentOrNull(approvedRevision)) (void)kit::json::intValue(approvedRevision, refuseRevision, 1);
  std::optional<std::string> decisionReason =
      kit::json::optionalTextValue(value.find("decisionReason"), refuseText, 10000);
  (void)workforceTimestamp(value.find("createdAt"));
  (void)workforceTimestamp(value.find("updatedAt"));
  return WorkforceTimeEntry{.timeEntryId = std::move(timeEntryId),
                            .organizationId = std::move(organizationId),
                            .workerId = std::move(workerId),
                            .workDate = std::move(workDate),
                            .reportedMinutes = reportedMinutes,
                            .reportedDescription = std::move(reportedDescription),
                            .submittedBy = std::move(submittedBy),
                            .status = std::move(status),
                            .workerName = std::move(workerName),
                            .targetRef = std::move(targetRef),
                            .approvedMinutes = approvedMinutesValue,
                            .approvedDescription = std::move(approvedText),
                            .decisionReason = std::move(decisionReason),
                            .revision = revisionValue};
}

WorkerRoleCard WorkerRoleCard::fromJson(const kit::Json& value, const OrganizationId& organizationId,
                                        const std::optional<WorkerId>& workerId) {
  workforceObject(value);
  const kit::Json* workerValue = value.find("worker");
  if (workerValue == nullptr) fail("Invalid Workforce object");
  // The worker is read before the card's scope is checked, so a broken worker reports its own
  // error first.
  WorkerRoleCard card{.worker = OrganizationWorker::fromJson(workforceObject(*workerValue))};
  const kit::Json* schema = value.find("schemaVersion");
  const kit::Json* organization = value.find("organizationId");
  const kit::Json* flags[] = {value.find("canManage"), value.find("canArchive"), value.find("selfService")};
  // Each pointer is tested before it is used, and the chain stops at the first false. The
  // organization has to match twice, in the card and in its worker. The worker id is compared only
  // when the caller passed one.
  bool sound = schema != nullptr && schema->kind() == kit::Json::Kind::integer && schema->asInt() == 1 &&
               organization != nullptr && organization->isString() &&
               organization->asString() == organizationId.value() &&
               card.worker.organizationId == organizationId &&
               (!workerId || card.worker.workerId == *workerId);
  // A missing flag makes the card unsound; it is not taken as a denied permission.
  for (const kit::Json* flag : flags) sound = sound && flag != nullptr && flag->isBool();
  if (!sound) fail("Invalid worker role scope");
  // The indexes follow the order in which the flags array was filled.
  card.canManage = flags[0]->asBool();
  card.canArchive = flags[1]->asBool();
  card.selfService = flags[2]->asBool();
  return card;
}

std::vector<WorkforceTimeHistoryItem> readTimeHistory(const kit::Json& reply,
                                                      const OrganizationId& organizationId,
                                                      const WorkforceTimeEntryId& timeEntryId) {
  const kit::Json* entryId = reply.find("timeEntryId");
  const kit::Json* history = reply.find("history");
  // The id is compared as text, letter case included.
  if (entryId == nullptr || !entryId->isString() || entryId->asString() != timeEntryId.value() ||
      history == nullptr || !history->isArray())
    fail("Invalid time history");
  std::vector<WorkforceTimeHistoryItem> items;
  std::set<std::int64_t> revisions;
  for (const kit::Json& element : history->elements()) {
    workforceObject(element);
    const kit::Json* snapshotValue = element.find("snapshot");
    if (snapshotValue == nullptr) fail("Invalid Workforce object");
    WorkforceTimeHistoryItem item{.snapshot = WorkforceTimeEntry::fromJson(*snapshotValue)};
    const kit::Json* revision = element.find("revision");
    // A snapshot of another entry or organization refuses the whole history. The item and its
    // snapshot must also agree on the revision: 4 beside a snapshot of revision 3 fails.
    if (item.snapshot.organizationId != organizationId || item.snapshot.timeEntryId != timeEntryId ||
        revision == nullptr || revision->kind() != kit::Json::Kind::integer ||
        revision->asInt() != item.snapshot.revision)
      fail("Invalid time history scope");
    item.revision = kit::json::intValue(revision, refuseRevision, 1);
    item.command = kit::json::textValue(element.find("command"), refuseText, 30);
    (void)workforceId(element.find("actorId"));
    const kit::Json* createdAt = element.find("createdAt");
    if (createdAt == nullptr || !createdAt->isString() || kit::text::utf16Length(createdAt->asString()) > 64)
      fail(kText);
    // Replaces the parser's message with the common text message, which workforceTimestamp does
    // not do.
    try {
      item.createdAt = kit::parseIso8601(createdAt->asString()).toUtc();
    } catch (const kit::FormatError&) {
      fail(kText);
    }
    // insert reports false for a revision already seen, so 1, 2, 2 fails at the third item. Gaps
    // and order are not checked.
    if (!revisions.insert(item.revision).second) fail("Duplicate time revision");
    items.push_back(std::move(item));
  }
  // Items keep the order of the reply, and an empty history gives an empty list.
  return items;
}

}  // namespace talvaris::workforce
