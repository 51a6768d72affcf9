// The workforce area answers the workforce repository through the real client: the demo workers over the
// demo persons, pages, commands replayed under their request id with the expected revision, the binding of
// an invitation, and who may do what (tenant, role, capability).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/workforce/data/supabase_workforce_repository.h"
#include "src/modules/workforce/model/workforce_failure.h"

namespace talvaris::localbackend {

namespace {

using workforce::OrganizationWorker;
using workforce::WorkforcePageResult;

// The three demo workers the tests rely on: the employee is linked to the member's account, the
// collaborator has a pending invitation, and the external one is inactive.
constexpr const char* kEmployee = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kCollaborator = "9a4b6c8d-1e2f-4a3b-8c5d-000000000002";
constexpr const char* kExternal = "9a4b6c8d-1e2f-4a3b-8c5d-000000000003";
// Starts out on the collaborator; the bind tests attach it to the employee.
constexpr const char* kCollaboratorInvitation = "1a7e9c3b-5d2f-4e8a-9b6c-0d1e2f3a4b11";

// Here failures are named by WorkforceFailure, so tests using this world expect names such as
// "workforce.revision_conflict", while the expectCalls tables further down expect the backend's
// own codes.
struct WorkforceAreaWorld : SignedInAreaWorld {
  explicit WorkforceAreaWorld(const char* email = "owner@demo.talvaris.test",
                              const char* password = "demo-owner-1")
      : SignedInAreaWorld({"accounts", "parties", "invitations", "workforce"}, email, password) {}
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<workforce::WorkforceFailure>(error);
  }
  // The plain text is for comparing stored rows, the typed id for calling the repository. orgId is
  // initialized from org, so org has to be declared first.
  const std::string org = demo::kOrganizationId;
  const OrganizationId orgId = OrganizationId::require(org);
  workforce::SupabaseWorkforceRepository repository{client};
};

// The number fills the last group with zeros in front: 1 gives "...-000000000001". The text is 24
// characters of prefix and 12 digits, so 36 plus the terminator fit in the 40 bytes. Reusing a
// number means replaying the same request, so a new command needs a new number.
std::string workerRequestIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "0e2c4a6b-8d1f-4a3c-9e5b-%012d", n);
  return text;
}

// Describes a new person by personFields. Callers that refer to an existing person pass an empty
// name and then remove that field.
kit::Json workerPayload(const std::string& name) {
  return kit::Json{
      {"personFields", kit::Json{{"displayName", name}}},
      {"collaborationType", "employee"},
      {"jobFunctions", kit::Json::array({kit::Json{{"key", "technician"}, {"displayName", "Technik"}}})},
      {"roleDetails", nullptr},
      {"localNotes", ""}};
}

TEST(WorkforceArea, TheDemoWorkersStandOverTheDemoPersons) {
  WorkforceAreaWorld world;
  // The flag is include archived: without it the inactive external worker is left out, so 2
  // workers are listed, and 3 with it.
  const WorkforcePageResult active = world.await(world.repository.list(std::nullopt, false, world.orgId));
  ASSERT_EQ(active.workers.size(), 2u);
  const WorkforcePageResult all = world.await(world.repository.list(std::nullopt, true, world.orgId));
  ASSERT_EQ(all.workers.size(), 3u);
  // All three workers fit on one page, so there is no further cursor.
  EXPECT_FALSE(all.nextCursor);
  const OrganizationWorker employee =
      world.await(world.repository.get(world.orgId, workforce::WorkerId::require(kEmployee)));
  EXPECT_TRUE(employee.accountLinked());
  EXPECT_EQ(employee.profileId, std::optional<std::string>(demo::kMemberId));
  EXPECT_EQ(employee.roleDetails.employmentForm, std::optional<std::string>("uop_open"));
  const OrganizationWorker collaborator =
      world.await(world.repository.get(world.orgId, workforce::WorkerId::require(kCollaborator)));
  EXPECT_EQ(collaborator.collaborationType, OrganizationCollaborationType::collaborator);
  // An invitation that is still pending does not link an account, so the collaborator carries an
  // invitation id and yet accountLinked is false.
  EXPECT_EQ(collaborator.invitationId, std::optional<std::string>(kCollaboratorInvitation));
  EXPECT_EQ(collaborator.invitationState, std::optional<std::string>("pending"));
  EXPECT_FALSE(collaborator.accountLinked());
  const OrganizationWorker external =
      world.await(world.repository.get(world.orgId, workforce::WorkerId::require(kExternal)));
  EXPECT_FALSE(external.active);
  EXPECT_EQ(external.collaborationType, OrganizationCollaborationType::external);
}

// One story in which every step builds on the revision left by the one before: the create stores
// 1, the update raises it to 2 and the archive to 3. Refused commands in between must leave it
// alone, so the steps cannot be reordered freely.
TEST(WorkforceArea, CommandsAreAppliedOnceUnderTheirRequestIdAndFollowTheRevision) {
  WorkforceAreaWorld world;
  // A create has no worker yet, hence the expected revision 0 and no worker id.
  const auto created = world.await(world.repository.command(
      "create", 0, world.orgId, workerPayload("Adam Nowy"), workerRequestIdOf(1), std::nullopt));
  EXPECT_EQ(created.worker.displayName, "Adam Nowy");
  const auto again = world.await(world.repository.command(
      "create", 0, world.orgId, workerPayload("Adam Nowy"), workerRequestIdOf(1), std::nullopt));
  EXPECT_EQ(again.worker.workerId, created.worker.workerId) << "the same request id is the same create";
  const std::string id = created.worker.workerId.value();
  expectColumns(storedRow(*world.backend, "organization_workers", id),
                {{"organization_id", world.org},
                 {"party_id", created.worker.party.ref.id().value()},
                 {"revision", 1},
                 {"archived_at", nullptr}});
  // Taken before the update, to show afterwards that changing one worker leaves another one's row
  // exactly as it was.
  const kit::Json collaboratorBefore = storedRow(*world.backend, "organization_workers", kCollaborator);
  // The two active demo workers and one new one. A replay that created a second row would make it
  // 4.
  EXPECT_EQ(world.await(world.repository.list(std::nullopt, false, world.orgId)).workers.size(), 3u);
  // The same person twice is refused; another revision is a conflict.
  kit::Json samePerson = kit::JsonObjectBuilder(workerPayload(""))
                             .remove("personFields")
                             .set("partyId", created.worker.party.ref.id().value())
                             .set("partyRevision", created.worker.party.ref.revision())
                             .build();
  // Uses a new request id on purpose. Under id 1 the command could be answered as a replay of the
  // first create, and the check for a person who is already a worker would not be reached.
  EXPECT_EQ(world.failure(world.repository.command("create", 0, world.orgId, samePerson, workerRequestIdOf(2),
                                                   std::nullopt)),
            "workforce.already_exists");
  // An update changes the person through partyFields and names the revision of the party, which is
  // counted apart from the worker's revision given to the command.
  kit::Json renamed = kit::JsonObjectBuilder(workerPayload(""))
                          .remove("personFields")
                          .set("partyFields", kit::Json{{"displayName", "Adam Nowak"}})
                          .set("expectedPartyRevision", created.worker.party.ref.revision())
                          .build();
  // The worker is at revision 1 and the command expects 2, so a revision ahead of the stored one
  // is refused just like one behind it.
  EXPECT_EQ(world.failure(world.repository.command("update", created.worker.revision + 1, world.orgId,
                                                   renamed, workerRequestIdOf(3), created.worker.workerId)),
            "workforce.revision_conflict");
  // The same change with the right revision and a request id of its own, so the answer cannot come
  // from the refused attempt.
  const auto updated =
      world.await(world.repository.command("update", created.worker.revision, world.orgId, renamed,
                                           workerRequestIdOf(4), created.worker.workerId));
  EXPECT_EQ(updated.worker.displayName, "Adam Nowak");
  EXPECT_EQ(updated.worker.revision, created.worker.revision + 1);
  expectColumns(storedRow(*world.backend, "organization_workers", id),
                {{"organization_id", world.org}, {"revision", created.worker.revision + 1}});
  EXPECT_EQ(storedRow(*world.backend, "organization_workers", kCollaborator), collaboratorBefore)
      << "another worker changed";
  const auto archived = world.await(world.repository.command("archive", updated.worker.revision, world.orgId,
                                                             kit::Json::object(), workerRequestIdOf(5),
                                                             created.worker.workerId));
  EXPECT_FALSE(archived.worker.active);
  // The row is read from the store as well, because the returned worker alone would not show that
  // archived_at was written.
  const kit::Json archivedRow = storedRow(*world.backend, "organization_workers", id);
  EXPECT_TRUE(archivedRow["archived_at"].isString()) << "stored as active";
  expectColumns(archivedRow, {{"revision", updated.worker.revision + 1}});
  // The archive has moved the row to revision 3, and this restore still expects 2. The check after
  // it shows that the refusal left the stored revision at 3.
  EXPECT_EQ(world.failure(world.repository.command("restore", updated.worker.revision, world.orgId,
                                                   kit::Json::object(), workerRequestIdOf(7),
                                                   created.worker.workerId)),
            "workforce.revision_conflict");
  expectColumns(storedRow(*world.backend, "organization_workers", id),
                {{"revision", updated.worker.revision + 1}});
  // The bind links the invitation and raises the revision.
  const OrganizationWorker employee =
      world.await(world.repository.get(world.orgId, workforce::WorkerId::require(kEmployee)));
  // Takes the employee's revision from a fresh read, since a bind is checked against the expected
  // revision too. Both the answer and the stored row must show the invitation and a revision one
  // higher.
  const auto bound = world.await(world.repository.bindInvitation(
      employee.revision, InvitationId::require(kCollaboratorInvitation), world.orgId, workerRequestIdOf(6),
      workforce::WorkerId::require(kEmployee)));
  EXPECT_EQ(bound.worker.invitationId, InvitationId::require(kCollaboratorInvitation));
  EXPECT_EQ(bound.worker.revision, employee.revision + 1);
  expectColumns(storedRow(*world.backend, "organization_workers", kEmployee),
                {{"invitation_id", kCollaboratorInvitation}, {"revision", employee.revision + 1}});
}

// The 60 new workers join the 2 active demo ones, so 62 have to come back over exactly two pages.
// That needs a page size of at least 31 and below 62.
TEST(WorkforceArea, PagesFollowTheCursorToTheEnd) {
  WorkforceAreaWorld world;
  // Request ids 100 to 159, one for each worker; a repeated id would replay an earlier create and
  // leave fewer than 60.
  for (int i = 0; i < 60; ++i)
    world.await(world.repository.command("create", 0, world.orgId,
                                         workerPayload("Osoba " + std::to_string(i)),
                                         workerRequestIdOf(100 + i), std::nullopt));
  // Collects distinct ids, so a worker skipped between the pages would leave the set below 62.
  std::set<std::string> seen;
  std::optional<workforce::WorkerId> cursor;
  int pages = 0;
  // The first call has no cursor and starts at the beginning. The limit of 5 pages ends the loop
  // if a cursor never runs out, and the page count then fails the test.
  do {
    const WorkforcePageResult page = world.await(world.repository.list(cursor, false, world.orgId));
    for (const OrganizationWorker& worker : page.workers) seen.insert(worker.workerId.value());
    cursor = page.nextCursor;
    ++pages;
  } while (cursor && pages < 5);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(seen.size(), 62u);
}

// These builders write the parameters of the remote calls by hand, because the access tables call
// the functions by name and not through the repository. A null after_id_input asks for the first
// page.
kit::Json orgParams() {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"include_archived_input", false},
                   {"after_id_input", nullptr},
                   {"limit_input", 50}};
}
// The payload is the same each time and only the request id differs, so cases with different
// numbers are separate creates and not replays.
kit::Json createParams(int request) {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"worker_id_input", nullptr},
                   {"expected_revision_input", 0},
                   {"command_input", "create"},
                   {"payload_input", workerPayload("Ewa Nowa")},
                   {"request_id_input", workerRequestIdOf(request)}};
}
// Expects revision 1, the collaborator's revision in the untouched demo data. It would be stale
// after any earlier change to that worker.
kit::Json archiveParams(int request) {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"worker_id_input", kCollaborator},
                   {"expected_revision_input", 1},
                   {"command_input", "archive"},
                   {"payload_input", kit::Json::object()},
                   {"request_id_input", workerRequestIdOf(request)}};
}
// Swaps the new person for a reference to an existing party, given by id and revision. The
// revision defaults to 1; the case over the other organization's person passes 2.
kit::Json createOverParty(int request, const char* partyId, int partyRevision = 1) {
  kit::Json payload = workerPayload("");
  return kit::JsonObjectBuilder(createParams(request))
      .set("payload_input", kit::JsonObjectBuilder(payload)
                                .remove("personFields")
                                .set("partyId", partyId)
                                .set("partyRevision", partyRevision)
                                .build())
      .build();
}
// Binds the collaborator's invitation to the employee, whose demo row is at revision 1. The cases
// below replace one field each to reach a particular refusal.
kit::Json bindParams(int request) {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"worker_id_input", kEmployee},
                   {"expected_revision_input", 1},
                   {"invitation_id_input", kCollaboratorInvitation},
                   {"request_id_input", workerRequestIdOf(request)}};
}

void grantWorkforceMember(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  grantTheMemberJust(backend, keys, 950);
}

// Each case gives a label, who calls, the function, its parameters and the expected code, where
// "none" stands for success. A missing sign-in gives PGRST301, a missing right 42501, a bad value
// 22023, a person who is already a worker 23505 and a stale revision 40001.
TEST(WorkforceArea, OnlyStaffWithTheRightReachTheWorkers) {
  // An unknown worker is refused with 42501, the same code as a missing right, so the answer does
  // not tell the two apart. The refused cases mostly differ from an accepted one in a single
  // value, which pins the code to that value.
  expectCalls({
      {"the list: anonymous", "anonymous", "list_my_organization_workers", orgParams(), "PGRST301"},
      {"the list: a stranger", "stranger", "list_my_organization_workers", orgParams(), "42501"},
      {"the list: the portal customer", "portal", "list_my_organization_workers", orgParams(), "42501"},
      {"the list: the owner", "owner", "list_my_organization_workers", orgParams(), "none"},
      {"a worker: unknown", "owner", "get_my_organization_worker",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"worker_id_input", "9a4b6c8d-1e2f-4a3b-8c5d-000000000099"}},
       "42501"},
      {"creating: the portal customer", "portal", "apply_my_organization_worker_command", createParams(1),
       "42501"},
      {"creating: the owner", "owner", "apply_my_organization_worker_command", createParams(2), "none"},
      {"creating: an unknown collaboration type", "owner", "apply_my_organization_worker_command",
       kit::JsonObjectBuilder(createParams(3))
           .set("payload_input",
                kit::JsonObjectBuilder(workerPayload("X")).set("collaborationType", "intern").build())
           .build(),
       "22023"},
      // A known person: one the organization keeps or the account of one of its staff, never another
      // organization's card.
      {"creating over the member's account party (already a worker)", "owner",
       "apply_my_organization_worker_command", createOverParty(20, "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c11"),
       "23505"},
      {"creating over the other organization's person", "owner", "apply_my_organization_worker_command",
       createOverParty(21, "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c12", 2), "22023"},
      {"creating over an unknown person", "owner", "apply_my_organization_worker_command",
       createOverParty(22, "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6cff"), "22023"},
      {"archiving: the owner", "owner", "apply_my_organization_worker_command", archiveParams(4), "none"},
      {"binding: the owner", "owner", "bind_my_worker_invitation", bindParams(5), "none"},
      {"binding: an invitation of another organization", "owner", "bind_my_worker_invitation",
       kit::JsonObjectBuilder(bindParams(6))
           .set("invitation_id_input", demo::kInvitationExistingMemberId)
           .build(),
       "22023"},
      {"binding: a stale revision", "owner", "bind_my_worker_invitation",
       kit::JsonObjectBuilder(bindParams(7)).set("expected_revision_input", 7).build(), "40001"},
  });
  // The account party of a portal customer, who is no staff of the organization, is nobody's worker.
  expectCalls({{"creating over a customer's account party", "owner", "apply_my_organization_worker_command",
                createOverParty(23, "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c20"), "22023"}},
              [](auto& backend) {
                // Without this row the party would simply be unknown and also give 22023, so the
                // case would prove nothing about customers. The party has no organization but the
                // portal user's profile, and its revision 1 matches the default of
                // createOverParty, which rules out a stale revision as the cause.
                appendRow(
                    backend, "party_projections",
                    kit::Json{{"id", "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c20"},
                              {"organization_id", nullptr},
                              {"profile_id", demo::kPortalUserId},
                              {"projection", kit::Json{{"partyId", "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c20"},
                                                       {"revision", 1},
                                                       {"kind", "person"}}}});
              });
  // A member needs technicians.view to read, technicians.manage to edit, technicians.archive to archive,
  // and never binds an invitation.
  expectCalls(
      {{"the list: self-service only", "member", "list_my_organization_workers", orgParams(), "42501"}},
      [](auto& backend) { grantWorkforceMember(backend, {"technicians.self_service"}); });
  // Both calls run with the same single key, so the pair shows that technicians.view opens the
  // list and does not reach as far as creating.
  expectCalls(
      {{"the list: with technicians.view", "member", "list_my_organization_workers", orgParams(), "none"},
       {"creating: without technicians.manage", "member", "apply_my_organization_worker_command",
        createParams(10), "42501"}},
      [](auto& backend) { grantWorkforceMember(backend, {"technicians.view"}); });
  expectCalls(
      {{"creating: with technicians.manage", "member", "apply_my_organization_worker_command",
        createParams(11), "none"},
       {"archiving: without technicians.archive", "member", "apply_my_organization_worker_command",
        archiveParams(12), "42501"},
       {"binding: a member with every right", "member", "bind_my_worker_invitation", bindParams(13),
        "42501"}},
      [](auto& backend) {
        // technicians.archive is left out because the same group expects archiving to be refused.
        // The bind is refused although technicians.manage is held, whereas the owner's bind above
        // succeeds.
        grantWorkforceMember(backend, {"technicians.view", "technicians.manage", "technicians.self_service"});
      });
  expectCalls({{"archiving: with technicians.archive", "member", "apply_my_organization_worker_command",
                archiveParams(14), "none"}},
              [](auto& backend) {
                // Granted without technicians.manage, so the success shows that archiving depends
                // on its own key and not on the right to edit.
                grantWorkforceMember(backend, {"technicians.view", "technicians.archive"});
              });
}

}  // namespace
}  // namespace talvaris::localbackend
