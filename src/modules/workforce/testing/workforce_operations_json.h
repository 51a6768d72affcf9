// Test-only: valid JSON of workforce operations of the test organization (assignments, time entries,
// role cards and the reply envelopes).
//
//   kit::Json entry = talvaris::workforce::testing::timeEntryJson(1, "approved");
#pragma once

#include <cstdio>
#include <string>

#include "kit/json/json.h"
#include "src/modules/workforce/model/workforce_ids.h"
#include "src/modules/workforce/testing/workforce_json.h"

namespace talvaris::workforce::testing {

// Builds the JSON that workforce tests feed to parsers and fakes, each record from a small
// ordinal. The id helpers turn the ordinal into a fixed-prefix UUID text, the record builders put
// it in a complete object, and the reply builders wrap such objects in an envelope. Assignments
// and time entries have their own prefixes, so ordinal 1 gives two different ids. The records
// share worker 1, the project and the dates, so a test that needs variety has to replace fields
// itself.
inline constexpr const char* kProjectId = "4d8e2a6c-3b1f-4c7d-9e2a-5f6b7c8d9e01";
inline constexpr const char* kSubmitter = "7b3c5d9e-2a4f-4e6b-8c1d-0e9f8a7b6c05";

// Twelve padded digits complete the last UUID group, so 7 ends in "000000000007". The text is 36
// characters plus the terminator, which fits the 40 bytes; n should not be negative, as the sign
// would land in that group.
inline std::string assignmentUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "2b5d7f9a-3c4e-4b6d-8e1f-%012d", n);
  return text;
}
inline std::string timeEntryUuidOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "6e8a0c2d-4f5b-4c7e-9a3b-%012d", n);
  return text;
}
// Wraps the same text assignmentJson(n) carries, so a parsed record can be compared with this id.
inline WorkforceAssignmentId assignmentIdOf(int n) {
  return WorkforceAssignmentId::require(assignmentUuidOf(n));
}
inline WorkforceTimeEntryId timeEntryIdOf(int n) {
  return WorkforceTimeEntryId::require(timeEntryUuidOf(n));
}

// The label is a Json, not a string, so a test can pass null as well.
inline kit::Json targetJson(const std::string& subject = kProjectId, kit::Json label = "Hala Zabrze") {
  return kit::Json{
      {"namespace", "projects"}, {"subjectId", subject}, {"label", std::move(label)}, {"accessible", true}};
}

// Assignment n of worker 1 on the test project, assigned, live.
inline kit::Json assignmentJson(int n, const std::string& org = kOrg) {
  return kit::Json{{"assignmentId", assignmentUuidOf(n)},
                   {"organizationId", org},
                   {"workerId", workerUuidOf(1)},
                   {"workerName", "Osoba 1"},
                   {"workDate", "2026-03-10"},
                   {"brief", "Montaż konstrukcji"},
                   {"status", "assigned"},
                   {"revision", 2},
                   {"targetRef", targetJson()},
                   {"archivedAt", nullptr},
                   {"createdAt", "2026-03-01T08:00:00Z"},
                   {"updatedAt", "2026-03-02T09:30:00Z"}};
}

// Time entry n of worker 1 in `status`: an approved one approved at its revision 3, others at revision 2
// without approval.
inline kit::Json timeEntryJson(int n, const std::string& status = "pending", const std::string& org = kOrg) {
  // One flag drives the five approval fields and the revision, so they cannot disagree. "approved"
  // gives 450 approved against 480 reported minutes; "rejected" leaves the approval null and fills
  // decisionReason. Another status text goes through unchecked with nulls.
  const bool approved = status == "approved";
  return kit::Json{{"timeEntryId", timeEntryUuidOf(n)},
                   {"organizationId", org},
                   {"workerId", workerUuidOf(1)},
                   {"workerName", "Osoba 1"},
                   {"assignmentId", nullptr},
                   {"workDate", "2026-03-10"},
                   {"reportedMinutes", 480},
                   {"reportedDescription", "Spawanie"},
                   {"submittedBy", kSubmitter},
                   {"submittedAt", "2026-03-10T16:00:00Z"},
                   {"status", status},
                   {"targetRef", targetJson()},
                   {"approvedMinutes", approved ? kit::Json(450) : kit::Json(nullptr)},
                   {"approvedDescription", approved ? kit::Json("Spawanie ram") : kit::Json(nullptr)},
                   {"approvedBy", approved ? kit::Json(kProfile) : kit::Json(nullptr)},
                   {"approvedAt", approved ? kit::Json("2026-03-11T08:00:00Z") : kit::Json(nullptr)},
                   {"approvedRevision", approved ? kit::Json(3) : kit::Json(nullptr)},
                   {"decisionReason", status == "rejected" ? kit::Json("Brak zlecenia") : kit::Json(nullptr)},
                   {"revision", approved ? 3 : 2},
                   {"createdAt", "2026-03-10T16:00:00Z"},
                   {"updatedAt", "2026-03-11T08:00:00Z"}};
}

// The worker is built for the same organization as the envelope, so the two ids agree. The three
// flags are independent.
inline kit::Json roleCardJson(int worker = 1, const std::string& org = kOrg, bool canManage = true,
                              bool canArchive = true, bool selfService = false) {
  return kit::Json{{"schemaVersion", 1},     {"organizationId", org},    {"worker", workerJson(worker, org)},
                   {"canManage", canManage}, {"canArchive", canArchive}, {"selfService", selfService}};
}

// `key` names the field that holds the items, so one envelope serves different lists. Without a
// cursor, nextCursor is present as null.
inline kit::Json listReply(const char* key, kit::Json items, kit::Json cursor = nullptr,
                           const std::string& org = kOrg) {
  return kit::Json{{"schemaVersion", 1},
                   {"organizationId", org},
                   {key, std::move(items)},
                   {"nextCursor", std::move(cursor)}};
}

// The revision is read from the snapshot, so the two agree; the snapshot must therefore have that
// field.
inline kit::Json historyElement(const kit::Json& snapshot, const char* command) {
  return kit::Json{{"revision", snapshot["revision"]},
                   {"command", command},
                   {"actorId", kProfile},
                   {"createdAt", "2026-03-11T08:00:00.123456Z"},
                   {"snapshot", snapshot}};
}

}  // namespace talvaris::workforce::testing
