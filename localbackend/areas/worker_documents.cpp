// The worker documents area of the local stand-in backend: the documents on the demo workers' files (a
// position and the files filed under it) with their versions, the three document calls and the
// "worker-documents" function, which keeps each version's bytes in storage with its SHA-256
// (document_files.h; its fault mode makes receipts and downloads wrong). Reads need "technicians.view";
// uploads and metadata "technicians.manage"; archiving and restoring "technicians.archive"; owners hold
// every capability. An archived worker or document takes no change, a file goes only under a position of
// the same worker, uploads count against the organization's file budget (P5175 none, P5176 full), and
// every write is replayed under its request id.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/contract_pdf.h"
#include "localbackend/areas/document_files.h"
#include "localbackend/areas/owned_documents.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {
// A named namespace of its own: the areas are compiled together, and their helpers share names.
namespace worker_documents_area {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kDocuments = "worker_documents";
constexpr const char* kVersions = "worker_document_versions";
constexpr const char* kDocumentCommands = "worker_document_commands";
constexpr const char* kPrefix = "worker_documents";
constexpr OwnedDocuments kTables{.documents = kDocuments,
                                 .versions = kVersions,
                                 .commands = kDocumentCommands,
                                 .bucket = "worker-documents",
                                 .prefix = kPrefix,
                                 .ownerColumn = "worker_id",
                                 .ownerParameter = "worker_id_input",
                                 .ownerHeader = "x-worker-id",
                                 .view = "technicians.view",
                                 .manage = "technicians.manage",
                                 .archive = "technicians.archive",
                                 .getRpc = "get_my_worker_document",
                                 .commandRpc = "apply_my_worker_document_command",
                                 .function = "worker-documents",
                                 .operationHeader = "x-document-operation"};

// The demo employee of the workforce area and the documents on their file.
constexpr const char* kDemoWorker = "9a4b6c8d-1e2f-4a3b-8c5d-000000000001";
constexpr const char* kDemoContract = "e2a4c6e8-0b1d-4f3a-9c5e-000000000001";
constexpr const char* kDemoAnnex = "e2a4c6e8-0b1d-4f3a-9c5e-000000000002";
constexpr const char* kDemoMedical = "e2a4c6e8-0b1d-4f3a-9c5e-000000000003";

// The organization's worker; 42501 when there is none (not found looks the same).
Json workerRow(const FakeBackend& backend, const std::string& organization, const std::string& workerId) {
  if (backend.hasTable("organization_workers")) {
    for (const Json& row : selectRows(backend, "organization_workers", [&](const Json& r) {
           return textOf(r, "id") == workerId && textOf(r, "organization_id") == organization;
         }))
      return row;
  }
  refuse("42501", "worker not reachable");
}

// --- Wire shapes ----------------------------------------------------------------------------------------

Json documentJsonOf(const FakeBackend& backend, const Json& row) {
  return Json{{"documentId", row["id"]},
              {"organizationId", row["organization_id"]},
              {"workerId", row["worker_id"]},
              {"title", row["title"]},
              {"revision", row["revision"]},
              {"kind", row["kind"]},
              {"createdAt", row["created_at"]},
              {"updatedAt", row["updated_at"]},
              {"archivedAt", row["archived_at"]},
              {"parentDocumentId", row["parent_document_id"]},
              {"currentVersion", currentVersionJson(backend, kTables, textOf(row, "id"))}};
}

// The worker's documents: an archived worker takes no change, only PDFs and images are kept, and a file goes
// only under an active position of the same worker.
class WorkerDocumentArea final : public OwnedDocumentArea {
 public:
  WorkerDocumentArea() : OwnedDocumentArea(kTables) {}
  Json owner(const FakeBackend& backend, const std::string& organization,
             const std::string& workerId) const override {
    return workerRow(backend, organization, workerId);
  }
  void requireWritable(const Json& worker) const override {
    if (!worker["archived_at"].isNull()) refuse("22023", "an archived worker takes no changes");
  }
  Json recordJson(const FakeBackend& backend, const Json& row) const override {
    return documentJsonOf(backend, row);
  }
  Json editMetadata(const FakeBackend&, const std::string&, Json row, const Json& payload) const override {
    if (!payload.isObject()) refuse("22023", "invalid title");
    const std::string title = ownedDocumentTitle(payload["title"]);
    const std::string kind = textOf(payload, "kind");
    if (!isOwnedDocumentKind(kind)) refuse("22023", "invalid kind");
    row = withColumn(std::move(row), "title", title);
    return withColumn(std::move(row), "kind", kind);
  }
  bool keepsType(const std::string& mime) const override {
    return mime == "application/pdf" || mime.starts_with("image/");
  }
  void addNewRecordColumns(const FakeBackend& backend, const kit::http::Request& request,
                           const std::string& workerId, kit::JsonObjectBuilder& row) const override {
    Json parent(nullptr);
    if (request.headers.get("x-parent-document-id")) {
      const std::optional<Json> position =
          ownedDocument(backend, kTables, workerId, requiredHeaderId(request, "x-parent-document-id"));
      if (!position || !(*position)["parent_document_id"].isNull())
        refuse("22023", "not a position of the worker");
      if (!(*position)["archived_at"].isNull()) refuse("22023", "an archived position takes no files");
      parent = (*position)["id"];
    }
    row.set("parent_document_id", parent);
  }
};

const WorkerDocumentArea kArea;

// --- Calls ----------------------------------------------------------------------------------------------

Json listDocuments(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string workerId = requiredTextParam(params, "worker_id_input");
  (void)workerRow(backend, organization, workerId);
  const bool includeArchived = flagParam(params, "include_archived_input");
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");
  const std::optional<std::string> parent = optionalTextParam(params, "parent_document_id_input");
  if (parent && !ownedDocument(backend, kTables, workerId, *parent))
    refuse("42501", "position not reachable");
  OwnedDocumentPage page = ownedDocumentPage(
      selectRows(backend, kDocuments,
                 [&](const Json& r) {
                   if (textOf(r, "worker_id") != workerId) return false;
                   if (!includeArchived && !r["archived_at"].isNull()) return false;
                   const Json& of = r["parent_document_id"];
                   return parent ? (of.isString() && of.asString() == *parent) : of.isNull();
                 }),
      after, [&](const Json& row) { return documentJsonOf(backend, row); });
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"workerId", workerId},
              {"parentDocumentId", parent ? Json(*parent) : Json(nullptr)},
              {"documents", std::move(page.documents)},
              {"nextCursor", std::move(page.nextCursor)},
              {"budget", documentFileBudget(backend, organization)}};
}

// --- The function ---------------------------------------------------------------------------------------

kit::http::Response downloadDocument(FakeBackend& backend, const kit::http::Request& request,
                                     const CallContext& context) {
  const std::string organization = requiredHeaderId(request, "x-organization-id");
  requireCapability(backend, context, organization, "technicians.view");
  const std::string workerId = requiredHeaderId(request, "x-worker-id");
  (void)workerRow(backend, organization, workerId);
  if (const std::optional<OwnedVersion> asked = requestedOwnedVersion(backend, kTables, request, workerId))
    return documentFileDownload(backend, kPrefix, textOf(asked->version, "file_version_id"));
  return documentFileRefusal(404, kPrefix, "invalid_input");
}

// --- Demo documents -------------------------------------------------------------------------------------

// Each demo file is a contract draft as the contract creator renders it and the contract page attaches it.
std::string demoPdf(const std::string& title) {
  return contractDraftPdf(title, {"Pracodawca: Serwis Demo sp. z o.o.", "Pracownik: Jan Kowalski",
                                  "Szkic wygenerowany w kreatorze umow; dokument nie jest podpisany."});
}

void seedWorkerDocuments(FakeBackend& backend) {
  backend.setTable(kDocuments, Json::array());
  backend.setTable(kVersions, Json::array());
  backend.setTable(kDocumentCommands, Json::array());
  const struct {
    const char* id;
    const char* title;
    const char* kind;
    const char* parent;
    const char* fileName;
    const char* stamp;
  } documents[] = {
      {kDemoContract, "Umowa o pracę", "agreement", nullptr, "umowa-o-prace.pdf",
       "2024-03-01T08:00:00.000000Z"},
      {kDemoAnnex, "Aneks do umowy", "agreement", kDemoContract, "aneks-1.pdf",
       "2025-03-01T08:00:00.000000Z"},
      {kDemoMedical, "Badania okresowe", "protocol", nullptr, "badania-okresowe.pdf",
       "2026-02-10T08:00:00.000000Z"},
  };
  for (const auto& d : documents) {
    const Json row{{"id", d.id},
                   {"organization_id", demo::kOrganizationId},
                   {"worker_id", kDemoWorker},
                   {"title", d.title},
                   {"kind", d.kind},
                   {"revision", 1},
                   {"parent_document_id", d.parent ? Json(d.parent) : Json(nullptr)},
                   {"archived_at", nullptr},
                   {"created_at", d.stamp},
                   {"updated_at", d.stamp}};
    appendRow(backend, kDocuments, row);
    (void)addOwnedVersion(backend, kTables, row, d.fileName, "application/pdf", demoPdf(d.title));
  }
}

void installWorkerDocuments(FakeBackend& backend) {
  onOrganizationRpc(backend, "list_my_worker_document_position_files", "technicians.view", listDocuments);
  installOwnedDocuments(backend, kArea, downloadDocument);
}

}  // namespace
}  // namespace worker_documents_area

LocalArea workerDocumentsArea() {
  return {.name = "worker_documents",
          .seed = worker_documents_area::seedWorkerDocuments,
          .install = worker_documents_area::installWorkerDocuments};
}

}  // namespace talvaris::localbackend
