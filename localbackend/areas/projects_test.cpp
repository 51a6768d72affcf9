// The projects area answers the projects adapters through the real client: the demo projects of both
// purposes with their customers and categories, the filters and pages, commands replayed under their
// request id with the expected revision, the categories, the customer share, and its caller checks.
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
#include "src/modules/projects/data/supabase_project_store.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

using projects::OrganizationProject;
using projects::ProjectFilter;
using projects::ProjectPageResult;
using projects::ProjectPurpose;

// Demo project the tests address by id. They rely on its starting state: the number PRJ-00012, the
// portal customer, a customer share at revision 1, and a project revision of 1, which
// archiveCommand sends as the expected one. A change to this demo row has to be carried into those
// tests too.
constexpr const char* kFirstProject = "b2d4f6a8-0c1e-4000-8000-000000000001";

// The three stores share the one client of the base class, so they act as the same signed-in
// caller on the same backend. The base is constructed before the members, which is why
// store{client} can use it.
struct ProjectsAreaWorld : SignedInAreaWorld {
  ProjectsAreaWorld() : SignedInAreaWorld({"accounts", "devices", "projects"}) {}
  // Turns a thrown failure into the text that world.failure() hands back for comparison. Both
  // failure types have to be listed, since the share store's refusals are compared here as well as
  // those of the project commands.
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<projects::ProjectFailure, projects::ProjectCustomerShareFailure>(error);
  }
  const OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  projects::SupabaseProjectStore store{client};
  projects::SupabaseProjectCategoryStore categories{client};
  projects::SupabaseProjectCustomerShareStore shares{client};
};

// Gives a repeatable request id: the number is zero-padded to twelve digits, so 1 ends in
// 000000000001. The same n means a replay of the same command, so each new command in a test needs
// its own n. The text is 36 characters plus the terminator, which fits the 40-byte buffer.
std::string requestIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "0e2c4a6b-8d1f-4a3c-9e5b-%012d", n);
  return text;
}

TEST(ProjectsArea, TheDemoProjectsHaveBothPurposesCustomersAndCategories) {
  ProjectsAreaWorld world;
  const ProjectPageResult page = world.await(world.store.list(world.org, ProjectFilter{}, std::nullopt));
  ASSERT_GE(page.projects.size(), 6u);
  // With no further cursor the whole default listing is on this page, so the checks in the loop
  // cover each project it holds.
  EXPECT_FALSE(page.nextCursor);
  std::set<ProjectPurpose> purposes;
  for (const OrganizationProject& project : page.projects) {
    // A set keeps one entry per purpose, so a final size of 2 proves that both kinds occur however
    // many projects there are.
    purposes.insert(*project.purpose);
    EXPECT_FALSE(project.isArchived());
    // The rule runs both ways: a customer order carries a customer with a name, and a project of
    // the other purpose carries none. The customer is asserted first because the next check reads
    // through it.
    if (project.purpose == ProjectPurpose::customerOrder) {
      ASSERT_TRUE(project.customerRef);
      EXPECT_FALSE(project.customerRef->displayName.empty());
    } else {
      EXPECT_FALSE(project.customerRef);
    }
  }
  EXPECT_EQ(purposes.size(), 2u);
  // The complaint's project is the demo customer's boiler room.
  const OrganizationProject first =
      world.await(world.store.get(world.org, ProjectId::require(kFirstProject)));
  EXPECT_EQ(first.number, "PRJ-00012");
  EXPECT_EQ(first.customerRef->customerId, demo::kPortalCustomerId);
  ASSERT_TRUE(first.categoryRef);
  EXPECT_EQ(first.categoryRef->name, "Kotłownie");
  const auto categories = world.await(world.categories.list(world.org));
  EXPECT_EQ(categories.size(), 3u);
}

TEST(ProjectsArea, TheFiltersNarrowThePageAndArchivedOnesComeOnRequest) {
  ProjectsAreaWorld world;
  // Lists from the start with a fresh filter and counts the first page only. That equals the full
  // count as long as the demo projects fit on one page.
  const auto count = [&](ProjectFilter filter) {
    return world.await(world.store.list(world.org, std::move(filter), std::nullopt)).projects.size();
  };
  // Baseline without archived projects. Asking for them adds exactly one, so the demo data must
  // keep a single archived project.
  const std::size_t all = count({});
  EXPECT_EQ(count({.includeArchived = true}), all + 1);
  // The query is in capitals and contains Ł. Folding only ASCII letters would leave Ł different
  // from the ł of a lower-case word, so this also covers case matching for Polish letters.
  EXPECT_EQ(count({.searchText = "KOTŁOWNI"}), 1u);
  // The text is the beginning of a five-digit number such as PRJ-00012, so it finds several
  // projects where a full number would name one.
  EXPECT_EQ(count({.searchText = "PRJ-0001"}), 3u);
  EXPECT_EQ(count({.status = projects::ProjectStatus::planned}), 2u);
  EXPECT_EQ(count({.customerId = CustomerId::require(demo::kPortalCustomerId)}), 1u);
  EXPECT_EQ(
      count({.categoryId = projects::ProjectCategoryId::require("e3a5c7e9-1b3d-4000-8000-000000000001")}),
      2u);
  // Both ends of the range are set, so a project must satisfy the two together. February 28th is
  // the last day of that month in 2027.
  EXPECT_EQ(count({.dueFrom = kit::Date{2027, 1, 1}, .dueUntil = kit::Date{2027, 2, 28}}), 2u);
  // Customers for the picker: by name, the query anywhere in it.
  const auto found = world.await(world.store.searchCustomers(world.org, "hotel"));
  // The flag tells a search that was allowed from one the caller has no right to make. The last
  // test covers the other value, where the call succeeds but the flag is false.
  EXPECT_TRUE(found.available);
  ASSERT_EQ(found.customers.size(), 1u);
  EXPECT_EQ(found.customers[0].displayName, "Hotel Nad Wisłą");
}

TEST(ProjectsArea, PagesFollowTheCursorToTheEnd) {
  ProjectsAreaWorld world;
  // Sixty new projects and the six active demo ones make 66, more than the 50 a page may hold, so
  // the walk needs two pages. Ids 100 to 159 are all different; a repeated one would replay an
  // earlier create and leave the total short.
  for (int i = 0; i < 60; ++i) {
    world.await(world.store.command("create", 0, world.org,
                                    kit::Json{{"title", "Seria " + std::to_string(i)},
                                              {"status", "planned"},
                                              {"purpose", "internal_project"},
                                              {"customerId", nullptr}},
                                    std::nullopt, requestIdOf(100 + i)));
  }
  std::set<ProjectId> seen;
  std::optional<ProjectId> cursor;
  int pages = 0;
  // The empty cursor of the first round asks for the first page, and each reply supplies the
  // cursor for the next. The limit of five rounds turns a cursor that never runs out into a failed
  // page count instead of an endless loop.
  do {
    const ProjectPageResult page = world.await(world.store.list(world.org, ProjectFilter{}, cursor));
    EXPECT_LE(page.projects.size(), 50u);
    for (const OrganizationProject& project : page.projects) seen.insert(project.projectId);
    cursor = page.nextCursor;
    ++pages;
  } while (cursor && pages < 5);
  EXPECT_EQ(pages, 2);
  // The ids are collected in a set, so a project returned on both pages counts once. Reaching 66
  // therefore means that none was skipped at the page boundary.
  EXPECT_EQ(seen.size(), 66u);
}

TEST(ProjectsArea, ACommandRetriedUnderItsRequestIdIsAppliedOnce) {
  ProjectsAreaWorld world;
  const kit::Json payload{{"title", "Klimatyzacja biura"}, {"status", "planned"},
                          {"purpose", "customer_order"},   {"customerId", demo::kPortalCustomerId},
                          {"startsOn", "2027-02-01"},      {"dueOn", "2027-02-20"}};
  const OrganizationProject created =
      world.await(world.store.command("create", 0, world.org, payload, std::nullopt, requestIdOf(1)));
  // Same id, same payload and still expected revision 0. The reply must be the project from the
  // first call, not a second project and not a revision conflict.
  const OrganizationProject again =
      world.await(world.store.command("create", 0, world.org, payload, std::nullopt, requestIdOf(1)));
  EXPECT_EQ(created.projectId, again.projectId);
  // The payload names no number, so one is assigned: the next after the demo project's PRJ-00012.
  EXPECT_EQ(created.number, "PRJ-00013");
  EXPECT_EQ(created.revision, 1);
  // What the next reader finds in the table: one row, in its organization, at its revision.
  const std::string id(created.projectId.view());
  // Reads the row anew on each call, straight from the backend's table and not through the store,
  // so the later checks see what each command really left behind.
  const auto stored = [&] { return storedRow(*world.backend, "projects", id); };
  expectColumns(stored(), {{"organization_id", kit::Json(demo::kOrganizationId)},
                           {"revision", kit::Json(1)},
                           {"customer_id", kit::Json(demo::kPortalCustomerId)},
                           {"archived_at", kit::Json(nullptr)}});
  EXPECT_EQ(selectRows(*world.backend, "projects", [&](const kit::Json& r) { return textOf(r, "id") == id; })
                .size(),
            1u);
  // An old revision is a conflict; the current one applies and only the keys sent change.
  EXPECT_EQ(world.failure(world.store.command("update", 0, world.org, kit::Json{{"title", "Inny"}},
                                              ProjectId(created.projectId), requestIdOf(2))),
            "projects.revision_conflict");
  // Revision 1 is still current because the refused update before it changed nothing. Applying
  // this one moves the project to 2.
  const OrganizationProject updated =
      world.await(world.store.command("update", 1, world.org, kit::Json{{"title", "Klimatyzacja biura II"}},
                                      ProjectId(created.projectId), requestIdOf(3)));
  EXPECT_EQ(updated.revision, 2);
  EXPECT_EQ(updated.title, "Klimatyzacja biura II");
  expectColumns(stored(), {{"revision", kit::Json(2)}, {"title", kit::Json("Klimatyzacja biura II")}});
  // The update sent only a title, so the customer set at creation must still be there.
  EXPECT_EQ(updated.customerRef->customerId, demo::kPortalCustomerId);
  // A manual number already taken, a customer on an internal project and a reversed range are refused.
  EXPECT_EQ(world.failure(world.store.command("update", 2, world.org, kit::Json{{"number", "PRJ-00012"}},
                                              ProjectId(created.projectId), requestIdOf(4))),
            "projects.invalid_input");
  // Only the purpose is sent, yet the project still has its customer from creation. The command
  // has to be judged on the stored values and the sent ones together, and that combination is not
  // allowed.
  EXPECT_EQ(
      world.failure(world.store.command("update", 2, world.org, kit::Json{{"purpose", "internal_project"}},
                                        ProjectId(created.projectId), requestIdOf(5))),
      "projects.invalid_input");
  // The sent due date of January 1st is compared with the stored start of February 1st, so the
  // range is reversed although the payload holds one date.
  EXPECT_EQ(world.failure(world.store.command("update", 2, world.org, kit::Json{{"dueOn", "2027-01-01"}},
                                              ProjectId(created.projectId), requestIdOf(6))),
            "projects.invalid_input");
  // Expecting revision 2 here also proves that the three refused updates did not raise it.
  // Archiving counts as a change of its own and leads to 3.
  const OrganizationProject archived = world.await(world.store.command(
      "archive", 2, world.org, kit::Json::object(), ProjectId(created.projectId), requestIdOf(7)));
  EXPECT_TRUE(archived.isArchived());
  expectColumns(stored(), {{"revision", kit::Json(3)}});
  // The moment of archiving differs from run to run, so only the presence of a text value is
  // checked.
  EXPECT_TRUE(stored()["archived_at"].isString());
  // Restoring needs the revision that archiving produced, 3, and raises it to 4 instead of going
  // back to an earlier one.
  const OrganizationProject restored = world.await(world.store.command(
      "restore", 3, world.org, kit::Json::object(), ProjectId(created.projectId), requestIdOf(8)));
  EXPECT_FALSE(restored.isArchived());
  expectColumns(stored(), {{"revision", kit::Json(4)}, {"archived_at", kit::Json(nullptr)}});
}

TEST(ProjectsArea, CategoriesAreUniqueByNameAndTheShareFollowsItsRevisions) {
  ProjectsAreaWorld world;
  const auto made = world.await(world.categories.create("Fotowoltaika", world.org, requestIdOf(20)));
  EXPECT_EQ(made.organizationId, world.org.value());
  // The replay returns the category already made. The request id must be recognised before the
  // name is checked, otherwise the retry would be refused as a duplicate of its own result.
  EXPECT_EQ(world.await(world.categories.create("Fotowoltaika", world.org, requestIdOf(20))).id, made.id);
  // A new request id makes this a separate command, and the lower-case spelling still collides:
  // names are compared without regard to case.
  EXPECT_EQ(world.failure(world.categories.create("fotowoltaika", world.org, requestIdOf(21))),
            "projects.category_exists");

  const kit::Json share = world.await(world.shares.read(world.org, ProjectId::require(kFirstProject)));
  EXPECT_EQ(share["revision"], kit::Json(1));
  EXPECT_EQ(share["enabled"], kit::Json(true));
  // This call and the next differ in the fourth argument: 0 is refused and 1 is applied, matching
  // the share revision just read. The refusal is checked as 40001, the PostgreSQL code for a
  // serialization failure.
  EXPECT_EQ(world.failure(world.shares.save(world.org, ProjectId::require(kFirstProject), 1, 0, false,
                                            "Kotłownia", requestIdOf(30))),
            "40001");
  world.await(world.shares.save(world.org, ProjectId::require(kFirstProject), 1, 1, false, "Kotłownia",
                                requestIdOf(31)));
  // Read again from the backend: the one accepted save took the share from revision 1 to 2, and
  // the refused one left no trace in that count.
  const kit::Json saved = world.await(world.shares.read(world.org, ProjectId::require(kFirstProject)));
  EXPECT_EQ(saved["revision"], kit::Json(2));
  EXPECT_EQ(saved["enabled"], kit::Json(false));
  EXPECT_EQ(saved["title"], kit::Json("Kotłownia"));
}

kit::Json org() {
  return kit::Json{{"organization_id_input", demo::kOrganizationId}};
}
kit::Json ofProject(const char* projectId) {
  return kit::Json{{"organization_id_input", demo::kOrganizationId}, {"project_id_input", projectId}};
}
// A create has no project yet, hence the null project id and expected revision 0. Calls that pass
// no request id share number 50; pass another when the id itself is what the case is about.
kit::Json createCommand(kit::Json payload, const std::string& requestId = requestIdOf(50)) {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"project_id_input", nullptr},
                   {"expected_revision_input", 0},
                   {"command_input", "create"},
                   {"payload_input", std::move(payload)},
                   {"request_id_input", requestId}};
}
// Archives the first demo project at revision 1. With the rights in place the call must succeed,
// so the expected revision has to match the demo data.
kit::Json archiveCommand() {
  return kit::Json{{"organization_id_input", demo::kOrganizationId},
                   {"project_id_input", kFirstProject},
                   {"expected_revision_input", 1},
                   {"command_input", "archive"},
                   {"payload_input", kit::Json::object()},
                   {"request_id_input", requestIdOf(51)}};
}
// A valid payload with no customer, as the internal purpose requires. A refusal of it therefore
// comes from the caller's rights and not from the input.
kit::Json internalProject() {
  return kit::Json{{"title", "Porządki"}, {"status", "planned"}, {"purpose", "internal_project"}};
}

void grantTheMember(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  addMemberGrants(backend, keys, 900);
}

TEST(ProjectsArea, OnlyStaffWithTheRightReachTheProjects) {
  // Each row gives a label, a caller, the function called, its arguments and the expected code,
  // with "none" for success. 42501 is PostgreSQL's insufficient privilege, 22023 an invalid
  // parameter value and 22008 a date out of range, which is why February 30th and the year 0
  // differ from the other bad input. An unknown project gets the same 42501 as a forbidden one, so
  // the reply does not reveal whether it exists.
  expectCalls({
      {"the list: anonymous", "anonymous", "list_my_organization_projects", org(), "PGRST301"},
      {"the list: a stranger", "stranger", "list_my_organization_projects", org(), "42501"},
      {"the list: the portal customer", "portal", "list_my_organization_projects", org(), "42501"},
      {"the list: a member without projects.view", "member", "list_my_organization_projects", org(), "42501"},
      {"the list: the owner", "owner", "list_my_organization_projects", org(), "none"},
      {"a project: the portal customer's own", "portal", "get_my_organization_project",
       ofProject(kFirstProject), "42501"},
      {"a project: unknown", "owner", "get_my_organization_project",
       ofProject("b2d4f6a8-0c1e-4000-8000-000000000099"), "42501"},
      {"the categories: the portal customer", "portal", "list_my_project_categories", org(), "42501"},
      {"the share: the portal customer", "portal", "get_my_project_customer_share", ofProject(kFirstProject),
       "42501"},
      {"creating: the portal customer", "portal", "apply_my_organization_project_command_v2",
       createCommand(internalProject()), "42501"},
      {"creating: a blank title", "owner", "apply_my_organization_project_command_v2",
       createCommand(kit::Json{{"title", " "}, {"purpose", "internal_project"}}), "22023"},
      {"creating: an unknown status", "owner", "apply_my_organization_project_command_v2",
       createCommand(kit::Json{{"title", "X"}, {"status", "done"}}), "22023"},
      {"creating: a customer of another organization", "owner", "apply_my_organization_project_command_v2",
       createCommand(kit::Json{{"title", "X"}, {"customerId", "c7a1e3f5-2b4d-4000-8000-000000000099"}}),
       "22023"},
      {"creating: February 30th", "owner", "apply_my_organization_project_command_v2",
       createCommand(kit::Json{{"title", "X"}, {"dueOn", "2027-02-30"}}), "22008"},
      {"creating: the year 0", "owner", "apply_my_organization_project_command_v2",
       createCommand(kit::Json{{"title", "X"}, {"startsOn", "0000-01-01"}}), "22008"},
      {"creating: an 81 code point number", "owner", "apply_my_organization_project_command_v2",
       createCommand(kit::Json{{"title", "X"}, {"number", std::string(81, 'N')}}), "22023"},
      {"creating: the owner", "owner", "apply_my_organization_project_command_v2",
       createCommand(internalProject()), "none"},
      {"a category: a blank name", "owner", "apply_my_project_category_command",
       kit::Json{{"organization_id_input", demo::kOrganizationId},
                 {"category_id_input", nullptr},
                 {"expected_revision_input", 0},
                 {"command_input", "create"},
                 {"name_input", " "},
                 {"request_id_input", requestIdOf(52)}},
       "22023"},
  });
  // A member needs projects.view to read, projects.manage to edit and projects.archive to archive.
  expectCalls(
      {
          {"the list: with projects.view", "member", "list_my_organization_projects", org(), "none"},
          {"creating: without projects.manage", "member", "apply_my_organization_project_command_v2",
           createCommand(internalProject()), "42501"},
          {"archiving: without projects.archive", "member", "apply_my_organization_project_command_v2",
           archiveCommand(), "42501"},
          {"the customers: without customers.view they are unavailable", "member",
           "search_my_organization_project_customers", org(), "none"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        leaveTheMemberViewGrantsOnly(backend);
        // Writes the grants back without customers.view, so the customer search above runs without
        // that right. It still expects "none", because the search answers as unavailable instead
        // of refusing.
        backend.setTable("organization_member_capabilities",
                         kit::Json::array(selectRows(
                             backend, "organization_member_capabilities", [](const kit::Json& row) {
                               return textOf(row, "capability_key") != "customers.view";
                             })));
        grantTheMember(backend, {"projects.view"});
      });
  // The same two commands that were refused above now pass, with the added grants making the
  // difference.
  expectCalls({{"creating: with projects.manage", "member", "apply_my_organization_project_command_v2",
                createCommand(internalProject()), "none"},
               {"archiving: with projects.archive", "member", "apply_my_organization_project_command_v2",
                archiveCommand(), "none"}},
              [](kit::backend::testing::FakeBackend& backend) {
                grantTheMember(backend, {"projects.view", "projects.manage", "projects.archive"});
              });
  // A request id of another organization is not this one's.
  expectCalls({{"a request id of another organization", "owner", "apply_my_organization_project_command_v2",
                createCommand(internalProject(), requestIdOf(60)), "22023"}},
              [](kit::backend::testing::FakeBackend& backend) {
                // The command log already holds id 60 under the second organization. The owner's
                // create with that id must be refused: replaying would hand over another
                // organization's entry, and treating the id as new would ignore that it is taken.
                appendRow(backend, "project_commands",
                          kit::Json{{"id", requestIdOf(60)},
                                    {"organization_id", demo::kSecondOrganizationId},
                                    {"kind", "project create"},
                                    {"reply", nullptr}});
              });
}

// Sets up the backend by hand because the member's grants must be changed before the sign-in. It
// checks the content of the reply, where the call table above checks only its code.
TEST(ProjectsArea, TheCustomerSearchOfAMemberWithoutCustomersIsUnavailableAndEmpty) {
  kit::ManualEventLoop loop;
  auto backend = seededAreas();
  auto client = kit::backend::Client::create(backend->config(), backend);
  // Clearing the table first leaves projects.view as the only grant, so customers.view is
  // certainly absent.
  backend->setTable("organization_member_capabilities", kit::Json::array({}));
  grantTheMember(*backend, {"projects.view"});
  signInAs(*backend, *client, loop, "member");
  projects::SupabaseProjectStore store(client);
  auto result = store.searchCustomers(OrganizationId::require(demo::kOrganizationId), "");
  loop.runUntilIdle();
  // The result is filled in while the loop runs, so it is asserted before its value is read. It is
  // a success with the flag off, which lets a caller tell a missing right from a search that found
  // nobody.
  ASSERT_TRUE(result.hasValue());
  EXPECT_FALSE(result.value().available);
  EXPECT_TRUE(result.value().customers.empty());
}

}  // namespace

}  // namespace talvaris::localbackend
