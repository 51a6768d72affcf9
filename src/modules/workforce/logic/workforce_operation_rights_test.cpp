// The rights matrix of the operations sections as one table: reader x record state x writable -> the
// actions offered; and the duration text.
#include "src/modules/workforce/logic/workforce_operation_rights.h"

#include <gtest/gtest.h>

#include "src/modules/workforce/testing/workforce_operations_json.h"

namespace talvaris::workforce {
namespace {

using Actions = std::vector<std::string>;

// The readers: a manager (manage and archive), an archiver only, self-service on their own card, and
// self-service in a section that does not allow it.
WorkforceSectionRights readerRights(const std::string& reader, bool writable) {
  // After `writable` the arguments are allowSelfService, canManage, canArchive, canSelfServe. The
  // manager has no self-service, so the "addTime" and "withdraw" in the manager's rows come from
  // the manage right alone.
  if (reader == "manager") return workforceSectionRights(writable, false, true, true, false);
  if (reader == "archive only") return workforceSectionRights(writable, false, false, true, false);
  if (reader == "self-service on own card") return workforceSectionRights(writable, true, false, false, true);
  // The capability is held but the section does not allow it, so the conjunction in
  // workforceSectionRights leaves all three flags false.
  return workforceSectionRights(writable, false, false, false, true);  // self-service elsewhere
}

// The expectations below rely on the fixture's submitter being kSubmitter and not kProfile.
WorkforceTimeEntry entryIn(const std::string& status) {
  return WorkforceTimeEntry::fromJson(testing::timeEntryJson(1, status));
}

// At most one field of the fixture changes: "cancelled" sets the status, "archived" sets only the
// archive time, and "live" keeps the fixture as it is.
WorkforceAssignment assignmentIn(const std::string& state) {
  kit::Json json = testing::assignmentJson(1);
  if (state == "cancelled") json = testing::with(json, "status", "cancelled");
  if (state == "archived") json = testing::with(json, "archivedAt", "2026-03-05T10:00:00Z");
  return WorkforceAssignment::fromJson(json);
}

TEST(WorkforceOperationRights, OfferTheCommandsOfEachReaderStateAndHost) {
  struct Row {
    const char* reader;
    const char* state;  // a time status, or "live", "cancelled", "archived" for an assignment
    bool writable;
    Actions offered;
  };
  // Actions are compared as vectors, so the order within each row counts as much as its content.
  const Row rows[] = {
      {"manager", "pending", true, {"edit", "approve", "reject", "withdraw", "history"}},
      {"manager", "approved", true, {"correct", "history"}},
      {"manager", "rejected", true, {"history"}},
      {"manager", "withdrawn", true, {"history"}},
      {"manager", "pending", false, {"history"}},
      {"manager", "live", true, {"edit", "archive", "addTime"}},
      {"manager", "cancelled", true, {"edit", "archive"}},
      {"manager", "archived", true, {"restore"}},
      {"manager", "live", false, {}},
      {"archive only", "pending", true, {"history"}},
      {"archive only", "live", true, {"archive"}},
      {"archive only", "archived", true, {"restore"}},
      {"self-service on own card", "pending", true, {"edit", "withdraw", "history"}},
      {"self-service on own card", "approved", true, {"history"}},
      {"self-service on own card", "pending", false, {"history"}},
      {"self-service on own card", "live", true, {"addTime"}},
      {"self-service on own card", "cancelled", true, {}},
      {"self-service on own card", "archived", true, {}},
      {"self-service elsewhere", "pending", true, {"history"}},
      {"self-service elsewhere", "live", true, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.reader) + " / " + row.state +
                 (row.writable ? " / writable" : " / read-only"));
    const WorkforceSectionRights rights = readerRights(row.reader, row.writable);
    const std::string state = row.state;
    // The state word picks the function under test. A new assignment state has to be added here as
    // well, or it would be passed to entryIn as a time status.
    const bool assignment = state == "live" || state == "cancelled" || state == "archived";
    // Each time row runs with the submitter's identity. The "self-service elsewhere" row still
    // gets only "history", which shows that a matching identity does not replace the right.
    const Actions offered =
        assignment ? offeredAssignmentActions(rights, assignmentIn(state))
                   : offeredTimeActions(rights, entryIn(state), ProfileId::require(testing::kSubmitter));
    EXPECT_EQ(offered, row.offered);
  }
}

// The rights stay the same in both checks and only the identity varies, so the lost "edit" and
// "withdraw" can come from nothing else.
TEST(WorkforceOperationRights, SelfServiceChangesOnlyWhatTheReaderSubmitted) {
  const WorkforceSectionRights own = workforceSectionRights(true, true, false, false, true);
  EXPECT_EQ(offeredTimeActions(own, entryIn("pending"), ProfileId::require(testing::kProfile)),
            Actions{"history"});
  EXPECT_EQ(offeredTimeActions(own, entryIn("pending"), std::nullopt), Actions{"history"});  // no session
}

TEST(WorkforceDurationText, WritesHoursAndRemainingMinutes) {
  struct Row {
    std::int64_t minutes;
    const char* text;
  };
  // 1 and 59 stay below one hour and keep the zero hour part; 1440 divides evenly and keeps the
  // zero minute part.
  for (const Row& row :
       {Row{90, "1 h 30 min"}, Row{1440, "24 h 0 min"}, Row{1, "0 h 1 min"}, Row{59, "0 h 59 min"}}) {
    SCOPED_TRACE(row.minutes);
    EXPECT_EQ(workforceDurationText(row.minutes, "h", "min"), row.text);
  }
}

}  // namespace
}  // namespace talvaris::workforce
