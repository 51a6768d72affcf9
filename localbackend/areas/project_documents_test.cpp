// The project documents area answers the document adapter through the real client: the demo documents
// with their verified versions and budget, uploads stored with their SHA-256 and replayed under their
// request id, a budget that refuses, the fault mode a receipt must catch, metadata and archive commands,
// the card and downloads of a worker assigned to the project, and who may do what.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/areas/document_files.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/project_documents/data/supabase_assigned_project_store.h"
#include "src/modules/project_documents/data/supabase_project_document_store.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::localbackend {
// A named namespace of its own: the area tests are compiled together, and their helpers share names.
namespace project_documents_area_test {
namespace {

using project_documents::ProjectDocument;
using project_documents::ProjectDocumentFailure;
using project_documents::ProjectDocumentKind;
using project_documents::ProjectDocumentPurpose;

constexpr const char* kDocumentsProject = "b2d4f6a8-0c1e-4000-8000-000000000001";
constexpr const char* kDocumentsArchivedProject = "b2d4f6a8-0c1e-4000-8000-000000000005";
constexpr const char* kDocumentsStage = "d4e6f8a0-2c4e-4000-8000-000000000001";
constexpr const char* kDemoPdf = "c8e0a2b4-6d8f-4000-8000-000000000001";
const ProjectId kDocumentsProjectId = ProjectId::require(kDocumentsProject);
const project_documents::ProjectDocumentId kDemoPdfId =
    project_documents::ProjectDocumentId::require(kDemoPdf);
const OrganizationId kDemoOrgId = OrganizationId::require(demo::kOrganizationId);

std::string documentRequestIdOf(int n) {
  char text[40];
  std::snprintf(text, sizeof text, "0e2c4a6b-8d1f-4a3c-9e5b-%012d", 900 + n);
  return text;
}

struct ProjectDocumentsAreaWorld : SignedInAreaWorld {
  ProjectDocumentsAreaWorld()
      : SignedInAreaWorld({"accounts", "organization_settings", "devices", "projects", "project_work",
                           "project_documents"}) {}
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<ProjectDocumentFailure>(error);
  }
  project_documents::ProjectDocumentUpload upload(std::string bytes, std::string name, int request) const {
    return project_documents::ProjectDocumentUpload{
        .bytes = std::move(bytes),
        .fileName = std::move(name),
        .kind = ProjectDocumentKind::documentation,
        .organizationId = orgId,
        .projectId = kDocumentsProjectId,
        .requestId = documentRequestIdOf(request),
        .purposes = {ProjectDocumentPurpose::offer},
        .stageId = projects::ProjectWorkItemId::require(kDocumentsStage)};
  }
  const std::string org = demo::kOrganizationId;
  const OrganizationId orgId = OrganizationId::require(demo::kOrganizationId);
  project_documents::SupabaseProjectDocumentStore store{client};
};

TEST(ProjectDocumentsArea, TheDemoProjectHasAPdfAJpegADxfAndAStep) {
  ProjectDocumentsAreaWorld world;
  const auto page =
      world.await(world.store.list({.organizationId = world.orgId, .projectId = kDocumentsProjectId}));
  std::set<std::string> types;
  for (const ProjectDocument& document : page.items) {
    ASSERT_TRUE(document.currentVersion) << document.title;
    EXPECT_TRUE(document.currentVersion->verified);
    types.insert(document.currentVersion->mimeType);
  }
  EXPECT_EQ(types, (std::set<std::string>{"application/pdf", "image/jpeg", "application/dxf", "model/step"}));
  EXPECT_EQ(page.budget.status, "available");
  const ProjectDocument& pdf = page.items.front();
  const auto bytes = world.await(world.store.download(world.orgId, kDocumentsProjectId, *pdf.currentVersion));
  EXPECT_TRUE(bytes.bytes.starts_with("%PDF-"));
  project_documents::ProjectDocumentListQuery offers{.organizationId = world.orgId,
                                                     .projectId = kDocumentsProjectId,
                                                     .purpose = ProjectDocumentPurpose::visualization};
  EXPECT_EQ(world.await(world.store.list(offers)).items.size(), 1u);
}

TEST(ProjectDocumentsArea, UploadsAreStoredVerifiedReplayedAndCharged) {
  ProjectDocumentsAreaWorld world;
  const auto before =
      world.await(world.store.list({.organizationId = world.orgId, .projectId = kDocumentsProjectId}));
  const std::string pdf = "%PDF-1.7 nowy plan";
  const ProjectDocument made = world.await(world.store.upload(world.upload(pdf, "Plan piętra (v2).pdf", 1)));
  EXPECT_EQ(made.title, "Plan piętra (v2)");
  ASSERT_TRUE(made.stage);
  EXPECT_EQ(made.stage->itemId, kDocumentsStage);
  EXPECT_EQ(made.currentVersion->safeFileName, "Plan-pi-tra-v2-.pdf");
  // The same request again is the same document, not a second one.
  EXPECT_EQ(world.await(world.store.upload(world.upload(pdf, "Plan piętra (v2).pdf", 1))).documentId,
            made.documentId);
  const auto after =
      world.await(world.store.list({.organizationId = world.orgId, .projectId = kDocumentsProjectId}));
  EXPECT_EQ(after.items.size(), before.items.size() + 1);
  EXPECT_EQ(after.budget.retainedBytes, before.budget.retainedBytes + static_cast<std::int64_t>(pdf.size()));

  project_documents::ProjectDocumentUpload next = world.upload("%PDF-1.7 wersja 2", "plan.pdf", 2);
  next.documentId = made.documentId;
  next.expectedRevision = made.revision;
  next.purposes = {};
  next.stageId.reset();
  const ProjectDocument versioned = world.await(world.store.upload(next));
  EXPECT_EQ(versioned.currentVersion->version, 2);
  next.requestId = documentRequestIdOf(3);
  EXPECT_EQ(world.failure(world.store.upload(next)), "project_documents.revision_conflict");
  const auto detail =
      world.await(world.store.get(std::nullopt, made.documentId, world.orgId, kDocumentsProjectId));
  EXPECT_EQ(detail.versions.size(), 2u);

  EXPECT_EQ(world.failure(world.store.upload(world.upload("not a pdf", "x.pdf", 4))),
            "project_documents.invalid_file");
  limitFileBudgets(*world.backend, 3);
  EXPECT_EQ(world.failure(world.store.upload(world.upload(pdf, "y.pdf", 5))),
            "project_documents.quota_exceeded");
}

TEST(ProjectDocumentsArea, TheFaultModeIsCaughtByTheReceiptAndDownloadChecks) {
  expectFileFaultsCaught(
      [](DocumentFileFault fault) {
        ProjectDocumentsAreaWorld world;
        const auto page =
            world.await(world.store.list({.organizationId = world.orgId, .projectId = kDocumentsProjectId}));
        setDocumentFileFault(*world.backend, fault);
        return std::pair{world.failure(world.store.upload(world.upload("%PDF-1.7 z", "z.pdf", 6))),
                         world.failure(world.store.download(world.orgId, kDocumentsProjectId,
                                                            *page.items.front().currentVersion))};
      },
      "project_documents.unconfirmed");
}

TEST(ProjectDocumentsArea, CommandsChangeMetadataArchiveAndRestore) {
  ProjectDocumentsAreaWorld world;
  const auto detail =
      world.await(world.store.get(std::nullopt, kDemoPdfId, world.orgId, kDocumentsProjectId));
  project_documents::ProjectDocumentCommand metadata{
      .command = "metadata",
      .documentId = kDemoPdfId,
      .expectedRevision = detail.document.revision,
      .organizationId = world.orgId,
      .payload = kit::Json{{"title", " Projekt kotłowni "},
                           {"kind", "protocol"},
                           {"sharedWithAssignees", false},
                           {"stageId", nullptr},
                           {"purposes", kit::Json::array({"offer", "project"})}},
      .projectId = kDocumentsProjectId,
      .requestId = documentRequestIdOf(10)};
  const ProjectDocument changed = world.await(world.store.command(metadata));
  EXPECT_EQ(changed.title, "Projekt kotłowni");
  EXPECT_EQ(changed.kind, ProjectDocumentKind::protocol);
  EXPECT_FALSE(changed.stage);
  EXPECT_EQ(changed.purposes.size(), 2u);
  const kit::Json stored = storedRow(*world.backend, "project_documents", kDemoPdf);
  expectColumns(stored, {{"title", "Projekt kotłowni"},
                         {"kind", "protocol"},
                         {"shared_with_assignees", false},
                         {"stage_id", nullptr},
                         {"purposes", kit::Json::array({"offer", "project"})},
                         {"revision", detail.document.revision + 1}});
  metadata.requestId = documentRequestIdOf(11);
  EXPECT_EQ(world.failure(world.store.command(metadata)), "project_documents.revision_conflict");
  EXPECT_EQ(storedRow(*world.backend, "project_documents", kDemoPdf), stored) << "a stale change was stored";
  metadata.expectedRevision = changed.revision;
  metadata.requestId = documentRequestIdOf(13);
  metadata.payload = kit::Json{{"title", "Umowa"}, {"kind", "agreement"}, {"sharedWithAssignees", true}};
  EXPECT_EQ(world.failure(world.store.command(metadata)), "project_documents.invalid_input");
  project_documents::ProjectDocumentCommand archive{.command = "archive",
                                                    .documentId = kDemoPdfId,
                                                    .expectedRevision = changed.revision,
                                                    .organizationId = world.orgId,
                                                    .payload = kit::Json::object(),
                                                    .projectId = kDocumentsProjectId,
                                                    .requestId = documentRequestIdOf(12)};
  EXPECT_TRUE(world.await(world.store.command(archive)).isArchived());
  const auto shown =
      world.await(world.store.list({.organizationId = world.orgId, .projectId = kDocumentsProjectId}));
  for (const ProjectDocument& document : shown.items) EXPECT_NE(document.documentId, kDemoPdf);
}

kit::Json documentParams(kit::Json extra = kit::Json::object()) {
  kit::JsonObjectBuilder params(extra);
  params.set("organization_id_input", demo::kOrganizationId);
  params.set("project_id_input", kDocumentsProject);
  return params.build();
}

kit::Json listParams() {
  return documentParams(kit::Json{{"after_id_input", nullptr}, {"include_archived_input", false}});
}

kit::Json commandParams(const char* command, int request) {
  return documentParams(
      kit::Json{{"document_id_input", kDemoPdf},
                {"expected_revision_input", 1},
                {"request_id_input", documentRequestIdOf(request)},
                {"command_input", command},
                {"payload_input",
                 std::string(command) == "metadata"
                     ? kit::Json{{"title", "Plan"}, {"kind", "documentation"}, {"sharedWithAssignees", false}}
                     : kit::Json::object()}});
}

const DocumentFunction kProjectDocuments{
    "project-documents", "x-project-operation", "x-project-id", kDocumentsProject, "photo",
    documentRequestIdOf};

void grantDocumentsMember(kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& keys) {
  grantTheMemberOnly(backend, "projects.", keys, 970);
}

TEST(ProjectDocumentsArea, OnlyStaffWithTheRightReachTheDocumentsAndTheirBytes) {
  const kit::Json download{{"versionId", "00000000-0000-4000-8000-000000000000"}};
  expectCalls({
      {"the list: anonymous", "anonymous", "list_my_project_documentation_v1", listParams(), "PGRST301"},
      {"the list: a stranger", "stranger", "list_my_project_documentation_v1", listParams(), "42501"},
      {"the list: the portal customer", "portal", "list_my_project_documentation_v1", listParams(), "42501"},
      {"the list: the owner", "owner", "list_my_project_documentation_v1", listParams(), "none"},
      {"the list: another organization", "owner", "list_my_project_documentation_v1",
       kit::Json{{"organization_id_input", demo::kSecondOrganizationId},
                 {"project_id_input", kDocumentsProject}},
       "42501"},
      {"a document: the portal customer", "portal", "get_my_project_documentation_v1",
       documentParams(kit::Json{{"document_id_input", kDemoPdf}}), "42501"},
      {"a command: the portal customer", "portal", "apply_my_project_document_command",
       commandParams("archive", 1), "42501"},
      {"a command: the owner", "owner", "apply_my_project_document_command", commandParams("archive", 2),
       "none"},
      documentUploadCase(kProjectDocuments, "an upload: anonymous", "anonymous", "http 401"),
      documentUploadCase(kProjectDocuments, "an upload: the portal customer", "portal", "http 403"),
      documentUploadCase(kProjectDocuments, "an upload: the owner", "owner", "none"),
      documentUploadCase(kProjectDocuments, "an upload: an archived project", "owner", "http 400",
                         documentUploadHeaders(kProjectDocuments, kDocumentsArchivedProject)),
      {"a download: the portal customer", "portal", "project-documents", download, "http 403", true,
       documentDownloadHeaders(kProjectDocuments)},
      {"a download: no such version", "owner", "project-documents", download, "http 404", true,
       documentDownloadHeaders(kProjectDocuments)},
  });
  expectCalls(
      {
          {"the list: with projects.view", "member", "list_my_project_documentation_v1", listParams(),
           "none"},
          {"metadata: without projects.manage", "member", "apply_my_project_document_command",
           commandParams("metadata", 3), "42501"},
          documentUploadCase(kProjectDocuments, "an upload: without projects.manage", "member", "http 403"),
      },
      [](kit::backend::testing::FakeBackend& backend) { grantDocumentsMember(backend, {"projects.view"}); });
  expectCalls({{"the list: without projects.view", "member", "list_my_project_documentation_v1", listParams(),
                "42501"}},
              [](kit::backend::testing::FakeBackend& backend) { grantDocumentsMember(backend, {}); });
  expectCalls(
      {
          {"metadata: with projects.manage", "member", "apply_my_project_document_command",
           commandParams("metadata", 4), "none"},
          documentUploadCase(kProjectDocuments, "an upload: with projects.manage", "member", "none"),
          {"archiving: without projects.archive", "member", "apply_my_project_document_command",
           commandParams("archive", 5), "42501"},
      },
      [](kit::backend::testing::FakeBackend& backend) {
        grantDocumentsMember(backend, {"projects.view", "projects.manage"});
      });
  expectCalls({{"archiving: with projects.archive", "member", "apply_my_project_document_command",
                commandParams("archive", 6), "none"}},
              [](kit::backend::testing::FakeBackend& backend) {
                grantDocumentsMember(backend, {"projects.view", "projects.manage", "projects.archive"});
              });
}

// --- A worker assigned to the project -----------------------------------------------------------------

constexpr const char* kDocumentsWarehouseProject = "b2d4f6a8-0c1e-4000-8000-000000000007";

// The demo member, the employee worker assigned to the boiler room project.
struct AssigneeAreaWorld : SignedInAreaWorld {
  explicit AssigneeAreaWorld(const std::function<void(kit::backend::testing::FakeBackend&)>& prepare = {})
      : SignedInAreaWorld({"accounts", "organization_settings", "parties", "invitations", "projects",
                           "project_work", "project_documents", "workforce"},
                          "member@demo.talvaris.test", "demo-member-1", prepare) {}
  std::string failureName(std::exception_ptr error) const override {
    return failureCodeOf<ProjectDocumentFailure, projects::ProjectFailure>(error);
  }
  // The current version of demo document n as the backend keeps it.
  project_documents::ProjectDocumentVersion versionOf(int n) const {
    char document[40];
    std::snprintf(document, sizeof document, "c8e0a2b4-6d8f-4000-8000-%012d", n);
    for (const kit::Json& row : backend->rows("project_document_versions").elements()) {
      if (textOf(row, "document_id") != document) continue;
      const std::optional<DocumentFileVersion> file =
          documentFileVersion(*backend, textOf(row, "file_version_id"));
      if (!file) break;
      return project_documents::ProjectDocumentVersion{
          .versionId = DocumentVersionId::require(textOf(row, "id")),
          .safeFileName = textOf(row, "safe_file_name"),
          .mimeType = textOf(row, "mime_type"),
          .byteSize = file->byteSize,
          .sha256 = file->sha256,
          .verified = true};
    }
    ADD_FAILURE() << "no version of " << document;
    return {.versionId = DocumentVersionId::require("missing")};
  }
  const std::string org = demo::kOrganizationId;
  project_documents::SupabaseAssignedProjectStore cards{client};
  project_documents::SupabaseProjectDocumentStore documents{client};
};

TEST(ProjectDocumentsArea, TheAssignedWorkerReadsTheCardAndDownloadsTheSharedFiles) {
  AssigneeAreaWorld world;
  const project_documents::AssignedProjectCard card =
      world.await(world.cards.get(std::nullopt, std::nullopt, kDemoOrgId, kDocumentsProjectId));
  EXPECT_EQ(card.project.projectId, kDocumentsProject);
  EXPECT_FALSE(card.project.customerRef);
  EXPECT_FALSE(card.workItems.empty());
  std::set<std::string> shared;
  for (const ProjectDocument& document : card.documents) shared.insert(document.currentVersion->mimeType);
  // The PDF and the photo are shared; the DXF, the STEP and the agreement are not.
  EXPECT_EQ(shared, (std::set<std::string>{"application/pdf", "image/jpeg"}));
  const auto bytes = world.await(
      world.documents.download(kDemoOrgId, kDocumentsProjectId, *card.documents.front().currentVersion));
  EXPECT_TRUE(bytes.bytes.starts_with("%PDF-"));
}

TEST(ProjectDocumentsArea, OnlyAnAssigneeWithTheRightGetsTheCardAndOnlyTheSharedBytes) {
  const auto card = [](AssigneeAreaWorld& world, const char* project) {
    return world.failure(
        world.cards.get(std::nullopt, std::nullopt, kDemoOrgId, ProjectId::require(project)));
  };
  const auto download = [](AssigneeAreaWorld& world, int document) {
    return world.failure(
        world.documents.download(kDemoOrgId, kDocumentsProjectId, world.versionOf(document)));
  };
  AssigneeAreaWorld assignee;
  EXPECT_EQ(card(assignee, kDocumentsProject), "");
  EXPECT_EQ(card(assignee, kDocumentsWarehouseProject), "projects.access_denied");
  const struct {
    const char* name;
    int document;
    const char* outcome;
  } downloads[] = {
      {"the shared PDF", 1, ""},
      {"the shared photo", 2, ""},
      {"the DXF not shared", 3, "project_documents.access_denied"},
      {"the STEP not shared", 4, "project_documents.access_denied"},
      {"the agreement", 5, "project_documents.access_denied"},
  };
  for (const auto& d : downloads) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(download(assignee, d.document), d.outcome);
  }

  AssigneeAreaWorld withdrawn([](kit::backend::testing::FakeBackend& backend) {
    updateRows(
        backend, "workforce_assignments", [](const kit::Json&) { return true; },
        [](kit::Json row) { return withColumn(std::move(row), "status", "cancelled"); });
  });
  EXPECT_EQ(card(withdrawn, kDocumentsProject), "projects.access_denied");
  EXPECT_EQ(download(withdrawn, 1), "project_documents.access_denied");

  AssigneeAreaWorld withoutRight(
      [](kit::backend::testing::FakeBackend& backend) { grantDocumentsMember(backend, {}); });
  EXPECT_EQ(card(withoutRight, kDocumentsProject), "projects.access_denied");
  EXPECT_EQ(download(withoutRight, 1), "project_documents.access_denied");

  const kit::Json cardParams{{"organization_id_input", demo::kOrganizationId},
                             {"project_id_input", kDocumentsProject},
                             {"after_work_input", nullptr},
                             {"after_document_input", nullptr}};
  expectCalls({
      {"the card: anonymous", "anonymous", "get_my_assigned_project_card_v2", cardParams, "PGRST301"},
      {"the card: a stranger", "stranger", "get_my_assigned_project_card_v2", cardParams, "42501"},
      {"the card: the portal customer", "portal", "get_my_assigned_project_card_v2", cardParams, "42501"},
      {"the card: the owner, not assigned", "owner", "get_my_assigned_project_card_v2", cardParams, "42501"},
      {"the card: the assigned member", "member", "get_my_assigned_project_card_v2", cardParams, "none"},
  });
}

}  // namespace
}  // namespace project_documents_area_test

}  // namespace talvaris::localbackend
