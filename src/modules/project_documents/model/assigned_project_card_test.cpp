// The assigned card's reader: which keys it allows, the order and page rules of both lists, and which
// documents an assignee may be shown.
#include "src/modules/project_documents/model/assigned_project_card.h"

#include <gtest/gtest.h>

#include "src/modules/project_documents/testing/project_document_json.h"

namespace talvaris::project_documents {
namespace {

using kit::Json;
using projects::testing::workStageJson;
using projects::testing::workTaskJson;
using projects::testing::workUuidOf;
using namespace testing;

// Runs the card reader on cards that must be accepted and on a table of cards that must be
// refused. The helpers build numbered lists of work items and documents, and this one turns a
// refusal into its message so that rows can be compared as text. Since the reader stops at its
// first broken rule, the message also shows which check was reached.
std::string cardFailure(const Json& value) {
  try {
    (void)AssignedProjectCard::fromJson(value);
    return "";
  } catch (const kit::FormatError& error) {
    // Only `kit::FormatError` is turned into text; an exception of another type escapes and fails
    // the test.
    return error.what();
  }
}

// Numbered from 1 in rising order, so the list meets the order rule and its length is what a case
// varies: 49 is a short page, 50 a full one, 51 too many.
std::vector<Json> tasks(int count) {
  std::vector<Json> list;
  for (int i = 1; i <= count; ++i) list.push_back(workTaskJson(i));
  return list;
}

// The same numbering for documents that an assignee may see, so a size case is not refused for
// sharing or order.
std::vector<Json> sharedDocuments(int count) {
  std::vector<Json> list;
  for (int i = 1; i <= count; ++i) list.push_back(sharedDocumentJson(i));
  return list;
}

// Replaces only the current version of a document that is otherwise fit to be shown, so a refusal
// can be traced to the state.
Json documentWithVersionState(int n, const char* state) {
  return withMember(sharedDocumentJson(n), "currentVersion",
                    versionJson(n, "plan bytes", "application/pdf", state));
}

TEST(AssignedProjectCardReader, ReadsTheProjectItsWorkAndItsSharedDocuments) {
  // One stage and one task share the list, because the card's work plan holds both in a single
  // order by id.
  const AssignedProjectCard card = AssignedProjectCard::fromJson(
      assignedCardJson({workStageJson(1), workTaskJson(2, "blocked")}, {sharedDocumentJson(1)}));
  EXPECT_EQ(card.project.projectId, projectUuidOf(1));
  EXPECT_EQ(card.project.siteAddress, "ul. Przemysłowa 12, 00-001 Warszawa");
  // The reader refuses a project that has this key at all, so an accepted card cannot carry a
  // customer.
  EXPECT_FALSE(card.project.customerRef);
  ASSERT_EQ(card.workItems.size(), 2u);
  EXPECT_EQ(card.workItems[1].status, projects::ProjectTaskStatus::blocked);
  ASSERT_EQ(card.documents.size(), 1u);
  EXPECT_EQ(card.documents[0].documentId, documentUuidOf(1));
  // Two work items do not fill a page, so no cursor could be accepted here.
  EXPECT_FALSE(card.nextWork);
  EXPECT_FALSE(card.nextDocument);

  // The upper edge of what is accepted: both lists hold exactly 50 entries and each cursor names
  // the 50th.
  const AssignedProjectCard full = AssignedProjectCard::fromJson(
      assignedCardJson(tasks(50), sharedDocuments(50), Json(workUuidOf(50)), Json(documentUuidOf(50))));
  EXPECT_EQ(full.nextWork, workUuidOf(50));
  EXPECT_EQ(full.nextDocument, documentUuidOf(50));
  // Absent cursors are none, as null ones are.
  EXPECT_FALSE(AssignedProjectCard::fromJson(
                   withoutMember(withoutMember(assignedCardJson({}, {}), "nextWork"), "nextDocument"))
                   .nextWork);
}

TEST(AssignedProjectCardReader, RefusesWhatAnAssigneeMayNotBeShown) {
  // A card with one work item and one document, from which the envelope and project rows each
  // change a single member.
  const Json base = assignedCardJson({workTaskJson(1)}, {sharedDocumentJson(1)});
  // Kept separate because the project rows change a member inside it and then put the result back
  // into `base`.
  const Json project = operationalProjectJson();
  // The rows follow the reader's steps: envelope, project keys, the parts' own readers, cursors,
  // order, and last scope and pages. The customer row uses null to show that the key itself is
  // refused, not its value.
  const struct {
    const char* name;
    // Where a card could break several rules, the earliest decides. A work item listed twice fails
    // on order, before scope is looked at; the cursor "next" fails as an identity, before its page
    // is considered.
    Json value;
    // Scope, size, sharing and cursor faults share one message, so those rows must isolate the
    // fault by their data. The cursor with 49 items names the last one correctly and fails on size
    // alone; the one naming the first of 50 fails on the id alone. The 51 items are in order and
    // in scope, so only their number is wrong.
    const char* failure;
  } cases[] = {
      {"not an object", Json::array(), "Invalid document object"},
      {"schema version 2", withMember(base, "schemaVersion", 2), "Invalid assigned card"},
      {"schema version as text", withMember(base, "schemaVersion", "1"), "Invalid assigned card"},
      {"no schema version", withoutMember(base, "schemaVersion"), "Invalid assigned card"},
      {"an unknown top-level key", withMember(base, "budget", Json::object()), "Invalid assigned card"},
      {"work items not a list", withMember(base, "workItems", Json::object()), "Invalid assigned card"},
      {"no documents", withoutMember(base, "documents"), "Invalid assigned card"},
      {"the project not an object", withMember(base, "project", "p"), "Invalid document object"},
      {"the project with a customer",
       withMember(base, "project", withMember(project, "customerRef", nullptr)),
       "Invalid operational project fields"},
      {"the project with a category",
       withMember(base, "project",
                  withMember(project, "categoryRef", Json{{"id", projects::testing::kCategory}})),
       "Invalid operational project fields"},
      {"the project with a structured address",
       withMember(base, "project", withMember(project, "siteAddressComponents", Json::object())),
       "Invalid operational project fields"},
      {"the project broken", withMember(base, "project", withMember(project, "title", "")),
       "Invalid project projection"},
      {"a work item not an object", assignedCardJson({Json(1)}, {}), "Invalid work plan object"},
      {"a document not an object", assignedCardJson({}, {Json("d")}), "Invalid document object"},
      {"a work cursor that is no id", assignedCardJson(tasks(50), {}, Json("next")),
       "Invalid document identity"},
      {"a document cursor that is a number", assignedCardJson({}, sharedDocuments(50), nullptr, Json(50)),
       "Invalid document identity"},
      {"work items descending", assignedCardJson({workTaskJson(2), workTaskJson(1)}, {}),
       "Invalid assigned page order"},
      {"a work item twice", assignedCardJson({workTaskJson(1), workTaskJson(1)}, {}),
       "Invalid assigned page order"},
      {"documents descending", assignedCardJson({}, {sharedDocumentJson(2), sharedDocumentJson(1)}),
       "Invalid assigned page order"},
      {"51 work items", assignedCardJson(tasks(51), {}), "Invalid assigned page scope"},
      {"51 documents", assignedCardJson({}, sharedDocuments(51)), "Invalid assigned page scope"},
      {"a work item of another project", assignedCardJson({workTaskJson(1, "todo", kOrg, 2)}, {}),
       "Invalid assigned page scope"},
      {"a work item of another organization", assignedCardJson({workTaskJson(1, "todo", kOtherOrg)}, {}),
       "Invalid assigned page scope"},
      {"an archived work item",
       assignedCardJson({withMember(workTaskJson(1), "archivedAt", "2025-05-03T08:00:00Z")}, {}),
       "Invalid assigned page scope"},
      {"a document of another project", assignedCardJson({}, {sharedDocumentJson(1, kOrg, 2)}),
       "Invalid assigned page scope"},
      {"a document not shared", assignedCardJson({}, {documentJson(1)}), "Invalid assigned page scope"},
      {"an archived document",
       assignedCardJson({}, {withMember(sharedDocumentJson(1), "archivedAt", "2026-11-30T11:00:00Z")}),
       "Invalid assigned page scope"},
      {"an agreement", assignedCardJson({}, {withMember(sharedDocumentJson(1), "kind", "agreement")}),
       "Invalid assigned page scope"},
      {"a pending version", assignedCardJson({}, {documentWithVersionState(1, "pending")}),
       "Invalid assigned page scope"},
      {"no current version",
       assignedCardJson({}, {withMember(sharedDocumentJson(1), "currentVersion", nullptr)}),
       "Invalid assigned page scope"},
      {"a work cursor with 49 items", assignedCardJson(tasks(49), {}, Json(workUuidOf(49))),
       "Invalid assigned page scope"},
      {"a work cursor naming the first item", assignedCardJson(tasks(50), {}, Json(workUuidOf(1))),
       "Invalid assigned page scope"},
      {"a document cursor with 49 documents",
       assignedCardJson({}, sharedDocuments(49), nullptr, Json(documentUuidOf(49))),
       "Invalid assigned page scope"},
      {"a document cursor naming another id",
       assignedCardJson({}, sharedDocuments(50), nullptr, Json(documentUuidOf(51))),
       "Invalid assigned page scope"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure, which matters here because many rows expect the same message.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cardFailure(c.value), c.failure);
  }
}

}  // namespace
}  // namespace talvaris::project_documents
