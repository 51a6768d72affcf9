// The project documents area of the local stand-in backend: the documents of the demo projects with their
// versions, the three document calls and the "project-documents" function, which keeps each version's
// bytes in storage with its SHA-256 (document_files.h; its fault mode makes receipts and downloads wrong).
// Reads need "projects.view"; uploads and metadata "projects.manage"; archiving and restoring
// "projects.archive"; owners hold every capability. An archived project or document takes no change,
// uploads count against the organization's file budget (P5175 none, P5176 full), and every write is
// replayed under its request id. A worker assigned to a project reads its card
// (get_my_assigned_project_card_v2: the operational facts, the work plan and the documents shared with
// assignees) and downloads those documents' current verified versions with "projects.view_assigned" and an
// open assignment of their own active worker; nobody else gets those bytes without "projects.view".
#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/document_files.h"
#include "localbackend/areas/owned_documents.h"
#include "localbackend/areas/project_rows.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
// A named namespace of its own: the areas are compiled together, and their helpers share names.
namespace project_documents_area {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

// These names serve the descriptor below as well as the seeding, hasTable and selectRows calls, so
// a rename here reaches both the shared document code and this area's own queries.
constexpr const char* kDocuments = "project_documents";
constexpr const char* kVersions = "project_document_versions";
constexpr const char* kDocumentCommands = "project_document_commands";
constexpr const char* kPrefix = "project_documents";
// Handed to the shared owned-document helpers and to the base class, so seeding, listing, the
// assignee card and downloads work on the same tables. It is constexpr, so it is already
// initialized when the namespace-scope kArea is constructed from it.
constexpr OwnedDocuments kTables{.documents = kDocuments,
                                 .versions = kVersions,
                                 .commands = kDocumentCommands,
                                 .bucket = "project-documents",
                                 .prefix = kPrefix,
                                 .ownerColumn = "project_id",
                                 .ownerParameter = "project_id_input",
                                 .ownerHeader = "x-project-id",
                                 .view = "projects.view",
                                 .manage = "projects.manage",
                                 .archive = "projects.archive",
                                 .getRpc = "get_my_project_documentation_v1",
                                 .commandRpc = "apply_my_project_document_command",
                                 .function = "project-documents",
                                 .operationHeader = "x-project-operation"};
// The assignee card uses the page size of the shared document code instead of one of its own.
constexpr std::size_t kPage = kOwnedDocumentPage;

// The seeded documents refer to their project, stage and specialty through these three helpers, so
// the prefixes have to match the ids under which those rows are stored; otherwise the lookups by
// id find nothing.
std::string documentsDemoProjectId(int n) {
  return demoUuid("b2d4f6a8-0c1e", n);
}
std::string documentsDemoStageId(int n) {
  return demoUuid("d4e6f8a0-2c4e", n);
}
std::string documentsDemoSpecialtyId(int n) {
  return demoUuid("a6c8e0b2-4d6f", n);
}
std::string demoDocumentId(int n) {
  return demoUuid("c8e0a2b4-6d8f", n);
}

// The lookup is tied to the project, so the id of another project's item is treated as unknown. It
// does not look at the kind: callers that need a stage check for "stage" themselves.
std::optional<Json> workItem(const FakeBackend& backend, const std::string& projectId,
                             const std::string& id) {
  return rowOf(backend, "project_work_items", id, "project_id", projectId);
}

std::optional<Json> specialtyRow(const FakeBackend& backend, const std::string& projectId,
                                 const std::string& id) {
  return rowOf(backend, "project_specialties", id, "project_id", projectId);
}

// --- Wire shapes ----------------------------------------------------------------------------------------

Json documentJsonOf(const FakeBackend& backend, const Json& row) {
  // The project id comes from the row itself, so stage and specialties are resolved inside the
  // document's own project whichever call asked for the JSON.
  const std::string projectId = textOf(row, "project_id");
  Json stage(nullptr);
  // Without a matching work item the stage stays null instead of failing the whole document. An
  // archived stage is still listed, marked by its flag, so a document keeps showing where it
  // belongs.
  if (const std::optional<Json> item = workItem(backend, projectId, textOf(row, "stage_id")))
    stage = Json{{"itemId", (*item)["id"]},
                 {"title", (*item)["title"]},
                 {"archived", !(*item)["archived_at"].isNull()}};
  kit::JsonArrayBuilder specialties;
  // Follows the order stored in the row and leaves out ids that no longer resolve, so the result
  // can be shorter than specialty_ids. The column must hold an array, which is why new and seeded
  // rows start with an empty one and not with null.
  for (const Json& id : row["specialty_ids"].elements()) {
    if (const std::optional<Json> specialty = specialtyRow(backend, projectId, std::string(id.asString())))
      specialties.push(Json{{"specialtyId", (*specialty)["id"]},
                            {"name", (*specialty)["name"]},
                            {"archived", !(*specialty)["archived_at"].isNull()}});
  }
  return Json{{"documentId", row["id"]},
              {"organizationId", row["organization_id"]},
              {"projectId", row["project_id"]},
              {"title", row["title"]},
              {"revision", row["revision"]},
              {"kind", row["kind"]},
              {"sharedWithAssignees", row["shared_with_assignees"]},
              {"specialties", std::move(specialties).build()},
              {"stage", stage},
              {"purposes", row["purposes"]},
              {"createdAt", row["created_at"]},
              {"updatedAt", row["updated_at"]},
              {"archivedAt", row["archived_at"]},
              {"currentVersion", currentVersionJson(backend, kTables, textOf(row, "id"))}};
}

// Exact, case-sensitive comparison; elements that are not strings are passed over. The list call
// uses it for both the specialty and the purpose filter.
bool hasText(const Json& list, const std::string& text) {
  for (const Json& item : list.elements()) {
    if (item.isString() && item.asString() == text) return true;
  }
  return false;
}

// --- Assignees ------------------------------------------------------------------------------------------

// Whether the signed-in caller holds `capability` in the organization (owners hold every one).
bool callerMay(const FakeBackend& backend, const CallContext& context, const std::string& organization,
               const std::string& capability) {
  const std::string caller = requireCaller(context);
  const MembershipOf membership = membershipOf(backend, caller, organization);
  if (membership.role == "owner") return true;
  // Any role other than owner or member ends here with no capability, before the member's keys are
  // read.
  if (membership.role != "member") return false;
  const std::vector<std::string> keys = memberCapabilityKeys(backend, caller, organization);
  return std::find(keys.begin(), keys.end(), capability) != keys.end();
}

// Refused with 42501 unless the caller may see assigned projects and their own active worker of the
// organization has an open assignment (not archived, not cancelled) to the project.
void requireAssignee(const FakeBackend& backend, const CallContext& context, const std::string& organization,
                     const std::string& projectId) {
  // Each failed condition in this function gives the same code and message, so the reply does not
  // tell the caller which one was missing. The code after a refusal counts on refuse not
  // returning.
  if (!callerMay(backend, context, organization, "projects.view_assigned"))
    refuse("42501", "not an assignee");
  const std::string caller = requireCaller(context);
  // Assignments live in tables this area does not create. If either is absent there can be no open
  // assignment, so the answer is a refusal and the queries below are not run.
  if (!backend.hasTable("organization_workers") || !backend.hasTable("workforce_assignments"))
    refuse("42501", "not an assignee");
  // A caller may match several worker rows of the organization; the first one with an open
  // assignment to the project is enough. Archived workers are filtered out, so an assignment left
  // on an archived worker opens nothing.
  for (const Json& worker : selectRows(backend, "organization_workers", [&](const Json& r) {
         return textOf(r, "organization_id") == organization && textOf(r, "profile_id") == caller &&
                r["archived_at"].isNull();
       })) {
    const std::string workerId = textOf(worker, "id");
    // The target is a namespace plus an id, and both must match: an assignment with the same
    // target_id under a namespace other than "projects" does not count.
    if (!selectRows(backend, "workforce_assignments", [&](const Json& r) {
           return textOf(r, "organization_id") == organization && textOf(r, "worker_id") == workerId &&
                  textOf(r, "target_namespace") == "projects" && textOf(r, "target_id") == projectId &&
                  r["archived_at"].isNull() && textOf(r, "status") != "cancelled";
         }).empty())
      return;
  }
  refuse("42501", "not an assignee");
}

// What an assignee's card lists: shared, not archived, no agreement, its current version verified.
bool shownToAssignees(const FakeBackend& backend, const Json& row) {
  // Comparing with Json(true) means a missing or non-boolean flag counts as not shared. The
  // agreement test repeats a rule that applyMetadata also enforces, so a row written straight into
  // the table with both set stays hidden too. These checks on the row come before the version
  // lookups.
  if (row["shared_with_assignees"] != Json(true) || !row["archived_at"].isNull() ||
      textOf(row, "kind") == "agreement")
    return false;
  // The first version in the list is taken as the current one, here and in downloadDocument. A
  // document without versions is not shown, and the early return also keeps front() from being
  // called on an empty vector.
  const std::vector<Json> versions = ownedDocumentVersions(backend, kTables, textOf(row, "id"));
  if (versions.empty()) return false;
  // A version whose file record cannot be found is treated like an unverified one: the document is
  // left off the card, and the call does not fail.
  const std::optional<DocumentFileVersion> file =
      documentFileVersion(backend, textOf(versions.front(), "file_version_id"));
  return file && file->verified;
}

// The project's operational facts: no customer, category or structured address.
Json operationalProjectJson(const Json& row) {
  return Json{{"schemaVersion", 1},
              {"projectId", row["id"]},
              {"organizationId", row["organization_id"]},
              {"number", row["number"]},
              {"revision", row["revision"]},
              {"title", row["title"]},
              {"description", row["description"]},
              {"purpose", row["purpose"]},
              {"siteAddress", row["site_address"]},
              {"status", row["status"]},
              {"startsOn", row["starts_on"]},
              {"dueOn", row["due_on"]},
              {"archivedAt", row["archived_at"]},
              {"createdAt", row["created_at"]},
              {"updatedAt", row["updated_at"]}};
}

// Rows by id after the cursor, a page of 50 and the next cursor when more follow.
std::pair<std::vector<Json>, Json> assignedPageOf(std::vector<Json> rows,
                                                  const std::optional<std::string>& after) {
  // The cursor is an id compared as text, so the rows must be sorted by that same text. With any
  // other order the skip below would drop or repeat rows between pages.
  std::sort(rows.begin(), rows.end(),
            [](const Json& a, const Json& b) { return textOf(a, "id") < textOf(b, "id"); });
  std::vector<Json> page;
  for (const Json& row : rows) {
    // Strictly greater, so the row named by the cursor is not sent twice. Since ids are compared
    // and not looked up, paging continues correctly even if that row has been archived or unshared
    // in the meantime.
    if (after && !(*after < textOf(row, "id"))) continue;
    page.push_back(row);
  }
  Json next(nullptr);
  // The page first collects everything after the cursor, and a size above the limit shows that
  // more follows. With 120 rows the calls return 50, 50 and 20, the last with a null cursor;
  // exactly 50 remaining rows also give null, so no empty page follows.
  if (page.size() > kPage) {
    page.resize(kPage);
    // Read after the cut, so it is the last id actually sent; taken before the resize it would be
    // the last id of the whole list, and the rows between would be skipped.
    next = page.back()["id"];
  }
  return {std::move(page), std::move(next)};
}

Json assignedProjectCard(const FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  const std::string projectId = requiredTextParam(params, "project_id_input");
  // Work items and documents are paged independently, each with its own cursor. Every call returns
  // a page of both, so leaving one cursor out while following the other starts that list again
  // from its beginning.
  const std::optional<std::string> afterWork = optionalTextParam(params, "after_work_input");
  const std::optional<std::string> afterDocument = optionalTextParam(params, "after_document_input");
  // Runs before the project is looked up, so a caller without an assignment gets the 42501 refusal
  // whether or not the project exists.
  requireAssignee(backend, context, organization, projectId);
  const Json project = organizationProject(backend, organization, projectId);
  // A missing table reads as an empty list, so the card still answers with the project's facts
  // when no work items were set up.
  auto [items, nextWork] = assignedPageOf(backend.hasTable(kProjectWorkItems)
                                              ? selectRows(backend, kProjectWorkItems,
                                                           [&](const Json& r) {
                                                             return textOf(r, "project_id") == projectId &&
                                                                    r["archived_at"].isNull();
                                                           })
                                              : std::vector<Json>{},
                                          afterWork);
  // The visibility test is part of the row filter and runs before paging. Hidden documents
  // therefore take no place on a page, and no cursor can carry the id of one.
  auto [documents, nextDocument] = assignedPageOf(
      backend.hasTable(kDocuments) ? selectRows(backend, kDocuments,
                                                [&](const Json& r) {
                                                  return textOf(r, "project_id") == projectId &&
                                                         shownToAssignees(backend, r);
                                                })
                                   : std::vector<Json>{},
      afterDocument);
  kit::JsonArrayBuilder work;
  for (const Json& row : items) work.push(projectWorkItemJson(backend, row));
  kit::JsonArrayBuilder shared;
  for (const Json& row : documents) shared.push(documentJsonOf(backend, row));
  return Json{{"schemaVersion", 1},
              {"project", operationalProjectJson(project)},
              {"workItems", std::move(work).build()},
              {"documents", std::move(shared).build()},
              {"nextWork", nextWork},
              {"nextDocument", nextDocument}};
}

// --- Calls ----------------------------------------------------------------------------------------------

Json listDocuments(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  // The project is looked up right after this for its refusal alone and the row is dropped: the
  // project must belong to the caller's organization, because the query below filters by project
  // id only.
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const bool includeArchived = flagParam(params, "include_archived_input");
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  const std::optional<std::string> stage = optionalTextParam(params, "stage_id_input");
  const std::optional<std::string> specialty = optionalTextParam(params, "specialty_id_input");
  const std::optional<std::string> purpose = optionalTextParam(params, "purpose_input");
  // An unknown purpose is refused, where the filter would otherwise return an empty list that
  // looks like a real answer. An unknown stage or specialty id gets no such check and simply
  // matches nothing.
  if (purpose && *purpose != "project" && *purpose != "visualization" && *purpose != "offer")
    refuse("22023", "unknown purpose");
  std::vector<Json> rows = backend.hasTable(kDocuments)
                               ? selectRows(backend, kDocuments,
                                            [&](const Json& r) {
                                              // The filters combine with "and": a document must
                                              // pass each one that was given. With a stage and the
                                              // purpose "offer", a document on that stage marked
                                              // only "project" is left out.
                                              if (textOf(r, "project_id") != projectId) return false;
                                              if (!includeArchived && !r["archived_at"].isNull())
                                                return false;
                                              if (stage && textOf(r, "stage_id") != *stage) return false;
                                              if (specialty && !hasText(r["specialty_ids"], *specialty))
                                                return false;
                                              if (purpose && !hasText(r["purposes"], *purpose)) return false;
                                              return true;
                                            })
                               : std::vector<Json>{};
  // The whole filtered list goes to the shared paging code along with the cursor. The callback
  // gives each document the same JSON shape as the card and the other document calls.
  OwnedDocumentPage page = ownedDocumentPage(std::move(rows), after,
                                             [&](const Json& row) { return documentJsonOf(backend, row); });
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"projectId", projectId},
              {"documents", std::move(page.documents)},
              {"nextCursor", std::move(page.nextCursor)},
              {"budget", documentFileBudget(backend, organization)}};
}

// The metadata payload onto the row: title and kind always, the rest when present.
Json applyMetadata(const FakeBackend& backend, const std::string& projectId, Json row, const Json& payload) {
  // The row is this function's own copy and is returned after the last check, so a refusal halfway
  // through leaves the stored document as it was, even if title and kind were already set on the
  // copy.
  if (!payload.isObject()) refuse("22023", "invalid payload");
  const std::string trimmed = ownedDocumentTitle(payload["title"]);
  const std::string kind = textOf(payload, "kind");
  if (!isOwnedDocumentKind(kind)) refuse("22023", "invalid kind");
  // Unlike the fields further down, the sharing flag has to be in every payload: a missing value
  // is not a boolean and is refused, so sharing cannot change or persist by omission.
  const Json& shared = payload["sharedWithAssignees"];
  if (!shared.isBool()) refuse("22023", "invalid sharing");
  // Kind and sharing are checked together as they arrive. Turning a shared photo into an agreement
  // therefore needs sharedWithAssignees false in the same payload.
  if (kind == "agreement" && shared.asBool()) refuse("23514", "agreements stay private");
  row = withColumn(std::move(row), "title", trimmed);
  row = withColumn(std::move(row), "kind", kind);
  row = withColumn(std::move(row), "shared_with_assignees", shared.asBool());
  // Absent and null mean different things: without the key the stored stage stays, while an
  // explicit null detaches the document from its stage.
  if (payload.contains("stageId")) {
    const Json& stage = payload["stageId"];
    if (!stage.isNull()) {
      if (!stage.isString()) refuse("22023", "invalid stage");
      const std::optional<Json> item = workItem(backend, projectId, std::string(stage.asString()));
      if (!item || textOf(*item, "kind") != "stage") refuse("22023", "stage not in project");
    }
    row = withColumn(std::move(row), "stage_id", stage);
  }
  // The given array replaces the stored one as a whole, so an empty array clears the purposes. An
  // element that is not a string becomes "" and fails the name check.
  if (payload.contains("purposes")) {
    const Json& purposes = payload["purposes"];
    if (!purposes.isArray()) refuse("22023", "invalid purposes");
    for (const Json& purpose : purposes.elements()) {
      const std::string name = purpose.isString() ? std::string(purpose.asString()) : "";
      if (name != "project" && name != "visualization" && name != "offer") refuse("22023", "invalid purpose");
    }
    row = withColumn(std::move(row), "purposes", purposes);
  }
  if (payload.contains("specialtyIds")) {
    const Json& ids = payload["specialtyIds"];
    if (!ids.isArray() || ids.size() > 40) refuse("22023", "invalid specialties");
    std::set<std::string> seen;
    for (const Json& id : ids.elements()) {
      // The order of the conditions matters: asString is reached only for strings. The insert
      // fails on an id already seen, so a list naming the same specialty twice is refused with the
      // same message as one naming a foreign specialty.
      if (!id.isString() || !specialtyRow(backend, projectId, std::string(id.asString())) ||
          !seen.insert(std::string(id.asString())).second)
        refuse("22023", "specialty not in project");
    }
    row = withColumn(std::move(row), "specialty_ids", ids);
  }
  return row;
}

// The project's documents: an archived project takes no change, every type the function knows is kept, and a
// new document may name a stage of the project and its purposes.
class ProjectDocumentArea final : public OwnedDocumentArea {
 public:
  ProjectDocumentArea() : OwnedDocumentArea(kTables) {}
  // Finds the project in the organization without looking at its archive state; requireWritable is
  // a separate step, which lets an archived project's documents still be read.
  Json owner(const FakeBackend& backend, const std::string& organization,
             const std::string& projectId) const override {
    return organizationProject(backend, organization, projectId);
  }
  void requireWritable(const Json& project) const override {
    if (!project["archived_at"].isNull()) refuse("22023", "an archived project takes no changes");
  }
  Json recordJson(const FakeBackend& backend, const Json& row) const override {
    return documentJsonOf(backend, row);
  }
  Json editMetadata(const FakeBackend& backend, const std::string& projectId, Json row,
                    const Json& payload) const override {
    return applyMetadata(backend, projectId, std::move(row), payload);
  }
  // Any non-empty type is accepted here, so this area does not narrow the file types by itself.
  bool keepsType(const std::string& mime) const override { return !mime.empty(); }
  void addNewRecordColumns(const FakeBackend& backend, const kit::http::Request& request,
                           const std::string& projectId, kit::JsonObjectBuilder& row) const override {
    Json stage(nullptr);
    // Without the header the stage stays null. If it is sent, it must be a well-formed id that
    // names a work item of kind "stage" in this project.
    if (const std::optional<std::string> stageId = request.headers.get("x-project-document-stage")) {
      const std::optional<Json> item =
          workItem(backend, projectId, requiredHeaderId(request, "x-project-document-stage"));
      if (!item || textOf(*item, "kind") != "stage") refuse("22023", "stage not in project");
      stage = Json(*stageId);
    }
    kit::JsonArrayBuilder purposes;
    const std::string purposeList = request.headers.get("x-project-document-purposes").value_or("");
    std::size_t from = 0;
    // Splits at commas without trimming. For "project,offer" the first comma is at 7, "project" is
    // pushed and from becomes 8; no further comma is found, so "offer" is pushed and the loop
    // ends. For "project," from becomes 8, equal to the size, and the empty last part is refused,
    // as is " offer" after a space. An empty or missing header gives no purposes.
    while (!purposeList.empty() && from <= purposeList.size()) {
      const std::size_t comma = purposeList.find(',', from);
      const std::string purpose =
          purposeList.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      if (purpose != "project" && purpose != "visualization" && purpose != "offer")
        refuse("22023", "invalid purpose");
      purposes.push(purpose);
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    // A new document is never shared by the upload itself; assignees can see it only after a
    // metadata edit sets the flag.
    row.set("shared_with_assignees", false);
    row.set("stage_id", stage);
    row.set("purposes", std::move(purposes).build());
    row.set("specialty_ids", Json::array());
  }
};

// Has static storage, so it stays valid for handlers that keep a reference to it after
// installation.
const ProjectDocumentArea kArea;

// --- The function ---------------------------------------------------------------------------------------

kit::http::Response downloadDocument(FakeBackend& backend, const kit::http::Request& request,
                                     const CallContext& context) {
  const std::string organization = requiredHeaderId(request, "x-organization-id");
  // Holding "projects.view" decides the path: viewers may ask for any version the lookup finds,
  // everyone else must pass the assignee check and, further down, the limits on document and
  // version.
  const bool viewer = callerMay(backend, context, organization, "projects.view");
  const std::string projectId = requiredHeaderId(request, "x-project-id");
  if (!viewer) requireAssignee(backend, context, organization, projectId);
  (void)organizationProject(backend, organization, projectId);
  // The version is looked up within the project from the header, the same project the access
  // checks were made for, so permission for one project does not reach another's versions.
  const std::optional<OwnedVersion> asked = requestedOwnedVersion(backend, kTables, request, projectId);
  if (!asked) return documentFileRefusal(404, kPrefix, "invalid_input");
  // An assignee gets only the current version of a document shown on their card.
  if (!viewer && (!shownToAssignees(backend, asked->document) ||
                  textOf(ownedDocumentVersions(backend, kTables, textOf(asked->document, "id")).front(),
                         "id") != textOf(asked->version, "id")))
    refuse("42501", "not shared with assignees");
  // Reached by viewers and by assignees asking for the current version. In the check above,
  // front() cannot meet an empty list, because shownToAssignees has already returned false for a
  // document without versions.
  return documentFileDownload(backend, kPrefix, textOf(asked->version, "file_version_id"));
}

// --- Demo documents -------------------------------------------------------------------------------------

struct DemoDocument {
  int id;
  const char* title;
  const char* kind;
  const char* fileName;
  const char* mime;
  int stage;      // 0: none
  int specialty;  // 0: none
  // A null pointer means the document gets an empty purposes array.
  const char* purpose;
  bool shared;
};

// A 64 x 48 photo (a gradient), as a JPEG of 366 bytes.
std::string demoJpegBytes() {
  static const char kBytes[] =
      "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01"
      "\x00\x01\x00\x00\xff\xdb\x00\x43\x00\x0a\x07\x07\x08\x07\x06\x0a"
      "\x08\x08\x08\x0b\x0a\x0a\x0b\x0e\x18\x10\x0e\x0d\x0d\x0e\x1d\x15"
      "\x16\x11\x18\x23\x1f\x25\x24\x22\x1f\x22\x21\x26\x2b\x37\x2f\x26"
      "\x29\x34\x29\x21\x22\x30\x41\x31\x34\x39\x3b\x3e\x3e\x3e\x25\x2e"
      "\x44\x49\x43\x3c\x48\x37\x3d\x3e\x3b\xff\xdb\x00\x43\x01\x0a\x0b"
      "\x0b\x0e\x0d\x0e\x1c\x10\x10\x1c\x3b\x28\x22\x28\x3b\x3b\x3b\x3b"
      "\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b"
      "\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b"
      "\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\x3b\xff\xc0"
      "\x00\x11\x08\x00\x30\x00\x40\x03\x01\x22\x00\x02\x11\x01\x03\x11"
      "\x01\xff\xc4\x00\x16\x00\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x00\x03\x04\xff\xc4\x00\x15\x10\x01\x01"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x12"
      "\xff\xc4\x00\x16\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x00\x00\x00\x00\x00\x00\x05\x06\xff\xc4\x00\x16\x11\x01\x01\x01"
      "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x13\x14"
      "\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00\xd9\x45"
      "\x23\x45\x20\x66\x5d\xb2\xd4\x52\x34\x51\x98\xb2\xd4\x52\x34\x51"
      "\x98\xb2\xd4\x52\x34\x51\x98\xb2\x36\x5a\x16\x5b\x45\x99\x1a\xcb"
      "\xd9\x68\x59\x66\x62\xcb\xd9\x68\x59\x66\x62\xcb\xd9\x68\x59\x66"
      "\x62\xc8\xd1\x48\xd9\x6d\x16\x64\x6b\x2d\x45\x23\x65\x99\x8b\x2d"
      "\x45\x23\x65\x99\x8b\x2d\x45\x23\x65\x99\x8b\x3f\xff\xd9";
  // The length is passed explicitly because the bytes contain zeros; building the string from the
  // pointer alone would stop at the first one. The subtracted 1 drops the literal's terminating
  // zero, which is not part of the image.
  return std::string(kBytes, sizeof kBytes - 1);
}

// The title is written into the PDF and STEP texts, so two such demo files with different titles
// differ in their bytes and hash. JPEG and DXF ignore the title, and any type not named here gets
// the STEP text.
std::string demoFileBytes(const std::string& mime, const std::string& title) {
  if (mime == "application/pdf")
    return "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count "
           "0>>endobj\n"
           "% " +
           title + "\ntrailer<</Root 1 0 R>>\n%%EOF\n";
  if (mime == "image/jpeg") return demoJpegBytes();
  if (mime == "application/dxf")
    return "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1200\n21\n800\n0\nENDSEC\n0\nEOF\n";
  return "ISO-10303-21;\nHEADER;\nFILE_NAME('" + title + "');\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n";
}

void seedProjectDocuments(FakeBackend& backend) {
  // These rows go into the table without passing applyMetadata, so its rules have to be kept by
  // hand: the agreement is not shared, and the stage and specialty numbers must refer to rows of
  // demo project 1.
  const DemoDocument documents[] = {
      {1, "Projekt wykonawczy kotłowni", "documentation", "projekt-wykonawczy.pdf", "application/pdf", 2, 1,
       "project", true},
      {2, "Kotłownia przed demontażem", "photo", "kotlownia-przed.jpg", "image/jpeg", 1, 0, nullptr, true},
      {3, "Rzut kotłowni", "documentation", "rzut-kotlowni.dxf", "application/dxf", 2, 2, "project", false},
      {4, "Kolektor spalin", "documentation", "kolektor-spalin.step", "model/step", 0, 0, "visualization",
       false},
      {5, "Umowa wykonawcza", "agreement", "umowa-wykonawcza.pdf", "application/pdf", 0, 0, "offer", false},
  };
  // The tables are set to empty arrays before anything is appended, so seeding starts from a clean
  // state and the commands table exists even though no demo command is stored.
  backend.setTable(kDocuments, Json::array());
  backend.setTable(kVersions, Json::array());
  backend.setTable(kDocumentCommands, Json::array());
  for (const DemoDocument& d : documents) {
    // The id doubles as the day, so document 3 is stamped 2026-11-03 and the demo documents have
    // distinct dates. The fixed "0" in front allows ids 1 to 9 only; 10 would give "010", which is
    // no valid day.
    const std::string stamp = "2026-11-0" + std::to_string(d.id) + "T09:00:00.000000Z";
    const Json row{
        {"id", demoDocumentId(d.id)},
        {"organization_id", demo::kOrganizationId},
        {"project_id", documentsDemoProjectId(1)},
        {"title", d.title},
        {"kind", d.kind},
        {"revision", 1},
        {"shared_with_assignees", d.shared},
        {"stage_id", d.stage ? Json(documentsDemoStageId(d.stage)) : Json(nullptr)},
        {"purposes", d.purpose ? Json::array({d.purpose}) : Json::array()},
        {"specialty_ids", d.specialty ? Json::array({documentsDemoSpecialtyId(d.specialty)}) : Json::array()},
        {"archived_at", nullptr},
        {"created_at", stamp},
        {"updated_at", stamp}};
    // The document row is stored first, then its file is added as a version through the same
    // descriptor that the download lookup uses.
    appendRow(backend, kDocuments, row);
    (void)addOwnedVersion(backend, kTables, row, d.fileName, d.mime, demoFileBytes(d.mime, d.title));
  }
}

void installProjectDocuments(FakeBackend& backend) {
  // The list call is registered with its capability, while the card goes through onAreaRpc without
  // one and does its own check in requireAssignee. Dropping that check would leave the card with
  // no capability test in this area.
  onOrganizationRpc(backend, "list_my_project_documentation_v1", "projects.view", listDocuments);
  installOwnedDocuments(backend, kArea, downloadDocument);
  onAreaRpc(backend, "get_my_assigned_project_card_v2", assignedProjectCard);
}

}  // namespace
}  // namespace project_documents_area

// The only name here visible outside this source file; the seed and install functions sit in an
// unnamed namespace and are reached through the pointers returned.
LocalArea projectDocumentsArea() {
  return {.name = "project_documents",
          .seed = project_documents_area::seedProjectDocuments,
          .install = project_documents_area::installProjectDocuments};
}

}  // namespace talvaris::localbackend
