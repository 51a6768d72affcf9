// Test-only: valid project document JSON of the projects' test organization, and a scripted store.
//
//   kit::Json document = talvaris::project_documents::testing::documentJson(1);
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/backend_adapters/testing/document_json.h"
#include "src/modules/project_documents/data/assigned_project_store.h"
#include "src/modules/project_documents/data/project_document_store.h"
#include "src/modules/projects/testing/project_json.h"
#include "src/modules/projects/testing/project_work_json.h"

namespace talvaris::project_documents::testing {

using projects::testing::kOrg;
using projects::testing::kOtherOrg;
using projects::testing::projectUuidOf;
using talvaris::testing::availableBudget;
using talvaris::testing::withMember;
using talvaris::testing::withoutMember;

// Builds test JSON from the bottom up: numbered ids go into versions, versions into documents, and
// documents into pages and assigned cards. The same number gives the same id on each call, so a
// test can name a record without keeping it. documentOf and assignedCardOf send their JSON through
// the real readers, so a fixture that breaks a rule throws at once. The two scripted stores answer
// from callbacks that a test sets, and record requests for it to inspect.
inline std::string documentUuidOf(int n) {
  return talvaris::testing::numberedUuid("d0c0e0a0-1b2c-4d3e-8f40-", n);
}
inline ProjectDocumentId documentIdOf(int n) {
  return ProjectDocumentId::require(documentUuidOf(n));
}
// The test organization and a project, typed as the readers give them.
inline OrganizationId documentsOrg() {
  return OrganizationId::require(kOrg);
}
inline ProjectId projectIdOf(int n) {
  return ProjectId::require(projectUuidOf(n));
}
// Each kind of id has its own prefix, so version 1 and document 1 never share an id. The prefixes
// also start their fourth group with 8, 9, a or b, the digits a standard version 4 UUID allows
// there.
inline std::string versionUuidOf(int n) {
  return talvaris::testing::numberedUuid("e1f2a3b4-1b2c-4d3e-9f40-", n);
}
inline std::string stageUuidOf(int n) {
  return talvaris::testing::numberedUuid("a9b8c7d6-1b2c-4d3e-af40-", n);
}
// A stage is identified by a work item id, hence the type.
inline projects::ProjectWorkItemId stageIdOf(int n) {
  return projects::ProjectWorkItemId::require(stageUuidOf(n));
}
inline std::string specialtyUuidOf(int n) {
  return talvaris::testing::numberedUuid("b7c6d5e4-1b2c-4d3e-bf40-", n);
}

// n is both the id's number and the version number. The name comes last here but ahead of the type
// in the call below; name, type and state are all const char*, so the compiler would not notice a
// swap.
inline kit::Json versionJson(int n, const std::string& bytes = "plan bytes",
                             const char* mime = "application/pdf", const char* state = "verified",
                             const char* name = "plan.pdf") {
  return talvaris::testing::documentVersionJson(versionUuidOf(n), n, bytes, name, mime, state);
}

// Document n of project 1 of kOrg with version 1 of "plan bytes".
inline kit::Json documentJson(int n, const std::string& org = kOrg, int project = 1) {
  // n sets the id and the title only. The current version is versionJson(1) for every n, so
  // documents 1 and 2 carry the same version id; a test that tells versions apart must replace
  // that member. Revision 2 differs from the record's default of 1, so a revision that was never
  // read would show.
  return kit::Json{{"documentId", documentUuidOf(n)},
                   {"organizationId", org},
                   {"projectId", projectUuidOf(project)},
                   {"title", "Plan " + std::to_string(n)},
                   {"revision", 2},
                   {"kind", "documentation"},
                   {"sharedWithAssignees", false},
                   {"specialties", kit::Json::array()},
                   {"stage", nullptr},
                   {"purposes", kit::Json::array()},
                   {"createdAt", "2026-11-30T10:00:00Z"},
                   {"updatedAt", "2026-11-30T10:00:05Z"},
                   {"archivedAt", nullptr},
                   {"currentVersion", versionJson(1)}};
}

// The page names project 1 whatever documents it is given, so documents built for another project
// will not match it. The null cursor stands for a page with none after it.
inline kit::Json pageJson(std::vector<kit::Json> documents, kit::Json cursor = nullptr,
                          kit::Json budget = availableBudget(), const std::string& org = kOrg) {
  return kit::Json{{"schemaVersion", 1},
                   {"organizationId", org},
                   {"projectId", projectUuidOf(1)},
                   {"documents", kit::Json::array(std::move(documents))},
                   {"nextCursor", std::move(cursor)},
                   {"budget", std::move(budget)}};
}

inline ProjectDocument documentOf(int n) {
  return ProjectDocument::fromJson(documentJson(n));
}

// Project 1 of `org` as an assigned card carries it: the operational fields only.
inline kit::Json operationalProjectJson(const std::string& org = kOrg, int project = 1) {
  // Starts from the full project JSON and edits it, so other members of that fixture carry over
  // unchanged.
  kit::JsonObjectBuilder operational(projects::testing::projectJson(project, org));
  operational.remove("customerRef");
  operational.set("description", "Wymiana kotłów i modernizacja kotłowni.");
  operational.set("siteAddress", "ul. Przemysłowa 12, 00-001 Warszawa");
  return operational.build();
}

// Document n as the assigned card lists it: shared with assignees, its version verified.
inline kit::Json sharedDocumentJson(int n, const std::string& org = kOrg, int project = 1) {
  return withMember(documentJson(n, org, project), "sharedWithAssignees", true);
}

// Work items and documents have separate cursors, both null unless a test passes them, so either
// list can be given a further page alone.
inline kit::Json assignedCardJson(std::vector<kit::Json> workItems, std::vector<kit::Json> documents,
                                  kit::Json nextWork = nullptr, kit::Json nextDocument = nullptr,
                                  kit::Json project = operationalProjectJson()) {
  return kit::Json{{"schemaVersion", 1},
                   {"project", std::move(project)},
                   {"workItems", kit::Json::array(std::move(workItems))},
                   {"documents", kit::Json::array(std::move(documents))},
                   {"nextWork", std::move(nextWork)},
                   {"nextDocument", std::move(nextDocument)}};
}

// A card of project 1 with a stage, a task and two shared documents.
inline AssignedProjectCard assignedCardOf() {
  return AssignedProjectCard::fromJson(assignedCardJson(
      {projects::testing::workStageJson(1), projects::testing::workTaskJson(2, "in_progress")},
      {sharedDocumentJson(1), sharedDocumentJson(2)}));
}

// An assigned project store answering from a queue of results (a failure "unscripted" when empty), and
// recording what it was asked.
class ScriptedAssignedProjectStore final : public AssignedProjectStore {
 public:
  // The members stand in the order of get's parameters, because get fills a Call by position.
  // Reordering them here means reordering the braces there.
  struct Call {
    std::optional<ProjectDocumentId> afterDocument;
    std::optional<std::string> afterWork;
    OrganizationId organizationId;
    ProjectId projectId;
  };
  std::function<kit::Future<AssignedProjectCard>(const Call&)> onGet;
  std::vector<Call> calls;

  kit::Future<AssignedProjectCard> get(std::optional<ProjectDocumentId> afterDocument,
                                       std::optional<std::string> afterWork, OrganizationId organizationId,
                                       ProjectId projectId) override {
    // The call is recorded before the callback is checked, so a request that ends as "unscripted"
    // still appears in calls.
    calls.push_back(
        {std::move(afterDocument), std::move(afterWork), std::move(organizationId), std::move(projectId)});
    // An unset callback gives a failed future rather than a throw, so the code under test meets it
    // as an ordinary store error.
    if (!onGet)
      return kit::Future<AssignedProjectCard>::failed(std::make_exception_ptr(kit::StateError("unscripted")));
    // The callback gets a reference into the vector. A later get may reallocate it, so a callback
    // that needs the Call after returning must copy it.
    return onGet(calls.back());
  }
};

// A store whose answers a test sets per call, and which records what it was asked.
class ScriptedProjectDocumentStore final : public ProjectDocumentStore {
 public:
  // These callbacks have no fallback: calling an empty std::function throws
  // std::bad_function_call. A test must set the one for each operation it reaches.
  std::function<kit::Future<ProjectDocumentPage>(const ProjectDocumentListQuery&)> onList;
  std::function<kit::Future<ProjectDocumentDetail>(std::optional<std::int64_t>, const ProjectDocumentId&)>
      onGet;
  std::function<kit::Future<ProjectDocument>(const ProjectDocumentCommand&)> onCommand;
  std::function<kit::Future<ProjectDocument>(const ProjectDocumentUpload&)> onUpload;
  std::function<kit::Future<ProjectDocumentDownload>(const ProjectDocumentVersion&)> onDownload;
  std::vector<ProjectDocumentListQuery> lists;
  std::vector<ProjectDocumentCommand> commands;
  std::vector<ProjectDocumentUpload> uploads;
  std::vector<ProjectDocumentVersion> downloads;

  kit::Future<ProjectDocumentPage> list(ProjectDocumentListQuery query) override {
    // The request is stored before the callback runs, so it is recorded even when the callback
    // throws.
    lists.push_back(query);
    return onList(query);
  }
  // The organization and project are ignored, and this call leaves no record; a test that needs to
  // count reads has to do so in onGet.
  kit::Future<ProjectDocumentDetail> get(std::optional<std::int64_t> afterVersion,
                                         ProjectDocumentId documentId, OrganizationId, ProjectId) override {
    return onGet(afterVersion, documentId);
  }
  kit::Future<ProjectDocument> command(ProjectDocumentCommand command) override {
    commands.push_back(command);
    return onCommand(command);
  }
  kit::Future<ProjectDocument> upload(ProjectDocumentUpload upload) override {
    uploads.push_back(upload);
    return onUpload(upload);
  }
  kit::Future<ProjectDocumentDownload> download(OrganizationId, ProjectId,
                                                ProjectDocumentVersion version) override {
    // Only the version is recorded and passed on, so a test cannot see here which organization or
    // project the download named.
    downloads.push_back(version);
    return onDownload(version);
  }
};

}  // namespace talvaris::project_documents::testing
