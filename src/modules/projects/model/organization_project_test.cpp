// The project reader in its check order, the customer reference and category readers, and equality by ids.
#include "src/modules/projects/model/organization_project.h"

#include <gtest/gtest.h>

#include "kit/json/testing/reply_checks.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::projects {
namespace {

// Tests the project reader by taking one valid object and changing it, mostly a single member at a
// time, so that the expected message can be put down to that change. readFailure turns a read into
// text, empty when the object is accepted. Further tests cover the precedence of the purpose, the
// optional members, equality and hash by ids, the customer reference read on its own, and the key
// that an error is mapped to.
constexpr const char* kModelOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
constexpr const char* kModelProject = "0f3e2d1c-4b5a-4c6d-9e8f-000000000001";
constexpr const char* kModelCustomer = "c7a1e3f5-2b4d-4f6a-8c0e-1d3f5a7b9c01";

// This object must itself be accepted, or a refusal after a change would prove nothing. It carries
// a customer and a category so that their nested members can be changed. Description, site
// address, address components and archive time are left out, which also shows that they may be
// absent. Start and due date are the same day, the edge of the allowed range.
kit::Json validProject() {
  return kit::Json{{"schemaVersion", 1},
                   {"projectId", kModelProject},
                   {"organizationId", kModelOrg},
                   {"number", "R-000001"},
                   {"title", "Hala"},
                   {"revision", 2},
                   {"status", "planned"},
                   {"purpose", "customer_order"},
                   {"customerRef", kit::Json{{"customerId", kModelCustomer}, {"displayName", "Kowalski"}}},
                   {"categoryRef", kit::Json{{"id", "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d"},
                                             {"organizationId", kModelOrg},
                                             {"name", "Hale"},
                                             {"revision", 1}}},
                   {"startsOn", "2025-05-10"},
                   {"dueOn", "2025-05-10"},
                   {"createdAt", "2025-05-01T08:00:00Z"},
                   {"updatedAt", "2025-05-02T08:00:00Z"}};
}

// The project that was read is dropped; only the failure text counts.
std::string readFailure(const kit::Json& value) {
  return kit::testing::failureOf([&] { (void)OrganizationProject::fromJson(value); });
}

TEST(OrganizationProjectReader, RefusesEachBrokenRuleWithItsMessageInCheckOrder) {
  // The longest title allowed, the counterpart of the 241 characters in the first row; it is read
  // after the table and must pass.
  const std::string title240(240, 'a');
  // The valid customer of the base object stays in place, so neither member is wrong alone, only
  // the two together.
  const kit::Json internalWithCustomer =
      kit::testing::jsonWith(validProject(), {"purpose"}, "internal_project");
  // A row holds its name, the path of the member, the new value and the message; a path of two
  // parts reaches into a nested object. Texts are tried one unit past their limits: 241, 8001 and
  // 1001. The message depends on where a fault is found: a padded projectId fails the reader's own
  // checks, a padded customerId fails in the customer reader. A customer that is no object is
  // refused before that reader runs, hence the projection message.
  kit::testing::expectChangesRefused(
      validProject(),
      {
          {"title of 241", {"title"}, std::string(241, 'a'), "Invalid project projection"},
          {"blank title", {"title"}, "   ", "Invalid project projection"},
          {"blank number", {"number"}, " ", "Invalid project projection"},
          {"schema 2", {"schemaVersion"}, 2, "Invalid project projection"},
          {"schema as text", {"schemaVersion"}, "1", "Invalid project projection"},
          {"revision 0", {"revision"}, 0, "Invalid project projection"},
          {"malformed project id", {"projectId"}, "not-a-uuid", "Invalid project projection"},
          {"padded project id",
           {"projectId"},
           std::string(" ") + kModelProject,
           "Invalid project projection"},
          {"project id of version 0",
           {"projectId"},
           "0f3e2d1c-4b5a-0c6d-9e8f-000000000001",
           "Invalid project projection"},
          {"padded organization id",
           {"organizationId"},
           std::string(kModelOrg) + "\t",
           "Invalid project projection"},
          {"organization id of no variant",
           {"organizationId"},
           "5b1f0c2a-7d3e-4a61-7c8b-2e4f6a8d0c01",
           "Invalid project projection"},
          {"padded category id",
           {"categoryRef", "id"},
           "a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d ",
           "Invalid project category"},
          {"padded category organization",
           {"categoryRef", "organizationId"},
           std::string(" ") + kModelOrg,
           "Invalid project category"},
          {"description of 8001", {"description"}, std::string(8001, 'd'), "Invalid project projection"},
          {"site address of 1001", {"siteAddress"}, std::string(1001, 's'), "Invalid project projection"},
          {"unknown purpose", {"purpose"}, "other", "Invalid project purpose"},
          {"customer not an object", {"customerRef"}, "x", "Invalid project projection"},
          {"archivedAt a number", {"archivedAt"}, 5, "Invalid project projection"},
          {"category of another organization",
           {"categoryRef", "organizationId"},
           "6c2a1d3b-8e4f-4b72-8d9c-3f5a7b9e1d02",
           "Invalid project category scope"},
          {"category name blank", {"categoryRef", "name"}, " ", "Invalid project category"},
          {"malformed date", {"startsOn"}, "2025-5-10", "Invalid project date"},
          {"due before start", {"dueOn"}, "2025-05-09", "Invalid project date range"},
          {"address not an object", {"siteAddressComponents"}, "Długa 5", "Invalid postal address"},
          {"address field a number",
           {"siteAddressComponents"},
           kit::Json{{"city", 5}},
           "Invalid postal address field"},
          {"unknown status", {"status"}, "open", "Invalid project status"},
          {"customer revision 0", {"customerRef", "revision"}, 0, "Invalid project customer reference"},
          {"customer id malformed",
           {"customerRef", "customerId"},
           "c-1",
           "Invalid project customer reference"},
          {"customer id padded",
           {"customerRef", "customerId"},
           std::string(kModelCustomer) + " ",
           "Invalid project customer reference"},
      },
      readFailure);
  // Here the members are removed, not replaced. A missing status reaches its parser as null and
  // gets the parser's message, while the other three fail in the reader's own checks.
  kit::testing::expectMembersRequired(validProject(),
                                      {{"updatedAt", "Invalid project projection"},
                                       {"createdAt", "Invalid project projection"},
                                       {"schemaVersion", "Invalid project projection"},
                                       {"status", "Invalid project status"}},
                                      readFailure);
  // Each 'a' is one UTF-16 unit, so this title lies exactly on the limit.
  EXPECT_EQ(readFailure(kit::testing::jsonWith(validProject(), {"title"}, title240)), "");
  EXPECT_EQ(readFailure(internalWithCustomer), "Invalid project projection");
}

TEST(OrganizationProjectReader, NamesAnUnknownPurposeBeforeAnyOtherFault) {
  kit::Json value = kit::testing::jsonWith(validProject(), {"purpose"}, "other");
  // Schema version 2 alone gives "Invalid project projection", as the table above shows. With both
  // faults present the purpose decides, which pins its place as the first check.
  value = kit::testing::jsonWith(value, {"schemaVersion"}, 2);
  EXPECT_EQ(readFailure(value), "Invalid project purpose");
}

TEST(OrganizationProjectReader, AcceptsOptionalShapesAndKeepsTextsAsReceived) {
  kit::Json internal = kit::testing::jsonWith(validProject(), {"purpose"}, "internal_project");
  // The base object has a customer, which an internal project may not have. A JSON null is enough
  // to remove it, as is the null archive time below.
  internal = kit::testing::jsonWith(internal, {"customerRef"}, nullptr);
  internal = kit::testing::jsonWith(internal, {"archivedAt"}, nullptr);
  internal = kit::testing::jsonWith(internal, {"title"}, "  Hala  ");
  const OrganizationProject project = OrganizationProject::fromJson(internal);
  EXPECT_TRUE(project.isInternal());
  EXPECT_FALSE(project.customerRef);
  EXPECT_FALSE(project.isArchived());
  // Blanks at the ends matter only for the test that a title is not blank; the stored text keeps
  // them.
  EXPECT_EQ(project.title, "  Hala  ");

  // Without a purpose the rule against a customer does not apply, since an empty optional is not
  // equal to internalProject, so the customer is kept.
  const OrganizationProject legacy =
      OrganizationProject::fromJson(kit::testing::jsonWithout(validProject(), {"purpose"}));
  EXPECT_FALSE(legacy.purpose);
  ASSERT_TRUE(legacy.customerRef);
  EXPECT_EQ(legacy.customerRef->displayName, "Kowalski");
  // Both dates are 2025-05-10: the range check refuses only a due date before the start.
  EXPECT_EQ(legacy.startsOn, legacy.dueOn);
}

TEST(OrganizationProject, IsTheSameProjectWhateverItsRevision) {
  const OrganizationProject older = OrganizationProject::fromJson(validProject());
  const OrganizationProject newer =
      OrganizationProject::fromJson(kit::testing::jsonWith(validProject(), {"revision"}, 9));
  // The two differ in their revision alone, 2 against 9, and operator== does not look at it.
  EXPECT_EQ(older, newer);
  // Equal projects must hash alike, or a hashed container could hold the same project twice.
  EXPECT_EQ(OrganizationProjectHash{}(older), OrganizationProjectHash{}(newer));
  // Same organization, but the project id differs in its last digit, which is enough to make it
  // another project. Its hash is not compared, as different projects may share one.
  const OrganizationProject other = OrganizationProject::fromJson(
      kit::testing::jsonWith(validProject(), {"projectId"}, "0f3e2d1c-4b5a-4c6d-9e8f-000000000002"));
  EXPECT_FALSE(older == other);
}

TEST(ProjectCustomerRefReader, AcceptsAMissingRevision) {
  // Neither a revision nor a project around the reference is needed: the reader works on the bare
  // object.
  EXPECT_EQ(ProjectCustomerRef::fromJson(kit::Json{{"customerId", kModelCustomer}, {"displayName", "K"}})
                .customerId,
            kModelCustomer);
  // A revision that is present is still checked: 0 is refused although leaving it out is accepted.
  EXPECT_EQ(kit::testing::failureOf([] {
              (void)ProjectCustomerRef::fromJson(
                  kit::Json{{"customerId", kModelCustomer}, {"displayName", "K"}, {"revision", 0}});
            }),
            "Invalid project customer reference");
}

// The code decides, not the exception type: "projects.unavailable" is a ProjectFailure just like
// the denied one, yet it gives "unconfirmed".
TEST(ProjectErrorKey, GivesUnconfirmedForEverythingButTheDefiniteCodes) {
  struct Row {
    const char* name;
    std::exception_ptr error;
    const char* key;
  };
  // The first three rows are the codes with a key of their own. The last two are errors of other
  // types, which must end in "unconfirmed" as well.
  const Row rows[] = {
      {"denied", std::make_exception_ptr(ProjectFailure("projects.access_denied")), "denied"},
      {"conflict", std::make_exception_ptr(ProjectFailure("projects.revision_conflict")), "changed"},
      {"invalid", std::make_exception_ptr(ProjectFailure("projects.invalid_input")), "invalid"},
      {"unavailable", std::make_exception_ptr(ProjectFailure("projects.unavailable")), "unconfirmed"},
      {"format error", std::make_exception_ptr(kit::FormatError("Invalid projects page")), "unconfirmed"},
      {"state error", std::make_exception_ptr(kit::StateError("stale")), "unconfirmed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(projectErrorKey(row.error), row.key);
  }
}

}  // namespace
}  // namespace talvaris::projects
