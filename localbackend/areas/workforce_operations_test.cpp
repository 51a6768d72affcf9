// The workforce operations of the stand-in through the real store: the demo assignments and time entries
// with their histories and role cards, a time entry's road from report to approval with its request id
// replayed, and who may read and give which command (tenant, role, capability, own card).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/modules/workforce/data/supabase_workforce_operations_store.h"
#include "src/modules/workforce/model/workforce_failure.h"

namespace talvaris::localbackend {

namespace {

// Checks the workforce operations on two levels against a fake backend with demo data. The first
// two tests go through the store, reading lists, histories and role cards and then taking time
// entries through commands, and compare results, stored rows and workforce failure codes. The
// other two hand tables of raw backend calls to expectCalls, with arguments built by the ops
// helpers and the error code each call must end with. A command names the revision it expects and
// a request id, so the ids and revisions of the demo entries used here must match the demo data.
constexpr const char* kOpsEmployee = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kOpsCollaborator = "9a4b6c8d-1e2f-4a3b-8c5d-000000000002";
constexpr const char* kOpsBoilerRoom = "b2d4f6a8-0c1e-4000-8000-000000000001";
constexpr const char* kPendingEntry = "6e8a0c2d-4f5b-4000-8000-000000000001";
constexpr const char* kCorrectedEntry = "6e8a0c2d-4f5b-4000-8000-000000000003";
constexpr const char* kCollaboratorEntry = "6e8a0c2d-4f5b-4000-8000-000000000005";
constexpr const char* kOpenAssignment = "2b5d7f9a-3c4e-4000-8000-000000000001";

// The area list leaves out costs and workforce_costs, so approvals in this world are checked for
// the entry alone, without any labour cost being booked.
struct OperationsAreaWorld : SignedInAreaWorld {
  explicit OperationsAreaWorld(const char* email = "owner@demo.talvaris.test",
                               const char* password = "demo-owner-1",
                               const std::function<void(kit::backend::testing::FakeBackend&)>& prepare = {})
      : SignedInAreaWorld({"accounts", "parties", "invitations", "projects", "workforce"}, email, password,
                          prepare) {}
  // Errors are unpacked as WorkforceFailure, which is why the expected codes in the store tests
  // begin with workforce.
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<workforce::WorkforceFailure>(error);
  }
  const OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  workforce::SupabaseWorkforceOperationsStore store{client};
};

// Adds 700 to n and pads to twelve digits, so 1 ends in 000000000701. A repeated number means a
// replay of the same request; a new attempt needs a number of its own.
std::string opsRequestId(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "0e2c4a6b-8d1f-4a3c-9e5b-%012d", 700 + n);
  return text;
}

void grantOpsMember(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  grantTheMemberJust(backend, keys, 970);
}

TEST(WorkforceOperationsArea, TheDemoOperationsReadThroughTheStore) {
  OperationsAreaWorld world;
  const auto entries = world.await(world.store.timeEntries({.organizationId = world.org}));
  // A set drops repeats, so the check is on which statuses occur and not on how many entries have
  // them. A missing status fails it, and so does an extra one.
  std::set<std::string> states;
  for (const auto& entry : entries.items) states.insert(entry.status);
  EXPECT_EQ(states, (std::set<std::string>{"pending", "approved", "rejected"}));
  const auto history = world.await(
      world.store.timeHistory(world.org, workforce::WorkforceTimeEntryId::require(kCorrectedEntry)));
  // Stops the test on a wrong size, since the lines below index the third element. The newest
  // command comes last, as the approval test also shows.
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[2].command, "correct");
  // A correction changes the approved minutes and leaves the worker's report alone: 540 approved
  // stand beside 600 reported.
  EXPECT_EQ(history[2].snapshot.approvedMinutes, 540);
  EXPECT_EQ(history[2].snapshot.reportedMinutes, 600);

  // No label is given here, yet the assignments read back carry the project's title, so the label
  // comes from the backend and not from the caller's reference.
  const workforce::WorkTargetRef boilerRoom{
      .organizationId = world.org, .ns = "projects", .subjectId = kOpsBoilerRoom};
  const auto onProject =
      world.await(world.store.assignments({.organizationId = world.org, .target = boilerRoom}));
  ASSERT_EQ(onProject.items.size(), 2u);
  ASSERT_TRUE(onProject.items[0].targetRef.has_value());
  EXPECT_EQ(onProject.items[0].targetRef->label, std::optional<std::string>("Modernizacja kotłowni"));
  // The day is taken from the seed's own calendar instead of a literal, so the query keeps
  // matching the demo assignments whatever day the seed uses.
  const std::string today = localbackend::localSeedDay().toIsoString();
  // From and until are the same day and one assignment is still found, so both ends of the range
  // are included.
  const auto oneDay =
      world.await(world.store.assignments({.organizationId = world.org,
                                           .from = today,
                                           .until = today,
                                           .workerId = workforce::WorkerId::require(kOpsEmployee)}));
  ASSERT_EQ(oneDay.items.size(), 1u);
  EXPECT_EQ(oneDay.items[0].assignmentId, kOpenAssignment);

  const auto card = world.await(world.store.roleCard(world.org, workforce::WorkerId::require(kOpsEmployee)));
  EXPECT_TRUE(card.canManage);
  EXPECT_FALSE(card.selfService) << "not the owner's own card";
  // Having no worker card is an empty answer for the owner, not a failure. A member with neither
  // workforce right is refused the same question in the access test.
  EXPECT_FALSE(world.await(world.store.self(world.org)).has_value()) << "the owner is no worker";
}

TEST(WorkforceOperationsArea, ASelfServiceWorkerReportsAndAManagerApprovesOnce) {
  // Self-service is the one key granted, so what succeeds below rests on it and the approval has
  // no other right to lean on.
  OperationsAreaWorld member("member@demo.talvaris.test", "demo-member-1",
                             [](auto& backend) { grantOpsMember(backend, {"technicians.self_service"}); });
  const auto own = member.await(member.store.self(member.org));
  ASSERT_TRUE(own.has_value());
  // Ties the signed-in member to the employee's card. The report below names this worker, and
  // self-service reporting for another one is refused.
  EXPECT_EQ(own->worker.workerId, kOpsEmployee);
  // The blanks around the description are deliberate: both the returned entry and the stored row
  // must hold it trimmed.
  const kit::Json report{{"workerId", kOpsEmployee},
                         {"minutes", 90},
                         {"description", "  Dojazd i odbiór  "},
                         {"workDate", "2026-12-17"},
                         {"targetRef", kit::Json{{"namespace", "projects"}, {"subjectId", kOpsBoilerRoom}}},
                         {"assignmentId", kOpenAssignment}};
  // A new entry has no id and no revision yet, so the command goes out with an empty id and
  // expected revision 0.
  const auto created =
      member.await(member.store.timeCommand("create", 0, member.org, report, opsRequestId(1), std::nullopt));
  EXPECT_EQ(created.reportedDescription, "Dojazd i odbiór");
  // Sends the identical report under the identical request id. A second entry would come back with
  // a different id, so equal ids show that nothing was created twice.
  const auto replayed =
      member.await(member.store.timeCommand("create", 0, member.org, report, opsRequestId(1), std::nullopt));
  EXPECT_EQ(replayed.timeEntryId, created.timeEntryId) << "the same request id is the same report";
  // Reads the row itself, past the store. It keeps the worker and the account that submitted the
  // report in separate columns, and a new entry starts pending at revision 1.
  expectColumns(storedRow(*member.backend, "workforce_time_entries", created.timeEntryId.value()),
                {{"organization_id", demo::kOrganizationId},
                 {"worker_id", kOpsEmployee},
                 {"submitted_by", demo::kMemberId},
                 {"status", "pending"},
                 {"reported_minutes", 90},
                 {"reported_description", "Dojazd i odbiór"},
                 {"revision", 1}});
  // The entry is the member's own and its revision is current, so the refusal comes from the
  // lacking right to approve and not from a conflict.
  EXPECT_EQ(member.failure(member.store.timeCommand("approve", created.revision, member.org,
                                                    kit::Json{{"minutes", 90}, {"description", "x"}},
                                                    opsRequestId(2), created.timeEntryId)),
            "workforce.access_denied");
  EXPECT_EQ(
      member.failure(member.store.timeCommand("withdraw", 1, member.org, kit::Json::object(), opsRequestId(3),
                                              workforce::WorkforceTimeEntryId::require(kCollaboratorEntry))),
      "workforce.access_denied")
      << "another worker's time";
  // 1441 is one minute more than a day has. Entry, revision and caller are all in order, so the
  // minutes are what is refused.
  EXPECT_EQ(member.failure(member.store.timeCommand(
                "update", created.revision, member.org,
                kit::Json{{"minutes", 1441}, {"description", "x"}, {"workDate", "2026-12-17"}},
                opsRequestId(4), created.timeEntryId)),
            "workforce.invalid_input");

  OperationsAreaWorld owner;
  // The owner's world is a fresh database: the member's report lives only in the member's world, so the
  // owner approves a demo entry.
  EXPECT_EQ(owner.failure(owner.store.timeCommand(
                "approve", 7, owner.org, kit::Json{{"minutes", 450}, {"description", "Wymiana palnika"}},
                opsRequestId(5), workforce::WorkforceTimeEntryId::require(kPendingEntry))),
            "workforce.revision_conflict");
  // The attempt at revision 7 left the entry untouched, so revision 1 still matches. The
  // approver's 420 minutes are what gets approved.
  const auto approved = owner.await(owner.store.timeCommand(
      "approve", 1, owner.org, kit::Json{{"minutes", 420}, {"description", "Wymiana palnika"}},
      opsRequestId(6), workforce::WorkforceTimeEntryId::require(kPendingEntry)));
  EXPECT_EQ(approved.status, "approved");
  EXPECT_EQ(approved.approvedMinutes, 420);
  // Kept whole so that the row can be compared after the stale approval further down.
  const kit::Json stored = storedRow(*owner.backend, "workforce_time_entries", kPendingEntry);
  // Approving raises the revision from 1 to 2 and records that same number as the approved
  // revision.
  expectColumns(stored, {{"status", "approved"},
                         {"approved_minutes", 420},
                         {"approved_by", demo::kOwnerId},
                         {"revision", 2},
                         {"approved_revision", 2}});
  // Uses a new request id on purpose: with the id of the accepted approval this would be a replay,
  // and the old revision would not be put to the test.
  EXPECT_EQ(owner.failure(owner.store.timeCommand(
                "approve", 1, owner.org, kit::Json{{"minutes", 300}, {"description", "Wymiana palnika"}},
                opsRequestId(7), workforce::WorkforceTimeEntryId::require(kPendingEntry))),
            "workforce.revision_conflict");
  EXPECT_EQ(storedRow(*owner.backend, "workforce_time_entries", kPendingEntry), stored)
      << "a stale approval changed the entry";
  const auto history = owner.await(
      owner.store.timeHistory(owner.org, workforce::WorkforceTimeEntryId::require(kPendingEntry)));
  // Three approvals were sent and one was accepted. The history holds the entry's first record and
  // that approval, so refused commands leave no trace in it.
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[1].command, "approve");
}

// Adds the demo organization to whatever arguments a call has. Without arguments it yields the
// organization alone, which is what the self call needs.
kit::Json opsOrg(kit::Json extra = kit::Json::object()) {
  return kit::JsonObjectBuilder(extra).set("organization_id_input", demo::kOrganizationId).build();
}
// Sends the unused filters as explicit nulls. A null worker asks for the whole organization's
// entries, which a member with self-service alone may not do, so those cases pass a worker.
kit::Json opsList(kit::Json worker = nullptr) {
  return opsOrg(kit::Json{{"worker_id_input", std::move(worker)},
                          {"target_namespace_input", nullptr},
                          {"target_id_input", nullptr},
                          {"from_input", nullptr},
                          {"until_input", nullptr},
                          {"after_id_input", nullptr},
                          {"limit_input", 50},
                          {"status_input", nullptr}});
}
// Time and assignment commands take the same arguments except for the name of the id, which idKey
// supplies. A null id becomes a JSON null, as creating needs; the check keeps a null pointer from
// being read as text.
kit::Json opsCommand(const char* id, const char* idKey, int revision, const char* command, kit::Json payload,
                     int request) {
  return opsOrg(kit::Json{{idKey, id ? kit::Json(id) : kit::Json(nullptr)},
                          {"expected_revision_input", revision},
                          {"command_input", command},
                          {"payload_input", std::move(payload)},
                          {"request_id_input", opsRequestId(request)}});
}
// The worker is a parameter because the same report is also sent for somebody else, to show that
// self-service refuses it.
kit::Json ownReport(const char* worker) {
  return kit::Json{{"workerId", worker},
                   {"minutes", 60},
                   {"description", "Praca"},
                   {"workDate", "2026-12-17"},
                   {"targetRef", nullptr}};
}
// Valid as it stands, with no target, so a case can replace one field and know that this field
// decides the result.
kit::Json newAssignment() {
  return kit::Json{{"workerId", kOpsCollaborator},
                   {"workDate", "2026-12-18"},
                   {"brief", "Przegląd"},
                   {"targetRef", nullptr}};
}

TEST(WorkforceOperationsArea, OnlyStaffWithTheRightReachTheOperations) {
  const char* time = "apply_my_workforce_time_command";
  const char* assign = "apply_my_workforce_assignment_command";
  const char* entryKey = "time_entry_id_input";
  const char* assignmentKey = "assignment_id_input";
  // The last column is the error code the call must end with, or none. PGRST301 is PostgREST's
  // answer to a call without a valid token, 42501 is PostgreSQL's insufficient privilege, and
  // 22023 its invalid parameter value. The owner has every right needed here, so the 22023 cases
  // are about the input: an archived worker, a reason of blanks only, and a correction of an entry
  // that is still pending.
  expectCalls({
      {"time: anonymous", "anonymous", "list_my_workforce_time_entries", opsList(), "PGRST301"},
      {"time: a stranger", "stranger", "list_my_workforce_time_entries", opsList(), "42501"},
      {"time: the portal customer", "portal", "list_my_workforce_time_entries", opsList(), "42501"},
      {"time: the owner", "owner", "list_my_workforce_time_entries", opsList(), "none"},
      {"a card: the portal customer", "portal", "get_my_workforce_role_card",
       opsOrg(kit::Json{{"worker_id_input", kOpsEmployee}}), "42501"},
      {"history: the owner", "owner", "get_my_workforce_time_history",
       opsOrg(kit::Json{{"time_entry_id_input", kCorrectedEntry}}), "none"},
      {"assigning: the owner", "owner", assign,
       opsCommand(nullptr, assignmentKey, 0, "create", newAssignment(), 1), "none"},
      {"assigning: an archived worker", "owner", assign,
       opsCommand(nullptr, assignmentKey, 0, "create",
                  kit::JsonObjectBuilder(newAssignment())
                      .set("workerId", "9a4b6c8d-1e2f-4a3b-8c5d-000000000003")
                      .build(),
                  2),
       "22023"},
      {"archiving an assignment: the owner", "owner", assign,
       opsCommand(kOpenAssignment, assignmentKey, 1, "archive", kit::Json::object(), 3), "none"},
      {"rejecting without a reason", "owner", time,
       opsCommand(kPendingEntry, entryKey, 1, "reject", kit::Json{{"reason", " "}}, 4), "22023"},
      {"correcting a pending entry", "owner", time,
       opsCommand(kPendingEntry, entryKey, 1, "correct",
                  kit::Json{{"minutes", 60}, {"description", "x"}, {"reason", "y"}}, 5),
       "22023"},
  });
  // Self-service only: the own card and own time, never approval, assignments or others' cards.
  expectCalls({{"time: self-service, own list", "member", "list_my_workforce_time_entries",
                opsList(kOpsEmployee), "none"},
               {"time: self-service, another worker", "member", "list_my_workforce_time_entries",
                opsList(kOpsCollaborator), "42501"},
               {"a card: self-service, own", "member", "get_my_workforce_role_card",
                opsOrg(kit::Json{{"worker_id_input", kOpsEmployee}}), "none"},
               {"a card: self-service, another worker", "member", "get_my_workforce_role_card",
                opsOrg(kit::Json{{"worker_id_input", kOpsCollaborator}}), "42501"},
               {"reporting: self-service, own", "member", time,
                opsCommand(nullptr, entryKey, 0, "create", ownReport(kOpsEmployee), 10), "none"},
               {"reporting: self-service, for another", "member", time,
                opsCommand(nullptr, entryKey, 0, "create", ownReport(kOpsCollaborator), 11), "42501"},
               {"approving: self-service", "member", time,
                opsCommand(kPendingEntry, entryKey, 1, "approve",
                           kit::Json{{"minutes", 60}, {"description", "x"}}, 12),
                "42501"},
               {"assigning: self-service", "member", assign,
                opsCommand(nullptr, assignmentKey, 0, "create", newAssignment(), 13), "42501"}},
              [](auto& backend) { grantOpsMember(backend, {"technicians.self_service"}); });
  // The member holds a key here, but one from another area. That opens neither the list nor the
  // member's own card, so being a member with some right is not enough.
  expectCalls({{"time: neither right", "member", "list_my_workforce_time_entries", opsList(), "42501"},
               {"own card: neither right", "member", "get_my_workforce_self", opsOrg(), "42501"}},
              [](auto& backend) { grantOpsMember(backend, {"projects.view"}); });
  // Viewing reaches another worker's entries, which self-service does not, but gives no right to
  // approve.
  expectCalls(
      {{"time: a viewer", "member", "list_my_workforce_time_entries", opsList(kOpsCollaborator), "none"},
       {"approving: a viewer", "member", time,
        opsCommand(kPendingEntry, entryKey, 1, "approve", kit::Json{{"minutes", 60}, {"description", "x"}},
                   20),
        "42501"}},
      [](auto& backend) { grantOpsMember(backend, {"technicians.view"}); });
  // Managing covers approving and creating assignments but not archiving them. The owner's archive
  // call in the first table has the same assignment and revision and succeeds, so the role makes
  // the difference.
  expectCalls({{"approving: a manager", "member", time,
                opsCommand(kPendingEntry, entryKey, 1, "approve",
                           kit::Json{{"minutes", 60}, {"description", "x"}}, 30),
                "none"},
               {"assigning: a manager", "member", assign,
                opsCommand(nullptr, assignmentKey, 0, "create", newAssignment(), 31), "none"},
               {"archiving an assignment: a manager", "member", assign,
                opsCommand(kOpenAssignment, assignmentKey, 1, "archive", kit::Json::object(), 32), "42501"}},
              [](auto& backend) {
                grantOpsMember(backend, {"technicians.view", "technicians.manage"});
              });
}

// A target is looked up within the caller's organization in every namespace: a project or a work order of
// another organization is refused like an unknown one, and so is a namespace the backend does not know.
TEST(WorkforceOperationsArea, AssignmentsAndTimeTargetOnlyTheOrganizationsOwnWork) {
  // These three ids belong to the rows that the setup at the end of this test adds for the second
  // organization.
  const char* otherProject = "b2d4f6a8-0c1e-4000-8000-000000000091";
  const char* otherCustomer = "c7a1e3f5-2b4d-4f6a-8c0e-000000000091";
  const char* otherOrder = "f6a8b0c2-4d6e-4000-8000-000000000091";
  const auto target = [](const char* ns, const char* id) {
    return kit::Json{{"namespace", ns}, {"subjectId", id}};
  };
  // Replaces the null target of an otherwise valid assignment, so the target alone decides between
  // none and 22023.
  const auto assigning = [&](kit::Json targetRef, int request) {
    return opsCommand(nullptr, "assignment_id_input", 0, "create",
                      kit::JsonObjectBuilder(newAssignment()).set("targetRef", std::move(targetRef)).build(),
                      request);
  };
  // Does the same for a time report. It is made for the collaborator, which the owner may do.
  const auto reporting = [&](kit::Json targetRef, int request) {
    return opsCommand(
        nullptr, "time_entry_id_input", 0, "create",
        kit::JsonObjectBuilder(ownReport(kOpsCollaborator)).set("targetRef", std::move(targetRef)).build(),
        request);
  };
  const char* assign = "apply_my_workforce_assignment_command";
  const char* time = "apply_my_workforce_time_command";
  // Own targets pass in both namespaces. A foreign project or order ends in the same 22023 as an
  // unknown order, so the code does not tell the caller that the foreign one exists. The devices
  // case fails on its namespace, and the last three repeat the check for time reports, which go
  // through a different call.
  expectCalls({{"assigning to an own project", "owner", assign,
                assigning(target("projects", kOpsBoilerRoom), 40), "none"},
               {"assigning to an own work order", "owner", assign,
                assigning(target("machine_service_work_orders", demo::kWorkOrderInProgressId), 41), "none"},
               {"assigning to another organization's project", "owner", assign,
                assigning(target("projects", otherProject), 42), "22023"},
               {"assigning to another organization's work order", "owner", assign,
                assigning(target("machine_service_work_orders", otherOrder), 43), "22023"},
               {"assigning to an unknown work order", "owner", assign,
                assigning(target("machine_service_work_orders", "f6a8b0c2-4d6e-4000-8000-000000000099"), 44),
                "22023"},
               {"assigning to an unknown namespace", "owner", assign,
                assigning(target("devices", otherOrder), 45), "22023"},
               {"reporting time on an own work order", "owner", time,
                reporting(target("machine_service_work_orders", demo::kWorkOrderInProgressId), 46), "none"},
               {"reporting time on another organization's work order", "owner", time,
                reporting(target("machine_service_work_orders", otherOrder), 47), "22023"},
               {"reporting time on another organization's project", "owner", time,
                reporting(target("projects", otherProject), 48), "22023"}},
              [&](kit::backend::testing::FakeBackend& backend) {
                // A project names its organization directly, so this one row is enough to make it
                // foreign.
                appendRow(backend, "projects",
                          kit::Json{{"id", otherProject},
                                    {"organization_id", demo::kSecondOrganizationId},
                                    {"title", "Chłodnia portowa"}});
                // The work order below has no organization of its own; it belongs to one through
                // this customer. Without this row the order would have no owner to trace, and the
                // case would no longer stand for another organization's order.
                appendRow(backend, "customers",
                          kit::Json{{"id", otherCustomer},
                                    {"service_company_id", demo::kSecondOrganizationId},
                                    {"name", "Port Gdynia"}});
                // Points at the customer above by id, so the two rows have to be kept in step.
                appendRow(
                    backend, "work_orders",
                    kit::Json{{"id", otherOrder}, {"customer_id", otherCustomer}, {"title", "Agregat"}});
              });
}

}  // namespace
}  // namespace talvaris::localbackend
