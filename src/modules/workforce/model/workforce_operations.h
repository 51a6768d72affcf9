// The records of workforce operations as the backend sends them: the work target an assignment or a time
// entry is booked against, assignments, time entries, a time entry's revisions, a worker's role card with
// the reader's rights, and a page of operations. Every reader refuses the whole value at the first broken
// rule with a kit::FormatError; nothing is repaired. Text limits count UTF-16 units.
//
//   const auto entry = talvaris::workforce::WorkforceTimeEntry::fromJson(reply["timeEntry"]);
//   if (entry.organizationId != organizationId) throw kit::FormatError("Invalid time receipt");
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/time/date_time.h"
#include "src/modules/workforce/model/organization_worker.h"
#include "src/modules/workforce/model/workforce_ids.h"

namespace talvaris::workforce {

inline constexpr std::size_t kWorkforceOperationsPageLimit = 50;
inline constexpr std::int64_t kMaxWorkMinutes = 1440;

// The common value rules: "Invalid Workforce object", "Invalid Workforce reference" (letter case kept),
// "Invalid Workforce text" / the date parser's error, "Invalid Workforce text" / "Invalid Workforce day".
const kit::Json& workforceObject(const kit::Json& value);
std::string workforceId(const kit::Json* value);
// The same reference as a typed id.
template <class Id>
Id workforceIdOf(const kit::Json* value) {
  return Id::require(workforceId(value));
}
kit::DateTime workforceTimestamp(const kit::Json* value);
std::string workforceDay(const kit::Json* value);

// What an assignment or a time entry is booked against. Equal by organization, namespace and subject.
struct WorkTargetRef {
  OrganizationId organizationId;  // the organization of the request, not read from the JSON
  std::string ns;                 // ^[a-z][a-z0-9_.]{0,79}$: "projects", "machine_service_work_orders"
  std::string subjectId;
  std::optional<std::string> label;  // at most 500
  bool accessible = false;

  static WorkTargetRef fromJson(const kit::Json& value, const OrganizationId& organizationId);
  // {"namespace", "subjectId"}: the form sent inside command payloads.
  kit::Json toJson() const;

  friend bool operator==(const WorkTargetRef& a, const WorkTargetRef& b) {
    return a.organizationId == b.organizationId && a.ns == b.ns && a.subjectId == b.subjectId;
  }
};

struct WorkforceAssignment {
  WorkforceAssignmentId assignmentId;
  OrganizationId organizationId;
  WorkerId workerId;
  std::string workDate;
  std::string brief;   // at most 10000, may be empty
  std::string status;  // "assigned", "completed", "cancelled"
  std::optional<std::string> workerName;
  std::int64_t revision = 1;
  std::optional<WorkTargetRef> targetRef;
  std::optional<kit::DateTime> archivedAt;  // set: archived

  bool archived() const { return archivedAt.has_value(); }
  static WorkforceAssignment fromJson(const kit::Json& value);
};

struct WorkforceTimeEntry {
  WorkforceTimeEntryId timeEntryId;
  OrganizationId organizationId;
  WorkerId workerId;
  std::string workDate;
  std::int64_t reportedMinutes = 1;  // 1..1440
  std::string reportedDescription;
  ProfileId submittedBy;  // the identity that submitted it
  std::string status;     // "pending", "approved", "rejected", "withdrawn"
  std::optional<std::string> workerName;
  std::optional<WorkTargetRef> targetRef;
  std::optional<std::int64_t> approvedMinutes;
  std::optional<std::string> approvedDescription;
  std::optional<std::string> decisionReason;
  std::int64_t revision = 1;

  // An approved entry carries its approval of this revision ("Missing time approval"); any other carries
  // none ("Unexpected time approval").
  static WorkforceTimeEntry fromJson(const kit::Json& value);
};

struct WorkforceTimeHistoryItem {
  std::int64_t revision = 1;
  std::string command;  // "create", "approve", ...
  kit::DateTime createdAt;
  WorkforceTimeEntry snapshot;
};

// A worker as one reader sees it.
struct WorkerRoleCard {
  OrganizationWorker worker;
  bool canManage = false;
  bool canArchive = false;
  bool selfService = false;

  // "Invalid worker role scope" for a schema, organization, worker or flag that does not fit.
  static WorkerRoleCard fromJson(const kit::Json& value, const OrganizationId& organizationId,
                                 const std::optional<WorkerId>& workerId = std::nullopt);
};

template <class T>
struct WorkforceOperationsPage {
  std::vector<T> items;  // at most 50
  std::optional<std::string> nextCursor;
};

// The time history of one entry: every element's snapshot is that entry at that revision, revisions
// unique. "Invalid time history", "Invalid time history scope", "Duplicate time revision" and the
// element rules.
std::vector<WorkforceTimeHistoryItem> readTimeHistory(const kit::Json& reply,
                                                      const OrganizationId& organizationId,
                                                      const WorkforceTimeEntryId& timeEntryId);

}  // namespace talvaris::workforce
